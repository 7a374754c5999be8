// Frame building and parsing: known frame bytes and the result table of
// parseFrame with what it leaves in the receive buffer.
#include "kelmpacketcodec.h"
#include "usberrors.h"

#include <QtTest>

namespace {

QByteArray frameOf(uint8_t type, const QByteArray &payload)
{
    KelmPacketCodec codec;
    codec.buildFrame(type, payload);
    return codec.txFrame;
}

} // namespace

class TstKelmPacketCodec : public QObject {
    Q_OBJECT
private slots:
    void buildFrameKnownBytes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("empty type 16") << 16 << QByteArray() << QByteArray::fromHex("00001076C9F6E2");
        // CRC computed independently over 03 00 02 41 42 43.
        QTest::newRow("three bytes") << 2 << QByteArray("ABC") << QByteArray::fromHex("030002414243DCC19DC1");
    }

    void buildFrameKnownBytes()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, frame);
        QCOMPARE(frameOf(uint8_t(type), payload).toHex(), frame.toHex());
    }

    void buildFrameAppends()
    {
        KelmPacketCodec codec;
        codec.buildFrame(16, QByteArray());
        codec.buildFrame(16, QByteArray());
        QCOMPARE(codec.txFrame, QByteArray::fromHex("00001076C9F6E200001076C9F6E2"));
    }

    void frameSize()
    {
        QCOMPARE(KelmPacketCodec::getSizeOfPacket(0), 7);
        QCOMPARE(KelmPacketCodec::getSizeOfPacket(10), 17);
        QCOMPARE(KelmPacketCodec::getSizeOfPacket(65535), 65542);
        QCOMPARE(frameOf(1, QByteArray(300, 'x')).size(), KelmPacketCodec::getSizeOfPacket(300));
    }

    void parseFrame_data()
    {
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("left");

        const QByteArray a = frameOf(2, QByteArray::fromHex("0102030405"));
        const QByteArray b = frameOf(9, QByteArray("next"));
        const QByteArray empty6 = frameOf(16, QByteArray());

        QTest::newRow("empty") << QByteArray() << int(NoAnswer) << -1 << QByteArray() << QByteArray();
        QTest::newRow("6 bytes") << QByteArray(6, '\0') << int(RecvNotEnoughBytes) << -1 << QByteArray()
                                 << QByteArray(6, '\0');
        QTest::newRow("6 bytes of a frame") << a.left(6) << int(RecvNotEnoughBytes) << -1 << QByteArray()
                                            << a.left(6);
        QTest::newRow("one short") << a.left(a.size() - 1) << int(RecvNotEnoughBytes) << -1 << QByteArray()
                                   << a.left(a.size() - 1);
        const QByteArray huge = QByteArray::fromHex("FFFF02") + QByteArray(17, 'z');
        QTest::newRow("length 65535, 20 bytes") << huge << int(RecvNotEnoughBytes) << -1 << QByteArray() << huge;
        QTest::newRow("one frame") << a << int(NoError) << 2 << QByteArray::fromHex("0102030405") << QByteArray();
        QTest::newRow("empty payload") << empty6 << int(NoError) << 16 << QByteArray() << QByteArray();
        QTest::newRow("frame plus 4") << a + b.left(4) << int(NoError) << 2 << QByteArray::fromHex("0102030405")
                                      << b.left(4);
        QTest::newRow("two frames") << a + b << int(NoError) << 2 << QByteArray::fromHex("0102030405") << b;

        QByteArray badCrc = a;
        badCrc[badCrc.size() - 1] = char(badCrc.at(badCrc.size() - 1) ^ 0x80);
        QTest::newRow("flipped crc bit, good frame after") << badCrc + b << int(RecvCrcError) << -1 << QByteArray()
                                                           << QByteArray();
        QByteArray badType = a;
        badType[2] = char(badType.at(2) ^ 0x01);
        QTest::newRow("flipped type bit") << badType << int(RecvCrcError) << -1 << QByteArray() << QByteArray();
        QByteArray badPayload = a;
        badPayload[5] = char(badPayload.at(5) ^ 0x10);
        QTest::newRow("flipped payload bit") << badPayload + b << int(RecvCrcError) << -1 << QByteArray()
                                             << QByteArray();
    }

    void parseFrame()
    {
        QFETCH(QByteArray, buffer);
        QFETCH(int, result);
        QFETCH(int, type);
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, left);

        KelmPacketCodec codec;
        codec.rxBuffer = buffer;
        uint8_t gotType = 0xEE;
        QByteArray gotPayload("stale");
        QCOMPARE(int(codec.parseFrame(gotType, gotPayload)), result);
        QCOMPARE(codec.rxBuffer.toHex(), left.toHex());
        if (result == NoError) {
            QCOMPARE(int(gotType), type);
            QCOMPARE(gotPayload.toHex(), payload.toHex());
        }
        if (result == NoAnswer || buffer.size() < 7)
            QVERIFY(gotPayload.isEmpty());
    }

    void everySingleBitFlipIsCaught()
    {
        const QByteArray good = frameOf(5, QByteArray("1234"));
        for (int bit = 16; bit < good.size() * 8; ++bit) {
            QByteArray bad = good;
            bad[bit / 8] = char(bad.at(bit / 8) ^ (1 << (bit % 8)));
            KelmPacketCodec codec;
            codec.rxBuffer = bad;
            uint8_t type = 0;
            QByteArray payload;
            QCOMPARE(int(codec.parseFrame(type, payload)), int(RecvCrcError));
            QVERIFY(codec.rxBuffer.isEmpty());
        }
    }

    void framesOneByOneThenEmpty()
    {
        KelmPacketCodec codec;
        codec.rxBuffer = frameOf(1, QByteArray("one")) + frameOf(2, QByteArray()) + frameOf(3, QByteArray("three"));
        const QList<QPair<int, QByteArray>> expected = {{1, "one"}, {2, ""}, {3, "three"}};
        for (const auto &e : expected) {
            uint8_t type = 0;
            QByteArray payload;
            QCOMPARE(int(codec.parseFrame(type, payload)), int(NoError));
            QCOMPARE(int(type), e.first);
            QCOMPARE(payload, e.second);
        }
        uint8_t type = 0;
        QByteArray payload;
        QCOMPARE(int(codec.parseFrame(type, payload)), int(NoAnswer));
    }

    void partialThenRest()
    {
        const QByteArray frame = frameOf(9, QByteArray(600, 'q'));
        KelmPacketCodec codec;
        uint8_t type = 0;
        QByteArray payload;
        codec.rxBuffer = frame.left(100);
        QCOMPARE(int(codec.parseFrame(type, payload)), int(RecvNotEnoughBytes));
        codec.rxBuffer += frame.mid(100);
        QCOMPARE(int(codec.parseFrame(type, payload)), int(NoError));
        QCOMPARE(payload, QByteArray(600, 'q'));
        QVERIFY(codec.rxBuffer.isEmpty());
    }

    // What skipToNextFrame leaves in front: only a whole frame of a type the
    // link carries, with a good CRC, makes the bytes before it noise.
    void skipToNextFrame_data()
    {
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<bool>("skipped");
        QTest::addColumn<QByteArray>("left");
        // The head announces 29225 bytes.
        const QByteArray noise = QByteArray::fromHex("2972bb") + QByteArray(61, '\x5a');
        const QByteArray answer = frameOf(2, "terminal says");
        const QByteArray probe = frameOf(16, QByteArray());
        QByteArray badCrc = answer;
        badCrc[badCrc.size() - 1] = char(badCrc.at(badCrc.size() - 1) ^ 0x01);
        const QByteArray partial = frameOf(9, QByteArray(600, 'q'));
        QTest::newRow("noise, frame") << noise + answer << true << answer;
        QTest::newRow("noise, frame, partial frame") << noise + answer + partial.left(40) << true
                                                     << answer + partial.left(40);
        QTest::newRow("noise, last packet type") << noise + probe << true << probe;
        QTest::newRow("noise, frame with a bad CRC") << noise + badCrc << false << noise + badCrc;
        QTest::newRow("noise, frame of type 0") << noise + frameOf(0, "x") << false << noise + frameOf(0, "x");
        QTest::newRow("noise, frame of type 17") << noise + frameOf(17, "x") << false << noise + frameOf(17, "x");
        QTest::newRow("noise, part of a frame") << noise + answer.left(10) << false << noise + answer.left(10);
        QTest::newRow("a partial frame alone") << partial.left(300) << false << partial.left(300);
        QTest::newRow("shorter than a frame head") << QByteArray::fromHex("2972bb00") << false
                                                   << QByteArray::fromHex("2972bb00");
    }

    void skipToNextFrame()
    {
        QFETCH(QByteArray, buffer);
        QFETCH(bool, skipped);
        QFETCH(QByteArray, left);
        KelmPacketCodec codec;
        codec.rxBuffer = buffer;
        QCOMPARE(codec.skipToNextFrame(), skipped);
        QCOMPARE(codec.rxBuffer.toHex(), left.toHex());
    }

    void largestPayloadRoundTrips()
    {
        QByteArray big(65535, '\0');
        for (int i = 0; i < big.size(); ++i)
            big[i] = char(i * 7);
        KelmPacketCodec codec;
        codec.buildFrame(4, big);
        QCOMPARE(codec.txFrame.size(), 65542);
        codec.rxBuffer = codec.txFrame;
        uint8_t type = 0;
        QByteArray payload;
        QCOMPARE(int(codec.parseFrame(type, payload)), int(NoError));
        QCOMPARE(int(type), 4);
        QCOMPARE(payload, big);
    }
};

QTEST_GUILESS_MAIN(TstKelmPacketCodec)
#include "tst_kelmpacketcodec.moc"
