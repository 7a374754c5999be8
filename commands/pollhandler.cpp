/*
 * Paces the state polls. A timer tick sends pollRequest only when the previous poll was answered.
 * An unanswered tick stops the timer, and the next answer or denial restarts it with an immediate
 * poll.
 */
#include "pollhandler.h"

PollHandler::PollHandler(QObject *parent) : QObject(parent), timer(this)
{
    timer.setSingleShot(false);
    // A direct connection runs the slot in the timer's thread, at the tick itself.
    connect(&timer, &QTimer::timeout, this, &PollHandler::onTimerOverflow, Qt::DirectConnection);
}

void PollHandler::setInterval(int ms)
{
    timer.setInterval(ms);
}

void PollHandler::start()
{
    polling = true;
    timer.stop();
    timer.start();
    emit pollRequest();
    answered = false;
}

void PollHandler::stop()
{
    polling = false;
    timer.stop();
}

bool PollHandler::isActive() const
{
    return polling;
}

void PollHandler::pollNow()
{
    emit pollRequest();
    answered = false;
    // Restarting a running timer puts the next tick a full interval after this poll.
    if (timer.isActive())
        timer.start();
}

void PollHandler::onTimerOverflow()
{
    // A poll is still outstanding; stopping the timer lets pollEnded send the next poll as soon as
    // it ends.
    if (!answered) {
        timer.stop();
        return;
    }
    emit pollRequest();
    answered = false;
}

void PollHandler::onReceiveAnswer(EStateType state)
{
    pollEnded(state);
}

void PollHandler::onReceiveDenied(EStateType state)
{
    pollEnded(state);
}

void PollHandler::pollEnded(EStateType state)
{
    answered = true;
    emit stateUpdated(state);
    // During polling, the timer stops only on an unanswered tick. The polling check keeps stop()
    // final even when a late answer arrives.
    if (polling && !timer.isActive()) {
        timer.start();
        emit pollRequest();
        answered = false;
    }
}
