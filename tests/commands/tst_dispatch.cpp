// The command set end to end: what each entry slot queues (code, level,
// ignore-next, argument byte), what each command code makes reach the
// simulated terminal, what it does without a connection, and that every
// command the window locks for ends in exactly one unlock.
#include "handlerrig.h"
#include "valuebytes.h"

#include <QMetaMethod>
#include <cstring>

namespace {

// The terminal's view of one request: r<id>/<index> a read, w<id>/<index>=<hex>
// a write, c<code>:<hex> a device command, a<pin> an authorisation.
QString describe(const SimRequest &r)
{
    // Type 5 becomes a plain "a", without the pin. Other non-1 types become t<type>. Type-1
    // requests become a read (op 3), a write (op 2) or a command (any other op). For example, op
    // 13 with no value becomes "c13:".
    if (r.packet.type == 5)
        return QStringLiteral("a");
    if (r.packet.type != 1)
        return QStringLiteral("t%1").arg(r.packet.type);
    if (r.op == 3)
        return QStringLiteral("r%1/%2").arg(r.id).arg(r.index);
    if (r.op == 2)
        return QStringLiteral("w%1/%2=%3").arg(r.id).arg(r.index).arg(QString::fromLatin1(r.value.toHex()));
    return QStringLiteral("c%1:%2").arg(r.op).arg(QString::fromLatin1(r.value.toHex()));
}

// Describes every request the terminal has recorded, in arrival order. Tests join the result with
// spaces and compare it with a wire string.
QStringList seen(const SimulatedTerminal *t)
{
    QStringList out;
    for (const SimRequest &r : t->requests())
        out << describe(r);
    return out;
}

// Only the returned size is used: the storage pointer is filled and discarded. initTestCase uses
// it to size the terminal's values to the model's storage.
uint16_t settingSize(uint16_t id, uint16_t index)
{
    uint8_t *storage = nullptr;
    return System.Find_setting(id, index, &storage);
}

// Copies the model's bytes for id/index while holding the mutex. The result is empty when the size
// is 0 or no storage was found.
QByteArray blockBytes(QMutex &mutex, uint16_t id, uint16_t index = 0)
{
    QMutexLocker lock(&mutex);
    uint8_t *storage = nullptr;
    const uint16_t n = System.Find_setting(id, index, &storage);
    return n && storage ? QByteArray(reinterpret_cast<const char *>(storage), n) : QByteArray();
}

// Always writes index 0. If the model's size differs from the bytes given, QCOMPARE returns from
// this helper before the memcpy, so nothing is written past the storage.
void setBlockBytes(QMutex &mutex, uint16_t id, const QByteArray &bytes)
{
    QMutexLocker lock(&mutex);
    uint8_t *storage = nullptr;
    const uint16_t n = System.Find_setting(id, 0, &storage);
    QCOMPARE(int(n), bytes.size());
    std::memcpy(storage, bytes.constData(), n);
}

using ValueBytes::leFloat;

} // namespace

// One connected rig is shared by most tests and is reconnected by ensureConnected when a test
// leaves it disconnected. Tests that take over the queue or need no connection build a short-lived
// local rig instead.
class TstDispatch : public QObject {
    Q_OBJECT

    HandlerRig *rig = nullptr;

    void ensureConnected()
    {
        // Some rows, such as an accepted restart, leave the shared rig disconnected, so each test
        // that needs a device checks first.
        if (rig->handler->isConnected())
            return;
        rig->log->clear();
        QVERIFY(rig->connectUsb());
    }

private slots:
    void initTestCase()
    {
        rig = new HandlerRig(1000);
        // Sets the CAN wait timing on the shared rig before any test runs.
        rig->handler->setCanWaitTiming(1, 2);
        // Learned keys and sensors for the two learning modes to read back.
        for (uint16_t i = 0; i < 10; ++i) {
            // Every slot gets a distinct fill byte, 0x30+i for keys and 0x40+i for sensors, sized
            // to the model's storage. A read-back into the wrong slot would therefore show.
            rig->term->setSetting(3254, i, QByteArray(settingSize(3254, i), char(0x30 + i)));
            rig->term->setSetting(3356, i, QByteArray(settingSize(3356, i), char(0x40 + i)));
        }
        QVERIFY(rig->connectUsb());
    }

    void cleanupTestCase() { delete rig; }

    // ------------------------------------------------------------ entry slots

    void entrySlots_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("ignoreNext");
        QTest::addColumn<QString>("byte");

