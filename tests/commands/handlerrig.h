// A command handler wired to the real data model and to a simulated terminal
// on a pseudo-terminal (or behind a simulated relay), with short time-outs and
// a log of every signal the handler emits.
#pragma once

#include "usb_handler.h"
#include "usbhandlerscheduler.h"

#include "cconfiguratorhandlerport.h"
#include "csystem.h"
#include "csystemdataobj.h"
#include "kelmpacketadapter.h"
#include "simulatedrelay.h"
#include "simulatedterminal.h"
#include "terminalonpty.h"
#include "zkconnectionswitcher.h"
#include "zktcpconnection.h"
#include "zkusbconnection.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>
#include <QtTest>

// Every signal of the handler as a short token, in order of arrival.
class SignalLog : public QObject {
public:
    // Each signal becomes one short token appended to events. With the default direct connection
    // the token is added on the emitting thread. With a queued type it is added only when the
    // thread owning this log processes its events.
    explicit SignalLog(usb_handler *h, Qt::ConnectionType type = Qt::DirectConnection)
    {
        // Every lambda copies add, which holds this. Because this is also the context object of
        // each connect, Qt drops all the connections when the log is deleted.
        auto add = [this](const QString &t) { events << t; };
        connect(h, &usb_handler::device_connected, this, [add]() { add("connected"); }, type);
        connect(h, &usb_handler::device_disconnected, this,
                [add](bool lost) { add(lost ? "disconnected:lost" : "disconnected"); }, type);
        connect(h, &usb_handler::status_message, this, [add](QString m) { add("status:" + m); }, type);
        connect(h, &usb_handler::importantMessage, this,
                [add](QString m, QMessageBox::Icon i) {
                    // Only Critical is told apart: a box with any other icon, Warning included, is
                    // recorded as "box:info:" followed by the text.
                    add(QStringLiteral("box:%1:").arg(i == QMessageBox::Critical ? "critical" : "info") + m);
                },
                type);
        connect(h, &usb_handler::bar_percentage, this, [add](int p) { add(QStringLiteral("bar:%1").arg(p)); }, type);
        connect(h, &usb_handler::pin_request, this, [add]() { add("pin"); }, type);
        connect(h, &usb_handler::state_updated, this,
                [add](EStateType s) { add(QStringLiteral("state:%1").arg(int(s))); }, type);
        connect(h, &usb_handler::oneParamStateUpdated, this,
                [add](EStateType s) { add(QStringLiteral("oneparam:%1").arg(int(s))); }, type);
        connect(h, &usb_handler::settings_updated, this, [add]() { add("settings"); }, type);
        connect(h, &usb_handler::device_list, this,
                [add](QList<TDeviceToConfigInfo> l) { add(QStringLiteral("list:%1").arg(l.size())); }, type);
        connect(h, &usb_handler::can_info, this, [add](TCan_state) { add("caninfo"); }, type);
        connect(h, &usb_handler::can_upd_fail, this, [add]() { add("canfail"); }, type);
        connect(h, &usb_handler::device_type_received, this, [add]() { add("devtype"); }, type);
        connect(h, &usb_handler::updStateCmdDenied, this,
                [add](EStateType s) { add(QStringLiteral("denied:%1").arg(int(s))); }, type);
        connect(h, &usb_handler::cmdBusyDenied, this,
                [add](DevCommandsId_t c) { add(QStringLiteral("busy:%1").arg(int(c))); }, type);
        connect(h, &usb_handler::cmdDisconDenied, this, [add]() { add("discon"); }, type);
        connect(h, &usb_handler::unlockGui, this, [add]() { add("unlock"); }, type);
        connect(h, &usb_handler::releaseCntrButton, this, [add]() { add("release"); }, type);
        connect(h, &usb_handler::allCmdReseted, this, [add]() { add("reset"); }, type);
        connect(h, &usb_handler::settingsChanged, this,
                [add](ConfiguratorSettings_t s) { add(QStringLiteral("conf:%1/%2").arg(s.value).arg(s.maximum)); },
                type);
    }

    // Matches whole tokens only. countPrefix and withPrefix cover families such as "status:" or
    // "busy:", whose tokens carry a payload.
    int count(const QString &token) const { return events.count(token); }
    int countPrefix(const QString &prefix) const
    {
        int n = 0;
        for (const QString &e : events)
            n += e.startsWith(prefix) ? 1 : 0;
        return n;
    }
    bool has(const QString &token) const { return events.contains(token); }
    QStringList withPrefix(const QString &prefix) const
    {
        QStringList out;
        for (const QString &e : events)
            if (e.startsWith(prefix))
                out << e;
        return out;
    }
    // The window's unlock: either signal, or the busy refusal it unlocks on.
    int unlocks() const { return count("unlock") + count("release") + countPrefix("busy:"); }
    void clear() { events.clear(); }

    // Public so that tests can compare the whole sequence in arrival order. Nothing locks it, so
    // with direct connections it is written on whichever thread emits.
    QStringList events;
};

