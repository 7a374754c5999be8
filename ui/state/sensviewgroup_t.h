// SensViewGroup_t: a titled group box of the sensor list state widget, its
// rows and the records of the state parameters they show.
#pragma once

#include "iobjdataexchange.h"
#include "sensviewrow_t.h"

#include <QMap>
#include <QString>
#include <QVector>

#include <cstdint>

class QGroupBox;
class QVBoxLayout;

struct SensViewGroup_t {
    QString title;
    // Made by the widget's build step.
    QGroupBox *box = nullptr;
    QVBoxLayout *layout = nullptr;
    QVector<SensViewRow_t> rows;
    // One record per id: rows of the group that show the same id share it.
    QMap<uint16_t, SensInfo_t> values;
};
