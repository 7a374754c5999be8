// The handler port over an injected byte connection: request sessions,
// routing of received packets, and what a close or a lost device ends.
#include "abstactanswerfilter.h"
#include "cconfiguratorhandlerport.h"
#include "fakeconnection.h"
#include "kelmpacketadapter.h"
#include "kelmpacketcodec.h"
#include "requestanswersession.h"
#include "zkconnectionswitcher.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <memory>

namespace {
// Builds the exact wire bytes the codec sends, so tests can deliver whole frames and compare
// written bytes.
QByteArray frame(uint8_t type, const QByteArray &payload)
{
    KelmPacketCodec codec;
    codec.buildFrame(type, payload);
    return codec.txFrame;
}

// Accepts packets of one type whose payload starts with a tag.
struct TagFilter : AbstactAnswerFilter {
    uint8_t type;
    QByteArray tag;
    int calls = 0;
    TagFilter(uint8_t t, const QByteArray &g)
        : type(t)
        , tag(g)
    {
    }
    bool checkAnswer(const KelmPacket_t &p) override
    {
        ++calls;
        return p.type == type && p.usefulLoad.startsWith(tag);
    }
};

KelmPacket_t packet(uint8_t type, const QByteArray &payload)
{
    KelmPacket_t p;
    p.type = type;
    p.usefulLoad = payload;
    return p;
}

// The port is opened over the fake by installing it as connection 1 and calling findDevice. The
// type switch in the destructor body runs while fake still exists. fake, declared after port, is
// destroyed before port.
struct Rig {
    CConfiguratorHandlerPort port;
    FakeConnection fake;
    Rig()
    {
        port.adapter()->switcher()->installConnection(1, &fake);
        port.findDevice();
    }
    ~Rig() { port.adapter()->switcher()->setConnectionType(9); }
};
}


class TestHandlerPort : public QObject
{
    Q_OBJECT
private slots:
    // Registering the type lets QSignalSpy keep packetReceived arguments and lets them be read
    // back with value<KelmPacket_t>().
    void initTestCase() { qRegisterMetaType<KelmPacket_t>(); }
    void answerInsideWrite();
    void answerLater();
    void timeoutLeavesNoFilterAndLateAnswerIsUnexpected();
    void lowerSessionWinsWhenBothAccept();
    void unexpectedPacketHandedOn();
    void closeDuringWait();
    void deviceLostEndsEveryWait();
    void relayTypesDropped_data();
    void relayTypesDropped();
    void probeAnswered();
    void failedWriteLeavesNothing();
    void linkLossEndsWaits();
    void childrenMoveToWorkerThread();
    void forwardsReadTimeout();
};

