// Connect, authorise and disconnect against the simulated terminal, over a
// pseudo-terminal and behind the simulated relay.
#include "handlerrig.h"
#include "valuebytes.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTimer>

namespace {

using ValueBytes::le16;

} // namespace

// Each test builds its own HandlerRig, so no state carries between tests. The first constructor
// argument is the answer time-out in milliseconds. Rows of the data-driven tests run the same
// steps over the pseudo-terminal (relay false) or through the simulated relay (relay true).
class TstConnect : public QObject {
    Q_OBJECT

    static PortParameters_t params(HandlerRig &rig, bool relay)
    {
        // Lets a data-driven test pick its transport from the row's flag and otherwise run
        // identical steps, so a difference between the two paths shows up as a failing row.
        return relay ? rig.relayParams() : rig.usbParams();
    }

    static void transports()
    {
        // Declares only the column; each _data function that calls this then adds its own "pty"
        // (false) and "relay" (true) rows.
        QTest::addColumn<bool>("relay");
    }

private slots:
    void connectsOverThePtyAndReadsTheDevice()
    {
        HandlerRig rig;
        // The pseudo-terminal must exist before connecting. Without this check, a setup failure
        // would be reported as a failed connect.
        QVERIFY(rig.pty->isValid());
        QVERIFY(rig.connectUsb());
        // 55 is the type the simulated terminal reports unless a test changes it.
        // canInformationAfterConnect sets it back to 55 for the tests that follow.
        QCOMPARE(int(rig.model->getDevType()), 55);
        QVERIFY(rig.stateValue(5).toString().startsWith(QStringLiteral("861230040000011")));
        // No size was set on the terminal, so the handler keeps its default of 512.
        // inputBufferSizes shows that an answer of 0 also gives 512.
        QCOMPARE(int(rig.handler->inputBufferSize()), 512);
        const QStringList &e = rig.log->events;
        // The search status must come before the found-and-authorising status.
        QVERIFY(e.indexOf("status:Поиск устройства") < e.indexOf("status:Устройство найдено, авторизация"));
        QVERIFY(e.indexOf("devtype") < e.indexOf("connected"));
        // The last event of a successful connect is the connected status, after both the device
        // type and the connected signal.
        QCOMPARE(e.last(), QStringLiteral("status:Устройство подключено"));
        // Success leaves the unlock to the window's connected state.
        QCOMPARE(rig.log->count("unlock"), 0);
        // A successful connect must emit no disconnect event of any kind, so the prefix count
        // covers disconnected:lost as well.
        QCOMPARE(rig.log->countPrefix("disconnected"), 0);

        // The device type group, then the system group, reached the terminal.
        QList<uint16_t> read;
        // Collects the ids of type-1 requests in the order the terminal received them, so the
        // checks below can test order as well as presence.
        for (const SimRequest &r : rig.term->requestsOfType(1))
            read << r.id;
        // The handler reads ids 1, 7 and 21 before anything else.
        QCOMPARE(read.mid(0, 3), (QList<uint16_t>{1, 7, 21}));
        QVERIFY(read.contains(2) && read.contains(5) && read.contains(6));
        // The protocol version is locked: never asked for.
        QVERIFY(!read.contains(12));
        // Id 7 is read before id 5. inputBufferSizes shows that the value stored under id 7 sets
        // the input buffer size.
        QVERIFY(read.indexOf(7) < read.indexOf(5));
    }

    void connectsBehindTheRelay()
    {
        HandlerRig rig;
        QVERIFY(rig.connectRelay());
        QCOMPARE(int(rig.model->getDevType()), 55);
        // The relay must have received exactly one message of kind 14 during the connect.
        QCOMPARE(rig.relay->receivedCount(14), 1);
        // Over the relay every stored value is announced at once.
        QVERIFY(rig.log->countPrefix("oneparam:") > 0);
    }

