// TouchPrintStateVidget: the TouchPrint recorder's state (link, sensor inputs
// and their configuration, refrigeration unit, compartments, DSR controller,
// alarms) as a sensor list state view over state parameters 1699 to 1735.
#pragma once

#include "basestatewidget.h"

class TouchPrintStateVidget : public BaseStateWidget {
    Q_OBJECT
public:
    TouchPrintStateVidget(QMutex *mutex, IObjDataExchange *exchange, EStateType stateGroup,
                          QWidget *parent = nullptr);

    void buildViews(QVector<SensViewGroup_t> &groups) override;
};
