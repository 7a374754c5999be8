// Relay server messages: the readers and builders, and the handler port's
// side of the exchange against the simulated relay on 127.0.0.1.
#include "abstactanswerfilter.h"
#include "cconfiguratorhandlerport.h"
#include "kelmpacketadapter.h"
#include "relaymessages.h"
#include "simulatedrelay.h"
#include "simulatedterminal.h"
#include "zkconnectionswitcher.h"
#include "zktcpconnection.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {
// Raw bytes of a device record, as the simulated relay builds it.
QByteArray record(const QByteArray &first, const QByteArray &second, uint8_t tag)
{
    return SimulatedRelay::makeDevice(first, second, tag).toBytes();
}

// Device-list payload: a two-byte little-endian count, then the records, then any extra bytes. A
// count of 2 gives 02 00 and 0xFFFF gives FF FF; larger counts would lose their upper bits.
QByteArray listPayload(int count, const QByteArray &records, const QByteArray &tail = QByteArray())
{
    QByteArray p;
    p.append(char(count & 0xFF)).append(char(count >> 8));
    return p + records + tail;
}

// Parameters for a relay connection of kind 2 to the simulated relay on the loopback address.
PortParameters_t relayParams(quint16 port)
{
    PortParameters_t p;
    p.connectionKind = 2;
    p.serverAddress = QStringLiteral("127.0.0.1");
    p.serverPort = port;
    return p;
}

// Answer filter that accepts any packet of one type, whatever its payload.
struct AnyOfType : AbstactAnswerFilter {
    uint8_t type;
    explicit AnyOfType(uint8_t t)
        : type(t)
    {
    }
    bool checkAnswer(const KelmPacket_t &p) override { return p.type == type; }
};

// Reaches the adapter's type-2 connection. dynamic_cast yields null if that connection is not a
// ZkTcpConnection, and callers use the result directly.
ZkTcpConnection *tcpOf(CConfiguratorHandlerPort &port)
{
    return dynamic_cast<ZkTcpConnection *>(port.adapter()->switcher()->connection(2));
}
}

class TestRelayMessages : public QObject
{
    Q_OBJECT
private slots:
    void builders();
    void parseList_data();
    void parseList();
    void connectResult_data();
    void connectResult();
    void deviceList_data();
    void deviceList();
    void listWithoutAnswer();
    void thousandRecordsWaitForTheTimeout();
    void secondListWhilePending();
    void listOutsideItsWaitIgnored();
    void unreachableServer();
    void deviceLostWithRequestsWaiting();
    void probeAnsweredOverRelay();
    void validatedCloseBytes();
};

void TestRelayMessages::builders()
{
    // The probe answer is type 11 with a fixed payload, and the list request is type 12 with no
    // payload. The connect request is type 14 and carries the 57-byte record unchanged, tag last.
    // The device-lost frame has fixed bytes, which later tests expect on the wire.
    const KelmPacket_t probe = relayProbeAnswer();
    QCOMPARE(probe.type, uint8_t(11));
    QCOMPARE(probe.usefulLoad, QByteArray::fromHex("00000000000000000000000000000000FE00000000"));
    QCOMPARE(relayDeviceListRequest().type, uint8_t(12));
    QVERIFY(relayDeviceListRequest().usefulLoad.isEmpty());
    const TDeviceToConfigInfo d = SimulatedRelay::makeDevice("name", "imei", 0x5A);
    const KelmPacket_t connect = relayConnectRequest(d);
    QCOMPARE(connect.type, uint8_t(14));
    QCOMPARE(connect.usefulLoad.size(), 57);
    QCOMPARE(connect.usefulLoad, d.toBytes());
    QCOMPARE(uint8_t(connect.usefulLoad[56]), uint8_t(0x5A));
    QCOMPARE(relayDeviceLostFrame(), QByteArray::fromHex("00001076C9F6E2"));
}

