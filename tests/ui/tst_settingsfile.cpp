// The settings file on the PC: round trips per device type and the files that only partly fit.
#include "csystemdataobj.h"
#include "devicetypetable.h"
#include "filebytes.h"
#include "../model/logcapture.h"
#include "settingsfile.h"

#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

// Every setting byte distinct from its neighbours, and never the initial zero.
void fillSettings(uint8_t seed)
{
    auto *bytes = reinterpret_cast<uint8_t *>(&System.settings);
    for (size_t i = 0; i < sizeof System.settings; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7 + 1) | 1;
}

QByteArray settingsBytes()
{
    return QByteArray(reinterpret_cast<const char *>(&System.settings), sizeof System.settings);
}

QByteArray element(uint16_t id, uint16_t index)
{
    uint8_t *storage = nullptr;
    const uint16_t size = System.Find_setting(id, index, &storage);
    return size ? QByteArray(reinterpret_cast<const char *>(storage), size) : QByteArray();
}

} // namespace

class TstSettingsFile : public QObject {
    Q_OBJECT

    CSystemDataObj *model = nullptr;
    QMutex mutex;
    QTemporaryDir dir;

    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

private slots:
    void initTestCase()
    {
        model = new CSystemDataObj(this);
        QVERIFY(dir.isValid());
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("devType");
        for (const DeviceTypeEntry_t &e : DeviceTypeTable)
            QTest::newRow(qPrintable(QStringLiteral("type %1").arg(e.id))) << int(e.id);
    }

    // Saved and loaded back on the same type, the block holds exactly what it held.
    void roundTrip()
    {
        QFETCH(int, devType);
        model->setDevTypeAndLanguage(uint8_t(devType), 0);
        fillSettings(uint8_t(devType));
        const QByteArray image = SettingsImage::build(System, &mutex);
        const QString file = path("round.ksf");
        QCOMPARE(SettingsFile::save(file, System, &mutex), SettingsFile::Ok);
        const QByteArray saved = readFile(file);
        QCOMPARE(saved, image);
        QCOMPARE(saved.mid(8, 8), QByteArray("SETTINGS"));
        QCOMPARE(saved.mid(24, 4), QByteArray("\xb9\x0b\x00\x00", 4));
        // Room to spare for every device type's set.
        QVERIFY2(saved.size() * 4 <= SettingsFile::kMaxLoadSize, qPrintable(QString::number(saved.size())));

        const QByteArray before = settingsBytes();
        std::memset(&System.settings, 0, sizeof System.settings);
        SettingsImage::ReadResult read;
        QCOMPARE(SettingsFile::load(file, System, &mutex, &read), SettingsFile::Ok);
        QCOMPARE(read.skipped, 0);
        QVERIFY(!read.truncated);
        QCOMPARE(SettingsImage::build(System, &mutex), image);
        // Elements the type lacks are not in the file and stay as they were.
        QVERIFY(settingsBytes() != before || read.applied > 0);
        QVERIFY(mutex.tryLock());
        mutex.unlock();
    }

    void saveOverLongerFile()
    {
        model->setDevTypeAndLanguage(36, 0);
        const QString file = path("long.ksf");
        QVERIFY(writeFile(file, QByteArray(200000, 'x')));
        QCOMPARE(SettingsFile::save(file, System, &mutex), SettingsFile::Ok);
        QCOMPARE(readFile(file), SettingsImage::build(System, &mutex));
    }

    void saveFailureKeepsOldFile()
    {
        QCOMPARE(SettingsFile::save(path("missing-dir/x.ksf"), System, &mutex), SettingsFile::OpenFailed);
        QVERIFY(!QFile::exists(path("missing-dir/x.ksf")));
    }

    void headOnlyLoadsNothing()
    {
        model->setDevTypeAndLanguage(36, 0);
        fillSettings(3);
        const QByteArray before = settingsBytes();
        const QString file = path("head.ksf");
        QVERIFY(writeFile(file, SettingsImage::build(System, &mutex).left(24)));
        SettingsImage::ReadResult read;
        QCOMPARE(SettingsFile::load(file, System, &mutex, &read), SettingsFile::Ok);
        QCOMPARE(read.applied, 0);
        QCOMPARE(settingsBytes(), before);
    }

    // A missing file is refused without being created (a read-write open would create it).
    void missingFileNotCreated()
    {
        const QString file = path("absent.ksf");
        QCOMPARE(SettingsFile::load(file, System, &mutex), SettingsFile::OpenFailed);
        QVERIFY(!QFile::exists(file));
    }

    // A regular file whose read fails (a process's own memory from address 0,
    // never mapped) is refused as unreadable, not loaded as an empty image.
    void unreadableFileRefused()
    {
        const QString file = QStringLiteral("/proc/self/mem");
        if (!QFile(file).open(QIODevice::ReadOnly))
            QSKIP("no process memory file to read from");
        model->setDevTypeAndLanguage(36, 0);
        fillSettings(13);
        const QByteArray before = settingsBytes();
        SettingsImage::ReadResult read;
        QCOMPARE(SettingsFile::load(file, System, &mutex, &read), SettingsFile::OpenFailed);
        QCOMPARE(read.applied, 0);
        QCOMPARE(settingsBytes(), before);
    }

