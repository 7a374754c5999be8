// Data type codes of the parameter dictionary and the widths they demand.
#pragma once

#include <cstdint>

enum SensDataType_t : uint8_t {
    SENS_U8 = 1,
    SENS_U16 = 2,
    SENS_U32 = 3,
    SENS_FLOAT = 4,
    SENS_STRING = 5,
    SENS_RAW = 6,
    SENS_BOOL = 7,
    SENS_U64 = 8,
};

// Width a data type demands: >0 fixed, 0 any width (text, raw), -1 undefined code.
constexpr int sensDataTypeWidth(uint8_t code)
{
    switch (code) {
    case SENS_U8:
    case SENS_BOOL:
        return 1;
    case SENS_U16:
        return 2;
    case SENS_U32:
    case SENS_FLOAT:
        return 4;
    case SENS_U64:
        return 8;
    case SENS_STRING:
    case SENS_RAW:
        return 0;
    default:
        return -1;
    }
}
