// Our symbols against independent implementations: module-for-module against
// qrcodegen at forced version, level and mask, and read back by zbarimg.
#include "oracles.h"
#include "qrencoder.h"
#include "qrtables.h"

#include <QRandomGenerator>
#include <QtTest>

#include <QrCode.hpp>
#include <memory>

using qrcodegen::QrCode;
using qrcodegen::QrSegment;

namespace {

QrCode::Ecc eccOf(int level)
{
    static const QrCode::Ecc ecc[4] = {QrCode::Ecc::LOW, QrCode::Ecc::MEDIUM, QrCode::Ecc::QUARTILE,
                                       QrCode::Ecc::HIGH};
    return ecc[level];
}

// Picks one of three version groups: 1 to 9 gives 0, 10 to 26 gives 1, and 27 to 40 gives 2. For
// example, version 9 gives 0, version 10 gives 1 and version 27 gives 2. This matches the three
// widths of a QR character-count field.
int groupOf(int version)
{
    return version > 26 ? 2 : version > 9 ? 1 : 0;
}

// The longest text of one segment of this mode that fills the version.
int capacity(int mode, int version, int level)
{
    // This is the data capacity in bits: the version's data codewords at this level times 8.
    const int bits = 8 * QrTables::versions[version].dataCodewords[level];
    int n = 1;
    // Grows n while a segment of n + 1 characters still fits, so n ends at the longest length that
    // fits. n starts at 1, so the result is never below 1.
    while (QrEncoder::segmentBits(mode, n + 1, groupOf(version)) <= bits)
        ++n;
    return n;
}

QByteArray textOf(int mode, int length, QRandomGenerator& random)
{
    // sizeof counts the terminating NUL, so the draw on the Alphanumeric line uses sizeof - 1 to
    // pick only the 35 listed characters.
    static const char alnum[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";  // no digits: one segment
    QByteArray text(length, '\0');
    // Each mode draws from a set that stays within that one mode. Numeric uses digits,
    // Alphanumeric uses the listed characters, and every other mode uses lower-case letters, which
    // lie outside the alphanumeric set.
    for (int i = 0; i < length; ++i) {
        switch (mode) {
        case QrEncoder::Numeric: text[i] = char('0' + random.bounded(10)); break;
        case QrEncoder::Alphanumeric: text[i] = alnum[random.bounded(int(sizeof alnum) - 1)]; break;
        default: text[i] = char('a' + random.bounded(26)); break;
        }
    }
    return text;
}

// Gives qrcodegen the same text in the same mode that our encoder chose, so any difference comes
// from symbol construction. Every mode that is not Numeric or Alphanumeric is passed as raw bytes.
QrSegment segmentOf(int mode, const QByteArray& text)
{
    switch (mode) {
    case QrEncoder::Numeric: return QrSegment::makeNumeric(text.constData());
    case QrEncoder::Alphanumeric: return QrSegment::makeAlphanumeric(text.constData());
    default: return QrSegment::makeBytes(std::vector<uint8_t>(text.begin(), text.end()));
    }
}

// Empty when equal, else the first differing module.
QString difference(const QrEncoder& ours, const QrCode& theirs)
{
    // Sizes are compared first because the module loops index both symbols using our size.
    if (ours.symbolSize != theirs.getSize())
        return QStringLiteral("size %1 vs %2").arg(ours.symbolSize).arg(theirs.getSize());
    for (int x = 0; x < ours.symbolSize; ++x) {
        for (int y = 0; y < ours.symbolSize; ++y) {
            // Our modules are indexed [x][y], like getModule(x, y), and any nonzero value counts
            // as dark. Because x is the outer loop, the reported module has the lowest x, then the
            // lowest y.
            if ((ours.modules[x][y] != 0) != theirs.getModule(x, y))
                return QStringLiteral("module %1,%2").arg(x).arg(y);
        }
    }
    return QString();
}

} // namespace

// Compares our encoder with two independent implementations: qrcodegen module by module, and the
// zbarimg reader by decoding our rendered image.
class TestQrOracle : public QObject {
    Q_OBJECT
private slots:
    void singleSegmentAgainstQrcodegen_data();
    void singleSegmentAgainstQrcodegen();
    void re32rSegmentsAgainstQrcodegen();
    void zbarReads_data();
    void zbarReads();
};

// The mode is stored as the encoder enum's int value, so it can be compared directly with
// segmentModes.
void TestQrOracle::singleSegmentAgainstQrcodegen_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("numeric") << int(QrEncoder::Numeric);
    QTest::newRow("alphanumeric") << int(QrEncoder::Alphanumeric);
    QTest::newRow("8-bit") << int(QrEncoder::EightBit);
}

