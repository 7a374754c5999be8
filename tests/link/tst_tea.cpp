// TEA and the TEA CBC-MAC against values computed independently, the MAC's
// independence of how a message is split, and the key setting.
#include "tea.h"
#include "teamackey.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

const uint32_t kZeroKey[4] = {0, 0, 0, 0};
// Key words holding the bytes 00 to 0F in order, the same words keySetting expects from its
// 32-digit text.
const uint32_t kCountingKey[4] = {0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F};

// Computes the MAC by feeding the message in slices of pieceSize bytes, where the last slice may
// be shorter; an empty message gets no update call at all.
QByteArray macInPieces(const QByteArray &message, const uint32_t key[4], int pieceSize)
{
    TeaMacCtx_t ctx;
    tea_mac_init(ctx, key);
    for (int at = 0; at < message.size(); at += pieceSize) {
        const QByteArray piece = message.mid(at, pieceSize);
        // The length is cast to uint16_t, so pieceSize must not exceed 65535.
        tea_mac_update(ctx, piece.constData(), uint16_t(piece.size()));
    }
    tea_mac_final(ctx);
    return tea_mac_bytes(ctx);
}

} // namespace

class TstTea : public QObject {
    Q_OBJECT
private slots:
    void encryptKnownAnswers_data()
    {
        QTest::addColumn<quint32>("w0");
        QTest::addColumn<quint32>("w1");
        QTest::addColumn<quint32>("e0");
        QTest::addColumn<quint32>("e1");
        QTest::newRow("zero block") << quint32(0) << quint32(0) << quint32(0x41EA3A0A) << quint32(0x94BAA940);
        QTest::newRow("counting block") << quint32(0x01020304) << quint32(0x05060708) << quint32(0x6A2F9CF3)
                                        << quint32(0xFCCF3C55);
    }

    void encryptKnownAnswers()
    {
        QFETCH(quint32, w0);
        QFETCH(quint32, w1);
        QFETCH(quint32, e0);
        QFETCH(quint32, e1);
        uint32_t block[2] = {w0, w1};
        // Encryption must give the stored answer, and decryption must restore the original words.
        tea_encrypt_block(block, kZeroKey);
        QCOMPARE(block[0], e0);
        QCOMPARE(block[1], e1);
        tea_decrypt_block(block, kZeroKey);
        QCOMPARE(block[0], w0);
        QCOMPARE(block[1], w1);
    }

