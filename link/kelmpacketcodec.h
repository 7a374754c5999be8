// Builds one frame (u16 length, type, payload, CRC-32) and takes one frame off
// the front of a receive buffer, behind noise too; the owner fills the buffers
// and clears the receive buffer through clearReceived.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

class KelmPacketCodec {
public:
    // Appends one frame; callers clear txFrame first so that it holds exactly one.
    void buildFrame(uint8_t type, const QByteArray &payload);

    // NoAnswer (empty buffer), RecvNotEnoughBytes (no whole frame yet, buffer
    // kept), RecvCrcError (the head is no frame; call again: the next call looks
    // for a whole frame behind it) or NoError (frame removed from the front).
    // A head of no packet type is searched behind as well; one of a packet type
    // may be a frame still arriving and is not, so a frame image in its data
    // stays data.
    // The outputs are meant to be used with NoError only.
    uint16_t parseFrame(uint8_t &type, QByteArray &payload);

    // Empties rxBuffer together with the search state; owners clear it this way.
    void clearReceived();

    // Bytes looked at while searching behind noise: one per position tried plus
    // those run through the CRC. The search goes on where the last call left it,
    // so this grows with the bytes received, not with their square.
    qint64 searchWork() const { return m_searchWork; }

    static int getSizeOfPacket(uint16_t payloadLength);

    static constexpr int kFrameOverhead = 7;
    // A frame with the largest payload its length field can state.
    static constexpr int kMaxFrameSize = 0xFFFF + kFrameOverhead;
    // The packet types the terminal and the relay server send (1 to 16).
    static constexpr uint8_t kLastPacketType = 16;

    QByteArray txFrame;
    QByteArray rxBuffer;

private:
    // A position whose type byte is a packet type but whose frame is not whole yet.
    struct Candidate {
        int end;
        int at;
    };

    uint16_t takeHead(uint8_t &type, QByteArray &payload);
    bool wholeFrameAt(int at);
    bool findNextFrame();
    void dropSearchedFront();
    void forgetSearch();

    // The head is no frame (bad CRC) or of no packet type: frames are looked for behind it.
    bool m_searching = false;
    // The head failed its CRC, so only a frame behind it can be taken.
    bool m_headRejected = false;
    // The first position the search has not looked at yet.
    int m_next = 1;
    // rxBuffer's size at the last call: a smaller one was cleared behind our back.
    int m_seenSize = 0;
    // A heap, earliest end first: each is checked once, when its frame is whole.
    std::vector<Candidate> m_waiting;
    qint64 m_searchWork = 0;
};
