// The packet adapter over an injected byte connection: how reads are cut
// into packets, noise in front of them, the partial-frame timer, writes, and
// what moves with it.
#include "fakeconnection.h"
#include "kelmpacketadapter.h"
#include "kelmpacketcodec.h"
#include "zkconnectionswitcher.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {
// Builds the expected wire bytes for one packet with a fresh codec, so each test checks the
// adapter against the codec's own framing rather than against hand-written bytes.
QByteArray frame(uint8_t type, const QByteArray &payload)
{
    KelmPacketCodec codec;
    codec.buildFrame(type, payload);
    return codec.txFrame;
}

struct Rig {
    KelmPacketAdapter adapter;
    FakeConnection fake;
    Rig()
    {
        adapter.switcher()->installConnection(1, &fake);
        adapter.findDevice();
    }
    // Members are destroyed in reverse order, so fake goes before adapter. This body runs first
    // and moves the adapter to another connection type while fake still exists.
    ~Rig() { adapter.switcher()->setConnectionType(9); }
};
}

class TestPacketAdapter : public QObject
{
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void noiseBeforeFrames_data();
    void noiseBeforeFrames();
    void partialFrameTimerDropsIt();
    void corruptFrameAfterGoodOne();
    void writeList_data();
    void writeList();
    void takePacketsEmpties();
    void takePacketsByType();
    void reopenDropsOldBytes();
    void timerIntervalStaysSerialOverTcp();
    void childrenMoveToWorkerThread();
};

// Each row holds the chunks delivered in order and the total count of readyPacketsRead signals
// expected after each chunk. It also holds the packets queued at the end and whether the
// partial-frame timer should still run. Every row begins with frame a, which reads checks as the
// first packet.
void TestPacketAdapter::reads_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<int>>("announcedAfter");
    QTest::addColumn<int>("packets");
    QTest::addColumn<bool>("timerRunning");
    const QByteArray a = frame(2, "first");
    const QByteArray b = frame(9, QByteArray(300, 'x'));
    QTest::newRow("one frame") << QList<QByteArray>{a} << QList<int>{1} << 1 << false;
    QTest::newRow("two merged") << QList<QByteArray>{a + b} << QList<int>{1} << 2 << false;
    // Three bytes cannot finish a frame, so nothing is announced until the rest arrives: the
    // counts are 0, then 1.
    QTest::newRow("split in two") << QList<QByteArray>{a.left(3), a.mid(3)} << QList<int>{0, 1} << 1 << false;
    QTest::newRow("split byte by byte head") << QList<QByteArray>{a.left(1), a.mid(1, 1), a.mid(2)}
                                             << QList<int>{0, 0, 1} << 1 << false;
    // Frame a plus the first 10 bytes of b: a is announced at once, and the 10 bytes keep the
    // timer running. The next row sends the rest of b, the count reaches 2 and the timer stops.
    QTest::newRow("frame and half") << QList<QByteArray>{a + b.left(10)} << QList<int>{1} << 1 << true;
    QTest::newRow("frame and half, rest") << QList<QByteArray>{a + b.left(10), b.mid(10)} << QList<int>{1, 2} << 2
                                          << false;
}

// Each count is compared right after deliver, with no event loop in between, so the adapter must
// parse delivered bytes before deliver returns.
void TestPacketAdapter::reads()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<int>, announcedAfter);
    QFETCH(int, packets);
    QFETCH(bool, timerRunning);
    Rig rig;
    QSignalSpy ready(&rig.adapter, &KelmPacketAdapter::readyPacketsRead);
    QSignalSpy err(&rig.adapter, &KelmPacketAdapter::rxPacketErr);
    for (int i = 0; i < chunks.size(); ++i) {
        rig.fake.deliver(chunks[i]);
        QCOMPARE(ready.count(), announcedAfter[i]);
    }
    QCOMPARE(err.count(), 0);
    // rxTimer is expected to be active only while an incomplete frame is still buffered.
    QCOMPARE(rig.adapter.rxTimer()->isActive(), timerRunning);
    const QList<KelmPacket_t> got = rig.adapter.takePackets();
    QCOMPARE(got.size(), packets);
    QCOMPARE(got.first().type, uint8_t(2));
    QCOMPARE(got.first().usefulLoad, QByteArray("first"));
    // Only frame b carries 300 bytes, so a second packet must be b.
    if (packets > 1)
        QCOMPARE(got[1].usefulLoad.size(), 300);
}

