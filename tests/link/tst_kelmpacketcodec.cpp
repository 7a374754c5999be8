// Frame building and parsing: known frame bytes, the result table of
// parseFrame with what it leaves in the receive buffer, which frames are
// found behind noise and stray bytes, with what the search costs, and the
// codec against a plain model on random streams.
#include "kelmpacketcodec.h"
#include "referenceframer.h"
#include "usberrors.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

QByteArray frameOf(uint8_t type, const QByteArray &payload)
{
    KelmPacketCodec codec;
    codec.buildFrame(type, payload);
    return codec.txFrame;
}

// Feeds the pieces one by one as the link does and gives every frame taken,
// built again.
QList<QByteArray> take(KelmPacketCodec &codec, const QList<QByteArray> &pieces)
{
    QList<QByteArray> frames;
    for (const QByteArray &piece : pieces) {
        codec.appendReceived(piece);
        codec.takeFrames([&frames](const KelmPacket_t &p) {
            frames << frameOf(p.type, p.usefulLoad);
            return true;
        });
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
        codec.appendReceived(buffer);
        uint8_t gotType = 0xEE;
        QByteArray gotPayload("stale");
        QCOMPARE(int(codec.parseFrame(gotType, gotPayload)), result);
        QCOMPARE(codec.received().toHex(), left.toHex());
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
            codec.appendReceived(bad);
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
        codec.appendReceived(frameOf(1, QByteArray("one")) + frameOf(2, QByteArray()) + frameOf(3, QByteArray("three")));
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
        codec.appendReceived(frame.left(100));
        QCOMPARE(int(codec.parseFrame(type, payload)), int(RecvNotEnoughBytes));
        codec.appendReceived(frame.mid(100));
        QCOMPARE(int(codec.parseFrame(type, payload)), int(NoError));
        QCOMPARE(payload, QByteArray(600, 'q'));
        QCOMPARE(codec.receivedSize(), 0);
    }

    // Which frames are taken behind bytes that are no frame, and what is left:
    // only a whole frame of a packet type with a good CRC ends the search.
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
        QTest::newRow("a frame in pieces") << L {partial.left(2), partial.mid(2, 5), partial.mid(7)} << L {partial}
                                           << QByteArray();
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
        // The head of a type-1 frame of 63,744 bytes and more, whose rest never comes.
        const QByteArray download = frameOf(9, QByteArray(505, 'd'));
        QTest::newRow("stray byte, download answer") << L {QByteArray(1, '\x37') + download} << L {download}
                                                     << QByteArray();
        QTest::newRow("stray byte, then download answer in pieces")
            << L {QByteArray(1, '\0'), download.left(3), download.mid(3, 250), download.mid(253)} << L {download}
            << QByteArray();
        QTest::newRow("37 A2 03, answer") << L {QByteArray::fromHex("37a203") + answer} << L {answer} << QByteArray();

        // A frame whose data hold a whole frame image is taken whole when it
        // comes in one read; arriving in pieces, it is cut at the image.
        const QByteArray carrier = frameOf(9, QByteArray("data:") + answer + QByteArray(200, 't'));
        const int imageEnd = 3 + 5 + answer.size();
        QTest::newRow("frame holding a frame image, whole") << L {carrier} << L {carrier} << QByteArray();
        QTest::newRow("frame holding a frame image, in pieces")
            << L {carrier.left(imageEnd + 10), carrier.mid(imageEnd + 10)} << L {answer} << carrier.mid(imageEnd);
        QTest::newRow("frame holding a frame image, cut behind it")
            << L {carrier.left(imageEnd), carrier.mid(imageEnd)} << L {answer} << carrier.mid(imageEnd);
        // Behind noise both wait for their ends, which come in one read: the
        // earlier frame is taken, not the one that ends first.
        QTest::newRow("long head, frame holding a frame image, both ends in one read")
            << L {kLongHead + carrier.left(8 + 5), carrier.mid(8 + 5)} << L {carrier} << QByteArray();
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
        QCOMPARE(codec.received().toHex(), left.toHex());
    }

    // One stray byte of any value in front of a download answer, in one read,
    // alone before it, and with the answer in the pieces a serial port gives.
    void everyStrayByteBeforeADownloadAnswer()
    {
        QByteArray data(505, '\0');
        for (int i = 0; i < data.size(); ++i)
            data[i] = char(i * 13 + 5);
        const QByteArray answer = frameOf(9, data);
        for (int value = 0; value < 256; ++value) {
            const QByteArray stray(1, char(value));
            const QList<QList<QByteArray>> ways = {{stray + answer}, {stray, answer}, inPieces(stray + answer, 64)};
            for (const QList<QByteArray> &pieces : ways) {
                KelmPacketCodec codec;
                const QList<QByteArray> got = take(codec, pieces);
                QVERIFY2(got == QList<QByteArray> {answer},
                         qPrintable(QStringLiteral("byte %1, %2 pieces").arg(value).arg(pieces.size())));
                QCOMPARE(codec.receivedSize(), 0);
            }
        }
    }

    // Two stray bytes of every value in front of the relay's one-byte
    // confirmation, in one read and before it.
    void everyStrayPairBeforeTheConfirmation()
    {
        const QByteArray confirmation = frameOf(15, QByteArray(1, '\0'));
        int lost = 0;
        int firstLost = -1;
        for (int pair = 0; pair < 0x10000; ++pair) {
            const QByteArray stray = QByteArray(1, char(pair & 0xFF)) + char(pair >> 8);
            for (bool split : {false, true}) {
                KelmPacketCodec codec;
                const QList<QByteArray> got =
                        take(codec, split ? QList<QByteArray> {stray, confirmation}
                                          : QList<QByteArray> {stray + confirmation});
                if (got != QList<QByteArray> {confirmation} || codec.receivedSize() != 0) {
                    ++lost;
                    if (firstLost < 0)
                        firstLost = pair;
                }
            }
        }
        QVERIFY2(lost == 0, qPrintable(QStringLiteral("%1 lost, the first behind %2").arg(lost).arg(firstLost, 4, 16)));
    }

    // Random runs of 1 to 8 bytes of any value in front of the answers the
    // program receives, of each type and size, in one read or in random pieces.
    void randomNoiseBeforeAnswers_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        const QList<QPair<int, int>> answers = {{2, 13}, {2, 40}, {2, 256}, {4, 12}, {6, 13}, {9, 17},
                                                {9, 505}, {10, 4}, {11, 21}, {13, 2 + 57 * 3}, {13, 2 + 57 * 999},
                                                {15, 1}, {16, 0}};
        for (const auto &a : answers)
            QTest::newRow(qPrintable(QStringLiteral("type %1, %2 bytes").arg(a.first).arg(a.second)))
                << a.first << a.second;
    }

    void randomNoiseBeforeAnswers()
    {
        QFETCH(int, type);
        QFETCH(int, size);
        QRandomGenerator random(quint32(type * 1000 + size));
        QByteArray data(size, '\0');
        for (char &c : data)
            c = char(random.bounded(256));
        const QByteArray answer = frameOf(uint8_t(type), data);
        for (int run = 0; run < 300; ++run) {
            QByteArray noise(1 + random.bounded(8), '\0');
            for (char &c : noise)
                c = char(random.bounded(256));
            const QByteArray wire = noise + answer;
            QList<QByteArray> pieces {wire};
            if (run % 2) {
                pieces.clear();
                for (int at = 0; at < wire.size();) {
                    const int n = 1 + random.bounded(qMin(wire.size() - at, 600));
                    pieces << wire.mid(at, n);
                    at += n;
                }
            }
            KelmPacketCodec codec;
            const QList<QByteArray> got = take(codec, pieces);
            QVERIFY2(got == QList<QByteArray> {answer} && codec.receivedSize() == 0,
                     qPrintable(QStringLiteral("noise %1, %2 pieces").arg(QString(noise.toHex())).arg(pieces.size())));
        }
    }

    // Streams of frames of any type, bad frames and noise of any byte value,
    // in random pieces: the codec takes what the plain model takes and keeps
    // what it keeps, after every piece.
    void agreesWithThePlainModel_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 8; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }

    void agreesWithThePlainModel()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        const auto bytes = [&random](int n) {
            QByteArray b(n, '\0');
            for (char &c : b)
                c = char(random.bounded(256));
            return b;
        };
        for (int stream = 0; stream < 250; ++stream) {
            QByteArray wire;
            while (wire.size() < 600) {
                switch (random.bounded(5)) {
                case 0:
                    wire += bytes(1 + random.bounded(12));
                    break;
                case 1: {
                    QByteArray bad = frameOf(uint8_t(random.bounded(20)), bytes(random.bounded(40)));
                    const int at = random.bounded(bad.size());
                    bad[at] = char(bad.at(at) ^ (1 << random.bounded(8)));
                    wire += bad;
                    break;
                }
                case 2:
                    // A head announcing more than the stream holds.
                    wire += frameOf(uint8_t(random.bounded(20)), bytes(random.bounded(40))).left(3 + random.bounded(20));
                    break;
                default:
                    wire += frameOf(uint8_t(random.bounded(20)), bytes(random.bounded(60)));
                }
            }
            KelmPacketCodec codec;
            ReferenceFramer model;
            for (int at = 0; at < wire.size();) {
                const int n = 1 + random.bounded(qMin(wire.size() - at, 80));
                const QByteArray piece = wire.mid(at, n);
                at += n;
                QList<KelmPacket_t> got;
                codec.appendReceived(piece);
                codec.takeFrames([&got](const KelmPacket_t &p) {
                    got << p;
                    return true;
                });
                const QList<KelmPacket_t> expected = model.feed(piece);
                QVERIFY2(got == expected && codec.received() == model.buffer(),
                         qPrintable(QStringLiteral("seed %1, stream %2: %3").arg(seed).arg(stream)
                                            .arg(QString(wire.left(at).toHex()))));
            }
        }
    }

    // A long frame behind noise, in the pieces a TCP link delivers or byte by
    // byte, and noise as long as a busy relay may send: each byte is looked at
    // once and read once by the CRC routines, and each position of a packet
    // type checked once without reading its frame again, whatever its frame's
    // length. The sink's own CRC work (it builds each frame again) is not the
    // codec's.
    void searchWorkIsBoundByTheBytes_data()
    {
        QTest::addColumn<QByteArray>("noise");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("piece");
        const QByteArray list = longDeviceList();
        const QByteArray answer = frameOf(9, QByteArray(505, 'd'));
        QTest::newRow("no noise") << QByteArray() << list << 1460;
        QTest::newRow("zeros") << kZeros << list << 1460;
        QTest::newRow("05 00 41") << kShortHead << list << 1460;
        QTest::newRow("long head") << kLongHead << list << 1460;
        QTest::newRow("05 00 41, byte by byte") << kShortHead << answer << 1;
        QByteArray randomNoise(300000, '\0');
        QRandomGenerator random(7);
        for (char &c : randomNoise)
            c = char(random.bounded(256));
        QTest::newRow("300 KB random") << randomNoise << answer << 1460;
        // Every third position the head of a type-5 frame of 65281 bytes.
        QTest::newRow("300 KB of 01 FF 05") << QByteArray::fromHex("01ff05").repeated(100000) << answer << 1460;
        // Every third position the head of a type-9 frame of 505 bytes.
        QTest::newRow("30 KB of F9 01 09") << QByteArray::fromHex("f90109").repeated(10000) << answer << 1460;
        // Every position the head of a type-5 frame of 1285 bytes.
        QTest::newRow("300 KB of 05") << QByteArray(300000, '\x05') << answer << 1460;
    }

    void searchWorkIsBoundByTheBytes()
    {
        QFETCH(QByteArray, noise);
        QFETCH(QByteArray, frame);
        QFETCH(int, piece);
        const QByteArray wire = noise + frame;
        KelmPacketCodec codec;
        QCOMPARE(take(codec, inPieces(wire, piece)), QList<QByteArray> {frame});
        QCOMPARE(codec.receivedSize(), 0);
        QVERIFY2(codec.searchWork() <= 2 * wire.size(), qPrintable(QString::number(codec.searchWork())));
        QCOMPARE(codec.bytesAppended(), qint64(wire.size()));
        QVERIFY2(codec.crcBytesRead() <= codec.bytesAppended(), qPrintable(QString::number(codec.crcBytesRead())));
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
            largest = qMax(largest, codec.receivedSize());
        }
        QCOMPARE(got, QList<QByteArray> {frame});
        QVERIFY2(largest <= 2 * KelmPacketCodec::kMaxFrameSize + 1460, qPrintable(QString::number(largest)));
    }

    // One flood of a read (a relay that sent on while the program was busy)
    // costs its memory only while it is kept: cleared, taken up to the last
    // byte or cut down to a small rest, the buffer holds no more than a stream
    // of noise does (about two of the largest frames, with their prefix CRCs).
    void memoryIsGivenBack_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<bool>("clear");
        QTest::addColumn<int>("frames");
        using L = QList<QByteArray>;
        const QByteArray flood(20 * 1000 * 1000, '\0');
        const QByteArray answer = frameOf(2, "terminal says");
        QTest::newRow("20 MB of zeros, cleared") << L {flood} << true << 0;
        QTest::newRow("20 MB of zeros and a frame, taken") << L {flood + answer} << false << 1;
        QTest::newRow("20 MB of zeros, then a frame") << L {flood, answer} << false << 1;
        // The last largest frame's worth of the flood is kept, behind it the
        // head of a frame still arriving.
        QTest::newRow("20 MB of zeros, then part of a frame") << L {flood, answer.left(5)} << false << 0;
    }

    void memoryIsGivenBack()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(bool, clear);
        QFETCH(int, frames);
        KelmPacketCodec codec;
        codec.appendReceived(pieces.first());
        // The flood is held while it is searched.
        QVERIFY(codec.heldBytes() > qint64(pieces.first().size()));
        QCOMPARE(take(codec, QList<QByteArray> {QByteArray()} + pieces.mid(1)).size(), frames);
        if (clear)
            codec.clearReceived();
        const qint64 noiseStream = 2 * KelmPacketCodec::kMaxFrameSize * qint64(1 + sizeof(uint32_t));
        QVERIFY2(codec.heldBytes() <= 4 * noiseStream, qPrintable(QString::number(codec.heldBytes())));
    }

    // The search state goes with the bytes: a cleared buffer starts afresh.
    void clearedBufferStartsAfresh()
    {
        const QByteArray answer = frameOf(2, "terminal says");
        const QByteArray next = frameOf(9, QByteArray(100, 'n'));
        KelmPacketCodec codec;
        QCOMPARE(take(codec, {kZeros + answer.left(10) + QByteArray(40, '\0')}), QList<QByteArray> {});
        codec.clearReceived();
        QCOMPARE(codec.receivedSize(), 0);
        QCOMPARE(take(codec, {next}), QList<QByteArray> {next});
    }

    // The sink stops the taking; what follows stays for the next call.
    void sinkStopsTheTaking()
    {
        const QByteArray a = frameOf(15, QByteArray(1, '\0'));
        const QByteArray b = frameOf(2, "after");
        KelmPacketCodec codec;
        codec.appendReceived(kZeros + a + b);
        int handed = 0;
        const KelmPacketCodec::Taken taken = codec.takeFrames([&handed](const KelmPacket_t &) {
            ++handed;
            return false;
        });
        QCOMPARE(handed, 1);
        QCOMPARE(taken.frames, 1);
        QCOMPARE(taken.badFrames, 1);
        QCOMPARE(codec.received().toHex(), b.toHex());
    }

    // A bad frame ends the taking when asked, its followers kept.
    void stopAtBadFrame()
    {
        const QByteArray a = frameOf(1, "one");
        QByteArray bad = frameOf(1, "two");
        bad[4] = 'X';
        const QByteArray c = frameOf(1, "three");
        KelmPacketCodec codec;
        codec.appendReceived(a + bad + c);
        QList<QByteArray> got;
        const KelmPacketCodec::Taken taken = codec.takeFrames(
                [&got](const KelmPacket_t &p) {
                    got << p.usefulLoad;
                    return true;
                },
                KelmPacketCodec::StopAtBadFrame);
        QCOMPARE(got, QList<QByteArray> {"one"});
        QCOMPARE(taken.badFrames, 1);
        QCOMPARE(codec.received().toHex(), (bad + c).toHex());
    }

    void largestPayloadRoundTrips()
    {
        QByteArray big(65535, '\0');
        for (int i = 0; i < big.size(); ++i)
            big[i] = char(i * 7);
        KelmPacketCodec codec;
        codec.buildFrame(4, big);
        QCOMPARE(codec.txFrame.size(), 65542);
        codec.appendReceived(codec.txFrame);
        uint8_t type = 0;
        QByteArray payload;
        QCOMPARE(int(codec.parseFrame(type, payload)), int(NoError));
        QCOMPARE(int(type), 4);
        QCOMPARE(payload, big);
    }
};

QTEST_GUILESS_MAIN(TstKelmPacketCodec)
#include "tst_kelmpacketcodec.moc"
