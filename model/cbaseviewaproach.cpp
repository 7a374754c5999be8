/*
 * Turns raw sensor bytes into text. rawValueToString reads a value little-endian by its type code.
 * The base presenter applies it to the first record's own data type. The protected helpers give
 * derived presenters the list check, a zero-extended integer read and a bounded bit test.
 */
#include "cbaseviewaproach.h"

#include "modellog.h"
#include "sensdatatype.h"

#include <QtEndian>
#include <QDebug>
#include <cstring>

void rawValueToString(const uint8_t *raw, uint8_t code, uint8_t size, QString &text)
{
    text.clear();
    if (!raw)
        return;
    const int width = sensDataTypeWidth(code);
    // A type wider than the stored bytes gives empty text; a SENS_U32 value with size 2 is not
    // read.
    if (width > size)
        return;
    switch (code) {
    case SENS_U8:
        text = QString::number(raw[0]);
        break;
    case SENS_U16:
        text = QString::number(qFromLittleEndian<quint16>(raw));
        break;
    case SENS_U32:
        text = QString::number(qFromLittleEndian<quint32>(raw));
        break;
    case SENS_FLOAT:
        text = QString::number(double(qFromLittleEndian<float>(raw)), 'g', 6);
        break;
    case SENS_STRING: {
        // The search is bounded by `size`, so a text with no zero byte takes all `size` bytes.
        const void *end = std::memchr(raw, 0, size);
        const int length = end ? int(static_cast<const uint8_t *>(end) - raw) : int(size);
        text = QString::fromUtf8(reinterpret_cast<const char *>(raw), length);
        break;
    }
    case SENS_BOOL:
        text = raw[0] ? QStringLiteral("1") : QStringLiteral("0");
        break;
    default:
        break;
    }
}

CBaseViewAproach::CBaseViewAproach(QObject *parent)
    : QObject(parent)
{
}

void CBaseViewAproach::getValueText(const QList<const SensInfo_t *> &values, const QList<const SensInfo_t *> &,
                                    QString &valueText, QString &)
{
    if (!hasRecords(values, 1))
        return;
    const SensInfo_t *first = values.first();
    // A null first record clears the text, while a too-short list leaves the caller's text
    // untouched.
    if (!first) {
        valueText.clear();
        return;
    }
    rawValueToString(first->storage, first->dataType, first->size, valueText);
}

void CBaseViewAproach::getResultType(int, uint8_t &resultType)
{
    resultType = SENS_STRING;
}

bool CBaseViewAproach::hasRecords(const QList<const SensInfo_t *> &values, int needed)
{
    if (values.size() >= needed)
        return true;
    qCCritical(lcModel, "size of sensors list must be no menee :) 1");
    return false;
}

uint32_t CBaseViewAproach::readUnsigned(const SensInfo_t *record, int width)
{
    if (!record || !record->storage)
        return 0;
    // A record shorter than `width` is zero-extended: size 1 with width 4 reads one byte into the
    // low eight bits.
    const int n = qMin(width, int(record->size));
    uint32_t value = 0;
    for (int i = 0; i < n; ++i)
        value |= uint32_t(record->storage[i]) << (8 * i);
    return value;
}

bool CBaseViewAproach::bitIsSet(uint32_t value, int bit, int width)
{
    // The range check runs before the shift, so only bits inside `width` (at most 32) are shifted.
    return bit >= 0 && bit < width && ((value >> bit) & 1u);
}