// Same shape as reads_data, plus the payloads expected in order and how many RecvCrcError reports
// the noise should cause. The noise is either eight zero bytes or the fixed three-byte head. In
// "noise before each of two frames", two noisy spots give a single report, and both frames are
// still taken.
void TestPacketAdapter::noiseBeforeFrames_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("payloads");
    QTest::addColumn<QList<int>>("announcedAfter");
    QTest::addColumn<int>("badFrameReports");
    QTest::addColumn<bool>("timerRunning");
    using L = QList<QByteArray>;
    const QByteArray zeros(8, '\0');
    const QByteArray shortHead = QByteArray::fromHex("050041");
    const QByteArray a = frame(2, "first");
    const QByteArray b = frame(9, QByteArray(300, 'x'));
    const QByteArray empty = frame(16, QByteArray());
    QTest::newRow("zeros, frame") << L {zeros + a} << L {"first"} << QList<int> {1} << 1 << false;
    QTest::newRow("05 00 41, frame") << L {shortHead + a} << L {"first"} << QList<int> {1} << 1 << false;
    // Behind the three-byte head, an empty-payload frame is taken with no report at all, unlike
    // the "first" frame in the row above.
    QTest::newRow("05 00 41, empty frame") << L {shortHead + empty} << L {""} << QList<int> {1} << 0 << false;
    QTest::newRow("zeros, then frame") << L {zeros, a} << L {"first"} << QList<int> {0, 1} << 1 << false;
    QTest::newRow("zeros, frame in pieces") << L {zeros + b.left(10), b.mid(10, 100), b.mid(110)}
                                            << L {QByteArray(300, 'x')} << QList<int> {0, 0, 1} << 1 << false;
    QTest::newRow("05 00 41, frame in pieces") << L {shortHead + b.left(20), b.mid(20)} << L {QByteArray(300, 'x')}
                                               << QList<int> {0, 1} << 1 << false;
    // The trailing zeros after the frame are kept buffered, so the timer is still running at the
    // end.
    QTest::newRow("noise around a frame") << L {zeros + a + zeros} << L {"first"} << QList<int> {1} << 1 << true;
    QTest::newRow("noise before each of two frames")
        << L {zeros + a + shortHead + b} << L {"first", QByteArray(300, 'x')} << QList<int> {1} << 1 << false;
    // A stray byte in front of an answer reads as such a frame head: the
    // answer is taken, its rest waits as noise for the partial-frame timer.
    const QByteArray carrier = frame(9, QByteArray("data:") + a + QByteArray(100, 't'));
    // Split after the embedded copy of frame a, the carrier yields only the embedded payload
    // "first" and leaves the timer running. Whole, in the next row, it yields its full payload.
    QTest::newRow("frame holding a frame image, in pieces")
        << L {carrier.left(3 + 5 + a.size()), carrier.mid(3 + 5 + a.size())} << L {"first"} << QList<int> {1, 2}
        << 0 << true;
    QTest::newRow("frame holding a frame image, whole")
        << L {carrier} << L {QByteArray("data:") + a + QByteArray(100, 't')} << QList<int> {1} << 0 << false;
    const QByteArray download = frame(9, QByteArray(505, 'd'));
    // A single stray byte before a 505-byte answer is skipped with no error report, whether it is
    // 0xff here or zero in the next row.
    QTest::newRow("stray byte, download answer") << L {QByteArray(1, '\xff') + download} << L {QByteArray(505, 'd')}
                                                 << QList<int> {1} << 0 << false;
    QTest::newRow("stray byte, then download answer in pieces")
        << L {QByteArray(1, '\0'), download.left(200), download.mid(200)} << L {QByteArray(505, 'd')}
        << QList<int> {0, 0, 1} << 0 << false;
}

