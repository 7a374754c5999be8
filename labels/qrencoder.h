// QrEncoder: turns a string of bytes into a QR Code Model 2 symbol. All its
// storage is in the object (no heap), so one encoder is one local variable.
#pragma once

#include <cstdint>

class QrEncoder {
public:
    static constexpr int MaxSize = 177;
    static constexpr int MaxDataBits = 23648;
    static constexpr int MaxDataCodewords = 2956;
    static constexpr int MaxCodewords = 3706;
    static constexpr int MaxBlockCodewords = 153;
    // No version holds more bytes than this (7089 digits at level L); longer
    // input is refused before it is split, so the segment arrays hold it all.
    static constexpr int MaxInputLength = 7089;

    enum Mode : uint8_t { Numeric = 0, Alphanumeric = 1, EightBit = 2, Kanji = 3 };

    // Level 0..3 = L, M, Q, H; version 0 = smallest that fits; mask -1 =
    // choose by penalty; length below 1 = up to the first zero byte.
    bool encode(int level, int version, bool autoExtend, int mask, const uint8_t* data, int length);

    static int segmentBits(int mode, int n, int group);

    // The symbol (valid after a true result): [x][y], 1 = dark.
    int level = 0;
    int version = 0;
    int mask = -1;
    int symbolSize = 0;
    uint8_t modules[MaxSize][MaxSize];

    // Intermediate results, readable for checking the segmentation.
    int dataBitCount = 0;
    uint8_t dataCodewords[MaxDataCodewords];
    int segmentCount = 0;
    uint8_t segmentModes[MaxInputLength];
    int segmentLengths[MaxInputLength];
    int codewordCount = 0;
    uint8_t codewords[MaxCodewords];
    uint8_t ecWork[MaxBlockCodewords];

    // The mask penalty of the symbol as `modules` holds it (dark: bit 0 or
    // bit 4 set), over symbolSize; the encoder scores each mask with it.
    int maskPenalty() const;

private:
    int chooseVersion(int requested, const uint8_t* data, int length);
    bool encodeSegments(const uint8_t* data, int length, int group);
    int appendBits(int position, unsigned value, int n);
    void splitSegments(const uint8_t* data, int length);
    void mergeNumericAlphanumeric(int group);
    void mergeShortIntoEightBit(int group);
    void removeSegment(int index);
    void errorCorrection(const uint8_t* block, int dataCount, int ecCount);
    void buildSymbol();
    void placeFunctionPatterns();
    void placeFinderPattern(int cx, int cy);
    void placeAlignmentPattern(int cx, int cy);
    void placeAlignmentIfFree(int cx, int cy);
    void placeVersionInfo();
    void placeCodewords();
    void applyMask(int p);
    void placeFormatInfo(int p);
    void setFunction(int x, int y, bool dark);
    bool isDark(int x, int y) const { return (modules[x][y] & 0x11) != 0; }
};
