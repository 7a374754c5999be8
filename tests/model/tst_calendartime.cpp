// Calendar routines: edge values of each routine and the round trip over 1970..2099.
#include "calendartime.h"

#include <QDateTime>
#include <QtTest>

namespace {

// Each data row names the routine it exercises; edges() switches on it, and each routine reads
// only the columns it needs, so the others carry zero or an empty string.
enum Routine { ToDate, ToUnix, Since2010, Before };

// Zero-padded fields let ToDate rows compare against a plain string, and a failure prints a
// readable date instead of six numbers.
QString format(const CalendarTime_t &t)
{
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// The text must match the "yyyy-MM-dd HH:mm:ss" pattern exactly, because each field is narrowed
// with a cast and no validity check is made; every ToUnix row is written in that form.
CalendarTime_t parse(const QString &text)
{
    const QDateTime d = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    CalendarTime_t t;
    t.year = static_cast<uint16_t>(d.date().year());
    t.month = static_cast<uint8_t>(d.date().month());
    t.day = static_cast<uint8_t>(d.date().day());
    t.hour = static_cast<uint8_t>(d.time().hour());
    t.minute = static_cast<uint8_t>(d.time().minute());
    t.second = static_cast<uint8_t>(d.time().second());
    return t;
}

} // namespace

class TstCalendarTime : public QObject {
    Q_OBJECT
private slots:
    // a and b are unsigned 32-bit inputs. date is the expected ToDate output or the ToUnix input.
    // number is the expected integer result, held as qint64 so that both values above 2^31 and
    // negative values can be written.
    void edges_data()
    {
        QTest::addColumn<int>("routine");
        QTest::addColumn<quint32>("a");
        QTest::addColumn<quint32>("b");
        QTest::addColumn<QString>("date");
        QTest::addColumn<qint64>("number");

        QTest::newRow("epoch") << int(ToDate) << 0u << 0u << "1970-01-01 00:00:00" << qint64(0);
        // 1970 to 2010 is 40 years with 10 leap days, so 14610 days × 86400 gives 1262304000.
        QTest::newRow("2010") << int(ToDate) << 1262304000u << 0u << "2010-01-01 00:00:00" << qint64(0);
        QTest::newRow("leap day") << int(ToDate) << 1330473600u << 0u << "2012-02-29 00:00:00" << qint64(0);
        QTest::newRow("end of 2012") << int(ToDate) << 1356998399u << 0u << "2012-12-31 23:59:59" << qint64(0);
        // 2100-02-29 is not a Gregorian date; the row fixes that the routine counts 2100 as a leap
        // year, which is why roundTrip stops at 2099.
        QTest::newRow("2100 counted leap") << int(ToDate) << 4107542400u << 0u << "2100-02-29 00:00:00" << qint64(0);
        // This is the largest input a uint32_t can hold, so the conversion must reach 2106 without
        // overflowing.
        QTest::newRow("counter end") << int(ToDate) << 4294967295u << 0u << "2106-02-06 06:28:15" << qint64(0);

        QTest::newRow("to unix epoch") << int(ToUnix) << 0u << 0u << "1970-01-01 00:00:00" << qint64(0);
        // 2147483647 is the largest signed 32-bit value; the next row expects 2147483648, so the
        // result must not wrap at the signed limit.
        QTest::newRow("to unix last signed") << int(ToUnix) << 0u << 0u << "2038-01-19 03:14:07"
                                             << qint64(2147483647);
        QTest::newRow("to unix past signed") << int(ToUnix) << 0u << 0u << "2038-01-19 03:14:08"
                                             << qint64(2147483648LL);
        QTest::newRow("to unix 2039") << int(ToUnix) << 0u << 0u << "2039-01-01 00:00:00" << qint64(2177452800LL);
        QTest::newRow("to unix end of 2099") << int(ToUnix) << 0u << 0u << "2099-12-31 23:59:59"
                                             << qint64(4102444799LL);
        // Expecting -1 here, and 2147483648 above, requires a signed result wider than 32 bits,
        // since a 32-bit unsigned result widened to qint64 would read 4294967295.
        QTest::newRow("to unix before 1970") << int(ToUnix) << 0u << 0u << "1969-12-31 23:59:59" << qint64(-1);

        // Inputs before 2010 give 0 rather than wrapping, and 2010 itself is second 0.
        QTest::newRow("2010 minus one") << int(Since2010) << 1262303999u << 0u << QString() << qint64(0);
        QTest::newRow("2010 itself") << int(Since2010) << 1262304000u << 0u << QString() << qint64(0);
        QTest::newRow("2010 plus one") << int(Since2010) << 1262304001u << 0u << QString() << qint64(1);
        QTest::newRow("2010 from zero") << int(Since2010) << 0u << 0u << QString() << qint64(0);
        // Expected 4294967295 − 1262304000 = 3032663295.
        QTest::newRow("2010 counter end") << int(Since2010) << 4294967295u << 0u << QString()
                                          << qint64(4294967295LL - 1262304000LL);

        // Every Before row expects the high bit of b − a taken modulo 2^32. Here 5 − 10 wraps to
        // 0xFFFFFFFB, giving 0x80000000.
        QTest::newRow("before 10 5") << int(Before) << 10u << 5u << QString() << qint64(0x80000000LL);
        QTest::newRow("before 5 10") << int(Before) << 5u << 10u << QString() << qint64(0);
        QTest::newRow("before 5 5") << int(Before) << 5u << 5u << QString() << qint64(0);
        // 3 − 4294967290 wraps to 9, whose high bit is clear, so the result is 0 even though a is
        // numerically larger.
        QTest::newRow("before across wrap") << int(Before) << 4294967290u << 3u << QString() << qint64(0);
        QTest::newRow("before back across wrap") << int(Before) << 3u << 4294967290u << QString()
                                                 << qint64(0x80000000LL);
    }

