/*
 * Gives each presenter of the recorder its texts. The table presenters fill valueTable with
 * code-to-text pairs once the base constructor has run. The bit presenters pass a set text, a
 * clear text and the bit to read to their bit base class. tPrintMuliSensorViewAproach alone writes
 * both the name and the value, building them from four records and the input's configuration code.
 * The base classes choose which text a read value gets.
 */
#include "tprintviewaproach.h"

#include "modellog.h"

#include <QDebug>

// This constructor hands the base an empty table and 0, so the table assigned in the body is the
// one in force once construction ends.
ComStateViewAproach::ComStateViewAproach(QObject *parent)
    : CMainViewAproach_uint8_t(QMap<uint8_t, QString>(), 0, parent)
{
    valueTable = {{0, tr("Не найден")}, {1, tr("Найден")}, {2, tr("Отключен в настройках")}};
}

tPrintDsrStateAproach::tPrintDsrStateAproach(QObject *parent)
    : CMainViewAproach_uint16_t(parent)
{
    valueTable = {
        {0, tr("System in initialization")},
        {1, tr("Serial port not configured to work with VPRS")},
        {2, tr("Variables value are valid")},
        {3, tr("Timeout, variable not refreshed for more than 30 seconds ")},
    };
}

tPrintDsrModeViewAproach::tPrintDsrModeViewAproach(QObject *parent)
    : CMainViewAproach_uint8_t(parent)
{
    // Codes 3 and 6 share the text "Not used", and 255 stands apart from the run 0 to 10.
    valueTable = {
        {0, tr("Off")},
        {1, tr("Heat")},
        {2, tr("Cool")},
        {3, tr("Not used")},
        {4, tr("Cycle")},
        {5, tr("Idle")},
        {6, tr("Not used")},
        {7, tr("Defrost")},
        {8, tr("Idle_C")},
        {9, tr("Idle_H")},
        {10, tr("Winter defrost")},
        {255, tr("Zone 1 disable")},
    };
}

tPrintDsrInxConfigAproach::tPrintDsrInxConfigAproach(QObject *parent)
    : CMainViewAproach_uint16_t(parent)
{
    // These codes are the same ones tPrintMuliSensorViewAproach::getValueText switches on: 1 to 4
    // are state bits, 5 and 6 are sensor values, and 7 is Reefer.
    valueTable = {
        {0, tr("Disabled")},
        {1, tr("Switch (ON/OFF)")},
        {2, tr("State (OPEN/CLOSE)")},
        {3, tr("Open door (OPEN/CLOSE)")},
        {4, tr("Defrost (ON/OFF)")},
        {5, tr("TK NTC")},
        {6, tr("Humidity sensor")},
        {7, tr("Reefer")},
    };
}

tPrintDsrStatusViewAproach::tPrintDsrStatusViewAproach(QObject *parent)
    : CMainViewAproach_uint8_t(parent)
{
    valueTable = {
        {0, tr("Turned off by the key")},
        {1, tr("Evacuation mode")},
        {2, tr("Manual off")},
        {3, tr("Alarm off")},
        {4, tr("On, null")},
        {5, tr("On, heat or cool")},
        {6, tr("Defrost")},
        {7, tr("Winter defrost")},
    };
}

// Reads bit `bit` of a 32-bit value and passes the texts "1" and "0" to the bit base class.
tPrintDOutStateAproach::tPrintDOutStateAproach(uint8_t bit, QObject *parent)
    : CMainBitViewAproach_uint32_t(tr("1"), tr("0"), bit, parent)
{
}

tPrintDsrInputViewAproach::tPrintDsrInputViewAproach(uint8_t bit, QObject *parent)
    : CMainBitViewAproach_uint16_t(tr("1"), tr("0"), bit, parent)
{
}

// The texts mean "Alarm!" and "Normal".
tPrintAlrmStatusViewAproach::tPrintAlrmStatusViewAproach(uint8_t bit, QObject *parent)
    : CMainBitViewAproach_uint16_t(tr("Тревога!"), tr("Норма"), bit, parent)
{
}

tPrintMuliSensorViewAproach::tPrintMuliSensorViewAproach(QObject *parent)
    : CBaseViewAproach(parent)
{
}

// With any other number of records than four, it logs a critical line and returns without touching
// nameText or valueText.
void tPrintMuliSensorViewAproach::getValueText(const QList<const SensInfo_t *> &values,
                                               const QList<const SensInfo_t *> &, QString &valueText,
                                               QString &nameText)
{
    if (values.size() != 4) {
        qCCritical(lcModel, "Should be to add more items to sensors list or vista versa");
        return;
    }
    const int n = sensorNumber;
    // Input n's state is bit n - 1; a sensor number outside 1..8 has no bit.
    const bool bit = bitIsSet(readUnsigned(values.at(2), 1), n - 1, 8);
    // The configuration record selects both the label and how the state bit is worded. For sensor
    // 3 with code 2 and bit 2 set, the result is "State 3" with "OPEN".
    const uint32_t config = readUnsigned(values.at(3), 1);
    switch (config) {
    case 0:
        nameText = tr("Sensor %1").arg(n);
        valueText = tr("---");
        break;
    case 1:
        nameText = tr("Switch %1").arg(n);
        valueText = bit ? tr("ON") : tr("OFF");
        break;
    case 2:
        nameText = tr("State %1").arg(n);
        valueText = bit ? tr("OPEN") : tr("CLOSE");
        break;
    case 3:
        nameText = tr("Open door %1").arg(n);
        valueText = bit ? tr("OPEN") : tr("CLOSE");
        break;
    case 4:
        nameText = tr("Defrost %1").arg(n);
        valueText = bit ? tr("ON") : tr("OFF");
        break;
    case 5:
    case 6: {
        // Code 5 shows record 0 and code 6 shows record 1. A null record returns with both strings
        // unchanged.
        const SensInfo_t *sensor = values.at(config == 5 ? 0 : 1);
        if (!sensor)
            return;
        nameText = sensor->name;
        rawValueToString(sensor->storage, 4, sensor->size, valueText);
        break;
    }
    // Code 7, Reefer in the configuration table, and every code above it end here.
    default:
        nameText = tr("Reefer");
        valueText = QStringLiteral("---");
        break;
    }
}