    void relayRefusals_data()
    {
        // Each row gives the connect result the relay sends back and the status the handler must
        // show for it.
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("status");
        QTest::newRow("not found") << 2 << "Устройство не найдено";
        QTest::newRow("busy") << 3 << "Устройство занято другим конфигуратором";
        // 0xFF and 7 both get the generic connection-error status. Only 2 and 3 have a text of
        // their own, so any other code falls through to the shared one.
        QTest::newRow("unknown") << 0xFF << "Ошибка подключения";
        QTest::newRow("any other") << 7 << "Ошибка подключения";
    }

    void relayRefusals()
    {
        QFETCH(int, result);
        QFETCH(QString, status);
        HandlerRig rig;
        PortParameters_t p = rig.relayParams();
        // The relay answers the connect request with this row's result instead of accepting it.
        rig.relay->setConnectResult(uint8_t(result));
        rig.watch();
        // start_connection returns only after the attempt has ended, so the checks below need no
        // wait.
        rig.handler->start_connection(p);
        QVERIFY(!rig.handler->isConnected());
        QVERIFY2(rig.log->has("status:" + status), qPrintable(rig.log->events.join('\n')));
        // A refused relay connect gives one unlock and one disconnect, with the unlock first, so
        // the window is never left locked.
        QCOMPARE(rig.log->count("unlock"), 1);
        QCOMPARE(rig.log->count("disconnected"), 1);
        QVERIFY(rig.log->events.indexOf("unlock") < rig.log->events.indexOf("disconnected"));
        // The refusal happens before authorisation: no request of type 5 ever reaches the
        // terminal.
        QCOMPARE(rig.term->requestCount(5), 0);
    }

    void pinRefusedThenAccepted_data()
    {
        transports();
        QTest::newRow("pty") << false;
        QTest::newRow("relay") << true;
    }

    void pinRefusedThenAccepted()
    {
        QFETCH(bool, relay);
        HandlerRig rig;
        // The terminal now expects 4321, so the handler's first authorisation, made with the pin
        // it already holds, is refused.
        rig.term->setPin(QStringLiteral("4321"));
        rig.watch();
        rig.handler->start_connection(params(rig, relay));
        QVERIFY(!rig.handler->isConnected());
        // On a refused pin the last two events are the unlock followed by the request for a pin.
        QCOMPARE(rig.log->events.mid(rig.log->events.size() - 2), (QStringList{"unlock", "pin"}));
        QVERIFY(!rig.handler->handlerPort()->isOpen());
        // After the refused authorisation the handler stops: no type-1 read is sent and the port
        // is closed.
        QCOMPARE(rig.term->requestCount(1), 0);

        rig.log->clear();
        // The new pin is stored first. The connect helpers below then authorise with it.
        rig.handler->on_device_pin(QStringLiteral("4321"));
        QVERIFY(relay ? rig.connectRelay() : rig.connectUsb());
        const QList<SimRequest> auths = rig.term->requestsOfType(5);
        // The terminal saw two authorisations in total: the refused one from the first attempt and
        // the accepted one from the retry.
        QCOMPARE(auths.size(), 2);
        // The pin travels as its characters plus a trailing NUL, 5 bytes for a 4-digit pin. The
        // explicit length keeps that NUL in the expected array. The first attempt carried 5807.
        QCOMPARE(auths.first().packet.usefulLoad, QByteArray("5807\0", 5));
        QCOMPARE(auths.last().packet.usefulLoad, QByteArray("4321\0", 5));
    }

    void pinAnswers_data()
    {
        QTest::addColumn<QByteArray>("verdict");
        // Both rows are refusals. An empty answer and an answer whose first byte is zero must each
        // make the handler ask for a pin.
        QTest::newRow("empty answer") << QByteArray();
        QTest::newRow("zero first byte") << QByteArray(1, '\0');
    }

