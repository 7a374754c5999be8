// Closing the program while a transfer or the CAN wait runs: the worker
// thread is told to quit and must end within a bounded time, with the
// command ended as cancelled.
#include "canfirmwarewait.h"
#include "transfersrig.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

class TstTransfersStop : public QObject {
    Q_OBJECT
private slots:
    void quitEndsTheWorker_data()
    {
        QTest::addColumn<bool>("canWait");
        QTest::newRow("firmware upload") << false;
        QTest::newRow("CAN firmware wait") << true;
    }
    // Each row starts a long operation on a handler living in its own thread, then quits that
    // thread and measures how long it takes to end.
    void quitEndsTheWorker()
    {
        QFETCH(bool, canWait);
        TerminalOnPty pty;
        SimulatedTerminal *terminal = pty.terminal();
        terminal->loadSampleDevice();
        // State 1 answers with a device type that has CAN, so the handler can take the CAN path
        // when asked.
        terminal->setState(1, QByteArray(1, char(TransfersRig::kDevTypeWithCan)));
        terminal->setCanBootInfo(QByteArray(36, '\x01'));
        terminal->setCanUpdateStep(0.0f);

        QMutex mutex;
        CSystemDataObj dataObj;
        QThread worker;
        auto *handler = new usb_handler(&System, &dataObj, &mutex);
        KelmPacketAdapter *adapter = handler->handlerPort()->adapter();
        // Both read timeouts are set to 2000 ms, under the 2500 ms bound checked after quit.
        if (auto *usb = dynamic_cast<ZkUsbConnection *>(adapter->switcher()->connection(1)))
            usb->setReadTimeout(2000);
        adapter->setRxTimeout(2000);
        // Pins the CAN wait interval at 1000 ms, well inside the 2500 ms bound.
        QCOMPARE(CanFirmwareWait().intervalMs(), 1000);
        // The handler is moved before the thread starts. deleteLater on finished deletes it on the
        // worker thread once that thread's loop has ended.
        handler->moveToThread(&worker);
        connect(&worker, &QThread::finished, handler, &QObject::deleteLater);
        QAtomicInt connected(0);
        QAtomicInt boxes(0);
        QString boxText;
        QAtomicInt unlocks(0);
        // DirectConnection runs these lambdas on the emitting worker thread, so the counters are
        // atomic. boxText is read only after worker.wait has returned.
        connect(handler, &usb_handler::device_connected, handler, [&] { connected = 1; }, Qt::DirectConnection);
        connect(handler, &usb_handler::importantMessage, handler, [&](const QString &text) {
            boxText = text;
            boxes.ref();
        }, Qt::DirectConnection);
        connect(handler, &usb_handler::unlockGui, handler, [&] { unlocks.ref(); }, Qt::DirectConnection);
        worker.start();

        PortParameters_t params;
        params.connectionKind = 1;
        params.comPort = pty.path();
        // The settings and the connection run queued on the worker thread, in that order.
        QMetaObject::invokeMethod(handler, [handler, params] {
            handler->onConfSettingsChanged(ConfiguratorSettings_t {30, 30});
            handler->start_connection(params);
        }, Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(connected.loadAcquire() == 1, 10000);

        // Slow answers make the upload long; the CAN wait is the real one of an hour.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fw.kbf"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(TransfersRig::pattern(100000));
        }
        if (canWait) {
            QMetaObject::invokeMethod(handler, [handler] { handler->upload_can_fw_to_device(QByteArray(300, 'c')); },
                                      Qt::QueuedConnection);
            // The CAN row waits until the terminal reports its update running. The upload row
            // waits for three type-3 requests, so that quit arrives mid-transfer.
            QTRY_VERIFY_WITH_TIMEOUT(terminal->canUpdateRunning(), 10000);
        } else {
            terminal->addFault({SimFault::Delay, 3, 40, 20, 100000});
            QMetaObject::invokeMethod(handler, [handler, path] { handler->update_firmware(path); },
                                      Qt::QueuedConnection);
            QTRY_VERIFY_WITH_TIMEOUT(terminal->requestCount(3) >= 3, 10000);
        }

        QElapsedTimer clock;
        clock.start();
        // quit asks the worker's event loop to end, and the running command must notice this and
        // end as cancelled.
        worker.quit();
        // The terminal lives on this thread: keep it answering meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(worker.isFinished(), 5000);
        QVERIFY(worker.wait(1000));
        // The delayed upload and the hour-long CAN wait both last far longer than 2500 ms, so
        // passing shows the command was cut short.
        QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
        // The cancellation must produce exactly one message box, whose text depends on the row,
        // exactly one GUI unlock, and no completed file on the terminal.
        QCOMPARE(boxes.loadAcquire(), 1);
        QCOMPARE(boxText, canWait ? QStringLiteral("Передача ПО отменена") : QStringLiteral("Передача прошивки отменена"));
        QCOMPARE(unlocks.loadAcquire(), 1);
        QCOMPARE(terminal->uploadCount("FIRMWARE"), 0);
    }
};

QTEST_GUILESS_MAIN(TstTransfersStop)
#include "tst_transfers_stop.moc"
