// Frame building and parsing: known frame bytes, the result table of
// parseFrame with what it leaves in the receive buffer, and which frames are
// found behind noise, with what the search costs.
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

// Feeds the pieces one by one as the link does, going on behind a bad frame,
// and gives every frame taken, built again.
QList<QByteArray> take(KelmPacketCodec &codec, const QList<QByteArray> &pieces)
{
    QList<QByteArray> frames;
    for (const QByteArray &piece : pieces) {
        codec.rxBuffer.append(piece);
        for (;;) {
            uint8_t type = 0;
            QByteArray payload;
            const uint16_t result = codec.parseFrame(type, payload);
            if (result == NoError)
                frames << frameOf(type, payload);
            else if (result != RecvCrcError)
                break;
        }
    }
    return frames;
}

QList<QByteArray> inPieces(const QByteArray &bytes, int size)
{
    QList<QByteArray> pieces;
    for (int at = 0; at < bytes.size(); at += size)
        pieces << bytes.mid(at, size);
    return pieces;
}

// The relay's list of 999 terminals, the largest frame a link carries in practice.
QByteArray longDeviceList()
{
    QByteArray payload;
    payload.append(char(999 & 0xFF)).append(char(999 >> 8));
    for (int i = 0; i < 999; ++i) {
        QByteArray record = QByteArray("ZK-") + QByteArray::number(100000 + i);
        record.append(QByteArray(16 - record.size(), '\0'));
        QByteArray second = QByteArray("86012345") + QByteArray::number(1000000 + i * 7) + " Kyiv depot";
        record.append(second).append(QByteArray(40 - second.size(), '\0'));
        record.append(char(i % 3));
        payload.append(record);
    }
    return frameOf(13, payload);
}

