/*
 * Implements TEA on two 32-bit words and a CBC-MAC over it: each 8-byte block, read as two
 * big-endian words, is XORed into the running state s0/s1, which is then encrypted. tea_mac_update
 * buffers a partial block in pending until later bytes fill it, tea_mac_final pads and processes
 * it, and tea_mac_bytes serializes the state; tea_mac runs all of them in order.
 */
#include "tea.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kDelta = 0x9E3779B9u;

uint32_t readBe32(const uint8_t *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

void processBlock(TeaMacCtx_t &ctx, const uint8_t *block)
{
    uint32_t v[2] = {ctx.s0 ^ readBe32(block), ctx.s1 ^ readBe32(block + 4)};
    tea_encrypt_block(v, ctx.key);
    ctx.s0 = v[0];
    ctx.s1 = v[1];
}

} // namespace

void tea_encrypt_block(uint32_t block[2], const uint32_t key[4])
{
    uint32_t w0 = block[0];
    uint32_t w1 = block[1];
    uint32_t sum = 0;
    for (int i = 0; i < 32; ++i) {
        sum += kDelta;
        w0 += ((w1 << 4) + key[0]) ^ (w1 + sum) ^ ((w1 >> 5) + key[1]);
        w1 += ((w0 << 4) + key[2]) ^ (w0 + sum) ^ ((w0 >> 5) + key[3]);
    }
    block[0] = w0;
    block[1] = w1;
}

void tea_decrypt_block(uint32_t block[2], const uint32_t key[4])
{
    uint32_t w0 = block[0];
    uint32_t w1 = block[1];
    // The sum after 32 encryption rounds: 32 * 0x9E3779B9 = 0x13C6EF3720, truncated to 32 bits;
    // the rounds then run backwards from it.
    uint32_t sum = 0xC6EF3720u;
    for (int i = 0; i < 32; ++i) {
        w1 -= ((w0 << 4) + key[2]) ^ (w0 + sum) ^ ((w0 >> 5) + key[3]);
        w0 -= ((w1 << 4) + key[0]) ^ (w1 + sum) ^ ((w1 >> 5) + key[1]);
        sum -= kDelta;
    }
    block[0] = w0;
    block[1] = w1;
}

void tea_mac_init(TeaMacCtx_t &ctx, const uint32_t key[4])
{
    ctx.key = key;
    ctx.s0 = 0;
    ctx.s1 = 0;
    std::memset(ctx.pending, 0, sizeof ctx.pending);
    ctx.pendingCount = 0;
}

void tea_mac_update(TeaMacCtx_t &ctx, const void *data, uint16_t length)
{
    if (length == 0)
        return;
    const auto *p = static_cast<const uint8_t *>(data);
    uint32_t left = length;
    if (ctx.pendingCount > 0) {
        // Fills the pending block first; for example with 5 bytes pending and 10 given, 3 complete
        // the block and the remaining 7 become the new pending bytes.
        const uint32_t take = std::min<uint32_t>(left, 8u - ctx.pendingCount);
        std::memcpy(ctx.pending + ctx.pendingCount, p, take);
        ctx.pendingCount = uint8_t(ctx.pendingCount + take);
        p += take;
        left -= take;
        if (ctx.pendingCount < 8)
            return;
        processBlock(ctx, ctx.pending);
        ctx.pendingCount = 0;
    }
    for (; left >= 8; left -= 8, p += 8)
        processBlock(ctx, p);
    if (left > 0)
        std::memcpy(ctx.pending, p, left);
    // Also clears the count when the bytes ended exactly on a block boundary.
    ctx.pendingCount = uint8_t(left);
}

void tea_mac_final(TeaMacCtx_t &ctx)
{
    if (ctx.pendingCount == 0)
        return;
    std::memset(ctx.pending + ctx.pendingCount, 0, 8u - ctx.pendingCount);
    processBlock(ctx, ctx.pending);
    ctx.pendingCount = 0;
}

QByteArray tea_mac_bytes(const TeaMacCtx_t &ctx)
{
    QByteArray mac(8, '\0');
    for (int i = 0; i < 4; ++i) {
        mac[i] = char((ctx.s0 >> (8 * i)) & 0xFF);
        mac[4 + i] = char((ctx.s1 >> (8 * i)) & 0xFF);
    }
    return mac;
}

QByteArray tea_mac(const QByteArray &message, const uint32_t key[4])
{
    TeaMacCtx_t ctx;
    tea_mac_init(ctx, key);
    const char *p = message.constData();
    int left = message.size();
    while (left > 0) {
        // Feeds at most 65535 bytes per call because the update length is 16 bits; 70000 bytes go
        // in as 65535 and then 4465.
        const uint16_t piece = uint16_t(std::min(left, 0xFFFF));
        tea_mac_update(ctx, p, piece);
        p += piece;
        left -= piece;
    }
    tea_mac_final(ctx);
    return tea_mac_bytes(ctx);
}
