// Paces the state polls on the GUI thread: one poll per tick, never more than
// one outstanding, the next one at once when a slow poll comes back.
#pragma once

#include "estatetype.h"

#include <QObject>
#include <QTimer>

class PollHandler : public QObject {
    Q_OBJECT
public:
    explicit PollHandler(QObject *parent = nullptr);

    void setInterval(int ms);
    void start();
    void stop();
    bool isActive() const;
    void pollNow();

signals:
    void pollRequest();
    void stateUpdated(EStateType state);

public slots:
    void onReceiveAnswer(EStateType state);
    void onReceiveDenied(EStateType state);

private slots:
    void onTimerOverflow();

private:
    void pollEnded(EStateType state);

    bool answered = false;
    bool polling = false;
    QTimer timer;
};
