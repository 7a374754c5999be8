/*
 * Reads a preferences file that SettingsSaver's two marks identify: a quint32 entry count follows
 * the marks, then for each entry a key, a quint32 variant type, a qint8 null flag and the value.
 * typeAllowed checks each entry's head against its key before readValue decodes it. Only the plain
 * types readValue knows are ever decoded, so no nested variant is built. Entries collect in a
 * local hash and reach the caller only after the last entry and the final stream status check
 * succeed.
 */
#include "preferencesreader.h"

#include "settingssaver.h"

#include <QDataStream>

namespace {

// Any of the five numeric variant types. The older device type key accepts each of them.
bool isNumber(int type)
{
    return type == QVariant::Int || type == QVariant::UInt || type == QVariant::LongLong
           || type == QVariant::ULongLong || type == QVariant::Double;
}

bool isPlain(int type)
{
    return isNumber(type) || type == QVariant::Bool || type == QVariant::String || type == QVariant::ByteArray;
}

// The value of one entry, read as the plain type its head named.
bool readValue(QDataStream& in, int type, QVariant& value)
{
    // Each type reads its fixed-width stream form. A short stream leaves the zero or empty start
    // value but sets the status, which the final return reports. Types outside these eight return
    // false at once.
    switch (type) {
    case QVariant::Bool: {
        // Bool travels as one signed byte, and any non-zero byte reads as true.
        qint8 v = 0;
        in >> v;
        value = QVariant(v != 0);
        break;
    }
    case QVariant::Int: {
        qint32 v = 0;
        in >> v;
        value = QVariant(int(v));
        break;
    }
    case QVariant::UInt: {
        quint32 v = 0;
        in >> v;
        value = QVariant(uint(v));
        break;
    }
    case QVariant::LongLong: {
        qint64 v = 0;
        in >> v;
        value = QVariant(qlonglong(v));
        break;
    }
    case QVariant::ULongLong: {
        quint64 v = 0;
        in >> v;
        value = QVariant(qulonglong(v));
        break;
    }
    case QVariant::Double: {
        double v = 0;
        in >> v;
        value = QVariant(v);
        break;
    }
    case QVariant::String: {
        QString v;
        in >> v;
        value = QVariant(v);
        break;
    }
    case QVariant::ByteArray: {
        QByteArray v;
        in >> v;
        value = QVariant(v);
        break;
    }
    default:
        return false;
    }
    return in.status() == QDataStream::Ok;
}

} // namespace

bool PreferencesReader::typeAllowed(const QString& key, int type)
{
    static const QHash<QString, int> typeOfKey{
        {QStringLiteral("ip"), QVariant::String},
        {QStringLiteral("tcpPort"), QVariant::Int},
        {QStringLiteral("tcpSelected"), QVariant::Bool},
        {QStringLiteral("devType"), QVariant::Int},
        {QStringLiteral("selected_language"), QVariant::Int},
        {QStringLiteral("comPort"), QVariant::String},
        {QStringLiteral("configuratorSettings"), QVariant::ByteArray},
        {QStringLiteral("factoryPin"), QVariant::String},
        {QStringLiteral("tea_mac_key"), QVariant::String},
    };
    if (key == QLatin1String("Dev_type"))
        return isNumber(type);
    const auto it = typeOfKey.constFind(key);
    if (it != typeOfKey.constEnd())
        return type == it.value();
    return isPlain(type);
}

PreferencesReader::Result PreferencesReader::read(const QByteArray& bytes, QHash<QString, QVariant>& entries)
{
    if (bytes.size() > kMaxFileSize)
        return TooLarge;
    QDataStream in(bytes);
    quint32 first = 0;
    quint32 second = 0;
    in >> first >> second;
    if (in.status() != QDataStream::Ok || first != SettingsSaver::FirstMark || second != SettingsSaver::SecondMark)
        return Foreign;
    quint32 count = 0;
    in >> count;
    QHash<QString, QVariant> read;
    // Nothing is reserved from the file's count: entries are read one at a time, and once the
    // bytes run out the status check ends the read. With a count of 1000 and two entries' bytes,
    // the third key read fails and the result is Damaged.
    for (quint32 i = 0; i < count; ++i) {
        QString key;
        in >> key;
        quint32 type = 0;
        qint8 null = 0;
        in >> type >> null;
        if (in.status() != QDataStream::Ok || !typeAllowed(key, int(type)))
            return Damaged;
        QVariant value;
        if (!readValue(in, int(type), value))
            return Damaged;
        // A key that appears twice keeps its last value.
        read.insert(key, value);
    }
    if (in.status() != QDataStream::Ok)
        return Damaged;
    entries = read;
    return Read;
}
