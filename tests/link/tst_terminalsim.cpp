// The simulated terminal the command tests rely on: what it answers, how it
// takes files, the faults it injects, and the standalone terminal-sim.
#include "answerauthorizationfilter.h"
#include "cconfiguratorhandlerport.h"
#include "kelmpacketcodec.h"
#include "kelmpayloads.h"
#include "lebytes.h"
#include "relaymessages.h"
#include "simulatedrelay.h"
#include "simulatedterminal.h"
#include "tea.h"
#include "teamackey.h"
#include "terminalonpty.h"
#include "valuebytes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QTextCodec>
#include <cstring>

using namespace KelmPayloads;

namespace {
// Drives a terminal in-process and collects the packets it sends back.
struct Harness {
    SimulatedTerminal sim;
    QByteArray out;
    Harness()
    {
        // Every byte the terminal sends is collected in out.
        QObject::connect(&sim, &SimulatedTerminal::sendBytes, [this](const QByteArray &b) { out.append(b); });
    }
    void send(const KelmPacket_t &p) { sim.receiveBytes(SimulatedTerminal::frame(p.type, p.usefulLoad)); }
    // Parses out into whole packets and leaves any incomplete frame in out for the next call.
    QList<KelmPacket_t> take()
    {
        KelmPacketCodec codec;
        codec.appendReceived(out);
        QList<KelmPacket_t> got;
        codec.takeFrames([&got](const KelmPacket_t &p) {
            got << p;
            return true;
        });
        out = codec.received();
        return got;
    }
    // Sends one request and returns its single answer; no answer, or more than one, gives an empty
    // type-0 packet.
    KelmPacket_t ask(const KelmPacket_t &p)
    {
        send(p);
        const QList<KelmPacket_t> got = take();
        return got.size() == 1 ? got.first() : KelmPacket_t {0, QByteArray()};
    }
};

KelmPacket_t setParam(uint32_t uuid, uint16_t id, uint16_t index, const QByteArray &v)
{
    KelmPacket_t p;
    buildSetParamRequest(uuid, id, index, v, p);
    return p;
}

KelmPacket_t command(uint32_t uuid, uint8_t code)
{
    KelmPacket_t p;
    buildDeviceCommandRequest(uuid, code, QByteArray(), p);
    return p;
}

// An image signed with the current TeaMacKey: the MAC of head plus body, placed in front of them.
QByteArray signedImage(const QByteArray &head, const QByteArray &body)
{
    const QByteArray rest = head + body;
    const TeaMacKey::Words key = TeaMacKey::value();
    return tea_mac(rest, key.data()) + rest;
}

// Sends a file in chunks of at most `chunk` bytes; the result bytes in order.
QList<int> upload(Harness &h, const QByteArray &name, const QByteArray &data, int chunk)
{
    // One chunk more than there are whole chunks. A 34-byte image with a chunk of 20 goes as 2
    // chunks of 20 and 14 bytes, and a size that is a multiple of chunk ends with an empty chunk.
    const int count = data.size() / chunk + 1;
    QList<int> results;
    for (int i = 1; i <= count; ++i) {
        const KelmPacket_t a = h.ask(buildFileUploadChunk(name, uint16_t(i), uint16_t(count), data.mid((i - 1) * chunk, chunk)));
        // The result is byte 12 of the answer payload, or -1 when the answer is shorter than 13
        // bytes.
        results << (a.usefulLoad.size() >= 13 ? int(uint8_t(a.usefulLoad[12])) : -1);
    }
    return results;
}

using ValueBytes::leFloat;

// What a faulty sender may put in front of a request; whether the request
// is taken behind it, and whether a clean request sent next is.
struct Front {
    const char *name;
    QByteArray bytes;
    bool taken;
    bool nextTaken;
};

QList<Front> fronts()
{
    // A frame with one bit of byte 4 flipped; the terminal counts this kind of corruption as a CRC
    // error, as silenceAndSplitDelay shows.
    QByteArray corrupted = SimulatedTerminal::frame(1, command(5, 1).usefulLoad);
    corrupted[4] = char(corrupted[4] ^ 0x40);
    return {{"nothing", QByteArray(), true, true},
            // Read as a long frame still arriving.
            {"one stray byte", QByteArray(1, char(0x5A)), false, false},
            // Read as a whole empty frame with a bad CRC.
            {"two zero bytes", QByteArray(2, '\0'), false, true},
            {"five noise bytes", SimulatedRelay::noise(5), false, false},
            {"a corrupted frame", corrupted, false, true}};
}

QString simPath()
{
    // The standalone terminal-sim binary is looked for in support, beside the test's own
    // directory.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../support/terminal-sim");
}
}