// The answer is delivered from inside the write, before any wait has begun. It must still be
// matched, the filter must be removed afterwards, and exactly the request frame must have been
// written.
void TestHandlerPort::answerInsideWrite()
{
    Rig rig;
    rig.fake.onWrite = [&](const QByteArray &) { rig.fake.deliver(frame(2, "A1 answer")); };
    auto filter = std::unique_ptr<AbstactAnswerFilter>(new TagFilter(2, "A1"));
    KelmPacket_t answer;
    QElapsedTimer t;
    t.start();
    QVERIFY(rig.port.writeAndReadAnswer(packet(1, "req"), filter, answer, 5000));
    // An answer missed inside the write shows as the whole time-out.
    QVERIFY2(t.elapsed() < 2500, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(answer.usefulLoad, QByteArray("A1 answer"));
    QCOMPARE(rig.port.registeredFilterCount(), 0);
    QCOMPARE(rig.fake.written(), frame(1, "req"));
}

// Here the answer arrives through the event loop 30 ms into the wait.
void TestHandlerPort::answerLater()
{
    Rig rig;
    QTimer::singleShot(30, this, [&] { rig.fake.deliver(frame(2, "B7 done")); });
    auto filter = std::unique_ptr<AbstactAnswerFilter>(new TagFilter(2, "B7"));
    KelmPacket_t answer;
    QVERIFY(rig.port.writeAndReadAnswer(packet(1, "req"), filter, answer, 5000));
    QCOMPARE(answer.usefulLoad, QByteArray("B7 done"));
}

// Two sessions are open at once with 30 ms and 5000 ms time-outs. When the first expires, its
// filter is unregistered (count 2 to 1). The late "X" packet is then never shown to it: its calls
// stay unchanged, and the packet goes out as packetReceived. The Y session still collects its own
// answer afterwards.
void TestHandlerPort::timeoutLeavesNoFilterAndLateAnswerIsUnexpected()
{
    Rig rig;
    QSignalSpy unexpected(&rig.port, &CConfiguratorHandlerPort::packetReceived);
    TagFilter first(2, "X");
    TagFilter second(2, "Y");
    int32_t a = -1;
    int32_t b = -1;
    // Unlike writeAndReadAnswer, this call takes a plain pointer, so stack filters are used and
    // outlive the sessions.
    QVERIFY(rig.port.writeAndInitWaitAnswer(packet(1, "x"), &first, 30, a));
    QVERIFY(rig.port.writeAndInitWaitAnswer(packet(1, "y"), &second, 5000, b));
    QCOMPARE(rig.port.registeredFilterCount(), 2);
    QTRY_VERIFY(!rig.port.sessions()->isSessionOpen(a));
    // The timed-out session's filter is gone before anyone read it.
    QCOMPARE(rig.port.registeredFilterCount(), 1);
    const int callsBefore = first.calls;
    rig.fake.deliver(frame(2, "X late"));
    QCOMPARE(first.calls, callsBefore);
    QCOMPARE(unexpected.count(), 1);
    KelmPacket_t answer;
    QVERIFY(!rig.port.readAnswer(nullptr, answer, 0, a));
    rig.fake.deliver(frame(2, "Y ok"));
    QVERIFY(rig.port.readAnswer(nullptr, answer, 0, b));
    QCOMPARE(answer.usefulLoad, QByteArray("Y ok"));
    QCOMPARE(rig.port.registeredFilterCount(), 0);
}

// Both filters accept any "Z" packet. The first packet goes to the lower session id a and the
// second to b. Reading b first shows each session kept its own answer.
void TestHandlerPort::lowerSessionWinsWhenBothAccept()
{
    Rig rig;
    TagFilter f1(2, "Z");
    TagFilter f2(2, "Z");
    int32_t a = -1;
    int32_t b = -1;
    QVERIFY(rig.port.writeAndInitWaitAnswer(packet(1, "1"), &f1, 5000, a));
    QVERIFY(rig.port.writeAndInitWaitAnswer(packet(1, "2"), &f2, 5000, b));
    QVERIFY(a < b);
    rig.fake.deliver(frame(2, "Z one"));
    QVERIFY(!rig.port.sessions()->isSessionOpen(a));
    QVERIFY(rig.port.sessions()->isSessionOpen(b));
    rig.fake.deliver(frame(2, "Z two"));
    KelmPacket_t answer;
    QVERIFY(rig.port.readAnswer(nullptr, answer, 0, b));
    QCOMPARE(answer.usefulLoad, QByteArray("Z two"));
    QVERIFY(rig.port.readAnswer(nullptr, answer, 0, a));
    QCOMPARE(answer.usefulLoad, QByteArray("Z one"));
}

// None of the three packets matches: the tag is wrong, or the type is 7 or 200. All three are
// handed on in arrival order (index 1 is type 7), and the session stays open.
void TestHandlerPort::unexpectedPacketHandedOn()
{
    Rig rig;
    QSignalSpy unexpected(&rig.port, &CConfiguratorHandlerPort::packetReceived);
    TagFilter f(2, "mine");
    int32_t id = -1;
    QVERIFY(rig.port.writeAndInitWaitAnswer(packet(1, "r"), &f, 5000, id));
    rig.fake.deliver(frame(2, "other") + frame(7, "odd") + frame(200, ""));
    QCOMPARE(unexpected.count(), 3);
    QCOMPARE(unexpected[1][0].value<KelmPacket_t>().type, uint8_t(7));
    QVERIFY(rig.port.sessions()->isSessionOpen(id));
    rig.port.close(false);
}

// close() from a timer ends the wait well inside its 5000 ms. The answer's type keeps its preset
// 99, showing the answer was left untouched, and no filter stays registered.
void TestHandlerPort::closeDuringWait()
{
    Rig rig;
    QTimer::singleShot(30, this, [&] { rig.port.close(false); });
    auto filter = std::unique_ptr<AbstactAnswerFilter>(new TagFilter(2, "never"));
    KelmPacket_t answer;
    answer.type = 99;
    QElapsedTimer t;
    t.start();
    QVERIFY(!rig.port.writeAndReadAnswer(packet(1, "req"), filter, answer, 5000));
    QVERIFY(t.elapsed() < 2000);
    QCOMPARE(answer.type, uint8_t(99));
    QVERIFY(!rig.port.isOpen());
    QCOMPARE(rig.port.registeredFilterCount(), 0);
    // The next request gets a session of its own.
    QCOMPARE(rig.port.findDevice(), uint8_t(0));
    // "never mind" starts with "never", so the reused filter accepts it once the port is open
    // again.
    rig.fake.onWrite = [&](const QByteArray &) { rig.fake.deliver(frame(2, "never mind")); };
    QVERIFY(rig.port.writeAndReadAnswer(packet(1, "again"), filter, answer, 5000));
}

// An empty type-16 frame arrives 20 ms after the three requests. The device_lost handler runs
// before any of the three reads returns, all three report failure, and the fake's last close is
// called with true.
void TestHandlerPort::deviceLostEndsEveryWait()
{
    Rig rig;
    QList<QString> events;
    connect(&rig.port, &CConfiguratorHandlerPort::device_lost, this, [&] { events << "lost"; });
    TagFilter f1(2, "a");
    TagFilter f2(2, "b");
    TagFilter f3(2, "c");
    int32_t ids[3];
    QVERIFY(rig.port.writeAndInitWaitAnswer(packet(1, "1"), &f1, 5000, ids[0]));
    QVERIFY(rig.port.writeAndInitWaitAnswer(packet(1, "2"), &f2, 5000, ids[1]));
    QVERIFY(rig.port.writeAndInitWaitAnswer(packet(1, "3"), &f3, 5000, ids[2]));
    QTimer::singleShot(20, this, [&] { rig.fake.deliver(frame(16, "")); });
    KelmPacket_t answer;
    for (int32_t id : ids) {
        QVERIFY(!rig.port.readAnswer(nullptr, answer, 0, id));
        events << QStringLiteral("done");
    }
    QCOMPARE(events, QList<QString>({"lost", "done", "done", "done"}));
    QCOMPARE(rig.fake.closeFlags().last(), true);
    QCOMPARE(rig.port.registeredFilterCount(), 0);
}

void TestHandlerPort::relayTypesDropped_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("probe answer") << 11;
    QTest::newRow("list request") << 12;
    QTest::newRow("list outside its wait") << 13;
    QTest::newRow("connect") << 14;
    QTest::newRow("connect result") << 15;
}

