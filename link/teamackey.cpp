/*
 * Keeps the MAC key in a function-local static guarded by a mutex, so reads and writes from
 * different threads see whole keys; setFromText and resetToDefault both go through setValue.
 */
#include "teamackey.h"

#include <QMutex>
#include <QMutexLocker>

#include <cctype>

namespace {

// Default of the setting "tea_mac_key": 4B454C4D 5A4B5445 414D4143 4B455931.
constexpr TeaMacKey::Words kDefaultKey = {0x4B454C4Du, 0x5A4B5445u, 0x414D4143u, 0x4B455931u};

QMutex &keyMutex()
{
    static QMutex m;
    return m;
}

TeaMacKey::Words &currentKey()
{
    static TeaMacKey::Words key = kDefaultKey;
    return key;
}

} // namespace

TeaMacKey::Words TeaMacKey::value()
{
    QMutexLocker lock(&keyMutex());
    return currentKey();
}

TeaMacKey::Words TeaMacKey::defaultValue()
{
    return kDefaultKey;
}

void TeaMacKey::setValue(const Words &key)
{
    QMutexLocker lock(&keyMutex());
    currentKey() = key;
}

bool TeaMacKey::setFromText(const QString &text)
{
    const QString digits = text.trimmed();
    if (digits.size() != 32)
        return false;
    for (const QChar c : digits) {
        // A non-ASCII character is replaced by a non-hex letter so that it fails the check.
        if (!isxdigit(c.unicode() < 128 ? c.toLatin1() : 'x'))
            return false;
    }
    Words key{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // Eight digits per word, the first eight forming word 0.
        key[size_t(i)] = digits.mid(i * 8, 8).toUInt(&ok, 16);
        if (!ok)
            return false;
    }
    setValue(key);
    return true;
}

void TeaMacKey::resetToDefault()
{
    setValue(kDefaultKey);
}