class TestTerminalSim : public QObject
{
    Q_OBJECT
private slots:
    void authorisation_data();
    void authorisation();
    void authRequiredGatesRequests();
    void readAnswerLengths_data();
    void readAnswerLengths();
    void writesAndCommands();
    void unsolicitedAnswer();
    void settingsUploadFeedsBase();
    void uploadChecks_data();
    void uploadChecks();
    void downloads_data();
    void downloads();
    void canUpdateProgress();
    void faults_data();
    void faults();
    void silenceAndSplitDelay();
    void ptyTakesRequestsAtTheFrontOnly_data();
    void ptyTakesRequestsAtTheFrontOnly();
    void relayTakesMessagesAtTheFrontOnly_data();
    void relayTakesMessagesAtTheFrontOnly();
    void standalonePty();
    void standaloneRelay();
    void standaloneRefusesBadOptions();
};

void TestTerminalSim::authorisation_data()
{
    QTest::addColumn<QString>("sent");
    QTest::addColumn<bool>("accepted");
    // Only the exact "5807" authorises; a prefix, a different code, an empty string or a longer
    // string does not.
    QTest::newRow("right") << "5807" << true;
    QTest::newRow("wrong") << "5808" << false;
    QTest::newRow("prefix") << "580" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("long right") << "0123456789abcdef" << false;
}

void TestTerminalSim::authorisation()
{
    QFETCH(QString, sent);
    QFETCH(bool, accepted);
    Harness h;
    KelmPacket_t req;
    QCOMPARE(buildAuthRequest(sent, req), NoError);
    const KelmPacket_t a = h.ask(req);
    // The answer is a type 6 packet whatever the outcome, and the terminal's own flag agrees with
    // what the answer says.
    QCOMPARE(a.type, uint8_t(6));
    QCOMPARE(readAuthAnswer(a.usefulLoad), accepted);
    QCOMPARE(h.sim.isAuthorised(), accepted);
}

void TestTerminalSim::authRequiredGatesRequests()
{
    Harness h;
    h.sim.setAuthRequired(true);
    h.sim.setState(1, QByteArray(1, char(55)));
    // While authorisation is required and missing, a parameter request gets no answer at all.
    h.send(buildGetParamRequest(1, 1, 0));
    QVERIFY(h.take().isEmpty());
    KelmPacket_t req;
    buildAuthRequest(QStringLiteral("5807"), req);
    h.ask(req);
    QCOMPARE(h.ask(buildGetParamRequest(2, 1, 0)).type, uint8_t(2));
    // The unanswered request is counted too, so two type 1 requests are recorded.
    QCOMPARE(h.sim.requestCount(1), 2);
    // Resetting the link drops the authorisation.
    h.sim.resetLink();
    QVERIFY(!h.sim.isAuthorised());
}

void TestTerminalSim::readAnswerLengths_data()
{
    QTest::addColumn<bool>("setting");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("result");
    // A state answer is 9 bytes plus its value (9 + 16 = 25), and a setting answer is 10 bytes
    // plus its value (10 + 4 = 14); an unknown id gets 9 bytes with result 0.
    QTest::newRow("state, 16 bytes") << false << 5 << 25 << 1;
    QTest::newRow("setting, 4 bytes") << true << 3301 << 14 << 1;
    QTest::newRow("unknown id") << false << 777 << 9 << 0;
}

