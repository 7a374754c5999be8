// Byte layouts of the requests of packet types 1 to 9, the refusal of
// requests that cannot be encoded, and the length checks of every reader.
#include "kelmpacketcodec.h"
#include "kelmpackettype.h"
#include "kelmpayloads.h"

#include <QtTest>

using namespace KelmPayloads;

namespace {

// Turns a string of hex digits into raw bytes. QByteArray::fromHex skips characters that are not
// hex digits, so the spaces some rows put between fields do not change the result.
QByteArray hex(const char *digits)
{
    return QByteArray::fromHex(digits);
}

} // namespace

// Each check builds or reads one payload through the KelmPayloads functions and compares its
// bytes. Multi-byte integers in every layout shown here are little-endian.
class TstKelmPayloads : public QObject {
    Q_OBJECT
private slots:
    void readRequestLayout()
    {
        // The payload is 4 bytes of the first argument, the fixed bytes 03 04, then 2 bytes each
        // of the second and third arguments. For example, 258 = 0x0102 gives 02 01 00 00.
        const KelmPacket_t r = buildGetParamRequest(258, 1, 0);
        QCOMPARE(int(r.type), int(PKT_REQUEST));
        QCOMPARE(r.usefulLoad.toHex(' '), QByteArray("02 01 00 00 03 04 01 00 00 00"));
        KelmPacketCodec codec;
        codec.buildFrame(r.type, r.usefulLoad);
        // Framing adds seven bytes to the ten-byte payload, giving 17.
        QCOMPARE(codec.txFrame.size(), 17);
        // The different byte in every field shows where each argument lands and in which order,
        // which zero-valued arguments cannot show.
        QCOMPARE(buildGetParamRequest(0xA1B2C3D4, 0x1234, 0x0506).usefulLoad.toHex(' '),
                 QByteArray("d4 c3 b2 a1 03 04 34 12 06 05"));
    }

