// SensViewRow_t: one row of the sensor list state widget, a name and a value
// made from one or more state parameters.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>

class CBaseViewAproach;
class QLabel;

struct SensViewRow_t {
    // At least one id; the first one names the row.
    QList<uint16_t> ids;
    // Null formats the first value raw; a presenter is a Qt child of the widget.
    CBaseViewAproach *presenter = nullptr;
    // Empty: the first id's display name.
    QString name;
    // Made by the widget's build step.
    QLabel *valueLabel = nullptr;
    QLabel *nameLabel = nullptr;
};
