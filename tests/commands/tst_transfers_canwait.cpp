// The wait after a CAN firmware upload: when it ends, what it reports, and
// that a worker thread being stopped is not held up by it.
#include "canfirmwarewait.h"
#include "usberrors.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>
#include <cmath>

class TstTransfersCanWait : public QObject {
    Q_OBJECT
private slots:
    void defaultsAreOneSecondAndAnHour()
    {
        const CanFirmwareWait wait;
        QCOMPARE(wait.intervalMs(), 1000);
        QCOMPARE(wait.maxWaits(), 3600);
    }

    // percents: what the terminal reports on read k (the last value repeats);
    // failAt: the read (from 0) that fails with AnswerTimeout, -1 for none.
    void outcome_data()
    {
        QTest::addColumn<QVector<float>>("percents");
        QTest::addColumn<int>("failAt");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("reads");
        QTest::addColumn<int>("reports");
        QTest::newRow("100 at once ends only on the sixth read")
            << QVector<float>{100.0f} << -1 << int(NoError) << 6 << 5;
        QTest::newRow("100 reached on the eighth read")
            << QVector<float>{0, 10, 20, 30, 40, 50, 60, 100} << -1 << int(NoError) << 8 << 7;
        QTest::newRow("above 100 counts as done") << QVector<float>{150.0f} << -1 << int(NoError) << 6 << 5;
        QTest::newRow("stuck at 99 ends at the cap")
            << QVector<float>{99.0f} << -1 << int(CanFirmwareWriteError) << 20 << 20;
        QTest::newRow("not a number never ends it")
            << QVector<float>{std::nanf("")} << -1 << int(CanFirmwareWriteError) << 20 << 20;
        QTest::newRow("a failing read ends it with its code")
            << QVector<float>{10.0f} << 3 << int(AnswerTimeout) << 4 << 3;
        QTest::newRow("first read failing") << QVector<float>{10.0f} << 0 << int(AnswerTimeout) << 1 << 0;
    }
    void outcome()
    {
        QFETCH(QVector<float>, percents);
        QFETCH(int, failAt);
        QFETCH(int, result);
        QFETCH(int, reads);
        QFETCH(int, reports);
        int readCount = 0;
        int reportCount = 0;
        const CanFirmwareWait wait(2, 20);
        const uint16_t r = wait.run(
            [&](float &percent) -> uint16_t {
                const int k = readCount++;
                if (k == failAt)
                    return AnswerTimeout;
                percent = percents.value(k, percents.last());
                return NoError;
            },
            [&] { ++reportCount; });
        QCOMPARE(int(r), result);
        QCOMPARE(readCount, reads);
        QCOMPARE(reportCount, reports);
    }

    void waitsOneIntervalBetweenReads()
    {
        QElapsedTimer clock;
        clock.start();
        const CanFirmwareWait wait(30, 4);
        wait.run([](float &p) -> uint16_t { p = 0; return NoError; }, [] {});
        // Four waits of 30 ms; a coarse lower bound only.
        QVERIFY(clock.elapsed() >= 100);
    }

    // The program's exit quits the worker thread while it waits: the wait
    // must end with a cancellation instead of running for an hour.
    void threadQuitEndsTheWait_data()
    {
        QTest::addColumn<bool>("interrupt");
        QTest::newRow("quit") << false;
        QTest::newRow("requestInterruption") << true;
    }
    void threadQuitEndsTheWait()
    {
        QFETCH(bool, interrupt);
        QThread worker;
        QObject context;
        context.moveToThread(&worker);
        QAtomicInt result(-1);
        QAtomicInt started(0);
        QMetaObject::invokeMethod(&context, [&] {
            const CanFirmwareWait wait; // the real one-second interval and cap
            started = 1;
            result = wait.run([](float &p) -> uint16_t { p = 50.0f; return NoError; }, [] {});
        }, Qt::QueuedConnection);
        worker.start();
        QTRY_VERIFY(started.loadAcquire() == 1);
        QElapsedTimer clock;
        clock.start();
        if (interrupt) {
            worker.requestInterruption();
            QTRY_VERIFY_WITH_TIMEOUT(result.loadAcquire() != -1, 2500);
        }
        worker.quit();
        QVERIFY(worker.wait(3000));
        QVERIFY(clock.elapsed() < 2500);
        QCOMPARE(result.loadAcquire(), int(OperationCanceled));
    }
};

QTEST_GUILESS_MAIN(TstTransfersCanWait)
#include "tst_transfers_canwait.moc"
