// The preferences file: byte-exact reading and writing, and the files that
// must be refused without touching them.
#include "settingssaver.h"

#include "filebytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Four entries, one of each stored type, keys in the order save writes them.
const char FixtureHex[] =
    "FA91E183 AB45AF01 00000004"
    // "Dev_type" -> int 57
    "00000010 0044 0065 0076 005F 0074 0079 0070 0065"
    "00000002 00 00000039"
    // "comPort" -> QString "ttyACM0"
    "0000000E 0063 006F 006D 0050 006F 0072 0074"
    "0000000A 00 0000000E 0074 0074 0079 0041 0043 004D 0030"
    // "configuratorSettings" -> QByteArray 05 00 1E 00
    "00000028 0063 006F 006E 0066 0069 0067 0075 0072 0061 0074 006F 0072"
    "0053 0065 0074 0074 0069 006E 0067 0073"
    "0000000C 00 00000004 05001E00"
    // "tcpSelected" -> bool true
    "00000016 0074 0063 0070 0053 0065 006C 0065 0063 0074 0065 0064"
    "00000001 00 01";

// fromHex skips characters that are not hex digits, so the spaces in FixtureHex fall away.
QByteArray fixture()
{
    return QByteArray::fromHex(FixtureHex);
}

} // namespace