// Types 11 to 15 are swallowed even though the filter accepts them. Nothing is handed on, no
// device list is emitted, the filter is not called, the session stays open, and nothing is written
// back. The buffer is cleared first so the request's own bytes are not counted.
void TestHandlerPort::relayTypesDropped()
{
    QFETCH(int, type);
    Rig rig;
    QSignalSpy unexpected(&rig.port, &CConfiguratorHandlerPort::packetReceived);
    QSignalSpy list(&rig.port, &CConfiguratorHandlerPort::devListReceived);
    TagFilter any(uint8_t(type), "");
    int32_t id = -1;
    QVERIFY(rig.port.writeAndInitWaitAnswer(packet(1, "r"), &any, 5000, id));
    rig.fake.clearWritten();
    rig.fake.deliver(frame(uint8_t(type), QByteArray::fromHex("0000")));
    QCOMPARE(unexpected.count(), 0);
    QCOMPARE(list.count(), 0);
    QCOMPARE(any.calls, 0);
    QVERIFY(rig.port.sessions()->isSessionOpen(id));
    QVERIFY(rig.fake.written().isEmpty());
    rig.port.close(false);
}

// A type-10 frame, whatever its payload, is answered at once with a type-11 frame of 21 bytes. All
// of them are zero except byte 16, and the incoming frame is not handed on.
void TestHandlerPort::probeAnswered()
{
    Rig rig;
    QSignalSpy unexpected(&rig.port, &CConfiguratorHandlerPort::packetReceived);
    rig.fake.deliver(frame(10, "anything at all"));
    QByteArray expected(21, '\0');
    expected[16] = char(0xFE);
    QCOMPARE(rig.fake.written(), frame(11, expected));
    QCOMPARE(unexpected.count(), 0);
}

