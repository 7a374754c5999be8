/*
 * Presenters that turn reefer unit state values into text. The table presenters fill valueTable
 * with code-to-text pairs in their constructors, on an unsigned 8-bit or 16-bit base. The bit
 * presenters hand two texts and bit 0 to their base. The sensor and alarm code presenters override
 * getValueText and read raw bytes through base helpers, keeping only what their constructors
 * store.
 */
#include "reeferviewaproach.h"

IBoxModeViewAproach::IBoxModeViewAproach(QObject *parent)
    : CMainViewAproach_uint8_t(parent)
{
    // Only mode codes 0 to 7 get a text here; any other code is left to the base class lookup.
    valueTable = {
        {0, tr("Питание выключено")}, {1, tr("Охлаждение")}, {2, tr("Нагрев")}, {3, tr("Разморозка")},
        {4, tr("Предрейсовый")},      {5, tr("Сон")},        {6, tr("Резерв")}, {7, tr("Недействительный")},
    };
}

IBoxAlarmTypeViewAproach::IBoxAlarmTypeViewAproach(QObject *parent)
    : CMainViewAproach_uint8_t(parent)
{
    const QMap<int, QString> named {
        {0, tr("Level 0 Alarm (Log-Stored / Routine Maintenance Required)")},
        {1, tr("Level 1 Alarm (Low Fuel)")},
        {2, tr("Level 2 Alarm (Maintenance Past Due)")},
        {7, tr("Level 7 Alarm (Check / Immediate Attention Required)")},
        {14, tr("Level 14 Alarm (Shutdown or Catastrophic System Failure)")},
    };
    const QString reserved = tr("Level %1 Alarm (Reserved for Future Use)");
    // Code 0 means no alarm, so level L is stored under code L+1. For example, level 7 becomes
    // code 8 and gets its named text, while level 3 becomes code 4 and gets the reserved text
    // formatted with 3. The codes run up to 15.
    valueTable.insert(0, tr("No Alarm"));
    for (int level = 0; level <= 14; ++level)
        valueTable.insert(uint8_t(level + 1), named.value(level, reserved.arg(level)));
}

IBoxActiveZonesViewAproach::IBoxActiveZonesViewAproach(QObject *parent)
    : CMainViewAproach_uint8_t(parent)
{
    valueTable.insert(0, tr("Не указано"));
    // Zone codes 1 to 15 show as their own number; code 0 has its own text.
    for (uint8_t zone = 1; zone <= 15; ++zone)
        valueTable.insert(zone, QString::number(zone));
}

IBoxDoorViewAproach::IBoxDoorViewAproach(QObject *parent)
    : CMainBitViewAproach_uint8_t(tr("Открыта"), tr("Закрыта"), 0, parent)
{
}

IBoxWorkModeViewAproach::IBoxWorkModeViewAproach(QObject *parent)
    : CMainBitViewAproach_uint8_t(tr("Непрерывный"), tr("Циклический"), 0, parent)
{
}

IBoxDiselModeViewAproach::IBoxDiselModeViewAproach(QObject *parent)
    : CMainBitViewAproach_uint8_t(tr("Дизель"), tr("Электро"), 0, parent)
{
}

IBoxEngineModeViewAproach::IBoxEngineModeViewAproach(QObject *parent)
    : CMainBitViewAproach_uint8_t(tr("Включен"), tr("Выключен"), 0, parent)
{
}

IQFreezeConfViewAproach::IQFreezeConfViewAproach(QObject *parent)
    : CMainViewAproach_uint16_t(parent)
{
    valueTable = {{1, tr("Start/Stop - режим с остановкой двигателя")}, {2, tr("режим постоянной работы")}};
}

IQFreezeDevTypeViewAproach::IQFreezeDevTypeViewAproach(QObject *parent)
    : CMainViewAproach_uint16_t(parent)
{
    valueTable = {
        {0, tr("Без функционала регистратора")},
        {1, tr("Двухдатчиковый регистратор")},
        {2, tr("Шестидатчиковый регистратор")},
    };
}

