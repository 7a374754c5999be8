/*
 * Builds lookup tables at compile time from the bit-by-bit definitions and uses them for
 * table-driven CRC-32, CRC-16 CCITT, CRC-16 MODBUS and two CRC-8 variants. Bit-by-bit routines for
 * CRC-32 and CCITT reach the same results another way. Every routine takes its input through
 * bytesOf, which adds the length to a per-thread counter reported by crc_bytes_read. CRC-32 has
 * init, update and final steps so data can be fed in pieces, plus a per-prefix variant and a
 * combine that joins two CRCs by polynomial arithmetic instead of rereading bytes.
 */
#include "crc.h"

#include <array>

namespace {

// Reflected CRC-32 table: entry i is byte i run through eight shift steps with the reversed
// polynomial, so an update handles a whole byte with one lookup.
constexpr std::array<uint32_t, 256> makeCrc32Table()
{
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[i] = c;
    }
    return t;
}

// MSB-first table: the byte enters at the top of the 16-bit register and shifts left.
constexpr std::array<uint16_t, 256> makeCrc16CcittTable()
{
    std::array<uint16_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint16_t c = uint16_t(i << 8);
        for (int k = 0; k < 8; ++k)
            c = (c & 0x8000) ? uint16_t((c << 1) ^ 0x1021) : uint16_t(c << 1);
        t[i] = c;
    }
    return t;
}

// Reflected 0xA001 table, used only to build the MODBUS byte tables.
constexpr std::array<uint16_t, 256> makeCrc16ModbusTable()
{
    std::array<uint16_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint16_t c = uint16_t(i);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? uint16_t((c >> 1) ^ 0xA001) : uint16_t(c >> 1);
        t[i] = c;
    }
    return t;
}

// MSB-first with polynomial 0x31.
constexpr std::array<uint8_t, 256> makeCrc8Table()
{
    std::array<uint8_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint8_t c = uint8_t(i);
        for (int k = 0; k < 8; ++k)
            c = (c & 0x80) ? uint8_t((c << 1) ^ 0x31) : uint8_t(c << 1);
        t[i] = c;
    }
    return t;
}

// Reflected with 0x8C, the bit mirror of 0x31.
constexpr std::array<uint8_t, 256> makeCrc8MaximTable()
{
    std::array<uint8_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint8_t c = uint8_t(i);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? uint8_t((c >> 1) ^ 0x8C) : uint8_t(c >> 1);
        t[i] = c;
    }
    return t;
}

// The MODBUS reference routine keeps the CRC as two bytes, each looked up in a
// table of its own; both tables are halves of the reflected 0xA001 table.
struct ModbusTables {
    std::array<uint8_t, 256> hi{};
    std::array<uint8_t, 256> lo{};
};

constexpr ModbusTables makeModbusTables()
{
    ModbusTables m{};
    const std::array<uint16_t, 256> t = makeCrc16ModbusTable();
    for (int i = 0; i < 256; ++i) {
        // hi takes each entry's low byte and lo its high byte. Example: entry 1 of the 0xA001
        // table is 0xC0C1, giving hi[1] = 0xC1 and lo[1] = 0xC0.
        m.hi[i] = uint8_t(t[i] & 0xFF);
        m.lo[i] = uint8_t(t[i] >> 8);
    }
    return m;
}

constexpr std::array<uint32_t, 256> kCrc32Table = makeCrc32Table();
constexpr std::array<uint16_t, 256> kCrc16CcittTable = makeCrc16CcittTable();
constexpr ModbusTables kModbusTables = makeModbusTables();
constexpr std::array<uint8_t, 256> kCrc8Table = makeCrc8Table();
constexpr std::array<uint8_t, 256> kCrc8MaximTable = makeCrc8MaximTable();

// thread_local, so each thread counts only its own reads; nothing resets it.
thread_local uint64_t t_bytesRead = 0;

