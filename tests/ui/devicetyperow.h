#pragma once

#include "devicetypetable.h"

#include <cstdint>

// The row of the device type list (and of the window's type combo) that shows this type, or -1.
inline int rowOf(uint8_t type)
{
    for (int i = 0; i < DeviceTypeTable.size(); ++i) {
        if (DeviceTypeTable.at(i).id == type)
            return i;
    }
    return -1;
}
