// Walks every setting the connected device type has, under the data mutex:
// its slot in the settings table, its id, index and size.
#pragma once

#include "csystem.h"

#include <QMutex>
#include <QMutexLocker>
#include <cstdint>
#include <functional>

inline void forEachSetting(QMutex &mutex,
                           const std::function<void(uint16_t slot, uint16_t id, uint16_t index, int size)> &visit)
{
    QMutexLocker lock(&mutex);
    for (uint16_t slot = 0; slot < 1024; ++slot) {
        uint16_t id = 0;
        uint16_t index = 0;
        uint8_t *storage = nullptr;
        const int16_t size = System.Get_setting(slot, &id, &index, &storage);
        if (size == 0)
            break;
        if (size > 0)
            visit(slot, id, index, size);
    }
}
