// IntNrfStateWidget: the built-in radio relay (serial, actual and commanded
// state, readiness) and its ten tag slots, with the buttons that enrol or
// remove the relay and the tags and switch the relay.
#pragma once

#include "estatetype.h"
#include "statevalue.h"

#include <QString>
#include <QVector>
#include <QWidget>

#include <array>
#include <functional>

struct CSystem;
class QAbstractButton;
class QLabel;
class QMutex;
class QPushButton;
class QSignalMapper;

class IntNrfStateWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int SlotCount = 10;
    // Relay add, remove, on, off, then add and remove of each slot.
    static constexpr int ButtonCount = 4 + 2 * SlotCount;

    // `registerButton` hooks a button to the window's control blocker; the
    // widget calls it for each of its buttons before the button's own links.
    IntNrfStateWidget(QMutex *mutex, CSystem *block, std::function<void(QAbstractButton *)> registerButton,
                      QWidget *parent = nullptr);

    static QString idToHex(uint32_t id);

signals:
    void releyEnable(bool checked);
    void relayDisable(bool checked);
    void addInternalReley(bool checked);
    void removeInternalReley(bool checked);
    void addBeacon(int n);
    void removeBeacon(int n);

public slots:
    void dataChanged(EStateType eState);

private:
    QPushButton *makeButton(const QString &text);

    std::function<void(QAbstractButton *)> m_registerButton;
    QMutex *m_mutex;
    CSystem *m_block;
    QSignalMapper *m_addMapper;
    QSignalMapper *m_removeMapper;
    QVector<QLabel *> m_tagTitles;
    QVector<QLabel *> m_tagSerials;
    QVector<QLabel *> m_tagInRange;
    QVector<QLabel *> m_tagBattery;
    QLabel *m_ready = nullptr;
    QLabel *m_relaySerial = nullptr;
    QLabel *m_actualState = nullptr;
    QLabel *m_commandedState = nullptr;

    StateValue m_readyValue;
    StateValue m_serialValue;
    StateValue m_commandedValue;
    StateValue m_actualValue;
    StateValue m_inRangeValue;
    StateValue m_lowBatteryValue;
    std::array<StateValue, SlotCount> m_tagValues;
};