// Errors are gathered through a lambda instead of a spy, so the whole list of codes can be
// compared at once. The expected list is badFrameReports copies of RecvCrcError.
void TestPacketAdapter::noiseBeforeFrames()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, payloads);
    QFETCH(QList<int>, announcedAfter);
    QFETCH(int, badFrameReports);
    QFETCH(bool, timerRunning);
    Rig rig;
    QSignalSpy ready(&rig.adapter, &KelmPacketAdapter::readyPacketsRead);
    QList<int> errors;
    connect(&rig.adapter, &KelmPacketAdapter::rxPacketErr, this, [&](UsbErrors_t e) { errors << int(e); });
    for (int i = 0; i < chunks.size(); ++i) {
        rig.fake.deliver(chunks[i]);
        QCOMPARE(ready.count(), announcedAfter[i]);
    }
    QCOMPARE(errors, QVector<int>(badFrameReports, int(RecvCrcError)).toList());
    QCOMPARE(rig.adapter.rxTimer()->isActive(), timerRunning);
    QList<QByteArray> got;
    for (const KelmPacket_t &p : rig.adapter.takePackets())
        got << p.usefulLoad;
    QCOMPARE(got, payloads);
}

void TestPacketAdapter::partialFrameTimerDropsIt()
{
    Rig rig;
    // Shortens the partial-frame timeout to 40 ms so the timer fires well inside the 1000 ms QTRY
    // wait.
    rig.adapter.setRxTimeout(40);
    QSignalSpy ready(&rig.adapter, &KelmPacketAdapter::readyPacketsRead);
    const QByteArray a = frame(2, "abcdef");
    // Five bytes of a frame with a six-byte payload cannot complete it, so the timer starts.
    rig.fake.deliver(a.left(5));
    QVERIFY(rig.adapter.rxTimer()->isActive());
    // QTRY spins the event loop, which lets the timer fire and discard the buffered bytes. Had
    // they stayed, they would sit in front of the next frame and spoil it.
    QTRY_VERIFY_WITH_TIMEOUT(!rig.adapter.rxTimer()->isActive(), 1000);
    // The stale half is gone: a whole frame now parses on its own.
    rig.fake.deliver(a);
    QCOMPARE(ready.count(), 1);
    const QList<KelmPacket_t> got = rig.adapter.takePackets();
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.first().usefulLoad, QByteArray("abcdef"));
}

// Three frames arrive in one chunk, and the middle one has a bit changed in its sixth byte.
// Expected: one readyPacketsRead covering both good frames, then one rxPacketErr with code 13. No
// timer is left running, and the next good frame parses alone, so nothing of the bad frame stays
// buffered.
void TestPacketAdapter::corruptFrameAfterGoodOne()
{
    Rig rig;
    QList<QString> order;
    connect(&rig.adapter, &KelmPacketAdapter::readyPacketsRead, this, [&] { order << "ready"; });
    connect(&rig.adapter, &KelmPacketAdapter::rxPacketErr, this,
            [&](UsbErrors_t e) { order << QStringLiteral("err %1").arg(int(e)); });
    QByteArray bad = frame(2, "second");
    bad[5] = char(bad[5] ^ 0x10);
    const QByteArray good = frame(2, "third");
    rig.fake.deliver(frame(2, "first") + bad + good);
    // The good frame behind the bad one is taken; the bad one is still told, after the packets.
    QCOMPARE(order, QList<QString>({"ready", "err 13"}));
    const QList<KelmPacket_t> both = rig.adapter.takePackets();
    QCOMPARE(both.size(), 2);
    QCOMPARE(both[1].usefulLoad, QByteArray("third"));
    QVERIFY(!rig.adapter.rxTimer()->isActive());
    rig.fake.deliver(good);
    QCOMPARE(rig.adapter.takePackets().size(), 1);
}

// failAfter goes to fake.failWritesAfter, with -1 meaning no failure. With 1, only the first frame
// reaches the wire and write returns false, so the adapter stops at the first failed write. An
// empty list returns true and writes nothing.
void TestPacketAdapter::writeList_data()
{
    QTest::addColumn<int>("packets");
    QTest::addColumn<int>("failAfter");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("framesOnWire");
    QTest::newRow("empty list") << 0 << -1 << true << 0;
    QTest::newRow("three written") << 3 << -1 << true << 3;
    QTest::newRow("second fails") << 3 << 1 << false << 1;
}