void TestTerminalSim::readAnswerLengths()
{
    QFETCH(bool, setting);
    QFETCH(int, id);
    QFETCH(int, length);
    QFETCH(int, result);
    Harness h;
    // 15 characters plus the terminating zero give the 16-byte value.
    h.sim.setState(5, QByteArray("861230040000011", 16));
    h.sim.setSetting(3301, 0, QByteArray::fromHex("2a000000"));
    const KelmPacket_t a = h.ask(buildGetParamRequest(0xA1B2C3D4, uint16_t(id), 0));
    QCOMPARE(a.type, uint8_t(2));
    QCOMPARE(a.usefulLoad.size(), length);
    // Answer layout: the request's uuid as LE32 at 0, the result byte at 4 and the id as LE16 at
    // 6.
    QCOMPARE(readLe32(a.usefulLoad, 0), 0xA1B2C3D4u);
    QCOMPARE(int(uint8_t(a.usefulLoad[4])), result);
    QCOMPARE(int(readLe16(a.usefulLoad, 6)), id);
    QByteArray value;
    if (setting)
        QCOMPARE(readParamAnswer(a.usefulLoad, 4, value), NoError);
    else if (result == 1)
        QCOMPARE(readStateAnswer(a.usefulLoad, 0xA1B2C3D4, uint16_t(id), value), NoError);
    else
        QCOMPARE(readStateAnswer(a.usefulLoad, 0xA1B2C3D4, uint16_t(id), value), RecvWrongResult);
}

void TestTerminalSim::writesAndCommands()
{
    Harness h;
    h.sim.setState(113, leFloat(10.0f));
    h.sim.setWriteResult(3369, 4);
    h.sim.setCommandResult(35, 2, QString::fromUtf8("Тест запущен"));

    CommandAnswer_t reply;
    // Id 113 is a state, so writing it updates the state and creates no setting.
    KelmPacket_t a = h.ask(setParam(7, 113, 0, leFloat(0.0f)));
    QCOMPARE(readCommandAnswer(a.usefulLoad, reply), NoError);
    QCOMPARE(h.sim.state(113), leFloat(0.0f));
    QVERIFY(!h.sim.hasSetting(113, 0));

    // setWriteResult makes the write of 3369 answer with result 4, read as DeviceUnknownCommand,
    // yet the value is still stored.
    a = h.ask(setParam(8, 3369, 0, QByteArray(1, '\1')));
    QCOMPARE(readCommandAnswer(a.usefulLoad, reply), DeviceUnknownCommand);
    QCOMPARE(h.sim.setting(3369, 0), QByteArray(1, '\1'));

    a = h.ask(command(9, 35));
    QCOMPARE(readCommandAnswer(a.usefulLoad, reply), NoError);
    QCOMPARE(reply.uuid, 9u);
    QCOMPARE(reply.text, QString::fromUtf8("Тест запущен"));
    QTextCodec *cp1251 = QTextCodec::codecForName("Windows-1251");
    // The command text travels as Windows-1251 from byte 6 of the payload.
    QCOMPARE(a.usefulLoad.mid(6), cp1251->fromUnicode(QString::fromUtf8("Тест запущен")));

    // Each type 1 request is logged in arrival order: the write of 113 shows op 2, the second
    // write its value, and the command its code 35 as op along with its uuid.
    const QList<SimRequest> reqs = h.sim.requestsOfType(1);
    QCOMPARE(reqs.size(), 3);
    QCOMPARE(reqs[0].op, uint8_t(2));
    QCOMPARE(reqs[0].id, uint16_t(113));
    QCOMPARE(reqs[1].value, QByteArray(1, '\1'));
    QCOMPARE(reqs[2].op, uint8_t(35));
    QCOMPARE(reqs[2].uuid, 9u);
}

void TestTerminalSim::unsolicitedAnswer()
{
    Harness h;
    // An unsolicited answer with code 6 is read as DeviceBusy, with its text.
    h.sim.sendUnsolicited(6, QString::fromUtf8("Занят"));
    const QList<KelmPacket_t> got = h.take();
    QCOMPARE(got.size(), 1);
    CommandAnswer_t answer;
    UsbErrors_t error = NoError;
    QVERIFY(readUnsolicitedAnswer(got.first().usefulLoad, answer, error));
    QCOMPARE(error, DeviceBusy);
    QCOMPARE(answer.text, QString::fromUtf8("Занят"));
}

