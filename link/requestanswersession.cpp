/*
 * Tracks each open session in a pair of maps, session id to timer id and back, so a timer event
 * finds its session and a close kills the right timer. Closing moves the id into the finished
 * flags, which stay until forgetSession drops them. Ids come from newSessionId, and openSession
 * records the last id used, reserved ones included.
 */
#include "requestanswersession.h"

#include "eventwait.h"

#include <QTimerEvent>
#include <limits>

namespace {

constexpr int kMaxIdTries = 1000000;

} // namespace

RequestAnswerSession::RequestAnswerSession(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<int32_t>("int32_t");
}

int32_t RequestAnswerSession::newSessionId() const
{
    // Counts on from the last opened id, wrapping to the minimum after the maximum; a negative
    // candidate jumps to 0. With the start value -10 the first candidate is -9, which becomes 0,
    // so the first id handed out is 0 when it is free.
    int32_t candidate = m_lastId == std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::min()
                                                                         : m_lastId + 1;
    for (int i = 0; i < kMaxIdTries; ++i) {
        if (isSessionOpen(candidate)) {
            // An open id is skipped; past the maximum the search goes on from 0.
            candidate = candidate == std::numeric_limits<int32_t>::max() ? 0 : candidate + 1;
        } else if (candidate < 0) {
            candidate = 0;
        } else {
            return candidate;
        }
    }
    return -1;
}

void RequestAnswerSession::openSession(int32_t sesId, int32_t timeOutMs)
{
    // Reopening an open id restarts its timer; the old one must not linger.
    const auto open = m_sessionTimers.constFind(sesId);
    if (open != m_sessionTimers.cend()) {
        m_timerSessions.remove(open.value());
        killTimer(open.value());
    }
    const int timerId = startTimer(timeOutMs, Qt::CoarseTimer);
    m_sessionTimers.insert(sesId, timerId);
    m_timerSessions.insert(timerId, sesId);
    m_lastId = sesId;
}

bool RequestAnswerSession::isSessionOpen(int32_t sesId) const
{
    return m_sessionTimers.contains(sesId);
}

void RequestAnswerSession::closeSession(int32_t sesId)
{
    const auto it = m_sessionTimers.constFind(sesId);
    if (it == m_sessionTimers.cend())
        return;
    const int32_t timerId = it.value();
    m_timerSessions.remove(timerId);
    killTimer(timerId);
    m_sessionTimers.remove(sesId);
    // A session ended by any path, answer, time-out or closeAllSessions, is marked finished.
    m_finished.insert(sesId, true);
}

void RequestAnswerSession::closeAllSessions()
{
    while (!m_sessionTimers.isEmpty())
        closeSession(m_sessionTimers.firstKey());
}

bool RequestAnswerSession::isSessionFinished(int32_t sesId) const
{
    return m_finished.value(sesId, false);
}

void RequestAnswerSession::forgetSession(int32_t sesId)
{
    // An open session keeps its flag until it has ended.
    if (isSessionOpen(sesId))
        return;
    m_finished.remove(sesId);
}

void RequestAnswerSession::waitWhileOpen(int32_t sesId)
{
    if (!isSessionOpen(sesId))
        return;
    // A stopping thread ends the session unanswered, as a time-out would.
    if (!EventWait::processEventsUntil([this, sesId] { return !isSessionOpen(sesId); }))
        closeSession(sesId);
}

const QList<int32_t> &RequestAnswerSession::snapshotOpenIds()
{
    m_openIdSnapshot = m_sessionTimers.keys();
    return m_openIdSnapshot;
}

void RequestAnswerSession::timerEvent(QTimerEvent *event)
{
    const auto it = m_timerSessions.constFind(event->timerId());
    if (it == m_timerSessions.cend())
        return;
    const int32_t sesId = it.value();
    // Closes before emitting, so a slot already sees the session closed and finished.
    closeSession(sesId);
    emit onTimeout(sesId);
}
