/*
 * Reads the record's text fields and copies the record to and from its 57 raw bytes, which match
 * its memory layout.
 */
#include "tdevicetoconfiginfo.h"

#include <cstring>

namespace {

QString fieldText(const uint8_t *field, int size)
{
    const auto *chars = reinterpret_cast<const char *>(field);
    int length = 0;
    // A field without a zero byte yields all its bytes, 16 or 40.
    while (length < size && chars[length] != '\0')
        ++length;
    return QString::fromUtf8(chars, length);
}

} // namespace

QString TDeviceToConfigInfo::firstName() const
{
    return fieldText(firstText, int(sizeof firstText));
}

QString TDeviceToConfigInfo::secondName() const
{
    return fieldText(secondText, int(sizeof secondText));
}

QByteArray TDeviceToConfigInfo::toBytes() const
{
    return QByteArray(reinterpret_cast<const char *>(this), kSize);
}

bool TDeviceToConfigInfo::fromBytes(const char *data, int size)
{
    if (data == nullptr || size < kSize)
        return false;
    std::memcpy(firstText, data, sizeof firstText);
    std::memcpy(secondText, data + sizeof firstText, sizeof secondText);
    // The tag is the last byte, at offset 56, after the 16 and 40 text bytes.
    tag = uint8_t(data[kSize - 1]);
    return true;
}

bool operator==(const TDeviceToConfigInfo &a, const TDeviceToConfigInfo &b)
{
    // Compares all 57 bytes, so bytes after a terminating zero count too.
    return std::memcmp(&a, &b, TDeviceToConfigInfo::kSize) == 0;
}
