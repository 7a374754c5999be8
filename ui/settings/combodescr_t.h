// ComboDescr_t: one enumerated setting row, the stored number being the position of its item.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

struct ComboDescr_t {
    QString label;
    uint8_t *value = nullptr;
    uint8_t data_type = 1;
    QString tooltip;
    QStringList items;
};
