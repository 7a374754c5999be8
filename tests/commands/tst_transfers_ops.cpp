// The settings, firmware and LOG transfers as commands, end to end against
// the simulated terminal: what the terminal ends up holding, what the data
// block holds, and what the user is shown.
#include "namedpipe.h"
#include "transfersrig.h"

#include "tea.h"
#include "teamackey.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Held as int so they compare directly with the int icon stored beside each box text in
// rig.seen.boxes and in the firmwareFile data rows.
const int Information = int(QMessageBox::Information);
const int Critical = int(QMessageBox::Critical);

} // namespace

class TstTransfersOps : public QObject {
    Q_OBJECT
private slots:
    // The terminal's settings, read as "BASE" into the block and written back
    // as "SETTINGS": the terminal gets a signed image of exactly what it held.
    void settingsRoundTrip()
    {
        TransfersRig rig;
        QVERIFY(rig.connect());
        // The returned map is keyed by setting id and index. Requiring over a hundred values keeps
        // the comparisons below from passing on a near-empty fill.
        const auto values = rig.fillTerminalSettings(5);
        QVERIFY(values.size() > 100);

        rig.handler.on_download_settings();
        QCOMPARE(rig.seen.status.first(), QStringLiteral("Загрузка настроек"));
        QCOMPARE(rig.seen.boxes.last(), qMakePair(QStringLiteral("Настройки загружены"), Information));
        QCOMPARE(rig.seen.settingsUpdated, 1);
        QCOMPARE(rig.seen.unlocks, 1);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            QCOMPARE(rig.blockSetting(it.key().first, it.key().second), it.value());

        // The terminal is emptied first, so any setting it holds after the upload can only have
        // come from the uploaded image.
        rig.terminal()->clearSettings();
        rig.seen.clear();
        rig.handler.on_upload_settings();
        QCOMPARE(rig.seen.status.first(), QStringLiteral("Передача настроек"));
        QCOMPARE(rig.seen.boxes.last(), qMakePair(QStringLiteral("Настройки переданы"), Information));
        QCOMPARE(rig.seen.unlocks, 1);
        QCOMPARE(rig.terminal()->uploadCount("SETTINGS"), 1);

        const QByteArray image = rig.terminal()->uploadedFile("SETTINGS");
        // The image starts with an 8-byte MAC over everything after it, then a 16-byte name,
        // "SETTINGS" padded with zero bytes. That makes a 24-byte header (8 + 16), which is why
        // the image is the terminal's own BASE file plus 24 bytes.
        const TeaMacKey::Words key = TeaMacKey::value();
        QCOMPARE(image.left(8), tea_mac(image.mid(8), key.data()));
        QCOMPARE(image.mid(8, 16), QByteArray("SETTINGS\0\0\0\0\0\0\0\0", 16));
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            QCOMPARE(rig.terminal()->setting(it.key().first, it.key().second), it.value());
        QCOMPARE(rig.terminal()->baseFile().size() + 24, image.size());
    }

    // Items of "BASE" the data model does not know, or knows with another
    // size, are logged and skipped; the others are still applied.
    void baseItemsThatDoNotFit()
    {
        TransfersRig rig;
        QVERIFY(rig.connect());
        // Read before the download so it can be shown that the 3-byte value sent for 3101, whose
        // real size is 5, leaves the block's value untouched.
        const QByteArray before3101 = rig.blockSetting(3101, 0);
        rig.terminal()->clearSettings();
        rig.terminal()->setSetting(3102, 0, QByteArray(1, '\x01'));
        rig.terminal()->setSetting(3150, 0, QByteArray("zz"));
        rig.terminal()->setSetting(3101, 0, QByteArray("abc"));
        rig.terminal()->setSetting(3201, 0, QByteArray("123456789"));
        // The ignores must be registered before the call that logs, or the critical messages fail
        // the test.
        QTest::ignoreMessage(QtCriticalMsg, "Error setting 3101 recv size: 3, while real_size is: 5\n");
        QTest::ignoreMessage(QtCriticalMsg, "Setting id=3150, subid=0 not found\n");
        rig.handler.on_download_settings();
        QCOMPARE(rig.seen.boxes.last(), qMakePair(QStringLiteral("Настройки загружены"), Information));
        QCOMPARE(rig.blockSetting(3102, 0), QByteArray(1, '\x01'));
        QCOMPARE(rig.blockSetting(3201, 0), QByteArray("123456789"));
        QCOMPARE(rig.blockSetting(3101, 0), before3101);
        QCOMPARE(rig.seen.settingsUpdated, 1);
    }

