// Bookkeeping of request/answer exchanges: hands out session ids, runs one
// timer per open session, ends a session when its time-out runs out and keeps
// the finished flag of an ended session until its owner has taken the result.
#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <cstdint>

class RequestAnswerSession : public QObject {
    Q_OBJECT
public:
    // Reserved ids, opened directly; each equals the type of the awaited packet.
    static constexpr int32_t DEVICE_LIST_SESSION = 13;
    static constexpr int32_t CONNECT_CONFIRM_SESSION = 15;

    explicit RequestAnswerSession(QObject *parent = nullptr);

    // The next free id after the last one opened; -1 when none was found.
    int32_t newSessionId() const;
    void openSession(int32_t sesId, int32_t timeOutMs);
    bool isSessionOpen(int32_t sesId) const;
    void closeSession(int32_t sesId);
    void closeAllSessions();
    bool isSessionFinished(int32_t sesId) const;
    // Drops the finished flag of an ended session once its owner has taken the
    // result, so that a long run of requests does not accumulate flags.
    void forgetSession(int32_t sesId);
    // Processes the thread's events until the session is no longer open.
    void waitWhileOpen(int32_t sesId);

    // Fills the snapshot with the open ids, ascending, and returns it; sessions
    // closed while the caller walks it do not disturb the walk.
    const QList<int32_t> &snapshotOpenIds();
    const QList<int32_t> &openIdSnapshot() const { return m_openIdSnapshot; }

    int finishedFlagCount() const { return m_finished.size(); }

signals:
    void onTimeout(int32_t sesId);
    void onCloseSession(int32_t sesId);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    QList<int32_t> m_openIdSnapshot;
    QMap<int32_t, int32_t> m_sessionTimers;
    QMap<int32_t, bool> m_finished;
    QMap<int32_t, int32_t> m_timerSessions;
    int32_t m_lastId = -10;
};
