// Session ids, time-outs with short injected times, closing, waiting and the
// release of finished flags.
#include "requestanswersession.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QTimerEvent>
#include <QtTest>
#include <limits>

class TstRequestAnswerSession : public QObject {
    Q_OBJECT
private slots:
    // Each row opens the ids in "open", closes those in "close" and expects newSessionId to return
    // "next". The rows agree with one rule: the next id follows the most recently opened one,
    // skips ids still open and wraps from the int32 maximum to 0. Closing does not move it back,
    // so after opening 0 and 1 and closing 0 the answer is 2, not the free 0.
    void newIds_data()
    {
        QTest::addColumn<QList<int>>("open");
        QTest::addColumn<QList<int>>("close");
        QTest::addColumn<int>("next");
        const int max = std::numeric_limits<int32_t>::max();
        QTest::newRow("fresh") << QList<int>{} << QList<int>{} << 0;
        QTest::newRow("after the last, not the lowest free") << QList<int>{0, 1} << QList<int>{0} << 2;
        QTest::newRow("open ids skipped") << QList<int>{3, 4, 5, 2} << QList<int>{} << 6;
        QTest::newRow("after reserved 13") << QList<int>{0, 13} << QList<int>{} << 14;
        QTest::newRow("after 13 with 14 open") << QList<int>{14, 13} << QList<int>{} << 15;
        QTest::newRow("wraps to 0, skips open") << QList<int>{0, 1, max} << QList<int>{} << 2;
        QTest::newRow("wraps to 0 when free") << QList<int>{max} << QList<int>{} << 0;
        QTest::newRow("closed last id still counts") << QList<int>{7} << QList<int>{7} << 8;
    }

    void newIds()
    {
        QFETCH(QList<int>, open);
        QFETCH(QList<int>, close);
        QFETCH(int, next);
        RequestAnswerSession s;
        for (int id : open)
            s.openSession(id, 60000);
        for (int id : close)
            s.closeSession(id);
        QCOMPARE(int(s.newSessionId()), next);
        // The id handed out must not belong to an open session.
        QVERIFY(!s.isSessionOpen(s.newSessionId()));
        s.closeAllSessions();
    }

    void generatedIdsCountUp()
    {
        RequestAnswerSession s;
        // Each id is opened before the next is asked for, so the generator moves on by one each
        // time: 0, 1, 2, 3, 4.
        for (int expected = 0; expected < 5; ++expected) {
            const int32_t id = s.newSessionId();
            QCOMPARE(int(id), expected);
            s.openSession(id, 60000);
        }
        s.closeAllSessions();
    }