class TstSettingsSaver : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test; all tests share one temporary folder, so the file is removed to start
    // each test without it.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("settings.cfg"));
        QFile::remove(m_file);
    }

    void fixtureIsReadWithEveryType()
    {
        QVERIFY(writeFile(m_file, fixture()));
        SettingsSaver saver(m_file, nullptr);
        QVERIFY(saver.load());
        // All four entries load, each with the type it was stored with.
        QCOMPARE(saver.count(), 4);
        QVariant v;
        QVERIFY(saver.getValue(QStringLiteral("Dev_type"), v));
        QCOMPARE(v.type(), QVariant::Int);
        QCOMPARE(v.toInt(), 57);
        QVERIFY(saver.getValue(QStringLiteral("comPort"), v));
        QCOMPARE(v.type(), QVariant::String);
        QCOMPARE(v.toString(), QStringLiteral("ttyACM0"));
        QVERIFY(saver.getValue(QStringLiteral("configuratorSettings"), v));
        QCOMPARE(v.type(), QVariant::ByteArray);
        QCOMPARE(v.toByteArray(), QByteArray::fromHex("05001E00"));
        QVERIFY(saver.getValue(QStringLiteral("tcpSelected"), v));
        QCOMPARE(v.type(), QVariant::Bool);
        QCOMPARE(v.toBool(), true);
    }

    void fixtureIsWrittenBackByteExact()
    {
        QVERIFY(writeFile(m_file, fixture()));
        SettingsSaver saver(m_file, nullptr);
        QVERIFY(saver.load());
        const QString copy = m_dir.filePath(QStringLiteral("copy.cfg"));
        QVERIFY(saver.save(copy));
        // Loading and saving back gives the same bytes, so entry order and encoding survive the
        // round trip.
        QCOMPARE(readFile(copy).toHex(), fixture().toHex());
    }

    void storeBuiltInMemoryGivesTheFixture()
    {
        SettingsSaver saver(m_file, nullptr);
        // Keys are set in reverse, yet the file matches the fixture, so the order save writes does
        // not follow the order of setValue calls; the fixture's order is also code-point order,
        // with 'D' before the lowercase letters.
        saver.setValue(QStringLiteral("tcpSelected"), true);
        saver.setValue(QStringLiteral("configuratorSettings"), QByteArray::fromHex("05001E00"));
        saver.setValue(QStringLiteral("comPort"), QStringLiteral("ttyACM0"));
        saver.setValue(QStringLiteral("Dev_type"), 57);
        QVERIFY(saver.save());
        QCOMPARE(readFile(m_file).toHex(), fixture().toHex());
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = fixture();
        const QByteArray marks = QByteArray::fromHex("FA91E183AB45AF01");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("marks swapped") << QByteArray::fromHex("AB45AF01FA91E18300000000");
        QTest::newRow("first mark wrong") << QByteArray::fromHex("FA91E184AB45AF0100000000");
        QTest::newRow("short mark") << QByteArray::fromHex("FA91E183AB45");
        QTest::newRow("marks only, no count") << marks;
        QTest::newRow("count without entries") << marks + QByteArray::fromHex("00000001");
        // The row names tell which field each replace overwrites: here the entry count claims more
        // entries than the file holds.
        QTest::newRow("count beyond entries") << QByteArray(good).replace(8, 4, QByteArray::fromHex("00000005"));
        QTest::newRow("huge count") << QByteArray(good).replace(8, 4, QByteArray::fromHex("FFFFFFFF"));
        QTest::newRow("cut in last value") << good.left(good.size() - 1);
        QTest::newRow("cut in a key") << good.left(30);
        QTest::newRow("odd key length") << QByteArray(good).replace(12, 4, QByteArray::fromHex("00000011"));
        QTest::newRow("key longer than file") << QByteArray(good).replace(12, 4, QByteArray::fromHex("7FFFFFFE"));
        QTest::newRow("unknown variant type") << QByteArray(good).replace(32, 4, QByteArray::fromHex("0000FFF0"));
        // "Dev_type" holding a list that holds a list ... thousands deep.
        QByteArray nested = good.left(32);
        for (int i = 0; i < 40000; ++i)
            nested += QByteArray::fromHex("00000009 00 00000001");
        QTest::newRow("deeply nested list") << nested;
        QTest::newRow("map for a number") << QByteArray(good).replace(32, 4, QByteArray::fromHex("00000008"));
        // "comPort" stored as an int, "tcpSelected" as text.
        QTest::newRow("number for text") << QByteArray(good).replace(59, 4, QByteArray::fromHex("00000002"));
        QTest::newRow("text for a bool") << QByteArray(good).replace(good.size() - 6, 4, QByteArray::fromHex("0000000A"));
        // The fixture plus 1 MiB of zeros is refused, even though a few trailing bytes are
        // accepted, as bytesAfterTheEntriesAreIgnored shows; the size alone makes the difference.
        QTest::newRow("larger than 1 MiB") << good + QByteArray(1024 * 1024, '\0');
    }

    void refusedFiles()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(writeFile(m_file, bytes));
        SettingsSaver saver(m_file, nullptr);
        // A value set before the failed load must be gone afterwards, so a refused file empties
        // the store.
        saver.setValue(QStringLiteral("stale"), 1);
        // QTest fails the test if this warning is not emitted, so each refusal must also be
        // reported.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^SettingsSaver: ")));
        QVERIFY(!saver.load());
        QCOMPARE(saver.count(), 0);
        QCOMPARE(readFile(m_file), bytes);
        QVERIFY(saver.damaged());

        // Set aside under its own name, replacing an older copy; the next
        // save cannot reach it.
        const QString copy = SettingsSaver::damagedCopyName(m_file);
        QCOMPARE(copy, m_file + QStringLiteral(".damaged"));
        // An existing copy is in place so the test shows that setting aside replaces it.
        QVERIFY(writeFile(copy, "older copy"));
        QVERIFY(saver.setAsideDamaged());
        QVERIFY(!QFile::exists(m_file));
        QCOMPARE(readFile(copy), bytes);
        saver.setValue(QStringLiteral("ip"), QStringLiteral("127.0.0.1"));
        QVERIFY(saver.save());
        // The save wrote a fresh file under the original name and left the set-aside copy
        // untouched.
        QCOMPARE(readFile(copy), bytes);
        QFile::remove(copy);
    }

    // When the copy cannot be made (a folder holding a file has its name, which
    // no one can remove as a file, root included) the refused file stays, and
    // the store's saves leave it as it is until a good file is loaded.
    void damagedFileThatCannotBeSetAsideIsKept()
    {
        // The fixture cut by its last byte, the same damage as the "cut in last value" row.
        const QByteArray damaged = fixture().left(fixture().size() - 1);
        QVERIFY(writeFile(m_file, damaged));
        const QString copy = SettingsSaver::damagedCopyName(m_file);
        // A folder holding a file under the copy's name blocks the rename that setting aside
        // needs.
        QVERIFY(QDir().mkpath(copy));
        QVERIFY(writeFile(copy + QStringLiteral("/inside"), "x"));
        SettingsSaver saver(m_file, nullptr);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^SettingsSaver: .* is damaged;")));
        QVERIFY(!saver.load());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^SettingsSaver: cannot replace")));
        QVERIFY(!saver.setAsideDamaged());
        QCOMPARE(readFile(m_file), damaged);
        QVERIFY(QFileInfo(copy).isDir());

        saver.setValue(QStringLiteral("ip"), QStringLiteral("127.0.0.1"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^SettingsSaver: .* not overwritten")));
        // Saving under its own name is refused while that file is known to be damaged, and a
        // different name still works.
        QVERIFY(!saver.save());
        QCOMPARE(readFile(m_file), damaged);
        const QString other = m_dir.filePath(QStringLiteral("other.cfg"));
        QVERIFY(saver.save(other));
        QVERIFY(!readFile(other).isEmpty());

        // Loading a good file clears the damaged state, so saving under the original name works
        // again; the added ip makes the file differ from the fixture.
        QVERIFY(writeFile(m_file, fixture()));
        QVERIFY(saver.load());
        saver.setValue(QStringLiteral("ip"), QStringLiteral("127.0.0.1"));
        QVERIFY(saver.save());
        QVERIFY(readFile(m_file) != fixture());
        // The shared temporary folder outlives this test, and init removes only settings.cfg, so
        // the folder and other file are removed here.
        QVERIFY(QDir(copy).removeRecursively());
        QFile::remove(other);
    }

    void goodFilesAreNotSetAside()
    {
        SettingsSaver saver(m_file, nullptr);
        // A missing file fails to load but is not damaged, so there is nothing to set aside.
        QVERIFY(!saver.load());
        QVERIFY(!saver.damaged());
        QVERIFY(!saver.setAsideDamaged());
        QVERIFY(writeFile(m_file, fixture()));
        QVERIFY(saver.load());
        QVERIFY(!saver.damaged());
        QVERIFY(!saver.setAsideDamaged());
        QCOMPARE(readFile(m_file), fixture());
    }

    // Every type a key of its own may hold, and the plain types of keys the
    // program does not know.
    void keyTypes_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        // Whether the reader accepts the saved file; the writer saves any value, and a refused
        // type makes the whole file count as damaged.
        QTest::addColumn<bool>("taken");
        QTest::newRow("ip text") << "ip" << QVariant(QStringLiteral("10.0.0.1")) << true;
        QTest::newRow("ip bytes") << "ip" << QVariant(QByteArray("10.0.0.1")) << false;
        QTest::newRow("tcpPort int") << "tcpPort" << QVariant(7000) << true;
        QTest::newRow("tcpPort double") << "tcpPort" << QVariant(7000.0) << false;
        QTest::newRow("old type as uint") << "Dev_type" << QVariant(57u) << true;
        // The old device type key is accepted as uint or double but not as text.
        QTest::newRow("old type as double") << "Dev_type" << QVariant(57.0) << true;
        QTest::newRow("old type as text") << "Dev_type" << QVariant(QStringLiteral("57")) << false;
        QTest::newRow("factory PIN text") << "factoryPin" << QVariant(QStringLiteral("1234")) << true;
        QTest::newRow("factory PIN int") << "factoryPin" << QVariant(1234) << false;
        QTest::newRow("MAC key text") << "tea_mac_key" << QVariant(QStringLiteral("00")) << true;
        QTest::newRow("unknown key, long") << "other" << QVariant(qlonglong(-5)) << true;
        QTest::newRow("unknown key, list") << "other" << QVariant(QVariantList{1}) << false;
        QTest::newRow("unknown key, date") << "other" << QVariant(QDate(2020, 1, 1)) << false;
    }

    void keyTypes()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(bool, taken);
        {
            SettingsSaver writer(m_file, nullptr);
            writer.setValue(key, value);
            QVERIFY(writer.save());
        }
        SettingsSaver saver(m_file, nullptr);
        if (!taken)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^SettingsSaver: .* is damaged")));
        QCOMPARE(saver.load(), taken);
        QVariant v;
        QCOMPARE(saver.getValue(key, v), taken);
        if (taken) {
            QCOMPARE(v, value);
            // The type is compared as well, so an accepted value comes back in the type it was
            // stored with, 57u as uint and 57.0 as double.
            QCOMPARE(v.type(), value.type());
        }
    }

    void missingFileIsNotCreated()
    {
        SettingsSaver saver(m_file, nullptr);
        saver.setValue(QStringLiteral("stale"), 1);
        QVERIFY(!saver.load());
        QCOMPARE(saver.count(), 0);
        // A failed load of a missing file creates nothing.
        QVERIFY(!QFile::exists(m_file));
    }

    void bytesAfterTheEntriesAreIgnored()
    {
        // Five trailing bytes after the four entries are ignored.
        QVERIFY(writeFile(m_file, fixture() + QByteArray::fromHex("DEADBEEF00")));
        SettingsSaver saver(m_file, nullptr);
        QVERIFY(saver.load());
        QCOMPARE(saver.count(), 4);
    }

    void shorterSaveLeavesNoOldTail()
    {
        SettingsSaver big(m_file, nullptr);
        for (int i = 0; i < 7; ++i)
            big.setValue(QStringLiteral("key%1").arg(i), QStringLiteral("a rather long value %1").arg(i));
        QVERIFY(big.save());
        const qint64 bigSize = QFileInfo(m_file).size();

        SettingsSaver small(m_file, nullptr);
        for (int i = 0; i < 3; ++i)
            small.setValue(QStringLiteral("k%1").arg(i), i);
        QVERIFY(small.save());
        // Three short entries must give a smaller file than seven long ones, so a shorter save
        // leaves no old bytes behind.
        QVERIFY(QFileInfo(m_file).size() < bigSize);

        SettingsSaver again(m_file, nullptr);
        QVERIFY(again.load());
        QCOMPARE(again.count(), 3);
        QVariant v;
        QVERIFY(again.getValue(QStringLiteral("k2"), v));
        QCOMPARE(v.toInt(), 2);
        // None of the bigger store's keys survive in the file.
        QVERIFY(!again.getValue(QStringLiteral("key0"), v));
    }

    void failedSaveIsReported()
    {
        // The folders in this path do not exist, so the file cannot be opened for writing.
        SettingsSaver saver(m_dir.filePath(QStringLiteral("no/such/dir/settings.cfg")), nullptr);
        saver.setValue(QStringLiteral("ip"), QStringLiteral("1.2.3.4"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^SettingsSaver: cannot open")));
        QVERIFY(!saver.save());
    }

    void explicitNameWinsOverTheConstructorsName()
    {
        SettingsSaver saver(m_file, nullptr);
        saver.setValue(QStringLiteral("ip"), QStringLiteral("1.2.3.4"));
        const QString other = m_dir.filePath(QStringLiteral("other.cfg"));
        QVERIFY(saver.save(other));
        // An explicit name replaces the constructor's name for this save; the constructor's file
        // is not written.
        QVERIFY(!QFile::exists(m_file));
        // A store made without a file name can still load one given to load.
        SettingsSaver reader(nullptr);
        QVERIFY(reader.load(other));
        QCOMPARE(reader.count(), 1);
    }

    void missingKeyLeavesTheValueAlone()
    {
        SettingsSaver saver(m_file, nullptr);
        QVariant v(42);
        QVERIFY(!saver.getValue(QStringLiteral("absent"), v));
        // A missing key leaves the caller's value as it was.
        QCOMPARE(v.toInt(), 42);
        saver.setValue(QStringLiteral("present"), 1);
        saver.setValue(QStringLiteral("present"), 2);
        QVERIFY(saver.getValue(QStringLiteral("present"), v));
        QCOMPARE(v.toInt(), 2);
        // Setting a key twice keeps one entry, holding the later value.
        QCOMPARE(saver.count(), 1);
    }

private:
    // Created with the test object and shared by every test in it.
    QTemporaryDir m_dir;
    QString m_file;
};

QTEST_GUILESS_MAIN(TstSettingsSaver)
#include "tst_settingssaver.moc"