        // Each row is the slot's signature and the expected code, level, ignore-next flag and
        // first argument byte. The byte is empty for slots with no argument.
        auto row = [](const char *slot, int code, int level, bool ignore, const QString &byte = QString()) {
            QTest::newRow(slot) << QString::fromLatin1(slot) << code << level << ignore << byte;
        };
        // The poll is the only row with level 0 and no ignore-next.
        row("onUpdateStateRequest()", 0, 0, false);
        row("on_get_imei_command()", 1, 1, true);
        row("start_connection(PortParameters_t)", 2, 2, true);
        row("stop_connection()", 3, 2, true);
        row("on_start_add_keys()", 4, 1, true);
        row("on_stop_add_keys()", 5, 1, true);
        row("on_start_add_temp()", 6, 1, true);
        row("on_stop_add_temp()", 7, 1, true);
        row("update_firmware(QString)", 8, 1, true);
        row("on_download_settings()", 9, 1, true);
        row("on_upload_settings()", 10, 1, true);
        row("on_download_log()", 11, 1, true);
        row("on_reset_odo()", 12, 1, true);
        row("on_reset_tripcounter()", 13, 1, true);
        row("on_reset_traffic1()", 14, 1, true);
        row("on_reset_traffic2()", 15, 1, true);
        row("on_reset_traffic3()", 16, 1, true);
        row("on_reset_traffic4()", 17, 1, true);
        row("on_reset_motohours()", 18, 1, true);
        row("upload_can_fw_to_device(QByteArray)", 19, 1, true);
        row("download_can_info()", 20, 1, true);
        row("on_reset_device()", 21, 1, true);
        row("on_tofactory()", 22, 1, true);
        row("on_clean_bb()", 23, 1, true);
        row("on_take_photo()", 24, 1, true);
        row("on_blinker_flash()", 25, 1, true);
        row("on_open_doors()", 26, 1, true);
        row("on_close_doors()", 27, 1, true);
        row("on_open_driverdoor()", 28, 1, true);
        row("on_HORN()", 29, 1, true);
        row("on_TRUNK()", 30, 1, true);
        row("on_STOP_ENGINE()", 31, 1, true);
        row("on_START_ENGINE()", 32, 1, true);
        row("on_START_WEBASTO()", 33, 1, true);
        row("on_STOP_WEBASTO()", 34, 1, true);
        row("on_EMULATE_DRIVER_DOOR()", 35, 1, true);
        row("on_HORN_AND_BLINK()", 36, 1, true);
        // Fifteen durations per direction. step = min(i/2, 6), so closing bytes run 21..27 and
        // opening bytes 28..34. For example, 1 s (i=0) gives 21/28, 11 s (i=5) gives 23/30, and
        // both 27 s (i=13) and 29 s (i=14) cap at 27/34.
        const int secs[] = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29};
        for (int i = 0; i < 15; ++i) {
            const int step = qMin(i / 2, 6);
            QTest::newRow(qPrintable(QStringLiteral("closing %1 s").arg(secs[i])))
                << QStringLiteral("on_WINDOWS_CLOSING_%1S()").arg(secs[i]) << 37 << 1 << true
                << QString::number(21 + step);
            QTest::newRow(qPrintable(QStringLiteral("opening %1 s").arg(secs[i])))
                << QStringLiteral("on_WINDOWS_OPENING_%1S()").arg(secs[i]) << 38 << 1 << true
                << QString::number(28 + step);
        }
        row("on_reset_lorasens_alarms()", 39, 1, true);
        // Each numbered output slot sends its own number as the argument byte: 1..12 for outputs,
        // and 1..15 for extended outputs below.
        for (int n = 1; n <= 12; ++n) {
            QTest::newRow(qPrintable(QStringLiteral("set output %1").arg(n)))
                << QStringLiteral("on_set_digital_output_%1()").arg(n) << 40 << 1 << true << QString::number(n);
            QTest::newRow(qPrintable(QStringLiteral("reset output %1").arg(n)))
                << QStringLiteral("on_reset_digital_output_%1()").arg(n) << 41 << 1 << true << QString::number(n);
        }
        row("onSetInternalReleyCommand(bool)", 42, 1, true);
        row("onResetInternalReleyCommand(bool)", 43, 1, true);
        row("onAddInternalReleyCommand(bool)", 44, 1, true);
        row("onRemoveInternalReleyCommand(bool)", 45, 1, true);
        row("onAddInternalRadioMarkCommand(int)", 46, 1, true, "2");
        row("onRemoveInternalRadioMarkCommand(int)", 47, 1, true, "2");
        for (int n = 1; n <= 15; ++n) {
            QTest::newRow(qPrintable(QStringLiteral("set ext output %1").arg(n)))
                << QStringLiteral("on_set_ext_digital_output_%1()").arg(n) << 48 << 1 << true << QString::number(n);
            QTest::newRow(qPrintable(QStringLiteral("reset ext output %1").arg(n)))
                << QStringLiteral("on_reset_ext_digital_output_%1()").arg(n) << 49 << 1 << true << QString::number(n);
        }
        row("on_StartDiag()", 50, 1, true);
    }

    // The queue is held busy by a recorder in place of the handler's own run,
    // so the slot's record can be seen and a probe shows its ignore-next flag.
    void entrySlots()
    {
        QFETCH(QString, slot);
        QFETCH(int, code);
        QFETCH(int, level);
        QFETCH(bool, ignoreNext);
        QFETCH(QString, byte);

        HandlerRig local(100);
        UsbHandlerScheduler *q = local.handler->scheduler();
        // Takes startCmd away from the handler so the queued command is recorded and never run.
        // The queue then stays busy with it. The QVERIFY fails if that connection is absent.
        QVERIFY(QObject::disconnect(q, &UsbHandlerScheduler::startCmd, local.handler, nullptr));
        QStringList started;
        QObject::connect(q, &UsbHandlerScheduler::startCmd, q,
                         [&](DevCommandsId_t c, TransfData_t d, CmdIrqPermitLevel_t l) {
                             // Records code/level/first argument byte as unsigned, or an empty
                             // byte when the data is empty, so rows can be compared as one string.
                             started << QStringLiteral("%1/%2/%3")
                                            .arg(int(c))
                                            .arg(int(l))
                                            .arg(d.isEmpty() ? QString() : QString::number(uint8_t(d.at(0))));
                         });
        local.watch();

        // The method name is everything before the parenthesis. invokeMethod matches it against
        // the arguments supplied below.
        const QByteArray name = slot.left(slot.indexOf('(')).toLatin1();
        bool invoked = false;
        // The argument type in the row's signature decides which argument is passed. Slots without
        // a parameter are invoked bare.
        if (slot.contains("(PortParameters_t)"))
            invoked = QMetaObject::invokeMethod(local.handler, name, Qt::DirectConnection,
                                                Q_ARG(PortParameters_t, local.usbParams()));
        else if (slot.contains("(QString)"))
            invoked = QMetaObject::invokeMethod(local.handler, name, Qt::DirectConnection,
                                                Q_ARG(QString, QStringLiteral("fw.kbf")));
        else if (slot.contains("(QByteArray)"))
            invoked = QMetaObject::invokeMethod(local.handler, name, Qt::DirectConnection,
                                                Q_ARG(QByteArray, QByteArray("CAN")));
        else if (slot.contains("(bool)"))
            invoked = QMetaObject::invokeMethod(local.handler, name, Qt::DirectConnection, Q_ARG(bool, true));
        else if (slot.contains("(int)"))
            // Only the low byte travels: 258 is sent as 2.
            invoked = QMetaObject::invokeMethod(local.handler, name, Qt::DirectConnection, Q_ARG(int, 258));
        else
            invoked = QMetaObject::invokeMethod(local.handler, name, Qt::DirectConnection);
        QVERIFY2(invoked, qPrintable(slot));
        // Exactly one command started, with the row's code, level and byte.
        QCOMPARE(started, QStringList{QStringLiteral("%1/%2/%3").arg(code).arg(level).arg(byte)});

        local.log->clear();
        // A HORN probe with ignore-next false arrives while the slot's command still holds the
        // queue. busy:29 is logged exactly when that command was queued with ignore-next set.
        q->onGetCmd(CMD_HORN, TransfData_t(), IRQ_BREAK_POLLING, false);
        QCOMPARE(local.log->has("busy:29"), ignoreNext);
    }

    // ------------------------------------------------------------ dispatch, connected

    void connectedDispatch_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("unlock");

        auto row = [](const char *name, int code, QByteArray data, const QString &wire, const char *unlock) {
            QTest::newRow(name) << code << data << wire << QString::fromLatin1(unlock);
        };
        const QByteArray none;
        auto b = [](int v) { return QByteArray(1, char(v)); };
        // Stopping a learning mode reads back all ten slots of its block, so the expected wire
        // string ends with ten reads.
        QString keysBack, sensorsBack;
        for (int i = 0; i < 10; ++i) {
            keysBack += QStringLiteral(" r3254/%1").arg(i);
            sensorsBack += QStringLiteral(" r3356/%1").arg(i);
        }
        row("get imei", 1, none, "r2/0", "");
        // Starting key learning writes 1 to id 3369 and releases the window. Stopping it writes 0
        // and then reads slots 3254/0..9.
        row("start key learning", 4, none, "w3369/0=01", "release");
        row("stop key learning", 5, none, "w3369/0=00" + keysBack, "release");
        row("start sensor learning", 6, none, "w3368/0=01", "release");
        row("stop sensor learning", 7, none, "w3368/0=00" + sensorsBack, "release");
        // Firmware upload sends nothing to the terminal here, but still unlocks.
        row("firmware upload", 8, none, "", "unlock");
        row("settings download", 9, none, "t8", "unlock");
        row("settings upload", 10, none, "t3", "unlock");
        row("log download", 11, none, "t8", "unlock");
        // Each counter reset writes four zero bytes to its id. Traffic resets write a pair of ids.
        row("odometer", 12, none, "w113/0=00000000", "release");
        row("trip counter", 13, none, "w115/0=00000000", "release");
        row("traffic 1", 14, none, "w2008/0=00000000 w2012/0=00000000", "release");
        row("traffic 2", 15, none, "w2009/0=00000000 w2013/0=00000000", "release");
        row("traffic 3", 16, none, "w2010/0=00000000 w2014/0=00000000", "release");
        row("traffic 4", 17, none, "w2011/0=00000000 w2015/0=00000000", "release");
        row("engine hours", 18, none, "w1258/0=00000000", "release");
        row("can firmware", 19, none, "t3", "unlock");
        row("restart", 21, none, "c1:", "release");
        row("factory reset", 22, none, "c5:", "release");
        row("clear black box", 23, none, "c6:", "release");
        // Terminal codes for commands 24..36 in order. For example, 29 (horn) is codes[5] = 13,
        // and 26 (open doors) is codes[2] = 11.
        const int codes[] = {8, 9, 11, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20};
        for (int c = 24; c <= 36; ++c)
            QTest::newRow(qPrintable(QStringLiteral("vehicle %1").arg(c)))
                << c << none << QStringLiteral("c%1:").arg(codes[c - 24]) << QStringLiteral("release");
        // 23 is a valid closing byte and 34 is the highest opening byte. Each is sent as the
        // terminal command code.
        row("windows closing", 37, b(23), "c23:", "release");
        row("windows opening", 38, b(34), "c34:", "release");
        row("lora alarms", 39, none, "c36:", "release");
        // Output n writes 1 to set or 0 to reset under id 1061 at index 0.
        row("set output 1", 40, b(1), "w1061/0=01", "release");
        row("reset output 1", 41, b(1), "w1061/0=00", "release");
        // The device type has two outputs: the model knows no storage for a
        // third, and a write of nothing is not sent.
        row("output the device lacks", 40, b(3), "", "release");
        row("add relay", 44, none, "c61:", "release");
        row("remove relay", 45, none, "c62:", "release");
        row("pair tag 3", 46, b(3), "c63:03", "release");
        row("remove tag 9", 47, b(9), "c64:09", "release");
        row("diagnostics", 50, none, "c35:", "unlock");
        // Arguments that are missing or out of range reach nothing.
        row("output 0", 40, b(0), "", "release");
        row("output 13", 41, b(13), "", "release");
        row("output without byte", 40, none, "", "release");
        row("ext output 16", 48, b(16), "", "release");
        row("ext output without byte", 49, none, "", "release");
        row("windows closing without byte", 37, none, "", "release");
        row("windows closing with a restart code", 37, b(1), "", "release");
        row("windows opening with a closing code", 38, b(27), "", "release");
        row("pair tag without byte", 46, none, "", "release");
        row("remove tag without byte", 47, none, "", "release");
        // Codes above 50 are ignored entirely: no request, and neither unlock nor release.
        row("code above 50", 51, none, "", "");
        row("code 1000", 1000, none, "", "");
    }

    void connectedDispatch()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, data);
        QFETCH(QString, wire);
        QFETCH(QString, unlock);
        ensureConnected();
        // Clears the recorded requests and the log so this row sees only its own command.
        rig->term->clearRequests();
        rig->log->clear();
        rig->handler->handlingCmd(DevCommandsId_t(code), data, IRQ_BREAK_POLLING);
        const QString got = seen(rig->term).join(' ');
        // These three commands send more requests after the first, so only the start of the wire
        // string is checked.
        if (code == CMD_GET_IMEI || code == CMD_UPLOAD_SETTINGS || code == CMD_UPLOAD_CAN_FW)
            QVERIFY2(got.startsWith(wire), qPrintable(got));
        else
            QCOMPARE(got, wire);
        // Exactly one of unlock or release per command, and the one named in the row. An empty
        // entry means neither.
        QCOMPARE(rig->log->count("unlock") + rig->log->count("release"), unlock.isEmpty() ? 0 : 1);
        if (!unlock.isEmpty())
            QCOMPARE(rig->log->count(unlock), 1);
    }

    // ------------------------------------------------------------ dispatch, not connected

    void disconnectedDispatch_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("events");
        // Without a connection, parameter and device commands give discon+release, while transfers
        // and diagnostics give discon+unlock.
        const QStringList release{"discon", "release"};
        const QStringList unlock{"discon", "unlock"};
        // A poll is refused with the shown tab's number. The test sets StateNetwork, and the
        // refusal carries 3.
        QTest::newRow("poll") << 0 << QByteArray() << QStringList{"denied:3"};
        QTest::newRow("imei") << 1 << QByteArray() << QStringList{"discon"};
        // Disconnect runs without a device and emits no discon event.
        QTest::newRow("disconnect runs anyway") << 3 << QByteArray()
                                                << QStringList{"disconnected", "status:Устройство отключено", "bar:0"};
        for (int c : {4, 5, 6, 7, 12, 13, 14, 15, 16, 17, 18})
            QTest::newRow(qPrintable(QStringLiteral("parameter %1").arg(c))) << c << QByteArray() << release;
        for (int c : {8, 9, 10, 11, 19})
            QTest::newRow(qPrintable(QStringLiteral("transfer %1").arg(c))) << c << QByteArray() << unlock;
        // The local rig's device has no CAN, so the CAN-info command produces no event at all.
        QTest::newRow("can info of a device without CAN") << 20 << QByteArray() << QStringList();
        for (int c = 21; c <= 36; ++c)
            QTest::newRow(qPrintable(QStringLiteral("device command %1").arg(c))) << c << QByteArray() << release;
        QTest::newRow("windows") << 37 << QByteArray(1, 21) << release;
        QTest::newRow("outputs") << 40 << QByteArray(1, 1) << release;
        QTest::newRow("relay on") << 42 << QByteArray() << release;
        QTest::newRow("tag") << 46 << QByteArray(1, 1) << release;
        QTest::newRow("ext outputs") << 49 << QByteArray(1, 15) << release;
        QTest::newRow("diagnostics") << 50 << QByteArray() << unlock;
    }

    void disconnectedDispatch()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, data);
        QFETCH(QStringList, events);
        HandlerRig local(100);
        // Sets the shown tab so the refused poll's denial carries a known number.
        local.handler->on_current_state_tab_changed(StateNetwork);
        local.watch();
        local.handler->handlingCmd(DevCommandsId_t(code), data, IRQ_BREAK_POLLING);
        QCOMPARE(local.log->events, events);
        // None of these commands may reach the terminal while disconnected.
        QCOMPARE(local.term->requests().size(), 0);
    }

    // ------------------------------------------------------------ outcomes

    void restartLeavesTheHandlerDisconnectedOnlyWhenAccepted_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("terminalCode");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("connectedAfter");
        // Result 1 for restart and 2 for factory reset are acceptances and leave the handler
        // disconnected. Restart refused with 4, or black box busy with 6, keeps the connection.
        QTest::newRow("restart accepted") << 21 << 1 << 1 << false;
        QTest::newRow("restart refused") << 21 << 1 << 4 << true;
        QTest::newRow("factory reset accepted") << 22 << 5 << 2 << false;
        QTest::newRow("black box busy") << 23 << 6 << 6 << true;
    }

    void restartLeavesTheHandlerDisconnectedOnlyWhenAccepted()
    {
        QFETCH(int, code);
        QFETCH(int, terminalCode);
        QFETCH(int, result);
        QFETCH(bool, connectedAfter);
        ensureConnected();
        // Only the terminal command this row sends gets the row's result.
        rig->term->setCommandResult(uint8_t(terminalCode), uint8_t(result));
        rig->log->clear();
        rig->handler->handlingCmd(DevCommandsId_t(code), TransfData_t(), IRQ_BREAK_POLLING);
        // Restores success for that terminal command so later tests on the shared rig are not
        // refused.
        rig->term->setCommandResult(uint8_t(terminalCode), 1);
        QCOMPARE(rig->handler->isConnected(), connectedAfter);
        QCOMPARE(rig->handler->handlerPort()->isOpen(), connectedAfter);
        QCOMPARE(rig->log->count("disconnected"), connectedAfter ? 0 : 1);
        // Whatever the outcome, the window is released exactly once, and a disconnect event
        // appears only for an accepted restart or reset.
        QCOMPARE(rig->log->count("release"), 1);
    }

    void commandAnswers_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("messages");
        // Result 1 is success with no message. Result 2 shows its text both as status and in an
        // info box.
        QTest::newRow("done, no text") << 1 << QString() << QStringList();
        QTest::newRow("done with a text") << 2 << QStringLiteral("Двери открыты")
                                          << QStringList{"status:Двери открыты", "box:info:Двери открыты"};
        QTest::newRow("unknown command") << 4 << QString()
                                         << QStringList{"status:Отправлена неизвестная для ZK команда",
                                                        "box:critical:Отправлена неизвестная для ZK команда"};
        // A refusal's own text is not read.
        QTest::newRow("busy with a text") << 6 << QStringLiteral("занят")
                                          << QStringList{"status:ZK занят выполнением другой команды",
                                                         "box:critical:ZK занят выполнением другой команды"};
        QTest::newRow("result 0 is not success") << 0 << QString()
                                                 << QStringList{"status:Неизвестный результат выполнения команды",
                                                                "box:critical:Неизвестный результат выполнения команды"};
    }

    void commandAnswers()
    {
        QFETCH(int, result);
        QFETCH(QString, text);
        QFETCH(QStringList, messages);
        ensureConnected();
        // Open doors is command 26, sent as terminal code 11, so the row's answer is set on 11.
        rig->term->setCommandResult(11, uint8_t(result), text);
        rig->log->clear();
        rig->handler->handlingCmd(CMD_OPEN_DOORS, TransfData_t(), IRQ_BREAK_POLLING);
        rig->term->setCommandResult(11, 1);
        QStringList got;
        for (const QString &e : rig->log->events)
            if (e.startsWith("box:") || (e.startsWith("status:") && e != "status:Отправка команды"))
                got << e;
        QCOMPARE(got, messages);
        QCOMPARE(rig->log->events.last(), QStringLiteral("release"));
    }

    // ------------------------------------------------------------ parameter writes

    void writeOutcomeAndTheBlock_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QStringList>("messages");
        // kept is true when the write was accepted and the block took the new value of 0.0.
        QTest::newRow("accepted") << 1 << false << QString() << true << QStringList();
        QTest::newRow("accepted with a text") << 2 << false << QStringLiteral("Сброшено") << true
                                              << QStringList{"status:Сброшено", "box:info:Сброшено"};
        QTest::newRow("unknown command") << 4 << false << QString() << false
                                         << QStringList{"status:Отправлена неизвестная для ZK команда",
                                                        "box:critical:Отправлена неизвестная для ZK команда"};
        QTest::newRow("unknown argument") << 5 << false << QString() << false
                                          << QStringList{"status:Неизвестный для ZK аргумент в команде",
                                                         "box:critical:Неизвестный для ZK аргумент в команде"};
        // With the write dropped, the answer times out: the time-out status and critical box, and
        // the block keeps its old value.
        QTest::newRow("no answer") << 1 << true << QString() << false
                                   << QStringList{"status:Таймаут ожидания ответа",
                                                  "box:critical:Таймаут ожидания ответа"};
    }

    // A refused write leaves the value the terminal still has in the block.
    void writeOutcomeAndTheBlock()
    {
        QFETCH(int, result);
        QFETCH(bool, drop);
        QFETCH(QString, text);
        QFETCH(bool, kept);
        QFETCH(QStringList, messages);
        ensureConnected();
        // Stores 1234.5 in the model's block first, so an untouched block is distinguishable from
        // an accepted reset to 0.0.
        setBlockBytes(rig->mutex, 113, leFloat(1234.5f));
        rig->term->setWriteResult(113, uint8_t(result), text);
        if (drop) {
            // The Drop fault is added only for the no-answer row. It is consumed by the write,
            // since the rig stays usable for later tests.
            SimFault f;
            f.kind = SimFault::Drop;
            f.requestType = 1;
            rig->term->addFault(f);
        }
        rig->log->clear();
        rig->handler->handlingCmd(CMD_RESET_ODO, TransfData_t(), IRQ_BREAK_POLLING);
        // Restores an accepted write for id 113 so later tests are not refused.
        rig->term->setWriteResult(113, 1);
        QCOMPARE(blockBytes(rig->mutex, 113), kept ? leFloat(0.0f) : leFloat(1234.5f));
        QStringList got;
        for (const QString &e : rig->log->events)
            if (e.startsWith("box:") || (e.startsWith("status:") && !e.startsWith("status:Передача параметра")))
                got << e;
        QCOMPARE(got, messages);
        QCOMPARE(rig->log->events.last(), QStringLiteral("release"));
    }

    void refusedLearningModeStaysOff()
    {
        ensureConnected();
        // The model starts with learning off (0). A refused write (result 6) must leave it at 0.
        setBlockBytes(rig->mutex, 3369, QByteArray(1, '\0'));
        rig->term->setWriteResult(3369, 6);
        rig->handler->handlingCmd(CMD_START_ADD_KEYS, TransfData_t(), IRQ_BREAK_POLLING);
        rig->term->setWriteResult(3369, 1);
        QCOMPARE(blockBytes(rig->mutex, 3369), QByteArray(1, '\0'));
    }

    void trafficResetWithAFailingTxWrite()
    {
        ensureConnected();
        // Distinct non-zero values in both traffic ids show which write changed the block.
        setBlockBytes(rig->mutex, 2008, QByteArray::fromHex("10000000"));
        setBlockBytes(rig->mutex, 2012, QByteArray::fromHex("20000000"));
        // Only the first write of the pair (2008) is refused, with 5.
        rig->term->setWriteResult(2008, 5);
        rig->term->clearRequests();
        rig->log->clear();
        rig->handler->handlingCmd(CMD_RESET_TRAFFIC1, TransfData_t(), IRQ_BREAK_POLLING);
        rig->term->setWriteResult(2008, 1);
        // The second write is still sent after the first is refused.
        QCOMPARE(seen(rig->term).join(' '), QStringLiteral("w2008/0=00000000 w2012/0=00000000"));
        QVERIFY(!rig->log->has("status:Трафик сервера 1 сброшен"));
        // The refused id keeps its old value and the accepted id is zeroed. The success status is
        // not shown, and the window is still released once.
        QCOMPARE(blockBytes(rig->mutex, 2008), QByteArray::fromHex("10000000"));
        QCOMPARE(blockBytes(rig->mutex, 2012), QByteArray::fromHex("00000000"));
        QCOMPARE(rig->log->count("release"), 1);

        rig->log->clear();
        // With 2008 accepting again, the same command now reports the reset as done.
        rig->handler->handlingCmd(CMD_RESET_TRAFFIC1, TransfData_t(), IRQ_BREAK_POLLING);
        QVERIFY(rig->log->has("status:Трафик сервера 1 сброшен"));
    }

    void learningOffReadsTheSlotsBack_data()
    {
        QTest::addColumn<int>("slotCount");
        QTest::addColumn<int>("dropAt");
        QTest::addColumn<int>("reads");
        QTest::addColumn<QString>("box");
        // The slot count sets how many key slots are read back. dropAt is the zero-based read
        // whose answer is dropped, with -1 for none. Dropping read 1 leaves 2 reads, because the
        // third is never sent.
        QTest::newRow("no slots: no reads, still done") << 0 << -1 << 0 << "box:info:Выключили режим добавления ключей";
        QTest::newRow("three slots") << 3 << -1 << 3 << "box:info:Выключили режим добавления ключей";
        QTest::newRow("second read unanswered") << 3 << 1 << 2 << "box:critical:Таймаут ожидания ответа";
    }

    void learningOffReadsTheSlotsBack()
    {
        QFETCH(int, slotCount);
        QFETCH(int, dropAt);
        QFETCH(int, reads);
        QFETCH(QString, box);
        ensureConnected();
        uint8_t before = 0;
        {
            // The model's key count is overridden under the mutex and restored afterwards, so
            // later tests see the count from the connect.
            QMutexLocker lock(&rig->mutex);
            before = System.counts.authKeyCount;
            System.counts.authKeyCount = uint8_t(slotCount);
        }
        int readsSeen = 0;
        const QMetaObject::Connection c = QObject::connect(
            rig->term, &SimulatedTerminal::requestReceived, rig->term, [&](const SimRequest &r) {
                // readsSeen++ == dropAt is true only for the dropAt-th key read, counted from 0. A
                // dropAt of -1 never matches.
                if (r.op == 3 && r.id == 3254 && readsSeen++ == dropAt) {
                    SimFault f;
                    f.kind = SimFault::Drop;
                    f.requestType = 1;
                    rig->term->addFault(f);
                }
            });
        rig->term->clearRequests();
        rig->log->clear();
        rig->handler->handlingCmd(CMD_STOP_ADD_KEYS, TransfData_t(), IRQ_BREAK_POLLING);
        // The lambda refers to this test's locals, so it is disconnected before they go out of
        // scope.
        QObject::disconnect(c);
        {
            QMutexLocker lock(&rig->mutex);
            System.counts.authKeyCount = before;
        }
        int got = 0;
        for (const SimRequest &r : rig->term->requests())
            got += r.op == 3 && r.id == 3254 ? 1 : 0;
        QCOMPARE(got, reads);
        // The settings event appears once in every row, even with no slots or a dropped read.
        QCOMPARE(rig->log->count("settings"), 1);
        QVERIFY2(rig->log->has(box), qPrintable(rig->log->events.join('\n')));
        QCOMPARE(rig->log->events.last(), QStringLiteral("release"));
        // After a full read-back, slot 2 in the model equals the terminal's fill for that slot.
        if (dropAt < 0 && slotCount > 0)
            QCOMPARE(blockBytes(rig->mutex, 3254, 2), rig->term->setting(3254, 2));
    }

    // ------------------------------------------------------------ answers on its own

    void unsolicitedAnswers_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QStringList>("events");
        // The payload is four fixed leading bytes, then the result byte, a length byte (the text
        // size unless claimed is given) and the text.
        auto answer = [](uint8_t result, const QByteArray &text, int claimed = -1) {
            QByteArray p = QByteArray::fromHex("78563412");
            p.append(char(result));
            p.append(char(claimed < 0 ? text.size() : claimed));
            p.append(text);
            return p;
        };
        // Result 3 with no text gives no event. Result 1 with text shows it as a status.
        QTest::newRow("done, no text") << answer(3, QByteArray()) << QStringList();
        QTest::newRow("done with a text") << answer(1, QByteArray("Alarm\0", 6)) << QStringList{"status:Alarm"};
        // For an answer sent on the terminal's own initiative, a busy result carries its text in
        // parentheses after the fixed busy message.
        QTest::newRow("busy with a text")
            << answer(6, QByteArray("door\0", 5))
            << QStringList{"box:critical:ZK занят выполнением другой команды (door)"};
        // A claimed length of 9 with only 2 bytes of text: success stays silent, but an error
        // reports too few bytes in the answer.
        QTest::newRow("done, text longer than the packet") << answer(1, QByteArray("ab"), 9) << QStringList();
        QTest::newRow("error, text longer than the packet")
            << answer(5, QByteArray("ab"), 9) << QStringList{"box:critical:Недостаточно байт в ответе"};
        // Five bytes stop before the length byte, and nothing is reported.
        QTest::newRow("too short") << QByteArray::fromHex("7856341201") << QStringList();
    }

    void unsolicitedAnswers()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QStringList, events);
        ensureConnected();
        rig->log->clear();
        rig->term->sendRaw(SimulatedTerminal::frame(2, payload));
        // A marker packet behind it shows when the first has been handled.
        rig->term->sendRaw(SimulatedTerminal::frame(2, QByteArray::fromHex("000000000104") + QByteArray("end\0", 4)));
        QTRY_VERIFY(rig->log->has("status:end"));
        QStringList got = rig->log->events;
        got.removeAll("status:end");
        QCOMPARE(got, events);
    }

    // ------------------------------------------------------------ queue and handler

    void removedPollIsReportedForTheSystemGroup()
    {
        HandlerRig local(100);
        // Sets the shown tab so the second denial carries its number.
        local.handler->on_current_state_tab_changed(StateNetwork);
        UsbHandlerScheduler *q = local.handler->scheduler();
        // With startCmd disconnected, the first poll holds the queue and the second waits behind
        // it.
        QVERIFY(QObject::disconnect(q, &UsbHandlerScheduler::startCmd, local.handler, nullptr));
        local.watch();
        local.handler->onUpdateStateRequest();
        local.handler->onUpdateStateRequest();
        // The user command's break removes the waiting poll.
        local.handler->on_HORN();
        QCOMPARE(local.log->events, QStringList{"denied:0"});
        // A poll refused behind the user command names the shown tab.
        local.log->clear();
        // A poll arriving while HORN holds the queue is refused with the shown tab's number, 3.
        local.handler->onUpdateStateRequest();
        QCOMPARE(local.log->events, QStringList{"denied:3"});
    }

    void unknownCodeStillEndsItsTurn()
    {
        HandlerRig local(100);
        local.watch();
        bool ended = false;
        QObject::connect(local.handler, &usb_handler::endExecutingCmd, local.handler, [&]() { ended = true; });
        // Code 51 is handled by no branch, yet the scheduler still ends the turn. Without that,
        // the queue would stay busy forever.
        local.handler->scheduler()->onGetCmd(DevCommandsId_t(51), TransfData_t(), IRQ_BREAK_POLLING, true);
        QVERIFY(ended);
        QVERIFY(!local.handler->scheduler()->isExecutingCmd());
        QVERIFY(local.log->events.isEmpty());
    }

    void cancellationCheck_data()
    {
        QTest::addColumn<int>("breakLevel");
        QTest::addColumn<bool>("disconnectQueued");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("result");
        // Columns: the break level emitted (-1 for none), whether a disconnect waits, the minimum
        // passed to checkCancel, and the expected result. A break at or above the minimum cancels.
        // Below it, the not-connected state gives ConnectionError. With minimum 0, any break
        // cancels.
        QTest::newRow("nothing, not connected") << -1 << false << 1 << int(ConnectionError);
        QTest::newRow("break at the level") << 1 << false << 1 << int(OperationCanceled);
        QTest::newRow("break above the level") << 2 << false << 1 << int(OperationCanceled);
        QTest::newRow("break below the level") << 0 << false << 1 << int(ConnectionError);
        QTest::newRow("poll level, any break") << 0 << false << 0 << int(OperationCanceled);
        // A waiting disconnect cancels with its own result, but an emitted break takes precedence
        // over it.
        QTest::newRow("disconnect waiting") << -1 << true << 1 << int(CanceledByDisconnection);
        QTest::newRow("break wins over a waiting disconnect") << 2 << true << 1 << int(OperationCanceled);
    }

    void cancellationCheck()
    {
        QFETCH(int, breakLevel);
        QFETCH(bool, disconnectQueued);
        QFETCH(int, minimum);
        QFETCH(int, result);
        HandlerRig local(100);
        UsbHandlerScheduler *q = local.handler->scheduler();
        QVERIFY(QObject::disconnect(q, &UsbHandlerScheduler::startCmd, local.handler, nullptr));
        // A poll at IRQ_NO_BREAK becomes the running command, since startCmd no longer reaches the
        // handler.
        q->onGetCmd(CMD_UPDATE_STATE, TransfData_t(), IRQ_NO_BREAK, false);
        if (disconnectQueued)
            q->onGetCmd(CMD_DISCONNECT, TransfData_t(), IRQ_BREAK_ALL, true);
        if (breakLevel >= 0)
            emit q->irqForCurCmd(CmdIrqPermitLevel_t(breakLevel));
        // A cancellation logs the warning "Cancelled". Declaring it expected keeps it from failing
        // the test.
        if (result == OperationCanceled)
            QTest::ignoreMessage(QtWarningMsg, "Cancelled");
        QCOMPARE(int(local.handler->checkCancel(uint8_t(minimum))), result);
    }

    void cancellationCheckWhileConnected()
    {
        ensureConnected();
        // With a device connected and no break, the check passes.
        QCOMPARE(int(rig->handler->checkCancel(1)), int(NoError));
    }

    // ------------------------------------------------------------ one unlock

    void everyLockedCommandUnlocksOnce_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("mode");
        QList<int> locked;
        // Every command from 4 to 50 locks the window, except CAN info.
        for (int c = 4; c <= 50; ++c)
            if (c != CMD_DOWNLOAD_CAN_INFO)
                locked << c;
        for (const char *mode : {"failed", "refused", "broken"})
            for (int c : locked)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(mode).arg(c))) << c << QString::fromLatin1(mode);
    }

    // Whether the command failed at the terminal, was refused because
    // another one ran, or was removed from the queue by a break, the window
    // gets exactly one unlock for it.
    void everyLockedCommandUnlocksOnce()
    {
        QFETCH(int, code);
        QFETCH(QString, mode);
        QByteArray data;
        // Gives each command a valid argument so it reaches the terminal: 21 for closing, 28 for
        // opening, and 1 for outputs and every code from the radio-mark command upward.
        if (code == CMD_WINDOWS_CLOSING)
            data = QByteArray(1, 21);
        else if (code == CMD_WINDOWS_OPENING)
            data = QByteArray(1, 28);
        else if (code == CMD_SET_DIGITAL_OUTPUT || code == CMD_RESET_DIGITAL_OUTPUT || code >= CMD_ADD_INTERNAL_RADIO_MARK)
            data = QByteArray(1, 1);
        const DevCommandsId_t cmd = DevCommandsId_t(code);

        if (mode == QLatin1String("failed")) {
            ensureConnected();
            // Result 4 on up to 1000 type-1 answers makes every step of the command fail. The
            // faults are cleared after the command so the shared rig recovers.
            SimFault refuse;
            refuse.kind = SimFault::WrongResult;
            refuse.param = 4;
            refuse.requestType = 1;
            refuse.times = 1000;
            rig->term->addFault(refuse);
            rig->log->clear();
            rig->handler->handlingCmd(cmd, data, IRQ_BREAK_POLLING);
            rig->term->clearFaults();
            QCOMPARE(rig->log->unlocks(), 1);
            return;
        }

        // The queue is held busy by a stand-in for the running command.
        HandlerRig local(100);
        UsbHandlerScheduler *q = local.handler->scheduler();
        QVERIFY(QObject::disconnect(q, &UsbHandlerScheduler::startCmd, local.handler, nullptr));
        local.watch();
        if (mode == QLatin1String("refused")) {
            // HORN holds the queue because startCmd is cut off. The row's command then arrives and
            // is refused as busy.
            q->onGetCmd(CMD_HORN, TransfData_t(), IRQ_BREAK_POLLING, true);
            q->onGetCmd(cmd, data, IRQ_BREAK_POLLING, true);
        } else {
            // The row's command waits behind a running poll. The break at IRQ_BREAK_POLLING then
            // removes it from the queue.
            q->onGetCmd(CMD_UPDATE_STATE, TransfData_t(), IRQ_NO_BREAK, false);
            q->onGetCmd(cmd, data, IRQ_BREAK_POLLING, true);
            local.handler->on_irq(IRQ_BREAK_POLLING);
        }
        // One unlock for the window, whichever way the command ended.
        QCOMPARE(local.log->unlocks(), 1);
    }

    void commandWithoutAnswer()
    {
        ensureConnected();
        SimFault drop;
        drop.kind = SimFault::Drop;
        drop.requestType = 1;
        // The Drop fault makes the trunk command (terminal code 14) go unanswered, so it fails
        // with a status and a critical box, and the window is still released last.
        rig->term->addFault(drop);
        rig->log->clear();
        rig->handler->handlingCmd(CMD_TRUNK, TransfData_t(), IRQ_BREAK_POLLING);
        QVERIFY(rig->log->has("status:Не удалось выполнить команду"));
        QVERIFY(rig->log->has("box:critical:Не удалось выполнить команду"));
        QCOMPARE(rig->log->events.last(), QStringLiteral("release"));
    }
};

QTEST_GUILESS_MAIN(TstDispatch)
#include "tst_dispatch.moc"
