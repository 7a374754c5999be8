// Closing the window ends the command handler's thread by itself in every
// state (idle, polling, a LOG download from a terminal that went silent, a
// firmware upload through a relay that went silent): no terminate, the
// preferences saved.
#include "programfixture.h"

#include "connection_window.h"
#include "csystem.h"
#include "select_device_dialog.h"
#include "simulatedrelay.h"
#include "simulatedterminal.h"
#include "terminalonpty.h"
#include "terminalport.h"

#include <QApplication>
#include <QCommandLinkButton>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Lines logged while the object lives.
struct Log {
    // Installs a handler that records every message and restores the previous handler on
    // destruction. While a Log lives, messages are collected, not passed on.
    Log() { previous = qInstallMessageHandler(&Log::handler); }
    ~Log() { qInstallMessageHandler(previous); }
    // The handler is a plain function, so the lines and their lock are function-local statics
    // rather than members. The lock matters because the command handler's thread may log while the
    // test reads.
    static void handler(QtMsgType, const QMessageLogContext &, const QString &msg)
    {
        QMutexLocker lock(&mutex());
        lines() << msg;
    }
    static QStringList &lines()
    {
        static QStringList l;
        return l;
    }
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    QtMessageHandler previous;
};

void chooseFirstTerminal(QObject *context)
{
    // Polls every 20 ms for the modal select_device_dialog, since that dialog would otherwise
    // block the test. The timer is a child of `context`, so it goes away with the window.
    auto *chooser = new QTimer(context);
    chooser->setInterval(20);
    QObject::connect(chooser, &QTimer::timeout, context, [chooser]() {
        auto *dialog = qobject_cast<select_device_dialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stops at the first dialog found, picks the first row and clicks the button captioned Ok.
        chooser->stop();
        dialog->findChild<QListWidget *>()->setCurrentRow(0);
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            if (b->text() == QStringLiteral("Ok"))
                b->click();
        }
    });
    chooser->start();
}

} // namespace

class TstE2eShutdown : public QObject {
    Q_OBJECT
private slots:
    void closingNeverKillsTheWorker_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("idle") << QStringLiteral("idle");
        QTest::newRow("polling") << QStringLiteral("polling");
        QTest::newRow("LOG download over USB, terminal silent") << QStringLiteral("log");
        QTest::newRow("firmware upload through the relay, server silent") << QStringLiteral("firmware");
    }
    void closingNeverKillsTheWorker()
    {
        QFETCH(QString, state);
        SimulatedTerminal terminal;
        terminal.loadSampleDevice();
        // A 20000-byte LOG gives the download enough to do that it is still running at close.
        terminal.setLog(QByteArray(20000, 'L'));
        std::unique_ptr<TerminalOnPty> pty;
        std::unique_ptr<SimulatedRelay> relay;
        std::unique_ptr<TerminalPort> lister;
        // The firmware case goes through the TCP relay, and the USB lister is given a path with no
        // pty behind it. The other cases use the pty.
        if (state == QStringLiteral("firmware")) {
            relay = std::make_unique<SimulatedRelay>(&terminal);
            QVERIFY(relay->listen());
            relay->setDevices({SimulatedRelay::makeDevice("ZK", "1")});
            lister = std::make_unique<TerminalPort>(QStringLiteral("/dev/null-terminal"));
        } else {
            pty = std::make_unique<TerminalOnPty>(&terminal);
            QVERIFY(pty->isValid());
            lister = std::make_unique<TerminalPort>(pty->path());
        }
        // Declared after pty, relay and lister, so the fixture and its window are destroyed before
        // them.
        ProgramFixture p;
        // 200000 bytes of firmware keep the upload busy. The path is queued before start() for the
        // file prompt the update raises.
        const QString firmware = p.dir.filePath(QStringLiteral("fw.kbf"));
        {
            QFile f(firmware);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(200000, 'f'));
        }

        p.prompts.files.enqueue(firmware);
        p.start();
        if (state != QStringLiteral("idle")) {
            p.connectButton()->click();
            auto *cw = p.w->findChild<connection_window *>();
            QVERIFY(cw && cw->isVisible());
            if (relay) {
                cw->findChild<QRadioButton *>(QStringLiteral("radioButton_tcp_connect"))->click();
                cw->findChild<QLineEdit *>(QStringLiteral("lineEdit_address"))->setText("127.0.0.1");
                cw->findChild<QSpinBox *>(QStringLiteral("spinBox_port"))->setValue(relay->port());
                chooseFirstTerminal(p.w.get());
            } else {
                cw->findChild<QRadioButton *>(QStringLiteral("radioButton_usb_connect"))->click();
            }
            cw->findChild<QCommandLinkButton *>(QStringLiteral("commandLinkButton_connect"))->click();
            QTRY_COMPARE_WITH_TIMEOUT(p.connectButton()->text(), Connected, waitRoom(20000));
            // A type-1 request at the terminal shows polling has begun before any further step.
            QTRY_VERIFY_WITH_TIMEOUT(terminal.requestCount(1) > 0, waitRoom(10000));
        }
        if (state == QStringLiteral("log")) {
            terminal.clearRequests();
            // From here the terminal drops type-8 requests, so the LOG download started next waits
            // on a silent terminal.
            terminal.addFault({SimFault::Drop, 8, 0, 20, 1000000});
            p.get<QPushButton>("GetLOG")->click();
            // Waiting until the LOG request has reached the terminal puts the close in the middle
            // of the download.
            QTRY_VERIFY_WITH_TIMEOUT(terminal.requestCount(8) > 0, waitRoom(10000));
        } else if (state == QStringLiteral("firmware")) {
            // The same for type 3 in the firmware case: the relay stays up and the terminal stops
            // answering.
            terminal.addFault({SimFault::Drop, 3, 0, 20, 1000000});
            p.get<QPushButton>("UpdateFirmware")->click();
            QTRY_VERIFY_WITH_TIMEOUT(terminal.requestCount(3) > 0, waitRoom(10000));
        }

        // Installed only now, so it catches just the lines logged during the close.
        Log log;
        QElapsedTimer clock;
        clock.start();
        // Destroying the window is the close being timed; its thread must end without being
        // terminated.
        p.w.reset();
        const qint64 took = clock.elapsed();
        {
            QMutexLocker lock(&Log::mutex());
            for (const QString &line : Log::lines())
                QVERIFY2(!line.contains(QStringLiteral("is terminated")), qPrintable(line));
            // Cleared because the lines are static and would otherwise carry into the next data
            // row.
            Log::lines().clear();
        }
        // Room for a loaded machine, far below the 8 s and 30 s answer time-outs.
        QVERIFY2(took < 5000, qPrintable(QString::number(took)));
        // The preferences file exists after the close, showing the preferences were saved.
        QVERIFY(QFile::exists(p.preferencesFile()));
    }
};

QTEST_MAIN(TstE2eShutdown)
#include "tst_e2e_shutdown.moc"
