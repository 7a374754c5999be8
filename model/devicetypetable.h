// The terminal models the configurator knows, in the order the device type list shows them.
#pragma once

#include <QString>
#include <QVector>
#include <cstdint>

struct DeviceTypeEntry_t {
    uint16_t id;
    QString name;
};

extern const QVector<DeviceTypeEntry_t> DeviceTypeTable;
