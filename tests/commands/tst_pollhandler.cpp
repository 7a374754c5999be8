// The state poll pacer: its state machine driven tick by tick, and a run with
// a real short interval against a responder that answers late or refuses.
#include "pollhandler.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

struct Log : QObject {
    explicit Log(PollHandler &p)
    {
        connect(&p, &PollHandler::pollRequest, this, [this]() { events << QStringLiteral("poll"); });
        connect(&p, &PollHandler::stateUpdated, this,
                [this](EStateType s) { events << QStringLiteral("upd:%1").arg(int(s)); });
    }
    QStringList events;
};

// Steps: "start", "stop", "tick" (one timer tick), "a<state>" an answer,
// "d<state>" a refusal.
void run(PollHandler &p, const QString &script)
{
    for (const QString &step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("start"))
            p.start();
        else if (step == QLatin1String("stop"))
            p.stop();
        else if (step == QLatin1String("tick"))
            QMetaObject::invokeMethod(&p, "onTimerOverflow", Qt::DirectConnection);
        else if (step.startsWith(QLatin1Char('a')))
            p.onReceiveAnswer(EStateType(step.mid(1).toInt()));
        else if (step.startsWith(QLatin1Char('d')))
            p.onReceiveDenied(EStateType(step.mid(1).toInt()));
    }
}

bool timerRuns(PollHandler &p)
{
    QTimer *t = p.findChild<QTimer *>();
    return t && t->isActive();
}

} // namespace

class TstPollHandler : public QObject {
    Q_OBJECT
private slots:
    void stateMachine_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("timerAfter");

        QTest::newRow("start polls at once") << "start" << QStringList{"poll"} << true;
        QTest::newRow("answer within the tick, next poll at the tick")
            << "start a0 tick" << QStringList{"poll", "upd:0", "poll"} << true;
        QTest::newRow("tick while outstanding stops the timer, no second poll")
            << "start tick tick" << QStringList{"poll"} << false;
        QTest::newRow("late answer polls again at once and restarts the timer")
            << "start tick a2" << QStringList{"poll", "upd:2", "poll"} << true;
        QTest::newRow("refusal ends the poll like an answer, with its state")
            << "start d3 tick" << QStringList{"poll", "upd:3", "poll"} << true;
        QTest::newRow("late refusal polls again at once")
            << "start tick d1" << QStringList{"poll", "upd:1", "poll"} << true;
        QTest::newRow("stop while outstanding: the answer only reports")
            << "start stop a0" << QStringList{"poll", "upd:0"} << false;
        QTest::newRow("start while outstanding polls a second time")
            << "start start" << QStringList{"poll", "poll"} << true;
        QTest::newRow("answer without a poll outstanding only reports")
            << "a1" << QStringList{"upd:1"} << false;
    }

    void stateMachine()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, expected);
        QFETCH(bool, timerAfter);
        PollHandler p;
        p.setInterval(60000);
        Log log(p);
        run(p, script);
        QCOMPARE(log.events, expected);
        QCOMPARE(timerRuns(p), timerAfter);
    }

    void activeFollowsStartAndStop()
    {
        PollHandler p;
        QVERIFY(!p.isActive());
        p.start();
        QVERIFY(p.isActive());
        p.stop();
        QVERIFY(!p.isActive());
    }

    void pollNowPollsAndRestartsOnlyARunningTimer()
    {
        PollHandler p;
        p.setInterval(60000);
        Log log(p);
        p.pollNow();
        QVERIFY(!timerRuns(p));
        p.start();
        p.pollNow();
        QVERIFY(timerRuns(p));
        QCOMPARE(log.events, (QStringList{"poll", "poll", "poll"}));
    }

    // With a real interval: one poll outstanding at any time, whether the
    // responder answers quickly, slowly or refuses, and the polls go on.
    void oneOutstandingWithARealTimer_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("refuse");
        QTest::newRow("quick answers: one poll a tick") << 3 << false;
        QTest::newRow("slow answers: paced by the answers") << 75 << false;
        QTest::newRow("quick refusals count like answers") << 3 << true;
    }

    void oneOutstandingWithARealTimer()
    {
        QFETCH(int, delayMs);
        QFETCH(bool, refuse);
        const int intervalMs = 30;
        PollHandler p;
        p.setInterval(intervalMs);
        int outstanding = 0;
        int most = 0;
        int polls = 0;
        qint64 fourthPollMs = -1;
        QElapsedTimer clock;
        connect(&p, &PollHandler::pollRequest, &p, [&]() {
            if (++polls == 4)
                fourthPollMs = clock.elapsed();
            most = qMax(most, ++outstanding);
            QTimer::singleShot(delayMs, &p, [&]() {
                --outstanding;
                if (refuse)
                    p.onReceiveDenied(StateNetwork);
                else
                    p.onReceiveAnswer(StateSystem);
            });
        });
        clock.start();
        p.start();
        QTRY_VERIFY_WITH_TIMEOUT(polls >= 4, 10000);
        p.stop();
        const qint64 ranMs = clock.elapsed();
        QTRY_COMPARE(outstanding, 0);
        QCOMPARE(most, 1);
        // Each poll after the first waits for a tick and for the answer before
        // it, however late either comes; Qt's coarse timers may fire 5 % early.
        const qint64 gapMs = qMax(intervalMs, delayMs) * 9 / 10;
        QVERIFY2(polls <= 1 + ranMs / gapMs, qPrintable(QStringLiteral("%1 polls in %2 ms").arg(polls).arg(ranMs)));
        // And the interval set is the one used: at the default 1000 ms the
        // fourth poll comes three ticks after the first, at 2850 ms at the
        // earliest; at 30 ms it comes in a small part of that.
        QVERIFY2(fourthPollMs < 2000, qPrintable(QStringLiteral("fourth poll at %1 ms").arg(fourthPollMs)));
    }
};

QTEST_GUILESS_MAIN(TstPollHandler)
#include "tst_pollhandler.moc"
