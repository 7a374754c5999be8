// The QR encoder's own choices (segments, version, mask, limits) and the
// standard's tables it carries, each recomputed from its definition.
#include "qrencoder.h"
#include "qrtables.h"

#include <QtTest>

#include <memory>
#include <vector>

namespace {

using Segments = QVector<QPair<int, int>>;  // mode, length

std::unique_ptr<QrEncoder> makeEncoder()
{
    return std::make_unique<QrEncoder>();
}

// The defaults are level 1, version 0 and mask -1; the tests use these to request automatic
// version search and automatic mask choice. The length is passed explicitly, so the bytes need no
// terminator.
bool encodeText(QrEncoder& qr, const QByteArray& text, int level = 1, int version = 0, bool extend = true,
                int mask = -1)
{
    return qr.encode(level, version, extend, mask, reinterpret_cast<const uint8_t*>(text.constData()),
                     text.size());
}

Segments segmentsOf(const QrEncoder& qr)
{
    Segments s;
    for (int i = 0; i < qr.segmentCount; ++i)
        s.append({qr.segmentModes[i], qr.segmentLengths[i]});
    return s;
}

// Sums every segment's bit cost for one group of versions whose count fields share a length. The
// segments test uses group 0, and capacityLimits uses group 2 for version 40.
int streamBits(const QrEncoder& qr, int group)
{
    int bits = 0;
    for (int i = 0; i < qr.segmentCount; ++i)
        bits += QrEncoder::segmentBits(qr.segmentModes[i], qr.segmentLengths[i], group);
    return bits;
}

// Multiplication in GF(256) written independently of the encoder's tables, so gfTables and
// generatorPolynomials can recompute those tables.
uint8_t gfMul(uint8_t a, uint8_t b)
{
    // Plain shift-and-add multiplication modulo x^8 + x^4 + x^3 + x^2 + 1.
    unsigned r = 0;
    unsigned x = a;
    for (int i = 0; i < 8; ++i) {
        if (b & (1 << i))
            r ^= x << i;
    }
    // The product has at most 15 bits. Each set bit from the top down is cleared by XORing the
    // shifted modulus 0x11D, which can set lower bits that later steps then clear. Example: 0x80
    // times 2 is 0x100, which becomes 0x1D.
    for (int bit = 15; bit >= 8; --bit) {
        if (r & (1u << bit))
            r ^= 0x11Du << (bit - 8);
    }
    return uint8_t(r);
}

// A hand-made symbol: one text per row, '#' dark, '.' light.
void loadSymbol(QrEncoder& qr, const QStringList& rows)
{
    // The rows must form a square. modules is indexed [x][y], column first, which is why y is the
    // outer loop here.
    qr.symbolSize = rows.size();
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < rows.size(); ++x)
            qr.modules[x][y] = rows.at(y).at(x) == QLatin1Char('#') ? 1 : 0;
    }
}

// (0,0) is dark. No run is longer than one and no 2x2 block is one colour, and for even n half the
// modules are dark, so every penalty rule scores 0.
QStringList checkerboard(int n)
{
    QStringList rows;
    for (int y = 0; y < n; ++y) {
        QString row;
        for (int x = 0; x < n; ++x)
            row += (x + y) % 2 == 0 ? QLatin1Char('#') : QLatin1Char('.');
        rows << row;
    }
    return rows;
}

QByteArray repeated(const QByteArray& unit, int times)
{
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += unit;
    return out;
}

} // namespace

class TestQrEncoder : public QObject {
    Q_OBJECT
private slots:
    void segments_data();
    void segments();
    void imeiIsVersionOneMaskZero();
    void re32rFillsVersionThreeExactly();
    void capacityLimits_data();
    void capacityLimits();
    void requestedVersion_data();
    void requestedVersion();
    void forcedMaskIsKept();
    void maskPenaltyRules_data();
    void maskPenaltyRules();
    void maskChoice_data();
    void maskChoice();
    void encoderIsReusable();
    void emptyInput();
    void refusesOverlongInputWithoutOverrun();
    void manySegmentsBeforeMerging();
    void kanjiPairsByByteValue();

    void gfTables();
    void generatorPolynomials();
    void alignmentPositions();
    void blockStructure();
};

