// The "CANPRO" image: its layout and a MAC that a reference CBC-MAC over the
// TEA block cipher verifies, including firmware larger than one MAC update.
#include "canproimage.h"
#include "tea.h"
#include "teamackey.h"

#include <QtTest>

// CBC-MAC written out block by block: big-endian input words, zero padding,
// the MAC words written least significant byte first.
static QByteArray referenceMac(const QByteArray &message)
{
    const TeaMacKey::Words key = TeaMacKey::value();
    uint32_t s[2] = {0, 0};
    QByteArray padded = message;
    if (padded.size() % 8)
        padded.append(QByteArray(8 - padded.size() % 8, '\0'));
    for (int off = 0; off < padded.size(); off += 8) {
        const auto *b = reinterpret_cast<const uint8_t *>(padded.constData() + off);
        s[0] ^= uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
        s[1] ^= uint32_t(b[4]) << 24 | uint32_t(b[5]) << 16 | uint32_t(b[6]) << 8 | b[7];
        tea_encrypt_block(s, key.data());
    }
    QByteArray mac;
    for (uint32_t w : s)
        for (int i = 0; i < 4; ++i)
            mac.append(char((w >> (8 * i)) & 0xFF));
    return mac;
}

class TstTransfersCanpro : public QObject {
    Q_OBJECT
private slots:
    void layoutAndMac_data()
    {
        QTest::addColumn<QByteArray>("firmware");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << QByteArray("\x5a", 1);
        QTest::newRow("whole blocks") << QByteArray(64, '\x11');
        QByteArray big(200000, '\0');
        for (int i = 0; i < big.size(); ++i)
            big[i] = char(i * 7 + 3);
        QTest::newRow("beyond one 16-bit update") << big;
    }
    void layoutAndMac()
    {
        QFETCH(QByteArray, firmware);
        const QByteArray image = CanproImage::build(firmware);
        QCOMPARE(image.size(), 24 + firmware.size());
        QCOMPARE(image.mid(8, 6), QByteArray("CANPRO"));
        QCOMPARE(image.mid(14, 10), QByteArray(10, '\0'));
        QCOMPARE(image.mid(24), firmware);
        QCOMPARE(image.left(8), referenceMac(image.mid(8)));
    }

    // A MAC over nothing but zeros would pass any check; the image's MAC
    // follows every byte of the firmware.
    void macFollowsTheFirmware()
    {
        QByteArray a(1000, '\x42');
        QByteArray b = a;
        b[999] = '\x43';
        QVERIFY(CanproImage::build(a).left(8) != CanproImage::build(b).left(8));
    }
};

QTEST_GUILESS_MAIN(TstTransfersCanpro)
#include "tst_transfers_canpro.moc"
