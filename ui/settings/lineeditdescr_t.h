// LineEditDescr_t: one typed setting row (text, float or hexadecimal bytes), as the page describes it.
#pragma once

#include <QString>
#include <cstdint>

struct LineEditDescr_t {
    QString label;
    uint8_t *value = nullptr;
    int32_t size = 0;
    QString tooltip;
    QString input_mask;
    QString validator_regexp;
    // 0 Windows-1251 text, 1 float, 2 bytes last first, 3 u32, 4 one byte.
    int32_t kind = 0;
};