void TestQrEncoder::segments_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Segments>("expected");
    QTest::addColumn<int>("bits");
    const int N = QrEncoder::Numeric, A = QrEncoder::Alphanumeric, B = QrEncoder::EightBit;
    // Alphanumeric costs 4 mode bits, a 9-bit count and 11 bits per pair: 4 + 9 + 11 = 24. "98A"
    // stays one segment because numeric 2 plus alphanumeric 1 would cost 21 + 19 = 40 bits against
    // 30.
    QTest::newRow("1A") << QByteArray("1A") << Segments{{A, 2}} << 24;
    QTest::newRow("98A") << QByteArray("98A") << Segments{{A, 3}} << 30;
    QTest::newRow("987AB") << QByteArray("987AB") << Segments{{A, 5}} << 41;
    QTest::newRow("ABC987654321") << QByteArray("ABC987654321") << Segments{{A, 3}, {N, 9}} << 74;
    QTest::newRow("a1a") << QByteArray("a1a") << Segments{{B, 3}} << 36;
    QTest::newRow("aA1a") << QByteArray("aA1a") << Segments{{B, 4}} << 44;
    QTest::newRow("ab12AB") << QByteArray("ab12AB") << Segments{{B, 6}} << 60;
    // One 8-bit segment costs 4 + 8 + 56 = 68 bits, while splitting out the digits as 8-bit 1,
    // numeric 5, 8-bit 1 would cost 20 + 31 + 20 = 71.
    QTest::newRow("a98765a") << QByteArray("a98765a") << Segments{{B, 7}} << 68;
    // Here the split wins: 36 + 51 + 36 = 123 bits against 148 for a single 8-bit segment of 17
    // bytes.
    QTest::newRow("abc98765432109def") << QByteArray("abc98765432109def") << Segments{{B, 3}, {N, 11}, {B, 3}}
                                       << 123;
    QTest::newRow("9876543a") << QByteArray("9876543a") << Segments{{N, 7}, {B, 1}} << 58;
    // Fifteen digits are five groups of 10 bits, plus 4 mode bits and a 10-bit count: 64 bits.
    QTest::newRow("imei") << QByteArray("357911131517192") << Segments{{N, 15}} << 64;
    QTest::newRow("re32r") << QByteArray("RE-32R IRO;357911131517192;8970101234567890123;8970109876543210987")
                           << Segments{{A, 10}, {B, 1}, {N, 15}, {B, 1}, {N, 19}, {B, 1}, {N, 19}} << 348;
}

void TestQrEncoder::segments()
{
    QFETCH(QByteArray, text);
    QFETCH(Segments, expected);
    QFETCH(int, bits);
    auto qr = makeEncoder();
    QVERIFY(encodeText(*qr, text));
    QCOMPARE(segmentsOf(*qr), expected);
    QCOMPARE(streamBits(*qr, 0), bits);
}

void TestQrEncoder::imeiIsVersionOneMaskZero()
{
    auto qr = makeEncoder();
    QVERIFY(encodeText(*qr, "357911131517192"));
    QCOMPARE(qr->version, 1);
    QCOMPARE(qr->symbolSize, 21);
    QCOMPARE(qr->mask, 0);
    // Terminator, then pad codewords 0xEC 0x11 up to the 16 data codewords.
    QCOMPARE(qr->dataBitCount, 68);
    QCOMPARE(qr->dataCodewords[9], uint8_t(0xEC));
    QCOMPARE(qr->dataCodewords[10], uint8_t(0x11));
    QCOMPARE(qr->dataCodewords[15], uint8_t(0xEC));
    // After encoding every module must be plain 0 or 1, with no other working values left behind.
    for (int x = 0; x < 21; ++x) {
        for (int y = 0; y < 21; ++y)
            QVERIFY(qr->modules[x][y] <= 1);
    }
}

void TestQrEncoder::re32rFillsVersionThreeExactly()
{
    auto qr = makeEncoder();
    QVERIFY(encodeText(*qr, "RE-32R IRO;357911131517192;8970101234567890123;8970109876543210987"));
    QCOMPARE(qr->version, 3);
    // 348 bits plus the 4-bit terminator make 352 = 44 codewords, so version 3 is filled with no
    // pad codeword.
    QCOMPARE(qr->dataBitCount, 44 * 8);
    // 20-digit ICCIDs no longer fit version 3.
    QVERIFY(encodeText(*qr, "RE-32R IRO;357911131517192;89701012345678901234;89701098765432109876"));
    QCOMPARE(qr->version, 4);
}

