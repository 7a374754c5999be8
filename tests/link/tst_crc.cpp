// CRC routines against their catalogue check values and against each other.
#include "crc.h"

#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

#include <functional>

namespace {

// The nine-byte input that CRC catalogues use for their check values.
const QByteArray kCheck("123456789");

// Bytes are drawn from a seeded generator, so each row's data is the same on every run.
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
        // Every CRC width is held in a quint32, so one column serves 8-, 16- and 32-bit routines.
        QTest::addColumn<quint32>("expected");
        QTest::newRow("crc32 check") << "crc32" << kCheck << quint32(0xCBF43926);
        QTest::newRow("crc32 empty frame head") << "crc32" << QByteArray::fromHex("000010") << quint32(0xE2F6C976);
        // Empty CRC-32 gives 0 because the all-ones initial value is inverted again at the end.
        QTest::newRow("crc32 empty") << "crc32" << QByteArray() << quint32(0);
        QTest::newRow("crc32 bitwise check") << "crc32bit" << kCheck << quint32(0xCBF43926);
        QTest::newRow("crc32 three steps") << "crc32steps" << kCheck << quint32(0xCBF43926);
        QTest::newRow("crc16 ccitt check") << "crc16" << kCheck << quint32(0x29B1);
        QTest::newRow("crc16 ccitt A") << "crc16" << QByteArray("A") << quint32(0xB915);
        // Empty CCITT returns its initial value unchanged, with no final XOR.
        QTest::newRow("crc16 ccitt empty") << "crc16" << QByteArray() << quint32(0xFFFF);
        QTest::newRow("crc16 ccitt bitwise") << "crc16bit" << kCheck << quint32(0x29B1);
        QTest::newRow("crc16 ccitt steps") << "crc16steps" << kCheck << quint32(0x29B1);
        // The routine returns its two bytes in the opposite order to the catalogue check value, as
        // the row name says.
        QTest::newRow("modbus check, bytes swapped") << "modbus" << kCheck << quint32(0x374B);
        // Inputs longer than 256 bytes return 0; the count rows show such inputs read no bytes.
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
        // The step rows split the input 4 + 5 for CRC-32 and 2 + 7 for CCITT. They check that
        // init, update and final chained together give the one-call result.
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
        // Compared as hex strings, so a failure shows both values in hex.
        QCOMPARE(QString::number(got, 16), QString::number(expected, 16));
    }

    void tableAndBitwiseAgree_data()
    {
        QTest::addColumn<int>("size");
        // The sizes are read on both sides of 255 and 256, and the 16-bit length cast keeps all of
        // them intact.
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
        // combine gets the two CRCs and only B's length. It must equal the CRC of A followed by B,
        // for example 100 + 65538 bytes.
        QCOMPARE(crc32_combine(crcA, crcB, uint32_t(sizeB)), crc32_calc(data.constData(), uint32_t(data.size())));
    }

    // The codec keeps the CRC-32 of every prefix of what it received, each
    // read on from the one before.
    void crc32PrefixesAgree_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("size");
        QTest::newRow("nothing before") << 0 << 300;
        QTest::newRow("one byte") << 7 << 1;
        QTest::newRow("read on") << 1000 << 1460;
    }

    void crc32PrefixesAgree()
    {
        QFETCH(int, before);
        QFETCH(int, size);
        const QByteArray data = randomBytes(before + size, quint32(before + size));
        // One extra slot is preset to a sentinel and checked last, to show the routine writes
        // exactly size entries.
        std::vector<uint32_t> prefixes(size_t(size) + 1, 0xDEADBEEF);
        // The seed CRC covers the first before bytes, so prefixes[i] must be the CRC of before + i
        // + 1 bytes. For example, before 7 and size 1 make prefixes[0] the CRC of 8 bytes.
        crc32_calc_prefixes(crc32_calc(data.constData(), uint32_t(before)), data.constData() + before,
                            uint32_t(size), prefixes.data());
        for (int i = 0; i < size; ++i)
            QCOMPARE(prefixes[size_t(i)], crc32_calc(data.constData(), uint32_t(before + i + 1)));
        QCOMPARE(prefixes[size_t(size)], 0xDEADBEEFu);
    }

    // Every routine that reads bytes counts them on the calling thread, as
    // many as it reads; the combine reads none.
    void bytesReadAreCounted_data()
    {
        QTest::addColumn<QString>("routine");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("read");
        QTest::newRow("crc32") << "crc32" << 300 << 300;
        QTest::newRow("crc32 update") << "crc32update" << 70000 << 70000;
        QTest::newRow("crc32 prefixes") << "crc32prefixes" << 1460 << 1460;
        QTest::newRow("crc32 bitwise") << "crc32bit" << 33 << 33;
        QTest::newRow("crc32 combine") << "crc32combine" << 65538 << 0;
        QTest::newRow("crc16 ccitt") << "crc16" << 40 << 40;
        QTest::newRow("crc16 ccitt update") << "crc16update" << 41 << 41;
        QTest::newRow("modbus") << "modbus" << 256 << 256;
        QTest::newRow("modbus over 256 bytes") << "modbus" << 257 << 0;
        QTest::newRow("crc8") << "crc8" << 200 << 200;
        QTest::newRow("maxim") << "maxim" << 8 << 8;
    }

    void bytesReadAreCounted()
    {
        QFETCH(QString, routine);
        QFETCH(int, size);
        QFETCH(int, read);
        const QByteArray data = randomBytes(size, 3);
        const char *d = data.constData();
        const auto n = uint32_t(size);
        std::vector<uint32_t> prefixes(n);
        // Each lambda runs one routine on the same buffer, so a row selects the routine by name.
        // combine is given arbitrary CRCs because it must read no bytes at all.
        const QMap<QString, std::function<void()>> routines = {
            {"crc32", [&] { crc32_calc(d, n); }},
            {"crc32update", [&] { crc32_update(crc32_init(), d, n); }},
            {"crc32prefixes", [&] { crc32_calc_prefixes(0, d, n, prefixes.data()); }},
            {"crc32bit", [&] { crc32_bitwise_calc(d, n); }},
            {"crc32combine", [&] { crc32_combine(1, 2, n); }},
            {"crc16", [&] { crc16_ccitt_calc(d, uint16_t(n)); }},
            {"crc16update", [&] { crc16_ccitt_update(crc16_ccitt_init(), d, uint16_t(n)); }},
            {"modbus", [&] { crc16_modbus_calc(d, uint16_t(n)); }},
            {"crc8", [&] { crc8_calc(d, uint8_t(n)); }},
            {"maxim", [&] { crc8_maxim_calc(d, uint8_t(n)); }},
        };
        QVERIFY(routines.contains(routine));
        // Only the difference is compared, so reads counted earlier on this thread don't matter.
        const uint64_t before = crc_bytes_read();
        routines.value(routine)();
        QCOMPARE(crc_bytes_read() - before, uint64_t(read));
    }

    // Another thread's reads are its own: a codec's count is not mixed with
    // the other side of a test link.
    void bytesReadArePerThread()
    {
        const QByteArray data = randomBytes(5000, 4);
        const uint64_t before = crc_bytes_read();
        uint64_t there = 0;
        // The worker measures its own counter change around a 5000-byte CRC-32.
        QThread *other = QThread::create([&] {
            const uint64_t start = crc_bytes_read();
            crc32_calc(data.constData(), uint32_t(data.size()));
            there = crc_bytes_read() - start;
        });
        other->start();
        // The worker is joined before there is read; a thread that hasn't finished within 10
        // seconds fails the test.
        QVERIFY(other->wait(10000));
        delete other;
        QCOMPARE(there, uint64_t(data.size()));
        // The main thread's counter must not move, even though 5000 bytes were read elsewhere.
        QCOMPARE(crc_bytes_read(), before);
    }

    // A MODBUS message followed by its CRC, low catalogue byte first, checks to 0;
    // 254 data bytes plus the CRC make the longest message the routine takes.
    void modbusResidueOnLongestMessage()
    {
        QByteArray data = randomBytes(254, 99);
        const uint16_t crc = crc16_modbus_calc(data.constData(), 254);
        // The routine's result is byte-swapped against the catalogue, so appending crc >> 8 first
        // puts the catalogue's low byte first.
        data.append(char(crc >> 8));
        data.append(char(crc & 0xFF));
        QCOMPARE(int(crc16_modbus_calc(data.constData(), 256)), 0);
        // Flipping a single bit must break the zero residue.
        data[0] = char(data.at(0) ^ 1);
        QVERIFY(crc16_modbus_calc(data.constData(), 256) != 0);
    }

    void bitReverse()
    {
        // Reverses bit order: bit 0 becomes bit 31. The CRC-32 polynomial reversed gives its
        // reflected form.
        QCOMPARE(bit_reverse32(0x00000001u), 0x80000000u);
        QCOMPARE(bit_reverse32(0x04C11DB7u), 0xEDB88320u);
    }
};

QTEST_GUILESS_MAIN(TstCrc)
#include "tst_crc.moc"
