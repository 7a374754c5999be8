// lorasensstatewidget: the radio gateway's link and the live values of ten
// LoRa wireless temperature sensors, with the button that resets their alarms.
#pragma once

#include "estatetype.h"
#include "statevalue.h"

#include <QString>
#include <QWidget>

#include <array>

struct CSystem;
class QLabel;
class QMutex;

class lorasensstatewidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int SensorCount = 10;

    lorasensstatewidget(QMutex *mutex, CSystem *block, bool showGatewayState, QWidget *parent = nullptr);

    static QString axisText(uint8_t code);
    // The refresh's temperature text: the fault bands, else T rounded half up
    // to two decimals (NaN and infinities as 'g' writes them).
    static QString temperatureText(float t);

signals:
    void ResetAlarmsCmd();

public slots:
    void dataChanged(EStateType state);

private slots:
    void OnResetAlarmsButtonClicked();

private:
    struct SensorValues {
        float temperature = 0.0f;
        uint8_t events = 0;
        uint8_t signal = 0;
        uint8_t minutes = 0;
        uint8_t battery = 0;
    };
    using Labels = std::array<QLabel *, SensorCount>;

    SensorValues readSensor(int n) const;
    // Texts every fill shares; the constructor and the refresh differ in the others.
    void setCommonTexts(int n, const SensorValues &v);

    bool showGatewayState;
    QLabel *m_gatewayState = nullptr;
    Labels m_temperature {};
    Labels m_signal {};
    Labels m_lastContact {};
    Labels m_battery {};
    Labels m_closure {};
    Labels m_hall1 {};
    Labels m_hall2 {};
    Labels m_caseOpen {};
    Labels m_tearOff {};
    Labels m_axis {};
    QMutex *m_mutex;
    CSystem *m_block;

    StateValue m_gatewayValue;
    struct SensorStorage {
        StateValue temperature;
        StateValue events;
        StateValue signal;
        StateValue minutes;
        StateValue battery;
    };
    std::array<SensorStorage, SensorCount> m_storage;
};
