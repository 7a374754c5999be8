// One whole exchange over each real link against the simulated terminal:
// on a pseudo-terminal through QSerialPort, and behind the simulated relay
// through QTcpSocket on 127.0.0.1.
#include "answerauthorizationfilter.h"
#include "answerdownloadstatefilter.h"
#include "answergetsettingfilter.h"
#include "answersendcommandfilter.h"
#include "answersetsettingfilter.h"
#include "cconfiguratorhandlerport.h"
#include "kelmpayloads.h"
#include "simulatedrelay.h"
#include "simulatedterminal.h"
#include "terminalonpty.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace KelmPayloads;

namespace {
// Members are built in declaration order and destroyed in reverse. So terminal exists before pty
// or relay take its address, and port, declared last, is destroyed first, while the transport and
// terminal behind it still exist.
struct Link {
    SimulatedTerminal terminal;
    std::unique_ptr<TerminalOnPty> pty;
    std::unique_ptr<SimulatedRelay> relay;
    CConfiguratorHandlerPort port;

    // Any kind other than "pty" takes the relay branch. Success means findDevice returned 0. For
    // the relay, the first parameter update lets getServerDeviceList ask the relay. Its one
    // device, offered by setDevices, is copied into deviceInfo, and the parameters are updated
    // again before findDevice.
    bool open(const QString &kind)
    {
        PortParameters_t p;
        if (kind == "pty") {
            pty.reset(new TerminalOnPty(&terminal));
            p.connectionKind = 1;
            p.comPort = pty->path();
        } else {
            relay.reset(new SimulatedRelay(&terminal));
            relay->setDevices({SimulatedRelay::makeDevice("ZK", "imei")});
            if (!relay->listen())
                return false;
            p.connectionKind = 2;
            p.serverAddress = QStringLiteral("127.0.0.1");
            p.serverPort = relay->port();
        }
        if (!port.updateServerParameters(p))
            return false;
        if (kind == "relay") {
            const QList<TDeviceToConfigInfo> list = port.getServerDeviceList();
            if (list.size() != 1)
                return false;
            p.deviceInfo = list.first();
            port.updateServerParameters(p);
        }
        return port.findDevice() == 0;
    }

    // The raw filter is owned here, so callers hand over a fresh `new` filter each time. The wait
    // uses the port's own readTimeout, which differs between serial and relay links.
    bool exchange(const KelmPacket_t &request, AbstactAnswerFilter *f, KelmPacket_t &answer)
    {
        const std::unique_ptr<AbstactAnswerFilter> filter(f);
        return port.writeAndReadAnswer(request, filter, answer, port.readTimeout());
    }
};
}

class TestE2eLink : public QObject
{
    Q_OBJECT
private slots:
    void wholeExchange_data();
    void wholeExchange();
    void serialHangUpEndsTheWait();
};

// One row per transport, so the same exchange runs over the pty and over the relay.
void TestE2eLink::wholeExchange_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("serial on pty") << "pty";
    QTest::newRow("tcp behind relay") << "relay";
}

