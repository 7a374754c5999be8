/*
 * Encodes bytes into a QR symbol in fixed stages: the input is split into mode segments, merged
 * where fewer bits result and packed into dataCodewords, and the smallest fitting version is
 * chosen one count-width group at a time. encode then adds terminator and pad bytes, computes
 * Reed–Solomon error correction per block and interleaves data and EC bytes into codewords.
 * buildSymbol lays the function patterns, places codeword bits in a zigzag and picks a mask by
 * penalty unless one was given. While building, each module byte carries flags: 0x20 marks a
 * function module and 0x10 its colour, 0x02 a data bit and 0x01 that bit after masking; at the end
 * each module becomes 1 (dark) or 0. All state lives in the object's arrays, so each call
 * overwrites the previous call's results.
 */
#include "qrencoder.h"

#include "qrtables.h"

#include <cstring>

namespace {

bool isNumericByte(uint8_t c)
{
    return c >= '0' && c <= '9';
}

// The 45-character set of alphanumeric mode: digits, upper-case letters and nine symbols;
// lower-case letters fall to 8-bit.
bool isAlphanumericByte(uint8_t c)
{
    if (isNumericByte(c) || (c >= 'A' && c <= 'Z'))
        return true;
    return c == ' ' || c == '$' || c == '%' || c == '*' || c == '+' || c == '-' || c == '.' || c == '/'
           || c == ':';
}

// Judged on the byte values alone, whatever encoding the text is in.
bool isKanjiPair(uint8_t first, uint8_t second)
{
    // Lead bytes 0x81–0x9F or 0xE0–0xEB with a trail byte of at least 0x40, capped at 0xFC after
    // lead 0x9F and at 0xBF after lead 0xEB.
    if (!((first >= 0x81 && first <= 0x9F) || (first >= 0xE0 && first <= 0xEB)))
        return false;
    if (second < 0x40)
        return false;
    if (first == 0x9F && second > 0xFC)
        return false;
    if (first == 0xEB && second > 0xBF)
        return false;
    return true;
}

// Index in the 45-character set; ':' and any byte outside the set give 44, so callers pass only
// bytes that isAlphanumericByte accepts.
int alphanumericValue(uint8_t c)
{
    if (isNumericByte(c))
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    switch (c) {
    case ' ': return 36;
    case '$': return 37;
    case '%': return 38;
    case '*': return 39;
    case '+': return 40;
    case '-': return 41;
    case '.': return 42;
    case '/': return 43;
    default: return 44;
    }
}

// The 13-bit value of Kanji mode: the Shift JIS code less its range base,
// high byte times 0xC0 plus low byte.
int kanjiValue(uint8_t first, uint8_t second)
{
    // For 0x935F: 0x935F − 0x8140 = 0x121F, then 0x12 × 0xC0 + 0x1F = 3487.
    int code = (first << 8) | second;
    int c = code <= 0x9FFC ? code - 0x8140 : code - 0xC140;
    return (c >> 8) * 0xC0 + (c & 0xFF);
}

// Groups 0, 1 and 2 cover versions 1–9, 10–26 and 27–40 and index the count-indicator widths;
// version 0 falls in group 0.
int versionGroup(int version)
{
    if (version > 26)
        return 2;
    if (version > 9)
        return 1;
    return 0;
}

// GF(256) product by adding logarithms modulo 255 and taking the antilog; zero has no logarithm,
// so it is handled first.
uint8_t gfMul(uint8_t a, uint8_t b)
{
    if (a == 0 || b == 0)
        return 0;
    return QrTables::gfExp[(QrTables::gfLog[a] + QrTables::gfLog[b]) % 255];
}

const QrGenerator* generatorOfDegree(int degree)
{
    for (const QrGenerator& g : QrTables::generators) {
        if (g.degree == degree)
            return &g;
    }
    return nullptr;
}

// Mask pattern p at row i and column j; true inverts the data bit there. Any p above 6 gives the
// last pattern.
bool maskCondition(int p, int i, int j)
{
    switch (p) {
    case 0: return (i + j) % 2 == 0;
    case 1: return i % 2 == 0;
    case 2: return j % 3 == 0;
    case 3: return (i + j) % 3 == 0;
    case 4: return (i / 2 + j / 3) % 2 == 0;
    case 5: return (i * j) % 2 + (i * j) % 3 == 0;
    case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default: return ((i * j) % 3 + (i + j) % 2) % 2 == 0;
    }
}

} // namespace

