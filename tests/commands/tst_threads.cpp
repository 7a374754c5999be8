// The handler on a real worker thread: where its objects live, how results
// come back, the data mutex while a request waits, a break from the GUI
// thread, and the poll pacer against it.
#include "handlerrig.h"
#include "kelmprotocolcommands.h"
#include "pollhandler.h"

#include <QAtomicInt>
#include <QSet>

namespace {

// Posts the call to the object's own thread and returns before the slot runs. QVERIFY fails the
// current test if the slot name does not resolve, but it returns only from this helper, so the
// calling test carries on.
void invoke(QObject *o, const char *slot)
{
    QVERIFY(QMetaObject::invokeMethod(o, slot, Qt::QueuedConnection));
}

// Connects over the pseudo-terminal as the window does: a queued call to the handler on its worker.
bool connectFromTheGui(HandlerRig &rig)
{
    // Because the call is queued, start_connection runs on the handler's thread with the rig's USB
    // parameters. The GUI thread then keeps processing events for up to 10 s until the log records
    // "connected". The helper is false if the call cannot be posted or that time runs out.
    return QMetaObject::invokeMethod(rig.handler, "start_connection", Qt::QueuedConnection,
                                     Q_ARG(PortParameters_t, rig.usbParams()))
           && QTest::qWaitFor([&rig]() { return rig.log->has("connected"); }, 10000);
}

} // namespace

