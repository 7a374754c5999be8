// The seven answer filters: which packets each accepts, which it rejects, and
// the debug lines it writes on the way.
#include "answerauthorizationfilter.h"
#include "answerdownloadfilefilter.h"
#include "answerdownloadstatefilter.h"
#include "answergetsettingfilter.h"
#include "answersendcommandfilter.h"
#include "answersetsettingfilter.h"
#include "answeruploadfilefilter.h"
#include "kelmpayloads.h"
#include "valuebytes.h"

#include <QtTest>
#include <memory>

namespace {

// The uuid expected by the filters that take one. The wrong-uuid rows send kUuid + 1, which is
// 16909061 in decimal, against 16909060 for kUuid.
constexpr uint32_t kUuid = 0x01020304;

// Collects every message logged while capture is installed. checkAnswer clears it before each
// call.
QStringList g_messages;

// Keeps only the message text and drops the type and context, so rows match exact strings whatever
// level they are logged at.
void capture(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    g_messages << msg;
}

using ValueBytes::le16;
using ValueBytes::le32;

// Type-2 answer to a read: uuid, result, spare byte, id, size, value bytes.
QByteArray readAnswer(uint32_t uuid, uint16_t id, uint8_t size, int valueBytes)
{
    // Layout is a 4-byte little-endian uuid, result byte 1, a zero byte, a 2-byte id, a 1-byte
    // size, then the value bytes. With size 4 and 4 value bytes this is 13 bytes, which is the
    // shortest the get rows accept.
    return le32(uuid) + QByteArray(1, 1) + QByteArray(1, 0) + le16(id) + QByteArray(1, char(size))
           + QByteArray(valueBytes, 'v');
}

QByteArray commandAnswer(uint32_t uuid, int length)
{
    // Builds a 6-byte head of uuid, result 1 and a zero byte. It is padded with 't' up to length,
    // then cut to length. So length 5 drops the zero byte, and length 6 is the bare head.
    QByteArray p = le32(uuid) + QByteArray(1, 1) + QByteArray(1, 0);
    p.append(QByteArray(qMax(0, length - p.size()), 't'));
    return p.left(length);
}

QByteArray uploadAnswer(const QByteArray &name, uint16_t chunk, int length)
{
    // Builds the name field, the chunk number and a zero byte, zero-padded or cut to exactly
    // length bytes.
    QByteArray p = KelmPayloads::fileNameField(name) + le16(chunk) + QByteArray(1, 0);
    p.append(QByteArray(qMax(0, length - p.size()), '\0'));
    return p.left(length);
}

// Builds the name field, a 4-byte 1000, a 2-byte count, a zero byte, then the data. In the rows,
// 100 data bytes make 117 bytes in all, so the part before the data is 17 bytes.
QByteArray downloadAnswer(const QByteArray &name, uint16_t count, int dataBytes)
{
    return KelmPayloads::fileNameField(name) + le32(1000) + le16(count) + QByteArray(1, 0)
           + QByteArray(dataBytes, 'd');
}

// Each kind expects what the default rows send: id 113, size 4 and kUuid, chunk 3 of SETTINGS, or
// count 100 of BASE. An unknown kind returns nullptr, which the QVERIFY in checkAnswer turns into
// a failure.
std::unique_ptr<AbstactAnswerFilter> makeFilter(const QString &kind)
{
    if (kind == "get")
        return std::make_unique<AnswerGetSettingFilter>(113, 0, kUuid, 4);
    if (kind == "set")
        return std::make_unique<AnswerSetSettingFilter>(113, 0, kUuid, 4);
    if (kind == "cmd")
        return std::make_unique<AnswerSendCommandFilter>(kUuid);
    if (kind == "auth")
        return std::make_unique<AnswerAuthorizationFilter>();
    if (kind == "upload")
        return std::make_unique<AnswerUploadFileFilter>(KelmPayloads::buildUploadChunkHead("SETTINGS", 485, 3, 5));
    if (kind == "download")
        return std::make_unique<AnswerDownloadFileFilter>(
            KelmPayloads::buildFileDownloadRequest("BASE", 512, 100).usefulLoad);
    if (kind == "state")
        return std::make_unique<AnswerDownloadStateFilter>(kUuid);
    return nullptr;
}

} // namespace