void TestQrEncoder::capacityLimits_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("bits");
    // At level 0, the lowest, version 40 takes 2953 bytes: 4 + 16 + 2953 * 8 = 23644 bits. 7089
    // digits cost 4 + 14 + 2363 * 10 = 23648.
    QTest::newRow("2953 bytes") << QByteArray(2953, 'a') << true << 23644;
    QTest::newRow("2954 bytes") << QByteArray(2954, 'a') << false << 0;
    QTest::newRow("7089 digits") << QByteArray(7089, '7') << true << 23648;
    QTest::newRow("7090 digits") << QByteArray(7090, '7') << false << 0;
}

void TestQrEncoder::capacityLimits()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, fits);
    QFETCH(int, bits);
    auto qr = makeEncoder();
    QCOMPARE(encodeText(*qr, text, 0), fits);
    if (!fits)
        return;
    QCOMPARE(qr->version, 40);
    QCOMPARE(qr->symbolSize, 177);
    QCOMPARE(streamBits(*qr, 2), bits);
}

void TestQrEncoder::requestedVersion_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("requested");
    QTest::addColumn<bool>("extend");
    QTest::addColumn<int>("result");  // 0 = refused
    const QByteArray imei("357911131517192");
    const QByteArray long150 = repeated("abcdefghij", 15);
    QTest::newRow("larger kept") << imei << 5 << false << 5;
    QTest::newRow("larger kept, other group") << imei << 12 << false << 12;
    QTest::newRow("largest kept") << imei << 40 << true << 40;
    QTest::newRow("exact") << imei << 1 << false << 1;
    // Without extend, a requested version too small for the text is refused instead of grown.
    QTest::newRow("too small refused") << long150 << 2 << false << 0;
    QTest::newRow("too small extended") << long150 << 2 << true << 8;
    // Searched from the requested group: 10 is its smallest version that fits.
    QTest::newRow("group searched from request") << long150 << 10 << true << 10;
    QTest::newRow("crosses into next group") << QByteArray(300, 'a') << 3 << true << 13;
}

void TestQrEncoder::requestedVersion()
{
    QFETCH(QByteArray, text);
    QFETCH(int, requested);
    QFETCH(bool, extend);
    QFETCH(int, result);
    auto qr = makeEncoder();
    QCOMPARE(encodeText(*qr, text, 1, requested, extend), result != 0);
    if (result != 0) {
        QCOMPARE(qr->version, result);
        // Each version adds 4 modules a side to 17, so version 1 is 21.
        QCOMPARE(qr->symbolSize, 4 * result + 17);
    }
}

void TestQrEncoder::forcedMaskIsKept()
{
    auto qr = makeEncoder();
    auto other = makeEncoder();
    // A forced mask must be reported back as given and must change the symbol: each mask's modules
    // differ from the next mask's.
    for (int mask = 0; mask < 8; ++mask) {
        QVERIFY(encodeText(*qr, "357911131517192", 1, 0, true, mask));
        QCOMPARE(qr->mask, mask);
        QVERIFY(encodeText(*other, "357911131517192", 1, 0, true, (mask + 1) % 8));
        QVERIFY(memcmp(qr->modules, other->modules, sizeof qr->modules) != 0);
    }
}