class TstThreads : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Registering SimRequest lets signals that carry it be queued between threads.
        qRegisterMetaType<SimRequest>("SimRequest");
    }

    void everyWorkerObjectLivesOnTheWorker()
    {
        HandlerRig rig(400);
        rig.startWorker();
        rig.watch(Qt::QueuedConnection);
        QVERIFY(connectFromTheGui(rig));
        // Objects made while connecting count too.
        QThread *worker = rig.worker;
        bool checked = false;
        QStringList strays;
        // The lambda runs on the handler's thread. BlockingQueuedConnection holds the test thread
        // until the lambda returns, so strays and checked are read only after it finishes. checked
        // proves the lambda really ran.
        QMetaObject::invokeMethod(
            rig.handler,
            [&]() {
                if (rig.handler->thread() != worker)
                    strays << "usb_handler";
                // findChildren searches recursively by default, so objects nested under a child
                // are checked too.
                for (QObject *o : rig.handler->findChildren<QObject *>())
                    if (o->thread() != worker)
                        strays << QString::fromLatin1(o->metaObject()->className());
                checked = true;
            },
            Qt::BlockingQueuedConnection);
        QVERIFY(checked);
        QVERIFY2(strays.isEmpty(), qPrintable(strays.join(", ")));
        // These lookups prove the children exist, so the loop above cannot pass simply because it
        // had no children to check.
        QVERIFY(rig.handler->findChild<UsbHandlerScheduler *>());
        QVERIFY(rig.handler->findChild<CConfiguratorHandlerPort *>());
        QVERIFY(rig.handler->findChild<KelmProtocolCommands *>());
    }

    void resultsComeBackQueued()
    {
        HandlerRig rig(400);
        rig.startWorker();
        QSet<QThread *> seenOn;
        QObject receiver;
        // receiver lives on the test thread and the handler emits from its worker. The auto
        // connections therefore queue, and each lambda records the thread it actually ran on.
        QObject::connect(rig.handler, &usb_handler::status_message, &receiver,
                         [&](QString) { seenOn << QThread::currentThread(); });
        QObject::connect(rig.handler, &usb_handler::device_connected, &receiver,
                         [&]() { seenOn << QThread::currentThread(); });
        rig.watch(Qt::QueuedConnection);
        QVERIFY(connectFromTheGui(rig));
        // A one-element set proves that at least one signal arrived and that every delivery ran on
        // the test thread.
        QCOMPARE(seenOn, QSet<QThread *>{QThread::currentThread()});
    }

    void guiTakesTheMutexWhileARequestWaits()
    {
        HandlerRig rig(3000);
        rig.startWorker();
        rig.watch(Qt::QueuedConnection);
        QVERIFY(connectFromTheGui(rig));

        // The answer to the horn comes 600 ms late; meanwhile the GUI thread
        // takes the mutex again and again.
        SimFault late;
        late.kind = SimFault::Delay;
        late.param = 600;
        late.requestType = 1;
        rig.term->addFault(late);
        bool asked = false;
        QObject::connect(rig.term, &SimulatedTerminal::requestReceived, rig.term,
                         [&](const SimRequest &r) { asked = asked || r.op == 13; });
        // Clearing the log means a later "release" can only come from the command sent below, not
        // from connecting.
        rig.log->clear();
        invoke(rig.handler, "on_HORN");
        // The loop starts only once a request with op 13 has reached the terminal, so it runs
        // while the handler waits for the delayed answer.
        QTRY_VERIFY(asked);
        int locks = 0;
        QElapsedTimer t;
        t.start();
        // Each pass must get the mutex within 50 ms and then waits 20 ms. One pass takes at most
        // about 70 ms, so a 600 ms delay gives roughly eight passes; asking for three leaves room
        // for slow machines.
        while (!rig.log->has("release") && t.elapsed() < 3000) {
            QVERIFY(rig.mutex.tryLock(50));
            ++locks;
            rig.mutex.unlock();
            QTest::qWait(20);
        }
        QVERIFY(rig.log->has("release"));
        QVERIFY(locks >= 3);
        // A slow answer must stay inside the handler's wait and must not turn into the critical
        // box.
        QVERIFY(!rig.log->has("box:critical:Не удалось выполнить команду"));
    }

    void breakFromTheGuiStopsAtTheNextCheck()
    {
        HandlerRig rig(3000);
        rig.startWorker();
        rig.watch(Qt::QueuedConnection);
        QVERIFY(connectFromTheGui(rig));

        // One parameter a batch, each answer 40 ms late.
        ConfiguratorSettings_t s;
        QVERIFY(QMetaObject::invokeMethod(rig.handler, "onConfSettingsChanged", Qt::QueuedConnection,
                                          Q_ARG(ConfiguratorSettings_t, s)));
        QVERIFY(QMetaObject::invokeMethod(rig.handler, "on_current_state_tab_changed", Qt::QueuedConnection,
                                          Q_ARG(EStateType, StateNavigation)));
        SimFault late;
        late.kind = SimFault::Delay;
        late.param = 40;
        late.requestType = 1;
        late.times = 1000;
        rig.term->addFault(late);
        // The lambda runs in the terminal's context while the test thread reads the count, so the
        // counter is atomic.
        QAtomicInt reads;
        QObject::connect(rig.term, &SimulatedTerminal::requestReceived, rig.term,
                         [&](const SimRequest &r) {
                             if (r.op == 3)
                                 reads.ref();
                         });
        rig.log->clear();
        // This must be set before the poll starts. The warning comes from the worker, and an
        // expected message that never appears fails the test.
        QTest::ignoreMessage(QtWarningMsg, "Cancelled");
        invoke(rig.handler, "onUpdateStateRequest");
        // Waiting for three reads with op 3 makes sure the call below lands in the middle of the
        // poll.
        QTRY_VERIFY(reads.loadRelaxed() >= 3);
        QVERIFY(QMetaObject::invokeMethod(rig.handler, "on_irq", Qt::QueuedConnection,
                                          Q_ARG(CmdIrqPermitLevel_t, IRQ_NO_BREAK)));
        // This count is taken after the call is only posted, so the worker may still be finishing
        // a read.
        const int atBreak = reads.loadRelaxed();
        QTRY_VERIFY_WITH_TIMEOUT(rig.log->has("state:1"), 5000);
        // At most the request in flight and the one of its batch follow the break.
        QVERIFY2(reads.loadRelaxed() <= atBreak + 1, qPrintable(QString::number(reads.loadRelaxed())));
        QVERIFY(reads.loadRelaxed() < 30);
        // The poll still reports its group, and the break pass its end.
        QTRY_VERIFY(rig.log->has("reset"));
        // The QTRY above guarantees "state:1" is in the log. The comparison then demands exactly
        // these three events from that point on, with nothing after "reset".
        const QStringList tail = rig.log->events.mid(rig.log->events.indexOf("state:1"));
        QCOMPARE(tail, (QStringList{"state:1", "status:Устройство подключено", "reset"}));
        // Removes whatever is left of the delay fault, which could otherwise still delay later
        // answers.
        rig.term->clearFaults();
    }

    void pollPacerAgainstTheHandler()
    {
        HandlerRig rig(3000);
        rig.startWorker();
        rig.watch(Qt::QueuedConnection);
        QVERIFY(connectFromTheGui(rig));
        ConfiguratorSettings_t s;
        s.value = 30;
        QVERIFY(QMetaObject::invokeMethod(rig.handler, "onConfSettingsChanged", Qt::QueuedConnection,
                                          Q_ARG(ConfiguratorSettings_t, s)));
        QVERIFY(QMetaObject::invokeMethod(rig.handler, "on_current_state_tab_changed", Qt::QueuedConnection,
                                          Q_ARG(EStateType, StateNetwork)));

        // The pacer lives on the test thread. Requests go to the worker and answers come back
        // through queued connections in both directions.
        PollHandler pacer;
        pacer.setInterval(30);
        QObject::connect(&pacer, &PollHandler::pollRequest, rig.handler, &usb_handler::onUpdateStateRequest,
                         Qt::QueuedConnection);
        QObject::connect(rig.handler, &usb_handler::updStateCmdDenied, &pacer, &PollHandler::onReceiveDenied,
                         Qt::QueuedConnection);
        QObject::connect(rig.handler, &usb_handler::state_updated, &pacer, &PollHandler::onReceiveAnswer,
                         Qt::QueuedConnection);
        int polls = 0, ends = 0, most = 0, denied = 0;
        // most records the largest number of outstanding polls at each request. For example, poll
        // 1 gives 1-0, an answer raises ends to 1, and poll 2 gives 2-1. most == 1 therefore means
        // the pacer never sent a request before the previous one had ended.
        QObject::connect(&pacer, &PollHandler::pollRequest, &pacer, [&]() { most = qMax(most, ++polls - ends); });
        QObject::connect(&pacer, &PollHandler::stateUpdated, &pacer, [&](EStateType) { ++ends; });
        // Denials are counted apart from the pacer's own handling of the same signal.
        QObject::connect(rig.handler, &usb_handler::updStateCmdDenied, &pacer, [&](EStateType) { ++denied; },
                         Qt::QueuedConnection);

        pacer.start();
        QTest::qWait(300);
        // A slow user command refuses the polls that arrive meanwhile; the
        // pacer takes each refusal like an answer and goes on.
        pacer.stop();
        // After stopping, this waits until every request already sent has been answered or denied.
        QTRY_COMPARE(ends, polls);
        // The horn's own answer comes 600 ms late.
        bool hornAsked = false;
        // The delay is armed only when the request with op 13 arrives, so the polls before it are
        // answered at normal speed.
        QObject::connect(rig.term, &SimulatedTerminal::requestReceived, rig.term, [&](const SimRequest &r) {
            if (r.op != 13)
                return;
            SimFault late;
            late.kind = SimFault::Delay;
            late.param = 600;
            late.requestType = 1;
            rig.term->addFault(late);
            hornAsked = true;
        });
        invoke(rig.handler, "on_HORN");
        QTRY_VERIFY(hornAsked);
        // Restarting the pacer while the command still waits sends polls that the handler must
        // deny. The check denied >= 1 depends on that.
        pacer.start();
        QTRY_VERIFY_WITH_TIMEOUT(rig.log->has("release"), 3000);
        // The extra 200 ms lets polling go on normally after the slow command ends.
        QTest::qWait(200);
        pacer.stop();
        QTRY_COMPARE(ends, polls);
        QCOMPARE(most, 1);
        QVERIFY(denied >= 1);
        QVERIFY(polls >= 4);
    }
};

QTEST_GUILESS_MAIN(TstThreads)
#include "tst_threads.moc"