bool QrEncoder::encode(int level_, int version_, bool autoExtend, int mask_, const uint8_t* data, int length)
{
    level = level_;
    mask = mask_;
    if (!data || level < 0 || level > 3 || version_ < 0 || version_ > 40 || mask < -1 || mask > 7)
        return false;
    // A length below 1 means zero-terminated input; the scan stops one byte past MaxInputLength,
    // so an over-long input is rejected below rather than scanned further.
    if (length < 1) {
        length = 0;
        while (length <= MaxInputLength && data[length] != 0)
            ++length;
    }
    if (length == 0 || length > MaxInputLength)
        return false;

    // chooseVersion leaves dataBitCount and dataCodewords holding the encoding for the group of
    // the version it returns; the steps below build on that state.
    const int found = chooseVersion(version_, data, length);
    if (found == 0)
        return false;
    // A large enough requested version is kept even when a smaller one fits; a too-small one is
    // replaced only with autoExtend. The search starts at the requested version's group, so a kept
    // version shares the group of the encoding in dataCodewords.
    if (version_ == 0 || found <= version_)
        version = version_ == 0 ? found : version_;
    else if (autoExtend)
        version = found;
    else
        return false;

    const QrVersionRow& row = QrTables::versions[version];
    const int dataCount = row.dataCodewords[level];
    // Up to four zero terminator bits, fewer near capacity: with 19 data codewords and 150 bits
    // used, only 2 are added.
    const int terminator = 8 * dataCount - dataBitCount < 4 ? 8 * dataCount - dataBitCount : 4;
    if (terminator > 0)
        dataBitCount = appendBits(dataBitCount, 0, terminator);
    // Alternating pad bytes fill whole codewords up to the data capacity of this version and
    // level.
    uint8_t pad = 0xEC;
    for (int i = (dataBitCount + 7) / 8; i < dataCount; ++i) {
        dataCodewords[i] = pad;
        pad = pad == 0xEC ? 0x11 : 0xEC;
    }

    codewordCount = row.totalCodewords;
    std::memset(codewords, 0, sizeof codewords);
    // Blocks come in at most two groups sharing one EC length; the data codewords are read block
    // after block in that order.
    const QrBlockGroup& g1 = row.groups[level][0];
    const QrBlockGroup& g2 = row.groups[level][1];
    const int blockCount = g1.blocks + g2.blocks;
    const int ecCount = g1.totalPerBlock - g1.dataPerBlock;
    const int longest = g2.blocks > 0 ? g2.dataPerBlock : g1.dataPerBlock;
    int out = 0;
    // Byte j of every block is taken in turn, and shorter blocks drop out after their last byte.
    // With two blocks of 15 and two of 16 the output is 62 bytes, ending with byte 15 of the third
    // and fourth blocks.
    for (int j = 0; j < longest; ++j) {
        int start = 0;
        for (int b = 0; b < blockCount; ++b) {
            const int len = b < g1.blocks ? g1.dataPerBlock : g2.dataPerBlock;
            if (j < len)
                codewords[out++] = dataCodewords[start + j];
            start += len;
        }
    }
    // EC bytes are computed per block and interleaved the same way after all data bytes, at
    // dataCount + j × blockCount + b.
    int start = 0;
    for (int b = 0; b < blockCount; ++b) {
        const int len = b < g1.blocks ? g1.dataPerBlock : g2.dataPerBlock;
        errorCorrection(dataCodewords + start, len, ecCount);
        for (int j = 0; j < ecCount; ++j)
            codewords[dataCount + j * blockCount + b] = ecWork[j];
        start += len;
    }

    // Version 1 gives 21 modules a side and version 40 gives 177.
    symbolSize = 4 * version + 17;
    buildSymbol();
    return true;
}