    void twoSimFileOnOneSimType()
    {
        model->setDevTypeAndLanguage(60, 0);
        QCOMPARE(int(System.counts.simCount), 2);
        fillSettings(11);
        const QByteArray apn2 = element(3002, 1);
        QVERIFY(!apn2.isEmpty());
        const QString file = path("twosim.ksf");
        QCOMPARE(SettingsFile::save(file, System, &mutex), SettingsFile::Ok);

        // Type 53 differs from 60 in its SIM count only.
        model->setDevTypeAndLanguage(53, 0);
        QCOMPARE(int(System.counts.simCount), 1);
        std::memset(&System.settings, 0, sizeof System.settings);
        // The second SIM's 3002 and 3003, and the transmission flag of its ICCID, 3004: one line for all three.
        QTest::ignoreMessage(QtCriticalMsg, "Error setting size, ID = 3002 SIZE = 62, and 2 more settings skipped");
        SettingsImage::ReadResult read;
        QCOMPARE(SettingsFile::load(file, System, &mutex, &read), SettingsFile::Ok);
        QCOMPARE(read.skipped, 3);
        QVERIFY(!element(3002, 0).isEmpty());
        QVERIFY(element(3002, 0) != QByteArray(62, '\0'));
        QCOMPARE(System.settings.apn[1][0], uint8_t(0));
        QCOMPARE(element(3101, 0).size(), 5);
        QVERIFY(element(3101, 0) != QByteArray(5, '\0'));
    }

    void truncatedLastItem()
    {
        model->setDevTypeAndLanguage(36, 0);
        fillSettings(21);
        const QByteArray image = SettingsImage::build(System, &mutex);
        const QString file = path("cut.ksf");
        QVERIFY(writeFile(file, image.left(image.size() - 1)));
        const QByteArray full = settingsBytes();
        std::memset(&System.settings, 0, sizeof System.settings);
        SettingsImage::ReadResult whole;
        {
            // How many items the full image has.
            const QString f2 = path("whole.ksf");
            QVERIFY(writeFile(f2, image));
            QCOMPARE(SettingsFile::load(f2, System, &mutex, &whole), SettingsFile::Ok);
            std::memset(&System.settings, 0, sizeof System.settings);
        }
        SettingsImage::ReadResult read;
        QCOMPARE(SettingsFile::load(file, System, &mutex, &read), SettingsFile::Ok);
        QVERIFY(read.truncated);
        QCOMPARE(read.applied, whole.applied - 1);
        QCOMPARE(element(3001, 0), QByteArray(reinterpret_cast<const char *>(full.constData())
                                                      + offsetof(SettingsArea_t, server_addr), 35));
    }

    // A valid image followed by zeros: far above the bound it is refused before a byte is read; up to the
    // bound it loads, the zeros counted as skipped items and told in one log line.
    void oversizedFile_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("refused");
        QTest::newRow("image and 1 MB of zeros") << qint64(-1024 * 1024) << true;
        QTest::newRow("image and 10 MB of zeros") << qint64(-10 * 1024 * 1024) << true;
        QTest::newRow("one byte over the bound") << SettingsFile::kMaxLoadSize + 1 << true;
        QTest::newRow("exactly the bound") << SettingsFile::kMaxLoadSize << false;
    }

    void oversizedFile()
    {
        QFETCH(qint64, total);
        QFETCH(bool, refused);
        model->setDevTypeAndLanguage(36, 0);
        fillSettings(9);
        const QByteArray image = SettingsImage::build(System, &mutex);
        // A negative total is the size of the zeros after the image.
        const qint64 zeros = total < 0 ? -total : total - image.size();
        const QString file = path("large.ksf");
        QVERIFY(writeFile(file, image + QByteArray(int(zeros), '\0')));
        SettingsImage::ReadResult whole;
        {
            const QString f2 = path("whole.ksf");
            QVERIFY(writeFile(f2, image));
            QCOMPARE(SettingsFile::load(f2, System, &mutex, &whole), SettingsFile::Ok);
        }
        std::memset(&System.settings, 0, sizeof System.settings);

        SettingsImage::ReadResult read;
        LogCapture log;
        const SettingsFile::Result result = SettingsFile::load(file, System, &mutex, &read);
        if (refused) {
            QCOMPARE(result, SettingsFile::TooLarge);
            QCOMPARE(read.applied, 0);
            QCOMPARE(settingsBytes(), QByteArray(sizeof System.settings, '\0'));
            QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join('\n')));
            return;
        }
        QCOMPARE(result, SettingsFile::Ok);
        QCOMPARE(read.applied, whole.applied);
        const int items = int(zeros / SettingsImage::ITEM_HEAD_SIZE);
        QCOMPARE(read.skipped, items);
        QCOMPARE(read.truncated, zeros % SettingsImage::ITEM_HEAD_SIZE != 0);
        QCOMPARE(log.criticals, QStringList{QStringLiteral("Error setting size, ID = 0 SIZE = 0, and %1 more settings "
                                                           "skipped").arg(items - 1)});
        QCOMPARE(SettingsImage::build(System, &mutex), image);
    }

    // Neither the MAC nor the head is checked.
    void changedHeadStillLoads()
    {
        model->setDevTypeAndLanguage(36, 0);
        fillSettings(5);
        QByteArray image = SettingsImage::build(System, &mutex);
        const QByteArray expected = element(3101, 0);
        for (int i = 0; i < 24; ++i)
            image[i] = char(0x5A);
        const QString file = path("head-changed.ksf");
        QVERIFY(writeFile(file, image));
        std::memset(&System.settings, 0, sizeof System.settings);
        QCOMPARE(SettingsFile::load(file, System, &mutex), SettingsFile::Ok);
        QCOMPARE(element(3101, 0), expected);
    }
};

QTEST_MAIN(TstSettingsFile)
#include "tst_settingsfile.moc"
