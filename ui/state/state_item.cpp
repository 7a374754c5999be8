/*
 * Turns the raw bytes a descriptor points at into the cell's display text when the view asks for
 * it. valueData decides from the kind and data type how many bytes to read. It copies them under
 * the mutex into a zeroed buffer and then converts the copy to a number, a date, one of two texts,
 * a string, hex, or a code name. Helper functions map one-byte codes to names, with dashes for any
 * code they lack.
 */
#include "state_item.h"

#include "calendartime.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

const char dashes[] = "---";

// Width of a number of this data type; other codes read nothing.
int numberWidth(uint8_t dataType)
{
    switch (dataType) {
    case 1:
    case 7:
        return 1;
    case 2:
        return 2;
    case 3:
    case 4:
        return 4;
    case 8:
        return 8;
    default:
        return 0;
    }
}

QString substitutionText(uint8_t code)
{
    switch (code) {
    case 0:
        return QObject::tr("неизвестно");
    case 1:
        return QObject::tr("норма");
    case 2:
        return QObject::tr("подмена");
    case 3:
        return QObject::tr("множественная подмена");
    default:
        return QString::fromLatin1(dashes);
    }
}

QString accessTechText(uint8_t code)
{
    switch (code) {
    case 0:
        return QObject::tr("GSM");
    case 1:
        return QObject::tr("Unknown (reset state)");
    case 2:
        return QObject::tr("UTRAN");
    case 3:
        return QObject::tr("GSM w/EGPRS");
    case 4:
        return QObject::tr("UTRAN w/HSDPA");
    case 5:
        return QObject::tr("UTRAN w/HSUPA");
    case 6:
        return QObject::tr("UTRAN w/HSDPA and w/HSUPA");
    case 7:
        return QObject::tr("E-UTRAN");
    default:
        return QString::fromLatin1(dashes);
    }
}

QString linkText(uint8_t code)
{
    switch (code) {
    case 0:
        return QObject::tr("нет связи");
    case 1:
        return QObject::tr("на связи");
    case 2:
        return QObject::tr("отключен(а) в настройках");
    default:
        return QString::fromLatin1(dashes);
    }
}

} // namespace

State_item::State_item(const QString &title) : title(title) {}

State_item::State_item(const StateItemDescr_t &descr, QMutex *mutex) : m_descr(descr), m_mutex(mutex) {}

QVariant State_item::data(int role) const
{
    // Role 255 is answered from the item's own stored data; every role other than display and edit
    // gives an empty variant.
    if (role == 255)
        return QStandardItem::data(role);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    // Cells with no bound storage show title. The descriptor constructor leaves title empty, so an
    // unbound value cell shows nothing.
    if (!m_descr.value)
        return title;
    return valueData();
}

QVariant State_item::valueData() const
{
    const StateItemDescr_t &d = m_descr;
    int want = 0;
    switch (d.kind) {
    case StateItemDescr_t::KindNumber:
    case StateItemDescr_t::KindTwoTexts:
        want = numberWidth(d.data_type);
        break;
    case StateItemDescr_t::KindDateTime:
        want = 4;
        break;
    case StateItemDescr_t::KindText:
    case StateItemDescr_t::KindHex:
        want = std::max<int>(d.length, 0);
        break;
    case StateItemDescr_t::KindSubstitution:
    case StateItemDescr_t::KindAccessTech:
    case StateItemDescr_t::KindLink:
        want = 1;
        break;
    default:
        return QVariant();
    }

    // Bytes past the storage read as zero.
    uchar raw[256] = {};
    // The read is capped by the storage size and the buffer. For example, text of length 49 over
    // 32 bytes of storage reads 32 bytes, and data type 3 over 2 bytes of storage reads those 2
    // bytes with the upper bytes left zero.
    const int n = std::min<int>({want, d.storage_size, static_cast<int>(sizeof raw)});
    if (n > 0) {
        // The lock is held only for the copy; all conversions below work on the local buffer.
        QMutexLocker lock(m_mutex);
        std::memcpy(raw, d.value, static_cast<size_t>(n));
    }

    switch (d.kind) {
    case StateItemDescr_t::KindNumber:
        switch (d.data_type) {
        case 1:
        case 7:
            return int(raw[0]);
        case 2:
            return int(qFromLittleEndian<quint16>(raw));
        case 3:
            return uint(qFromLittleEndian<quint32>(raw));
        case 4: {
            const float f = qFromLittleEndian<float>(raw);
            // Zero is returned as the integer 0, and -150.0 shows a translated error text instead
            // of the number.
            if (f == 0.0f)
                return 0;
            if (f == -150.0f)
                return QObject::tr("ошибка");
            return f;
        }
        case 8: {
            const quint64 v = qFromLittleEndian<quint64>(raw);
            if (v == 0)
                return 0;
            return qulonglong(v);
        }
        default:
            return 0;
        }
    case StateItemDescr_t::KindDateTime: {
        CalendarTime_t t;
        // The 4 bytes are seconds since the Unix epoch. They are split by unixToDateTime, and the
        // result is built as local time.
        unixToDateTime(t, qFromLittleEndian<quint32>(raw));
        return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second), Qt::LocalTime);
    }
    case StateItemDescr_t::KindTwoTexts: {
        bool nonZero = false;
        switch (d.data_type) {
        case 1:
        case 7:
            nonZero = raw[0] != 0;
            break;
        case 2:
            nonZero = qFromLittleEndian<quint16>(raw) != 0;
            break;
        case 3:
            nonZero = qFromLittleEndian<quint32>(raw) != 0;
            break;
        case 4:
            // A float counts as on only when it is above zero, so negative values show text2.
            nonZero = qFromLittleEndian<float>(raw) > 0.0f;
            break;
        case 8:
            nonZero = qFromLittleEndian<quint64>(raw) != 0;
            break;
        default:
            return QString::fromLatin1(dashes);
        }
        return nonZero ? d.text1 : d.text2;
    }
    case StateItemDescr_t::KindText: {
        const auto *text = reinterpret_cast<const char *>(raw);
        // The string stops at the first NUL byte or after n bytes, whichever comes first.
        return QString::fromLocal8Bit(text, static_cast<int>(strnlen(text, static_cast<size_t>(n))));
    }
    case StateItemDescr_t::KindHex: {
        // The bytes are stored least significant first, so they are reversed: bytes 0x01 0xAB show
        // as "AB01".
        QByteArray reversed;
        for (int i = n - 1; i >= 0; --i)
            reversed.append(static_cast<char>(raw[i]));
        return QString::fromLatin1(reversed.toHex().toUpper());
    }
    default:
        break;
    }

    // The substitution, access technology and link kinds are decoded only for data type 1; any
    // other type shows dashes.
    if (d.data_type != 1)
        return QString::fromLatin1(dashes);
    if (d.kind == StateItemDescr_t::KindSubstitution)
        return substitutionText(raw[0]);
    if (d.kind == StateItemDescr_t::KindAccessTech)
        return accessTechText(raw[0]);
    return linkText(raw[0]);
}
