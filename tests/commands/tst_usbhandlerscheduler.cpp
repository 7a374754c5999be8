// The command queue: start, refusal, break passes by level and the deferred
// reset notice, driven step by step from a script of arrivals, ends and breaks.
#include "usbhandlerscheduler.h"

#include <QtTest>

namespace {

// Records every signal of the queue as a short token; commands do not end by
// themselves, the script ends them with "e".
class Recorder : public QObject {
public:
    // Each token names the signal and its arguments: "start:code/level[/hex data]", "ignore:code",
    // "broken:code", "irq:level" or "reset".
    explicit Recorder(UsbHandlerScheduler &q)
    {
        connect(&q, &UsbHandlerScheduler::startCmd, this,
                [this](DevCommandsId_t c, TransfData_t d, CmdIrqPermitLevel_t l) {
                    QString t = QStringLiteral("start:%1/%2").arg(int(c)).arg(int(l));
                    if (!d.isEmpty())
                        t += QStringLiteral("/") + QString::fromLatin1(d.toHex());
                    log << t;
                });
        connect(&q, &UsbHandlerScheduler::ignoreCmd, this,
                [this](DevCommandsId_t c) { log << QStringLiteral("ignore:%1").arg(int(c)); });
        connect(&q, &UsbHandlerScheduler::cmdBroken, this,
                [this](DevCommandsId_t c) { log << QStringLiteral("broken:%1").arg(int(c)); });
        connect(&q, &UsbHandlerScheduler::irqForCurCmd, this,
                [this](CmdIrqPermitLevel_t l) { log << QStringLiteral("irq:%1").arg(int(l)); });
        connect(&q, &UsbHandlerScheduler::allCmdReseted, this,
                [this]() { log << QStringLiteral("reset"); });
    }
    // The tokens are kept in emission order and compared whole against the expected list.
    QStringList log;
};

// Script steps: "g<code>/<level>/<ignore-next 0|1>[/<hex data>]" a command
// arrives, "e" the running command ends, "b<level>" a break pass.
void run(UsbHandlerScheduler &q, const QString &script)
{
    // Steps are separated by spaces, and empty pieces from doubled spaces are skipped.
    for (const QString &step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("e")) {
            q.onEndExecutingCmd();
        } else if (step.startsWith(QLatin1Char('b'))) {
            q.breakAllCommands(CmdIrqPermitLevel_t(step.mid(1).toInt()));
        } else {
            // After the leading letter, the fields are code, level, ignore flag and optional hex
            // data, and the flag is true only for exactly "1". For example, "g40/1/1/05" sends
            // command 40 at level 1 with ignore-next set and the single byte 0x05.
            const QStringList f = step.mid(1).split(QLatin1Char('/'));
            const TransfData_t data = f.size() > 3 ? QByteArray::fromHex(f[3].toLatin1()) : QByteArray();
            q.onGetCmd(DevCommandsId_t(f[0].toInt()), data, CmdIrqPermitLevel_t(f[1].toInt()),
                       f[2] == QLatin1String("1"));
        }
    }
}

} // namespace

class TstUsbHandlerScheduler : public QObject {
    Q_OBJECT
private slots:
    // The expected lists show the rules. A command arriving at an idle queue starts at once. One
    // arriving while another runs waits, unless a running or waiting command came with
    // ignore-next, in which case it is refused. A break at level L drops waiting commands at or
    // below L, in queue order, and interrupts the running one only if its level is at most L. It
    // owes one reset, sent when the running command ends, or at once if nothing runs.
    void scripts_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("executingAfter");

