// Reading one state group in batches that fit the terminal's input buffer:
// batch sizes and progress, absent parameters, wrong sizes, a link lost in
// the middle of a batch, read-once parameters and the clamped setting.
#include "handlerrig.h"
#include "valuebytes.h"

#include <cmath>

namespace {

using ValueBytes::le16;

} // namespace

// One connected rig is shared by all slots. Tests that need another input buffer reconnect through
// connectWithBuffer, and the final slot builds its own unconnected rig.
class TstStateDownload : public QObject {
    Q_OBJECT

    HandlerRig *rig = nullptr;
    // This matches the buffer of the connection made in initTestCase, so the first
    // connectWithBuffer(512) reuses that connection.
    uint16_t connectedBuffer = 512;

    // The ids of a group that a read asks for now, in group order.
    QList<uint16_t> selected(EStateType group)
    {
        // Mirrors the handler's choice under the model's lock: an id is asked for only if it is
        // present, not locked, and not a read-once id that has already been received.
        QMutexLocker lock(&rig->mutex);
        StateGroupParams_t g;
        rig->model->getStateGroupParams(g, group);
        QList<uint16_t> out;
        for (uint16_t id : g.sensIds) {
            bool ok = false;
            SensInfo_t info;
            rig->model->getSensData(id, ok, info);
            if (ok && info.present && !info.locked && !(info.received && info.readOnce))
                out << id;
        }
        return out;
    }

    QByteArray rawValue(uint16_t id)
    {
        QMutexLocker lock(&rig->mutex);
        bool ok = false;
        SensInfo_t info;
        rig->model->getSensData(id, ok, info);
        // A copy of the stored bytes, or an empty array when the id is unknown or has no storage
        // yet.
        return ok && info.storage ? QByteArray(reinterpret_cast<const char *>(info.storage), info.size) : QByteArray();
    }

    uint8_t sizeOf(uint16_t id)
    {
        QMutexLocker lock(&rig->mutex);
        bool ok = false;
        SensInfo_t info;
        rig->model->getSensData(id, ok, info);
        return info.size;
    }

    // Gives the terminal a value of the right size for every selected id.
    void fill(EStateType group, char byte)
    {
        for (uint16_t id : selected(group))
            rig->term->setState(id, QByteArray(sizeOf(id), byte));
    }

    void connectWithBuffer(uint16_t buffer)
    {
        // Reconnecting is skipped only when the link is up and already uses this buffer.
        if (rig->handler->isConnected() && buffer == connectedBuffer)
            return;
        rig->handler->stop_connection();
        // State 7 carries the input buffer size, low byte first. The check after connecting shows
        // the handler read it during the connect.
        rig->term->setState(7, le16(buffer));
        rig->log->clear();
        QVERIFY(rig->connectUsb());
        // Recorded so that later calls with the same size do not reconnect.
        connectedBuffer = buffer;
        QCOMPARE(int(rig->handler->inputBufferSize()), int(buffer));
    }

    // Request counts at each progress report: the batch boundaries.
    QList<int> batchEnds;
    QMetaObject::Connection batchWatch;

private slots:
    void initTestCase()
    {
        rig = new HandlerRig(1000);
        QVERIFY(rig->connectUsb());
        // Every nonzero progress report logs the count of requests made so far, which marks a
        // batch end. The closing report of 0 is skipped.
        batchWatch = QObject::connect(rig->handler, &usb_handler::bar_percentage, rig->handler, [this](int p) {
            if (p != 0)
                batchEnds << rig->term->requests().size();
        });
    }

    void cleanupTestCase() { delete rig; }

    void init()
    {
        batchEnds.clear();
        // Faults left by a failed check in an earlier slot would otherwise fire in this one.
        rig->term->clearFaults();
    }