void TestQrOracle::singleSegmentAgainstQrcodegen()
{
    QFETCH(int, mode);
    // Seeding by mode gives each row its own reproducible texts.
    QRandomGenerator random(7 + mode);
    auto ours = std::make_unique<QrEncoder>();
    // Covers 40 versions, 4 levels and 8 masks, which is 1280 comparisons per mode.
    for (int version = 1; version <= 40; ++version) {
        for (int level = 0; level < 4; ++level) {
            // Full symbols on even versions, short texts (with padding) on odd ones.
            const int full = capacity(mode, version, level);
            // bounded(full) returns 0..full-1, so odd versions get a length from 1 to full. For
            // example, full = 41 gives 1..41. Even versions always use exactly the full capacity.
            const int length = version % 2 == 0 ? full : 1 + random.bounded(full);
            const QByteArray text = textOf(mode, length, random);
            for (int mask = 0; mask < 8; ++mask) {
                // The version and mask are forced here, so the symbol depends only on the text and
                // the level.
                QVERIFY(ours->encode(level, version, false, mask, reinterpret_cast<const uint8_t*>(text.constData()),
                                     text.size()));
                // Checks that the encoder made one segment of the requested mode before comparing
                // modules. Otherwise qrcodegen would be encoding a different segmentation.
                QCOMPARE(ours->segmentCount, 1);
                QCOMPARE(int(ours->segmentModes[0]), mode);
                // Passing the same version as both minimum and maximum pins the version. The mask
                // argument forces the mask, and the final false turns off qrcodegen's
                // error-correction boost, so it keeps the requested level.
                const QrCode theirs = QrCode::encodeSegments({segmentOf(mode, text)}, eccOf(level), version,
                                                             version, mask, false);
                const QString diff = difference(*ours, theirs);
                // Stops at the first mismatch and reports the version, level, mask and length
                // needed to reproduce it.
                if (!diff.isEmpty())
                    QFAIL(qPrintable(QStringLiteral("version %1 level %2 mask %3 length %4: %5")
                                         .arg(version).arg(level).arg(mask).arg(length).arg(diff)));
            }
        }
    }
}

// Our encoder chooses both the split and the version. qrcodegen is then given the same segments
// and version, so the test checks layout for a multi-segment text rather than how the text is
// split.
void TestQrOracle::re32rSegmentsAgainstQrcodegen()
{
    const QByteArray text("RE-32R IRO;357911131517192;89701012345678901234;8970109876543210987");
    auto ours = std::make_unique<QrEncoder>();
    for (int level = 0; level < 4; ++level) {
        for (int mask = 0; mask < 8; ++mask) {
            QVERIFY(ours->encode(level, 0, true, mask, reinterpret_cast<const uint8_t*>(text.constData()), 0));
            std::vector<QrSegment> segments;
            // start walks forward through the text, so each qrcodegen segment receives the slice
            // our encoder counted for it.
            int start = 0;
            for (int i = 0; i < ours->segmentCount; ++i) {
                segments.push_back(segmentOf(ours->segmentModes[i], text.mid(start, ours->segmentLengths[i])));
                start += ours->segmentLengths[i];
            }
            QCOMPARE(ours->segmentCount, 7);
            // Both version bounds are set to the version our encoder chose, so qrcodegen cannot
            // pick a different one.
            const QrCode theirs = QrCode::encodeSegments(segments, eccOf(level), ours->version, ours->version,
                                                         mask, false);
            QCOMPARE(difference(*ours, theirs), QString());
        }
    }
}

// Each row gives the text, the level, the mask, and what zbarimg must print. A mask of -1 marks
// the rows named auto.
void TestQrOracle::zbarReads_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QByteArray>("decoded");
    const QByteArray iccid19a("8970101234567890123"), iccid19b("8970109876543210987");
    const QByteArray iccid20a("89701012345678901234"), iccid20b("89701098765432109876");
    const QByteArray re19 = "RE-32R IRO;357911131517192;" + iccid19a + ";" + iccid19b;
    const QByteArray re20 = "RE-32R IRO;868204051234567;" + iccid20a + ";" + iccid20b;
    QTest::newRow("imei M auto") << QByteArray("357911131517192") << 1 << -1 << QByteArray("357911131517192");
    QTest::newRow("imei L 1") << QByteArray("868204051234567") << 0 << 1 << QByteArray("868204051234567");
    QTest::newRow("imei Q 2") << QByteArray("352656100123456") << 2 << 2 << QByteArray("352656100123456");
    QTest::newRow("imei H 3") << QByteArray("860000000000001") << 3 << 3 << QByteArray("860000000000001");
    QTest::newRow("re32r 19 M 4") << re19 << 1 << 4 << re19;
    QTest::newRow("re32r 20 M 5") << re20 << 1 << 5 << re20;
    QTest::newRow("re32r 20 H auto") << re20 << 3 << -1 << re20;
    QTest::newRow("lower-case Q 6") << QByteArray("kelm zk label check") << 2 << 6
                                    << QByteArray("kelm zk label check");
    QTest::newRow("kanji L 7") << QByteArray("\x93\x5F\xE4\xAA", 4) << 0 << 7 << QByteArray("点茗");
    // 7089 digits is the numeric capacity of version 40 at level L, the largest a QR symbol holds.
    QTest::newRow("largest L 0") << QByteArray(7089, '5') << 0 << 0 << QByteArray(7089, '5');
}

void TestQrOracle::zbarReads()
{
    QFETCH(QByteArray, text);
    QFETCH(int, level);
    QFETCH(int, mask);
    QFETCH(QByteArray, decoded);
    auto qr = std::make_unique<QrEncoder>();
    QVERIFY(qr->encode(level, 0, true, mask, reinterpret_cast<const uint8_t*>(text.constData()), text.size()));
    // Only rows with a forced mask check which mask the encoder used; rows with -1 accept its own
    // choice.
    if (mask >= 0)
        QCOMPARE(qr->mask, mask);
    // A missing zbarimg fails the test rather than skipping it.
    QVERIFY(!Oracles::tool(QStringLiteral("zbarimg")).isEmpty());
    // The reader's output is expected to be the decoded text followed by one newline.
    QCOMPARE(Oracles::zbar(Oracles::symbolImage(*qr, 4, 4)), decoded + "\n");
}

QTEST_MAIN(TestQrOracle)
#include "tst_qroracle.moc"