void TestRelayMessages::parseList_data()
{
    // The list payload is a two-byte count followed by 57-byte records. Count 2 needs 2 + 2 × 57 =
    // 116 bytes, so 115 bytes is malformed. Count 1 with 11 trailing bytes makes 70 bytes and
    // still parses, so extra bytes after the records are allowed. Fewer than two bytes leave no
    // count at all.
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("parse");
    QTest::addColumn<QStringList>("firstNames");
    const QByteArray r1 = record("alpha", "111", 1);
    const QByteArray r2 = record("beta", "222", 2);
    QTest::newRow("empty payload") << QByteArray() << int(RelayListParse::Malformed) << QStringList();
    QTest::newRow("one byte") << QByteArray(1, '\1') << int(RelayListParse::Malformed) << QStringList();
    QTest::newRow("count 0") << listPayload(0, {}) << int(RelayListParse::Empty) << QStringList();
    QTest::newRow("count 2, 115 bytes") << listPayload(2, r1 + r2).left(115) << int(RelayListParse::Malformed)
                                        << QStringList();
    QTest::newRow("count 1, 70 bytes") << listPayload(1, r1, QByteArray(11, 'z')) << int(RelayListParse::Ok)
                                       << QStringList{"alpha"};
    QTest::newRow("count 2") << listPayload(2, r1 + r2) << int(RelayListParse::Ok) << QStringList{"alpha", "beta"};
    QTest::newRow("count 0xFFFF, short") << listPayload(0xFFFF, r1) << int(RelayListParse::Malformed)
                                         << QStringList();
    QTest::newRow("text fills its field") << listPayload(1, record("0123456789ABCDEF", "x", 0))
                                          << int(RelayListParse::Ok) << QStringList{"0123456789ABCDEF"};
}

void TestRelayMessages::parseList()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, parse);
    QFETCH(QStringList, firstNames);
    QList<TDeviceToConfigInfo> devices;
    // On Malformed the device list must stay empty, which the empty expected names check.
    QCOMPARE(int(relayParseDeviceList(payload, devices)), parse);
    QStringList names;
    for (const TDeviceToConfigInfo &d : devices)
        names << d.firstName();
    QCOMPARE(names, firstNames);
}

void TestRelayMessages::connectResult_data()
{
    // The result is the first payload byte; further bytes are ignored, and an empty payload fails.
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("result");
    QTest::newRow("empty") << QByteArray() << false << 0;
    QTest::newRow("ok") << QByteArray(1, '\0') << true << 0;
    QTest::newRow("busy, more bytes") << QByteArray::fromHex("03FFFF") << true << 3;
    QTest::newRow("unknown") << QByteArray::fromHex("FF") << true << 0xFF;
}

void TestRelayMessages::connectResult()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, ok);
    QFETCH(int, result);
    uint8_t got = 0;
    QCOMPARE(relayReadConnectResult(payload, got), ok);
    if (ok)
        QCOMPARE(int(got), result);
}

void TestRelayMessages::deviceList_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("logged");
    const QByteArray r1 = record("alpha", "111", 1);
    const QByteArray r2 = record("beta", "222", 2);
    const QByteArray r3 = record("gamma", "333", 3);
    QTest::newRow("no terminals") << listPayload(0, {}) << 0 << false;
    QTest::newRow("three terminals") << listPayload(3, r1 + r2 + r3) << 3 << false;
    QTest::newRow("malformed") << listPayload(2, r1 + r2).left(115) << 0 << true;
}

// The simulated relay answers the list request with the given payload. The answer must end the
// wait well under the 3000 ms timeout. devListReceived fires once even for a malformed list, which
// is logged and yields no devices. Exactly one type-12 request reaches the relay.
void TestRelayMessages::deviceList()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, count);
    QFETCH(bool, logged);
    SimulatedRelay relay;
    QVERIFY(relay.listen());
    relay.setDeviceListPayload(payload);
    CConfiguratorHandlerPort port;
    port.setDeviceListTimeout(3000);
    QSignalSpy taken(&port, &CConfiguratorHandlerPort::devListReceived);
    QVERIFY(port.updateServerParameters(relayParams(relay.port())));
    if (logged)
        QTest::ignoreMessage(QtCriticalMsg, "Fail size of devlist cmd answer");
    QElapsedTimer t;
    t.start();
    const QList<TDeviceToConfigInfo> list = port.getServerDeviceList();
    QVERIFY2(t.elapsed() < 1500, "the list did not end the wait");
    QCOMPARE(list.size(), count);
    QCOMPARE(taken.count(), 1);
    if (count == 3) {
        QCOMPARE(list[1].firstName(), QStringLiteral("beta"));
        QCOMPARE(list[2].secondName(), QStringLiteral("333"));
        QCOMPARE(list[2].tag, uint8_t(3));
    }
    QCOMPARE(relay.receivedCount(12), 1);
}

