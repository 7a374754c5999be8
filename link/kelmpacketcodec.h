// Builds one frame (u16 length, type, payload, CRC-32) and takes one frame off
// the front of a receive buffer; the owner fills and clears the buffers.
#pragma once

#include <QByteArray>
#include <cstdint>

class KelmPacketCodec {
public:
    // Appends one frame; callers clear txFrame first so that it holds exactly one.
    void buildFrame(uint8_t type, const QByteArray &payload);

    // NoAnswer (empty buffer), RecvNotEnoughBytes (frame incomplete, buffer kept),
    // RecvCrcError (whole buffer dropped) or NoError (frame removed from the front).
    // The outputs are meant to be used with NoError only.
    uint16_t parseFrame(uint8_t &type, QByteArray &payload);

    // While the head of rxBuffer is still incomplete: when a whole frame with a
    // good CRC starts further on, the bytes before it are no frame and are
    // dropped, so that they cannot hold back the frames behind them. True when
    // bytes were dropped.
    bool skipToNextFrame();

    static int getSizeOfPacket(uint16_t payloadLength);

    static constexpr int kFrameOverhead = 7;
    // The packet types the terminal and the relay server send (1 to 16).
    static constexpr uint8_t kLastPacketType = 16;

    QByteArray txFrame;
    QByteArray rxBuffer;
};
