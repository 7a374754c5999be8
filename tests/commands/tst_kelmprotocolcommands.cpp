// The state request batcher over the real handler port and packet adapter,
// with a scripted byte connection below them.
#include "cconfiguratorhandlerport.h"
#include "fakeconnection.h"
#include "kelmpacketadapter.h"
#include "kelmprotocolcommands.h"
#include "requestanswersession.h"
#include "simulatedterminal.h"
#include "usberrors.h"
#include "valuebytes.h"
#include "zkconnectionswitcher.h"

#include <QtTest>

namespace {

using ValueBytes::le32;

// A state answer: uuid, result, one unread byte, state id, length, value.
QByteArray stateAnswer(uint32_t uuid, uint8_t result, uint16_t id, const QByteArray &value, int length = -1)
{
    // The header is nine bytes: four of uuid, the result, a zero byte, two of state id with the
    // low byte first, then one length byte. An empty value therefore gives a 9-byte answer, and
    // the 8- and 6-byte rows in answerChecks_data cut into this header.
    QByteArray p = le32(uuid);
    p.append(char(result));
    p.append('\0');
    p.append(char(id & 0xFF));
    p.append(char(id >> 8));
    // A non-negative length replaces the real size, so a row can claim 4 bytes while carrying 3 or
    // 5. char() keeps only the low byte of the size.
    p.append(char(length < 0 ? value.size() : length));
    p.append(value);
    return p;
}

// Wires a scripted byte connection under a real handler port, with the batcher on top of that
// port.
struct Rig {
    Rig()
    {
        // This is the fake link's read wait, set to the 300 most tests pass as their own timeout.
        // unsentUuidDoesNotWait raises it so that any wait on the link would show up.
        fake.m_readTimeout = 300;
        // The fake is installed as connection kind 1 before the parameters name kind 1, so the
        // port finds it when updateServerParameters opens the link; requestOnTheWire checks that
        // the port is open.
        port.adapter()->switcher()->installConnection(1, &fake);
        PortParameters_t p;
        p.connectionKind = 1;
        p.comPort = QStringLiteral("fake");
        port.updateServerParameters(p);
    }
    // Wraps the payload in a terminal frame and queues it as incoming bytes, so an answer can be
    // delivered before the read that wants it.
    void answer(const QByteArray &payload) { fake.deliver(SimulatedTerminal::frame(2, payload)); }

    // Members are built in declaration order: the fake exists before the port is built, and the
    // batcher receives a port that is already constructed.
    FakeConnection fake;
    CConfiguratorHandlerPort port;
    KelmProtocolCommands batcher{&port};
};

} // namespace

// Each slot builds a fresh Rig, so write limits, written bytes and queued answers never carry over
// between slots.
class TstKelmProtocolCommands : public QObject {
    Q_OBJECT

    static void verifyNothingLeft(Rig &rig)
    {
        // A batch must leave nothing behind at any layer: no unread answers in the batcher, no
        // stored answers or filters in the port, and no finished flags or open ids in the session
        // table.
        QCOMPARE(rig.batcher.unreadCount(), 0);
        QCOMPARE(rig.port.storedAnswerCount(), 0);
        QCOMPARE(rig.port.registeredFilterCount(), 0);
        QCOMPARE(rig.port.sessions()->finishedFlagCount(), 0);
        QVERIFY(rig.port.sessions()->snapshotOpenIds().isEmpty());
    }

private slots:
    // Batches given up half read, and batches whose writes fail, leave no
    // sessions, filters or answers behind.
    void abandonedBatchesLeaveNothingBehind()
    {
        Rig rig;
        // The uuid moves on by 1000 each round, so the uuids 5101..5103, then 6101..6103 and so
        // on, never repeat across batches.
        uint32_t uuid = 5000;
        for (int n = 0; n < 1000; ++n) {
            // Clearing at the top of each round drops the previous batch with its unread answer
            // for 102 and its unanswered request for 103.
            rig.batcher.clearStateRequests();
            for (uint16_t id = 101; id <= 103; ++id)
                QCOMPARE(int(rig.batcher.addStateRequest(id, uuid + id, 300, false)), int(NoError));
            QCOMPARE(int(rig.batcher.sendStateRequests()), int(NoError));
            // Two answers arrive, one is read, then the batch is given up.
            rig.answer(stateAnswer(uuid + 101, 1, 101, QByteArray(2, 'a')));
            rig.answer(stateAnswer(uuid + 102, 1, 102, QByteArray(2, 'b')));
            QByteArray value;
            // Only 101 is read. 102's answer stays stored and 103 is never answered, so both must
            // be discarded by the next clear.
            QCOMPARE(int(rig.batcher.readStateAnswer(101, uuid + 101, value, 300)), int(NoError));
            uuid += 1000;
        }
        // The final clear drops the last round's leftovers before the counters are checked.
        rig.batcher.clearStateRequests();
        verifyNothingLeft(rig);

        // Each batch: the first request goes out, the second write fails.
        Rig failing;
        for (int n = 0; n < 1000; ++n) {
            // The limit counts writes over the fake's whole life. Batch n follows 2n earlier
            // attempts, one sent and one failed per batch, so 2n+1 lets exactly its first request
            // through. For n=1, attempts 1 and 2 belong to batch 0, attempt 3 passes and attempt 4
            // fails.
            failing.fake.failWritesAfter = 2 * n + 1;
            failing.batcher.clearStateRequests();
            for (uint16_t id = 101; id <= 103; ++id)
                failing.batcher.addStateRequest(id, uuid + id, 300, false);
            QCOMPARE(int(failing.batcher.sendStateRequests()), int(RequestNotSent));
            uuid += 1000;
        }
        // The handler gives the last batch up as it does after any failure.
        failing.batcher.clearStateRequests();
        verifyNothingLeft(failing);
    }