// With no answer, the call waits out its 150 ms timeout and returns an empty list; the 120 ms
// bound leaves room for timer coarseness.
void TestRelayMessages::listWithoutAnswer()
{
    SimulatedRelay relay;
    QVERIFY(relay.listen());
    relay.setAnswerDeviceList(false);
    CConfiguratorHandlerPort port;
    port.setDeviceListTimeout(150);
    QVERIFY(port.updateServerParameters(relayParams(relay.port())));
    QElapsedTimer t;
    t.start();
    QVERIFY(port.getServerDeviceList().isEmpty());
    QVERIFY(t.elapsed() >= 120);
}

// 1000 records of 57 bytes plus the count make 57002 bytes. The test expects the call to return
// only at the timeout, holding all 1000 records, with no devListReceived signal.
void TestRelayMessages::thousandRecordsWaitForTheTimeout()
{
    SimulatedRelay relay;
    QVERIFY(relay.listen());
    QList<TDeviceToConfigInfo> many;
    for (int i = 0; i < 1000; ++i)
        many << SimulatedRelay::makeDevice(QByteArray::number(i), "x");
    relay.setDevices(many);
    CConfiguratorHandlerPort port;
    // Room for a loaded machine to take in all 1000 records before the time-out.
    port.setDeviceListTimeout(1500);
    QSignalSpy taken(&port, &CConfiguratorHandlerPort::devListReceived);
    QVERIFY(port.updateServerParameters(relayParams(relay.port())));
    QElapsedTimer t;
    t.start();
    const QList<TDeviceToConfigInfo> list = port.getServerDeviceList();
    QVERIFY(t.elapsed() >= 1400);
    QCOMPARE(list.size(), 1000);
    QCOMPARE(list.last().firstName(), QStringLiteral("999"));
    QCOMPARE(taken.count(), 0);
}

void TestRelayMessages::secondListWhilePending()
{
    SimulatedRelay relay;
    QVERIFY(relay.listen());
    relay.setDevices({SimulatedRelay::makeDevice("a", "b")});
    relay.setAnswerDeviceList(false);
    CConfiguratorHandlerPort port;
    port.setDeviceListTimeout(400);
    QVERIFY(port.updateServerParameters(relayParams(relay.port())));
    int innerSize = -1;
    // This call is scheduled 50 ms into the outer call's wait, so it runs only if that wait spins
    // the event loop; innerSize staying -1 would show it never ran. Both calls end empty.
    QTimer::singleShot(50, this, [&] { innerSize = port.getServerDeviceList().size(); });
    QVERIFY(port.getServerDeviceList().isEmpty());
    QCOMPARE(innerSize, 0);
}

// A type-13 list and a type-15 frame that arrive with no request pending must raise neither
// devListReceived nor packetReceived. The QTRY waits until the relay holds the client socket, so
// sendRaw has a target. qWait then gives the port 100 ms of event loop to read the frames.
void TestRelayMessages::listOutsideItsWaitIgnored()
{
    SimulatedRelay relay;
    QVERIFY(relay.listen());
    relay.setDevices({SimulatedRelay::makeDevice("a", "b")});
    CConfiguratorHandlerPort port;
    QSignalSpy taken(&port, &CConfiguratorHandlerPort::devListReceived);
    QSignalSpy unexpected(&port, &CConfiguratorHandlerPort::packetReceived);
    QVERIFY(port.updateServerParameters(relayParams(relay.port())));
    QTRY_VERIFY(relay.clientConnected());
    relay.sendRaw(SimulatedTerminal::frame(13, SimulatedRelay::deviceListPayload({SimulatedRelay::makeDevice("x", "y")})));
    relay.sendRaw(SimulatedTerminal::frame(15, QByteArray(1, '\0')));
    QTest::qWait(100);
    QCOMPARE(taken.count(), 0);
    QCOMPARE(unexpected.count(), 0);
}

