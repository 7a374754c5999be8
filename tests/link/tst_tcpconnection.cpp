// The relay-server TCP connection against the simulated relay on 127.0.0.1.
#include "simulatedrelay.h"
#include "simulatedterminal.h"
#include "zkconnecteventinterface.h"
#include "zktcpconnection.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

namespace {
// Event sink that counts readyRead notifications and drains the connection into got on each one;
// conn must be set before the connection delivers anything.
struct Sink : ZkConnectEventInterface {
    ZkTcpConnection *conn = nullptr;
    QByteArray got;
    int events = 0;
    void readyReadEvent() override
    {
        ++events;
        got.append(conn->readAll());
    }
};

// Parameters for a relay connection (kind 2) to the local test relay on the given port, with one
// simulated device record.
PortParameters_t paramsFor(quint16 port)
{
    PortParameters_t p;
    p.connectionKind = 2;
    p.serverAddress = QStringLiteral("127.0.0.1");
    p.serverPort = port;
    p.deviceInfo = SimulatedRelay::makeDevice("dev", "second text", 7);
    return p;
}

// Binds a free local port and releases it again, giving a port with no listener, so a connection
// to it is refused.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// The exact bytes that a validated close adds to the wire once the link is forwarding, as checked
// in validatedClose.
const QByteArray kValidatedClose = QByteArray::fromHex("00001076C9F6E2");
}

class TestTcpConnection : public QObject
{
    Q_OBJECT
private slots:
    void freshConnection();
    void connectResults_data();
    void connectResults();
    void authAnswerConfirmsToo();
    void framesAroundConfirmationInOneSegment();
    void noiseBeforeConfirmation_data();
    void noiseBeforeConfirmation();
    void confirmationBehindNoiseInPieces_data();
    void confirmationBehindNoiseInPieces();
    void noConfirmation();
    void emptyConfirmation();
    void refusedPortFailsFast();
    void validatedClose_data();
    void validatedClose();
    void nestedFindDeviceLeavesOuterWait();
    void oversizedWriteRefusedWhole();
    void writeOnClosedSocket();
};

void TestTcpConnection::freshConnection()
{
    ZkTcpConnection conn;
    // A fresh connection reports kind 2 and a 30000 ms read timeout, and it is closed with nothing
    // to read.
    QCOMPARE(conn.connectionType(), uint8_t(2));
    QCOMPARE(conn.readTimeout(), 30000);
    QVERIFY(!conn.isOpen());
    QVERIFY(conn.readAll().isEmpty());
    // The default server address has the dotted four-part form.
    QVERIFY(QByteArray(DefaultServerAddress).count('.') == 3);
}

void TestTcpConnection::connectResults_data()
{
    QTest::addColumn<int>("serverResult");
    QTest::addColumn<uint8_t>("expected");
    QTest::addColumn<bool>("staysOpen");
    // Result codes pass through findDevice unchanged, and only 0 leaves the socket open.
    QTest::newRow("ok") << 0 << uint8_t(0) << true;
    QTest::newRow("not found") << 2 << uint8_t(2) << false;
    QTest::newRow("busy") << 3 << uint8_t(3) << false;
    QTest::newRow("unknown") << 0xFF << uint8_t(0xFF) << false;
}

void TestTcpConnection::connectResults()
{
    QFETCH(int, serverResult);
    QFETCH(uint8_t, expected);
    QFETCH(bool, staysOpen);
    SimulatedRelay relay;
    QVERIFY(relay.listen());
    relay.setConnectResult(uint8_t(serverResult));
    ZkTcpConnection conn;
    Sink sink;
    sink.conn = &conn;
    conn.setEvent(&sink);
    conn.setPortParams(paramsFor(relay.port()));
    // findDevice sends the device record as a type 14 message and returns the result byte that the
    // relay answers with.
    QCOMPARE(conn.findDevice(), expected);
    QCOMPARE(conn.isOpen(), staysOpen);
    // The record went to the server unchanged.
    QCOMPARE(relay.receivedCount(14), 1);
    // paramsFor(0) builds the same device record; only the port differs.
    QCOMPARE(relay.received().last().payload, paramsFor(0).deviceInfo.toBytes());
    if (!staysOpen)
        return;
    // After a successful connect, bytes from the relay reach the sink through readyReadEvent.
    relay.sendRaw("after");
    QTRY_COMPARE(sink.got, QByteArray("after"));
}