    // The terminal's verdict as it stands on the wire.
    void pinAnswers()
    {
        QFETCH(QByteArray, verdict);
        HandlerRig rig;
        // With the terminal silent, its normal reply to the authorisation is suppressed. The
        // lambda below sends the only reply.
        rig.term->setSilent(true);
        rig.watch();
        QObject::connect(rig.term, &SimulatedTerminal::requestReceived, rig.term, [&](const SimRequest &r) {
            // Only the authorisation request (type 5) is answered, with a type-6 frame whose
            // payload is the row's verdict bytes.
            if (r.packet.type == 5)
                rig.term->sendRaw(SimulatedTerminal::frame(6, verdict));
        });
        rig.handler->start_connection(rig.usbParams());
        QVERIFY(!rig.handler->isConnected());
        QVERIFY(rig.log->has("pin"));
        QVERIFY(!rig.handler->handlerPort()->isOpen());
    }

    void tooLongPinIsNotSent()
    {
        HandlerRig rig;
        // The 17-character pin is stored before the connect, so the connect uses it in place of
        // the default.
        rig.handler->on_device_pin(QString(17, QLatin1Char('1')));
        rig.watch();
        rig.handler->start_connection(rig.usbParams());
        QVERIFY(rig.log->has("pin"));
        // The over-long pin never reaches the terminal: no type-5 request is sent. The handler
        // asks for a pin again and closes the port.
        QCOMPARE(rig.term->requestCount(5), 0);
        QVERIFY(!rig.handler->handlerPort()->isOpen());
    }

    void noAuthorisationAnswer_data()
    {
        transports();
        QTest::newRow("pty") << false;
        QTest::newRow("relay") << true;
    }

    void noAuthorisationAnswer()
    {
        QFETCH(bool, relay);
        HandlerRig rig;
        SimFault drop;
        // The Drop fault on request type 5 means the terminal never answers the authorisation, on
        // either transport.
        drop.kind = SimFault::Drop;
        drop.requestType = 5;
        rig.term->addFault(drop);
        rig.watch();
        rig.handler->start_connection(params(rig, relay));
        QVERIFY(!rig.handler->isConnected());
        // The port is closed: the first read fails and ends it as a lost link.
        QCOMPARE(rig.log->count("disconnected:lost"), 1);
        QVERIFY(rig.log->has("status:Устройство отключено"));
        // The unlock is the last event, after the lost-link disconnect and its status.
        QCOMPARE(rig.log->events.last(), QStringLiteral("unlock"));
        QCOMPARE(rig.log->count("connected"), 0);
        // Nothing after authorisation was attempted: no type-1 read reached the terminal.
        QCOMPARE(rig.term->requestCount(1), 0);
    }

    void inputBufferSizes_data()
    {
        transports();
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("buffer");
        QTest::addColumn<QString>("conf");
        // The default, minimum and bounded cases are each run over both transports. The two single
        // rows below run on the pty only.
        for (bool relay : {false, true}) {
            const char *via = relay ? " (relay)" : " (pty)";
            // An answer of 0 keeps the 512 default and logs no conf event.
            QTest::newRow(qPrintable(QStringLiteral("0 means the default") + via)) << relay << le16(0) << 512 << QString();
            // A size of 1 is raised to 17, the smallest buffer that holds one request. The single
            // conf event reads 1/1.
            QTest::newRow(qPrintable(QStringLiteral("1 is raised to one request") + via))
                << relay << le16(1) << 17 << "conf:1/1";
            // 200 is taken as given and limits how much is sent at once. Its conf event reads
            // 1/11.
            QTest::newRow(qPrintable(QStringLiteral("200 bounds the batch") + via))
                << relay << le16(200) << 200 << "conf:1/11";
        }
        // 16 is still below one request, so it is raised to 17, just like the size of 1.
        QTest::newRow("16 is raised to one request") << false << le16(16) << 17 << "conf:1/1";
        // A 3-byte answer is not stored, so the buffer stays at the 512 default.
        QTest::newRow("wrong size is not taken") << false << QByteArray(3, '\x10') << 512 << QString();
    }