// Symbols where one rule scores and the others give nothing (the checkerboard
// scores 0 under all four), worked out by hand, then one where all but the
// finder rule score.
void TestQrEncoder::maskPenaltyRules_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("penalty");
    QTest::newRow("checkerboard") << checkerboard(6) << 0;

    QStringList rows = checkerboard(10);
    rows[0] = QStringLiteral("#####.#.#.");
    QTest::newRow("dark run of 5 in a row: 3") << rows << 3;

    rows = checkerboard(10);
    for (int y = 0; y < 7; ++y)
        rows[y][0] = QLatin1Char('.');
    rows[7][0] = QLatin1Char('#');
    // The column run of 7 light modules scores 3 + (7 - 5) = 5; the dark module at row 7 ends the
    // run.
    QTest::newRow("light run of 7 in a column: 3 + 2") << rows << 5;

    rows = checkerboard(10);
    rows[0][1] = QLatin1Char('#');
    rows[1][0] = QLatin1Char('#');
    // Darkening these two modules makes the top-left 2x2 block all dark.
    QTest::newRow("one dark 2x2 block: 3") << rows << 3;

    rows = checkerboard(10);
    rows[0] = QStringLiteral("#.###.#.#.");
    // The pattern starts at the row's edge and is followed by only one light module, yet it scores
    // 40, so the space outside the symbol counts as the light side.
    QTest::newRow("finder-like at a row's start: 40") << rows << 40;

    rows = checkerboard(10);
    // Darkening row 3 puts the same pattern at the top of column 0.
    rows[3][0] = QLatin1Char('#');
    QTest::newRow("finder-like at a column's start: 40") << rows << 40;

    rows = checkerboard(14);
    rows[0] = QStringLiteral("#.#.###.#.#.#.");
    QTest::newRow("finder-like with no four light modules beside it: 0") << rows << 0;

    QStringList third;
    QStringList twoThirds;
    for (int y = 0; y < 9; ++y) {
        QString a;
        QString b;
        for (int x = 0; x < 9; ++x) {
            a += (x + y) % 3 == 0 ? QLatin1Char('.') : QLatin1Char('#');
            b += (x + y) % 3 == 0 ? QLatin1Char('#') : QLatin1Char('.');
        }
        third << a;
        twoThirds << b;
    }
    // 27 of 81 light: k = 50 - 33 = 17, 17 / 5 * 10.
    QTest::newRow("a third light: 30") << third << 30;
    // 54 of 81 light: k = 50 - 66 = -16, 16 / 5 * 10.
    QTest::newRow("two thirds light: 30") << twoThirds << 30;
    // Runs: 10 lines of 5, 3 each; blocks: 16 of 3; balance: k = -50.
    QTest::newRow("all light 5x5: 30 + 48 + 100")
            << QStringList(QVector<QString>(5, QStringLiteral(".....")).toList()) << 178;
}

void TestQrEncoder::maskPenaltyRules()
{
    QFETCH(QStringList, rows);
    QFETCH(int, penalty);
    auto qr = makeEncoder();
    loadSymbol(*qr, rows);
    // maskPenalty scores the modules already loaded, so a hand-made symbol can be scored without
    // encoding anything.
    QCOMPARE(qr->maskPenalty(), penalty);
}

// Real symbols: the penalty of each of the eight masks (worked out apart from
// this encoder) and the mask the automatic choice takes, the lowest penalty,
// the lower mask number on a tie.
void TestQrEncoder::maskChoice_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("level");
    QTest::addColumn<QVector<int>>("penalties");
    QTest::addColumn<int>("mask");
    QTest::newRow("L, tie of 4 and 5") << QByteArray("357911131833952") << 0
                                       << QVector<int>{1031, 1046, 1029, 1060, 1026, 1026, 1039, 1029} << 4;
    QTest::newRow("L, tie of 1 and 7") << QByteArray("357911136331944") << 0
                                       << QVector<int>{1035, 1017, 1055, 1039, 1060, 1042, 1078, 1017} << 1;
    QTest::newRow("M, mask 3") << QByteArray("357911131525111") << 1
                               << QVector<int>{1024, 1044, 1046, 1021, 1103, 1056, 1054, 1059} << 3;
    QTest::newRow("M, mask 3 by far") << QByteArray("357911131580544") << 1
                                      << QVector<int>{1019, 1027, 1038, 987, 1053, 1029, 1067, 1053} << 3;
}

void TestQrEncoder::maskChoice()
{
    QFETCH(QByteArray, text);
    QFETCH(int, level);
    QFETCH(QVector<int>, penalties);
    QFETCH(int, mask);
    auto qr = makeEncoder();
    // Forcing each mask in turn gives that mask's penalty. The later automatic run (mask -1) must
    // pick the lowest, taking the lower number on a tie, such as 4 over 5 at 1026.
    for (int m = 0; m < 8; ++m) {
        QVERIFY(encodeText(*qr, text, level, 0, true, m));
        QCOMPARE(qr->maskPenalty(), penalties.at(m));
    }
    QVERIFY(encodeText(*qr, text, level));
    QCOMPARE(qr->mask, mask);
}

