// CheckEditDescr_t: one numeric setting row of a settings page, as the page describes it.
#pragma once

#include <QString>
#include <cstdint>

struct CheckEditDescr_t {
    QString label;
    uint8_t *value = nullptr;
    uint8_t data_type = 1;
    int32_t min = 0;
    int32_t max = 0;
    QString tooltip;
    bool has_check_box = false;
    bool has_spin_box = false;
};