void TestTerminalSim::settingsUploadFeedsBase()
{
    Harness h;
    h.sim.setSetting(100, 0, QByteArray::fromHex("01"));
    QByteArray items;
    // One setting record: id, index and value length as LE16, then the value bytes.
    appendLe16(items, 3301);
    appendLe16(items, 2);
    appendLe16(items, 4);
    items += QByteArray::fromHex("05060708");
    // The head is the file name padded with zeros to 16 bytes; with the 8-byte MAC and the 10-byte
    // record, the image is 34 bytes.
    const QByteArray image = signedImage(QByteArray("SETTINGS") + QByteArray(8, '\0'), items);
    QCOMPARE(upload(h, "SETTINGS", image, 20), QList<int>({0, 0}));
    QCOMPARE(h.sim.uploadedFile("SETTINGS"), image);
    // The uploaded record is applied to the terminal's settings.
    QCOMPARE(h.sim.setting(3301, 2), QByteArray::fromHex("05060708"));

    QByteArray base;
    appendLe16(base, 100);
    appendLe16(base, 0);
    appendLe16(base, 1);
    base += QByteArray::fromHex("01");
    appendLe16(base, 3301);
    appendLe16(base, 2);
    appendLe16(base, 4);
    base += QByteArray::fromHex("05060708");
    // The base file holds every setting in the same record form, with setting 100 first and the
    // uploaded 3301 after it.
    QCOMPARE(h.sim.baseFile(), base);
}

void TestTerminalSim::uploadChecks_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("goodMac");
    QTest::addColumn<int>("skipChunk");
    QTest::addColumn<int>("injectAt");
    QTest::addColumn<int>("injected");
    QTest::addColumn<QList<int>>("results");
    QTest::addColumn<int>("completed");
    // Results per chunk: an unknown name answers 3 on every chunk; a bad MAC shows up only on the
    // last chunk, with 2; skipping chunk 2 makes chunk 3 answer 4; an injected 4 at chunk 2 is
    // followed by 4 on chunk 3.
    QTest::newRow("firmware in three") << QByteArray("FIRMWARE") << true << 0 << 0 << 0 << QList<int>{0, 0, 0} << 1;
    QTest::newRow("canpro bad mac") << QByteArray("CANPRO") << false << 0 << 0 << 0 << QList<int>{0, 0, 2} << 0;
    QTest::newRow("unknown name") << QByteArray("OTHER") << true << 0 << 0 << 0 << QList<int>{3, 3, 3} << 0;
    QTest::newRow("chunk skipped") << QByteArray("FIRMWARE") << true << 2 << 0 << 0 << QList<int>{0, 4} << 0;
    QTest::newRow("injected sequence error") << QByteArray("FIRMWARE") << true << 0 << 2 << 4 << QList<int>{0, 4, 4}
                                             << 0;
}

void TestTerminalSim::uploadChecks()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, goodMac);
    QFETCH(int, skipChunk);
    QFETCH(int, injectAt);
    QFETCH(int, injected);
    QFETCH(QList<int>, results);
    QFETCH(int, completed);
    Harness h;
    // The image is always signed with a CANPRO head; only the name it is sent under varies.
    QByteArray image = signedImage(QByteArray("CANPRO") + QByteArray(10, '\0'), QByteArray(30, 'f'));
    // Flipping a bit of the first MAC byte spoils the signature.
    if (!goodMac)
        image[0] = char(image[0] ^ 1);
    if (injectAt)
        h.sim.setUploadResult(uint16_t(injectAt), uint8_t(injected));
    const int count = 3;
    // 8 MAC bytes + 16 head bytes + 30 body bytes = 54, so chunks of 19 bytes: 19, 19 and 16.
    const int chunk = image.size() / 3 + 1;
    QList<int> got;
    for (int i = 1; i <= count; ++i) {
        if (i == skipChunk)
            continue;
        const KelmPacket_t a = h.ask(buildFileUploadChunk(name, uint16_t(i), uint16_t(count), image.mid((i - 1) * chunk, chunk)));
        got << int(uint8_t(a.usefulLoad[12]));
    }
    QCOMPARE(got, results);
    // Only a complete upload that passes its checks is counted and stored.
    QCOMPARE(h.sim.uploadCount(name), completed);
    if (completed)
        QCOMPARE(h.sim.uploadedFile(name), image);
}

void TestTerminalSim::downloads_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("forcedStatus");
    QTest::newRow("log") << QByteArray("LOG") << 0 << -1;
    QTest::newRow("base") << QByteArray("BASE") << 0 << -1;
    QTest::newRow("unknown file") << QByteArray("NOPE") << 4 << -1;
    // A forced status is returned on the first request, so the busy row ends there with status 1.
    QTest::newRow("busy once") << QByteArray("LOG") << 1 << 1;
}

