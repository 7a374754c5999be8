// BaseStateWidget: a state view of titled group boxes in two columns, each a
// column of name/value rows over state parameters, refreshed on its group's
// state updates. A derived view declares its groups in buildViews().
#pragma once

#include "estatetype.h"
#include "sensviewgroup_t.h"

#include <QVector>
#include <QWidget>

class IObjDataExchange;
class QGridLayout;
class QMutex;

class BaseStateWidget : public QWidget {
    Q_OBJECT
public:
    // Builds nothing: the most derived constructor runs buildViews() on the
    // groups, then buildLayout().
    BaseStateWidget(QMutex *mutex, IObjDataExchange *exchange, EStateType stateGroup, QWidget *parent = nullptr);

    virtual void buildViews(QVector<SensViewGroup_t> &groups);
    void buildLayout();
    void buildSensorList();
    void addSensorRow(SensViewGroup_t &group, QGridLayout *grid, int column, int row);

signals:
    void resetAlarmsCmd();

public slots:
    void dataChanged(EStateType state);

private slots:
    void onResetAlarmsButtonClicked();

protected:
    QVector<SensViewGroup_t> m_groups;

private:
    IObjDataExchange *m_exchange;
    QMutex *m_mutex;
    EStateType m_stateGroup;
    QGridLayout *m_grid = nullptr;
};
