// The configurator setting of the state download: fitted to the terminal's
// input buffer, never left at zero, and able to travel through queued links.
#include "configuratorsettings_t.h"

#include <QtTest>

class TstConfiguratorSettings : public QObject {
    Q_OBJECT
private slots:
    void clampsToTheInputBuffer_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("buffer");
        QTest::addColumn<int>("wantValue");
        QTest::addColumn<int>("wantMaximum");
        QTest::addColumn<bool>("changed");
        // In every row the wanted maximum equals buffer / 17 rounded down, e.g. 200 / 17 = 11 and
        // 65535 / 17 = 3855. The value is then cut to that maximum.
        QTest::newRow("default fits 512") << 1 << 30 << 512 << 1 << 30 << false;
        QTest::newRow("31 of 31 cut to 30 of 30") << 31 << 31 << 512 << 30 << 30 << true;
        QTest::newRow("200-byte buffer lowers the maximum only") << 1 << 30 << 200 << 1 << 11 << true;
        // 170 / 17 = 10, so the maximum becomes 10 and the value 20 is cut down to it.
        QTest::newRow("20 in a 170-byte buffer becomes 10 of 10") << 20 << 30 << 170 << 10 << 10 << true;
        QTest::newRow("exactly full buffer is kept") << 30 << 30 << 510 << 30 << 30 << false;
        QTest::newRow("smallest buffer holds one") << 1 << 30 << 17 << 1 << 1 << true;
        // 1700 / 17 = 100: the maximum is raised as well as lowered, while a value of 5 that fits
        // is kept.
        QTest::newRow("maximum follows a larger buffer") << 5 << 30 << 1700 << 5 << 100 << true;
        QTest::newRow("value 0 becomes 1") << 0 << 30 << 512 << 1 << 30 << true;
        // Both zeros are repaired: the value becomes 1 and the maximum takes the buffer's 512 / 17
        // = 30.
        QTest::newRow("value 0 and a wrong maximum") << 0 << 0 << 512 << 1 << 30 << true;
        QTest::newRow("largest u16 value in the largest buffer")
            << 65535 << 65535 << 65535 << 3855 << 3855 << true;
    }

    void clampsToTheInputBuffer()
    {
        QFETCH(int, value);
        QFETCH(int, maximum);
        QFETCH(int, buffer);
        QFETCH(int, wantValue);
        QFETCH(int, wantMaximum);
        QFETCH(bool, changed);
        ConfiguratorSettings_t s;
        s.value = uint16_t(value);
        s.maximum = uint16_t(maximum);
        // The return value reports whether anything changed, and s is modified in place.
        QCOMPARE(clampConfiguratorSettings(s, uint16_t(buffer)), changed);
        QCOMPARE(int(s.value), wantValue);
        QCOMPARE(int(s.maximum), wantMaximum);
        // A second pass finds nothing more to change.
        QVERIFY(!clampConfiguratorSettings(s, uint16_t(buffer)));
    }

    void defaultIsOneOfThirty()
    {
        const ConfiguratorSettings_t s;
        QCOMPARE(int(s.value), 1);
        QCOMPARE(int(s.maximum), 30);
    }

    void travelsThroughAQueuedLink()
    {
        // Registration by name is what lets the type cross a queued connection. The checks below
        // prove that the name resolves and that a QVariant round trip compares equal with ==.
        qRegisterMetaType<ConfiguratorSettings_t>("ConfiguratorSettings_t");
        ConfiguratorSettings_t sent;
        sent.value = 7;
        sent.maximum = 11;
        const QVariant v = QVariant::fromValue(sent);
        QVERIFY(v.canConvert<ConfiguratorSettings_t>());
        QVERIFY(v.value<ConfiguratorSettings_t>() == sent);
        QVERIFY(QMetaType::type("ConfiguratorSettings_t") != QMetaType::UnknownType);
    }
};

QTEST_GUILESS_MAIN(TstConfiguratorSettings)
#include "tst_configuratorsettings.moc"