void TestTcpConnection::authAnswerConfirmsToo()
{
    SimulatedRelay relay;
    QVERIFY(relay.listen());
    // The relay sends no confirmation of its own. Instead the handler below answers the type 14
    // message with a type 6 frame carrying one zero byte, which findDevice also accepts.
    relay.setAnswerConnect(false);
    connect(&relay, &SimulatedRelay::packetReceived, this, [&](uint8_t type) {
        if (type == 14)
            relay.sendRaw(SimulatedTerminal::frame(6, QByteArray(1, '\0')));
    });
    ZkTcpConnection conn;
    conn.setReadTimeout(3000);
    conn.setPortParams(paramsFor(relay.port()));
    QCOMPARE(conn.findDevice(), uint8_t(0));
}

void TestTcpConnection::framesAroundConfirmationInOneSegment()
{
    SimulatedRelay relay;
    QVERIFY(relay.listen());
    const QByteArray probe = SimulatedTerminal::frame(10, "ping");
    const QByteArray answer = SimulatedTerminal::frame(2, "terminal says");
    // A probe frame comes before the confirmation, and one full answer plus the first 3 bytes of
    // another come after it, all in one delivery.
    relay.setBeforeConfirmation(probe);
    relay.setAfterConfirmation(answer + answer.left(3));
    ZkTcpConnection conn;
    Sink sink;
    sink.conn = &conn;
    conn.setEvent(&sink);
    conn.setReadTimeout(3000);
    conn.setPortParams(paramsFor(relay.port()));
    QElapsedTimer t;
    t.start();
    QCOMPARE(conn.findDevice(), uint8_t(0));
    // Finishing in under half of the 3000 ms read timeout shows that the confirmation was found
    // rather than waited out.
    QVERIFY2(t.elapsed() < 1500, "the confirmation behind a probe was lost");
    // What followed the confirmation reaches the sink, the partial frame included.
    QCOMPARE(sink.got, answer + answer.left(3));
    // The remaining bytes complete the second answer, which then appears whole in the sink.
    relay.sendRaw(answer.mid(3));
    QTRY_COMPARE(sink.got, answer + answer);
}

void TestTcpConnection::noiseBeforeConfirmation_data()
{
    // Rows of bytes that form no frame, from a single byte up to 300 bytes.
    QTest::addColumn<QByteArray>("noise");
    QTest::newRow("64 bytes") << SimulatedRelay::noise(64);
    QTest::newRow("300 bytes") << SimulatedRelay::noise(300);
    QTest::newRow("8 zero bytes") << QByteArray(8, '\0');
    QTest::newRow("05 00 41") << QByteArray::fromHex("050041");
    QTest::newRow("00") << QByteArray(1, '\0');
    QTest::newRow("FF FF") << QByteArray::fromHex("ffff");
    QTest::newRow("37 A2 03") << QByteArray::fromHex("37a203");
}

// Bytes that are no frame in front of the confirmation do not hide it.
void TestTcpConnection::noiseBeforeConfirmation()
{
    QFETCH(QByteArray, noise);
    SimulatedRelay relay;
    QVERIFY(relay.listen());
    relay.setBeforeConfirmation(noise);
    ZkTcpConnection conn;
    conn.setReadTimeout(3000);
    conn.setPortParams(paramsFor(relay.port()));
    QElapsedTimer t;
    t.start();
    QCOMPARE(conn.findDevice(), uint8_t(0));
    // Under half of the read timeout, as in framesAroundConfirmationInOneSegment.
    QVERIFY2(t.elapsed() < 1500, "the confirmation behind the noise was lost");
    QVERIFY(conn.isOpen());
}

