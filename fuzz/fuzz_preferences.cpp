// Feeds arbitrary bytes to the preferences reader: it must never crash, and
// whatever it takes holds only the types the keys may have and reads back
// to the same entries, types and values once written out again.
#include "preferencesreader.h"
#include "settingssaver.h"

#include <QBuffer>
#include <QDataStream>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

QByteArray written(const QHash<QString, QVariant> &entries)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << SettingsSaver::FirstMark << SettingsSaver::SecondMark << quint32(entries.size());
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
        out << it.key() << it.value();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QHash<QString, QVariant> entries;
    if (PreferencesReader::read(bytes, entries) != PreferencesReader::Read) {
        if (!entries.isEmpty())
            __builtin_trap();
        return 0;
    }
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        if (!PreferencesReader::typeAllowed(it.key(), int(it.value().type())))
            __builtin_trap();
    }
    QHash<QString, QVariant> again;
    if (PreferencesReader::read(written(entries), again) != PreferencesReader::Read || again.size() != entries.size())
        __builtin_trap();
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        const auto back = again.constFind(it.key());
        if (back == again.constEnd() || back.value().type() != it.value().type())
            __builtin_trap();
        // A NaN never equals itself; every other value comes back as it was.
        const bool nan = it.value().type() == QVariant::Double && std::isnan(it.value().toDouble());
        if (!nan && back.value() != it.value())
            __builtin_trap();
    }
    return 0;
}