class TstAnswerFilters : public QObject {
    Q_OBJECT
private slots:
    void checkAnswer_data()
    {
        // The logs column holds the exact messages in order. An empty list means the filter must
        // stay silent.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("logs");
        const QStringList silent;
        const QString wrongUuid = QStringLiteral("Recv wrong UUID 16909061 but expected  16909060");

        QTest::newRow("get: 13 bytes for size 4") << "get" << 2 << readAnswer(kUuid, 113, 4, 4) << true << silent;
        QTest::newRow("get: longer is fine") << "get" << 2 << readAnswer(kUuid, 113, 4, 5) << true << silent;
        // Only 12 bytes, one short of the 13 needed for size 4, so the filter rejects without
        // logging.
        QTest::newRow("get: 12 bytes, silent") << "get" << 2 << readAnswer(kUuid, 113, 4, 3) << false << silent;
        QTest::newRow("get: other type, silent") << "get" << 3 << readAnswer(kUuid, 113, 4, 4) << false << silent;
        QTest::newRow("get: wrong uuid") << "get" << 2 << readAnswer(kUuid + 1, 113, 4, 4) << false
                                         << QStringList{wrongUuid};
        QTest::newRow("get: wrong id") << "get" << 2 << readAnswer(kUuid, 114, 4, 4) << false
                                       << QStringList{"Recv wrong setting ID 114"};
        // A size mismatch produces two separate messages: the received size, then the expected
        // one.
        QTest::newRow("get: wrong size") << "get" << 2 << readAnswer(kUuid, 113, 2, 4) << false
                                         << QStringList{"Recv wrong setting size 2", "Must be 4"};
        QTest::newRow("get: empty") << "get" << 2 << QByteArray() << false << silent;

        QTest::newRow("set: 6 bytes") << "set" << 2 << commandAnswer(kUuid, 6) << true << silent;
        QTest::newRow("set: 5 bytes, silent") << "set" << 2 << commandAnswer(kUuid, 5) << false << silent;
        QTest::newRow("set: other type") << "set" << 9 << commandAnswer(kUuid, 6) << false
                                         << QStringList{"Recv wrong message type 9"};
        QTest::newRow("set: wrong uuid") << "set" << 2 << commandAnswer(kUuid + 1, 6) << false
                                         << QStringList{wrongUuid};
        // A read answer with id 999, size 1 and no value bytes is 10 bytes. The set filter accepts
        // it, so it checks only the type, the uuid and the 6-byte minimum.
        QTest::newRow("set: id and size not compared") << "set" << 2 << readAnswer(kUuid, 999, 1, 0) << true
                                                       << silent;

        // Unlike the other filters, the command filter logs a line when it accepts.
        QTest::newRow("cmd: 6 bytes") << "cmd" << 2 << commandAnswer(kUuid, 6) << true
                                      << QStringList{"Setting sucessfuly sended"};
        QTest::newRow("cmd: 5 bytes, silent") << "cmd" << 2 << commandAnswer(kUuid, 5) << false << silent;
        QTest::newRow("cmd: type 3") << "cmd" << 3 << commandAnswer(kUuid, 6) << false
                                     << QStringList{"Recv wrong message type 3"};
        QTest::newRow("cmd: wrong uuid") << "cmd" << 2 << commandAnswer(kUuid + 1, 6) << false
                                         << QStringList{wrongUuid};

        // The authorization filter looks only at the type. Type 6 is accepted with any payload,
        // including an empty one.
        QTest::newRow("auth: empty payload") << "auth" << 6 << QByteArray() << true << silent;
        QTest::newRow("auth: any payload") << "auth" << 6 << QByteArray("\x00\x01", 2) << true << silent;
        QTest::newRow("auth: other type") << "auth" << 2 << QByteArray(1, 1) << false << silent;

        // 13 bytes with a matching name and chunk passes. Every mismatch in this group rejects
        // without logging.
        QTest::newRow("upload: 13 bytes") << "upload" << 4 << uploadAnswer("SETTINGS", 3, 13) << true << silent;
        QTest::newRow("upload: 12 bytes") << "upload" << 4 << uploadAnswer("SETTINGS", 3, 12) << false << silent;
        QTest::newRow("upload: other chunk") << "upload" << 4 << uploadAnswer("SETTINGS", 2, 13) << false << silent;
        QTest::newRow("upload: other name") << "upload" << 4 << uploadAnswer("FIRMWARE", 3, 13) << false << silent;
        QTest::newRow("upload: other type") << "upload" << 2 << uploadAnswer("SETTINGS", 3, 13) << false << silent;

        // Only exactly 117 bytes passes here; 116 and 118 both reject. Only a wrong type is
        // logged.
        QTest::newRow("download: exactly 117") << "download" << 9 << downloadAnswer("BASE", 100, 100) << true
                                               << silent;
        QTest::newRow("download: 116") << "download" << 9 << downloadAnswer("BASE", 100, 99) << false << silent;
        QTest::newRow("download: 118") << "download" << 9 << downloadAnswer("BASE", 100, 101) << false << silent;
        QTest::newRow("download: count differs") << "download" << 9 << downloadAnswer("BASE", 99, 100) << false
                                                 << silent;
        QTest::newRow("download: other name") << "download" << 9 << downloadAnswer("LOG", 100, 100) << false
                                              << silent;
        // 16 bytes stops one byte short of the 17-byte part before the data.
        QTest::newRow("download: 16 bytes") << "download" << 9 << downloadAnswer("BASE", 100, 0).left(16) << false
                                            << silent;
        QTest::newRow("download: other type") << "download" << 4 << downloadAnswer("BASE", 100, 100) << false
                                              << QStringList{"Recv wrong message type 4"};

        QTest::newRow("state: 6 bytes") << "state" << 2 << commandAnswer(kUuid, 6) << true << silent;
        // A result byte of 7 and no spare byte still pass, so the state filter checks only the
        // type, the uuid and a length of at least 6.
        QTest::newRow("state: bad result still accepted")
            << "state" << 2 << (le32(kUuid) + QByteArray("\x07\x00", 2)) << true << silent;
        QTest::newRow("state: 5 bytes") << "state" << 2 << commandAnswer(kUuid, 5) << false << silent;
        // A wrong uuid is rejected silently here, whereas the get, set and command filters log it.
        QTest::newRow("state: wrong uuid, silent") << "state" << 2 << commandAnswer(kUuid + 1, 6) << false << silent;
        QTest::newRow("state: other type") << "state" << 1 << commandAnswer(kUuid, 6) << false << silent;
    }