void TestTcpConnection::confirmationBehindNoiseInPieces_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QByteArray>("after");
    using L = QList<QByteArray>;
    const QByteArray zeros(8, '\0');
    const QByteArray shortHead = QByteArray::fromHex("050041");
    // The confirmation is a type 15 frame whose payload is one zero byte; "after" holds the bytes
    // the connection must keep once the confirmation is taken.
    const QByteArray confirm = SimulatedTerminal::frame(15, QByteArray(1, '\0'));
    const QByteArray answer = SimulatedTerminal::frame(2, "terminal says");
    QByteArray badProbe = SimulatedTerminal::frame(10, "ping");
    // Flipping one bit in byte 4 spoils the first probe, so it must be skipped before the good
    // probe and the confirmation are seen.
    badProbe[4] = char(badProbe.at(4) ^ 0x20);
    // The short head goes first, then every byte of the confirmation as a piece of its own, so
    // only the last piece completes it.
    L byteByByte {shortHead};
    for (char c : confirm)
        byteByByte << QByteArray(1, c);
    QTest::newRow("zeros, confirmation in pieces") << L {zeros + confirm.left(3), confirm.mid(3)} << QByteArray();
    QTest::newRow("05 00 41, confirmation byte by byte") << byteByByte << QByteArray();
    QTest::newRow("zeros, then confirmation and an answer") << L {zeros, confirm + answer} << answer;
    QTest::newRow("05 00 41, confirmation, part of an answer")
        << L {shortHead + confirm + answer.left(3)} << answer.left(3);
    QTest::newRow("bad probe, probe, confirmation")
        << L {badProbe + SimulatedTerminal::frame(10, "ping") + confirm} << QByteArray();
    // Two stray bytes turn the confirmation's head into that of a type-1 frame
    // of up to 65535 bytes.
    QTest::newRow("two stray bytes, confirmation") << L {QByteArray::fromHex("37a2") + confirm} << QByteArray();
    QTest::newRow("two stray bytes, then confirmation in pieces")
        << L {QByteArray::fromHex("ffff"), confirm.left(2), confirm.mid(2)} << QByteArray();
    // The byte and the answer behind the confirmation are kept exactly as sent, the stray byte
    // included.
    QTest::newRow("stray byte, confirmation and an answer behind a stray byte")
        << L {QByteArray(1, '\0') + confirm + QByteArray(1, '\xff') + answer} << QByteArray(1, '\xff') + answer;
}

// The confirmation wait's own loop, fed as the server's bytes arrive: the
// confirmation is taken with the piece that completes it.
void TestTcpConnection::confirmationBehindNoiseInPieces()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QByteArray, after);
    ZkTcpConnection conn;
    conn.resetConfirmation();
    // takeConfirmation must return false for every piece but the last, which is the one that
    // completes the confirmation.
    for (int i = 0; i < pieces.size(); ++i)
        QCOMPARE(conn.takeConfirmation(pieces[i]), i == pieces.size() - 1);
    QCOMPARE(conn.confirmationPayload(), QByteArray(1, '\0'));
    QCOMPARE(conn.bytesAfterConfirmation().toHex(), after.toHex());
}

void TestTcpConnection::noConfirmation()
{
    SimulatedRelay relay;
    QVERIFY(relay.listen());
    relay.setConnectResult(0);
    ZkTcpConnection conn;
    conn.setReadTimeout(200);
    conn.setPortParams(paramsFor(relay.port()));
    // The first attempt succeeds, so the second one fails only because the relay no longer
    // answers.
    QCOMPARE(conn.findDevice(), uint8_t(0));
    relay.setAnswerConnect(false);
    QElapsedTimer t;
    t.start();
    QCOMPARE(conn.findDevice(), uint8_t(1));
    // The 200 ms read timeout must actually run out; the bound of 150 ms leaves room for timer
    // granularity.
    QVERIFY(t.elapsed() >= 150);
    QVERIFY(!conn.isOpen());
    // The error text ends with the findDevice message, appended after a line break.
    QVERIFY(conn.errorString().endsWith(QString::fromUtf8(
        "\n[CConfiguratorHandlerPort::findDevice] Не удалось получить подтверждение сервера о подключении к устройству")));
    // The stale wait must not block the next attempt.
    relay.setAnswerConnect(true);
    QCOMPARE(conn.findDevice(), uint8_t(0));
}

void TestTcpConnection::emptyConfirmation()
{
    SimulatedRelay relay;
    QVERIFY(relay.listen());
    // The relay confirms with an empty payload, which findDevice rejects with 1 and a critical log
    // message.
    relay.setConnectResultPayload(QByteArray());
    ZkTcpConnection conn;
    conn.setReadTimeout(3000);
    conn.setPortParams(paramsFor(relay.port()));
    QTest::ignoreMessage(QtCriticalMsg, "Why we have been received packet with usefulLoad == 0? ");
    QCOMPARE(conn.findDevice(), uint8_t(1));
    QVERIFY(!conn.isOpen());
}