    void inputBufferSizes()
    {
        QFETCH(bool, relay);
        QFETCH(QByteArray, answer);
        QFETCH(int, buffer);
        QFETCH(QString, conf);
        HandlerRig rig;
        // The row's bytes become the terminal's value for id 7, which the handler reads during the
        // connect as the input buffer size.
        rig.term->setState(7, answer);
        QVERIFY(relay ? rig.connectRelay() : rig.connectUsb());
        QCOMPARE(int(rig.handler->inputBufferSize()), buffer);
        // A conf event appears only when a size was actually taken. Otherwise there must be none,
        // not even an empty one.
        if (conf.isEmpty())
            QCOMPARE(rig.log->countPrefix("conf:"), 0);
        else
            QCOMPARE(rig.log->withPrefix("conf:"), QStringList{conf});
    }

    void deviceTypeUnknown_data()
    {
        transports();
        QTest::newRow("pty") << false;
        QTest::newRow("relay") << true;
    }

    void deviceTypeUnknown()
    {
        QFETCH(bool, relay);
        // 1500 ms answer time-out. The second argument is passed as shown, with no further checks
        // depending on it.
        HandlerRig rig(1500, true);
        // A value of the wrong size is never stored, so no type is known.
        rig.term->setState(1, QByteArray());
        rig.watch();
        rig.handler->start_connection(params(rig, relay));
        QVERIFY(rig.log->has("status:Устройство не опознано"));
        // An unknown type ends the attempt with an unlock and then a disconnect. No devtype or
        // connected event is emitted.
        QCOMPARE(rig.log->events.mid(rig.log->events.size() - 2), (QStringList{"unlock", "disconnected"}));
        QCOMPARE(rig.log->count("connected"), 0);
        QCOMPARE(rig.log->count("devtype"), 0);
        QVERIFY(!rig.handler->isConnected());
        QVERIFY(!rig.handler->handlerPort()->isOpen());

        // Once the terminal reports its type, the next connect reaches it.
        rig.term->setState(1, QByteArray(1, char(55)));
        // The request count is taken before the retry, so the check below proves the second
        // connect actually reached the terminal.
        const int before = rig.term->requests().size();
        rig.log->clear();
        // The retry runs on the same rig: the failed attempt must have left the port and the queue
        // able to connect again.
        rig.handler->start_connection(params(rig, relay));
        QVERIFY(rig.term->requests().size() > before);
        QVERIFY(rig.handler->isConnected());
        QVERIFY(rig.log->has("connected"));
        QCOMPARE(int(rig.model->getDevType()), 55);
    }

    void canInformationAfterConnect_data()
    {
        QTest::addColumn<int>("devType");
        QTest::addColumn<QByteArray>("bootInfo");
        QTest::addColumn<bool>("percentAbsent");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        // info has every byte 0x11. empty is the same except byte 22 is zero, which the terminal's
        // boot information uses to mark the data as absent.
        QByteArray info(36, '\x11');
        QByteArray empty(36, '\x11');
        empty[22] = 0;
        const QStringList all{"caninfo", "canfail"};
        // Device type 56 is the type whose connect asks for CAN information. On success, the
        // loaded status and caninfo appear and canfail does not.
        QTest::newRow("CAN processor reports")
            << 56 << info << false << QStringList{"status:Загружена информация о CAN процессоре", "caninfo"}
            << QStringList{"canfail"};
        // Boot information marked absent gives the error status and canfail, but no critical box.
        QTest::newRow("boot information marked absent")
            << 56 << empty << false
            << QStringList{"status:Ошибка получения информации о CAN процессоре", "canfail"}
            << QStringList{"caninfo", "box:critical:Ошибка получения информации о CAN процессоре"};
        // With no boot information set on the terminal, the result is the same error status and
        // canfail.
        QTest::newRow("no boot information at all")
            << 56 << QByteArray() << false
            << QStringList{"status:Ошибка получения информации о CAN процессоре", "canfail"} << QStringList{"caninfo"};
        // If the update-percent request fails, only the loading-error status appears, with neither
        // caninfo nor canfail.
        QTest::newRow("terminal lacks the update percent")
            << 56 << info << true << QStringList{"status:Ошибка загрузки информации о CAN процессоре"} << all;
        // Types 55 and 57 are never asked for CAN information, so none of these events may appear.
        QTest::newRow("device type without CAN") << 55 << info << false << QStringList() << all;
        QTest::newRow("ZK-25K is not asked") << 57 << info << false << QStringList() << all;
    }