    // The layout is the 4-byte first argument, 02, a length byte, the 2-byte parameter, the 2-byte
    // third argument, a value-size byte and then the value. The length byte is the value size plus
    // 5: a 4-byte value gives 09 and a 1-byte value gives 06.
    void setParamRequest_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("4-byte zero to 113") << QByteArray(4, '\0') << int(NoError)
                                            << hex("100000000209710000000400000000");
        QTest::newRow("one byte") << QByteArray(1, '\x7F') << int(NoError) << hex("10000000020671000000017F");
        // An empty value is refused, and so is anything over 250 bytes, because 251 + 5 = 256
        // would not fit the length byte.
        QTest::newRow("empty refused") << QByteArray() << int(RequestNotSent) << QByteArray();
        QTest::newRow("251 refused") << QByteArray(251, 'x') << int(RequestNotSent) << QByteArray();
        QTest::newRow("300 refused") << QByteArray(300, 'x') << int(RequestNotSent) << QByteArray();
    }

    void setParamRequest()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, result);
        QFETCH(QByteArray, payload);
        KelmPacket_t request;
        // These marker values show that a refused build leaves the caller's request exactly as it
        // was. It does not clear or retype it.
        request.type = 0xEE;
        request.usefulLoad = "untouched";
        QCOMPARE(int(buildSetParamRequest(16, 113, 0, value, request)), result);
        if (result != NoError) {
            QCOMPARE(int(request.type), 0xEE);
            QCOMPARE(request.usefulLoad, QByteArray("untouched"));
            return;
        }
        QCOMPARE(int(request.type), int(PKT_REQUEST));
        QCOMPARE(request.usefulLoad.toHex(' '), payload.toHex(' '));
    }

    // For 250 value bytes the length byte reaches its limit of 255 (250 + 5). The payload is 11
    // header bytes plus 250, which is 261. The value-size byte sits at offset 10 and the value
    // starts at 11.
    void largestWriteFitsItsLengthByte()
    {
        KelmPacket_t request;
        QCOMPARE(int(buildSetParamRequest(1, 2, 3, QByteArray(250, 'v'), request)), int(NoError));
        QCOMPARE(request.usefulLoad.size(), 261);
        QCOMPARE(int(uint8_t(request.usefulLoad.at(5))), 255);
        QCOMPARE(int(uint8_t(request.usefulLoad.at(10))), 250);
        QCOMPARE(request.usefulLoad.mid(11), QByteArray(250, 'v'));
    }

    // The layout is the 4-byte first argument, the code byte, an argument-count byte and then the
    // arguments. The count byte limits arguments to 255, so 256 is refused.
    void deviceCommandRequest_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("arguments");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("35 without argument") << 35 << QByteArray() << int(NoError) << hex("7856341223 00");
        QTest::newRow("one argument") << 17 << QByteArray(1, '\x03') << int(NoError) << hex("785634121101 03");
        QTest::newRow("255 arguments") << 40 << QByteArray(255, 'a') << int(NoError)
                                       << hex("7856341228ff") + QByteArray(255, 'a');
        QTest::newRow("256 refused") << 40 << QByteArray(256, 'a') << int(RequestNotSent) << QByteArray();
    }

    void deviceCommandRequest()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, arguments);
        QFETCH(int, result);
        QFETCH(QByteArray, payload);
        KelmPacket_t request;
        QCOMPARE(int(buildDeviceCommandRequest(0x12345678, uint8_t(code), arguments, request)), result);
        if (result == NoError) {
            QCOMPARE(int(request.type), int(PKT_REQUEST));
            QCOMPARE(request.usefulLoad.toHex(), payload.toHex());
        } else {
            // A refused command build leaves a default-constructed request empty here. This
            // differs from the set-parameter check, where a preset request keeps its old contents.
            QVERIFY(request.usefulLoad.isEmpty());
        }
    }

    // An accepted PIN is written as its bytes followed by zeros. Up to 4 characters gives a 5-byte
    // field, for example "7" gives 37 and four zeros. 5 to 16 characters gives a 17-byte field.
    // Either way at least one zero byte ends the field.
    void authRequest_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("four digits") << "1234" << int(NoError) << hex("3132333400");
        QTest::newRow("empty") << "" << int(NoError) << QByteArray(5, '\0');
        QTest::newRow("one") << "7" << int(NoError) << hex("3700000000");
        QTest::newRow("five") << "12345" << int(NoError) << hex("3132333435") + QByteArray(12, '\0');
        QTest::newRow("sixteen") << "abcdefghijklmnop" << int(NoError) << QByteArray("abcdefghijklmnop") + '\0';
        // A PIN longer than 16 characters is refused. So is any character outside ASCII, including
        // Latin-1 é, Cyrillic letters and a character that needs a surrogate pair.
        QTest::newRow("seventeen refused") << "abcdefghijklmnopq" << int(RequestNotSent) << QByteArray();
        QTest::newRow("accented refused") << QStringLiteral("12é4") << int(RequestNotSent) << QByteArray();
        QTest::newRow("cyrillic refused") << QStringLiteral("пин1") << int(RequestNotSent) << QByteArray();
        QTest::newRow("outside the BMP refused") << QStringLiteral("1\U0001F600") << int(RequestNotSent)
                                                 << QByteArray();
    }

    void authRequest()
    {
        QFETCH(QString, pin);
        QFETCH(int, result);
        QFETCH(QByteArray, payload);
        KelmPacket_t request;
        QCOMPARE(int(buildAuthRequest(pin, request)), result);
        if (result == NoError) {
            QCOMPARE(int(request.type), int(PKT_AUTH));
            QCOMPARE(request.usefulLoad.toHex(), payload.toHex());
        } else {
            QVERIFY(request.usefulLoad.isEmpty());
        }
    }

    // A file name becomes exactly 10 bytes. Shorter names are padded with zeros, longer names are
    // cut, and an empty name gives ten zeros.
    void fileNameField_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("LOG") << QByteArray("LOG") << hex("4c4f4700000000000000");
        QTest::newRow("SETTINGS") << QByteArray("SETTINGS") << QByteArray("SETTINGS") + QByteArray(2, '\0');
        QTest::newRow("ten") << QByteArray("0123456789") << QByteArray("0123456789");
        QTest::newRow("cut to ten") << QByteArray("0123456789ABC") << QByteArray("0123456789");
        QTest::newRow("empty") << QByteArray() << QByteArray(10, '\0');
    }

    void fileNameField()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, field);
        QCOMPARE(KelmPayloads::fileNameField(name).toHex(), field.toHex());
    }

    // The 16-byte chunk head is the 10-byte name, the data length (485 = 0x01E5 → e5 01) and then
    // the two numbers 2 and 3 as 2 bytes each. The data follows the head.
    void uploadChunkLayout()
    {
        const KelmPacket_t chunk = buildFileUploadChunk("FIRMWARE", 2, 3, QByteArray(485, 'f'));
        QCOMPARE(int(chunk.type), int(PKT_FILE_UPLOAD));
        QCOMPARE(chunk.usefulLoad.size(), 16 + 485);
        QCOMPARE(chunk.usefulLoad.left(16).toHex(' '),
                 QByteArray("46 49 52 4d 57 41 52 45 00 00 e5 01 02 00 03 00"));
        QCOMPARE(chunk.usefulLoad.mid(16), QByteArray(485, 'f'));
        // buildUploadChunkHead takes the length before the two numbers, while buildFileUploadChunk
        // takes the data last. Both must produce the same head.
        QCOMPARE(buildUploadChunkHead("FIRMWARE", 485, 2, 3), chunk.usefulLoad.left(16));
    }

    void downloadRequestLayout()
    {
        // The 16 bytes are the 10-byte name, the 4-byte offset (0x00010200 → 00 02 01 00) and the
        // 2-byte count (488 = 0x01E8 → e8 01).
        const KelmPacket_t request = buildFileDownloadRequest("BASE", 0x00010200, 488);
        QCOMPARE(int(request.type), int(PKT_FILE_DOWNLOAD));
        QCOMPARE(request.usefulLoad.toHex(' '), QByteArray("42 41 53 45 00 00 00 00 00 00 00 02 01 00 e8 01"));
    }

    // The reply head is 9 bytes: uuid, result, one byte, the 2-byte parameter and a size byte. The
    // value starts at offset 9. The reader needs at least size + 10 bytes, one more than head plus
    // value, so 13 bytes for size 4 is short and 14 is enough. Any extra bytes are ignored.
    void paramAnswer_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("value");
        const QByteArray head = hex("04030201" "00" "00" "7100" "04");
        QTest::newRow("size + 10, result byte 0") << head + hex("0a0b0c0d") + 'x' << 4 << int(NoError)
                                                  << hex("0a0b0c0d");
        QTest::newRow("longer") << head + hex("0a0b0c0d") + "xyz" << 4 << int(NoError) << hex("0a0b0c0d");
        QTest::newRow("size + 9 is short") << head + hex("0a0b0c0d") << 4 << int(RecvNotEnoughBytes)
                                           << QByteArray();
        QTest::newRow("empty") << QByteArray() << 4 << int(RecvNotEnoughBytes) << QByteArray();
        // With size 0, ten bytes meet the size + 10 rule and the value is empty.
        QTest::newRow("size 0") << head.left(8) + hex("00") + 'x' << 0 << int(NoError) << QByteArray();
    }

    void paramAnswer()
    {
        QFETCH(QByteArray, payload);
        QFETCH(int, size);
        QFETCH(int, result);
        QFETCH(QByteArray, value);
        // The "stale" marker shows that the output is replaced on every path, so a failed read
        // leaves it empty.
        QByteArray got("stale");
        QCOMPARE(int(readParamAnswer(payload, uint16_t(size), got)), result);
        QCOMPARE(got.toHex(), value.toHex());
    }

    // Unlike the parameter reply, a state reply must be exactly 9 + size-byte bytes. A byte more
    // or less gives RecvWrongDataSize. Fewer than 9 bytes gives the same error before any field is
    // compared.
    void stateAnswer_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("value");
        const QByteArray ok = hex("04030201" "01" "00" "1500");
        QTest::newRow("four value bytes") << ok + hex("04") + hex("01020304") << int(NoError) << hex("01020304");
        QTest::newRow("exactly 9, empty value") << ok + hex("00") << int(NoError) << QByteArray();
        // A result byte other than 1 gives RecvWrongResult. A state id other than the one passed
        // (0x15) gives RecvUnknownSensorId. A uuid other than 0x01020304 gives RecvWrongUuid.
        QTest::newRow("result 2") << hex("04030201" "02" "00" "1500" "01" "aa") << int(RecvWrongResult)
                                  << QByteArray();
        QTest::newRow("says 4, carries 5") << ok + hex("04") + hex("0102030405") << int(RecvWrongDataSize)
                                           << QByteArray();
        QTest::newRow("says 4, carries 3") << ok + hex("04") + hex("010203") << int(RecvWrongDataSize)
                                           << QByteArray();
        QTest::newRow("other state id") << hex("04030201" "01" "00" "1600" "00") << int(RecvUnknownSensorId)
                                        << QByteArray();
        QTest::newRow("other uuid") << hex("05030201" "01" "00" "1500" "00") << int(RecvWrongUuid) << QByteArray();
        QTest::newRow("5 bytes") << hex("0403020101") << int(RecvWrongDataSize) << QByteArray();
        QTest::newRow("8 bytes") << ok << int(RecvWrongDataSize) << QByteArray();
    }

    void stateAnswer()
    {
        QFETCH(QByteArray, payload);
        QFETCH(int, result);
        QFETCH(QByteArray, value);
        QByteArray got("stale");
        QCOMPARE(int(readStateAnswer(payload, 0x01020304, 0x15, got)), result);
        QCOMPARE(got.toHex(), value.toHex());
    }

    // A command reply is the uuid, a result byte at offset 4, a text length L at offset 5, then
    // text decoded as cp1251. Results 1, 2 and 3 count as done, 4 as unknown command, 6 as busy
    // and 0 as an unknown result.
    void commandAnswer_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("done, no text") << hex("040302010100") << int(NoError) << QString();
        QTest::newRow("result 2 means done") << hex("040302010200") << int(NoError) << QString();
        QTest::newRow("done with cp1251 text") << hex("040302010302c0e1") << int(NoError) << QStringLiteral("Аб");
        // When at least L bytes follow, the text runs to the end of the payload or its first zero
        // byte, not just L bytes. Fewer than L bytes gives RecvNotEnoughBytes with empty text.
        QTest::newRow("text to the end, not L bytes") << hex("040302010101414243") << int(NoError)
                                                      << QStringLiteral("ABC");
        QTest::newRow("text cut short") << hex("04030201010a4142") << int(RecvNotEnoughBytes) << QString();
        QTest::newRow("text ends at its zero") << hex("0403020101") + QByteArray(1, 7) + hex("c3eef2eee2ee00")
                                               << int(NoError) << QStringLiteral("Готово");
        QTest::newRow("padding after the zero") << hex("040302010106414200434400") << int(NoError)
                                                << QStringLiteral("AB");
        QTest::newRow("unknown command") << hex("040302010400") << int(DeviceUnknownCommand) << QString();
        // For busy, L = 10 with no text bytes still succeeds as DeviceBusy, because the text is
        // not read for that result.
        QTest::newRow("busy, text not read") << hex("04030201060a") << int(DeviceBusy) << QString();
        QTest::newRow("result 0") << hex("040302010000") << int(UnknownCommandResult) << QString();
        QTest::newRow("5 bytes") << hex("0403020101") << int(RecvNotEnoughBytes) << QString();
        QTest::newRow("empty") << QByteArray() << int(RecvNotEnoughBytes) << QString();
    }

    void commandAnswer()
    {
        QFETCH(QByteArray, payload);
        QFETCH(int, result);
        QFETCH(QString, text);
        CommandAnswer_t answer;
        answer.text = "stale";
        QCOMPARE(int(readCommandAnswer(payload, answer)), result);
        QCOMPARE(answer.text, text);
        // uuid and result are checked only when the payload is longer than 5 bytes, since shorter
        // payloads are rejected before those fields matter.
        if (payload.size() > 5) {
            QCOMPARE(answer.uuid, 0x01020304u);
            QCOMPARE(int(answer.result), int(uint8_t(payload.at(4))));
        }
    }

    // The returned bool says whether the caller should report the reply. In the rows shown, a done
    // reply whose text is cut short, or a 5-byte payload, is not reported. A busy reply with
    // cut-short text is reported with RecvNotEnoughBytes.
    void unsolicitedAnswer_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("report");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("result 3, no text") << hex("040302010300") << true << int(NoError) << QString();
        QTest::newRow("done with text, last byte dropped") << hex("04030201010348690000") << true << int(NoError)
                                                           << QStringLiteral("Hi");
        // Here busy text is read and returned, unlike in readCommandAnswer.
        QTest::newRow("busy with text") << hex("0403020106044275737900") << true << int(DeviceBusy)
                                        << QStringLiteral("Busy");
        QTest::newRow("done, text cut short") << hex("040302010110414243") << false << int(NoError) << QString();
        QTest::newRow("busy, text cut short") << hex("040302010610414243") << true << int(RecvNotEnoughBytes)
                                              << QString();
        QTest::newRow("5 bytes") << hex("0403020101") << false << int(NoError) << QString();
    }

    void unsolicitedAnswer()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, report);
        QFETCH(int, error);
        QFETCH(QString, text);
        CommandAnswer_t answer;
        // The error is checked only when the reply is reported, so the other rows make no claim
        // about it.
        UsbErrors_t got = NoError;
        QCOMPARE(readUnsolicitedAnswer(payload, answer, got), report);
        if (!report)
            return;
        QCOMPARE(int(got), error);
        QCOMPARE(answer.text, text);
    }

    // Only the first byte decides: any nonzero value means accepted. An empty payload is refused,
    // and later bytes are ignored, as "zero then one" shows.
    void authAnswer_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("zero") << hex("00") << false;
        QTest::newRow("one") << hex("01") << true;
        QTest::newRow("ff") << hex("ff") << true;
        QTest::newRow("zero then one") << hex("0001") << false;
    }

    void authAnswer()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, accepted);
        QCOMPARE(readAuthAnswer(payload), accepted);
    }

    // The result byte sits at offset 12, after the 10-byte name and two more bytes. Results 0 and
    // 5 are both accepted, 1 to 4 map to distinct errors, and bytes after it are ignored.
    void uploadAnswer_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("result");
        const QByteArray head = KelmPayloads::fileNameField("SETTINGS") + hex("0100");
        QTest::newRow("12 bytes") << head << int(RecvNotEnoughBytes);
        QTest::newRow("0 taken") << head + hex("00") << int(NoError);
        QTest::newRow("1") << head + hex("01") << int(RecvWrongResult);
        QTest::newRow("2") << head + hex("02") << int(RecvWrongSignature);
        QTest::newRow("3") << head + hex("03") << int(RecvWrongFileName);
        QTest::newRow("4") << head + hex("04") << int(RecvWrongChunkSequence);
        QTest::newRow("5 taken") << head + hex("05ffff") << int(NoError);
    }

    void uploadAnswer()
    {
        QFETCH(QByteArray, payload);
        QFETCH(int, result);
        uint8_t resultByte = 0xEE;
        QCOMPARE(int(readFileUploadAnswer(payload, resultByte)), result);
        // A 12-byte payload must set the result byte to 0, overwriting the 0xEE preset. Longer
        // payloads must copy the byte at offset 12.
        QCOMPARE(int(resultByte), payload.size() >= 13 ? int(uint8_t(payload.at(12))) : 0);
    }

    // The layout is the 10-byte name, the 4-byte file size (e8 03 00 00 = 1000), a 2-byte count
    // and a status byte, then the data. The payload must be exactly 17 + count bytes, and the
    // count must match the 4 passed in. Statuses 0 and 5 are accepted, and 1 to 4 map to distinct
    // errors.
    void downloadAnswer_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("data");
        const QByteArray head = KelmPayloads::fileNameField("LOG") + hex("e8030000") + hex("0400");
        QTest::newRow("status 0") << head + hex("00") + "abcd" << int(NoError) << QByteArray("abcd");
        QTest::newRow("status 5") << head + hex("05") + "abcd" << int(NoError) << QByteArray("abcd");
        QTest::newRow("busy") << head + hex("01") + "abcd" << int(RecvFileBusy) << QByteArray();
        QTest::newRow("out of data") << head + hex("02") + "abcd" << int(RecvGetFileOutData) << QByteArray();
        QTest::newRow("memory") << head + hex("03") + "abcd" << int(FileMemoryError) << QByteArray();
        QTest::newRow("name") << head + hex("04") + "abcd" << int(RecvWrongFileName) << QByteArray();
        QTest::newRow("one short") << head + hex("00") + "abc" << int(RecvWrongDataSize) << QByteArray();
        QTest::newRow("one long") << head + hex("00") + "abcde" << int(RecvWrongDataSize) << QByteArray();
        // The head declares 3 bytes while 4 are expected and 4 follow, so the mismatch in the
        // count field alone gives RecvWrongDataSize.
        QTest::newRow("count differs") << KelmPayloads::fileNameField("LOG") + hex("e8030000") + hex("0300") + hex("00") + "abcd"
                                       << int(RecvWrongDataSize) << QByteArray();
        QTest::newRow("empty") << QByteArray() << int(RecvWrongDataSize) << QByteArray();
    }

    void downloadAnswer()
    {
        QFETCH(QByteArray, payload);
        QFETCH(int, result);
        QFETCH(QByteArray, data);
        FileDownloadAnswer_t answer;
        QCOMPARE(int(readFileDownloadAnswer(payload, 4, answer)), result);
        QCOMPARE(answer.data, data);
        // The file size is checked only on success, since failed reads make no promise about it.
        if (result == NoError)
            QCOMPARE(answer.fileSize, 1000u);
    }
};

// The test runs without a GUI application object.
QTEST_GUILESS_MAIN(TstKelmPayloads)
#include "tst_kelmpayloads.moc"