int QrEncoder::chooseVersion(int requested, const uint8_t* data, int length)
{
    // Each group is re-encoded because count widths change the bit cost; within a group the first
    // version whose data capacity at this level holds the bits wins. An encoding that overflows
    // MaxDataBits moves on to the next group, and 0 means nothing fits.
    static const int firstOfGroup[3] = {1, 10, 27};
    static const int lastOfGroup[3] = {9, 26, 40};
    for (int group = versionGroup(requested); group <= 2; ++group) {
        if (!encodeSegments(data, length, group))
            continue;
        const int needed = (dataBitCount + 7) / 8;
        for (int v = firstOfGroup[group]; v <= lastOfGroup[group]; ++v) {
            if (QrTables::versions[v].dataCodewords[level] >= needed)
                return v;
        }
    }
    return 0;
}

int QrEncoder::segmentBits(int mode, int n, int group)
{
    // 4-bit mode indicator and count indicator, then 10 bits per 3 digits (4 or 7 for a
    // remainder), 11 per 2 alphanumerics (6 for one), 8 per byte, or 13 per Kanji pair, where n
    // counts bytes. Eight digits cost head + 20 + 7.
    const int head = 4 + QrTables::countBits[mode][group];
    switch (mode) {
    case Numeric: {
        static const int tail[3] = {0, 4, 7};
        return head + 10 * (n / 3) + tail[n % 3];
    }
    case Alphanumeric: return head + 11 * (n / 2) + 6 * (n % 2);
    case EightBit: return head + 8 * n;
    default: return head + 13 * (n / 2);
    }
}

// Classifies each byte or Shift JIS pair and joins runs of one class, in input order; lengths
// count bytes, so three Kanji characters give length 6.
void QrEncoder::splitSegments(const uint8_t* data, int length)
{
    std::memset(segmentLengths, 0, sizeof segmentLengths);
    segmentCount = 0;
    int i = 0;
    while (i < length) {
        uint8_t cls;
        int n = 1;
        if (i + 1 < length && isKanjiPair(data[i], data[i + 1])) {
            cls = Kanji;
            n = 2;
        } else if (isNumericByte(data[i])) {
            cls = Numeric;
        } else if (isAlphanumericByte(data[i])) {
            cls = Alphanumeric;
        } else {
            cls = EightBit;
        }
        if (segmentCount > 0 && segmentModes[segmentCount - 1] == cls) {
            segmentLengths[segmentCount - 1] += n;
        } else {
            segmentModes[segmentCount] = cls;
            segmentLengths[segmentCount] = n;
            ++segmentCount;
        }
        i += n;
    }
}

// Shifts later segments down by one and clears the freed last length slot.
void QrEncoder::removeSegment(int index)
{
    const int after = segmentCount - index - 1;
    std::memmove(segmentModes + index, segmentModes + index + 1, after * sizeof segmentModes[0]);
    std::memmove(segmentLengths + index, segmentLengths + index + 1, after * sizeof segmentLengths[0]);
    --segmentCount;
    segmentLengths[segmentCount] = 0;
}

// Where numeric and alphanumeric segments meet and one alphanumeric segment would be shorter,
// three outcomes are weighed: the first part joins a preceding 8-bit segment, the second joins a
// following one, or both become alphanumeric. b is not advanced after a merge, so the merged
// segment is checked against its new neighbour.
void QrEncoder::mergeNumericAlphanumeric(int group)
{
    int b = 0;
    while (b < segmentCount - 1) {
        const int m0 = segmentModes[b];
        const int m1 = segmentModes[b + 1];
        const bool mixed = (m0 == Numeric && m1 == Alphanumeric) || (m0 == Alphanumeric && m1 == Numeric);
        if (!mixed) {
            ++b;
            continue;
        }
        const int l0 = segmentLengths[b];
        const int l1 = segmentLengths[b + 1];
        const int separate = segmentBits(m0, l0, group) + segmentBits(m1, l1, group);
        const int joined = segmentBits(Alphanumeric, l0 + l1, group);
        if (separate <= joined) {
            ++b;
            continue;
        }
        // front and behind hold a cost or 0, and 0 means the option is not taken, since any cost
        // is positive. An option counts only if it costs no more than the alphanumeric join plus
        // the 8-bit segment it would replace.
        int front = 0;
        if (b >= 1 && segmentModes[b - 1] == EightBit) {
            const int lp = segmentLengths[b - 1];
            front = segmentBits(EightBit, lp + l0, group) + segmentBits(m1, l1, group);
            if (front > joined + segmentBits(EightBit, lp, group))
                front = 0;
        }
        int behind = 0;
        if (b < segmentCount - 2 && segmentModes[b + 2] == EightBit) {
            const int ln = segmentLengths[b + 2];
            behind = segmentBits(m0, l0, group) + segmentBits(EightBit, l1 + ln, group);
            if (behind > joined + segmentBits(EightBit, ln, group))
                behind = 0;
        }
        if (front != 0) {
            segmentLengths[b - 1] += l0;
            removeSegment(b);
        } else if (behind != 0) {
            segmentModes[b + 1] = EightBit;
            segmentLengths[b + 1] += segmentLengths[b + 2];
            removeSegment(b + 2);
        } else {
            // A following alphanumeric segment is folded in as well, so three segments become one.
            if (b < segmentCount - 2 && segmentModes[b + 2] == Alphanumeric) {
                segmentLengths[b + 1] += segmentLengths[b + 2];
                removeSegment(b + 2);
            }
            segmentModes[b] = Alphanumeric;
            segmentLengths[b] += segmentLengths[b + 1];
            removeSegment(b + 1);
        }
    }
}

