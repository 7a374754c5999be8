// Faults on the line during every transfer, end to end through the command
// handler against the simulated terminal on a pseudo-terminal: each one ends
// in a clear result shown to the user, and a transfer that did not complete
// leaves the data block and the terminal's files as they were.
#include "transfersrig.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

enum Transfer { BaseDownload, SettingsUpload, FirmwareUpload, LogDownload, CanUpload };

uint8_t requestTypeOf(Transfer t)
{
    return t == BaseDownload || t == LogDownload ? 8 : 3;
}

QByteArray uploadedName(Transfer t)
{
    switch (t) {
    case SettingsUpload: return "SETTINGS";
    case FirmwareUpload: return "FIRMWARE";
    case CanUpload: return "CANPRO";
    default: return QByteArray();
    }
}

QString successText(Transfer t)
{
    switch (t) {
    case BaseDownload: return QStringLiteral("Настройки загружены");
    case SettingsUpload: return QStringLiteral("Настройки переданы");
    case FirmwareUpload: return QStringLiteral("Прошивка успешно загружена - устройство отключено");
    case LogDownload: return QStringLiteral("LOG файл успешно загружен");
    case CanUpload: return QStringLiteral("ПО CAN-процессора передано на устройство");
    }
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(Transfer)
Q_DECLARE_METATYPE(SimFault::Kind)

class TstE2eFaults : public QObject {
    Q_OBJECT
private slots:
    void faultDuringTransfer_data()
    {
        QTest::addColumn<Transfer>("transfer");
        QTest::addColumn<SimFault::Kind>("fault");
        QTest::addColumn<bool>("completes");
        const QList<QPair<const char *, Transfer>> transfers = {
            {"BASE", BaseDownload}, {"SETTINGS", SettingsUpload}, {"FIRMWARE", FirmwareUpload},
            {"LOG", LogDownload}, {"CANPRO", CanUpload}};
        const QList<QPair<const char *, SimFault::Kind>> faults = {
            {"corrupt CRC", SimFault::CorruptCrc}, {"dropped answer", SimFault::Drop},
            {"wrong id", SimFault::WrongId}, {"split frame", SimFault::Split}, {"hang-up", SimFault::HangUp}};
        for (const auto &t : transfers)
            for (const auto &f : faults)
                QTest::addRow("%s, %s", t.first, f.first) << t.second << f.second << (f.second == SimFault::Split);
    }
    void faultDuringTransfer()
    {
        QFETCH(Transfer, transfer);
        QFETCH(SimFault::Kind, fault);
        QFETCH(bool, completes);
        // A short answer time-out: most faults here end in one.
        TransfersRig rig(TransfersRig::kDevTypeWithCan, 400);
        rig.terminal()->setCanBootInfo(QByteArray(36, '\x01'));
        rig.terminal()->setCanUpdateStep(50.0f);
        QVERIFY(rig.connect());
        rig.fillTerminalSettings(transfer);
        rig.terminal()->setLog(TransfersRig::pattern(3000, 1));

        // The fault hits the answer to the second request of the transfer.
        const uint8_t type = requestTypeOf(transfer);
        QObject::connect(rig.terminal(), &SimulatedTerminal::requestReceived, [&](const SimRequest &r) {
            if (r.packet.type == type && rig.terminal()->requestCount(type) == 2)
                rig.terminal()->addFault({fault, type});
        });
        const QByteArray blockBefore = rig.settingsArea();

        QTemporaryDir dir;
        switch (transfer) {
        case BaseDownload: rig.handler.on_download_settings(); break;
        case SettingsUpload: rig.handler.on_upload_settings(); break;
        case LogDownload: rig.handler.on_download_log(); break;
        case CanUpload: rig.handler.upload_can_fw_to_device(TransfersRig::pattern(2000, 2)); break;
        case FirmwareUpload: {
            const QString path = dir.filePath(QStringLiteral("fw.kbf"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(TransfersRig::pattern(3000, 3));
            f.close();
            rig.handler.update_firmware(path);
            break;
        }
        }

        QCOMPARE(rig.seen.unlocks, 1);
        // A lost link is told by the window's own box alone.
        const bool lostLink = rig.seen.disconnects.contains(true);
        QCOMPARE(rig.seen.boxes.size() + (lostLink ? 1 : 0), 1);
        if (lostLink) {
            QCOMPARE(fault, SimFault::HangUp);
            QCOMPARE(rig.seen.status.last(), QStringLiteral("Устройство отключено"));
            QCOMPARE(rig.seen.progress.last(), 0);
            QCOMPARE(rig.settingsArea(), blockBefore);
            QCOMPARE(rig.seen.settingsUpdated, 0);
            if (!uploadedName(transfer).isEmpty())
                QCOMPARE(rig.terminal()->uploadCount(uploadedName(transfer)), 0);
            return;
        }
        const QPair<QString, int> box = rig.seen.boxes[0];
        if (completes) {
            QCOMPARE(box, qMakePair(successText(transfer), int(QMessageBox::Information)));
            if (!uploadedName(transfer).isEmpty())
                QCOMPARE(rig.terminal()->uploadCount(uploadedName(transfer)), 1);
            return;
        }
        QCOMPARE(box.second, int(QMessageBox::Critical));
        // The text is the one of a result code, not an empty or success text.
        const QList<QString> codeTexts = usbErrorTexts().values();
        QVERIFY2(codeTexts.contains(box.first) && box.first != usbErrorText(NoError), qPrintable(box.first));
        // The CAN upload leaves the bar to the window, the others reset it.
        if (transfer != CanUpload)
            QCOMPARE(rig.seen.progress.last(), 0);
        QCOMPARE(rig.settingsArea(), blockBefore);
        QCOMPARE(rig.seen.settingsUpdated, 0);
        if (!uploadedName(transfer).isEmpty())
            QCOMPARE(rig.terminal()->uploadCount(uploadedName(transfer)), 0);
        if (transfer == CanUpload)
            QCOMPARE(rig.seen.canFails, 1);
    }
};

QTEST_GUILESS_MAIN(TstE2eFaults)
#include "tst_e2e_faults.moc"
