// The whole program loses its link in the middle of a transfer, over the
// pseudo-terminal and behind the relay: the user sees one box that names the
// lost link, and the status line shows the disconnected state. Lost right
// behind the answer to the last chunk, an upload is still told as done, and
// so is a settings read lost instead of the answer to the CAN information it
// asks for afterwards. Lost during a CAN processor update, the update leaves
// the lost link alone, and nothing of it stands as if it went on.
#include "programfixture.h"

#include "connection_window.h"
#include "demoterminal.h"
#include "devicetyperow.h"
#include "memorykeystore.h"
#include "select_device_dialog.h"
#include "simulatedfirmwareserver.h"
#include "simulatedrelay.h"
#include "simulatedterminal.h"
#include "terminalonpty.h"
#include "terminalport.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

namespace {

enum Transfer { LogDownload, SettingsRead, FirmwareUpload, SettingsWrite };

// Where a CAN processor update loses the terminal behind the relay.
enum CanLoss { InsteadOfChunk, BehindChunkAnswer, InsteadOfFirstWaitRead, InsteadOfLaterWaitRead };

const QString LostText = QStringLiteral("Потеряно соединение с устройством, проверьте подключение");

QString lostText(bool english)
{
    return english ? QStringLiteral("The connection to the device is lost, check the connection") : LostText;
}

QString disconnectedStatus(bool english)
{
    return english ? QStringLiteral("Device disconnected") : QStringLiteral("Устройство отключено");
}

QStringList boxTexts(const QList<Prompts::Message> &messages)
{
    QStringList texts;
    for (const Prompts::Message &m : messages)
        texts << m.text;
    return texts;
}

} // namespace

Q_DECLARE_METATYPE(Transfer)
Q_DECLARE_METATYPE(CanLoss)

class TstE2eLinkLost : public QObject {
    Q_OBJECT