    void checkAnswer()
    {
        QFETCH(QString, kind);
        QFETCH(int, type);
        QFETCH(QByteArray, payload);
        QFETCH(bool, accepted);
        QFETCH(QStringList, logs);
        std::unique_ptr<AbstactAnswerFilter> filter = makeFilter(kind);
        QVERIFY(filter);
        KelmPacket_t packet;
        packet.type = uint8_t(type);
        packet.usefulLoad = payload;

        // The handler is installed only around checkAnswer and restored before any QCOMPARE. A
        // failing QCOMPARE returns from the function and would otherwise leave capture installed
        // for later tests.
        g_messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(capture);
        const bool got = filter->checkAnswer(packet);
        qInstallMessageHandler(previous);
        QCOMPARE(got, accepted);
        QCOMPARE(g_messages, logs);
    }

    // The filter is built from just a name, with no chunk fields. An answer carrying chunk 0 must
    // still be accepted.
    void shortChunkHeadCountsAsZeros()
    {
        AnswerUploadFileFilter filter(QByteArray("LOG"));
        KelmPacket_t packet;
        packet.type = 4;
        packet.usefulLoad = uploadAnswer("LOG", 0, 13);
        QVERIFY(filter.checkAnswer(packet));
    }
};

QTEST_GUILESS_MAIN(TstAnswerFilters)
#include "tst_answerfilters.moc"