IQFreezeStateViewAproach::IQFreezeStateViewAproach(QObject *parent)
    : CMainViewAproach_uint16_t(parent)
{
    valueTable = {{1, tr("Двигатель выключен")}, {2, tr("Нагрев")}};
}

IqFreezeDoorStateViewAproach::IqFreezeDoorStateViewAproach(QObject *parent)
    : CMainBitViewAproach_uint8_t(tr("Открыта"), tr("Закрыта"), 0, parent)
{
}

IqFreezeErrorViewAproach::IqFreezeErrorViewAproach(QObject *parent)
    : CMainBitViewAproach_uint8_t(tr("Ошибка"), tr("Нет ошибки"), 0, parent)
{
}

IBoxDigitSensViewAproach::IBoxDigitSensViewAproach(uint8_t sensor, QObject *parent)
    : CBaseViewAproach(parent)
    , sensorNumber(sensor)
{
}

// Reads one byte from the first record. The sensor number picks two bit positions: 7-n decides
// whether the sensor is enabled, and 3-n gives its 0 or 1 state. With sensorNumber 1 these are
// bits 6 and 2. When hasRecords rejects the list, valueText is left untouched.
void IBoxDigitSensViewAproach::getValueText(const QList<const SensInfo_t *> &values,
                                            const QList<const SensInfo_t *> &, QString &valueText, QString &)
{
    if (!hasRecords(values, 1))
        return;
    const uint32_t v = readUnsigned(values.first(), 1);
    const int n = sensorNumber;
    if (!bitIsSet(v, 7 - n, 8)) {
        valueText = tr("Датчик отключен");
        return;
    }
    valueText = bitIsSet(v, 3 - n, 8) ? QStringLiteral("1") : QStringLiteral("0");
}

IBoxAnalogSensViewAproach::IBoxAnalogSensViewAproach(uint8_t sensor, QObject *parent)
    : CBaseViewAproach(parent)
    , sensorNumber(sensor)
{
}

// The enable byte comes from the second record, at bit 7-n, and the value comes from the first
// record's raw storage. When the first record is null, null storage and size 0 are passed to
// rawValueToString.
void IBoxAnalogSensViewAproach::getValueText(const QList<const SensInfo_t *> &values,
                                             const QList<const SensInfo_t *> &, QString &valueText, QString &)
{
    if (!hasRecords(values, 2))
        return;
    if (!bitIsSet(readUnsigned(values.at(1), 1), 7 - int(sensorNumber), 8)) {
        valueText = tr("Датчик отключен");
        return;
    }
    const SensInfo_t *sensor = values.first();
    rawValueToString(sensor ? sensor->storage : nullptr, 4, sensor ? sensor->size : 0, valueText);
}

IBoxAlarmCodeViewAproach::IBoxAlarmCodeViewAproach(CBaseViewAproach *names, QObject *parent)
    : CBaseViewAproach(parent)
    , namePresenter(names)
{
}

// Reads the code as one byte and asks namePresenter for the name, writing it into a local string
// while nameText passes straight through. An empty result, or no presenter at all, falls back to
// the unknown-value text, so code 5 with the name X reads "5 (X)".
void IBoxAlarmCodeViewAproach::getValueText(const QList<const SensInfo_t *> &values,
                                            const QList<const SensInfo_t *> &extraValues, QString &valueText,
                                            QString &nameText)
{
    if (!hasRecords(values, 1))
        return;
    const uint32_t code = readUnsigned(values.first(), 1);
    QString name;
    if (namePresenter)
        namePresenter->getValueText(values, extraValues, name, nameText);
    if (name.isEmpty())
        name = tr("Неизвестное значение");
    valueText = QString::number(code) + QStringLiteral(" (") + name + QLatin1Char(')');
}
