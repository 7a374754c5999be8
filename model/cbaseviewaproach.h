// The base of the value presenters, which turn state values into a line's text,
// and the generic formatter of one raw value by its data type.
#pragma once

#include "iobjdataexchange.h"

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>

// The text of the value at `raw` by its SensDataType_t code, reading at most
// `size` bytes: a text stops at its first zero byte or after `size` bytes; a
// number wider than `size`, a null pointer and the codes without a format
// (raw, 64-bit, undefined) give the empty text.
void rawValueToString(const uint8_t *raw, uint8_t code, uint8_t size, QString &text);

class CBaseViewAproach : public QObject {
    Q_OBJECT
public:
    explicit CBaseViewAproach(QObject *parent = nullptr);

    // Writes `valueText` (and, for some presenters, `nameText`) from `values`;
    // a text a presenter does not write keeps what the caller put there.
    // `extraValues` is handed on but read by no presenter.
    virtual void getValueText(const QList<const SensInfo_t *> &values, const QList<const SensInfo_t *> &extraValues,
                              QString &valueText, QString &nameText);
    // Every presenter's result is a text (SensDataType_t 5).
    virtual void getResultType(int unused, uint8_t &resultType);

protected:
    // Logs the short-list line and answers false when `values` holds fewer
    // than `needed` records.
    static bool hasRecords(const QList<const SensInfo_t *> &values, int needed);
    // The first min(width, record size) bytes of the record's value,
    // little-endian and zero-extended; nothing to read gives 0.
    static uint32_t readUnsigned(const SensInfo_t *record, int width);
    // Bit `bit` of `value` when it lies inside `width` bits; any other bit reads as clear.
    static bool bitIsSet(uint32_t value, int bit, int width);
};