// The terminal wants PIN 2468. The first login with 1111 must still complete as an exchange, yet
// readAuthAnswer reports a refusal. The second login is accepted, and only then do the reads and
// writes follow.
void TestE2eLink::wholeExchange()
{
    QFETCH(QString, kind);
    Link link;
    link.terminal.setPin(QStringLiteral("2468"));
    link.terminal.setAuthRequired(true);
    // The length 16 keeps the 15 digits plus the terminating zero byte, and the comparison at the
    // end of the state read uses the same 16 bytes.
    link.terminal.setState(5, QByteArray("861230040000011", 16));
    link.terminal.setSetting(3301, 0, QByteArray::fromHex("2a000000"));
    link.terminal.setCommandResult(35, 2, QString::fromUtf8("Диагностика запущена"));
    QVERIFY(link.open(kind));

    KelmPacket_t request;
    KelmPacket_t answer;
    QCOMPARE(buildAuthRequest(QStringLiteral("1111"), request), NoError);
    QVERIFY(link.exchange(request, new AnswerAuthorizationFilter, answer));
    QVERIFY(!readAuthAnswer(answer.usefulLoad));
    QCOMPARE(buildAuthRequest(QStringLiteral("2468"), request), NoError);
    QVERIFY(link.exchange(request, new AnswerAuthorizationFilter, answer));
    QVERIFY(readAuthAnswer(answer.usefulLoad));

    // A state read, its answer split over two writes of the terminal.
    link.terminal.addFault(SimFault {SimFault::Split, 1, 5, 30, 1});
    QVERIFY(link.exchange(buildGetParamRequest(1001, 5, 0), new AnswerDownloadStateFilter(1001), answer));
    QByteArray value;
    QCOMPARE(readStateAnswer(answer.usefulLoad, 1001, 5, value), NoError);
    QCOMPARE(value, QByteArray("861230040000011", 16));

    // The 4 given to the filter matches the four bytes of the stored setting 2a000000.
    QVERIFY(link.exchange(buildGetParamRequest(1002, 3301, 0), new AnswerGetSettingFilter(3301, 0, 1002, 4),
                          answer));
    QCOMPARE(readParamAnswer(answer.usefulLoad, 4, value), NoError);
    QCOMPARE(value, QByteArray::fromHex("2a000000"));

    QCOMPARE(buildSetParamRequest(1003, 3301, 0, QByteArray::fromHex("07000000"), request), NoError);
    QVERIFY(link.exchange(request, new AnswerSetSettingFilter(3301, 0, 1003, 4), answer));
    CommandAnswer_t reply;
    QCOMPARE(readCommandAnswer(answer.usefulLoad, reply), NoError);
    // This checks the terminal really stored 07000000, not just that it sent back a command
    // answer.
    QCOMPARE(link.terminal.setting(3301, 0), QByteArray::fromHex("07000000"));

    QCOMPARE(buildDeviceCommandRequest(1004, 35, QByteArray(), request), NoError);
    QVERIFY(link.exchange(request, new AnswerSendCommandFilter(1004), answer));
    QCOMPARE(readCommandAnswer(answer.usefulLoad, reply), NoError);
    QCOMPARE(reply.text, QString::fromUtf8("Диагностика запущена"));

    // The terminal saw exactly these requests, in order.
    QList<uint8_t> types;
    for (const SimRequest &r : link.terminal.requests())
        types << r.packet.type;
    // The refused login counts too: two type-5 logins, then four type-1 requests. The last one
    // carries op 35.
    QCOMPARE(types, QList<uint8_t>({5, 5, 1, 1, 1, 1}));
    QCOMPARE(link.terminal.requests().last().op, uint8_t(35));
    link.port.close(true);
}

// device_lost must fire exactly once, and the port must be closed. The 100 ms of event processing
// lets any queued second device_lost show up in the count.
void TestE2eLink::serialHangUpEndsTheWait()
{
    Link link;
    QVERIFY(link.open(QStringLiteral("pty")));
    QSignalSpy lost(&link.port, &CConfiguratorHandlerPort::device_lost);
    link.terminal.addFault(SimFault {SimFault::HangUp, 0, 0, 0, 1});
    KelmPacket_t request;
    KelmPacket_t answer;
    QCOMPARE(buildAuthRequest(QStringLiteral("5807"), request), NoError);
    QElapsedTimer t;
    t.start();
    QVERIFY(!link.exchange(request, new AnswerAuthorizationFilter, answer));
    // The bound is well under the port's read time-out, so passing means the hang-up itself ended
    // the wait.
    QVERIFY2(t.elapsed() < 3000, "the wait ran into its time-out instead of ending with the link");
    QCOMPARE(lost.count(), 1);
    QVERIFY(!link.port.isOpen());
    QTest::qWait(100);
    QCOMPARE(lost.count(), 1);
}

QTEST_GUILESS_MAIN(TestE2eLink)
#include "tst_e2e_link.moc"