    void emptyBaseChangesNothing()
    {
        TransfersRig rig;
        QVERIFY(rig.connect());
        rig.terminal()->clearSettings();
        // Snapshot of the whole settings area, so that an empty BASE is shown to write nothing at
        // all, not just to leave chosen settings alone.
        const QByteArray before = rig.settingsArea();
        rig.handler.on_download_settings();
        QCOMPARE(rig.seen.boxes.last(), qMakePair(QStringLiteral("Настройки загружены"), Information));
        QCOMPARE(rig.settingsArea(), before);
        QCOMPARE(rig.seen.settingsUpdated, 1);
    }

    void firmwareFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        QTest::newRow("missing") << "missing" << 0 << QStringLiteral("Файл не найден") << Critical;
        // Refused where the handler opens it, whatever the window checked before.
        const QString notRegular = QStringLiteral("Не удается открыть файл %1: это не обычный файл");
        QTest::newRow("directory") << "directory" << 0 << notRegular << Critical;
        QTest::newRow("named pipe") << "pipe" << 0 << notRegular << Critical;
        QTest::newRow("device") << "device" << 0 << notRegular << Critical;
        QTest::newRow("uploaded")
            << "file" << 3000 << QStringLiteral("Прошивка успешно загружена - устройство отключено") << Information;
        QTest::newRow("empty") << "file" << 0 << QStringLiteral("Файл прошивки пуст") << Critical;
        // One byte more than 65535 chunks of 485 bytes carry; sparse, never read.
        QTest::newRow("too many chunks") << "sparse" << 65535 * 485
                                         << QStringLiteral("Файл прошивки слишком велик для передачи на устройство")
                                         << Critical;
        // 970 is exactly two chunks of 485 (remainder 0), a case the handler refuses with a
        // critical box instead of uploading.
        QTest::newRow("exact multiple of the chunk")
            << "file" << 970 << QStringLiteral("Последний блок ответа оказался с нулевым размером") << Critical;
        // Fewer bytes came than its size said, as from a file cut between its size check and its read.
        QTest::newRow("shorter than its size") << "short" << 0 << QStringLiteral("Не удается открыть файл") << Critical;
    }
    void firmwareFile()
    {
        QFETCH(QString, kind);
        QFETCH(int, size);
        QFETCH(QString, text);
        QFETCH(int, icon);
        TransfersRig rig;
        QVERIFY(rig.connect());
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("fw.kbf"));
        // Only the "file" kind writes real content. The other kinds either point at a non-regular
        // path or create the file without content.
        const QByteArray bytes = kind == QLatin1String("file") ? TransfersRig::pattern(size, 1) : QByteArray();
        // Kept alive past update_firmware so that blocked() can still be asked whether the handler
        // opened the pipe.
        std::unique_ptr<NamedPipe> pipe;
        if (kind == QLatin1String("directory")) {
            path = dir.path();
        } else if (kind == QLatin1String("pipe")) {
            pipe = std::make_unique<NamedPipe>(path);
            QVERIFY(pipe->isValid());
        } else if (kind == QLatin1String("device")) {
            // A character device: it exists and has no regular size, so it must be refused as not
            // a regular file.
            path = QStringLiteral("/dev/zero");
        } else if (kind == QLatin1String("file")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(bytes), qint64(size));
        } else if (kind == QLatin1String("sparse")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // resize makes a file whose size is past the chunk limit without writing its bytes.
            QVERIFY(f.resize(size));
        } else if (kind == QLatin1String("short")) {
            // A sysfs file states a page as its size and reads a few bytes.
            path = QStringLiteral("/sys/devices/system/cpu/online");
            QFile f(path);
            // Skipped wherever this file cannot be opened, or where it reads as many bytes as its
            // size reports, since then it does not model a file cut short.
            if (!f.open(QIODevice::ReadOnly) || f.size() <= f.readAll().size())
                QSKIP("no file that reads shorter than its size");
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("File refused, %1 did not read as its %2 bytes")
                                                                   .arg(path)
                                                                   .arg(QFileInfo(path).size())));
        }
        // Only the not-regular rows carry %1. The box shows the path with native separators, while
        // the logged warning uses the path as given.
        if (text.contains(QLatin1String("%1"))) {
            text = text.arg(QDir::toNativeSeparators(path));
            QTest::ignoreMessage(QtWarningMsg, qPrintable("File refused, " + path + " is not a regular file"));
        }
        rig.handler.update_firmware(path);
        // Opening a FIFO that has no writer would block, so an unblocked pipe shows the handler
        // refused it before opening.
        if (pipe)
            QVERIFY2(!pipe->blocked(), "the named pipe was opened");
        QCOMPARE(rig.seen.boxes.last(), qMakePair(text, icon));
        QCOMPARE(rig.seen.unlocks, 1);
        // Only the rows that expect an Information box expect an upload. A successful firmware
        // upload leaves the handler disconnected, and every refusal keeps the connection.
        const bool uploaded = icon == Information;
        QCOMPARE(rig.terminal()->uploadCount("FIRMWARE"), uploaded ? 1 : 0);
        QCOMPARE(rig.handler.isConnected(), !uploaded);
        if (!uploaded) {
            // A refused file must not cost a single chunk request (type 3) to the terminal.
            QCOMPARE(rig.terminal()->requestCount(3), 0);
            return;
        }
        QCOMPARE(rig.terminal()->uploadedFile("FIRMWARE"), bytes);
        // One disconnect, reported with false: the restart after new firmware, not a lost link.
        QCOMPARE(rig.seen.disconnects, QList<bool>{false});
        if (kind != QLatin1String("file"))
            QCOMPARE(rig.terminal()->requestCount(3), 0);
    }

    // The LOG arrives last part first; each piece put in front of the ones
    // before gives the terminal's text, Windows-1251 intact.
    void logPiecesReassemble_data()
    {
        QTest::addColumn<int>("lines");
        QTest::newRow("several chunks") << 60;
        QTest::newRow("shorter than a chunk") << 3;
    }
    void logPiecesReassemble()
    {
        QFETCH(int, lines);
        TransfersRig rig;
        QVERIFY(rig.connect());
        QString text;
        for (int i = 0; i < lines; ++i)
            text += QStringLiteral("%1 Зажигание включено, ёЁ №%2\r\n").arg(i).arg(i * 7);
        // Encoded to Windows-1251, so the Cyrillic letters, ё/Ё and № are single bytes the
        // terminal holds as they are.
        const QByteArray log = TransfersRig::to1251(text);
        rig.terminal()->setLog(log);
        rig.handler.on_download_log();
        QCOMPARE(rig.seen.status.first(), QStringLiteral("Загрузка LOG-файла"));
        QCOMPARE(rig.seen.boxes.last(), qMakePair(QStringLiteral("LOG файл успешно загружен"), Information));
        QByteArray shown;
        for (const QByteArray &piece : rig.seen.logPieces)
            shown.prepend(piece);
        QCOMPARE(shown, log);
        // Decoding the rebuilt bytes must give back the original text, which proves no byte was
        // lost or re-encoded on the way.
        QCOMPARE(QTextCodec::codecForName("Windows-1251")->toUnicode(shown), text);
    }

    void transfersWithoutConnection_data()
    {
        QTest::addColumn<int>("cmd");
        QTest::newRow("firmware") << int(CMD_UPDATE_FIRMWARE);
        QTest::newRow("download settings") << int(CMD_DOWNLOAD_SETTINGS);
        QTest::newRow("upload settings") << int(CMD_UPLOAD_SETTINGS);
        QTest::newRow("log") << int(CMD_DOWNLOAD_LOG);
        QTest::newRow("can firmware") << int(CMD_UPLOAD_CAN_FW);
    }
    void transfersWithoutConnection()
    {
        QFETCH(int, cmd);
        // The rig is never connected, so each command must be turned away at once.
        TransfersRig rig;
        rig.handler.handlingCmd(DevCommandsId_t(cmd));
        // Refused exactly once, the UI is unlocked exactly once, no box is shown, and no request
        // reaches the terminal.
        QCOMPARE(rig.seen.disconDenied, 1);
        QCOMPARE(rig.seen.unlocks, 1);
        QVERIFY(rig.seen.boxes.isEmpty());
        QVERIFY(rig.terminal()->requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstTransfersOps)
#include "tst_transfers_ops.moc"