    void canInformationAfterConnect()
    {
        QFETCH(int, devType);
        QFETCH(QByteArray, bootInfo);
        QFETCH(bool, percentAbsent);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        HandlerRig rig;
        // The row's device type is stored on the terminal as a single byte under id 1.
        rig.term->setState(1, QByteArray(1, char(devType)));
        // An empty row leaves the terminal without boot information, giving the "no boot
        // information at all" case.
        if (!bootInfo.isEmpty())
            rig.term->setCanBootInfo(bootInfo);
        // When the update-percent request arrives, a WrongResult fault with param 0 is added for
        // type-1 requests. This makes that step of the CAN query fail.
        if (percentAbsent) {
            SimFault none;
            none.kind = SimFault::WrongResult;
            none.param = 0;
            none.requestType = 1;
            SimulatedTerminal *term = rig.term;
            // term and the fault are captured by value because the fault is a local of this
            // branch. The connection lives on the terminal and ends with it.
            QObject::connect(term, &SimulatedTerminal::requestReceived, term, [term, none](const SimRequest &r) {
                if (r.id == SimulatedTerminal::kCanUpdatePercentId)
                    term->addFault(none);
            });
        }
        QVERIFY(rig.connectUsb());
        for (const QString &e : expected)
            QVERIFY2(rig.log->has(e), qPrintable(e + "\n" + rig.log->events.join('\n')));
        for (const QString &e : absent)
            QVERIFY2(!rig.log->has(e), qPrintable(e));
        // Scans every request for the boot-info id. It must have been asked exactly when the type
        // is 56, whatever the other row values are.
        bool asked = false;
        for (const SimRequest &r : rig.term->requests())
            asked = asked || r.id == SimulatedTerminal::kCanBootInfoId;
        QCOMPARE(asked, devType == 56);
        // Disconnects so the type reset below applies to a clean terminal for the next test.
        rig.handler->stop_connection();
        // The type the next test expects.
        rig.term->setState(1, QByteArray(1, char(55)));
    }

    void connectWhileConnectedSendsNothing()
    {
        HandlerRig rig;
        QVERIFY(rig.connectUsb());
        const int before = rig.term->requests().size();
        rig.log->clear();
        // A connect command while already connected sends nothing. The only event is the unlock
        // for the window.
        rig.handler->handlingCmd(CMD_CONNECT);
        QCOMPARE(rig.term->requests().size(), before);
        QCOMPARE(rig.log->events, QStringList{"unlock"});
    }

    void disconnect_data()
    {
        QTest::addColumn<bool>("relay");
        QTest::newRow("pty") << false;
        QTest::newRow("relay") << true;
    }

    void disconnect()
    {
        QFETCH(bool, relay);
        HandlerRig rig;
        QVERIFY(relay ? rig.connectRelay() : rig.connectUsb());
        rig.log->clear();
        rig.handler->stop_connection();
        QVERIFY(!rig.handler->isConnected());
        QVERIFY(!rig.handler->handlerPort()->isOpen());
        // The full event order of a disconnect is: reset, disconnected, the disconnected status,
        // then the progress bar set to 0.
        QCOMPARE(rig.log->events.join('|'), QStringLiteral("reset|disconnected|status:Устройство отключено|bar:0"));
        // Over the relay, a kind-16 message reaches the relay. It arrives asynchronously, so QTRY
        // polls for it.
        if (relay)
            QTRY_COMPARE(rig.relay->receivedCount(16), 1);
        // Disconnect runs whether or not a device is connected.
        rig.log->clear();
        // A second disconnect with nothing connected still emits exactly one disconnected event.
        rig.handler->stop_connection();
        QCOMPARE(rig.log->count("disconnected"), 1);
    }