    void batchesFitTheBuffer_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("buffer");
        QTest::addColumn<int>("batch");
        QTest::addColumn<QString>("conf");
        // The batch is the setting's value, kept within its maximum, within buffer/17 and at least
        // 1. For 512: 512/17 is 30 (510 bytes), for 200 it is 11 (187 bytes), and for 170 it is
        // 10.
        QTest::newRow("1 of 30 in 512: one a batch") << 1 << 30 << 512 << 1 << QString();
        QTest::newRow("31 of 31 in 512: clamped to 30") << 31 << 31 << 512 << 30 << "conf:30/30";
        QTest::newRow("7 of 30 in 512") << 7 << 30 << 512 << 7 << QString();
        // A conf event appears only when clamping changed the setting. Here the maximum 30 falls
        // to 11 while the value 1 stays.
        QTest::newRow("1 of 30 in 200: maximum 11") << 1 << 30 << 200 << 1 << "conf:1/11";
        QTest::newRow("20 of 30 in 170: clamped to 10") << 20 << 30 << 170 << 10 << "conf:10/10";
        QTest::newRow("0 of 30 in 512: at least one") << 0 << 30 << 512 << 1 << "conf:1/30";
    }

    void batchesFitTheBuffer()
    {
        QFETCH(int, value);
        QFETCH(int, maximum);
        QFETCH(int, buffer);
        QFETCH(int, batch);
        QFETCH(QString, conf);
        connectWithBuffer(uint16_t(buffer));
        fill(StateNavigation, '\x01');
        ConfiguratorSettings_t s;
        s.value = uint16_t(value);
        s.maximum = uint16_t(maximum);
        rig->handler->onConfSettingsChanged(s);
        const QList<uint16_t> ids = selected(StateNavigation);
        // More than 30 ids ensures at least two batches even at the largest batch size.
        QVERIFY(ids.size() > 30);
        rig->term->clearRequests();
        rig->log->clear();
        batchEnds.clear();

        QCOMPARE(int(rig->handler->download_state(StateNavigation, 1)), int(NoError));

        QList<uint16_t> asked;
        for (const SimRequest &r : rig->term->requests())
            asked << r.id;
        QCOMPARE(asked, ids);
        QList<int> want;
        // The ends fall every batch ids, then at the total. For 65 ids at 30 that gives 30, 60 and
        // 65.
        for (int end = batch; end < ids.size(); end += batch)
            want << end;
        want << ids.size();
        QCOMPARE(batchEnds, want);
        QCOMPARE(rig->log->withPrefix("conf:"), conf.isEmpty() ? QStringList() : QStringList{conf});
        // Every batch is within the buffer: 17 bytes a request.
        QVERIFY(batch * 17 <= buffer);
        // The read always ends by resetting the bar to 0.
        QCOMPARE(rig->log->events.last(), QStringLiteral("bar:0"));
    }

    // The bar after each batch, worked out by hand for the real group sizes
    // of the rig's device type: taken * 100 / size, cut to a whole percent,
    // then 0 when the read is over.
    void progressPerBatch_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("batch");
        QTest::addColumn<QList<int>>("bars");
        // 30*100/65 = 46.15 gives 46, 60*100/65 = 92.3 gives 92, then 100, then 0. For 41 ids,
        // 3000/41 = 73.17 gives 73. For 15 ids one at a time, 100/15 = 6.67 gives 6 first.
        QTest::newRow("navigation, 65 at 30") << int(StateNavigation) << 65 << 30 << QList<int>{46, 92, 100, 0};
        QTest::newRow("inputs and outputs, 41 at 30") << int(StateInOut) << 41 << 30 << QList<int>{73, 100, 0};
        QTest::newRow("network, 15 at 30") << int(StateNetwork) << 15 << 30 << QList<int>{100, 0};
        QTest::newRow("network, 15 at 1")
            << int(StateNetwork) << 15 << 1
            << QList<int>{6, 13, 20, 26, 33, 40, 46, 53, 60, 66, 73, 80, 86, 93, 100, 0};
    }

    void progressPerBatch()
    {
        QFETCH(int, group);
        QFETCH(int, size);
        QFETCH(int, batch);
        QFETCH(QList<int>, bars);
        const EStateType g = EStateType(group);
        connectWithBuffer(512);
        fill(g, '\x02');
        QCOMPARE(selected(g).size(), size);
        ConfiguratorSettings_t s;
        s.value = uint16_t(batch);
        s.maximum = 30;
        rig->handler->onConfSettingsChanged(s);
        rig->log->clear();
        QCOMPARE(int(rig->handler->download_state(g, 1)), int(NoError));
        QStringList want;
        for (int bar : bars)
            want << QStringLiteral("bar:%1").arg(bar);
        QCOMPARE(rig->log->withPrefix("bar:"), want);
        // The status names the last parameter of each batch with its percentage.
        QVERIFY(rig->log->has("status:Обновление состояний..."));
        // There is one such status for each batch, that is one for each bar before the final 0.
        QCOMPARE(rig->log->countPrefix("status:Чтение параметра "), bars.size() - 1);
    }

    void absentAndWronglySizedParameters_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("wrongSize");
        QTest::addColumn<int>("result");
        // An absent last parameter makes the whole read report its error, while an absent first
        // one is skipped and the rest are read with 0 returned.
        QTest::newRow("last absent: 7") << -1 << false << int(RecvWrongResult);
        QTest::newRow("first absent: the rest is read, 0") << 0 << false << int(NoError);
        QTest::newRow("wrong size: not stored, 0") << 2 << true << int(NoError);
    }

    void absentAndWronglySizedParameters()
    {
        QFETCH(int, which);
        QFETCH(bool, wrongSize);
        QFETCH(int, result);
        connectWithBuffer(512);
        ConfiguratorSettings_t s;
        s.value = 5;
        s.maximum = 30;
        rig->handler->onConfSettingsChanged(s);
        const QList<uint16_t> ids = selected(StateNetwork);
        QVERIFY(ids.size() >= 4);
        fill(StateNetwork, '\x05');
        // The first read stores 0x05 everywhere. The terminal then holds 0x06, so only a parameter
        // that was not stored keeps 0x05.
        rig->handler->download_state(StateNetwork, 1);
        fill(StateNetwork, '\x06');
        const uint16_t odd = which < 0 ? ids.last() : ids.at(which);
        if (wrongSize) {
            rig->term->setState(odd, QByteArray(sizeOf(odd) + 1, '\x07'));
        } else {
            // The terminal answers the odd one with result 0: it has no such parameter.
            SimFault f;
            f.kind = SimFault::WrongResult;
            f.param = 0;
            f.requestType = 1;
            QObject::connect(rig->term, &SimulatedTerminal::requestReceived, rig->term,
                             [this, odd, f](const SimRequest &r) {
                                 if (r.id == odd)
                                     rig->term->addFault(f);
                             });
        }
        const int before = rig->term->requests().size();
        QCOMPARE(int(rig->handler->download_state(StateNetwork, 1)), result);
        // Removing the hook keeps it from firing in later slots that share the terminal.
        QObject::disconnect(rig->term, &SimulatedTerminal::requestReceived, rig->term, nullptr);
        // Neither an absent parameter nor a wrong size stops the batch: every id is still asked
        // for.
        QCOMPARE(rig->term->requests().size() - before, ids.size());
        // The odd one keeps the value of the earlier read.
        for (uint16_t id : ids)
            QCOMPARE(rawValue(id), QByteArray(sizeOf(id), id == odd ? '\x05' : '\x06'));
        // Answers like these do not drop the link.
        QVERIFY(rig->handler->isConnected());
    }

    void linkLostInTheMiddleOfABatch()
    {
        connectWithBuffer(512);
        fill(StateNavigation, '\x03');
        ConfiguratorSettings_t s;
        s.value = 10;
        s.maximum = 30;
        rig->handler->onConfSettingsChanged(s);
        int seen = 0;
        QObject::connect(rig->term, &SimulatedTerminal::requestReceived, rig->term, [&](const SimRequest &) {
            // With batches of 10, request 14 falls in the middle of the second batch, after the
            // first batch has been stored.
            if (++seen == 14)
                rig->pty->pty()->hangUp();
        });
        rig->log->clear();
        const UsbErrors_t r = rig->handler->download_state(StateNavigation, 1);
        QObject::disconnect(rig->term, &SimulatedTerminal::requestReceived, rig->term, nullptr);
        QVERIFY(r != NoError);
        QVERIFY(!rig->handler->isConnected());
        // The loss is reported exactly once, even though the batch still had requests to make.
        QCOMPARE(rig->log->count("disconnected:lost"), 1);
        QVERIFY(rig->log->has("status:Устройство отключено"));
        QCOMPARE(rig->log->events.last(), QStringLiteral("bar:0"));
        // The next poll sees the flag clear.
        rig->log->clear();
        rig->handler->on_current_state_tab_changed(StateNavigation);
        rig->handler->handlingCmd(CMD_UPDATE_STATE, TransfData_t(), IRQ_NO_BREAK);
        QCOMPARE(rig->log->events, QStringList{"denied:1"});

        // A fresh pty for the tests after this one.
        delete rig->pty;
        rig->pty = new TerminalOnPty(rig->term);
        // No connection uses a buffer of 0, so the next connectWithBuffer must reconnect over the
        // new pty.
        connectedBuffer = 0;
    }

    void readOnceParametersAreReadOnce()
    {
        connectWithBuffer(512);
        // The connect read the system group once: its read-once id 6 has a value.
        QVERIFY(rig->stateValue(6).isValid());
        rig->term->clearRequests();
        rig->handler->download_state(StateSystem, 1);
        QList<uint16_t> asked;
        for (const SimRequest &r : rig->term->requests())
            asked << r.id;
        QVERIFY(asked.contains(5));
        // Id 6 is read-once and was received at connect, so it is left out while id 5 is asked for
        // again.
        QVERIFY(!asked.contains(6));
        // Once its group has been read, only the device type is asked for again.
        rig->handler->download_state(StateDevType, 1);
        // Clearing after the first read counts only the requests of the second one.
        rig->term->clearRequests();
        rig->handler->download_state(StateDevType, 1);
        asked.clear();
        for (const SimRequest &r : rig->term->requests())
            asked << r.id;
        QCOMPARE(asked, QList<uint16_t>{1});
    }

    void nothingSelectedSendsNothing_data()
    {
        QTest::addColumn<int>("group");
        QTest::newRow("empty group") << int(StateDummy);
        // 200 lies outside the enum's values and must be treated as a group with no ids.
        QTest::newRow("group out of range") << 200;
    }

    void nothingSelectedSendsNothing()
    {
        QFETCH(int, group);
        connectWithBuffer(512);
        rig->term->clearRequests();
        rig->log->clear();
        QCOMPARE(int(rig->handler->download_state(EStateType(group), 1)), int(NoError));
        QCOMPARE(rig->term->requests().size(), 0);
        // Even with nothing to ask for, the read posts its status and resets the bar.
        QCOMPARE(rig->log->events, (QStringList{"status:Обновление состояний...", "bar:0"}));
    }

    void notConnectedIsCancelled()
    {
        HandlerRig local(100);
        local.watch();
        // The local rig never connected, so the read is refused before any request is made and
        // still resets the bar.
        QCOMPARE(int(local.handler->download_state(StateSystem, 1)), int(ConnectionError));
        QCOMPARE(local.log->events.last(), QStringLiteral("bar:0"));
        QCOMPARE(local.term->requests().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TstStateDownload)
#include "tst_statedownload.moc"
