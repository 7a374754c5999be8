/*
 * Defines the device type list as pairs of a numeric id and a display name. The ids are not
 * sorted, so the vector's order alone sets the order in which the list is shown.
 */
#include "devicetypetable.h"

const QVector<DeviceTypeEntry_t> DeviceTypeTable = {
    {60, QStringLiteral("KELM ZK-10")},
    {51, QStringLiteral("KELM ZK-21")},
    {52, QStringLiteral("KELM ZK-22")},
    {53, QStringLiteral("KELM ZK-23")},
    {36, QStringLiteral("KELM ZK-24")},
    {50, QStringLiteral("KELM ZK-25")},
    {57, QStringLiteral("KELM ZK-25K")},
    {59, QStringLiteral("KELM RE-32R IRO")},
    {37, QStringLiteral("KELM ZK-31")},
    {58, QStringLiteral("TARVEN-COM")},
    {45, QStringLiteral("KELM NVR")},
    {54, QStringLiteral("MERVO-3G")},
    {55, QStringLiteral("KELM ZK-33")},
    {56, QStringLiteral("KELM ZK-34")},
    {61, QStringLiteral("ТЖ-13")},
};