    void requestOnTheWire()
    {
        Rig rig;
        QVERIFY(rig.port.isOpen());
        // Each request is 17 bytes on the wire, the figure the batch sizing in the state download
        // tests relies on.
        QCOMPARE(int(rig.batcher.stateRequestPacketSize()), 17);
        // With the last argument true the request is written at once, with no sendStateRequests
        // call. The tests that pass false see nothing written until the batch is sent.
        QCOMPARE(int(rig.batcher.addStateRequest(1, 258, 300, true)), int(NoError));
        const QByteArray wire = rig.fake.written();
        QCOMPARE(wire.size(), 17);
        // The slice skips the first three and the last four of the 17 bytes and compares the ten
        // between them.
        QCOMPARE(wire.mid(3, 10), QByteArray::fromHex("02010000030401000000"));
    }

    void answersInReverseOrderReachTheirRequests()
    {
        Rig rig;
        rig.batcher.clearStateRequests();
        for (uint32_t k = 0; k < 3; ++k)
            QCOMPARE(int(rig.batcher.addStateRequest(uint16_t(101 + k), 1000 + k, 300, false)), int(NoError));
        QCOMPARE(int(rig.batcher.sendStateRequests()), int(NoError));
        QCOMPARE(rig.fake.written().size(), 3 * 17);
        // Answers arrive for uuids 1002, 1001, 1000, the reverse of sending order. The earlier
        // arrivals must be held until their own read asks for them.
        for (int k = 2; k >= 0; --k)
            rig.answer(stateAnswer(1000 + k, 1, uint16_t(101 + k), QByteArray(2, char('a' + k))));
        for (uint32_t k = 0; k < 3; ++k) {
            QByteArray value;
            QCOMPARE(int(rig.batcher.readStateAnswer(uint16_t(101 + k), 1000 + k, value, 300)), int(NoError));
            QCOMPARE(value, QByteArray(2, char('a' + k)));
        }
    }

