// The CAN firmware server client against the simulated firmware server on
// 127.0.0.1: the four requests on the wire, cookies, the digest and the mode,
// then a table of answers and faults with the result and what the server saw,
// and which of them gave a session.
#include "can_loader.h"
#include "simulatedfirmwareserver.h"

#include "../model/logcapture.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include <cstring>

// Lets FirmwareServerScript serve as a QTest data column.
Q_DECLARE_METATYPE(FirmwareServerScript)

namespace {

const QString Login = QStringLiteral("service.team@example.com");
const QString Password = QStringLiteral("Hp4Rx2nB");
// The simulated server's key by default, 40 bytes long; the key rows below show that 39, 41 and
// empty are refused.
const QByteArray Key = "0123456789abcdef0123456789abcdef01234567";
const QByteArray C5 = "00%2007%200E%2015%201C%2023%202A%2031%2038%203F%2046%2001%200A%2012%2001%2002%2003%2004%2005"
                      "%2006%2007%2008%2001%20A1%20A8%20AF%20B6%20BD%20C4%20CB%20D2%20D9%20E0%20E7%20EE%20F5";
// Expected in the device_id, serial and deviceid fields of the requests.
const QByteArray Serial = "578437695752307201";

// A fixed boot record shared by every test. The hdw, opt and soft fields and the logged
// current-information line that the tests expect follow from these bytes.
TCan_boot_inf bootRecord()
{
    TCan_boot_inf info;
    for (int i = 0; i < 36; ++i)
        info.data[i] = uint8_t(i * 7);
    info.data[11] = 1;
    info.data[12] = 0x0A;
    info.data[13] = 0x12;
    for (int i = 0; i < 8; ++i)
        info.data[14 + i] = uint8_t(i + 1);
    info.data[22] = 1;
    return info;
}

// Limits are cut to seconds, so the stall and fault rows finish quickly.
Can_loader::Timeouts shortTimeouts()
{
    Can_loader::Timeouts t;
    t.connectMs = 3000;
    t.sendMs = 3000;
    t.readMs = 1500;
    t.attemptMs = 8000;
    return t;
}

// One chunk holding the whole firmware; `tail` supplies everything after the data, such as the
// CRLF and the next size line, so a row can damage it. For 2048 bytes the size line is "800".
QByteArray chunkedFile(const QByteArray &firmware, const QByteArray &tail)
{
    return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + QByteArray::number(firmware.size(), 16) +
           "\r\n" + firmware + tail;
}

QByteArray requestLine(const QByteArray &request)
{
    return request.left(request.indexOf("\r\n"));
}

// Starts the server, takes its default script, and points the loader at the server's port with
// short limits and the test account.
struct Rig {
    Rig()
    {
        // On failure, QVERIFY records it and leaves only the constructor; the test function keeps
        // running.
        QVERIFY(server.start());
        script = server.script();
        loader.setServer(QStringLiteral("127.0.0.1"), server.port());
        loader.setTimeouts(shortTimeouts());
        loader.setCredentials(Login, Password);
    }
    int fetch(bool choose = false)
    {
        // The script is installed on every call, so edits to rig.script made between calls take
        // effect.
        server.setScript(script);
        return loader.downloadFirmware(bootRecord(), firmware, choose);
    }
    // The port is not 80, so the Host value carries it, as hostValue() shows.
    QByteArray host() const { return "Host: 127.0.0.1:" + QByteArray::number(server.port()) + "\r\n"; }

    SimulatedFirmwareServer server;
    FirmwareServerScript script;
    Can_loader loader;
    QByteArray firmware;
};

} // namespace

class TstCanLoader : public QObject {
    Q_OBJECT
private slots:
    // Registers the script type at run time before the data functions use it as a column.
    void initTestCase() { qRegisterMetaType<FirmwareServerScript>(); }