    void deviceLostDuringACommand()
    {
        HandlerRig rig(3000);
        QVERIFY(rig.connectRelay());
        rig.log->clear();
        // The terminal stays silent, so the horn command is never answered. Only the loss can end
        // the wait.
        rig.term->setSilent(true);
        QObject::connect(rig.term, &SimulatedTerminal::requestReceived, rig.relay,
                         [&](const SimRequest &r) {
                             // Op 13 is the horn as the terminal sees it: command 29 maps to 13 in
                             // connectedDispatch's table. The relay reports the device lost the
                             // moment that request arrives.
                             if (r.packet.type == 1 && r.op == 13)
                                 rig.relay->sendDeviceLost();
                         });
        QElapsedTimer t;
        t.start();
        rig.handler->on_HORN();
        // The loss ends the wait long before the answer time-out.
        QVERIFY(t.elapsed() < 2500);
        QVERIFY(!rig.handler->isConnected());
        QCOMPARE(rig.log->count("disconnected:lost"), 1);
        QVERIFY(rig.log->has("status:Устройство отключено"));
        QVERIFY(rig.log->has("box:critical:Не удалось выполнить команду"));
        // The failed command still releases the window exactly once, along with the lost-link
        // disconnect and the critical box.
        QCOMPARE(rig.log->count("release"), 1);
    }

    // The relay server drops the socket: the loss is the link's, reported
    // at once and once, idle or in the middle of a transfer.
    void relayHangsUp_data()
    {
        QTest::addColumn<bool>("duringLog");
        QTest::newRow("idle") << false;
        QTest::newRow("during a LOG download") << true;
    }

    void relayHangsUp()
    {
        QFETCH(bool, duringLog);
        // An answer time-out far longer than the loss may take to be seen, so
        // a loss found only by the time-out fails the bound below.
        HandlerRig rig(15000);
        QVERIFY(rig.connectRelay());
        rig.log->clear();
        QElapsedTimer t;
        t.start();
        if (duringLog) {
            // A 3000-byte log makes the download long enough for the hang-up to land in the middle
            // of it.
            rig.term->setLog(QByteArray(3000, 'L'));
            QObject::connect(rig.term, &SimulatedTerminal::requestReceived, rig.relay, [&](const SimRequest &r) {
                // Once the LOG file request arrives, the terminal goes silent and the hang-up is
                // posted to the event loop. It therefore happens after the request's own handling
                // returns, during the transfer.
                if (r.fileName == "LOG") {
                    rig.term->setSilent(true);
                    QTimer::singleShot(0, rig.relay, &SimulatedRelay::hangUp);
                }
            });
            rig.handler->on_download_log();
            // The 5000 ms bound is a third of the 15000 ms time-out. The elapsed time is printed
            // on failure.
            QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
            // The one box the user sees is the window's for the lost link.
            QCOMPARE(rig.log->countPrefix("box:") + rig.log->count("disconnected:lost"), 1);
        } else {
            rig.relay->hangUp();
            // When idle, nothing is waiting, so the loss must be reported on its own within 5 s.
            QTRY_VERIFY_WITH_TIMEOUT(rig.log->count("disconnected:lost") == 1, 5000);
        }
        // Waits 200 ms so a second, late loss report would show up in the count below.
        QTest::qWait(200);
        QCOMPARE(rig.log->count("disconnected:lost"), 1);
        QVERIFY(rig.log->has("status:Устройство отключено"));
        QVERIFY(!rig.handler->isConnected());
        QVERIFY(!rig.handler->handlerPort()->isOpen());
    }

