// QrTables: the constant tables of the QR Code standard that the encoder
// reads (codeword counts, block structure, alignment centres, GF(256)).
#pragma once

#include <cstdint>

struct QrBlockGroup {
    int blocks;
    int totalPerBlock;
    int dataPerBlock;
};

struct QrVersionRow {
    int version;
    int totalCodewords;
    int dataCodewords[4];  // L, M, Q, H
    // Alignment centre coordinates besides the implied 6.
    int alignmentCount;
    int alignment[6];
    QrBlockGroup groups[4][2];  // by level; the second group may be empty
};

struct QrGenerator {
    int degree;
    uint8_t coeff[30];  // below the leading 1, highest power first
};

namespace QrTables {
constexpr int GeneratorCount = 13;
extern const QrVersionRow versions[41];
extern const uint8_t gfExp[256];
extern const uint8_t gfLog[256];
extern const QrGenerator generators[GeneratorCount];
// Character-count indicator lengths by mode (numeric, alphanumeric, 8-bit,
// Kanji) and version group (1-9, 10-26, 27-40).
extern const int countBits[4][3];
} // namespace QrTables