void TestTerminalSim::downloads()
{
    QFETCH(QByteArray, name);
    QFETCH(int, status);
    QFETCH(int, forcedStatus);
    Harness h;
    QByteArray log;
    for (int i = 0; i < 1000; ++i)
        log.append(char('a' + i % 26));
    h.sim.setLog(log);
    // A 700-byte setting makes the base file longer than one 488-byte answer: 6 + 700 = 706 bytes.
    h.sim.setSetting(3301, 0, QByteArray(700, 'b'));
    if (forcedStatus >= 0)
        h.sim.setNextDownloadStatus(uint8_t(forcedStatus));
    const QByteArray content = name == "LOG" ? log : name == "BASE" ? h.sim.baseFile() : QByteArray();

    // The engine's order: size first, then from the end towards the start.
    QByteArray assembled(content.size(), '\0');
    // For the 1000-byte log, the first request only learns the size; then 512 to 999, 24 to 511
    // and 0 to 23 fill the whole file.
    const uint32_t positions[] = {0, 512, 24, 0};
    const uint16_t lengths[] = {488, 488, 488, 24};
    for (int k = 0; k < 4; ++k) {
        const KelmPacket_t a = h.ask(buildFileDownloadRequest(name, positions[k], lengths[k]));
        FileDownloadAnswer_t answer;
        const UsbErrors_t r = readFileDownloadAnswer(a.usefulLoad, lengths[k], answer);
        if (status != 0) {
            QVERIFY(r != NoError);
            QCOMPARE(int(answer.status), status);
            return;
        }
        QCOMPARE(r, NoError);
        QCOMPARE(int(answer.fileSize), content.size());
        // Answers that start past the end of a shorter file are skipped, and each copy is clipped
        // at the file's end.
        if (k > 0 && int(positions[k]) < content.size())
            assembled.replace(int(positions[k]), qMin<int>(lengths[k], content.size() - int(positions[k])),
                              answer.data.left(content.size() - int(positions[k])));
    }
    QCOMPARE(assembled.left(1000), content.left(1000));
}

void TestTerminalSim::canUpdateProgress()
{
    Harness h;
    h.sim.loadSampleDevice();
    QByteArray boot(36, '\0');
    boot[22] = 1;
    h.sim.setCanBootInfo(boot);
    h.sim.setCanUpdateStep(40.0f);
    QByteArray value;
    // Id 2998 returns the CAN boot info exactly as it was set.
    QCOMPARE(readStateAnswer(h.ask(buildGetParamRequest(1, 2998, 0)).usefulLoad, 1, 2998, value), NoError);
    QCOMPARE(value, boot);
    const QByteArray image = signedImage(QByteArray("CANPRO") + QByteArray(10, '\0'), QByteArray(5, 'c'));
    // 8 + 16 + 5 = 29 bytes fit in one 100-byte chunk, and the completed CANPRO upload starts the
    // update.
    QCOMPARE(upload(h, "CANPRO", image, 100), QList<int>({0}));
    QVERIFY(h.sim.canUpdateRunning());
    QList<float> seen;
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(readStateAnswer(h.ask(buildGetParamRequest(2, 2999, 0)).usefulLoad, 2, 2999, value), NoError);
        float pct = 0;
        std::memcpy(&pct, value.constData(), 4);
        seen << pct;
    }
    // Each read of 2999 advances the progress by the step of 40 and stops at 100: 40, 80, 100,
    // 100.
    QCOMPARE(seen, QList<float>({40.0f, 80.0f, 100.0f, 100.0f}));
}

void TestTerminalSim::faults_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("param");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("crcOk");
    QTest::addColumn<uint32_t>("uuid");
    QTest::addColumn<int>("result");
    QTest::newRow("drop") << int(SimFault::Drop) << 0 << false << true << 0u << 0;
    QTest::newRow("corrupt crc") << int(SimFault::CorruptCrc) << 0 << true << false << 0u << 0;
    // Wrong id answers the request with uuid 50 using uuid 51, and wrong result puts param 6 in
    // the result byte. Drop sends nothing, and a corrupt CRC sends bytes that the codec rejects.
    QTest::newRow("wrong id") << int(SimFault::WrongId) << 0 << true << true << 51u << 1;
    QTest::newRow("wrong result") << int(SimFault::WrongResult) << 6 << true << true << 50u << 6;
}

