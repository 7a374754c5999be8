// settingField: where a page's editor finds its bytes inside a setting element.
#pragma once

#include "csystem.h"

#include <cstdint>

// Bytes offset .. offset + width - 1 of element `index` of setting `id`, or
// null when the device lacks the setting or its element is too short for
// them, so an editor never reaches past what the lookup gave. The caller
// holds the data mutex.
inline uint8_t *settingField(CSystem &block, uint16_t id, uint16_t index, int offset, int width)
{
    uint8_t *storage = nullptr;
    const int size = block.Find_setting(id, index, &storage);
    if (!storage || offset < 0 || width <= 0 || offset + width > size)
        return nullptr;
    return storage + offset;
}
