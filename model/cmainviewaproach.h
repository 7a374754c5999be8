// The generic presenter bases: value tables over 8, 16 and 32 bits, one bit of
// an 8, 16 or 32-bit value, zero/non-zero, and an 8-bit range.
#pragma once

#include "cbaseviewaproach.h"

#include <QMap>

// Looks the first value up in `valueTable` (after `valueMask`, when non-zero);
// a value without an entry shows "Неизвестное значение (<value>)".
class CMainViewAproach_uint8_t : public CBaseViewAproach {
    Q_OBJECT
public:
    explicit CMainViewAproach_uint8_t(QObject *parent = nullptr);
    CMainViewAproach_uint8_t(const QMap<uint8_t, QString> &table, uint8_t mask, QObject *parent);
    void getValueText(const QList<const SensInfo_t *> &values, const QList<const SensInfo_t *> &extraValues,
                      QString &valueText, QString &nameText) override;

    QMap<uint8_t, QString> valueTable;
    uint8_t valueMask = 0;
};

class CMainViewAproach_uint16_t : public CBaseViewAproach {
    Q_OBJECT
public:
    explicit CMainViewAproach_uint16_t(QObject *parent = nullptr);
    CMainViewAproach_uint16_t(const QMap<uint16_t, QString> &table, uint16_t mask, QObject *parent);
    void getValueText(const QList<const SensInfo_t *> &values, const QList<const SensInfo_t *> &extraValues,
                      QString &valueText, QString &nameText) override;

    QMap<uint16_t, QString> valueTable;
    uint16_t valueMask = 0;
};

class CMainViewAproach_uint32_t : public CBaseViewAproach {
    Q_OBJECT
public:
    explicit CMainViewAproach_uint32_t(QObject *parent = nullptr);
    CMainViewAproach_uint32_t(const QMap<uint32_t, QString> &table, uint32_t mask, QObject *parent);
    void getValueText(const QList<const SensInfo_t *> &values, const QList<const SensInfo_t *> &extraValues,
                      QString &valueText, QString &nameText) override;

    QMap<uint32_t, QString> valueTable;
    uint32_t valueMask = 0;
};

// Shows `textIfSet` or `textIfClear` by bit `bitNumber` (0 = least significant)
// of the first value; a bit outside the value reads as clear.
class CMainBitViewAproach_uint8_t : public CBaseViewAproach {
    Q_OBJECT
public:
    explicit CMainBitViewAproach_uint8_t(QObject *parent = nullptr);
    CMainBitViewAproach_uint8_t(const QString &setText, const QString &clearText, uint8_t bit, QObject *parent);
    void getValueText(const QList<const SensInfo_t *> &values, const QList<const SensInfo_t *> &extraValues,
                      QString &valueText, QString &nameText) override;

    QString textIfSet;
    QString textIfClear;
    uint8_t bitNumber = 0;
};

class CMainBitViewAproach_uint16_t : public CBaseViewAproach {
    Q_OBJECT
public:
    explicit CMainBitViewAproach_uint16_t(QObject *parent = nullptr);
    CMainBitViewAproach_uint16_t(const QString &setText, const QString &clearText, uint8_t bit, QObject *parent);
    void getValueText(const QList<const SensInfo_t *> &values, const QList<const SensInfo_t *> &extraValues,
                      QString &valueText, QString &nameText) override;

    QString textIfSet;
    QString textIfClear;
    uint8_t bitNumber = 0;
};

class CMainBitViewAproach_uint32_t : public CBaseViewAproach {
    Q_OBJECT
public:
    explicit CMainBitViewAproach_uint32_t(QObject *parent = nullptr);
    CMainBitViewAproach_uint32_t(const QString &setText, const QString &clearText, uint8_t bit, QObject *parent);
    void getValueText(const QList<const SensInfo_t *> &values, const QList<const SensInfo_t *> &extraValues,
                      QString &valueText, QString &nameText) override;

    QString textIfSet;
    QString textIfClear;
    uint8_t bitNumber = 0;
};

// Zero or non-zero first byte; note that the text for zero comes first.
class CMainViewAproachBool : public CBaseViewAproach {
    Q_OBJECT
public:
    CMainViewAproachBool(const QString &zeroText, const QString &nonZeroText, QObject *parent);
    void getValueText(const QList<const SensInfo_t *> &values, const QList<const SensInfo_t *> &extraValues,
                      QString &valueText, QString &nameText) override;

    QString textIfNonZero;
    QString textIfZero;
};

// The first byte in decimal while it lies in [minValue, maxValue], else `outOfRangeText`.
class CMainRangeViewAproach_uint8_t : public CBaseViewAproach {
    Q_OBJECT
public:
    CMainRangeViewAproach_uint8_t(uint8_t min, uint8_t max, const QString &outOfRange, QObject *parent);
    void getValueText(const QList<const SensInfo_t *> &values, const QList<const SensInfo_t *> &extraValues,
                      QString &valueText, QString &nameText) override;

    uint8_t minValue = 0;
    uint8_t maxValue = 0;
    QString outOfRangeText;
};
