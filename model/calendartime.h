// Calendar time: Unix seconds and the terminal's broken-down UTC time, both ways.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct CalendarTime_t {
    uint8_t second;
    uint8_t minute;
    uint8_t hour;
    uint8_t day;
    uint8_t month;
    uint16_t year;
};
#pragma pack(pop)

static_assert(sizeof(CalendarTime_t) == 7, "the terminal's calendar record is seven packed bytes");

// Every fourth year is a leap year (2100 too), as the terminal counts; no time zone.
void unixToDateTime(CalendarTime_t &out, uint32_t seconds);

// Seconds since 1970-01-01 00:00:00, negative before it; 64 bits so that dates
// after 2038-01-19 03:14:07 do not wrap.
int64_t dateTimeToUnix(const CalendarTime_t &time);

// Seconds since 2010-01-01 00:00:00; 0 for anything earlier.
uint32_t secondsSince2010(uint32_t unixSeconds);

// Non-zero (0x80000000) when b lies before a, right across a wrap of the
// counter as long as the two are less than 2^31 seconds apart.
uint32_t isTimeBefore(uint32_t a, uint32_t b);
