/*
 * Shows the radio gateway's link state and ten LoRa sensors. The constructor binds five
 * StateValues per sensor, in blocks of five consecutive ids, then builds two or one label per line
 * for each sensor and fills them once. dataChanged reacts only to StateLoraSensors and refreshes
 * the same labels: temperature with fault bands and rounding, and a different closure title. Bits
 * of each sensor's events byte drive the closure, Hall, case, tear-off and axis texts.
 */
#include "lorasensstatewidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMutexLocker>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <initializer_list>

namespace {

const uint16_t GatewayId = 1520;
// Sensor n (from 0) has temperature, events, signal, minutes and battery at 1521 + 5n ...
const uint16_t FirstSensorId = 1521;

QString bitText(uint8_t events, int bit)
{
    // Gives ": " followed by the chosen bit of events as 0 or 1; for example, events 0x0A gives ":
    // 1" for bit 1 and ": 0" for bit 0.
    return QStringLiteral(": %1").arg((events >> bit) & 1);
}

} // namespace

lorasensstatewidget::lorasensstatewidget(QMutex *mutex, CSystem *block, bool showGateway, QWidget *parent)
    : QWidget(parent)
    , showGatewayState(showGateway)
    , m_mutex(mutex)
    , m_block(block)
    , m_gatewayValue(block, GatewayId, 1)
{
    for (int n = 0; n < SensorCount; ++n) {
        // Sensor 0 uses 1521..1525 and sensor 9 uses 1566..1570, in the order temperature, events,
        // signal, minutes, battery.
        const uint16_t b = uint16_t(FirstSensorId + 5 * n);
        m_storage[n] = {StateValue(m_block, b, 4), StateValue(m_block, uint16_t(b + 1), 1),
                        StateValue(m_block, uint16_t(b + 2), 1), StateValue(m_block, uint16_t(b + 3), 1),
                        StateValue(m_block, uint16_t(b + 4), 1)};
    }

    auto *box = new QVBoxLayout(this);
    if (showGatewayState) {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(tr("Состояние радиошлюза: "), this));
        m_gatewayState = new QLabel(tr("Неизвестно"), this);
        row->addWidget(m_gatewayState);
        box->addLayout(row);
    }
    // Each pointer in the list gets a new label, and the labels are laid side by side in one line
    // in list order; this is how the per-sensor label arrays are filled.
    auto row = [this, box](std::initializer_list<QLabel **> cells) {
        auto *line = new QHBoxLayout;
        for (QLabel **cell : cells) {
            *cell = new QLabel(this);
            line->addWidget(*cell);
        }
        box->addLayout(line);
    };
    for (int n = 0; n < SensorCount; ++n) {
        box->addWidget(new QLabel(tr("<b>Датчик %1</b>").arg(n + 1), this));
        row({&m_temperature[n], &m_signal[n]});
        row({&m_lastContact[n], &m_battery[n]});
        row({&m_hall1[n], &m_hall2[n]});
        row({&m_caseOpen[n], &m_closure[n]});
        row({&m_tearOff[n]});
        row({&m_axis[n]});
    }
    auto *reset = new QPushButton(tr("Сбросить тревоги датчиков"), this);
    connect(reset, &QPushButton::clicked, this, &lorasensstatewidget::OnResetAlarmsButtonClicked);
    box->addWidget(reset);

    // The first fill shows the raw temperature and its own closure title; dataChanged later
    // replaces both with the refresh texts.
    for (int n = 0; n < SensorCount; ++n) {
        const SensorValues v = readSensor(n);
        m_temperature[n]->setText(tr("Температура: %1").arg(double(v.temperature), 0, 'g', 6));
        m_lastContact[n]->setText(tr("Последняя связь %1 минут назад").arg(v.minutes));
        m_battery[n]->setText(tr("Заряд батареи: %1%").arg(v.battery));
        m_closure[n]->setText(tr("Внешний датчик замыкания") + bitText(v.events, 0));
        setCommonTexts(n, v);
    }
}

