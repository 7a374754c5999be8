// The reefer alarm code map: its codes, class counts, empty and cut-short texts.
#include "reeferalarmcodemap.h"
#include "reeferalarmrows.h"

#include <QtTest>

// Each private slot runs as one test case against the global ReeferAlarmCodeMap; the slots only
// read the map, so their order does not matter.
class TstReeferAlarmCodeMap : public QObject {
    Q_OBJECT
private slots:
    void holdsExactlyCodes0To204()
    {
        // The loop walks the whole uint8_t range, so a key above 204 or a gap below it fails, and
        // the message names the offending code.
        QCOMPARE(ReeferAlarmCodeMap.size(), 205);
        for (int code = 0; code <= 255; ++code)
            QVERIFY2(ReeferAlarmCodeMap.contains(uint8_t(code)) == (code <= 204), qPrintable(QString::number(code)));
    }

    void classCounts()
    {
        // Tallies entries per class string. The expected counts sum to 83+56+24+20+19+1+1+1 = 205,
        // one per code, so a class that is misspelled or moved shows up as a count difference.
        QMap<QString, int> counts;
        for (const ReeferAlarmInfo_t &info : ReeferAlarmCodeMap)
            ++counts[info.alarmClass];
        const QMap<QString, int> expected {
            {"ALARM_NONE", 83},          {"ALARM_CHECK_ONLY", 56},   {"ALARM_LOG_ONLY", 24},
            {"ALARM_CHECK_SHUTDOWN", 20}, {"ALARM_SHUTDOWN_ONLY", 19}, {"ALARM_CHECK_PREVENT", 1},
            {"ALARM_SHUTDOWN", 1},        {"CHECK_ONLY", 1},
        };
        QCOMPARE(counts, expected);
    }

    // Empty exactly at 138, 152 and 157..202; every other text ends with one
    // blank, except those of 0..3, 73 and 78, which end without one.
    void emptyTextsAndTrailingBlanks()
    {
        for (auto it = ReeferAlarmCodeMap.constBegin(); it != ReeferAlarmCodeMap.constEnd(); ++it) {
            const int code = it.key();
            const QString &text = it.value().alarmText;
            const QString where = QString::number(code) + ": \"" + text + '"';
            // That is 2 + 46 = 48 empty codes, and each of them must also carry ALARM_NONE.
            const bool empty = code == 138 || code == 152 || (code >= 157 && code <= 202);
            QVERIFY2(text.isEmpty() == empty, qPrintable(where));
            if (empty) {
                QCOMPARE(it.value().alarmClass, QStringLiteral("ALARM_NONE"));
                continue;
            }
            // The check works both ways: code 5 must end in a blank, while code 73 must not.
            const bool noBlank = code <= 3 || code == 73 || code == 78;
            QVERIFY2(text.endsWith(' ') != noBlank, qPrintable(where));
            // Together with the check above, a non-empty text has no leading blank and at most one
            // trailing blank.
            QVERIFY2(!text.endsWith("  ") && !text.startsWith(' '), qPrintable(where));
        }
    }

    void rows_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("alarmClass");
        QTest::addColumn<QString>("text");
        // Row names show in failure reports; rows marked "cut short" or "without prefix" pin
        // entries whose text or class looks unusual, exactly as stored.
        QTest::newRow("0") << 0 << "ALARM_NONE" << "ALARM_NONE";
        QTest::newRow("3") << 3 << "ALARM_CHECK_ONLY" << "RETURN AIR SENSOR";
        QTest::newRow("10") << 10 << "ALARM_CHECK_PREVENT" << "HIGH DISCHARGE PRESSURE ";
        QTest::newRow("27 cut short") << 27 << "ALARM_NONE" << "VAPOR MOTOR RPM HIGH (CR ";
        QTest::newRow("44") << 44 << "ALARM_SHUTDOWN" << "FUEL SYSTEM CHECK * ";
        QTest::newRow("73") << 73 << "ALARM_LOG_ONLY" << "HOURMETER 6 EXCEEDS SET TIME LIMIT";
        QTest::newRow("94 without prefix") << 94 << "CHECK_ONLY" << "CHECK LOADER #1 CIRCUIT ";
        QTest::newRow("145 quotes") << 145 << "ALARM_LOG_ONLY"
                                    << QString::fromUtf8("LOSS OF CONTROLLER \u201eON\u201f FEEDBACK SIGNAL ");
        QTest::newRow("156") << 156 << "ALARM_NONE" << "CHECK SUCTION/LIQUID HEAT EXCHANGER BYPASS VALVE CIRCUIT ";
        QTest::newRow("204") << 204 << "ALARM_CHECK_ONLY" << "CHECK DISPLAY DISCHARGE AIR SENSOR ";
    }

    void rows()
    {
        QFETCH(int, code);
        QFETCH(QString, alarmClass);
        QFETCH(QString, text);
        // value() yields a default-constructed entry for a missing key, so these rows rely on the
        // size test to catch absent codes.
        const ReeferAlarmInfo_t info = ReeferAlarmCodeMap.value(uint8_t(code));
        QCOMPARE(info.alarmClass, alarmClass);
        QCOMPARE(info.alarmText, text);
    }

    // Every code against the written-out list: its class and its text, character for character.
    void everyRow_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("alarmClass");
        QTest::addColumn<QString>("text");
        // next holds the first code the following row must begin with, so the rows must run back
        // to back from 0 with no gap or overlap.
        int next = 0;
        for (const ReeferAlarmRow &row : reeferAlarmRows) {
            QCOMPARE(row.first, next);
            // A range row such as 157..202 expands into 46 data rows that share one class and one
            // text.
            for (int code = row.first; code <= row.last; ++code)
                QTest::addRow("%d", code) << code << QString::fromLatin1(row.alarmClass)
                                          << QString::fromUtf8(row.text);
            next = row.last + 1;
        }
        // A QCOMPARE failure inside the data function stops it, so a broken row list fails before
        // any everyRow case runs.
        QCOMPARE(next, 205);
    }

    void everyRow()
    {
        QFETCH(int, code);
        QFETCH(QString, alarmClass);
        QFETCH(QString, text);
        // The key is checked explicitly here, because a missing key would otherwise come back from
        // value() as a default entry.
        QVERIFY(ReeferAlarmCodeMap.contains(uint8_t(code)));
        const ReeferAlarmInfo_t info = ReeferAlarmCodeMap.value(uint8_t(code));
        QCOMPARE(info.alarmClass, alarmClass);
        QCOMPARE(info.alarmText, text);
    }

    void code145HoldsTypographicQuotes()
    {
        const QString text = ReeferAlarmCodeMap.value(145).alarmText;
        QCOMPARE(text.count(QChar(0x201E)), 1);
        QCOMPARE(text.count(QChar(0x201F)), 1);
        // Requires the opening quote U+201E to come before the closing one U+201F, and each to
        // appear exactly once.
        QVERIFY(text.indexOf(QChar(0x201E)) < text.indexOf(QChar(0x201F)));
    }
};

// Generates a main() that runs the slots without needing a GUI application.
QTEST_GUILESS_MAIN(TstReeferAlarmCodeMap)
#include "tst_reeferalarmcodemap.moc"
