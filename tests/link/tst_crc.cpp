// CRC routines against their catalogue check values and against each other.
#include "crc.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

const QByteArray kCheck("123456789");

QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(gen.bounded(256));
    return b;
}

} // namespace

class TstCrc : public QObject {
    Q_OBJECT
private slots:
    void knownValues_data()
    {
        QTest::addColumn<QString>("routine");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<quint32>("expected");
        QTest::newRow("crc32 check") << "crc32" << kCheck << quint32(0xCBF43926);
        QTest::newRow("crc32 empty frame head") << "crc32" << QByteArray::fromHex("000010") << quint32(0xE2F6C976);
        QTest::newRow("crc32 empty") << "crc32" << QByteArray() << quint32(0);
        QTest::newRow("crc32 bitwise check") << "crc32bit" << kCheck << quint32(0xCBF43926);
        QTest::newRow("crc32 three steps") << "crc32steps" << kCheck << quint32(0xCBF43926);
        QTest::newRow("crc16 ccitt check") << "crc16" << kCheck << quint32(0x29B1);
        QTest::newRow("crc16 ccitt A") << "crc16" << QByteArray("A") << quint32(0xB915);
        QTest::newRow("crc16 ccitt empty") << "crc16" << QByteArray() << quint32(0xFFFF);
        QTest::newRow("crc16 ccitt bitwise") << "crc16bit" << kCheck << quint32(0x29B1);
        QTest::newRow("crc16 ccitt steps") << "crc16steps" << kCheck << quint32(0x29B1);
        QTest::newRow("modbus check, bytes swapped") << "modbus" << kCheck << quint32(0x374B);
        QTest::newRow("modbus over 256 bytes") << "modbus" << QByteArray(257, 'a') << quint32(0);
        QTest::newRow("crc8 check") << "crc8" << kCheck << quint32(0xF7);
        QTest::newRow("crc8 empty") << "crc8" << QByteArray() << quint32(0xFF);
        QTest::newRow("maxim check") << "maxim" << kCheck << quint32(0xA1);
        QTest::newRow("maxim 1-wire rom") << "maxim" << QByteArray::fromHex("021CB801000000") << quint32(0xA2);
        QTest::newRow("maxim empty") << "maxim" << QByteArray() << quint32(0);
    }

    void knownValues()
    {
        QFETCH(QString, routine);
        QFETCH(QByteArray, input);
        QFETCH(quint32, expected);
        const char *d = input.constData();
        const auto n = uint32_t(input.size());
        quint32 got = 0;
        if (routine == "crc32")
            got = crc32_calc(d, n);
        else if (routine == "crc32bit")
            got = crc32_bitwise_calc(d, n);
        else if (routine == "crc32steps")
            got = crc32_final(crc32_update(crc32_update(crc32_init(), d, 4), d + 4, n - 4));
        else if (routine == "crc16")
            got = crc16_ccitt_calc(d, uint16_t(n));
        else if (routine == "crc16bit")
            got = crc16_ccitt_bitwise_calc(d, uint16_t(n));
        else if (routine == "crc16steps")
            got = crc16_ccitt_final(crc16_ccitt_update(crc16_ccitt_update(crc16_ccitt_init(), d, 2), d + 2,
                                                       uint16_t(n - 2)));
        else if (routine == "modbus")
            got = crc16_modbus_calc(d, uint16_t(n));
        else if (routine == "crc8")
            got = crc8_calc(d, uint8_t(n));
        else if (routine == "maxim")
            got = crc8_maxim_calc(d, uint8_t(n));
        else
            QFAIL("unknown routine");
        QCOMPARE(QString::number(got, 16), QString::number(expected, 16));
    }

    void tableAndBitwiseAgree_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {1, 7, 255, 256, 1000})
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }

    void tableAndBitwiseAgree()
    {
        QFETCH(int, size);
        const QByteArray data = randomBytes(size, quint32(size));
        QCOMPARE(crc32_bitwise_calc(data.constData(), uint32_t(size)), crc32_calc(data.constData(), uint32_t(size)));
        QCOMPARE(crc16_ccitt_bitwise_calc(data.constData(), uint16_t(size)),
                 crc16_ccitt_calc(data.constData(), uint16_t(size)));
    }

    // The frame search checks a candidate from the CRCs of two prefixes.
    void crc32CombineAgrees_data()
    {
        QTest::addColumn<int>("sizeA");
        QTest::addColumn<int>("sizeB");
        QTest::newRow("both empty") << 0 << 0;
        QTest::newRow("A empty") << 0 << 13;
        QTest::newRow("B empty") << 9 << 0;
        QTest::newRow("one byte each") << 1 << 1;
        QTest::newRow("short") << 3 << 505;
        QTest::newRow("longest frame") << 100 << 65538;
        QTest::newRow("odd lengths") << 4097 << 12345;
    }

    void crc32CombineAgrees()
    {
        QFETCH(int, sizeA);
        QFETCH(int, sizeB);
        const QByteArray data = randomBytes(sizeA + sizeB, quint32(sizeA * 31 + sizeB));
        const uint32_t crcA = crc32_calc(data.constData(), uint32_t(sizeA));
        const uint32_t crcB = crc32_calc(data.constData() + sizeA, uint32_t(sizeB));
        QCOMPARE(crc32_combine(crcA, crcB, uint32_t(sizeB)), crc32_calc(data.constData(), uint32_t(data.size())));
    }

    // A MODBUS message followed by its CRC, low catalogue byte first, checks to 0;
    // 254 data bytes plus the CRC make the longest message the routine takes.
    void modbusResidueOnLongestMessage()
    {
        QByteArray data = randomBytes(254, 99);
        const uint16_t crc = crc16_modbus_calc(data.constData(), 254);
        data.append(char(crc >> 8));
        data.append(char(crc & 0xFF));
        QCOMPARE(int(crc16_modbus_calc(data.constData(), 256)), 0);
        data[0] = char(data.at(0) ^ 1);
        QVERIFY(crc16_modbus_calc(data.constData(), 256) != 0);
    }

    void bitReverse()
    {
        QCOMPARE(bit_reverse32(0x00000001u), 0x80000000u);
        QCOMPARE(bit_reverse32(0x04C11DB7u), 0xEDB88320u);
    }
};

QTEST_GUILESS_MAIN(TstCrc)
#include "tst_crc.moc"
