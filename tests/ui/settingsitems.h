// The settings items of a "BASE" file or a SETTINGS image, by id and index, to compare whole sets item by item.
#pragma once

#include "settingsimage.h"

#include <QByteArray>
#include <QMap>
#include <QPair>

#include <cstdint>

namespace SettingsItems {

using Key = QPair<uint16_t, uint16_t>;
using Items = QMap<Key, QByteArray>;

inline uint16_t u16At(const QByteArray &b, int at)
{
    return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}

// The items of a "BASE" file, one after another: id, index, size, value.
inline Items itemsOfBase(const QByteArray &base)
{
    Items items;
    int at = 0;
    while (at + SettingsImage::ITEM_HEAD_SIZE <= base.size()) {
        const uint16_t size = u16At(base, at + 4);
        items.insert({u16At(base, at), u16At(base, at + 2)}, base.mid(at + SettingsImage::ITEM_HEAD_SIZE, size));
        at += SettingsImage::ITEM_HEAD_SIZE + size;
    }
    return items;
}

// The items of a SETTINGS image: MAC, "SETTINGS" and eight zero bytes, then the items as in "BASE".
inline Items itemsOf(const QByteArray &image)
{
    return itemsOfBase(image.mid(SettingsImage::HEAD_SIZE));
}

} // namespace SettingsItems