    void macKnownAnswers_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("mac");
        // Rows around the 8-byte block: an empty message, one short block, exactly two blocks and
        // one byte more; the empty message gives eight zero bytes.
        QTest::newRow("empty") << QByteArray() << QByteArray(8, '\0');
        QTest::newRow("digits, one padded block") << QByteArray("123456789") << QByteArray::fromHex("42188ada44a15cc0");
        QByteArray sixteen;
        QByteArray seventeen;
        for (int i = 0; i < 17; ++i) {
            if (i < 16)
                sixteen.append(char(i));
            seventeen.append(char(i));
        }
        QTest::newRow("16 bytes, two blocks") << sixteen << QByteArray::fromHex("2ec6f1b18f6b6c1a");
        QTest::newRow("17 bytes, three blocks") << seventeen << QByteArray::fromHex("31646072e41739f5");
        QTest::newRow("8 zero bytes") << QByteArray(8, '\0') << QByteArray::fromHex("486553f7ed3a01d0");
    }

    void macKnownAnswers()
    {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, mac);
        QCOMPARE(tea_mac(message, kCountingKey).toHex(), mac.toHex());
    }

    void macOfZeroBlockIsEncryptionOfZero()
    {
        // TEA(0, 0) under the zero key, each word least significant byte first.
        QCOMPARE(tea_mac(QByteArray(8, '\0'), kZeroKey).toHex(), QByteArray("0a3aea4140a9ba94"));
    }

    void macDoesNotDependOnSplit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("pieceSize");
        // Message sizes around the 8-byte block boundary, each cut into pieces of 1, 3, 8 and 13
        // bytes, giving 28 rows.
        for (int size : {1, 7, 8, 9, 16, 17, 100}) {
            for (int piece : {1, 3, 8, 13}) {
                QTest::newRow(qPrintable(QStringLiteral("%1 by %2").arg(size).arg(piece))) << size << piece;
            }
        }
    }

    void macDoesNotDependOnSplit()
    {
        QFETCH(int, size);
        QFETCH(int, pieceSize);
        // Seeding with the size gives each row the same message on every run.
        QRandomGenerator gen{quint32(size)};
        QByteArray message(size, '\0');
        for (int i = 0; i < size; ++i)
            message[i] = char(gen.bounded(256));
        QCOMPARE(macInPieces(message, kCountingKey, pieceSize).toHex(), tea_mac(message, kCountingKey).toHex());
    }

    void macOfLongMessageMatchesPieces()
    {
        // Longer than one update call can take.
        QByteArray message(70001, '\0');
        // 70001 bytes exceed the 65535 that a uint16_t length can carry, so tea_mac has to feed
        // the message in several parts; 4096-byte pieces must give the same result.
        for (int i = 0; i < message.size(); ++i)
            message[i] = char(i % 251);
        QCOMPARE(tea_mac(message, kCountingKey), macInPieces(message, kCountingKey, 4096));
    }

    void zeroLengthUpdateChangesNothing()
    {
        TeaMacCtx_t ctx;
        tea_mac_init(ctx, kCountingKey);
        tea_mac_update(ctx, "abc", 3);
        // A null pointer with zero length is accepted and changes nothing, so the 3 and 5 bytes
        // still give the MAC of "abcdefgh".
        tea_mac_update(ctx, nullptr, 0);
        tea_mac_update(ctx, "defgh", 5);
        tea_mac_final(ctx);
        QCOMPARE(tea_mac_bytes(ctx), tea_mac(QByteArray("abcdefgh"), kCountingKey));
    }

    void keySetting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        // Hex digits in either case are accepted and blanks around them are ignored; exactly 32
        // digits are required, with no prefix and no sign.
        QTest::newRow("32 digits") << "000102030405060708090a0B0c0D0e0F" << true;
        QTest::newRow("blanks around") << "  000102030405060708090A0B0C0D0E0F\n" << true;
        QTest::newRow("too short") << "000102030405060708090A0B0C0D0E0" << false;
        QTest::newRow("too long") << "000102030405060708090A0B0C0D0E0F0" << false;
        QTest::newRow("0x inside") << "0x0102030405060708090A0B0C0D0E0F" << false;
        QTest::newRow("not hex") << "000102030405060708090A0B0C0D0E0G" << false;
        QTest::newRow("sign") << "+00102030405060708090A0B0C0D0E0F" << false;
        QTest::newRow("empty") << "" << false;
    }

    void keySetting()
    {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        // Starting from the default means that a rejected text must leave the default in place.
        TeaMacKey::resetToDefault();
        QCOMPARE(TeaMacKey::setFromText(text), taken);
        const TeaMacKey::Words expected = taken ? TeaMacKey::Words{0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F}
                                                : TeaMacKey::defaultValue();
        QVERIFY(TeaMacKey::value() == expected);
        // Resetting at the end keeps the set key from carrying over into the following rows and
        // tests.
        TeaMacKey::resetToDefault();
        QVERIFY(TeaMacKey::value() == TeaMacKey::defaultValue());
    }

    void configuredKeyIsTheOneUsed()
    {
        // These words equal kCountingKey, so the MAC of the digits matches the row in
        // macKnownAnswers.
        TeaMacKey::setValue({0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F});
        const TeaMacKey::Words key = TeaMacKey::value();
        QCOMPARE(tea_mac(QByteArray("123456789"), key.data()).toHex(), QByteArray("42188ada44a15cc0"));
        TeaMacKey::resetToDefault();
        // The default key differs from these words.
        QVERIFY(TeaMacKey::value() != key);
    }
};

QTEST_GUILESS_MAIN(TstTea)
#include "tst_tea.moc"