        QTest::newRow("idle poll starts at once")
            << "g0/0/0" << QStringList{"start:0/0"} << true;
        QTest::newRow("argument bytes reach the start")
            << "g40/1/1/05" << QStringList{"start:40/1/05"} << true;
        QTest::newRow("running user command refuses a poll and another command")
            << "g29/1/1 g0/0/0 g29/1/1 g3/2/1"
            << QStringList{"start:29/1", "ignore:0", "ignore:29", "ignore:3"} << true;
        QTest::newRow("user command waits behind a poll, a second one is refused")
            << "g0/0/0 g12/1/1 g13/1/1 e"
            << QStringList{"start:0/0", "ignore:13", "start:12/1"} << true;
        QTest::newRow("polls queue behind a poll and start in order")
            << "g0/0/0 g0/0/0 e e"
            << QStringList{"start:0/0", "start:0/0"} << false;
        QTest::newRow("break 0 interrupts the poll, keeps the user command, reset after it")
            << "g0/0/0 g12/1/1 b0 e e"
            << QStringList{"start:0/0", "irq:0", "start:12/1", "reset"} << false;
        QTest::newRow("connect removes a queued user command and interrupts the poll")
            << "g0/0/0 g12/1/1 b1 g2/2/1 e e"
            << QStringList{"start:0/0", "broken:12", "irq:1", "start:2/2", "reset"} << false;
        QTest::newRow("connect arriving while a user command runs is refused")
            << "g12/1/1 b1 g2/2/1 e"
            << QStringList{"start:12/1", "irq:1", "ignore:2", "reset"} << false;
        QTest::newRow("break on an idle queue resets at once, next command starts")
            << "b2 g0/0/0"
            << QStringList{"reset", "start:0/0"} << true;
        QTest::newRow("break below the running level does not interrupt it, reset deferred")
            << "g2/2/1 b1 e"
            << QStringList{"start:2/2", "reset"} << false;
        QTest::newRow("three removals reported in queue order")
            << "g0/0/0 g5/0/0 g6/0/0 g7/0/0 b0 e"
            << QStringList{"start:0/0", "broken:5", "broken:6", "broken:7", "irq:0", "reset"} << false;
        // The level-1 break removes 12 (level 1) and both polls (level 0), but keeps 3 (level 2),
        // which starts when the running poll ends.
        QTest::newRow("break passes by level: lower removed, higher kept in place")
            << "g0/0/0 g12/1/0 g0/0/0 g3/2/0 g0/0/0 b1 e e"
            << QStringList{"start:0/0", "broken:12", "broken:0", "broken:0", "irq:1",
                           "start:3/2", "reset"}
            << false;
        // Two breaks during one poll interrupt it twice but owe only one reset, so the later
        // poll's end emits nothing.
        QTest::newRow("reset owed once only")
            << "g0/0/0 b0 b0 e g0/0/0 e"
            << QStringList{"start:0/0", "irq:0", "irq:0", "reset", "start:0/0"} << false;
        QTest::newRow("end with nothing owed is silent")
            << "g0/0/0 e" << QStringList{"start:0/0"} << false;
    }

    void scripts()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, expected);
        QFETCH(bool, executingAfter);
        UsbHandlerScheduler q;
        Recorder r(q);
        run(q, script);
        QCOMPARE(r.log, expected);
        // executingAfter says whether a command is still running once the script is done.
        QCOMPARE(q.isExecutingCmd(), executingAfter);
    }

    void queuedLookupsSeeOnlyWaitingCommands()
    {
        UsbHandlerScheduler q;
        // The first command starts at once on the idle queue, so only the poll and the second 3,
        // with byte 0x07, wait. The lookups show that script codes 3 and 0 are CMD_DISCONNECT and
        // CMD_UPDATE_STATE. findQueuedCmd returns the waiting one with data, not the running one
        // without.
        run(q, QStringLiteral("g3/2/0 g0/0/0 g3/2/0/07"));
        QVERIFY(q.isCmdQueued(CMD_DISCONNECT));
        QVERIFY(q.isCmdQueued(CMD_UPDATE_STATE));
        QVERIFY(!q.isCmdQueued(CMD_CONNECT));
        ScheduledCmd_t found;
        QVERIFY(q.findQueuedCmd(CMD_DISCONNECT, found));
        QCOMPARE(found.data, QByteArray("\x07", 1));
        QCOMPARE(int(found.level), 2);
        QVERIFY(!q.findQueuedCmd(CMD_CONNECT, found));

        // The running command is not "queued".
        UsbHandlerScheduler q2;
        run(q2, QStringLiteral("g3/2/1"));
        QVERIFY(!q2.isCmdQueued(CMD_DISCONNECT));
    }

    // The startCmd handler ends each command inside the signal, a direct call on this thread.
    // Ending the poll starts the waiting horn command from within onEndExecutingCmd, which nests a
    // second startCmd at depth 2. After both return, nothing is running.
    void nextCommandStartsInsideTheEndOfThePrevious()
    {
        UsbHandlerScheduler q;
        int depth = 0;
        QList<int> depths;
        connect(&q, &UsbHandlerScheduler::startCmd, &q, [&](DevCommandsId_t c, TransfData_t, CmdIrqPermitLevel_t) {
            ++depth;
            depths << depth;
            if (c == CMD_UPDATE_STATE) {
                // While the poll runs a user command arrives and waits.
                q.onGetCmd(CMD_HORN, {}, IRQ_BREAK_POLLING, true);
            }
            q.onEndExecutingCmd();
            --depth;
        });
        q.onGetCmd(CMD_UPDATE_STATE, {}, IRQ_NO_BREAK, false);
        QCOMPARE(depths, (QList<int>{1, 2}));
        QVERIFY(!q.isExecutingCmd());
    }
};

QTEST_GUILESS_MAIN(TstUsbHandlerScheduler)
#include "tst_usbhandlerscheduler.moc"