    void edges()
    {
        QFETCH(int, routine);
        QFETCH(quint32, a);
        QFETCH(quint32, b);
        QFETCH(QString, date);
        QFETCH(qint64, number);

        switch (routine) {
        case ToDate: {
            CalendarTime_t t;
            unixToDateTime(t, a);
            QCOMPARE(format(t), date);
            break;
        }
        case ToUnix:
            // The result is widened to qint64 so that the signed and beyond-signed rows compare
            // exactly.
            QCOMPARE(qint64(dateTimeToUnix(parse(date))), number);
            break;
        case Since2010:
            QCOMPARE(qint64(secondsSince2010(a)), number);
            break;
        case Before:
            QCOMPARE(qint64(isTimeBefore(a, b)), number);
            break;
        }
    }

    // Every day of the years the routines serve, at a few times of day, checked
    // against Qt's own calendar in both directions.
    void roundTrip()
    {
        // Four times of day cover midnight, one second after, an irregular mid-day value (45296 s)
        // and the last second of the day.
        const QDate last(2099, 12, 31);
        const int times[] = {0, 1, 12 * 3600 + 34 * 60 + 56, 86399};
        // Taking Julian days from Qt's calendar gives an independent day count; for 1970-01-02 at
        // second 1, expected is 1 × 86400 + 1 = 86401.
        const qint64 epochDay = QDate(1970, 1, 1).toJulianDay();
        for (QDate day(1970, 1, 1); day <= last; day = day.addDays(1)) {
            for (int secs : times) {
                const qint64 expected = (day.toJulianDay() - epochDay) * 86400 + secs;
                CalendarTime_t t;
                // The cast keeps the value, because the largest expected value, 4102444799 for
                // 2099-12-31 23:59:59, is below 2^32.
                unixToDateTime(t, static_cast<uint32_t>(expected));
                const bool same = t.year == day.year() && t.month == day.month() && t.day == day.day()
                    && t.hour * 3600 + t.minute * 60 + t.second == secs;
                // QFAIL with a built message reports the failing seconds value and the wrong date;
                // a bare comparison would not show which of the roughly 190000 inputs failed.
                if (!same)
                    QFAIL(qPrintable(QStringLiteral("to date %1: %2").arg(expected).arg(format(t))));
                // This feeds the routine's own output back, so both directions must agree with Qt
                // for every sample.
                if (dateTimeToUnix(t) != expected)
                    QFAIL(qPrintable(QStringLiteral("to unix %1: %2").arg(format(t)).arg(dateTimeToUnix(t))));
            }
        }
    }
};

// Q_OBJECT in a .cpp needs the moc include below, and the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstCalendarTime)
#include "tst_calendartime.moc"