    void answerChecks_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("value");
        const uint32_t u = 77;
        // Value column: what the read must leave in its output, which is empty on every error.
        QTest::newRow("value") << stateAnswer(u, 1, 5, QByteArray("ab")) << int(NoError) << QByteArray("ab");
        QTest::newRow("9 bytes, empty value") << stateAnswer(u, 1, 5, QByteArray()) << int(NoError) << QByteArray();
        // Any result byte other than 1 is refused, both above and below it.
        QTest::newRow("result byte 2") << stateAnswer(u, 2, 5, QByteArray("ab")) << int(RecvWrongResult) << QByteArray();
        QTest::newRow("result byte 0") << stateAnswer(u, 0, 5, QByteArray()) << int(RecvWrongResult) << QByteArray();
        // The length byte must match the bytes carried, whether they are more or fewer.
        QTest::newRow("says 4, carries 5") << stateAnswer(u, 1, 5, QByteArray("abcde"), 4) << int(RecvWrongDataSize)
                                           << QByteArray();
        QTest::newRow("says 4, carries 3") << stateAnswer(u, 1, 5, QByteArray("abc"), 4) << int(RecvWrongDataSize)
                                           << QByteArray();
        QTest::newRow("another state id") << stateAnswer(u, 1, 6, QByteArray("ab")) << int(RecvUnknownSensorId)
                                          << QByteArray();
        // Answers shorter than the 9-byte header are size errors, not crashes or short values.
        QTest::newRow("8 bytes") << stateAnswer(u, 1, 5, QByteArray()).left(8) << int(RecvWrongDataSize) << QByteArray();
        QTest::newRow("6 bytes") << stateAnswer(u, 1, 5, QByteArray()).left(6) << int(RecvWrongDataSize) << QByteArray();
    }

    void answerChecks()
    {
        QFETCH(QByteArray, payload);
        QFETCH(int, result);
        QFETCH(QByteArray, value);
        Rig rig;
        rig.batcher.clearStateRequests();
        rig.batcher.addStateRequest(5, 77, 300, false);
        QCOMPARE(int(rig.batcher.sendStateRequests()), int(NoError));
        rig.answer(payload);
        // The output starts non-empty so the check proves that a failed read clears it instead of
        // leaving the old contents.
        QByteArray got("stale");
        QCOMPARE(int(rig.batcher.readStateAnswer(5, 77, got, 300)), result);
        QCOMPARE(got, value);
    }

    void unsentUuidDoesNotWait()
    {
        Rig rig;
        // A wait for it, the read's or the link's, shows as a whole time-out.
        rig.fake.m_readTimeout = 5000;
        QElapsedTimer t;
        t.start();
        QByteArray value;
        // Uuid 12345 was never sent, so the read must answer at once; 2500 ms is half of either
        // wait it might otherwise sit through.
        QCOMPARE(int(rig.batcher.readStateAnswer(5, 12345, value, 5000)), int(AnswerWithoutRequest));
        QVERIFY2(t.elapsed() < 2500, qPrintable(QString::number(t.elapsed())));
    }

    void noAnswerTimesOut()
    {
        Rig rig;
        rig.batcher.clearStateRequests();
        rig.batcher.addStateRequest(5, 9, 150, false);
        QCOMPARE(int(rig.batcher.sendStateRequests()), int(NoError));
        QByteArray value;
        QCOMPARE(int(rig.batcher.readStateAnswer(5, 9, value, 150)), int(AnswerTimeout));
        // Read once, the request is forgotten.
        QCOMPARE(int(rig.batcher.readStateAnswer(5, 9, value, 150)), int(AnswerWithoutRequest));
        // The timeout also unregisters the port's answer filter.
        QCOMPARE(rig.port.registeredFilterCount(), 0);
    }

    void failedWriteStopsTheBatch()
    {
        Rig rig;
        // Only the first of the three writes succeeds, and the batch stops at the second, so the
        // third request is never written.
        rig.fake.failWritesAfter = 1;
        rig.batcher.clearStateRequests();
        for (uint32_t k = 0; k < 3; ++k)
            rig.batcher.addStateRequest(uint16_t(101 + k), 500 + k, 300, false);
        QCOMPARE(int(rig.batcher.sendStateRequests()), int(RequestNotSent));
        // The queue is empty now: sending again writes nothing.
        rig.fake.failWritesAfter = -1;
        rig.fake.clearWritten();
        QCOMPARE(int(rig.batcher.sendStateRequests()), int(NoError));
        QCOMPARE(rig.fake.written().size(), 0);
        // The first request went out and can still be read.
        rig.answer(stateAnswer(500, 1, 101, QByteArray("x")));
        QByteArray value;
        QCOMPARE(int(rig.batcher.readStateAnswer(101, 500, value, 300)), int(NoError));
        QCOMPARE(value, QByteArray("x"));
        // 102's write failed, so no request is recorded for it and its read is refused instead of
        // timing out.
        QCOMPARE(int(rig.batcher.readStateAnswer(102, 501, value, 300)), int(AnswerWithoutRequest));
    }
};

QTEST_GUILESS_MAIN(TstKelmProtocolCommands)
#include "tst_kelmprotocolcommands.moc"