void TestPacketAdapter::writeList()
{
    QFETCH(int, packets);
    QFETCH(int, failAfter);
    QFETCH(bool, result);
    QFETCH(int, framesOnWire);
    Rig rig;
    rig.fake.failWritesAfter = failAfter;
    QList<KelmPacket_t> list;
    QByteArray expected;
    // Packet i has type i + 1 and i copies of one letter, so the first packet has an empty
    // payload. expected joins, in list order, the codec frames of the packets that should reach
    // the wire.
    for (int i = 0; i < packets; ++i) {
        KelmPacket_t p;
        p.type = uint8_t(i + 1);
        p.usefulLoad = QByteArray(i, char('a' + i));
        list << p;
        if (i < framesOnWire)
            expected += frame(p.type, p.usefulLoad);
    }
    QCOMPARE(rig.adapter.write(list), result);
    QCOMPARE(rig.fake.written(), expected);
}

// takePackets hands over the queue and clears it, so a second call returns nothing.
void TestPacketAdapter::takePacketsEmpties()
{
    Rig rig;
    rig.fake.deliver(frame(2, "x") + frame(4, "y"));
    QCOMPARE(rig.adapter.takePackets().size(), 2);
    QVERIFY(rig.adapter.takePackets().isEmpty());
}

void TestPacketAdapter::takePacketsByType()
{
    Rig rig;
    rig.fake.deliver(frame(2, "a") + frame(4, "b") + frame(2, "c"));
    // Taking by type removes only the type-2 packets, in arrival order, and leaves the type-4
    // packet queued.
    const QList<KelmPacket_t> twos = rig.adapter.takePackets(QList<uint8_t>{2});
    QCOMPARE(twos.size(), 2);
    QCOMPARE(twos[1].usefulLoad, QByteArray("c"));
    const QList<KelmPacket_t> rest = rig.adapter.takePackets();
    QCOMPARE(rest.size(), 1);
    QCOMPARE(rest.first().type, uint8_t(4));
}

void TestPacketAdapter::reopenDropsOldBytes()
{
    Rig rig;
    const QByteArray a = frame(2, "old answer");
    // Leaves one whole queued packet and four bytes of an unfinished frame in the adapter before
    // it closes.
    rig.fake.deliver(frame(2, "queued") + a.left(4));
    rig.adapter.close(false);
    // Closing and reopening drops both the queue and the partial bytes, and stops the timer.
    // Otherwise the four leftover bytes would be read in front of the new frame.
    QCOMPARE(rig.adapter.findDevice(), uint8_t(0));
    QVERIFY(rig.adapter.takePackets().isEmpty());
    QVERIFY(!rig.adapter.rxTimer()->isActive());
    rig.fake.deliver(frame(2, "new"));
    const QList<KelmPacket_t> got = rig.adapter.takePackets();
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.first().usefulLoad, QByteArray("new"));
}

// Uses a bare adapter without the fake. Connection type 2 is the one the relay tests cast to
// ZkTcpConnection. Switching to it raises readTimeout to 30000 ms while the partial-frame timer
// keeps its 8000 ms. getSizeOfPacket(10) gives 17: seven bytes of framing around a 10-byte
// payload.
void TestPacketAdapter::timerIntervalStaysSerialOverTcp()
{
    KelmPacketAdapter adapter;
    QCOMPARE(adapter.rxTimer()->interval(), 8000);
    adapter.setConnectionType(2);
    QCOMPARE(adapter.readTimeout(), 30000);
    QCOMPARE(adapter.rxTimer()->interval(), 8000);
    QCOMPARE(adapter.getSizeOfPacket(10), 17);
    QCOMPARE(adapter.lastErrorCode(), 0);
}

void TestPacketAdapter::childrenMoveToWorkerThread()
{
    // The worker thread is never started; moveToThread only changes thread affinity, which is all
    // this test inspects.
    QThread worker;
    auto *adapter = new KelmPacketAdapter;
    adapter->setConnectionType(2);
    adapter->moveToThread(&worker);
    QCOMPARE(adapter->rxTimer()->thread(), &worker);
    QCOMPARE(adapter->switcher()->thread(), &worker);
    // findChildren searches recursively, so every descendant, not only the direct children, must
    // follow the adapter. The class name in the failure message shows which object stayed behind.
    const QList<QObject *> all = adapter->findChildren<QObject *>();
    QVERIFY(all.size() >= 4);
    for (QObject *o : all)
        QVERIFY2(o->thread() == &worker, o->metaObject()->className());
    delete adapter;
}

QTEST_GUILESS_MAIN(TestPacketAdapter)
#include "tst_packetadapter.moc"