// A 2000-byte symbol encoded first must leave no trace in the next, smaller one. Only the modules
// inside the new symbol size are compared.
void TestQrEncoder::encoderIsReusable()
{
    auto once = makeEncoder();
    auto reused = makeEncoder();
    QVERIFY(encodeText(*reused, QByteArray(2000, 'z'), 0));
    QVERIFY(encodeText(*reused, "357911131517192"));
    QVERIFY(encodeText(*once, "357911131517192"));
    QCOMPARE(reused->version, once->version);
    QCOMPARE(reused->mask, once->mask);
    for (int x = 0; x < once->symbolSize; ++x)
        QVERIFY(memcmp(reused->modules[x], once->modules[x], once->symbolSize) == 0);
}

void TestQrEncoder::emptyInput()
{
    auto qr = makeEncoder();
    const uint8_t zero[2] = {0, '1'};
    // A length of 0 means the input ends at its first zero byte, so input starting with zero is
    // empty and is refused; a negative length is refused too.
    QVERIFY(!qr->encode(1, 0, true, -1, zero, 0));
    QVERIFY(!qr->encode(1, 0, true, -1, zero, -1));
    const uint8_t text[] = "12345";
    // The five digits before the string literal's terminator are read, which shows the measured
    // length.
    QVERIFY(qr->encode(1, 0, true, -1, text, 0));
    QCOMPARE(qr->segmentLengths[0], 5);
}

void TestQrEncoder::refusesOverlongInputWithoutOverrun()
{
    auto qr = makeEncoder();
    // One segment per byte before merging, and no version holds it.
    QVERIFY(!encodeText(*qr, repeated("a1", 3544), 0));
    QVERIFY(!encodeText(*qr, QByteArray(QrEncoder::MaxInputLength + 1, '1'), 0));
    const QByteArray zeroTerminated(QrEncoder::MaxInputLength + 1, '1');
    // QByteArray keeps a terminating zero, so measuring this input finds MaxInputLength + 1 bytes
    // and it must be refused.
    QVERIFY(!qr->encode(0, 0, true, -1, reinterpret_cast<const uint8_t*>(zeroTerminated.constData()), 0));
}

void TestQrEncoder::manySegmentsBeforeMerging()
{
    auto qr = makeEncoder();
    // 3000 alternating characters all lie in the alphanumeric set and must merge into one segment.
    QVERIFY(encodeText(*qr, repeated("1A", 1500)));
    QCOMPARE(segmentsOf(*qr), (Segments{{QrEncoder::Alphanumeric, 3000}}));
}

void TestQrEncoder::kanjiPairsByByteValue()
{
    auto qr = makeEncoder();
    const QByteArray kanji("\x93\x5F\xE4\xAA", 4);
    QVERIFY(encodeText(*qr, kanji));
    QCOMPARE(segmentsOf(*qr), (Segments{{QrEncoder::Kanji, 4}}));
    // Four bytes form two kanji characters: 4 mode bits, an 8-bit count and 13 bits per character.
    // The length is counted in bytes.
    QCOMPARE(streamBits(*qr, 0), 4 + 8 + 26);
    // Outside the pair limits the bytes stay 8-bit.
    QVERIFY(encodeText(*qr, QByteArray("\xEB\xC0", 2)));
    QCOMPARE(segmentsOf(*qr), (Segments{{QrEncoder::EightBit, 2}}));
    QVERIFY(encodeText(*qr, QByteArray("\x9F\xFD", 2)));
    QCOMPARE(segmentsOf(*qr), (Segments{{QrEncoder::EightBit, 2}}));
}

void TestQrEncoder::gfTables()
{
    // Powers of 2 run through all 255 non-zero field values, so the loop checks every exp entry
    // and every log entry that is used.
    uint8_t x = 1;
    for (int i = 0; i < 255; ++i) {
        QCOMPARE(QrTables::gfExp[i], x);
        QCOMPARE(int(QrTables::gfLog[x]), i);
        x = gfMul(x, 2);
    }
}