// Adjacent segments become one 8-bit segment when that takes fewer bits. An 8-bit neighbour on
// either side would absorb the result and save its own header, so one header is subtracted from
// the joined cost for each.
void QrEncoder::mergeShortIntoEightBit(int group)
{
    const int header = 4 + QrTables::countBits[EightBit][group];
    int b = 0;
    while (b < segmentCount - 1) {
        const int separate = segmentBits(segmentModes[b], segmentLengths[b], group)
                             + segmentBits(segmentModes[b + 1], segmentLengths[b + 1], group);
        int joined = segmentBits(EightBit, segmentLengths[b] + segmentLengths[b + 1], group);
        if (b >= 1 && segmentModes[b - 1] == EightBit)
            joined -= header;
        if (b < segmentCount - 2 && segmentModes[b + 2] == EightBit)
            joined -= header;
        if (separate <= joined) {
            ++b;
            continue;
        }
        // The left 8-bit neighbour takes segment b and b steps back onto it; then a right 8-bit
        // neighbour is folded into b+1 before b+1 joins b.
        if (b >= 1 && segmentModes[b - 1] == EightBit) {
            segmentLengths[b - 1] += segmentLengths[b];
            removeSegment(b);
            --b;
        }
        if (b < segmentCount - 2 && segmentModes[b + 2] == EightBit) {
            segmentLengths[b + 1] += segmentLengths[b + 2];
            removeSegment(b + 2);
        }
        segmentModes[b] = EightBit;
        segmentLengths[b] += segmentLengths[b + 1];
        removeSegment(b + 1);
        // Stepping back rechecks the merged segment against its left neighbour.
        if (b > 0)
            --b;
    }
}

bool QrEncoder::encodeSegments(const uint8_t* data, int length, int group)
{
    // Segmentation depends on the group because count widths change the bit costs.
    splitSegments(data, length);
    mergeNumericAlphanumeric(group);
    mergeShortIntoEightBit(group);

    // appendBits only ORs bits in, so the buffer must start zeroed.
    std::memset(dataCodewords, 0, sizeof dataCodewords);
    dataBitCount = 0;
    // Mode indicators indexed by Mode; the count indicator that follows counts characters, so a
    // Kanji segment's byte length is halved.
    static const unsigned indicator[4] = {0x1, 0x2, 0x4, 0x8};
    const uint8_t* p = data;
    // p advances through the input in step with the segments, which cover it in order; the loop
    // stops once appendBits returns -1.
    for (int s = 0; s < segmentCount && dataBitCount != -1; ++s) {
        const int mode = segmentModes[s];
        const int n = segmentLengths[s];
        dataBitCount = appendBits(dataBitCount, indicator[mode], 4);
        dataBitCount = appendBits(dataBitCount, mode == Kanji ? n / 2 : n, QrTables::countBits[mode][group]);
        int i = 0;
        switch (mode) {
        case Numeric:
            // Three digits per 10 bits, "123" as 123; a leftover pair takes 7 bits and a single
            // digit 4.
            for (; i + 3 <= n; i += 3)
                dataBitCount = appendBits(dataBitCount, (p[i] - '0') * 100 + (p[i + 1] - '0') * 10 + (p[i + 2] - '0'), 10);
            if (n - i == 2)
                dataBitCount = appendBits(dataBitCount, (p[i] - '0') * 10 + (p[i + 1] - '0'), 7);
            else if (n - i == 1)
                dataBitCount = appendBits(dataBitCount, p[i] - '0', 4);
            break;
        case Alphanumeric:
            // Two characters per 11 bits as 45 × first + second: "AC" gives 45 × 10 + 12 = 462.
            for (; i + 2 <= n; i += 2)
                dataBitCount = appendBits(dataBitCount, 45 * alphanumericValue(p[i]) + alphanumericValue(p[i + 1]), 11);
            if (i < n)
                dataBitCount = appendBits(dataBitCount, alphanumericValue(p[i]), 6);
            break;
        case EightBit:
            for (; i < n; ++i)
                dataBitCount = appendBits(dataBitCount, p[i], 8);
            break;
        default:
            for (; i + 2 <= n; i += 2)
                dataBitCount = appendBits(dataBitCount, kanjiValue(p[i], p[i + 1]), 13);
            break;
        }
        p += n;
    }
    return dataBitCount != -1;
}

