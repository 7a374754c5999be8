// The CRC routines of the link and the device files: CRC-32 (frames), CRC-16
// CCITT and MODBUS, CRC-8 and the Dallas 1-Wire CRC-8. Each returns the CRC as
// an unsigned integer of its width.
#pragma once

#include <cstdint>

// The bytes the CRC routines have read on the calling thread.
uint64_t crc_bytes_read();

// CRC-32/ISO-HDLC (IEEE 802.3), table-driven; empty input gives 0.
uint32_t crc32_calc(const void *data, uint32_t length);
uint32_t crc32_init();
uint32_t crc32_update(uint32_t crc, const void *data, uint32_t length);
uint32_t crc32_final(uint32_t crc);
// The CRC-32 of A followed by B, from crc32_calc of A, of B and B's length,
// without reading the bytes: a few hundred steps, whatever the length.
uint32_t crc32_combine(uint32_t crcA, uint32_t crcB, uint32_t lengthB);
// The CRC-32 of every prefix: out[i] is crc32_calc of the bytes whose CRC-32
// is crcBefore followed by data[0..i].
void crc32_calc_prefixes(uint32_t crcBefore, const void *data, uint32_t length, uint32_t *out);

// The same CRC-32 computed bit by bit with the non-reflected polynomial.
uint32_t crc32_bitwise_init();
uint32_t crc32_bitwise_update(uint32_t crc, const void *data, uint32_t length);
uint32_t crc32_bitwise_final(uint32_t crc);
uint32_t crc32_bitwise_calc(const void *data, uint32_t length);
uint32_t bit_reverse32(uint32_t value);

// CRC-16/IBM-3740 (CCITT-FALSE); empty input gives 0xFFFF.
uint16_t crc16_ccitt_calc(const void *data, uint16_t length);
uint16_t crc16_ccitt_bitwise_calc(const void *data, uint16_t length);
uint16_t crc16_ccitt_init();
uint16_t crc16_ccitt_update(uint16_t crc, const void *data, uint16_t length);
uint16_t crc16_ccitt_final(uint16_t crc);

// CRC-16/MODBUS as the MODBUS reference routine returns it: the two bytes are
// swapped against the catalogue value. More than 256 bytes give 0.
uint16_t crc16_modbus_calc(const void *data, uint16_t length);

// CRC-8/NRSC-5; empty input gives 0xFF.
uint8_t crc8_calc(const void *data, uint8_t length);

// CRC-8/MAXIM-DOW (Dallas 1-Wire); empty input gives 0.
uint8_t crc8_maxim_calc(const void *data, uint8_t length);