// Every routine that reads bytes takes them through here: counted once a
// call, not once a byte.
const uint8_t *bytesOf(const void *data, uint32_t length)
{
    t_bytesRead += length;
    return static_cast<const uint8_t *>(data);
}

// Example: 0x01 becomes 0x80, and 0x0F becomes 0xF0.
uint8_t bitReverse8(uint8_t b)
{
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        r = uint8_t(r | (((b >> i) & 1) << (7 - i)));
    return r;
}

} // namespace

uint64_t crc_bytes_read()
{
    return t_bytesRead;
}

uint32_t crc32_init()
{
    return 0xFFFFFFFFu;
}

uint32_t crc32_update(uint32_t crc, const void *data, uint32_t length)
{
    const uint8_t *p = bytesOf(data, length);
    // The register's low byte meets the next input byte; one table entry stands for eight shift
    // steps.
    for (uint32_t i = 0; i < length; ++i)
        crc = (crc >> 8) ^ kCrc32Table[(crc ^ p[i]) & 0xFF];
    return crc;
}

uint32_t crc32_final(uint32_t crc)
{
    return ~crc;
}

uint32_t crc32_calc(const void *data, uint32_t length)
{
    return crc32_final(crc32_update(crc32_init(), data, length));
}

void crc32_calc_prefixes(uint32_t crcBefore, const void *data, uint32_t length, uint32_t *out)
{
    const uint8_t *p = bytesOf(data, length);
    // crcBefore is a finished CRC, so it is inverted back to a running register; 0 stands for the
    // empty prefix and starts from 0xFFFFFFFF. out must hold length entries.
    uint32_t crc = ~crcBefore;
    for (uint32_t i = 0; i < length; ++i) {
        crc = (crc >> 8) ^ kCrc32Table[(crc ^ p[i]) & 0xFF];
        out[i] = ~crc;
    }
}

namespace {

// Product of two polynomials modulo the CRC-32 polynomial, both in the
// reflected form the table uses (bit 31 is x^0).
uint32_t multiplyModPoly(uint32_t a, uint32_t b)
{
    uint32_t product = 0;
    // Walks a from x^0 (bit 31) upward while b is multiplied by x each step; in reflected form
    // that is a right shift, with the polynomial folded in when x^31 is shifted out.
    for (uint32_t bit = 0x80000000u; bit != 0; bit >>= 1) {
        if (a & bit)
            product ^= b;
        b = (b & 1) ? (b >> 1) ^ 0xEDB88320u : b >> 1;
    }
    return product;
}

// x^(2^k) modulo the polynomial for k = 0..31.
std::array<uint32_t, 32> makeXPow2Table()
{
    std::array<uint32_t, 32> t{};
    // 0x40000000 is x^1 in this form, so t[0] is x^(2^0), and each later entry squares the one
    // before.
    t[0] = 0x40000000u;
    for (int k = 1; k < 32; ++k)
        t[k] = multiplyModPoly(t[k - 1], t[k - 1]);
    return t;
}

// x^(8 * bytes) modulo the polynomial: what appending that many zero bytes
// multiplies a CRC by.
uint32_t xPowBytes(uint32_t bytes)
{
    static const std::array<uint32_t, 32> xPow2 = makeXPow2Table();
    // p starts as x^0, and bit j of bytes selects x^(2^(j+3)), since a byte is 2^3 bits. Example:
    // 3 bytes set bits 0 and 1, picking t[3] = x^8 and t[4] = x^16, for x^24.
    uint32_t p = 0x80000000u;
    for (int k = 3; bytes != 0; bytes >>= 1, ++k) {
        if (bytes & 1)
            p = multiplyModPoly(xPow2[k & 31], p);
    }
    return p;
}

} // namespace

uint32_t crc32_combine(uint32_t crcA, uint32_t crcB, uint32_t lengthB)
{
    // crcA is carried through lengthB zero bytes by a single multiplication, then crcB is xored
    // in.
    return multiplyModPoly(xPowBytes(lengthB), crcA) ^ crcB;
}

