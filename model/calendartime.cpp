/*
 * Converts between Unix seconds and the packed calendar record by counting days from 1900-01-01.
 * yearStart gives each year's first day, and the month tables give each month's first day within a
 * common or leap year.
 */
#include "calendartime.h"

namespace {

const uint16_t commonDays[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
const uint16_t leapDays[12] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};

// Days from 1900-01-01 to the first day of year 1900 + n.
uint32_t yearStart(uint32_t n)
{
    // Leap years before year n are floor((n-1)/4), 1900 not being one: yearStart(70) = 25550 + 17
    // = 25567, which is why Unix day 0 is offset by 25567.
    return n * 365 + (n == 0 ? 0 : (n - 1) / 4);
}

} // namespace

void unixToDateTime(CalendarTime_t &out, uint32_t seconds)
{
    const uint32_t days = seconds / 86400;
    const uint32_t rest = seconds % 86400;
    out.hour = static_cast<uint8_t>(rest / 3600);
    out.minute = static_cast<uint8_t>(rest % 3600 / 60);
    out.second = static_cast<uint8_t>(rest % 60);

    const uint32_t dayNumber = days + 25567;
    // The estimate dayNumber/365 is never too low, so the loop only steps back. For seconds 0:
    // dayNumber 25567, n 70, giving 1970, day of year 0, and January 1.
    uint32_t n = dayNumber / 365;
    while (yearStart(n) > dayNumber)
        --n;
    out.year = static_cast<uint16_t>(1900 + n);
    const uint32_t dayOfYear = dayNumber - yearStart(n);
    const uint16_t *table = (n % 4 == 0 && n != 0) ? leapDays : commonDays;
    int month = 11;
    while (month > 0 && table[month] > dayOfYear)
        --month;
    out.month = static_cast<uint8_t>(month + 1);
    out.day = static_cast<uint8_t>(dayOfYear - table[month] + 1);
}

int64_t dateTimeToUnix(const CalendarTime_t &time)
{
    const int64_t year = time.year;
    const bool leap = (year - 1900) % 4 == 0 && year != 1900;
    const uint16_t *table = leap ? leapDays : commonDays;
    // An out-of-range month counts as January; the day is not checked.
    const int monthIndex = time.month >= 1 && time.month <= 12 ? time.month - 1 : 0;
    const int64_t days = (year - 1900) * 365 + (year - 1901) / 4 + table[monthIndex] + time.day - 1 - 25567;
    return days * 86400 + int64_t(time.hour) * 3600 + int64_t(time.minute) * 60 + time.second;
}

uint32_t secondsSince2010(uint32_t unixSeconds)
{
    const uint32_t start2010 = 1262304000u;
    return unixSeconds < start2010 ? 0 : unixSeconds - start2010;
}

uint32_t isTimeBefore(uint32_t a, uint32_t b)
{
    // For a=10 and b=5, b-a wraps to 0xFFFFFFFB, so the top bit is set and b counts as before a.
    return (b - a) & 0x80000000u;
}
