// One command as the command queue keeps it.
#pragma once

#include "transfdata_t.h"

#include <cstdint>

struct ScheduledCmd_t {
    uint16_t cmd = 0;
    TransfData_t data;
    uint8_t level = 0;
    // While this command is the last one in line, newly arriving ones are refused.
    uint8_t ignoreNext = 0;
};