uint32_t bit_reverse32(uint32_t value)
{
    uint32_t r = 0;
    for (int i = 0; i < 32; ++i)
        r |= ((value >> i) & 1u) << (31 - i);
    return r;
}

uint32_t crc32_bitwise_init()
{
    return 0xFFFFFFFFu;
}

uint32_t crc32_bitwise_update(uint32_t crc, const void *data, uint32_t length)
{
    const uint8_t *p = bytesOf(data, length);
    for (uint32_t i = 0; i < length; ++i) {
        // The input byte is bit-reversed and the register runs MSB-first with the unreflected
        // 0x04C11DB7, so it holds the bit mirror of the table routine's register.
        crc ^= uint32_t(bitReverse8(p[i])) << 24;
        for (int k = 0; k < 8; ++k)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

uint32_t crc32_bitwise_final(uint32_t crc)
{
    // Mirroring the inverted register back gives the value crc32_final gives.
    return bit_reverse32(~crc);
}

uint32_t crc32_bitwise_calc(const void *data, uint32_t length)
{
    return crc32_bitwise_final(crc32_bitwise_update(crc32_bitwise_init(), data, length));
}

uint16_t crc16_ccitt_calc(const void *data, uint16_t length)
{
    const uint8_t *p = bytesOf(data, length);
    uint16_t crc = 0xFFFF;
    for (uint32_t i = 0; i < length; ++i)
        crc = uint16_t((crc << 8) ^ kCrc16CcittTable[((crc >> 8) ^ p[i]) & 0xFF]);
    return crc;
}

uint16_t crc16_ccitt_init()
{
    return 0xFFFF;
}

uint16_t crc16_ccitt_update(uint16_t crc, const void *data, uint16_t length)
{
    const uint8_t *p = bytesOf(data, length);
    for (uint32_t i = 0; i < length; ++i) {
        crc = uint16_t(crc ^ (uint16_t(p[i]) << 8));
        for (int k = 0; k < 8; ++k)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
    }
    return crc;
}

uint16_t crc16_ccitt_final(uint16_t crc)
{
    // CCITT-FALSE has no final xor, so the register is returned as is.
    return crc;
}

uint16_t crc16_ccitt_bitwise_calc(const void *data, uint16_t length)
{
    return crc16_ccitt_final(crc16_ccitt_update(crc16_ccitt_init(), data, length));
}

uint16_t crc16_modbus_calc(const void *data, uint16_t length)
{
    if (length > 256)
        return 0;
    const uint8_t *p = bytesOf(data, length);
    uint8_t hi = 0xFF;
    uint8_t lo = 0xFF;
    for (uint32_t i = 0; i < length; ++i) {
        // The index comes from hi and the input byte. hi takes lo mixed with one table and lo
        // takes the other, so the two-byte register moves one byte per step.
        const uint8_t index = uint8_t(hi ^ p[i]);
        hi = uint8_t(lo ^ kModbusTables.hi[index]);
        lo = kModbusTables.lo[index];
    }
    // hi is placed in the top byte of the result.
    return uint16_t(hi << 8 | lo);
}

uint8_t crc8_calc(const void *data, uint8_t length)
{
    const uint8_t *p = bytesOf(data, length);
    uint8_t crc = 0xFF;
    // No final xor is applied; the register starts at 0xFF.
    for (uint32_t i = 0; i < length; ++i)
        crc = kCrc8Table[crc ^ p[i]];
    return crc;
}

uint8_t crc8_maxim_calc(const void *data, uint8_t length)
{
    const uint8_t *p = bytesOf(data, length);
    // Starts at 0, uses the reflected table and applies no final xor.
    uint8_t crc = 0;
    for (uint32_t i = 0; i < length; ++i)
        crc = kCrc8MaximTable[crc ^ p[i]];
    return crc;
}