    // Our own disconnect is no loss.
    void relayDisconnectIsNotALoss()
    {
        HandlerRig rig;
        QVERIFY(rig.connectRelay());
        rig.log->clear();
        rig.handler->stop_connection();
        // Gives any late socket-close notice time to arrive. It must not be reported as a lost
        // link.
        QTest::qWait(200);
        QCOMPARE(rig.log->count("disconnected:lost"), 0);
        QCOMPARE(rig.log->count("disconnected"), 1);
    }

    void deviceLostWhileIdle_data()
    {
        QTest::addColumn<bool>("connectedBefore");
        QTest::newRow("connected") << true;
        QTest::newRow("not connected") << false;
    }

    void deviceLostWhileIdle()
    {
        QFETCH(bool, connectedBefore);
        HandlerRig rig;
        if (connectedBefore)
            QVERIFY(rig.connectUsb());
        rig.watch();
        // on_device_lost always shows the disconnected status. It emits disconnected:lost, first,
        // only when a device was connected.
        rig.handler->on_device_lost();
        QStringList want{"status:Устройство отключено"};
        if (connectedBefore)
            want.prepend("disconnected:lost");
        QCOMPARE(rig.log->events, want);
        QVERIFY(!rig.handler->isConnected());
    }

    void serverDeviceList()
    {
        HandlerRig rig;
        PortParameters_t p = rig.relayParams();
        // The relay offers two devices. Fetching the server parameters must produce the single
        // event list:2.
        rig.relay->setDevices({SimulatedRelay::makeDevice("ZK 1", "first"), SimulatedRelay::makeDevice("ZK 2", "second")});
        rig.watch();
        rig.handler->update_server_param(p);
        QCOMPARE(rig.log->events, QStringList{"list:2"});
    }

    void serverNeverSendsTheList()
    {
        // A 300 ms answer time-out keeps the wait for a list that never comes short.
        HandlerRig rig(300);
        PortParameters_t p = rig.relayParams();
        rig.relay->setAnswerDeviceList(false);
        rig.watch();
        rig.handler->update_server_param(p);
        // A missing list is a time-out: unlock, the time-out status, a critical box with the same
        // text, then disconnected, with the port closed afterwards.
        QCOMPARE(rig.log->events, (QStringList{"unlock", "status:Таймаут ожидания ответа",
                                               "box:critical:Таймаут ожидания ответа", "disconnected"}));
        QVERIFY(!rig.handler->handlerPort()->isOpen());

        // An empty list that did arrive is still an empty list.
        rig.relay->setAnswerDeviceList(true);
        rig.relay->setDevices({});
        // watch() is called again with no clear(). The whole log is then compared with one event,
        // so the time-out events above must not remain.
        rig.watch();
        rig.handler->update_server_param(p);
        QCOMPARE(rig.log->events, QStringList{"list:0"});
    }

    void serverUnreachable()
    {
        HandlerRig rig;
        // Listening on an ephemeral local port and then closing it gives a port number with no
        // server behind it.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        PortParameters_t p;
        // Kind 2 with a server address and port describes a server connection. Here its connect
        // fails.
        p.connectionKind = 2;
        p.serverAddress = QStringLiteral("127.0.0.1");
        p.serverPort = closed.serverPort();
        closed.close();
        rig.watch();
        rig.handler->update_server_param(p);
        // An unreachable server gives an unlock, the cannot-connect status and a disconnect, with
        // no time-out or box.
        QCOMPARE(rig.log->events,
                 (QStringList{"unlock", "status:Невозможно соединиться с сервером", "disconnected"}));
    }
};

// Runs the tests with a core application only, no GUI.
QTEST_GUILESS_MAIN(TstConnect)
#include "tst_connect.moc"