void TestTerminalSim::faults()
{
    QFETCH(int, kind);
    QFETCH(int, param);
    QFETCH(bool, answered);
    QFETCH(bool, crcOk);
    QFETCH(uint32_t, uuid);
    QFETCH(int, result);
    Harness h;
    h.sim.addFault(SimFault {SimFault::Kind(kind), 1, param, 20, 1});
    // A fault waits for its request type: the authorisation passes untouched.
    KelmPacket_t auth;
    buildAuthRequest(QStringLiteral("5807"), auth);
    QCOMPARE(h.ask(auth).type, uint8_t(6));
    h.send(command(50, 1));
    // Copied before take, which replaces out with its unparsed remainder.
    const QByteArray raw = h.out;
    const QList<KelmPacket_t> got = h.take();
    QCOMPARE(!raw.isEmpty(), answered);
    QCOMPARE(got.size() == 1, answered && crcOk);
    if (answered && crcOk) {
        QCOMPARE(readLe32(got.first().usefulLoad, 0), uuid);
        QCOMPARE(int(uint8_t(got.first().usefulLoad[4])), result);
    }
    // Only once: the next answer is clean.
    h.send(command(60, 1));
    QCOMPARE(h.take().size(), 1);
    // The authorisation is a type 5 request, so only the two commands count as type 1.
    QCOMPARE(h.sim.requestCount(1), 2);
}

void TestTerminalSim::silenceAndSplitDelay()
{
    Harness h;
    QSignalSpy hang(&h.sim, &SimulatedTerminal::hangUpRequested);
    // A silent terminal answers nothing.
    h.sim.setSilent(true);
    h.send(command(1, 1));
    QVERIFY(h.out.isEmpty());
    h.sim.setSilent(false);

    h.sim.addFault(SimFault {SimFault::Split, 0, 3, 30, 1});
    h.send(command(2, 1));
    // A split fault sends the first 3 bytes at once and the rest later, which QTRY_VERIFY waits
    // for.
    QCOMPARE(h.out.size(), 3);
    QTRY_VERIFY(h.out.size() > 3);
    QCOMPARE(h.take().size(), 1);

    h.sim.addFault(SimFault {SimFault::Delay, 0, 60, 0, 1});
    QElapsedTimer t;
    t.start();
    h.send(command(3, 1));
    QVERIFY(h.out.isEmpty());
    QTRY_VERIFY(!h.out.isEmpty());
    // The answer held back for 60 ms must not arrive before about 50 ms.
    QVERIFY(t.elapsed() >= 50);
    QCOMPARE(h.take().size(), 1);

    h.sim.addFault(SimFault {SimFault::HangUp, 0, 0, 0, 1});
    h.send(command(4, 1));
    QVERIFY(h.out.isEmpty());
    // A hang-up fault sends no answer and emits hangUpRequested once.
    QCOMPARE(hang.count(), 1);
    // A corrupted request costs the terminal its buffer, as on a real line.
    QByteArray bad = SimulatedTerminal::frame(1, command(5, 1).usefulLoad);
    bad[4] = char(bad[4] ^ 0x40);
    h.sim.receiveBytes(bad);
    QCOMPARE(h.sim.crcErrors(), 1);
    QVERIFY(h.out.isEmpty());
}

void TestTerminalSim::ptyTakesRequestsAtTheFrontOnly_data()
{
    QTest::addColumn<QByteArray>("front");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("nextTaken");
    // One row for each faulty front.
    for (const Front &f : fronts())
        QTest::newRow(f.name) << f.bytes << f.taken << f.nextTaken;
}

