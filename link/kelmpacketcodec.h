// Builds one frame (u16 length, type, payload, CRC-32) and takes the whole
// frames off the bytes received, behind noise too.
//
// A frame is taken where it lies whole with a good CRC: at the front, or, when
// the front is no whole good frame, at the earliest position behind it that
// holds one of a packet type (1 to 16). So any stray bytes in front of an
// answer cost nothing once the answer is whole. The trade: a frame still
// arriving whose data hold the whole image of a frame of a packet type, CRC
// and all, is cut at that image; no answer the program receives carries one.
//
// Each received byte is looked at once and read once by the CRC routines, and
// a position whose type byte is a packet type pays one CRC check, made from
// two prefix CRCs without reading its frame again, once its end has arrived:
// any stream is parsed in time linear in its bytes.
#pragma once

#include "kelmpacket.h"

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <vector>

class KelmPacketCodec {
public:
    // Appends one frame; callers clear txFrame first so that it holds exactly one.
    void buildFrame(uint8_t type, const QByteArray &payload);

    void appendReceived(const QByteArray &bytes);
    // Empties the receive buffer together with the search state, and gives
    // back what one very large read made them hold.
    void clearReceived();
    // The bytes received and not taken as frames yet.
    QByteArray received() const;
    int receivedSize() const { return m_rx.size() - m_front; }

    // Takes at most one frame. NoAnswer (nothing buffered), RecvNotEnoughBytes
    // (no whole frame yet, the bytes kept), RecvCrcError (the front is a whole
    // frame with a bad CRC; the next call looks behind it) or NoError (the frame
    // is taken, and any bytes in front of it dropped). The outputs are meant to
    // be used with NoError only.
    uint16_t parseFrame(uint8_t &type, QByteArray &payload);

    enum BadFrames { GoOnBehindBadFrames, StopAtBadFrame };
    struct Taken {
        int frames = 0;
        int badFrames = 0;
    };
    // Hands the whole frames out in order to `sink`, which returns false to stop
    // taking (the rest stays buffered); a frame with a bad CRC is counted, and
    // with StopAtBadFrame ends the taking there.
    Taken takeFrames(const std::function<bool(const KelmPacket_t &)> &sink,
                     BadFrames badFrames = GoOnBehindBadFrames);

    // Positions looked at while searching behind the front plus the CRC checks
    // made there: never more than twice the bytes received.
    qint64 searchWork() const { return m_searchWork; }
    // The bytes the CRC routines read for appendReceived and parseFrame (and
    // so takeFrames, its sink aside): never more than the bytes received.
    qint64 crcBytesRead() const { return m_crcBytesRead; }
    // Every byte appended since the codec was made.
    qint64 bytesAppended() const { return m_bytesAppended; }
    // The memory the receive buffer and the search hold.
    qint64 heldBytes() const;

    static int getSizeOfPacket(uint16_t payloadLength);

    static constexpr int kFrameOverhead = 7;
    // A frame with the largest payload its length field can state.
    static constexpr int kMaxFrameSize = 0xFFFF + kFrameOverhead;
    // The packet types the terminal and the relay server send (1 to 16).
    static constexpr uint8_t kLastPacketType = 16;

    QByteArray txFrame;

private:
    enum class Front {
        // The front may be a frame still arriving: it is checked as its bytes come.
        MayBeFrame,
        // The front failed its CRC: only a frame behind it can be taken.
        Rejected,
    };
    enum class Check { Incomplete, Good, Bad };
    // A position of a packet type whose frame was not whole yet.
    struct Candidate {
        int end;
        int at;
    };

    int frameEnd(int at) const;
    Check checkAt(int at) const;
    void takeFront(uint8_t &type, QByteArray &payload);
    int findBehindFront();
    void dropNoiseFront();
    void forgetSearch();
    void compact();

    // Received bytes; those before m_front are taken or dropped already.
    QByteArray m_rx;
    int m_front = 0;
    // m_crcs[i]: the CRC-32 of every byte received since the last clear up to
    // m_rx[i]; two of them give the CRC of the bytes between.
    std::vector<uint32_t> m_crcs {0};
    Front m_frontState = Front::MayBeFrame;
    // The first position behind the front the search has not looked at yet.
    int m_next = 1;
    // A heap, earliest end first: each is checked once, when its frame is whole.
    std::vector<Candidate> m_waiting;
    qint64 m_searchWork = 0;
    qint64 m_crcBytesRead = 0;
    qint64 m_bytesAppended = 0;
};
