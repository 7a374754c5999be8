// Waits end on the event they wait for, not on the next pass, and still end
// by their time-out when nothing comes.
#include "eventwait.h"
#include "requestanswersession.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class TstEventWait : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { EventWait::setPassIntervalMs(10); }

    // With a pass of 5 s, only a wake on the answer's arrival ends the wait early.
    void endsOnTheAnswer_data()
    {
        QTest::addColumn<int>("answerAfterMs");
        QTest::newRow("timer 1 ms") << 1;
        QTest::newRow("queued call") << -1;
    }
    void endsOnTheAnswer()
    {
        QFETCH(int, answerAfterMs);
        EventWait::setPassIntervalMs(5000);
        RequestAnswerSession sessions;
        const int32_t id = sessions.newSessionId();
        sessions.openSession(id, 30000);
        if (answerAfterMs >= 0)
            QTimer::singleShot(answerAfterMs, &sessions, [&] { sessions.closeSession(id); });
        else
            QMetaObject::invokeMethod(&sessions, [&] { sessions.closeSession(id); }, Qt::QueuedConnection);
        QElapsedTimer t;
        t.start();
        sessions.waitWhileOpen(id);
        QVERIFY(!sessions.isSessionOpen(id));
        QVERIFY2(t.elapsed() < 2500, qPrintable(QString::number(t.elapsed())));
    }

    void endsByItsTimeOut()
    {
        EventWait::setPassIntervalMs(5000);
        RequestAnswerSession sessions;
        const int32_t id = sessions.newSessionId();
        // Started before the time-out, so no delay between the two shortens what it measures.
        QElapsedTimer t;
        t.start();
        sessions.openSession(id, 50);
        sessions.waitWhileOpen(id);
        QVERIFY(!sessions.isSessionOpen(id));
        QVERIFY(t.elapsed() >= 45);
        QVERIFY2(t.elapsed() < 2500, qPrintable(QString::number(t.elapsed())));
    }

    // A condition no event changes is still seen at the next pass: with no
    // event at all, only the pass wakes the wait for the later checks. A
    // watchdog wakes a wait that would block for good, and fails the test.
    void conditionWithoutEventSeenAtThePass()
    {
        std::mutex lock;
        std::condition_variable stop;
        bool done = false;
        std::atomic<bool> woken{false};
        QObject *const target = QCoreApplication::instance();
        std::thread watchdog([&] {
            std::unique_lock<std::mutex> held(lock);
            if (stop.wait_for(held, std::chrono::seconds(20), [&] { return done; }))
                return;
            woken = true;
            QMetaObject::invokeMethod(target, [] {}, Qt::QueuedConnection);
        });
        int checks = 0;
        const bool ended = EventWait::processEventsUntil([&] { return ++checks == 3 || woken; });
        {
            std::lock_guard<std::mutex> held(lock);
            done = true;
        }
        stop.notify_one();
        watchdog.join();
        QVERIFY(ended);
        QVERIFY2(!woken, "the wait blocked without an event");
        QCOMPARE(checks, 3);
    }
};

QTEST_GUILESS_MAIN(TstEventWait)
#include "tst_eventwait.moc"