void TestTerminalSim::ptyTakesRequestsAtTheFrontOnly()
{
    QFETCH(QByteArray, front);
    QFETCH(bool, taken);
    QFETCH(bool, nextTaken);
    TerminalOnPty pty;
    QVERIFY(pty.isValid());
    QSignalSpy answers(pty.terminal(), &SimulatedTerminal::sendBytes);
    QSerialPort serial(pty.path());
    QVERIFY(serial.open(QIODevice::ReadWrite));
    KelmPacket_t auth;
    buildAuthRequest(QStringLiteral("5807"), auth);
    const QByteArray request = SimulatedTerminal::frame(auth.type, auth.usefulLoad);
    QByteArray wire;
    // True once the terminal has read every byte sent so far.
    const auto send = [&](const QByteArray &bytes) {
        wire += bytes;
        serial.write(bytes);
        return QTest::qWaitFor([&] { return pty.wire() == wire; }, 5000);
    };

    QVERIFY(send(front + request));
    // Whether the request right behind the front was taken.
    QCOMPARE(pty.terminal()->requestCount(5), taken ? 1 : 0);
    QVERIFY(send(request));
    // The number of answers expected for both requests together.
    const int count = (taken ? 1 : 0) + (nextTaken ? 1 : 0);
    QCOMPARE(pty.terminal()->requestCount(5), count);
    QCOMPARE(answers.count(), count);
    // Each taken request gets a type 6 answer whose payload is the byte 1, and the serial side
    // reads one such answer per taken request.
    const QByteArray answer = SimulatedTerminal::frame(6, QByteArray(1, '\1'));
    QTRY_COMPARE(serial.bytesAvailable(), qint64(count * answer.size()));
    QCOMPARE(serial.readAll(), answer.repeated(count));
}

void TestTerminalSim::relayTakesMessagesAtTheFrontOnly_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("answerType");
    QTest::addColumn<QByteArray>("front");
    QTest::addColumn<bool>("taken");
    const struct {
        const char *name;
        int type;
        int answerType;
    } messages[] = {{"device list", 12, 13}, {"connect", 14, 15}, {"forwarded request", 5, 6}};
    for (const auto &m : messages) {
        for (const Front &f : fronts())
            QTest::addRow("%s behind %s", m.name, f.name) << m.type << m.answerType << f.bytes << f.taken;
    }
}

void TestTerminalSim::relayTakesMessagesAtTheFrontOnly()
{
    QFETCH(int, type);
    QFETCH(int, answerType);
    QFETCH(QByteArray, front);
    QFETCH(bool, taken);
    const TDeviceToConfigInfo device = SimulatedRelay::makeDevice("ZK", "imei");
    SimulatedRelay relay;
    relay.setDevices({device});
    QVERIFY(relay.listen());
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, relay.port());
    QVERIFY(client.waitForConnected(5000));
    QByteArray wire;
    // True once the relay has read every byte sent so far.
    const auto send = [&](const QByteArray &bytes) {
        wire += bytes;
        client.write(bytes);
        return QTest::qWaitFor([&] { return relay.wire() == wire; }, 5000);
    };

    KelmPacket_t message;
    // A forwarded request needs an established connection: connect first, read the type 15
    // confirmation, then forward an authorisation to the terminal.
    if (type == 5) {
        const QByteArray confirmation = SimulatedTerminal::frame(15, QByteArray(1, '\0'));
        const KelmPacket_t connectRequest = relayConnectRequest(device);
        QVERIFY(send(SimulatedTerminal::frame(connectRequest.type, connectRequest.usefulLoad)));
        QTRY_COMPARE(client.bytesAvailable(), qint64(confirmation.size()));
        QCOMPARE(client.readAll(), confirmation);
        QVERIFY(relay.forwarding());
        buildAuthRequest(QStringLiteral("5807"), message);
    } else {
        message = type == 12 ? relayDeviceListRequest() : relayConnectRequest(device);
    }
    const int before = relay.received().size();
    const qint64 sentBefore = relay.sentBytes();
    QVERIFY(send(front + SimulatedTerminal::frame(message.type, message.usefulLoad)));
    QCOMPARE(relay.received().size(), before + (taken ? 1 : 0));
    QCOMPARE(relay.terminal()->requestCount(5), type == 5 && taken ? 1 : 0);
    // An untaken message gets no reply bytes and leaves forwarding as it was, which is on only
    // when the row connected first.
    if (!taken) {
        QCOMPARE(relay.sentBytes(), sentBefore);
        QCOMPARE(relay.forwarding(), type == 5);
        return;
    }
    QCOMPARE(relay.received().last().type, uint8_t(type));
    QTRY_COMPARE(client.bytesAvailable(), relay.sentBytes() - sentBefore);
    // Byte 2 of the reply frame holds its type.
    QCOMPARE(int(uint8_t(client.readAll().at(2))), answerType);
}