// Collects each distinct count of error-correction codewords per block. Group 0 is enough, since
// blockStructure checks that group 1 has the same count.
void TestQrEncoder::generatorPolynomials()
{
    QVector<int> inUse;
    for (int v = 1; v <= 40; ++v) {
        for (int l = 0; l < 4; ++l) {
            const QrBlockGroup& g = QrTables::versions[v].groups[l][0];
            if (!inUse.contains(g.totalPerBlock - g.dataPerBlock))
                inUse.append(g.totalPerBlock - g.dataPerBlock);
        }
    }
    QCOMPARE(inUse.size(), QrTables::GeneratorCount);
    for (const QrGenerator& g : QrTables::generators) {
        QVERIFY(inUse.contains(g.degree));
        // Product of (x - 2^i), i = 0 .. degree - 1; coefficients highest power first.
        std::vector<uint8_t> p{1};
        uint8_t root = 1;
        for (int i = 0; i < g.degree; ++i) {
            std::vector<uint8_t> q(p.size() + 1, 0);
            for (size_t j = 0; j < p.size(); ++j) {
                q[j] ^= p[j];
                q[j + 1] ^= gfMul(p[j], root);
            }
            p = q;
            root = gfMul(root, 2);
        }
        for (int j = 0; j < g.degree; ++j)
            QCOMPARE(g.coeff[j], p[j + 1]);
    }
}

void TestQrEncoder::alignmentPositions()
{
    for (int v = 1; v <= 40; ++v) {
        const QrVersionRow& row = QrTables::versions[v];
        QCOMPARE(row.version, v);
        if (v == 1) {
            QCOMPARE(row.alignmentCount, 0);
            continue;
        }
        // v / 7 + 2 centres from 6 to size - 7; the even spacing is taken
        // from the end, the first gap takes the rest (version 32 is the
        // standard's one exception to rounding the spacing up).
        const int count = v / 7 + 2;
        const int last = 4 * v + 10;
        int step = (last - 6 + count - 2) / (count - 1);
        step += step % 2;
        if (v == 32)
            step = 26;
        QCOMPARE(row.alignmentCount, count - 1);
        for (int i = 0; i < count - 1; ++i)
            QCOMPARE(row.alignment[row.alignmentCount - 1 - i], last - i * step);
    }
}

void TestQrEncoder::blockStructure()
{
    for (int v = 1; v <= 40; ++v) {
        const QrVersionRow& row = QrTables::versions[v];
        const int size = 4 * v + 17;
        const int centres = v == 1 ? 0 : row.alignmentCount + 1;
        const int patterns = v == 1 ? 0 : centres * centres - 3;
        const int onTiming = v == 1 ? 0 : 2 * (centres - 2);
        // The sum covers three 8x8 finders with separators, 31 format and dark modules, both
        // timing lines, 25 per alignment pattern minus the timing overlaps, and 36 version modules
        // from version 7. Version 1 gives (441 - 233) / 8 = 26 codewords.
        const int function = 3 * 64 + 31 + 2 * (size - 16) + 25 * patterns - 5 * onTiming + (v >= 7 ? 36 : 0);
        QCOMPARE(row.totalCodewords, (size * size - function) / 8);
        for (int l = 0; l < 4; ++l) {
            const QrBlockGroup& g1 = row.groups[l][0];
            const QrBlockGroup& g2 = row.groups[l][1];
            QVERIFY(g1.blocks > 0);
            // Both block groups together must use up all codewords and all data codewords for the
            // level. Second-group blocks are one codeword longer with the same error-correction
            // count, and each higher level holds less data.
            QCOMPARE(g1.blocks * g1.totalPerBlock + g2.blocks * g2.totalPerBlock, row.totalCodewords);
            QCOMPARE(g1.blocks * g1.dataPerBlock + g2.blocks * g2.dataPerBlock, row.dataCodewords[l]);
            QVERIFY(g1.totalPerBlock <= QrEncoder::MaxBlockCodewords);
            if (g2.blocks > 0) {
                QCOMPARE(g2.totalPerBlock, g1.totalPerBlock + 1);
                QCOMPARE(g2.totalPerBlock - g2.dataPerBlock, g1.totalPerBlock - g1.dataPerBlock);
            }
            if (l > 0)
                QVERIFY(row.dataCodewords[l] < row.dataCodewords[l - 1]);
        }
    }
    // The encoder's fixed buffer limits must equal version 40's largest data and total codeword
    // counts.
    QCOMPARE(QrTables::versions[40].dataCodewords[0], QrEncoder::MaxDataCodewords);
    QCOMPARE(QrTables::versions[40].totalCodewords, QrEncoder::MaxCodewords);
}

QTEST_APPLESS_MAIN(TestQrEncoder)
#include "tst_qrencoder.moc"