// Writes the low n bits of value, most significant first, from bit position (bit 7 of each byte
// first) and returns the next position. A -1 position or a write past MaxDataBits gives -1, which
// later calls pass on.
int QrEncoder::appendBits(int position, unsigned value, int n)
{
    if (position == -1 || position + n > MaxDataBits)
        return -1;
    value &= 0xFFFF;
    for (int i = n - 1; i >= 0; --i, ++position) {
        if ((value >> i) & 1)
            dataCodewords[position >> 3] |= uint8_t(0x80 >> (position & 7));
    }
    return position;
}

void QrEncoder::errorCorrection(const uint8_t* block, int dataCount, int ecCount)
{
    const QrGenerator* generator = generatorOfDegree(ecCount);
    std::memset(ecWork, 0, sizeof ecWork);
    if (!generator)
        return;
    // Long division kept as a shift register of the remainder.
    for (int i = 0; i < dataCount; ++i) {
        // The next data byte XOR the top remainder byte gives the factor; the remainder shifts up
        // one and factor times the generator, leading 1 implied, is XORed in. After the last data
        // byte, ecWork holds the ecCount EC bytes.
        const uint8_t factor = block[i] ^ ecWork[0];
        std::memmove(ecWork, ecWork + 1, ecCount - 1);
        ecWork[ecCount - 1] = 0;
        for (int j = 0; j < ecCount; ++j)
            ecWork[j] ^= gfMul(generator->coeff[j], factor);
    }
}

void QrEncoder::setFunction(int x, int y, bool dark)
{
    // Marks a function module (0x20) with its colour in 0x10, so codeword placement and masking
    // pass it over.
    modules[x][y] = dark ? 0x30 : 0x20;
}

void QrEncoder::buildSymbol()
{
    // Function patterns go first so that placeCodewords can skip their modules.
    std::memset(modules, 0, sizeof modules);
    placeFunctionPatterns();
    placeCodewords();
    // Each mask is applied with its format bits and scored; the lowest penalty wins and ties keep
    // the lower mask. Trying masks in turn works because applyMask recomputes bit 0 from the
    // unmasked data bit in bit 1.
    if (mask == -1) {
        int best = 0;
        for (int p = 0; p < 8; ++p) {
            applyMask(p);
            placeFormatInfo(p);
            const int penalty = maskPenalty();
            if (p == 0 || penalty < best) {
                best = penalty;
                mask = p;
            }
        }
    }
    applyMask(mask);
    placeFormatInfo(mask);
    // Flags are dropped here; isDark still reads the resulting 1 through bit 0.
    for (int x = 0; x < symbolSize; ++x) {
        for (int y = 0; y < symbolSize; ++y)
            modules[x][y] = isDark(x, y) ? 1 : 0;
    }
}