const QByteArray kZeros(8, '\0');
const QByteArray kShortHead = QByteArray::fromHex("050041");
// The head announces 29225 bytes of type 187.
const QByteArray kLongHead = QByteArray::fromHex("2972bb") + QByteArray(61, '\x5a');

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
        // A bad frame leaves the buffer for the search behind it.
        QTest::newRow("flipped crc bit, good frame after") << badCrc + b << int(RecvCrcError) << -1 << QByteArray()
                                                           << badCrc + b;
        QByteArray badType = a;
        badType[2] = char(badType.at(2) ^ 0x01);
        QTest::newRow("flipped type bit") << badType << int(RecvCrcError) << -1 << QByteArray() << badType;
        QByteArray badPayload = a;
        badPayload[5] = char(badPayload.at(5) ^ 0x10);
        QTest::newRow("flipped payload bit") << badPayload + b << int(RecvCrcError) << -1 << QByteArray()
                                             << badPayload + b;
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
            // Nor is any frame found in what is left of it.
            QCOMPARE(int(codec.parseFrame(type, payload)), int(RecvNotEnoughBytes));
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

    // Which frames are taken behind bytes that are no frame, and what is left:
    // only a whole frame of a packet type with a good CRC ends the search, and
    // a head that may be a frame still arriving is not searched behind.
    void search_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QList<QByteArray>>("taken");
        QTest::addColumn<QByteArray>("left");
        using L = QList<QByteArray>;
        const QByteArray answer = frameOf(2, "terminal says");
        const QByteArray other = frameOf(4, "next");
        const QByteArray probe = frameOf(16, QByteArray());
        QByteArray badCrc = answer;
        badCrc[badCrc.size() - 1] = char(badCrc.at(badCrc.size() - 1) ^ 0x01);
        // Behind a zero byte its length field reads as the head of a type-2 frame of 22528 bytes.
        const QByteArray partial = frameOf(9, QByteArray(600, 'q'));

        QTest::newRow("long head, frame") << L {kLongHead + answer} << L {answer} << QByteArray();
        QTest::newRow("long head, frame, partial frame")
            << L {kLongHead + answer + partial.left(40)} << L {answer} << partial.left(40);
        QTest::newRow("long head, last packet type") << L {kLongHead + probe} << L {probe} << QByteArray();
        QTest::newRow("long head, frame with a bad CRC") << L {kLongHead + badCrc} << L {} << kLongHead + badCrc;
        QTest::newRow("long head, frame of type 0")
            << L {kLongHead + frameOf(0, "x")} << L {} << kLongHead + frameOf(0, "x");
        QTest::newRow("long head, frame of type 17")
            << L {kLongHead + frameOf(17, "x")} << L {} << kLongHead + frameOf(17, "x");
        QTest::newRow("long head, part of a frame")
            << L {kLongHead + answer.left(10)} << L {} << kLongHead + answer.left(10);
        QTest::newRow("long head, frame in pieces")
            << L {kLongHead + partial.left(100), partial.mid(100)} << L {partial} << QByteArray();
        QTest::newRow("a partial frame alone") << L {partial.left(300)} << L {} << partial.left(300);
        QTest::newRow("shorter than a frame head")
            << L {QByteArray::fromHex("2972bb00")} << L {} << QByteArray::fromHex("2972bb00");

        QTest::newRow("zeros, frame") << L {kZeros + answer} << L {answer} << QByteArray();
        QTest::newRow("zeros, then frame") << L {kZeros, answer} << L {answer} << QByteArray();
        QTest::newRow("zeros, frame in pieces") << L {kZeros + partial.left(5), partial.mid(5, 300), partial.mid(305)}
                                                << L {partial} << QByteArray();
        QTest::newRow("05 00 41, frame") << L {kShortHead + answer} << L {answer} << QByteArray();
        QTest::newRow("05 00 41, shorter frame") << L {kShortHead + probe} << L {probe} << QByteArray();
        QTest::newRow("05 00 41, frame in pieces") << L {kShortHead + partial.left(20), partial.mid(20)} << L {partial}
                                                   << QByteArray();
        QTest::newRow("noise before each of two frames")
            << L {kZeros + answer + kShortHead + other} << L {answer, other} << QByteArray();
        QTest::newRow("bad frame between good ones") << L {answer + badCrc + other} << L {answer, other}
                                                     << QByteArray();
        QTest::newRow("bad frame, frame in pieces") << L {badCrc + other.left(4), other.mid(4)} << L {other}
                                                    << QByteArray();

        // A frame still arriving keeps the frame image in its data as data.
        const QByteArray carrier = frameOf(9, QByteArray("data:") + answer + QByteArray(200, 't'));
        const int imageEnd = 3 + 5 + answer.size();
        QTest::newRow("frame holding a frame image, in pieces")
            << L {carrier.left(imageEnd + 10), carrier.mid(imageEnd + 10)} << L {carrier} << QByteArray();
        QTest::newRow("frame holding a frame image, cut behind it")
            << L {carrier.left(imageEnd), carrier.mid(imageEnd)} << L {carrier} << QByteArray();
    }

    void search()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QList<QByteArray>, taken);
        QFETCH(QByteArray, left);
        KelmPacketCodec codec;
        const QList<QByteArray> got = take(codec, pieces);
        QCOMPARE(got.size(), taken.size());
        for (int i = 0; i < got.size(); ++i)
            QCOMPARE(got[i].toHex(), taken[i].toHex());
        QCOMPARE(codec.rxBuffer.toHex(), left.toHex());
    }

    // A long frame behind noise, in the pieces a TCP link delivers: each piece
    // is searched once, not the whole buffer again on every piece; a frame
    // arriving in pieces without noise costs no search at all.
    void searchGoesOnWhereItStopped_data()
    {
        QTest::addColumn<QByteArray>("noise");
        QTest::newRow("no noise") << QByteArray();
        QTest::newRow("zeros") << kZeros;
        QTest::newRow("05 00 41") << kShortHead;
        QTest::newRow("long head") << kLongHead;
    }

    void searchGoesOnWhereItStopped()
    {
        QFETCH(QByteArray, noise);
        const QByteArray list = longDeviceList();
        const QByteArray wire = noise + list;
        KelmPacketCodec codec;
        QCOMPARE(take(codec, inPieces(wire, 1460)), QList<QByteArray> {list});
        QVERIFY(codec.rxBuffer.isEmpty());
        if (noise.isEmpty())
            QCOMPARE(codec.searchWork(), qint64(0));
        QVERIFY2(codec.searchWork() <= 3 * wire.size(), qPrintable(QString::number(codec.searchWork())));
    }

    // Noise that goes on and on is dropped as it is searched, also while a
    // frame of it waits for its rest, and the frame is still found.
    void longNoiseIsDroppedAsItGoes()
    {
        const QByteArray frame = frameOf(9, QByteArray(60000, 'x'));
        const QByteArray wire = QByteArray(150000, '\0') + frame;
        KelmPacketCodec codec;
        QList<QByteArray> got;
        int largest = 0;
        for (const QByteArray &piece : inPieces(wire, 1460)) {
            got += take(codec, {piece});
            largest = qMax(largest, codec.rxBuffer.size());
        }
        QCOMPARE(got, QList<QByteArray> {frame});
        QVERIFY2(largest <= 2 * KelmPacketCodec::kMaxFrameSize + 1460, qPrintable(QString::number(largest)));
    }

    // The search state goes with the bytes: a cleared buffer starts afresh.
    // Cleared behind the codec's back, that is seen only when less follows.
    void clearedBufferStartsAfresh_data()
    {
        QTest::addColumn<bool>("byCodec");
        QTest::addColumn<QByteArray>("next");
        QTest::newRow("cleared through the codec") << true << frameOf(9, QByteArray(100, 'n'));
        QTest::newRow("cleared behind its back") << false << frameOf(2, "terminal says");
    }

    void clearedBufferStartsAfresh()
    {
        QFETCH(bool, byCodec);
        QFETCH(QByteArray, next);
        const QByteArray answer = frameOf(2, "terminal says");
        KelmPacketCodec codec;
        QCOMPARE(take(codec, {kZeros + answer.left(10) + QByteArray(40, '\0')}), QList<QByteArray> {});
        if (byCodec)
            codec.clearReceived();
        else
            codec.rxBuffer.clear();
        QCOMPARE(take(codec, {next}), QList<QByteArray> {next});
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