void TestRelayMessages::unreachableServer()
{
    // Binding port 0 and then destroying the server leaves a local port with no listener, so the
    // connection is refused. The whole failure path must finish within 2000 ms.
    quint16 closed = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closed = probe.serverPort();
    }
    CConfiguratorHandlerPort port;
    QElapsedTimer t;
    t.start();
    QVERIFY(!port.updateServerParameters(relayParams(closed)));
    QVERIFY(port.getServerDeviceList().isEmpty());
    QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
}

// The silent terminal never answers, and both the 3000 ms read timeout and the 5000 ms answer
// waits exceed the 2000 ms bound. So only the device-lost message can end the three waits.
// device_lost must come before the first readAnswer returns, and the port must end closed.
void TestRelayMessages::deviceLostWithRequestsWaiting()
{
    SimulatedRelay relay;
    QVERIFY(relay.listen());
    relay.terminal()->setSilent(true);
    CConfiguratorHandlerPort port;
    QVERIFY(port.updateServerParameters(relayParams(relay.port())));
    tcpOf(port)->setReadTimeout(3000);
    QCOMPARE(port.findDevice(), uint8_t(0));
    QList<QString> events;
    connect(&port, &CConfiguratorHandlerPort::device_lost, this, [&] { events << "lost"; });
    AnyOfType f1(2);
    AnyOfType f2(4);
    AnyOfType f3(9);
    int32_t ids[3];
    QVERIFY(port.writeAndInitWaitAnswer(KelmPacket_t {1, "r1"}, &f1, 5000, ids[0]));
    QVERIFY(port.writeAndInitWaitAnswer(KelmPacket_t {3, "r2"}, &f2, 5000, ids[1]));
    QVERIFY(port.writeAndInitWaitAnswer(KelmPacket_t {8, "r3"}, &f3, 5000, ids[2]));
    QTRY_COMPARE(relay.terminal()->requests().size(), 3);
    // Only bytes written after this snapshot are compared, which leaves out the three requests.
    const int before = relay.wire().size();
    relay.sendDeviceLost();
    QElapsedTimer t;
    t.start();
    KelmPacket_t answer;
    for (int32_t id : ids) {
        QVERIFY(!port.readAnswer(nullptr, answer, 0, id));
        events << "done";
    }
    QVERIFY(t.elapsed() < 2000);
    QCOMPARE(events, QList<QString>({"lost", "done", "done", "done"}));
    QVERIFY(!port.isOpen());
    // The port said goodbye with its own empty type 16.
    QTRY_COMPARE(relay.wire().mid(before), QByteArray::fromHex("00001076C9F6E2"));
}

// After the relay's probe, the port answers exactly once, with type 11 carrying relayProbeAnswer's
// payload.
void TestRelayMessages::probeAnsweredOverRelay()
{
    SimulatedRelay relay;
    QVERIFY(relay.listen());
    CConfiguratorHandlerPort port;
    QVERIFY(port.updateServerParameters(relayParams(relay.port())));
    QCOMPARE(port.findDevice(), uint8_t(0));
    relay.sendProbe();
    QTRY_COMPARE(relay.receivedCount(11), 1);
    QCOMPARE(relay.received().last().payload, relayProbeAnswer().usefulLoad);
}

// A validated close sends the same bytes as relayDeviceLostFrame() before the socket closes. The
// snapshot is taken once the relay reports forwarding, so only what close(true) sends is compared.
void TestRelayMessages::validatedCloseBytes()
{
    SimulatedRelay relay;
    QVERIFY(relay.listen());
    CConfiguratorHandlerPort port;
    QVERIFY(port.updateServerParameters(relayParams(relay.port())));
    QCOMPARE(port.findDevice(), uint8_t(0));
    QTRY_VERIFY(relay.forwarding());
    const int before = relay.wire().size();
    port.close(true);
    QTRY_VERIFY(!relay.clientConnected());
    QCOMPARE(relay.wire().mid(before), QByteArray::fromHex("00001076C9F6E2"));
}

QTEST_GUILESS_MAIN(TestRelayMessages)
#include "tst_relaymessages.moc"