    // Checks the four requests byte for byte and in order: two authorization requests, the user
    // data request and the file request. Each carries only the Host header.
    void fourRequestsOnTheWire()
    {
        Rig rig;
        rig.script.firmware = SimulatedFirmwareServer::firmwareOfSize(5000);
        QCOMPARE(rig.fetch(), int(CAN_LOADER_OK));
        QCOMPARE(rig.firmware, rig.script.firmware);
        const QList<QByteArray> seen = rig.server.requests();
        QCOMPARE(seen.size(), 4);
        QCOMPARE(C5.size(), 177);
        // The digest is the hex SHA-1 of the login, the key and the password, joined in that
        // order.
        const QByteArray auth =
                QCryptographicHash::hash(Login.toLatin1() + Key + Password.toLatin1(), QCryptographicHash::Sha1)
                        .toHex();
        const QByteArray tail = " HTTP/1.1\r\n" + rig.host() + "\r\n";
        // The first request has no auth field; the second one adds the digest.
        QCOMPARE(seen[0], "GET /authorization.php?login=service.team@example.com&c5=" + C5 +
                                  "&login2=service.team@example.com&event=Log&device_id=" + Serial + tail);
        QCOMPARE(seen[1], "GET /authorization.php?login=service.team@example.com&auth=" + auth + "&c5=" + C5 +
                                  "&login2=service.team@example.com&event=Logowanie&device_id=" + Serial + tail);
        // sess42 is the session id from the default login answer, and it goes into both later
        // requests.
        QCOMPARE(seen[2], "GET /getuserdata.php?id=sess42&serial=" + Serial + "&hdw=001&opt=0A&c5=" + C5 +
                                  "&login2=service.team@example.com"
                                  "&event=Pobranie%20typ%C3%B3w%20mo%C5%BCliwych%20aktualizacji&device_id=" +
                                  Serial + tail);
        // mode is one more than the number after the semicolon in the login answer, as the
        // sessionAndMode rows show.
        QCOMPARE(seen[3], "GET /getupgradefile.php?id=sess42&deviceid=" + Serial + "&soft=12&mode=8&c5=" + C5 +
                                  "&login2=service.team@example.com&event=Pobranie%20pliku%20aktualizacji&device_id=" +
                                  Serial + tail);
    }