// With failWritesAfter set to 0, the request's write fails. The failure must leave no open session
// and no registered filter, and writeAndReadAnswer must fail as well.
void TestHandlerPort::failedWriteLeavesNothing()
{
    Rig rig;
    rig.fake.failWritesAfter = 0;
    TagFilter f(2, "");
    int32_t id = -1;
    QVERIFY(!rig.port.writeAndInitWaitAnswer(packet(1, "r"), &f, 5000, id));
    QVERIFY(!rig.port.sessions()->isSessionOpen(id));
    QCOMPARE(rig.port.registeredFilterCount(), 0);
    auto filter = std::unique_ptr<AbstactAnswerFilter>(new TagFilter(2, ""));
    KelmPacket_t answer;
    QVERIFY(!rig.port.writeAndReadAnswer(packet(1, "r"), filter, answer, 5000));
}

// The fake closes itself and then reports the link as lost. The wait ends early, and device_lost
// is emitted once.
void TestHandlerPort::linkLossEndsWaits()
{
    Rig rig;
    QSignalSpy lost(&rig.port, &CConfiguratorHandlerPort::device_lost);
    QTimer::singleShot(20, this, [&] {
        rig.fake.close(false);
        rig.fake.event()->linkLostEvent();
    });
    auto filter = std::unique_ptr<AbstactAnswerFilter>(new TagFilter(2, ""));
    KelmPacket_t answer;
    QElapsedTimer t;
    t.start();
    QVERIFY(!rig.port.writeAndReadAnswer(packet(1, "r"), filter, answer, 5000));
    QVERIFY(t.elapsed() < 2000);
    QCOMPARE(lost.count(), 1);
}

// moveToThread moves an object's children with it. So adapter, sessions, the receive timer and
// every other child QObject must end up in the worker thread.
void TestHandlerPort::childrenMoveToWorkerThread()
{
    QThread worker;
    auto *port = new CConfiguratorHandlerPort;
    port->adapter()->setConnectionType(2);
    port->moveToThread(&worker);
    QCOMPARE(port->adapter()->thread(), &worker);
    QCOMPARE(port->sessions()->thread(), &worker);
    QCOMPARE(port->adapter()->rxTimer()->thread(), &worker);
    for (QObject *o : port->findChildren<QObject *>())
        QVERIFY2(o->thread() == &worker, o->metaObject()->className());
    delete port;
}

// Without any connection set, the read time-out is 8000 ms, and a 10-byte payload makes a 17-byte
// packet. Switching the adapter to type 2 raises the time-out to 30000 ms but leaves the port's
// stored connectionKind at 1.
void TestHandlerPort::forwardsReadTimeout()
{
    CConfiguratorHandlerPort port;
    QCOMPARE(port.readTimeout(), 8000);
    QCOMPARE(port.getSizeOfPacket(10), 17);
    PortParameters_t p;
    p.connectionKind = 2;
    p.serverAddress = QStringLiteral("127.0.0.1");
    p.serverPort = 1;
    port.adapter()->setConnectionType(2);
    QCOMPARE(port.readTimeout(), 30000);
    QCOMPARE(port.portParams().connectionKind, uint8_t(1));
}

QTEST_GUILESS_MAIN(TestHandlerPort)
#include "tst_handlerport.moc"
