/*
 * Presenters that map the first record's value to a line's text. The table kind looks up a masked
 * 1-, 2- or 4-byte value, the bit kind picks a set or clear text, the bool kind splits zero from
 * non-zero, and the range kind prints the number or an out-of-range text. All of them read through
 * readUnsigned, so short records are zero-extended. With an empty list they leave valueText as it
 * was, and none of them writes nameText.
 */
#include "cmainviewaproach.h"

namespace {

// The table lookup shared by the three widths; `unknown` is translated by the
// caller so that it stays in the table class's own context.
template <typename T>
void tableText(const QMap<T, QString> &table, T mask, uint32_t raw, const QString &unknown, QString &valueText)
{
    // The cast keeps only T's width of the raw value, and a zero mask means no masking. With a
    // uint16_t mask 0x00FF, raw 0x1234 becomes 0x34; if the table lacks 52, the text is the
    // unknown text followed by " (52)".
    T value = static_cast<T>(raw);
    if (mask != 0)
        value &= mask;
    const auto it = table.constFind(value);
    valueText = it != table.constEnd() ? it.value() : unknown + QStringLiteral(" (%1)").arg(value);
}

} // namespace

// With no table given, every value gets the unknown text.
CMainViewAproach_uint8_t::CMainViewAproach_uint8_t(QObject *parent)
    : CBaseViewAproach(parent)
{
}

CMainViewAproach_uint8_t::CMainViewAproach_uint8_t(const QMap<uint8_t, QString> &table, uint8_t mask,
                                                   QObject *parent)
    : CBaseViewAproach(parent)
    , valueTable(table)
    , valueMask(mask)
{
}

void CMainViewAproach_uint8_t::getValueText(const QList<const SensInfo_t *> &values,
                                            const QList<const SensInfo_t *> &, QString &valueText, QString &)
{
    if (!hasRecords(values, 1))
        return;
    // One byte is read, matching the uint8_t table key.
    tableText(valueTable, valueMask, readUnsigned(values.first(), 1), tr("Неизвестное значение"), valueText);
}

CMainViewAproach_uint16_t::CMainViewAproach_uint16_t(QObject *parent)
    : CBaseViewAproach(parent)
{
}

CMainViewAproach_uint16_t::CMainViewAproach_uint16_t(const QMap<uint16_t, QString> &table, uint16_t mask,
                                                     QObject *parent)
    : CBaseViewAproach(parent)
    , valueTable(table)
    , valueMask(mask)
{
}

void CMainViewAproach_uint16_t::getValueText(const QList<const SensInfo_t *> &values,
                                             const QList<const SensInfo_t *> &, QString &valueText, QString &)
{
    if (!hasRecords(values, 1))
        return;
    // Two bytes are read little-endian for the uint16_t key.
    tableText(valueTable, valueMask, readUnsigned(values.first(), 2), tr("Неизвестное значение"), valueText);
}

CMainViewAproach_uint32_t::CMainViewAproach_uint32_t(QObject *parent)
    : CBaseViewAproach(parent)
{
}

CMainViewAproach_uint32_t::CMainViewAproach_uint32_t(const QMap<uint32_t, QString> &table, uint32_t mask,
                                                     QObject *parent)
    : CBaseViewAproach(parent)
    , valueTable(table)
    , valueMask(mask)
{
}

void CMainViewAproach_uint32_t::getValueText(const QList<const SensInfo_t *> &values,
                                             const QList<const SensInfo_t *> &, QString &valueText, QString &)
{
    if (!hasRecords(values, 1))
        return;
    // Four bytes are read little-endian for the uint32_t key.
    tableText(valueTable, valueMask, readUnsigned(values.first(), 4), tr("Неизвестное значение"), valueText);
}

CMainBitViewAproach_uint8_t::CMainBitViewAproach_uint8_t(QObject *parent)
    : CBaseViewAproach(parent)
{
}

