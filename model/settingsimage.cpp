/*
 * Builds the settings image of the device data block and applies item lists from such an image
 * back to the block. build() walks up to POSITIONS entries through Get_setting and writes the tag
 * and eight zero bytes. Each entry follows as three little-endian 16-bit words (id, index, size)
 * and then the value bytes, and the MAC computed by tea_mac_* under TeaMacKey::value() is put in
 * front of the whole. readItems() walks the same item layout from a given offset and looks each
 * item up with Find_setting. It copies only values whose size matches, and reports how many items
 * were applied or skipped and whether the list ended mid-item. The optional mutex is taken for
 * each block call and copy, never across a whole walk, so the block may change between items.
 */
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

// Eight characters; build() copies exactly 8 bytes, so the terminating zero never reaches the
// image.
const char imageTag[] = "SETTINGS";

// Writes v low byte first, so 0x0102 becomes the bytes 02 01.
void appendU16(QByteArray &out, uint16_t v)
{
    uchar b[2];
    qToLittleEndian<uint16_t>(v, b);
    out.append(reinterpret_cast<const char *>(b), 2);
}

// A file's items that do not fit are told in one line, the first of them and
// how many others: a large foreign file would otherwise log a line per item.
void logFileSkipped(uint16_t id, uint16_t itemSize, int others)
{
    QString line = QStringLiteral("Error setting size, ID = ") + QString::number(id) + QStringLiteral(" SIZE = ")
            + QString::number(itemSize);
    // `others` counts the skipped items after the first, so five skipped items give ", and 4 more
    // settings skipped".
    if (others > 0)
        line += QStringLiteral(", and %1 more settings skipped").arg(others);
    qCCritical(lcModel).noquote() << line;
}

void logDownloadSkipped(uint16_t id, uint16_t index, uint16_t itemSize, uint16_t found)
{
    // Find_setting returned 0, so the id and index pair is not in the block; any other value is
    // the element's real size, which differed from the received one.
    if (found == 0)
        qCCritical(lcModel, "Setting id=%d, subid=%d not found\n", id, index);
    else
        qCCritical(lcModel, "Error setting %d recv size: %d, while real_size is: %d\n", id, itemSize, found);
}

} // namespace

QByteArray SettingsImage::build(CSystem &block, QMutex *mutex)
{
    // Tag plus eight zero bytes make 16 bytes; with the 8-byte MAC put in front, this is
    // HEAD_SIZE, 24.
    QByteArray body(imageTag, 8);
    body.append(8, '\0');
    for (int p = 0; p < POSITIONS; ++p) {
        // A QMutexLocker given a null mutex does nothing, so a call without a mutex takes no lock.
        QMutexLocker lock(mutex);
        uint16_t id = 0;
        uint16_t index = 0;
        uint8_t *storage = nullptr;
        // The return value picks the case: 0 ends the walk, a negative value skips this position,
        // and a positive value is the value's byte count at `storage`.
        const int16_t size = block.Get_setting(static_cast<uint16_t>(p), &id, &index, &storage);
        // Positions after the first 0 are never visited, even if they would hold settings.
        if (size == 0)
            break;
        if (size < 0)
            continue;
        appendU16(body, id);
        appendU16(body, index);
        appendU16(body, static_cast<uint16_t>(size));
        // The value is copied while the lock is still held, so the bytes come from one consistent
        // read of the element.
        body.append(reinterpret_cast<const char *>(storage), size);
    }

    const TeaMacKey::Words key = TeaMacKey::value();
    TeaMacCtx_t ctx;
    tea_mac_init(ctx, key.data());
    // The terminal takes the length as 16 bits.
    tea_mac_update(ctx, body.constData(), static_cast<uint16_t>(body.size()));
    tea_mac_final(ctx);
    // The MAC comes first and the body follows it, as HEAD_SIZE counts them.
    return tea_mac_bytes(ctx) + body;
}

SettingsImage::ReadResult SettingsImage::readItems(CSystem &block, const QByteArray &data, int offset,
                                                   Source source, QMutex *mutex)
{
    ReadResult result;
    uint16_t firstSkippedId = 0;
    uint16_t firstSkippedSize = 0;
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const int end = data.size();
    // A negative offset reads from the start. An offset at or past the end reads nothing and gives
    // a result of all zeros.
    int at = offset < 0 ? 0 : offset;
    while (at < end) {
        // Fewer than six bytes left cannot hold an item head; four trailing bytes, for example,
        // end the walk as truncated.
        if (end - at < ITEM_HEAD_SIZE) {
            result.truncated = true;
            break;
        }
        const uint16_t id = qFromLittleEndian<uint16_t>(bytes + at);
        const uint16_t index = qFromLittleEndian<uint16_t>(bytes + at + 2);
        const uint16_t size = qFromLittleEndian<uint16_t>(bytes + at + 4);
        const int value = at + ITEM_HEAD_SIZE;
        // The whole value must be present: with 10 bytes after the head and size 12, the item is
        // not applied and the walk stops.
        if (end - value < size) {
            result.truncated = true;
            break;
        }
        {
            QMutexLocker lock(mutex);
            uint8_t *storage = nullptr;
            const uint16_t found = block.Find_setting(id, index, &storage);
            // Only an exact size match is copied; an item of size 2 aimed at a 4-byte element is
            // skipped, not partly written.
            if (found != 0 && found == size) {
                std::copy(bytes + value, bytes + value + size, storage);
                ++result.applied;
            } else {
                // The lock is released before any logging, so log output never runs while the
                // block's mutex is held.
                lock.unlock();
                if (source == Source::BaseDownload) {
                    logDownloadSkipped(id, index, size, found);
                } else if (result.skipped == 0) {
                    firstSkippedId = id;
                    firstSkippedSize = size;
                }
                ++result.skipped;
            }
        }
        // The walk moves past the value even when the item was skipped, so one bad item does not
        // shift the reading of the following ones.
        at = value + size;
    }
    // The single summary line for a settings file is written after the walk, including when the
    // walk ended truncated.
    if (source == Source::SettingsFile && result.skipped > 0)
        logFileSkipped(firstSkippedId, firstSkippedSize, result.skipped - 1);
    return result;
}
