// A command handler on the test thread, connected over a pseudo-terminal to
// the simulated terminal with short time-outs, and a record of what it
// reported: the fixture of the transfer and CAN tests.
#pragma once

#include "cconfiguratorhandlerport.h"
#include "csystem.h"
#include "csystemdataobj.h"
#include "kelmpacketadapter.h"
#include "settingslots.h"
#include "terminalonpty.h"
#include "usb_handler.h"
#include "zkconnectionswitcher.h"
#include "zkusbconnection.h"

#include <QMutex>
#include <QStringList>
#include <QTextCodec>
#include <QVector>

// One field per kind of handler signal, filled by the lambdas in the TransfersRig constructor.
// boxes keeps each icon as an int next to its text.
struct HandlerReports {
    QStringList status;
    QList<QPair<QString, int>> boxes;
    QVector<int> progress;
    QList<QByteArray> logPieces;
    QList<TCan_state> canInfos;
    QList<bool> disconnects;
    int canFails = 0;
    int unlocks = 0;
    int settingsUpdated = 0;
    int disconDenied = 0;
    QList<int> busyDenied;

    // Assigning a default-constructed value empties every list and sets every counter back to
    // zero.
    void clear() { *this = HandlerReports(); }
};

class TransfersRig {
public:
    // Written as the single byte of terminal state 1 when the rig is constructed.
    static constexpr uint8_t kDevTypeWithoutCan = 55;
    static constexpr uint8_t kDevTypeWithCan = 36;

    explicit TransfersRig(uint8_t devType = kDevTypeWithoutCan, int readTimeoutMs = 2000)
    {
        terminal()->loadSampleDevice();
        terminal()->setState(1, QByteArray(1, char(devType)));
        setReadTimeout(readTimeoutMs);
        handler.setCanWaitTiming(5, 40);
        // These connects have no context object, so each lambda runs directly on the emitting
        // thread and appends to seen.
        QObject::connect(&handler, &usb_handler::status_message, [this](const QString &s) { seen.status << s; });
        QObject::connect(&handler, &usb_handler::importantMessage,
                         [this](const QString &s, QMessageBox::Icon icon) { seen.boxes.append({s, int(icon)}); });
        QObject::connect(&handler, &usb_handler::bar_percentage, [this](int p) { seen.progress << p; });
        QObject::connect(&handler, &usb_handler::log_data, [this](const QByteArray &d) { seen.logPieces << d; });
        QObject::connect(&handler, &usb_handler::can_info, [this](const TCan_state &s) { seen.canInfos << s; });
        QObject::connect(&handler, &usb_handler::can_upd_fail, [this] { ++seen.canFails; });
        QObject::connect(&handler, &usb_handler::unlockGui, [this] { ++seen.unlocks; });
        QObject::connect(&handler, &usb_handler::device_disconnected, [this](bool lost) { seen.disconnects << lost; });
        QObject::connect(&handler, &usb_handler::settings_updated, [this] { ++seen.settingsUpdated; });
        QObject::connect(&handler, &usb_handler::cmdDisconDenied, [this] { ++seen.disconDenied; });
        QObject::connect(&handler, &usb_handler::cmdBusyDenied, [this](DevCommandsId_t c) { seen.busyDenied << c; });
    }

    // The terminal belongs to pty, so it lives as long as the rig.
    SimulatedTerminal *terminal() const { return pty.terminal(); }

    // The answer time-out of the serial link and the partial-frame hold.
    void setReadTimeout(int ms)
    {
        KelmPacketAdapter *adapter = handler.handlerPort()->adapter();
        // dynamic_cast yields null when slot 1 holds something other than a ZkUsbConnection. In
        // that case only the adapter's receive time-out changes.
        if (auto *usb = dynamic_cast<ZkUsbConnection *>(adapter->switcher()->connection(1)))
            usb->setReadTimeout(ms);
        adapter->setRxTimeout(ms);
    }

    // Connects and forgets what the connect itself sent and reported.
    bool connect()
    {
        PortParameters_t params;
        params.connectionKind = 1;
        params.comPort = pty.path();
        // Whole batches keep the connect's reads short.
        handler.onConfSettingsChanged(ConfiguratorSettings_t {30, 30});
        // The {30, 30} settings are applied before start_connection, so the connect already uses
        // them.
        handler.start_connection(params);
        terminal()->clearRequests();
        // Requests and reports from the connect are dropped so that tests see only their own
        // traffic.
        seen.clear();
        return handler.isConnected();
    }

    QList<QPair<uint32_t, uint16_t>> downloadRequests() const
    {
        QList<QPair<uint32_t, uint16_t>> out;
        // The position and wanted count of every type-8 request the terminal received, in order.
        for (const SimRequest &r : terminal()->requestsOfType(8))
            out.append({r.position, r.wanted});
        return out;
    }

    // Every setting the connected device type has, with a value of its own.
    QMap<QPair<uint16_t, uint16_t>, QByteArray> fillTerminalSettings(int seed)
    {
        QMap<QPair<uint16_t, uint16_t>, QByteArray> values;
        forEachSetting(mutex, [&](uint16_t slot, uint16_t id, uint16_t index, int size) {
            QByteArray v(size, '\0');
            for (int i = 0; i < size; ++i)
                v[i] = char((slot * 13 + i * 7 + seed) & 0xFF);
            values.insert({id, index}, v);
            // Each value goes both into the returned map, keyed by (id, index), and into the
            // terminal, so tests can compare what arrives.
            terminal()->setSetting(id, index, v);
        });
        return values;
    }

    QByteArray blockSetting(uint16_t id, uint16_t index)
    {
        QMutexLocker lock(&mutex);
        uint8_t *storage = nullptr;
        // Reads the copy held in System, not the terminal's copy. A size of 0 means no such
        // setting and gives an empty array.
        const uint16_t size = System.Find_setting(id, index, &storage);
        return size ? QByteArray(reinterpret_cast<const char *>(storage), size) : QByteArray();
    }

    // The whole settings area, to see that a failed transfer left it alone.
    QByteArray settingsArea()
    {
        QMutexLocker lock(&mutex);
        return QByteArray(reinterpret_cast<const char *>(&System.settings), sizeof System.settings);
    }

    static QByteArray pattern(int size, int seed = 0)
    {
        QByteArray b(size, '\0');
        for (int i = 0; i < size; ++i)
            b[i] = char((i * 31 + seed) & 0xFF);
        return b;
    }

    static QByteArray to1251(const QString &text)
    {
        return QTextCodec::codecForName("Windows-1251")->fromUnicode(text);
    }

    // Members are built in declaration order, so mutex and dataObj already exist when handler's
    // initializer takes their addresses.
    TerminalOnPty pty;
    QMutex mutex;
    CSystemDataObj dataObj;
    usb_handler handler {&System, &dataObj, &mutex};
    HandlerReports seen;
};