    void hostValue_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QByteArray>("value");
        // Port 80 is left out of the Host value; any other port is appended after a colon.
        QTest::newRow("port 80") << "fw.example.com" << 80 << QByteArray("fw.example.com");
        QTest::newRow("other port") << "127.0.0.1" << 8080 << QByteArray("127.0.0.1:8080");
    }
    void hostValue()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QByteArray, value);
        QCOMPARE(Can_loader::hostValue(host, quint16(port)), value);
    }

    // Cookies of each answer go out with the later requests; a value seen
    // before is not added again; no other header is sent.
    void cookies()
    {
        Rig rig;
        // extraHeaders is keyed by answer number, so answer 1 sets a and answer 2 sets b and c.
        rig.script.extraHeaders[1] = "Set-Cookie: a=1; path=/\r\n";
        rig.script.extraHeaders[2] = "Set-Cookie: b=2; path=/\r\nSet-Cookie: c=1; path=/\r\n";
        QCOMPARE(rig.fetch(), int(CAN_LOADER_OK));
        const QList<QByteArray> seen = rig.server.requests();
        QCOMPARE(seen.size(), 4);
        // Request 1 has no cookie, request 2 carries a, and requests 3 and 4 carry a and b; c is
        // never sent.
        const QList<QByteArray> cookieLines = {"", "Cookie: a=1\r\n", "Cookie: a=1; b=2\r\n", "Cookie: a=1; b=2\r\n"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(seen[i], requestLine(seen[i]) + "\r\n" + rig.host() + cookieLines[i] + "\r\n");

        // The next call starts without them.
        rig.script.extraHeaders.clear();
        rig.server.clearRequests();
        QCOMPARE(rig.fetch(), int(CAN_LOADER_OK));
        // Request 1 never carries a cookie, so request 2 is the first place where a carried-over
        // cookie would show.
        QVERIFY(!rig.server.requests().value(1).contains("Cookie:"));
    }

    void sessionAndMode_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("query");
        // "abc;7" gives mode 8. 255 plus one wraps to 0. With no digits the number reads as 0,
        // giving mode 1. A leading space is skipped, so " 41" gives 42.
        QTest::newRow("7") << QByteArray("abc;7") << QByteArray("id=abc&deviceid=" + Serial + "&soft=12&mode=8&");
        QTest::newRow("255 wraps") << QByteArray("abc;255") << QByteArray("&soft=12&mode=0&");
        QTest::newRow("no digits") << QByteArray("abc;x") << QByteArray("&mode=1&");
        QTest::newRow("leading space") << QByteArray("abc; 41") << QByteArray("&mode=42&");
        // The session id is percent-encoded in the query: the space becomes %20 and the & becomes
        // %26.
        QTest::newRow("encoded id") << QByteArray("a b&c;1") << QByteArray("?id=a%20b%26c&");
    }
    void sessionAndMode()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, query);
        Rig rig;
        // answers is keyed by request number, and 2 is the login answer.
        rig.script.answers[2] = SimulatedFirmwareServer::answer(answer);
        // The result is not checked; only the fourth request's query is.
        rig.fetch();
        const QList<QByteArray> seen = rig.server.requests();
        QCOMPARE(seen.size(), 4);
        QVERIFY2(requestLine(seen[3]).contains(query), requestLine(seen[3]).constData());
    }

    void loginEncoding_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("e-mail unchanged") << Login << QByteArray("login=service.team@example.com&");
        // +, & and space are percent-encoded in the query.
        QTest::newRow("query characters") << QStringLiteral("a+b&c d") << QByteArray("login=a%2Bb%26c%20d&");
        QTest::newRow("percent and hash") << QStringLiteral("x%#y") << QByteArray("login=x%25%23y&");
    }
    // The digest is over the login as typed, the query carries it encoded.
    void loginEncoding()
    {
        QFETCH(QString, login);
        QFETCH(QByteArray, sent);
        Rig rig;
        rig.loader.setCredentials(login, Password);
        QCOMPARE(rig.fetch(), int(CAN_LOADER_OK));
        const QList<QByteArray> seen = rig.server.requests();
        QVERIFY(requestLine(seen[0]).contains("?" + sent));
        // mid(6) drops "login=", so the same encoded value followed by & must also appear after
        // login2=.
        QVERIFY(requestLine(seen[0]).contains("&login2=" + sent.mid(6)));
        const QByteArray auth =
                QCryptographicHash::hash(login.toLatin1() + Key + Password.toLatin1(), QCryptographicHash::Sha1)
                        .toHex();
        // The digest is built from the login exactly as typed, before any encoding.
        QVERIFY(requestLine(seen[1]).contains("&auth=" + auth + "&"));
    }

    void controlCharactersInTheAccount_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::newRow("CR LF in the login") << QStringLiteral("a\r\nX-Evil: 1") << Password;
        QTest::newRow("tab in the password") << Login << QStringLiteral("pa\tss");
    }
    // An account with a control character is refused with result 2 before any connection is made.
    void controlCharactersInTheAccount()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        Rig rig;
        rig.loader.setCredentials(login, password);
        QCOMPARE(rig.fetch(), int(CAN_LOADER_AUTH_ERROR));
        // The short wait gives a late connection time to reach the server before connections are
        // counted.
        QTest::qWait(50);
        QCOMPARE(rig.server.connectionCount(), 0);
    }

    void answers_data()
    {
        // Columns: the server script, the expected result code and how many requests the server
        // saw.
        QTest::addColumn<FirmwareServerScript>("script");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("requests");

        const FirmwareServerScript base;
        // Each row starts from the default script with a 4096-byte file, and `change` then applies
        // the row's fault.
        auto with = [&base](auto change) {
            FirmwareServerScript s = base;
            s.firmware = SimulatedFirmwareServer::firmwareOfSize(4096);
            change(s);
            return s;
        };
        // 1024-byte chunks hold the whole 40-byte key in one chunk.
        const QByteArray chunkedKey = SimulatedFirmwareServer::chunked(Key, 1024);

        QTest::newRow("ok") << with([](FirmwareServerScript &) {}) << 1 << 4;
        // Any status other than 200 on the first answer ends the call with 4 after one request.
        QTest::newRow("404") << with([&](FirmwareServerScript &s) {
            s.answers[1] = "HTTP/1.1 404 Not Found\r\nTransfer-Encoding: chunked\r\n\r\n" + chunkedKey;
        }) << 4 << 1;
        // A Content-Length body is refused; only a chunked body is taken.
        QTest::newRow("content-length body") << with([&](FirmwareServerScript &s) {
            s.answers[1] = "HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n" + Key;
        }) << 4 << 1;
        // The header name matches in any case, but the value "Chunked" with a capital letter is
        // refused.
        QTest::newRow("lower-case transfer-encoding") << with([&](FirmwareServerScript &s) {
            s.answers[1] = "HTTP/1.1 200 OK\r\ntransfer-encoding: chunked\r\n\r\n" + chunkedKey;
        }) << 1 << 4;
        QTest::newRow("Chunked refused") << with([&](FirmwareServerScript &s) {
            s.answers[1] = "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n" + chunkedKey;
        }) << 4 << 1;

        // The key must be exactly 40 bytes: 39, 41 and empty all give 2 after the first request.
        QTest::newRow("key of 39") << with([](FirmwareServerScript &s) { s.authKey.chop(1); }) << 2 << 1;
        QTest::newRow("key of 41") << with([](FirmwareServerScript &s) { s.authKey += 'x'; }) << 2 << 1;
        QTest::newRow("empty key") << with([](FirmwareServerScript &s) { s.authKey.clear(); }) << 2 << 1;
        QTest::newRow("key in two chunks") << with([](FirmwareServerScript &s) {
            s.answers[1] = SimulatedFirmwareServer::answer(s.authKey, 20);
        }) << 4 << 1;
        // A single 512-byte chunk fails with 4, while a 511-byte key reaches the length check and
        // gives 2.
        QTest::newRow("512-byte chunk") << with([](FirmwareServerScript &s) { s.authKey = QByteArray(512, 'k'); })
                                        << 4 << 1;
        QTest::newRow("511-byte key") << with([](FirmwareServerScript &s) { s.authKey = QByteArray(511, 'k'); })
                                      << 2 << 1;

        // A login answer without a semicolon, or with a line break in the session id, gives 3
        // after two requests.
        QTest::newRow("no semicolon") << with([](FirmwareServerScript &s) {
            s.answers[2] = SimulatedFirmwareServer::answer("sess42");
        }) << 3 << 2;
        QTest::newRow("line break in the session id") << with([](FirmwareServerScript &s) {
            s.answers[2] = SimulatedFirmwareServer::answer("ab\r\nX: 1;7");
        }) << 3 << 2;
        // A list with no line holding ";;", or an empty list, gives 4 after three requests.
        QTest::newRow("no double semicolon") << with([](FirmwareServerScript &s) {
            s.firmwareList = "1;10;18;\n2;3;4\n";
        }) << 4 << 3;
        QTest::newRow("empty list") << with([](FirmwareServerScript &s) { s.firmwareList.clear(); }) << 4 << 3;

        // A file under 2048 bytes gives 2 even though all four requests were answered; 2048 bytes
        // is accepted.
        QTest::newRow("2047 bytes") << with([](FirmwareServerScript &s) {
            s.firmware = SimulatedFirmwareServer::firmwareOfSize(2047);
        }) << 2 << 4;
        QTest::newRow("2048 bytes") << with([](FirmwareServerScript &s) {
            s.firmware = SimulatedFirmwareServer::firmwareOfSize(2048);
        }) << 1 << 4;
        // A chunk of RequestBufferSize - 3 bytes is taken, and one byte more gives 4.
        QTest::newRow("one chunk of a mebibyte less 3") << with([](FirmwareServerScript &s) {
            s.firmware = SimulatedFirmwareServer::firmwareOfSize(Can_loader::RequestBufferSize - 3);
            s.chunkSize = Can_loader::RequestBufferSize - 3;
        }) << 1 << 4;
        QTest::newRow("one chunk too big for the buffer") << with([](FirmwareServerScript &s) {
            s.firmware = SimulatedFirmwareServer::firmwareOfSize(Can_loader::RequestBufferSize - 2);
            s.chunkSize = Can_loader::RequestBufferSize - 2;
        }) << 4 << 4;

        // No answer to the first request runs into the short read limit and gives 4.
        QTest::newRow("silent") << with([](FirmwareServerScript &s) {
            s.stall = FirmwareServerScript::Silent;
            s.stallStep = 1;
        }) << 4 << 1;
        // A fourth answer that arrives in pieces every 150 ms still fails with 4 within the short
        // limits.
        QTest::newRow("trickling") << with([](FirmwareServerScript &s) {
            s.stall = FirmwareServerScript::Trickle;
            s.stallStep = 4;
            s.trickleMs = 150;
        }) << 4 << 4;
        QTest::newRow("closed mid-body") << with([](FirmwareServerScript &s) {
            s.stall = FirmwareServerScript::CloseMidAnswer;
            s.stallStep = 4;
        }) << 4 << 4;
        // The server closes the first connection before reading anything, so it records no
        // request.
        QTest::newRow("closed at once") << with([](FirmwareServerScript &s) { s.closedConnections = 1; }) << 4 << 0;
        // answers() sets the cap to 2 MiB, and 4000-byte chunks without end pass it, giving 4.
        QTest::newRow("endless, cut at the cap") << with([](FirmwareServerScript &s) {
            s.stall = FirmwareServerScript::Endless;
            s.stallStep = 4;
            s.chunkSize = 4000;
        }) << 4 << 4;

        const QByteArray file = SimulatedFirmwareServer::firmwareOfSize(2048);
        const QList<QPair<const char *, QByteArray>> sizeLines = {
            {"size line zz", "zz\r\n\r\n"},
            {"empty size line", "\r\n\r\n"},
            {"size line ;x", ";x\r\n\r\n"},
            {"size FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF\r\n\r\n"},
            {"17-digit size", "00000000000000000\r\n\r\n"},
        };
        // After one valid chunk, each of these broken size lines gives 4.
        for (const auto &line : sizeLines) {
            QTest::newRow(line.first) << with([&](FirmwareServerScript &s) {
                s.answers[4] = chunkedFile(file, "\r\n" + line.second);
            }) << 4 << 4;
        }
        // A size line extension after ";" is accepted, so the zero chunk ends the body and the
        // 2048-byte file is taken.
        QTest::newRow("size line with an extension") << with([&](FirmwareServerScript &s) {
            s.answers[4] = chunkedFile(file, "\r\n0;ext=1\r\n\r\n");
        }) << 1 << 4;
        // Data without its CRLF, or with two other bytes in its place, gives 4.
        QTest::newRow("data without its CRLF") << with([&](FirmwareServerScript &s) {
            s.answers[4] = chunkedFile(file, "0\r\n\r\n");
        }) << 4 << 4;
        QTest::newRow("two other bytes after the data") << with([&](FirmwareServerScript &s) {
            s.answers[4] = chunkedFile(file, "XY0\r\n\r\n");
        }) << 4 << 4;
    }
    void answers()
    {
        QFETCH(FirmwareServerScript, script);
        QFETCH(int, result);
        QFETCH(int, requests);
        Rig rig;
        rig.script = script;
        // A 2 MiB cap keeps the endless row short.
        rig.loader.setDownloadCap(2 * 1024 * 1024);
        QCOMPARE(rig.fetch(), result);
        QCOMPARE(rig.server.requests().size(), requests);
        if (result == CAN_LOADER_OK)
            QCOMPARE(rig.firmware.size(), script.answers.contains(4) ? 2048 : script.firmware.size());
    }

    // Whether the login answer gave a session, each after a successful call
    // on the same loader, so that call's session must not carry over.
    void sessionGiven_data()
    {
        QTest::addColumn<FirmwareServerScript>("script");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("session");

        // Unlike answers_data, each row starts from a fresh default script.
        auto with = [](auto change) {
            FirmwareServerScript s;
            s.firmware = SimulatedFirmwareServer::firmwareOfSize(4096);
            change(s);
            return s;
        };
        // Closes the connection partway through the answer to request `step`.
        auto cutAt = [&with](int step) {
            return with([step](FirmwareServerScript &s) {
                s.stall = FirmwareServerScript::CloseMidAnswer;
                s.stallStep = step;
            });
        };
        QTest::newRow("file taken") << with([](FirmwareServerScript &) {}) << Password << 1 << true;
        QTest::newRow("tab in the password") << with([](FirmwareServerScript &) {}) << "pa\tss" << 2 << false;
        QTest::newRow("closed at once") << with([](FirmwareServerScript &s) { s.closedConnections = 1; })
                                        << Password << 4 << false;
        QTest::newRow("key of 39") << with([](FirmwareServerScript &s) { s.authKey.chop(1); }) << Password << 2
                                   << false;
        QTest::newRow("login answer cut") << cutAt(2) << Password << 4 << false;
        QTest::newRow("login answer without a semicolon") << with([](FirmwareServerScript &s) {
            s.answers[2] = SimulatedFirmwareServer::answer("denied");
        }) << Password << 3 << false;
        QTest::newRow("line break in the session id") << with([](FirmwareServerScript &s) {
            s.answers[2] = SimulatedFirmwareServer::answer("ab\r\nX: 1;7");
        }) << Password << 3 << false;
        // A fault after the login answer still leaves sessionGiven() true, as does a file that is
        // too short.
        QTest::newRow("list cut") << cutAt(3) << Password << 4 << true;
        QTest::newRow("file of 2047 bytes") << with([](FirmwareServerScript &s) {
            s.firmware = SimulatedFirmwareServer::firmwareOfSize(2047);
        }) << Password << 2 << true;
    }
    void sessionGiven()
    {
        QFETCH(FirmwareServerScript, script);
        QFETCH(QString, password);
        QFETCH(int, result);
        QFETCH(bool, session);
        Rig rig;
        // The first call must succeed and set the session, so a false value later proves the flag
        // was reset.
        QCOMPARE(rig.fetch(), int(CAN_LOADER_OK));
        QVERIFY(rig.loader.sessionGiven());
        rig.server.clearRequests();
        rig.script = script;
        rig.loader.setCredentials(Login, password);
        QCOMPARE(rig.fetch(), result);
        QCOMPARE(rig.loader.sessionGiven(), session);
    }

    // A file that never ends stops at the default cap, long before a generous attempt deadline
    // and long before the server's own bound of 256 MiB.
    void endlessFileStopsAtTheCap()
    {
        Rig rig;
        rig.script.stall = FirmwareServerScript::Endless;
        rig.script.stallStep = 4;
        // 64 KiB chunks reach the default cap in a bounded number of reads.
        rig.script.chunkSize = 64 * 1024;
        Can_loader::Timeouts t = shortTimeouts();
        t.attemptMs = 240000;
        rig.loader.setTimeouts(t);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(rig.fetch(), int(CAN_LOADER_CONNECTION_ERROR));
        // The call must end within a quarter of the 240-second attempt limit, that is 60 seconds.
        QVERIFY2(clock.elapsed() < t.attemptMs / 4, qPrintable(QString::number(clock.elapsed())));
        // The chunks taken before the one that would pass the cap.
        const qint64 received = rig.firmware.size();
        QVERIFY2(received <= Can_loader::DefaultDownloadCap, qPrintable(QString::number(received)));
        // The lower bound shows every chunk up to the last one that fits was kept.
        QVERIFY2(received > Can_loader::DefaultDownloadCap - rig.script.chunkSize, qPrintable(QString::number(received)));
    }

    void choice_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("soft");
        // The fields "12;5;7" give the offered name "X12-5-7", and the third field goes out
        // zero-padded as soft=07.
        QTest::newRow("12;5;7;;") << QByteArray("12;5;7;;\n") << "X12-5-7" << QStringList{"X12-5-7"} << 1
                                  << QByteArray("&soft=07&");
        // CRLF and LF line ends are both read, and text after ";;" does not appear in the name.
        QTest::newRow("ver 45 of two") << QByteArray("1;10;18;;\r\n1;10;45;;beta\n") << "X1-10-45"
                                       << QStringList{"X1-10-18", "X1-10-45"} << 1 << QByteArray("&soft=45&");
        // When the chooser returns false, the call ends with 7 after three requests and no file
        // request.
        QTest::newRow("cancelled") << QByteArray("12;5;7;;\n") << QString() << QStringList{"X12-5-7"} << 7
                                   << QByteArray();
    }
    void choice()
    {
        QFETCH(QByteArray, list);
        QFETCH(QString, pick);
        QFETCH(QStringList, offered);
        QFETCH(int, result);
        QFETCH(QByteArray, soft);
        Rig rig;
        rig.script.firmwareList = list;
        QStringList shown;
        // Records the offered names, writes `pick`, and accepts only a non-empty pick.
        rig.loader.setChooser([&](const QStringList &items, QString *chosen) {
            shown = items;
            *chosen = pick;
            return !pick.isEmpty();
        });
        QCOMPARE(rig.fetch(true), result);
        QCOMPARE(shown, offered);
        const QList<QByteArray> seen = rig.server.requests();
        QCOMPARE(seen.size(), soft.isEmpty() ? 3 : 4);
        if (!soft.isEmpty())
            QVERIFY2(requestLine(seen[3]).contains(soft), requestLine(seen[3]).constData());
    }

    // A failed call leaves partial bytes in `firmware`; the next successful call replaces them
    // instead of appending, so 3000 bytes remain, not 20000 plus 3000.
    void partialFileDroppedByTheNextCall()
    {
        Rig rig;
        rig.script.firmware = SimulatedFirmwareServer::firmwareOfSize(20000);
        rig.script.stall = FirmwareServerScript::CloseMidAnswer;
        QCOMPARE(rig.fetch(), int(CAN_LOADER_CONNECTION_ERROR));
        QVERIFY(!rig.firmware.isEmpty());
        rig.script.stall = FirmwareServerScript::NoStall;
        rig.script.firmware = SimulatedFirmwareServer::firmwareOfSize(3000);
        QCOMPARE(rig.fetch(), int(CAN_LOADER_OK));
        QCOMPARE(rig.firmware, rig.script.firmware);
    }

    // A stall would last the read time-out; cancel() ends it at once.
    void cancelDuringAStall()
    {
        Rig rig;
        Can_loader::Timeouts t = shortTimeouts();
        t.readMs = 60000;
        t.attemptMs = 120000;
        rig.loader.setTimeouts(t);
        rig.script.stall = FirmwareServerScript::Silent;
        rig.script.stallStep = 3;
        // Cancelled once the server holds the stalled request, however long the first ones took.
        QTimer ticker;
        // Polls every 50 ms and cancels once the server holds the third request, which is the
        // stalled one.
        connect(&ticker, &QTimer::timeout, [&] {
            if (rig.server.requests().size() == rig.script.stallStep)
                rig.loader.cancel();
        });
        ticker.start(50);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(rig.fetch(), int(CAN_LOADER_CANCELLED));
        // The 30-second bound is half the 60-second read limit, so only the cancel can meet it.
        QVERIFY(clock.elapsed() < 30000);
        QCOMPARE(rig.server.requests().size(), 3);
    }

    void requestBufferBound()
    {
        // A buffer of RequestBufferSize bytes, whose last byte sits at index 1048575.
        QByteArray buffer(Can_loader::RequestBufferSize, 'x');
        // 1048575 bytes fill the buffer apart from its last byte, which takes the terminating
        // zero.
        QCOMPARE(formatRequest(buffer.data(), buffer.size(), QByteArray(1048575, 'a')), 1048575);
        QCOMPARE(buffer.at(1048575), '\0');
        // One byte more does not fit: the caller gives result 6.
        QCOMPARE(formatRequest(buffer.data(), buffer.size(), QByteArray(1048576, 'b')), 1048576);
        QCOMPARE(buffer.at(1048574), 'b');
        QCOMPARE(buffer.at(1048575), '\0');
    }

    void secretsStayOutOfTheLog_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("success");
        QTest::newRow("default password, success") << Password << true;
        QTest::newRow("changed password, failed") << QStringLiteral("Zq9-changed") << false;
    }
    void secretsStayOutOfTheLog()
    {
        QFETCH(QString, password);
        QFETCH(bool, success);
        Rig rig;
        // The server is given the same password, so the login succeeds whether or not it is the
        // default.
        rig.script.password = password.toLatin1();
        rig.script.sessionId = "S3ss10nZ";
        // A connection closed mid-answer turns this row into a failed call, so the log of a
        // failure is checked too.
        if (!success)
            rig.script.stall = FirmwareServerScript::CloseMidAnswer;
        rig.loader.setCredentials(Login, password);
        LogCapture log;
        QCOMPARE(rig.fetch(), success ? int(CAN_LOADER_OK) : int(CAN_LOADER_CONNECTION_ERROR));
        const QByteArray auth =
                QCryptographicHash::hash(Login.toLatin1() + Key + password.toLatin1(), QCryptographicHash::Sha1)
                        .toHex();
        const QString all = log.lines.join(QLatin1Char('\n'));
        QVERIFY(all.contains(QStringLiteral("curr inf: X001-0A-12 (46.3F.38)")));
        // Neither the password, the key, the digest nor the session id may appear in any logged
        // line.
        for (const QString &secret : {password, QString::fromLatin1(Key), QString::fromLatin1(auth),
                                      QStringLiteral("S3ss10nZ")})
            QVERIFY2(!all.contains(secret), qPrintable(secret));
        // Only the client's own category, which the program's log rules keep quiet.
        QVERIFY(!log.categories.isEmpty());
        // Every captured line must come from the kelm.canfw category.
        for (int i = 0; i < log.lines.size(); ++i)
            QVERIFY2(log.categories.at(i) == QLatin1String("kelm.canfw"), qPrintable(log.lines.at(i)));
    }
};

QTEST_GUILESS_MAIN(TstCanLoader)
#include "tst_can_loader.moc"