void QrEncoder::placeFunctionPatterns()
{
    const int n = symbolSize;
    placeFinderPattern(3, 3);
    placeFinderPattern(n - 4, 3);
    placeFinderPattern(3, n - 4);

    const QrVersionRow& row = QrTables::versions[version];
    // Alignment centres are all pairs of 6 and the table coordinates; pairs inside finder areas
    // are skipped. Version 1 lists none, so count is 0.
    int coords[7] = {6};
    for (int i = 0; i < row.alignmentCount; ++i)
        coords[i + 1] = row.alignment[i];
    const int count = row.alignmentCount > 0 ? row.alignmentCount + 1 : 0;
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j)
            placeAlignmentIfFree(coords[i], coords[j]);
    }

    // Format areas, filled for each mask tried; the timing patterns that
    // cross them come after.
    for (int i = 0; i < 9; ++i) {
        setFunction(8, i, false);
        setFunction(i, 8, false);
    }
    for (int i = 0; i < 8; ++i)
        setFunction(n - 1 - i, 8, false);
    for (int i = 0; i < 8; ++i)
        setFunction(8, n - 1 - i, false);

    for (int i = 8; i < n - 8; ++i) {
        setFunction(i, 6, i % 2 == 0);
        setFunction(6, i, i % 2 == 0);
    }

    if (version >= 7)
        placeVersionInfo();
}

void QrEncoder::placeFinderPattern(int cx, int cy)
{
    // A 9×9 square clipped at the symbol edge; by Chebyshev distance 0 and 1 are dark, 2 light, 3
    // a dark ring and 4 the light separator.
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            const int x = cx + dx;
            const int y = cy + dy;
            if (x < 0 || y < 0 || x >= symbolSize || y >= symbolSize)
                continue;
            const int ax = dx < 0 ? -dx : dx;
            const int ay = dy < 0 ? -dy : dy;
            const int dist = ax > ay ? ax : ay;
            setFunction(x, y, dist != 2 && dist != 4);
        }
    }
}

void QrEncoder::placeAlignmentPattern(int cx, int cy)
{
    // Dark centre, light ring at distance 1, dark ring at 2.
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int ax = dx < 0 ? -dx : dx;
            const int ay = dy < 0 ? -dy : dy;
            setFunction(cx + dx, cy + dy, (ax > ay ? ax : ay) != 1);
        }
    }
}

void QrEncoder::placeAlignmentIfFree(int cx, int cy)
{
    // A centre already marked as a function module lies inside a finder area.
    if (modules[cx][cy] & 0x20)
        return;
    placeAlignmentPattern(cx, cy);
}

void QrEncoder::placeVersionInfo()
{
    // Twelve shift-and-reduce steps leave the 12-bit remainder of the version shifted by 12 over
    // the loop's 13-bit polynomial; the 18 bits fill two 3×6 blocks mirrored across the diagonal,
    // at the top right and bottom left.
    int rem = version;
    for (int i = 0; i < 12; ++i)
        rem = (rem << 1) ^ ((rem >> 11) * 0x1F25);
    const long bits = (long(version) << 12) | rem;
    for (int i = 0; i < 18; ++i) {
        const bool dark = (bits >> i) & 1;
        const int a = symbolSize - 11 + i % 3;
        const int b = i / 3;
        setFunction(a, b, dark);
        setFunction(b, a, dark);
    }
}

void QrEncoder::placeCodewords()
{
    const int n = symbolSize;
    // Bits fill two-column strips from the right edge, moving from column 6 (the vertical timing
    // pattern) to 5. Function modules are passed over; modules after the last codeword bit stay
    // light before masking.
    const int totalBits = codewordCount * 8;
    int i = 0;
    for (int right = n - 1; right >= 1; right -= 2) {
        if (right == 6)
            right = 5;
        // For n = 21 the strips at 20, 18, 16 run up, down, up, and the alternation continues
        // through the shifted strips at 5, 3, 1.
        const bool upward = ((right + 1) & 2) == 0;
        for (int vert = 0; vert < n; ++vert) {
            const int y = upward ? n - 1 - vert : vert;
            for (int j = 0; j < 2; ++j) {
                const int x = right - j;
                if (modules[x][y] & 0x20)
                    continue;
                if (i < totalBits) {
                    const bool bit = (codewords[i >> 3] >> (7 - (i & 7))) & 1;
                    modules[x][y] = bit ? 0x02 : 0x00;
                    ++i;
                }
            }
        }
    }
}