CMainBitViewAproach_uint8_t::CMainBitViewAproach_uint8_t(const QString &setText, const QString &clearText,
                                                         uint8_t bit, QObject *parent)
    : CBaseViewAproach(parent)
    , textIfSet(setText)
    , textIfClear(clearText)
    , bitNumber(bit)
{
}

void CMainBitViewAproach_uint8_t::getValueText(const QList<const SensInfo_t *> &values,
                                               const QList<const SensInfo_t *> &, QString &valueText, QString &)
{
    if (!hasRecords(values, 1))
        return;
    // A bit number of 8 or more always gives the clear text.
    valueText = bitIsSet(readUnsigned(values.first(), 1), bitNumber, 8) ? textIfSet : textIfClear;
}

CMainBitViewAproach_uint16_t::CMainBitViewAproach_uint16_t(QObject *parent)
    : CBaseViewAproach(parent)
{
}

CMainBitViewAproach_uint16_t::CMainBitViewAproach_uint16_t(const QString &setText, const QString &clearText,
                                                           uint8_t bit, QObject *parent)
    : CBaseViewAproach(parent)
    , textIfSet(setText)
    , textIfClear(clearText)
    , bitNumber(bit)
{
}

void CMainBitViewAproach_uint16_t::getValueText(const QList<const SensInfo_t *> &values,
                                                const QList<const SensInfo_t *> &, QString &valueText, QString &)
{
    if (!hasRecords(values, 1))
        return;
    // Bits 0 to 15 are tested; any other bit number gives the clear text.
    valueText = bitIsSet(readUnsigned(values.first(), 2), bitNumber, 16) ? textIfSet : textIfClear;
}

CMainBitViewAproach_uint32_t::CMainBitViewAproach_uint32_t(QObject *parent)
    : CBaseViewAproach(parent)
{
}

CMainBitViewAproach_uint32_t::CMainBitViewAproach_uint32_t(const QString &setText, const QString &clearText,
                                                           uint8_t bit, QObject *parent)
    : CBaseViewAproach(parent)
    , textIfSet(setText)
    , textIfClear(clearText)
    , bitNumber(bit)
{
}

void CMainBitViewAproach_uint32_t::getValueText(const QList<const SensInfo_t *> &values,
                                                const QList<const SensInfo_t *> &, QString &valueText, QString &)
{
    if (!hasRecords(values, 1))
        return;
    // Bits 0 to 31 are tested; any other bit number gives the clear text.
    valueText = bitIsSet(readUnsigned(values.first(), 4), bitNumber, 32) ? textIfSet : textIfClear;
}

// The zero text comes first in the arguments.
CMainViewAproachBool::CMainViewAproachBool(const QString &zeroText, const QString &nonZeroText, QObject *parent)
    : CBaseViewAproach(parent)
    , textIfNonZero(nonZeroText)
    , textIfZero(zeroText)
{
}

void CMainViewAproachBool::getValueText(const QList<const SensInfo_t *> &values, const QList<const SensInfo_t *> &,
                                        QString &valueText, QString &)
{
    if (!hasRecords(values, 1))
        return;
    // Only the first byte is read, so a wider record whose low byte is 0 shows the zero text.
    valueText = readUnsigned(values.first(), 1) != 0 ? textIfNonZero : textIfZero;
}

CMainRangeViewAproach_uint8_t::CMainRangeViewAproach_uint8_t(uint8_t min, uint8_t max, const QString &outOfRange,
                                                             QObject *parent)
    : CBaseViewAproach(parent)
    , minValue(min)
    , maxValue(max)
    , outOfRangeText(outOfRange)
{
}

void CMainRangeViewAproach_uint8_t::getValueText(const QList<const SensInfo_t *> &values,
                                                 const QList<const SensInfo_t *> &, QString &valueText, QString &)
{
    if (!hasRecords(values, 1))
        return;
    const uint32_t v = readUnsigned(values.first(), 1);
    // Both bounds are inclusive. With min 10 and max 20, 20 prints "20" and 21 gives the
    // out-of-range text. A minimum above the maximum makes every value out of range.
    valueText = v >= minValue && v <= maxValue ? QString::number(v) : outOfRangeText;
}
