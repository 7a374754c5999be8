#include "settingsimage.h"

#include "modellog.h"
#include "tea.h"
#include "teamackey.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QtEndian>

#include <algorithm>

namespace {

const char imageTag[] = "SETTINGS";

void appendU16(QByteArray &out, uint16_t v)
{
    uchar b[2];
    qToLittleEndian<uint16_t>(v, b);
    out.append(reinterpret_cast<const char *>(b), 2);
}

void logSkipped(SettingsImage::Source source, uint16_t id, uint16_t index, uint16_t itemSize, uint16_t found)
{
    if (source == SettingsImage::Source::SettingsFile) {
        qCCritical(lcModel).noquote() << QStringLiteral("Error setting size, ID = ") + QString::number(id)
                + QStringLiteral(" SIZE = ") + QString::number(itemSize);
        return;
    }
    if (found == 0)
        qCCritical(lcModel, "Setting id=%d, subid=%d not found\n", id, index);
    else
        qCCritical(lcModel, "Error setting %d recv size: %d, while real_size is: %d\n", id, itemSize, found);
}

} // namespace

QByteArray SettingsImage::build(CSystem &block, QMutex *mutex)
{
    QByteArray body(imageTag, 8);
    body.append(8, '\0');
    for (int p = 0; p < POSITIONS; ++p) {
        QMutexLocker lock(mutex);
        uint16_t id = 0;
        uint16_t index = 0;
        uint8_t *storage = nullptr;
        const int16_t size = block.Get_setting(static_cast<uint16_t>(p), &id, &index, &storage);
        if (size == 0)
            break;
        if (size < 0)
            continue;
        appendU16(body, id);
        appendU16(body, index);
        appendU16(body, static_cast<uint16_t>(size));
        body.append(reinterpret_cast<const char *>(storage), size);
    }

    const TeaMacKey::Words key = TeaMacKey::value();
    TeaMacCtx_t ctx;
    tea_mac_init(ctx, key.data());
    // The terminal takes the length as 16 bits.
    tea_mac_update(ctx, body.constData(), static_cast<uint16_t>(body.size()));
    tea_mac_final(ctx);
    return tea_mac_bytes(ctx) + body;
}

SettingsImage::ReadResult SettingsImage::readItems(CSystem &block, const QByteArray &data, int offset,
                                                   Source source, QMutex *mutex)
{
    ReadResult result;
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const int end = data.size();
    int at = offset < 0 ? 0 : offset;
    while (at < end) {
        if (end - at < ITEM_HEAD_SIZE) {
            result.truncated = true;
            break;
        }
        const uint16_t id = qFromLittleEndian<uint16_t>(bytes + at);
        const uint16_t index = qFromLittleEndian<uint16_t>(bytes + at + 2);
        const uint16_t size = qFromLittleEndian<uint16_t>(bytes + at + 4);
        const int value = at + ITEM_HEAD_SIZE;
        if (end - value < size) {
            result.truncated = true;
            break;
        }
        {
            QMutexLocker lock(mutex);
            uint8_t *storage = nullptr;
            const uint16_t found = block.Find_setting(id, index, &storage);
            if (found != 0 && found == size) {
                std::copy(bytes + value, bytes + value + size, storage);
                ++result.applied;
            } else {
                lock.unlock();
                logSkipped(source, id, index, size, found);
                ++result.skipped;
            }
        }
        at = value + size;
    }
    return result;
}