void QrEncoder::applyMask(int p)
{
    for (int x = 0; x < symbolSize; ++x) {
        for (int y = 0; y < symbolSize; ++y) {
            uint8_t& m = modules[x][y];
            if (m & 0x20)
                continue;
            // maskCondition takes the row first, so y is passed before x.
            const uint8_t dark = ((m >> 1) & 1) ^ (maskCondition(p, y, x) ? 1 : 0);
            m = uint8_t((m & ~0x01) | dark);
        }
    }
}

void QrEncoder::placeFormatInfo(int p)
{
    // Levels L, M, Q, H map to the 2-bit codes 1, 0, 3, 2; with the mask they make 5 bits,
    // extended by a 10-bit remainder and XORed with the constant below.
    static const int levelBits[4] = {1, 0, 3, 2};
    const int data = (levelBits[level] << 3) | p;
    int rem = data;
    for (int i = 0; i < 10; ++i)
        rem = (rem << 1) ^ ((rem >> 9) * 0x537);
    const int bits = ((data << 10) | rem) ^ 0x5412;
    const int n = symbolSize;
    auto bit = [bits](int i) { return ((bits >> i) & 1) != 0; };

    // First copy around the top-left finder: column 8 rows 0–5, 7 and 8, then row 8 columns 7 and
    // 5 down to 0, stepping over the timing patterns at 6.
    for (int i = 0; i <= 5; ++i)
        setFunction(8, i, bit(i));
    setFunction(8, 7, bit(6));
    setFunction(8, 8, bit(7));
    setFunction(7, 8, bit(8));
    for (int i = 9; i < 15; ++i)
        setFunction(14 - i, 8, bit(i));

    // Second copy split between row 8 at the top right and column 8 at the bottom left, plus the
    // dark module at (8, n − 8).
    for (int i = 0; i < 8; ++i)
        setFunction(n - 1 - i, 8, bit(i));
    for (int i = 8; i < 15; ++i)
        setFunction(8, n - 15 + i, bit(i));
    setFunction(8, n - 8, true);
}

int QrEncoder::maskPenalty() const
{
    const int n = symbolSize;
    int score = 0;
    // Each line twice: as a column (fixed x) and as a row (fixed y).
    for (int line = 0; line < n; ++line) {
        for (int dir = 0; dir < 2; ++dir) {
            auto at = [&](int p) {
                if (p < 0 || p >= n)
                    return false;
                return dir == 0 ? isDark(line, p) : isDark(p, line);
            };
            int run = 1;
            for (int p = 1; p <= n; ++p) {
                if (p < n && at(p) == at(p - 1)) {
                    ++run;
                    continue;
                }
                // A run of five or more like modules costs 3 plus one per extra module, so a run
                // of 7 costs 5; the p == n pass closes the last run.
                if (run >= 5)
                    score += 3 + (run - 5);
                run = 1;
            }
            // A dark-light-dark-dark-dark-light-dark pattern with a light module on each side and
            // three more light modules on at least one side costs 40; positions off the symbol
            // count as light.
            for (int p = 0; p + 7 <= n; ++p) {
                if (!(at(p) && !at(p + 1) && at(p + 2) && at(p + 3) && at(p + 4) && !at(p + 5) && at(p + 6)))
                    continue;
                if (at(p - 1) || at(p + 7))
                    continue;
                const bool lightBefore = !at(p - 4) && !at(p - 3) && !at(p - 2);
                const bool lightAfter = !at(p + 8) && !at(p + 9) && !at(p + 10);
                if (lightBefore || lightAfter)
                    score += 40;
            }
        }
    }
    // Each 2×2 block of one colour costs 3; overlapping blocks count separately.
    for (int x = 0; x + 1 < n; ++x) {
        for (int y = 0; y + 1 < n; ++y) {
            const bool d = isDark(x, y);
            if (isDark(x + 1, y) == d && isDark(x, y + 1) == d && isDark(x + 1, y + 1) == d)
                score += 3;
        }
    }
    int light = 0;
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y)
            light += isDark(x, y) ? 0 : 1;
    }
    // Distance of the truncated light percentage from 50, in whole steps of 5, costs 10 per step:
    // 250 light of 441 is 56 percent, distance 6, cost 10.
    int k = 50 - (light * 100) / (n * n);
    if (k < 0)
        k = -k;
    score += (k / 5) * 10;
    return score;
}