    void timeoutClosesOnlyItsOwnSession()
    {
        RequestAnswerSession s;
        QSignalSpy timeouts(&s, &RequestAnswerSession::onTimeout);
        QSignalSpy closes(&s, &RequestAnswerSession::onCloseSession);
        // Session 1 expires after 20 ms and session 2 only after a minute, so exactly one timeout
        // is expected within the 2 s wait.
        s.openSession(1, 20);
        s.openSession(2, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(timeouts.count(), 1, 2000);
        // The first argument of onTimeout is the id of the session that expired.
        QCOMPARE(timeouts.at(0).at(0).toInt(), 1);
        QVERIFY(!s.isSessionOpen(1));
        QVERIFY(s.isSessionFinished(1));
        QVERIFY(s.isSessionOpen(2));
        QVERIFY(!s.isSessionFinished(2));
        // Waiting well past 20 ms again shows that the timer fired only once and that a timeout
        // does not also emit onCloseSession.
        QTest::qWait(50);
        QCOMPARE(timeouts.count(), 1);
        QCOMPARE(closes.count(), 0);
        s.closeAllSessions();
    }

    void strayTimerEventChangesNothing()
    {
        RequestAnswerSession s;
        QSignalSpy timeouts(&s, &RequestAnswerSession::onTimeout);
        s.openSession(4, 60000);
        // A timer event sent by hand, not raised by a session timer, must not end session 4 or
        // leave a finished flag behind.
        QTimerEvent stray(987654);
        QCoreApplication::sendEvent(&s, &stray);
        QCOMPARE(timeouts.count(), 0);
        QVERIFY(s.isSessionOpen(4));
        QCOMPARE(s.snapshotOpenIds(), QList<int32_t>{4});
        QCOMPARE(s.finishedFlagCount(), 0);
        s.closeAllSessions();
    }

    void closedSessionTimerNeverFires()
    {
        RequestAnswerSession s;
        QSignalSpy timeouts(&s, &RequestAnswerSession::onTimeout);
        s.openSession(3, 10);
        s.closeSession(3);
        // 60 ms is well past the 10 ms time-out, so a timer left running by closeSession would
        // have fired by now.
        QTest::qWait(60);
        QCOMPARE(timeouts.count(), 0);
        QVERIFY(s.isSessionFinished(3));
    }

    void closing()
    {
        RequestAnswerSession s;
        // Closing with nothing open, or closing an id that was never opened, creates no finished
        // flag.
        s.closeAllSessions();
        s.closeSession(9);
        QCOMPARE(s.finishedFlagCount(), 0);
        QVERIFY(!s.isSessionFinished(9));

        for (int id : {5, -1, 2})
            s.openSession(id, 60000);
        // The snapshot comes back in ascending order whatever the opening order was, and negative
        // ids are accepted.
        QCOMPARE(s.snapshotOpenIds(), (QList<int32_t>{-1, 2, 5}));
        s.closeSession(2);
        s.closeSession(2);
        QCOMPARE(s.openIdSnapshot(), (QList<int32_t>{-1, 2, 5}));
        // closeAllSessions empties the open set and marks every id it closed as finished.
        s.closeAllSessions();
        QVERIFY(s.snapshotOpenIds().isEmpty());
        for (int id : {5, -1, 2})
            QVERIFY(s.isSessionFinished(id));
    }

    void reopeningRestartsTheTimer()
    {
        RequestAnswerSession s;
        QSignalSpy timeouts(&s, &RequestAnswerSession::onTimeout);
        // Reopening id 13 with a minute replaces its 10 ms timer, so no timeout arrives in the
        // following 60 ms.
        s.openSession(13, 10);
        s.openSession(13, 60000);
        QTest::qWait(60);
        QCOMPARE(timeouts.count(), 0);
        QVERIFY(s.isSessionOpen(13));
        s.closeSession(13);
        QVERIFY(!s.isSessionOpen(13));
    }

    void waitEndsWithTimeout()
    {
        RequestAnswerSession s;
        s.openSession(0, 30);
        QElapsedTimer t;
        t.start();
        // Blocks until the 30 ms timer ends session 0; the lower bound of 25 ms leaves room for
        // timer granularity.
        s.waitWhileOpen(0);
        QVERIFY(!s.isSessionOpen(0));
        QVERIFY(t.elapsed() >= 25);
        QVERIFY(t.elapsed() < 2000);
    }

    void waitEndsWhenClosedFromAnEvent()
    {
        RequestAnswerSession s;
        s.openSession(0, 60000);
        // The close arrives through the event loop, so waitWhileOpen has to process events while
        // it waits; otherwise it would block for the full minute.
        QTimer::singleShot(20, &s, [&s] { s.closeSession(0); });
        QElapsedTimer t;
        t.start();
        s.waitWhileOpen(0);
        QVERIFY(!s.isSessionOpen(0));
        QVERIFY(t.elapsed() < 2000);
    }

    void waitOnEndedSessionReturnsAtOnce()
    {
        RequestAnswerSession s;
        bool ran = false;
        // A zero-delay timer that can only run if the event loop is entered.
        QTimer::singleShot(0, &s, [&ran] { ran = true; });
        // Id 42 was never opened, so the wait returns without processing events and the lambda
        // stays unrun.
        s.waitWhileOpen(42);
        QVERIFY(!ran);
    }

    // A day of one-second polls must not leave a flag per request behind.
    void forgottenSessionsLeaveNoFlags()
    {
        RequestAnswerSession s;
        // Each pass leaves a finished flag until forgetSession drops it, so 2000 passes must end
        // with none kept.
        for (int i = 0; i < 2000; ++i) {
            const int32_t id = s.newSessionId();
            s.openSession(id, 60000);
            s.closeSession(id);
            QVERIFY(s.isSessionFinished(id));
            s.forgetSession(id);
        }
        QCOMPARE(s.finishedFlagCount(), 0);
    }

    void forgettingAnOpenSessionKeepsIt()
    {
        RequestAnswerSession s;
        s.openSession(1, 60000);
        // forgetSession leaves a session that is still open alone; it still closes and becomes
        // finished in the usual way.
        s.forgetSession(1);
        QVERIFY(s.isSessionOpen(1));
        s.closeSession(1);
        QVERIFY(s.isSessionFinished(1));
    }
};

QTEST_GUILESS_MAIN(TstRequestAnswerSession)
#include "tst_requestanswersession.moc"
