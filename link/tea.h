// The TEA block cipher and the CBC-MAC built from it, which protects the
// device files the tool assembles (the SETTINGS image, the CAN firmware image).
#pragma once

#include <QByteArray>
#include <cstdint>

void tea_encrypt_block(uint32_t block[2], const uint32_t key[4]);
void tea_decrypt_block(uint32_t block[2], const uint32_t key[4]);

// One MAC computation; the caller keeps the key words alive until the MAC is taken.
struct TeaMacCtx_t {
    const uint32_t *key = nullptr;
    uint32_t s0 = 0;
    uint32_t s1 = 0;
    uint8_t pending[8] = {};
    uint8_t pendingCount = 0;
};

void tea_mac_init(TeaMacCtx_t &ctx, const uint32_t key[4]);
// The result does not depend on how the message is cut into update calls.
void tea_mac_update(TeaMacCtx_t &ctx, const void *data, uint16_t length);
// Pads a partial last block with zeros; a message of whole blocks gets no extra block.
void tea_mac_final(TeaMacCtx_t &ctx);
// The 8 MAC bytes: s0 then s1, each least significant byte first.
QByteArray tea_mac_bytes(const TeaMacCtx_t &ctx);

// The MAC of a whole message of any size under the given key.
QByteArray tea_mac(const QByteArray &message, const uint32_t key[4]);
