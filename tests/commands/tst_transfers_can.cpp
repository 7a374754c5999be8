// CAN processor information and CAN firmware upload against the simulated
// terminal: which device types are read, what is shown, the wait for the
// update percent with a short interval and cap, and a link lost meanwhile.
#include "canproimage.h"
#include "transfersrig.h"

#include <QtTest>
#include <cstring>

namespace {

// These are kept as int so they compare with the int half of the (text, icon) pairs in seen.boxes.
const int Information = int(QMessageBox::Information);
const int Critical = int(QMessageBox::Critical);

// Builds 36 bytes holding 0x40 + i. Byte 22 is then overwritten with the presence flag, so
// bootInfo(true) has 1 there instead of 0x56.
QByteArray bootInfo(bool present)
{
    QByteArray b(36, '\0');
    for (int i = 0; i < 36; ++i)
        b[i] = char(0x40 + i);
    b[22] = char(present ? 1 : 0);
    return b;
}

// Counts only requests of type 1 with op 3 for the given id; every other request is ignored.
int canReads(const SimulatedTerminal *t, uint16_t id)
{
    int n = 0;
    for (const SimRequest &r : t->requestsOfType(1))
        n += r.op == 3 && r.id == id ? 1 : 0;
    return n;
}

} // namespace

class TstTransfersCan : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the device type, whether the link is still up, whether the boot information
    // must be read, and how many disconnected denials are expected. Only the CAN type asks to be
    // denied when the link is down.
    void infoGating_data()
    {
        QTest::addColumn<int>("devType");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("denied");
        QTest::newRow("CAN type") << int(TransfersRig::kDevTypeWithCan) << true << true << 0;
        QTest::newRow("type without CAN") << int(TransfersRig::kDevTypeWithoutCan) << true << false << 0;
        QTest::newRow("ZK-25K") << 57 << true << false << 0;
        QTest::newRow("RE-32R IRO") << 59 << true << false << 0;
        QTest::newRow("CAN type, not connected") << int(TransfersRig::kDevTypeWithCan) << false << false << 1;
        QTest::newRow("ZK-25K, not connected: nothing at all") << 57 << false << false << 0;
        QTest::newRow("type without CAN, not connected: nothing at all")
            << int(TransfersRig::kDevTypeWithoutCan) << false << false << 0;
    }
    void infoGating()
    {
        QFETCH(int, devType);
        QFETCH(bool, connected);
        QFETCH(bool, read);
        QFETCH(int, denied);
        TransfersRig rig {uint8_t(devType)};
        rig.terminal()->setCanBootInfo(bootInfo(true));
        QVERIFY(rig.connect());
        // The rig connects first so the device type is known, then drops the link. seen and the
        // request log are cleared so only what the command does is counted.
        if (!connected) {
            rig.handler.stop_connection();
            rig.seen.clear();
            rig.terminal()->clearRequests();
        }
        // handlingCmd runs to completion on this thread, which is why every result can be checked
        // right after it returns.
        rig.handler.handlingCmd(CMD_DOWNLOAD_CAN_INFO);
        QCOMPARE(canReads(rig.terminal(), SimulatedTerminal::kCanBootInfoId) > 0, read);
        QCOMPARE(rig.seen.disconDenied, denied);
        QCOMPARE(rig.seen.canInfos.size(), read ? 1 : 0);
        QCOMPARE(rig.seen.unlocks, 0);
        // A command that neither reads nor is denied must leave no status line at all.
        if (!read && !denied)
            QVERIFY(rig.seen.status.isEmpty());
    }

    void infoShown_data()
    {
        QTest::addColumn<int>("boot"); // 0 the terminal lacks it, 1 present, 2 presence byte 0
        QTest::addColumn<bool>("percentValue");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("fails");
        QTest::newRow("present") << 1 << true << QStringLiteral("Загружена информация о CAN процессоре") << 0;
        QTest::newRow("presence byte 0")
            << 2 << true << QStringLiteral("Ошибка получения информации о CAN процессоре") << 1;
        QTest::newRow("boot information lacking")
            << 0 << true << QStringLiteral("Ошибка получения информации о CAN процессоре") << 1;
        QTest::newRow("last value refused")
            << 1 << false << QStringLiteral("Ошибка загрузки информации о CAN процессоре") << 0;
    }
    void infoShown()
    {
        QFETCH(int, boot);
        QFETCH(bool, percentValue);
        QFETCH(QString, status);
        QFETCH(int, fails);
        TransfersRig rig(TransfersRig::kDevTypeWithCan);
        // Row 0 never sets the boot information, so the terminal does not have it.
        if (boot)
            rig.terminal()->setCanBootInfo(bootInfo(boot == 1));
        QVERIFY(rig.connect());
        if (!percentValue) {
            // As each read of the update percent arrives, a WrongResult fault is added so that
            // read's answer is refused.
            QObject::connect(rig.terminal(), &SimulatedTerminal::requestReceived, [&](const SimRequest &r) {
                if (r.op == 3 && r.id == SimulatedTerminal::kCanUpdatePercentId)
                    rig.terminal()->addFault({SimFault::WrongResult, 1, 0});
            });
        }
        rig.handler.handlingCmd(CMD_DOWNLOAD_CAN_INFO);
        QCOMPARE(rig.seen.status.last(), status);
        QCOMPARE(rig.seen.canFails, fails);
        QVERIFY(rig.seen.boxes.isEmpty());
        // Information is shown only when the presence byte is 1 and the percent read succeeds. The
        // bytes shown must then equal bootInfo(true) exactly.
        const bool shown = boot == 1 && percentValue;
        QCOMPARE(rig.seen.canInfos.size(), shown ? 1 : 0);
        if (shown)
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(rig.seen.canInfos[0].can_boot_inf.data), 36),
                     bootInfo(true));
    }

    // A read failing for another reason is shown in a box as well.
    void infoReadTimesOut()
    {
        TransfersRig rig(TransfersRig::kDevTypeWithCan, 400);
        rig.terminal()->setCanBootInfo(bootInfo(true));
        QVERIFY(rig.connect());
        // A silent terminal leaves the read unanswered. That failure gets a critical box, unlike
        // the refused or absent cases in infoShown, and causes no unlock.
        rig.terminal()->setSilent(true);
        rig.handler.handlingCmd(CMD_DOWNLOAD_CAN_INFO);
        QCOMPARE(rig.seen.canFails, 1);
        QCOMPARE(rig.seen.boxes.size(), 1);
        QCOMPARE(rig.seen.boxes[0].second, Critical);
        QCOMPARE(rig.seen.unlocks, 0);
    }

    // The terminal reaches 100 % on its fifth read; the wait takes success
    // from the sixth read on, and every read before reaches the window.
    void uploadReaches100()
    {
        TransfersRig rig(TransfersRig::kDevTypeWithCan);
        rig.terminal()->setCanBootInfo(bootInfo(true));
        rig.terminal()->setCanUpdateStep(20.0f);
        QVERIFY(rig.connect());
        // The terminal must hold exactly the image CanproImage builds from this firmware, so
        // header and MAC arrive unchanged.
        const QByteArray firmware = TransfersRig::pattern(1500, 6);
        rig.handler.upload_can_fw_to_device(firmware);
        const QString done = QStringLiteral("ПО CAN-процессора передано на устройство");
        QCOMPARE(rig.seen.boxes, (QList<QPair<QString, int>>{{done, Information}}));
        QCOMPARE(rig.seen.status.last(), done);
        QCOMPARE(rig.terminal()->uploadedFile("CANPRO"), CanproImage::build(firmware));
        QCOMPARE(canReads(rig.terminal(), SimulatedTerminal::kCanUpdatePercentId), 6);
        // One CAN information report per percent read: 20 % at the first and 100 % at the sixth.
        QCOMPARE(rig.seen.canInfos.size(), 6);
        QCOMPARE(rig.seen.canInfos.last().can_upd_pct, 100.0f);
        QCOMPARE(rig.seen.canInfos.first().can_upd_pct, 20.0f);
        QCOMPARE(rig.seen.canFails, 0);
        QCOMPARE(rig.seen.unlocks, 1);
    }

    // The wait asks for the percent on every type with a CAN processor, in
    // its state group or not; a terminal without one ends the wait at once.
    void updatePercentPerType_data()
    {
        QTest::addColumn<int>("devType");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("reads");
        const QString done = QStringLiteral("ПО CAN-процессора передано на устройство");
        const QString unfollowed = QStringLiteral("ПО CAN-процессора передано на устройство. Терминал не сообщает "
                                                  "ход записи ПО, дождитесь её окончания");
        // With a step of 20, the percent reaches 100 on the fifth read, and the wait takes it on
        // the sixth. Without the percent, a single read ends the wait with the unfollowed text.
        QTest::newRow("36 with the percent") << 36 << true << done << 6;
        QTest::newRow("57 with the percent") << 57 << true << done << 6;
        QTest::newRow("36 without") << 36 << false << unfollowed << 1;
        QTest::newRow("57 without") << 57 << false << unfollowed << 1;
    }

    void updatePercentPerType()
    {
        QFETCH(int, devType);
        QFETCH(bool, percent);
        QFETCH(QString, text);
        QFETCH(int, reads);
        TransfersRig rig{uint8_t(devType)};
        rig.terminal()->setCanBootInfo(bootInfo(true));
        rig.terminal()->setCanUpdateStep(20.0f);
        rig.terminal()->setCanUpdatePercentPresent(percent);
        QVERIFY(rig.connect());
        rig.handler.upload_can_fw_to_device(TransfersRig::pattern(600, 4));
        QCOMPARE(rig.seen.boxes, (QList<QPair<QString, int>>{{text, Information}}));
        QCOMPARE(rig.seen.status.last(), text);
        QCOMPARE(canReads(rig.terminal(), SimulatedTerminal::kCanUpdatePercentId), reads);
        // Exactly one CANPRO upload happens in every row, whether the percent is followed or not.
        QCOMPARE(rig.terminal()->uploadCount("CANPRO"), 1);
        QCOMPARE(rig.seen.canFails, 0);
        QCOMPARE(rig.seen.unlocks, 1);
        QVERIFY(rig.handler.isConnected());
        if (percent)
            QCOMPARE(rig.seen.canInfos.last().can_upd_pct, 100.0f);
    }

    void uploadStuckEndsAtTheCap()
    {
        TransfersRig rig(TransfersRig::kDevTypeWithCan);
        rig.terminal()->setCanBootInfo(bootInfo(true));
        rig.terminal()->setCanUpdateStep(0.0f);
        // This is set before connecting. The 25 percent reads asserted below match the second
        // argument, and a step of 0 never lets the percent rise.
        rig.handler.setCanWaitTiming(2, 25);
        QVERIFY(rig.connect());
        rig.handler.upload_can_fw_to_device(TransfersRig::pattern(100));
        const QString text = QStringLiteral("Ошибка записи ПО в CAN процессор");
        QCOMPARE(rig.seen.boxes, (QList<QPair<QString, int>>{{text, Critical}}));
        QCOMPARE(rig.seen.status.last(), text);
        QCOMPARE(canReads(rig.terminal(), SimulatedTerminal::kCanUpdatePercentId), 25);
        QCOMPARE(rig.seen.canFails, 1);
        // The unlock still happens once even though the write failed.
        QCOMPARE(rig.seen.unlocks, 1);
    }

    // The port goes while the terminal writes the firmware: the wait ends,
    // the CAN information is shown as absent instead of the last percent, and
    // the loss is told once, as the lost link alone, with no box of the
    // upload's own on top.
    void linkLostDuringTheWait()
    {
        TransfersRig rig(TransfersRig::kDevTypeWithCan);
        rig.terminal()->setCanBootInfo(bootInfo(true));
        rig.terminal()->setCanUpdateStep(1.0f);
        QVERIFY(rig.connect());
        // After the one CANPRO upload, the third boot-information read made since the rig started
        // triggers a HangUp fault, which drops the port mid-wait.
        QObject::connect(rig.terminal(), &SimulatedTerminal::requestReceived, [&](const SimRequest &r) {
            if (r.op == 3 && r.id == SimulatedTerminal::kCanBootInfoId
                && rig.terminal()->uploadCount("CANPRO") == 1
                && canReads(rig.terminal(), SimulatedTerminal::kCanBootInfoId) == 3)
                rig.terminal()->addFault({SimFault::HangUp, 1});
        });
        // A step of 1 would keep the wait going for many reads, so the hang-up is what ends it.
        rig.handler.upload_can_fw_to_device(TransfersRig::pattern(100));
        QVERIFY(rig.seen.boxes.isEmpty());
        QCOMPARE(rig.seen.canFails, 1);
        QCOMPARE(rig.seen.unlocks, 1);
        // Exactly one disconnect is reported, with the flag true.
        QCOMPARE(rig.seen.disconnects, QList<bool>{true});
        QCOMPARE(rig.seen.status.last(), QStringLiteral("Устройство отключено"));
        QVERIFY(!rig.handler.isConnected());
    }

    // New firmware handed over while an upload runs is refused as busy and
    // does not change the image on the way.
    void firmwareHandedOverDuringTheUpload()
    {
        TransfersRig rig(TransfersRig::kDevTypeWithCan);
        rig.terminal()->setCanBootInfo(bootInfo(true));
        rig.terminal()->setCanUpdateStep(50.0f);
        QVERIFY(rig.connect());
        const QByteArray first = TransfersRig::pattern(3000, 1);
        bool handedOver = false;
        // The upload is handed over again from inside the terminal's signal while chunk 2 of the
        // first upload is on its way. The flag keeps this to one nested call.
        QObject::connect(rig.terminal(), &SimulatedTerminal::requestReceived, [&](const SimRequest &r) {
            if (r.packet.type == 3 && r.chunk == 2 && !handedOver) {
                handedOver = true;
                rig.handler.upload_can_fw_to_device(TransfersRig::pattern(3000, 2));
            }
        });
        rig.handler.upload_can_fw_to_device(first);
        QVERIFY(handedOver);
        // The nested call is refused as busy for CMD_UPLOAD_CAN_FW. Only the first firmware
        // reaches the terminal.
        QCOMPARE(rig.seen.busyDenied, QList<int>{int(CMD_UPLOAD_CAN_FW)});
        QCOMPARE(rig.terminal()->uploadCount("CANPRO"), 1);
        QCOMPARE(rig.terminal()->uploadedFile("CANPRO"), CanproImage::build(first));
        QCOMPARE(rig.seen.unlocks, 1);
    }

    // A stop request from the window during the wait cancels the upload.
    void stopRequestDuringTheWait()
    {
        TransfersRig rig(TransfersRig::kDevTypeWithCan);
        rig.terminal()->setCanBootInfo(bootInfo(true));
        rig.terminal()->setCanUpdateStep(1.0f);
        QVERIFY(rig.connect());
        // On the third percent read, on_irq is called directly on the same thread, inside the
        // running upload.
        QObject::connect(rig.terminal(), &SimulatedTerminal::requestReceived, [&](const SimRequest &r) {
            if (r.op == 3 && r.id == SimulatedTerminal::kCanUpdatePercentId
                && canReads(rig.terminal(), SimulatedTerminal::kCanUpdatePercentId) == 3)
                rig.handler.on_irq(IRQ_BREAK_POLLING);
        });
        rig.handler.upload_can_fw_to_device(TransfersRig::pattern(100));
        const QString text = QStringLiteral("Передача ПО отменена");
        QCOMPARE(rig.seen.boxes, (QList<QPair<QString, int>>{{text, Information}}));
        // A cancel counts as no CAN failure, gets an Information box, and keeps the link up.
        QCOMPARE(rig.seen.canFails, 0);
        QCOMPARE(rig.seen.unlocks, 1);
        QVERIFY(rig.handler.isConnected());
    }
};

QTEST_GUILESS_MAIN(TstTransfersCan)
#include "tst_transfers_can.moc"
