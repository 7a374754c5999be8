// Calendar time: Unix seconds split into the terminal's broken-down UTC time.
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

// Every fourth year is a leap year (2100 too), as the terminal counts; no time zone.
void unixToDateTime(CalendarTime_t &out, uint32_t seconds);