    // Connects through the relay, taking the first terminal of its list.
    static void connectRelay(ProgramFixture &p, quint16 port)
    {
        p.connectButton()->click();
        auto *cw = p.w->findChild<connection_window *>();
        QVERIFY(cw && cw->isVisible());
        cw->findChild<QRadioButton *>(QStringLiteral("radioButton_tcp_connect"))->click();
        cw->findChild<QLineEdit *>(QStringLiteral("lineEdit_address"))->setText(QStringLiteral("127.0.0.1"));
        cw->findChild<QSpinBox *>(QStringLiteral("spinBox_port"))->setValue(port);
        QTimer chooser;
        chooser.setInterval(20);
        QObject::connect(&chooser, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<select_device_dialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            chooser.stop();
            dialog->findChild<QListWidget *>()->setCurrentRow(0);
            for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
                if (b->text() == QStringLiteral("Ok"))
                    b->click();
            }
        });
        chooser.start();
        cw->findChild<QCommandLinkButton *>(QStringLiteral("commandLinkButton_connect"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(p.connectButton()->text(), Connected, 15000);
    }

    // Builds the window's pages for the terminal's type before the link is up.
    // The window builds them on the thread that also serves the simulated
    // terminal: a build at the connect took longer than the USB answer time-out
    // on a loaded machine, the first poll waited it out, and the program told
    // the link lost, rightly, before the test's own fault came.
    static void buildPagesFor(ProgramFixture &p, uint8_t type)
    {
        auto *types = p.get<QComboBox>("DevtypeCombo");
        types->setCurrentIndex(rowOf(type));
        QCOMPARE(types->currentData().toInt(), int(type));
    }

private slots:
    void lostDuringTransfer_data()
    {
        QTest::addColumn<bool>("relay");
        QTest::addColumn<Transfer>("transfer");
        QTest::addColumn<bool>("english");
        for (bool relay : {false, true}) {
            const char *via = relay ? "relay" : "pty";
            QTest::addRow("%s, LOG", via) << relay << LogDownload << false;
            QTest::addRow("%s, BASE", via) << relay << SettingsRead << false;
        }
        QTest::addRow("pty, LOG, English") << false << LogDownload << true;
        QTest::addRow("relay, BASE, English") << true << SettingsRead << true;
    }
    void lostDuringTransfer()
    {
        QFETCH(bool, relay);
        QFETCH(Transfer, transfer);
        QFETCH(bool, english);
        ProgramFixture p;
        SimulatedTerminal terminal;
        terminal.loadSampleDevice();
        // A type with a CAN processor: a settings read asks for its information afterwards.
        terminal.setState(1, QByteArray(1, char(36)));
        terminal.setLog(QByteArray(20000, 'L'));
        p.start();
        buildPagesFor(p, 36);
        TerminalOnPty pty(&terminal);
        QVERIFY(pty.isValid());
        TerminalPort lister(pty.path());
        SimulatedRelay server(&terminal);
        QVERIFY(server.listen());
        server.setDevices({SimulatedRelay::makeDevice("KELM", "Truck 7")});
        if (relay)
            connectRelay(p, server.port());
        else
            p.connectUsb();
        QCOMPARE(p.prompts.messages.size(), 0);
        if (english)
            p.get<QComboBox>("LanguageCombo")->setCurrentIndex(1);

        // The link goes with the transfer's first download request.
        QObject::connect(&terminal, &SimulatedTerminal::requestReceived, [&](const SimRequest &r) {
            if (r.packet.type == 8 && terminal.requestCount(8) == 1)
                terminal.addFault({SimFault::HangUp, 8});
        });
        terminal.clearRequests();
        if (transfer == LogDownload)
            p.get<QPushButton>("GetLOG")->click();
        else
            p.get<QCommandLinkButton>("DownloadSettings")->click();
        QTRY_COMPARE_WITH_TIMEOUT(p.connectButton()->text(), english ? QStringLiteral("Connect") : Disconnected,
                                  10000);
        // Whatever the worker still reports after the loss has time to arrive.
        QTest::qWait(600);

        // The loss is the test's own, at the transfer's first request.
        QCOMPARE(terminal.requestCount(8), 1);
        const QStringList texts = boxTexts(p.prompts.messages);
        QVERIFY2(texts == QStringList {lostText(english)}, qPrintable(texts.join(QStringLiteral(" | "))));
        QCOMPARE(p.w->statusBar()->currentMessage(), disconnectedStatus(english));
        QVERIFY(p.connectButton()->isEnabled());
    }

    // The terminal goes as a transfer ends: with the answer to an upload's last
    // chunk, "device lost" in the same read, or instead of the answer to the CAN
    // information a settings read asks for. The transfer did go through, and
    // the user is told so.
    void lostAsTheTransferEnds_data()
    {
        QTest::addColumn<Transfer>("transfer");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("status");
        const QString firmware = QStringLiteral("Прошивка успешно загружена - устройство отключено");
        // The terminal restarts after new firmware: no lost link on top.
        QTest::newRow("firmware") << FirmwareUpload << QStringList {firmware} << firmware;
        QTest::newRow("settings") << SettingsWrite << QStringList {QStringLiteral("Настройки переданы"), LostText}
                                  << QStringLiteral("Устройство отключено");
        QTest::newRow("settings read, instead of the CAN information")
            << SettingsRead << QStringList {QStringLiteral("Настройки загружены"), LostText}
            << QStringLiteral("Устройство отключено");
    }
    void lostAsTheTransferEnds()
    {
        QFETCH(Transfer, transfer);
        QFETCH(QStringList, boxes);
        QFETCH(QString, status);
        ProgramFixture p;
        SimulatedTerminal terminal;
        terminal.loadSampleDevice();
        terminal.setSetting(3251, 0, QByteArray("5807\0", 5));
        terminal.setSetting(3101, 0, QByteArray::fromHex("3c00e80314"));
        const QString firmware = p.dir.filePath(QStringLiteral("fw.kbf"));
        {
            QFile f(firmware);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(3000, 'F'));
        }
        // A settings read asks a type with a CAN processor for its information afterwards.
        const uint8_t type = transfer == SettingsRead ? 36 : 55;
        terminal.setState(1, QByteArray(1, char(type)));
        p.start();
        buildPagesFor(p, type);
        TerminalPort lister(QStringLiteral("/dev/null-terminal"));
        SimulatedRelay server(&terminal);
        QVERIFY(server.listen());
        server.setDevices({SimulatedRelay::makeDevice("KELM", "Truck 7")});
        connectRelay(p, server.port());
        if (transfer == SettingsWrite) {
            // Only settings read from this terminal may be written to it.
            p.get<QCommandLinkButton>("DownloadSettings")->click();
            QTRY_VERIFY_WITH_TIMEOUT(terminal.requestCount(8) > 0, waitRoom(5000));
            QTRY_VERIFY_WITH_TIMEOUT(p.connectButton()->isEnabled(), waitRoom(10000));
            QCOMPARE(p.prompts.messages.size(), 1);
            p.prompts.messages.clear();
        }
        QCOMPARE(p.prompts.messages.size(), 0);

        QObject::connect(&terminal, &SimulatedTerminal::requestReceived, [&](const SimRequest &r) {
            if (r.packet.type == 3 && r.chunk == r.chunkCount)
                server.loseDeviceBehindNextAnswer();
            // A settings read asks only for "BASE" until the CAN information.
            if (r.packet.type == 8)
                server.loseDeviceInsteadOfNext(1);
        });
        terminal.clearRequests();
        if (transfer == FirmwareUpload) {
            p.prompts.files.enqueue(firmware);
            p.get<QPushButton>("UpdateFirmware")->click();
        } else if (transfer == SettingsRead) {
            p.get<QCommandLinkButton>("DownloadSettings")->click();
        } else {
            p.get<QPushButton>("UploadSettings")->click();
        }
        QTRY_COMPARE_WITH_TIMEOUT(p.connectButton()->text(), Disconnected, waitRoom(10000));
        QTRY_VERIFY_WITH_TIMEOUT(p.connectButton()->isEnabled(), waitRoom(5000));
        // Whatever the worker still reports after the loss has time to arrive.
        QTest::qWait(600);

        if (transfer == SettingsRead) {
            QVERIFY(terminal.requestCount(8) > 0);
        } else {
            QVERIFY(terminal.requestCount(3) > 1);
            QCOMPARE(terminal.uploadCount(transfer == FirmwareUpload ? "FIRMWARE" : "SETTINGS"), 1);
        }
        const QStringList texts = boxTexts(p.prompts.messages);
        QVERIFY2(texts == boxes, qPrintable(texts.join(QStringLiteral(" | "))));
        QCOMPARE(p.w->statusBar()->currentMessage(), status);
    }

    // The CAN firmware comes from the simulated firmware server; the terminal
    // goes instead of a CANPRO chunk halfway, in the same read as a chunk's
    // answer, or instead of the first or a later read of the wait for the
    // percent.
    void lostDuringTheCanUpdate_data()
    {
        QTest::addColumn<CanLoss>("loss");
        QTest::addColumn<bool>("english");
        QTest::newRow("instead of a chunk halfway") << InsteadOfChunk << false;
        QTest::newRow("behind a chunk's answer halfway") << BehindChunkAnswer << false;
        QTest::newRow("instead of the first read of the wait") << InsteadOfFirstWaitRead << false;
        QTest::newRow("instead of a later read of the wait") << InsteadOfLaterWaitRead << false;
        QTest::newRow("instead of a later read of the wait, English") << InsteadOfLaterWaitRead << true;
    }
    void lostDuringTheCanUpdate()
    {
        QFETCH(CanLoss, loss);
        QFETCH(bool, english);
        MemoryKeyStore keys;
        SimulatedFirmwareServer firmwareServer;
        QVERIFY(firmwareServer.start());
        FirmwareServerScript script = firmwareServer.script();
        script.firmware = SimulatedFirmwareServer::firmwareOfSize(30000);
        firmwareServer.setScript(script);
        ProgramFixture p;
        SimulatedTerminal terminal;
        terminal.loadSampleDevice();
        terminal.setState(1, QByteArray(1, char(36)));
        terminal.setCanBootInfo(DemoValues::demoCanBootInfo());
        terminal.setCanUpdateStep(1.0f);
        p.start();
        buildPagesFor(p, 36);
        TerminalPort lister(QStringLiteral("/dev/null-terminal"));
        SimulatedRelay server(&terminal);
        QVERIFY(server.listen());
        server.setDevices({SimulatedRelay::makeDevice("KELM", "Truck 7")});
        connectRelay(p, server.port());
        // The connect ends with the CAN information read.
        QTRY_VERIFY_WITH_TIMEOUT(p.connectButton()->isEnabled(), waitRoom(10000));
        if (english)
            p.get<QComboBox>("LanguageCombo")->setCurrentIndex(1);
        QCOMPARE(p.prompts.messages.size(), 0);

        bool armed = false;
        bool uploaded = false;
        int waitReads = 0;
        QObject::connect(&terminal, &SimulatedTerminal::requestReceived, [&](const SimRequest &r) {
            if (armed)
                return;
            // The third read of the wait has put a percent on the CAN page.
            if (uploaded && r.packet.type == 1 && r.id == SimulatedTerminal::kCanBootInfoId
                && ++waitReads == 3 && loss == InsteadOfLaterWaitRead) {
                server.loseDeviceInsteadOfNext(1);
                armed = true;
            }
            if (r.packet.type != 3)
                return;
            uploaded = uploaded || r.chunk == r.chunkCount;
            if (loss == InsteadOfChunk && r.chunk + 1 == r.chunkCount / 2)
                server.loseDeviceInsteadOfNext(3);
            else if (loss == BehindChunkAnswer && r.chunk == r.chunkCount / 2)
                server.loseDeviceBehindNextAnswer();
            else if (loss == InsteadOfFirstWaitRead && r.chunk == r.chunkCount)
                server.loseDeviceInsteadOfNext(1);
            else
                return;
            armed = true;
        });
        terminal.clearRequests();
        // The first press asks for the server and the account.
        p.prompts.texts.enqueue({"127.0.0.1:" + QString::number(firmwareServer.port()), true});
        p.prompts.accounts.enqueue(
            {QStringLiteral("service.team@example.com"), QString::fromLatin1(script.password), true});
        const QString buttonText = english ? QStringLiteral("Update CAN MCU firmware")
                                           : QStringLiteral("Обновить ПО CAN-процессора");
        QPushButton *canButton = nullptr;
        for (QPushButton *b : p.w->findChildren<QPushButton *>()) {
            if (b->text() == buttonText)
                canButton = b;
        }
        QVERIFY(canButton);
        canButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(armed, waitRoom(10000));
        const QString disconnected = english ? QStringLiteral("Connect") : Disconnected;
        QTRY_COMPARE_WITH_TIMEOUT(p.connectButton()->text(), disconnected, waitRoom(10000));
        QTRY_VERIFY_WITH_TIMEOUT(p.connectButton()->isEnabled(), waitRoom(5000));
        // Whatever the worker still reports after the loss has time to arrive.
        QTest::qWait(600);

        const bool waiting = loss == InsteadOfFirstWaitRead || loss == InsteadOfLaterWaitRead;
        QCOMPARE(terminal.uploadCount("CANPRO"), waiting ? 1 : 0);
        const QStringList texts = boxTexts(p.prompts.messages);
        QVERIFY2(texts == QStringList {lostText(english)}, qPrintable(texts.join(QStringLiteral(" | "))));
        QCOMPARE(p.w->statusBar()->currentMessage(), disconnectedStatus(english));
        // Nothing stands as if the update went on: neither the progress bar
        // nor a percent on the CAN page.
        QCOMPARE(p.w->statusBar()->findChild<QProgressBar *>()->value(), 0);
        QCOMPARE(canButton->text(), buttonText);
        const QString percent = english ? QStringLiteral("CAN processor firmware update percent")
                                        : QStringLiteral("Процент обновления ПО CAN процессора");
        const QString info = english ? QStringLiteral("CAN processor information")
                                     : QStringLiteral("Информация о CAN-процессоре");
        int infoLabels = 0;
        for (QLabel *label : p.w->findChildren<QLabel *>()) {
            if (!label->text().startsWith(info))
                continue;
            ++infoLabels;
            QVERIFY2(!label->text().contains(percent), qPrintable(label->text()));
        }
        QCOMPARE(infoLabels, 1);
    }
};

QTEST_MAIN(TstE2eLinkLost)
#include "tst_e2e_linklost.moc"
