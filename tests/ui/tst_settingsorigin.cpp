// Where the held settings came from decides to which terminal they may be written.
#include "settingsorigin.h"

#include <QtTest>

// Registers the enum so it can serve as a QTest data column and a QFETCH type.
Q_DECLARE_METATYPE(SettingsOrigin::Source)

namespace {

// The tests pass an empty IMEI or a serial of 0 where that part of the identity is not known.
SettingsOrigin::Identity id(const char *imei, uint32_t serial)
{
    SettingsOrigin::Identity i;
    i.imei = QString::fromLatin1(imei);
    i.serial = serial;
    return i;
}

} // namespace

class TstSettingsOrigin : public QObject {
    Q_OBJECT
private slots:
    // The rows expect the following. Nothing held or a file goes to any terminal. After a read
    // with an IMEI on both sides, the IMEIs must match, and the serials too unless the read's
    // serial was 0. With the IMEI missing on either side, only the same nonzero connection id
    // allows the write.
    void mayWrite_data()
    {
        QTest::addColumn<SettingsOrigin::Source>("source");
        QTest::addColumn<QString>("readImei");
        QTest::addColumn<uint>("readSerial");
        QTest::addColumn<int>("readConnection");
        QTest::addColumn<QString>("imei");
        QTest::addColumn<uint>("serial");
        QTest::addColumn<int>("connection");
        QTest::addColumn<bool>("allowed");

        const auto T = SettingsOrigin::Source::Terminal;
        const auto F = SettingsOrigin::Source::File;
        const auto N = SettingsOrigin::Source::Nothing;
        // a and b differ only in their last two digits, so only a full comparison tells them
        // apart.
        const QString a = QStringLiteral("861230040000011");
        const QString b = QStringLiteral("861230040000029");
        QTest::newRow("nothing held") << N << QString() << 0u << 0 << b << 7u << 3 << true;
        QTest::newRow("file to any terminal") << F << QString() << 0u << 0 << b << 7u << 3 << true;
        QTest::newRow("same terminal, same connection") << T << a << 7u << 1 << a << 7u << 1 << true;
        QTest::newRow("same terminal reconnected") << T << a << 7u << 1 << a << 7u << 2 << true;
        QTest::newRow("other IMEI") << T << a << 7u << 1 << b << 7u << 2 << false;
        QTest::newRow("other IMEI, same connection") << T << a << 7u << 1 << b << 7u << 1 << false;
        QTest::newRow("other serial") << T << a << 7u << 1 << a << 8u << 2 << false;
        QTest::newRow("IMEI only, same") << T << a << 0u << 1 << a << 9u << 2 << true;
        QTest::newRow("serial only, other") << T << QString() << 7u << 1 << a << 8u << 2 << false;
        QTest::newRow("read unidentified, same connection") << T << QString() << 0u << 4 << a << 7u << 4 << true;
        QTest::newRow("read unidentified, other connection") << T << QString() << 0u << 4 << a << 7u << 5 << false;
        QTest::newRow("terminal unidentified, same connection") << T << a << 7u << 4 << QString() << 0u << 4 << true;
        QTest::newRow("terminal unidentified, other connection") << T << a << 7u << 4 << QString() << 0u << 5 << false;
        // The serial alone cannot stand for an IMEI the settings were read with.
        QTest::newRow("IMEI not yet known, serials equal") << T << a << 1u << 1 << QString() << 1u << 2 << false;
        QTest::newRow("no connection") << T << QString() << 0u << 0 << QString() << 0u << 0 << false;
    }

