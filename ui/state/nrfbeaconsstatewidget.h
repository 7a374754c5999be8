// NRFBeaconsStateWidget: the radio tag scanner's link, the authorised-tag
// flag and, for each of 160 tags, whether it is in range and its battery low.
#pragma once

#include "estatetype.h"
#include "statevalue.h"

#include <QWidget>

#include <array>

struct CSystem;
class QLabel;
class QMutex;

class NRFBeaconsStateWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int TagCount = 160;
    static constexpr int WordCount = 5;

    NRFBeaconsStateWidget(QMutex *mutex, CSystem *block, QWidget *parent = nullptr);

public slots:
    void dataChanged(EStateType state);

private:
    QMutex *m_mutex;
    CSystem *m_block;
    std::array<QLabel *, TagCount> m_names {};
    std::array<QLabel *, TagCount> m_inRange {};
    std::array<QLabel *, TagCount> m_battery {};
    QLabel *m_link = nullptr;
    QLabel *m_authorised = nullptr;

    StateValue m_linkValue;
    StateValue m_authorisedValue;
    std::array<StateValue, WordCount> m_inRangeWords;
    std::array<StateValue, WordCount> m_lowBatteryWords;
};