QString lorasensstatewidget::axisText(uint8_t code)
{
    QString text;
    switch (code) {
    case 1:
        text = tr("Ось X");
        break;
    case 2:
        text = tr("Ось Y");
        break;
    case 3:
        text = tr("Ось Z");
        break;
    default:
        text = tr("Ось не определена");
        break;
    }
    // The axis name is followed by the raw code, e.g. code 2 gives the Y-axis text and " (2)";
    // code 0 gives the undefined text.
    return text + QStringLiteral(" (%1)").arg(uint(code));
}

QString lorasensstatewidget::temperatureText(float t)
{
    // Readings within 0.001 of +150 or -150 are fault codes and replace the number with a fault
    // text.
    if (t > 149.999f && t < 150.001f)
        return tr("Температура: обрыв датчика температуры");
    if (t > -150.001f && t < -149.999f)
        return tr("Температура: КЗ датчика температуры");
    // Rounded in double: the terminal's value may be NaN, infinite or far
    // beyond any integer, where a conversion would be undefined.
    const double rounded = std::floor(double(t) * 100.0 + 0.5) * 0.01;
    return tr("Температура") + QStringLiteral(": %1").arg(rounded, 0, 'g', 6);
}

// The lock covers all five reads, so one sensor's values come from the same moment; n must be in
// 0..SensorCount-1.
lorasensstatewidget::SensorValues lorasensstatewidget::readSensor(int n) const
{
    SensorValues v;
    QMutexLocker lock(m_mutex);
    const SensorStorage &s = m_storage[n];
    v.temperature = s.temperature.f32();
    v.events = s.events.u8();
    v.signal = s.signal.u8();
    v.minutes = s.minutes.u8();
    v.battery = s.battery.u8();
    return v;
}

void lorasensstatewidget::setCommonTexts(int n, const SensorValues &v)
{
    // The raw byte is offset by 139, so 60 is shown as -79.
    m_signal[n]->setText(tr("Уровень сигнала, дБм") + QStringLiteral(": %1").arg(int(v.signal) - 139));
    m_hall1[n]->setText(tr("Датчик Холла 1") + bitText(v.events, 1));
    m_hall2[n]->setText(tr("Датчик Холла 2") + bitText(v.events, 2));
    m_caseOpen[n]->setText(tr("Вскрытие корпуса") + bitText(v.events, 3));
    m_tearOff[n]->setText(tr("Датчик отрыва") + bitText(v.events, 4));
    // Bits 5 and 6 form the axis code; for example, events 0x40 gives code 2.
    m_axis[n]->setText(tr("Идентификатор рабочей оси акселерометра") + QStringLiteral(": ")
                       + axisText(uint8_t((v.events >> 5) & 3)));
}

void lorasensstatewidget::dataChanged(EStateType state)
{
    if (state != StateLoraSensors)
        return;
    if (showGatewayState) {
        uint8_t gateway = 0;
        {
            QMutexLocker lock(m_mutex);
            gateway = m_gatewayValue.u8();
        }
        // 1 is shown as online and 0 as offline; any other value is shown as disabled in settings.
        m_gatewayState->setText(gateway == 1 ? tr("На связи")
                                : gateway == 0 ? tr("Не на связи")
                                               : tr("Отключен в настрйоках"));
    }
    for (int n = 0; n < SensorCount; ++n) {
        const SensorValues v = readSensor(n);
        m_temperature[n]->setText(temperatureText(v.temperature));
        m_lastContact[n]->setText(tr("Последняя связь") + QLatin1Char(' ') + QString::number(v.minutes)
                                  + QLatin1Char(' ') + tr("минут назад"));
        m_battery[n]->setText(tr("Заряд батареи") + QStringLiteral(": %1%").arg(v.battery));
        m_closure[n]->setText(tr("Внешний геркон") + bitText(v.events, 0));
        setCommonTexts(n, v);
    }
}

void lorasensstatewidget::OnResetAlarmsButtonClicked()
{
    // The button only re-emits as ResetAlarmsCmd; whoever is connected to that signal resets the
    // alarms.
    emit ResetAlarmsCmd();
}