void TestTerminalSim::standalonePty()
{
    QProcess sim;
    // The simulator prints the path of its pseudo terminal as its first output line.
    sim.start(simPath(), {QStringLiteral("--pty"), QStringLiteral("--timeout"), QStringLiteral("1")});
    QVERIFY2(sim.waitForStarted(5000), qPrintable(simPath()));
    QVERIFY(sim.waitForReadyRead(5000));
    const QString path = QString::fromLocal8Bit(sim.readLine()).trimmed();
    QVERIFY(path.startsWith(QStringLiteral("/dev/")));
    CConfiguratorHandlerPort port;
    PortParameters_t p;
    p.comPort = path;
    // The handler port connects through that path and authorises with the same request as the
    // in-process rows.
    QVERIFY(port.updateServerParameters(p));
    QCOMPARE(port.findDevice(), uint8_t(0));
    KelmPacket_t req;
    buildAuthRequest(QStringLiteral("5807"), req);
    const std::unique_ptr<AbstactAnswerFilter> f(new AnswerAuthorizationFilter);
    KelmPacket_t answer;
    QVERIFY(port.writeAndReadAnswer(req, f, answer, 3000));
    QVERIFY(readAuthAnswer(answer.usefulLoad));
    port.close(true);
    // The simulator must end by itself within 5 s, with exit code 0.
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitCode(), 0);
}

void TestTerminalSim::standaloneRelay()
{
    // Port 0: the relay picks a free port and prints it.
    QProcess sim;
    sim.start(simPath(), {QStringLiteral("--relay"), QStringLiteral("0"), QStringLiteral("--timeout"),
                          QStringLiteral("1"), QStringLiteral("--imei"), QStringLiteral("861230040000019")});
    QVERIFY(sim.waitForStarted(5000));
    QVERIFY(sim.waitForReadyRead(5000));
    const QByteArray line = sim.readLine().trimmed();
    QVERIFY2(line.startsWith("relay listening on 127.0.0.1:"), line.constData());
    // The port number is whatever follows the last colon.
    const quint16 listening = line.mid(line.lastIndexOf(':') + 1).toUShort();
    QVERIFY(listening != 0);
    CConfiguratorHandlerPort port;
    PortParameters_t p;
    p.connectionKind = 2;
    p.serverAddress = QStringLiteral("127.0.0.1");
    p.serverPort = listening;
    QVERIFY(port.updateServerParameters(p));
    const QList<TDeviceToConfigInfo> list = port.getServerDeviceList();
    // Two terminals, the second with an IMEI of its own (the last digit wraps).
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).toBytes(), SimulatedRelay::makeDevice("ZK-SIM", "861230040000019").toBytes());
    QCOMPARE(list.at(1).toBytes(), SimulatedRelay::makeDevice("ZK-SIM-2", "861230040000010").toBytes());
    p.deviceInfo = list.first();
    port.updateServerParameters(p);
    // Connecting to the first listed device succeeds.
    QCOMPARE(port.findDevice(), uint8_t(0));
    port.close(true);
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitCode(), 0);
}

void TestTerminalSim::standaloneRefusesBadOptions()
{
    // Each argument list must make the simulator exit with code 2: no mode, both modes, a port
    // above 65535, a type above 255, an IMEI with a non-digit or with 16 digits, a zero or
    // non-numeric timeout, and 2147484 s, which as 2147484000 ms is more than 2147483647.
    const QList<QStringList> bad = {{},
                                    {"--pty", "--relay", "5000"},
                                    {"--relay", "70000"},
                                    {"--pty", "--type", "256"},
                                    {"--pty", "--imei", "86123004000001x"},
                                    {"--pty", "--imei", "8612300400000112"},
                                    {"--pty", "--timeout", "0"},
                                    {"--pty", "--timeout", "ten"},
                                    // More milliseconds than the stop timer holds.
                                    {"--pty", "--timeout", "2147484"},
                                    // Noise comes from the relay only, and needs a size.
                                    {"--pty", "--noise", "100"},
                                    {"--relay", "0", "--noise", "4"}};
    for (const QStringList &args : bad) {
        QProcess sim;
        sim.start(simPath(), args);
        QVERIFY(sim.waitForFinished(5000));
        QCOMPARE(sim.exitCode(), 2);
    }
}

QTEST_GUILESS_MAIN(TestTerminalSim)
#include "tst_terminalsim.moc"
