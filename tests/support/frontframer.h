// Takes requests off the front of a receive buffer only, as the terminal and
// the relay server do: bytes in front of a frame are never skipped, a front
// that is not whole yet waits for more bytes, and a whole front with a bad CRC
// costs everything buffered.
#pragma once

#include "kelmpacket.h"

#include <QByteArray>
#include <functional>

class FrontFramer {
public:
    void append(const QByteArray &bytes) { m_buffer.append(bytes); }
    void clear() { m_buffer.clear(); }

    // Hands the whole good frames at the front to `sink` in order; each leaves
    // the buffer before it is handed out, so a sink may feed more bytes. False
    // when a front failed its CRC and the buffer was dropped.
    bool takeFrames(const std::function<void(const KelmPacket_t &)> &sink);

private:
    QByteArray m_buffer;
};
