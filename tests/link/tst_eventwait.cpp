// Waits end on the event they wait for, not on the next pass, and still end
// by their time-out when nothing comes.
#include "eventwait.h"
#include "requestanswersession.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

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
        sessions.openSession(id, 50);
        QElapsedTimer t;
        t.start();
        sessions.waitWhileOpen(id);
        QVERIFY(!sessions.isSessionOpen(id));
        QVERIFY(t.elapsed() >= 45);
        QVERIFY2(t.elapsed() < 2500, qPrintable(QString::number(t.elapsed())));
    }

    // A condition no event changes is still seen at the next pass.
    void conditionWithoutEventSeenAtThePass()
    {
        QElapsedTimer t;
        t.start();
        int checks = 0;
        EventWait::processEventsUntil([&] {
            ++checks;
            return t.elapsed() >= 30;
        });
        QVERIFY(checks >= 2);
        QVERIFY(t.elapsed() >= 30);
    }
};

QTEST_GUILESS_MAIN(TstEventWait)
#include "tst_eventwait.moc"