    void mayWrite()
    {
        QFETCH(SettingsOrigin::Source, source);
        QFETCH(QString, readImei);
        QFETCH(uint, readSerial);
        QFETCH(int, readConnection);
        QFETCH(QString, imei);
        QFETCH(uint, serial);
        QFETCH(int, connection);
        QFETCH(bool, allowed);

        SettingsOrigin origin;
        SettingsOrigin::Identity read;
        read.imei = readImei;
        read.serial = readSerial;
        // Nothing is the state of a fresh origin. File is reached by a load that took one setting,
        // since a load that took none leaves the origin as it was.
        if (source == SettingsOrigin::Source::Terminal)
            origin.readFrom(read, uint64_t(readConnection));
        else if (source == SettingsOrigin::Source::File)
            origin.loadedFromFile(1);
        // Confirms the setup reached the intended source before the write rule is tested.
        QCOMPARE(origin.source(), source);
        SettingsOrigin::Identity now;
        now.imei = imei;
        now.serial = serial;
        QCOMPARE(origin.mayWriteTo(now, uint64_t(connection)), allowed);
    }

    // A load that took no setting leaves the block as it was, and so its origin.
    void fileLoadAfterRead_data()
    {
        // toOtherTerminal is whether a terminal with a different IMEI and serial, on a new
        // connection, may take the settings afterwards.
        QTest::addColumn<SettingsOrigin::Source>("before");
        QTest::addColumn<int>("taken");
        QTest::addColumn<SettingsOrigin::Source>("after");
        QTest::addColumn<bool>("toOtherTerminal");

        const auto T = SettingsOrigin::Source::Terminal;
        const auto F = SettingsOrigin::Source::File;
        const auto N = SettingsOrigin::Source::Nothing;
        QTest::newRow("read, file took none") << T << 0 << T << false;
        QTest::newRow("read, file took one") << T << 1 << F << true;
        QTest::newRow("read, file took all") << T << 817 << F << true;
        QTest::newRow("nothing held, file took none") << N << 0 << N << true;
        QTest::newRow("nothing held, file took some") << N << 12 << F << true;
        QTest::newRow("file, next file took none") << F << 0 << F << true;
    }

    void fileLoadAfterRead()
    {
        QFETCH(SettingsOrigin::Source, before);
        QFETCH(int, taken);
        QFETCH(SettingsOrigin::Source, after);
        QFETCH(bool, toOtherTerminal);

        SettingsOrigin origin;
        if (before == SettingsOrigin::Source::Terminal)
            origin.readFrom(id("861230040000011", 7), 1);
        else if (before == SettingsOrigin::Source::File)
            origin.loadedFromFile(5);
        // taken is the number of settings the load applied; only a nonzero count turns the origin
        // into File.
        origin.loadedFromFile(taken);
        QCOMPARE(origin.source(), after);
        // Connection 2 differs from the read's connection 1, so only a File or Nothing origin lets
        // this other terminal through.
        QCOMPARE(origin.mayWriteTo(id("861230040000029", 8), 2), toOtherTerminal);
        // The terminal the settings were read from still takes them.
        QVERIFY(origin.mayWriteTo(id("861230040000011", 7), 3));
    }

    // A file loaded after a read, or a read after a file, replaces the origin.
    void laterOriginsReplaceEarlier()
    {
        SettingsOrigin origin;
        origin.readFrom(id("861230040000011", 1), 1);
        QVERIFY(!origin.mayWriteTo(id("861230040000029", 1), 2));
        origin.loadedFromFile(1);
        QVERIFY(origin.mayWriteTo(id("861230040000029", 1), 2));
        // The new read names the second IMEI on connection 2, so the first terminal is refused
        // again, even on connection 3.
        origin.readFrom(id("861230040000029", 1), 2);
        QVERIFY(!origin.mayWriteTo(id("861230040000011", 1), 3));
        // After forget the origin is Nothing, and any terminal may be written.
        origin.forget();
        QCOMPARE(origin.source(), SettingsOrigin::Source::Nothing);
        QVERIFY(origin.mayWriteTo(id("861230040000011", 1), 3));
    }
};

QTEST_MAIN(TstSettingsOrigin)
#include "tst_settingsorigin.moc"