// Builds a handler with two connections, a simulated terminal behind a pseudo-terminal and, on
// demand, a relay. It owns everything except the shared model, and the destructor frees it all.
class HandlerRig {
public:
    // The data model is costly to build; tests share one unless they need a
    // model that has never seen a device.
    explicit HandlerRig(int readTimeoutMs = 1500, bool freshModel = false)
    {
        // A fresh model is owned through ownModel and deleted with the rig.
        if (freshModel) {
            ownModel = new CSystemDataObj;
            model = ownModel;
        } else {
            // A function-local static is built on first use and lives until the program exits.
            // Every rig without freshModel sees the data left by earlier tests.
            static CSystemDataObj shared;
            model = &shared;
        }
        // The rig's mutex is handed to the handler, and stateValue locks the same mutex when it
        // reads the model.
        handler = new usb_handler(&System, model, &mutex);
        usb = new ZkUsbConnection(handler);
        usb->setReadTimeout(readTimeoutMs);
        tcp = new ZkTcpConnection(handler);
        tcp->setReadTimeout(readTimeoutMs);
        tcp->setConnectTimeout(2000);
        ZkConnectionSwitcher *sw = handler->handlerPort()->adapter()->switcher();
        // Keys 1 and 2 match the connectionKind values set in usbParams and relayParams, which is
        // how a connect picks the link.
        sw->installConnection(1, usb);
        sw->installConnection(2, tcp);
        // The device-list wait follows the read time-out, so one argument shortens both.
        handler->handlerPort()->setDeviceListTimeout(readTimeoutMs);
        term = new SimulatedTerminal;
        term->loadSampleDevice();
        // pty wraps the terminal, and its path is the comPort used by usbParams.
        pty = new TerminalOnPty(term);
    }

    ~HandlerRig()
    {
        // Here deletion of the handler is left to the deleteLater connected in startWorker. Posted
        // deferred deletions are flushed, and the pointer is cleared so the delete below does
        // nothing.
        if (worker) {
            // The handler goes with its thread, as in the program.
            worker->quit();
            worker->wait();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            handler = nullptr;
        }
        // Deleting a null pointer does nothing, so parts never created (log, relay, ownModel,
        // worker) need no checks.
        delete handler;
        delete log;
        delete relay;
        delete pty;
        delete term;
        delete ownModel;
        // Deleted only after wait has returned, so the thread is no longer running.
        delete worker;
    }

    // Moves the handler (and everything it owns) to a worker thread.
    void startWorker()
    {
        // After the move, queued calls to the handler run on the worker. Direct calls such as
        // those in connectUsb still run on the calling thread.
        worker = new QThread;
        handler->moveToThread(worker);
        QObject::connect(worker, &QThread::finished, handler, &QObject::deleteLater);
        worker->start();
    }

    void watch(Qt::ConnectionType type = Qt::DirectConnection)
    {
        // Replaces any earlier log, discarding its events and its connections.
        delete log;
        log = new SignalLog(handler, type);
    }

    PortParameters_t usbParams() const
    {
        PortParameters_t p;
        // Kind 1 selects the ZkUsbConnection installed under key 1.
        p.connectionKind = 1;
        p.comPort = pty->path();
        return p;
    }

    PortParameters_t relayParams()
    {
        // The relay is created on the first call and then reused, so every relayParams call gives
        // the same port.
        if (!relay) {
            relay = new SimulatedRelay(term);
            relay->listen();
        }
        PortParameters_t p;
        p.connectionKind = 2;
        p.serverAddress = QStringLiteral("127.0.0.1");
        p.serverPort = relay->port();
        return p;
    }

    // Connects over the pseudo-terminal on the calling thread; true when the
    // handler reports the device connected.
    bool connectUsb()
    {
        // The default log is direct, so tokens emitted inside start_connection are already present
        // when it returns.
        if (!log)
            watch();
        handler->start_connection(usbParams());
        // Both the handler's own flag and the logged signal must agree. With a queued log,
        // "connected" may not have arrived yet.
        return handler->isConnected() && log->has("connected");
    }

    bool connectRelay()
    {
        if (!log)
            watch();
        handler->start_connection(relayParams());
        return handler->isConnected() && log->has("connected");
    }

    // Value of one state parameter as the data model holds it.
    QVariant stateValue(uint16_t id)
    {
        QMutexLocker lock(&mutex);
        bool ok = false;
        SensInfo_t info;
        model->getSensData(id, ok, info);
        // An id the model does not report as found gives an invalid QVariant.
        return ok ? info.value : QVariant();
    }

    QMutex mutex;
    CSystemDataObj *model = nullptr;
    // Non-null only for a fresh model. model points either here or at the shared static.
    CSystemDataObj *ownModel = nullptr;
    usb_handler *handler = nullptr;
    ZkUsbConnection *usb = nullptr;
    ZkTcpConnection *tcp = nullptr;
    SimulatedTerminal *term = nullptr;
    TerminalOnPty *pty = nullptr;
    SimulatedRelay *relay = nullptr;
    SignalLog *log = nullptr;
    QThread *worker = nullptr;
};