void TestTcpConnection::refusedPortFailsFast()
{
    ZkTcpConnection conn;
    conn.setPortParams(paramsFor(closedPort()));
    QElapsedTimer t;
    t.start();
    // A refused connection makes both connectToDevice and findDevice fail with 1 well inside 2 s,
    // without waiting for a read timeout.
    QCOMPARE(conn.connectToDevice(), uint8_t(1));
    QVERIFY(!conn.isOpen());
    QCOMPARE(conn.findDevice(), uint8_t(1));
    QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
    // The error string is the socket's own message, then the fixed text after a line break.
    const QStringList parts = conn.errorString().split(QLatin1Char('\n'));
    QCOMPARE(parts.size(), 2);
    QVERIFY(!parts[0].isEmpty());
    QCOMPARE(parts[1], QString::fromUtf8("ERROR[tcpSocket-connectToDevice] Сокет не удалось открыть"));
}

void TestTcpConnection::validatedClose_data()
{
    QTest::addColumn<bool>("validate");
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("validated") << true << kValidatedClose;
    QTest::newRow("plain") << false << QByteArray();
}

void TestTcpConnection::validatedClose()
{
    QFETCH(bool, validate);
    QFETCH(QByteArray, tail);
    SimulatedRelay relay;
    QVERIFY(relay.listen());
    ZkTcpConnection conn;
    conn.setPortParams(paramsFor(relay.port()));
    QCOMPARE(conn.findDevice(), uint8_t(0));
    // The close must come after the relay starts forwarding, so that any bytes it writes are
    // recorded in relay.wire.
    QTRY_VERIFY(relay.forwarding());
    const int before = relay.wire().size();
    conn.close(validate);
    QVERIFY(!conn.isOpen());
    QTRY_VERIFY(!relay.clientConnected());
    // Only the validated close adds kValidatedClose; a plain close adds nothing before the socket
    // goes.
    QCOMPARE(relay.wire().mid(before), tail);
}

void TestTcpConnection::nestedFindDeviceLeavesOuterWait()
{
    SimulatedRelay relay;
    QVERIFY(relay.listen());
    relay.setAnswerConnect(false);
    ZkTcpConnection conn;
    conn.setReadTimeout(3000);
    conn.setPortParams(paramsFor(relay.port()));
    int nested = -1;
    connect(&relay, &SimulatedRelay::packetReceived, this, [&](uint8_t type) {
        if (type != 14)
            return;
        // While the outer findDevice waits for its confirmation, a timer inside that wait calls
        // findDevice again and then lets the relay confirm.
        QTimer::singleShot(10, this, [&] {
            nested = conn.findDevice();
            relay.sendRaw(SimulatedTerminal::frame(15, QByteArray(1, '\0')));
        });
    });
    QCOMPARE(conn.findDevice(), uint8_t(0));
    // The nested call fails with 1 and opens no second connection, while the outer call still
    // takes the confirmation and stays open.
    QCOMPARE(nested, 1);
    QCOMPARE(relay.connectionCount(), 1);
    QVERIFY(conn.isOpen());
}

void TestTcpConnection::oversizedWriteRefusedWhole()
{
    SimulatedRelay relay;
    QVERIFY(relay.listen());
    ZkTcpConnection conn;
    conn.setPortParams(paramsFor(relay.port()));
    QCOMPARE(conn.findDevice(), uint8_t(0));
    const int before = relay.wire().size();
    const QByteArray big(65536, 'x');
    // 65536 bytes are refused whole with 0. Then 65535 bytes are written in full, and the relay
    // sees exactly that many new bytes, so nothing of the refused write went out.
    QCOMPARE(conn.write(big.constData(), big.size()), qint64(0));
    const QByteArray ok(65535, 'y');
    QCOMPARE(conn.write(ok.constData(), ok.size()), qint64(ok.size()));
    QTRY_COMPARE(relay.wire().size() - before, ok.size());
}

void TestTcpConnection::writeOnClosedSocket()
{
    ZkTcpConnection conn;
    // With no socket ever opened, write returns 0 and close(true) leaves the connection closed.
    QCOMPARE(conn.write("abc", 3), qint64(0));
    conn.close(true);
    QVERIFY(!conn.isOpen());
}

QTEST_GUILESS_MAIN(TestTcpConnection)
#include "tst_tcpconnection.moc"
