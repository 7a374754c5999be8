/*
 * Wraps a byte connection switcher as a packet link: outgoing packets are framed by the codec and
 * written whole, and incoming bytes are fed to the codec on the switcher's readyDataRead, with
 * whole packets piling up in a list until taken. A timer bounds how long a partial frame may wait
 * for its rest; when it fires, the buffered bytes are dropped. waitPackets spins the event loop
 * until a packet arrives or a limit runs out, so callers block without a thread of their own.
 * findDevice and connectToDevice clear what was received before reaching the switcher.
 */
#include "kelmpacketadapter.h"

#include "eventwait.h"
#include "zkconnectionswitcher.h"

#include <QTimer>

KelmPacketAdapter::KelmPacketAdapter(QObject *parent)
    : QObject(parent)
    , m_rxTimer(new QTimer(this))
    , m_switcher(new ZkConnectionSwitcher(this))
{
    // Direct connections run these slots at once in the emitting thread, so packets are in the
    // list before the switcher's emit returns.
    connect(m_switcher, &ZkConnectionSwitcher::readyDataRead, this, &KelmPacketAdapter::onReadyDataRead,
            Qt::DirectConnection);
    connect(m_switcher, &ZkConnectionSwitcher::linkLost, this, &KelmPacketAdapter::linkLost, Qt::DirectConnection);
    connect(m_rxTimer, &QTimer::timeout, this, &KelmPacketAdapter::onInRxPacketTimout, Qt::DirectConnection);
    // The partial-frame bound starts out as the switcher's read timeout; setRxTimeout and
    // waitPackets change it later.
    m_rxTimer->setInterval(m_switcher->readTimeout());
}

void KelmPacketAdapter::clearReceived()
{
    // Bytes or packets of an earlier link must not be taken for answers on this one.
    m_rxTimer->stop();
    m_codec.clearReceived();
    m_packets.clear();
}

uint8_t KelmPacketAdapter::findDevice()
{
    clearReceived();
    return m_switcher->findDevice();
}

uint8_t KelmPacketAdapter::connectToDevice()
{
    clearReceived();
    return m_switcher->connectToDevice();
}

bool KelmPacketAdapter::isOpen()
{
    return m_switcher->isOpen();
}

void KelmPacketAdapter::close(bool validate)
{
    m_switcher->close(validate);
}

void KelmPacketAdapter::setPortParams(const PortParameters_t &params)
{
    m_switcher->setPortParams(params);
}

PortParameters_t &KelmPacketAdapter::portParams()
{
    return m_switcher->portParams();
}

uint8_t KelmPacketAdapter::connectionType()
{
    return m_switcher->connectionType();
}

int KelmPacketAdapter::lastErrorCode()
{
    return 0;
}

QString KelmPacketAdapter::errorStringFor(int32_t)
{
    return m_switcher->errorString();
}

QString KelmPacketAdapter::errorString()
{
    return m_switcher->errorString();
}

bool KelmPacketAdapter::write(const KelmPacket_t &packet)
{
    // buildFrame appends, so the old frame is cleared first to leave exactly one.
    m_codec.txFrame.clear();
    m_codec.buildFrame(packet.type, packet.usefulLoad);
    const QByteArray frame = m_codec.txFrame;
    // True only when the switcher reports every byte of the frame written; a short write counts as
    // failure.
    return m_switcher->write(frame.constData(), frame.size()) == frame.size();
}

bool KelmPacketAdapter::write(const QList<KelmPacket_t> &packets)
{
    // Stops at the first packet not written whole; the packets before it are already sent.
    for (const KelmPacket_t &packet : packets) {
        if (!write(packet))
            return false;
    }
    return true;
}

QList<KelmPacket_t> KelmPacketAdapter::takePackets()
{
    QList<KelmPacket_t> out;
    // Swapping hands over all packets and leaves the list empty in one step.
    out.swap(m_packets);
    return out;
}

QList<KelmPacket_t> KelmPacketAdapter::takePackets(const QList<uint8_t> &types)
{
    QList<KelmPacket_t> out;
    // Matching packets leave in arrival order, and the rest stay queued in order: a queue of types
    // 2, 4, 2 with types {2} gives both type-2 packets and keeps the 4.
    for (auto it = m_packets.begin(); it != m_packets.end();) {
        if (types.contains(it->type)) {
            out.append(*it);
            it = m_packets.erase(it);
        } else {
            ++it;
        }
    }
    return out;
}

bool KelmPacketAdapter::waitPackets(int rxIntervalMs, int timeoutMs, uint8_t type)
{
    // Any packet already held ends the wait at once with true, whatever its type.
    if (!m_packets.isEmpty())
        return true;
    // The partial-frame bound is set to rxIntervalMs only for this wait and put back afterwards.
    const int savedInterval = m_rxTimer->interval();
    m_rxTimer->setInterval(rxIntervalMs);
    m_rxTimer->stop();
    m_rxTimer->start();
    m_abortWait = false;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, this, [this] { m_abortWait = true; }, Qt::DirectConnection);
    // A negative timeoutMs starts no limit, so only an arriving packet ends the wait.
    if (timeoutMs >= 0)
        limit.start(timeoutMs);

    // Returns as soon as the list holds any packet, of any type, or the limit fires.
    EventWait::processEventsUntil([this] { return m_abortWait || !m_packets.isEmpty(); });
    bool found = false;
    for (const KelmPacket_t &packet : qAsConst(m_packets)) {
        // Type 255 accepts any packet; otherwise true needs at least one held packet of that type.
        // Packets of other types stay in the list either way.
        if (type == 255 || packet.type == type)
            found = true;
    }
    limit.stop();
    m_rxTimer->stop();
    m_rxTimer->setInterval(savedInterval);
    return found;
}

int KelmPacketAdapter::getSizeOfPacket(uint16_t payloadLength)
{
    return KelmPacketCodec::getSizeOfPacket(payloadLength);
}

int KelmPacketAdapter::readTimeout()
{
    return m_switcher->readTimeout();
}

void KelmPacketAdapter::setConnectionType(uint8_t kind)
{
    m_switcher->setConnectionType(kind);
}

void KelmPacketAdapter::setRxTimeout(int ms)
{
    m_rxTimer->setInterval(ms);
}

void KelmPacketAdapter::restartRxTimer()
{
    m_rxTimer->stop();
    m_rxTimer->start();
}

void KelmPacketAdapter::onReadyDataRead()
{
    const QByteArray bytes = m_switcher->readAll();
    // An empty read with nothing buffered means the device sent nothing, reported as NoAnswer
    // rather than waited for.
    if (bytes.isEmpty() && m_codec.receivedSize() == 0) {
        m_rxTimer->stop();
        emit rxPacketErr(NoAnswer);
        return;
    }
    m_codec.appendReceived(bytes);
    // A bad frame is told after the packets of this read: the codec goes on behind it.
    const KelmPacketCodec::Taken taken = m_codec.takeFrames([this](const KelmPacket_t &packet) {
        m_packets.append(packet);
        return true;
    });
    // Leftover bytes are a frame still arriving: the bound restarts with each read that brings
    // more and stops once nothing is pending.
    if (m_codec.receivedSize() > 0)
        restartRxTimer();
    else
        m_rxTimer->stop();
    // Fires whenever packets are held, including ones from earlier reads not yet taken.
    if (!m_packets.isEmpty())
        emit readyPacketsRead();
    if (taken.badFrames > 0)
        emit rxPacketErr(RecvCrcError);
}

void KelmPacketAdapter::onInRxPacketTimout()
{
    // The partial frame took too long; its bytes are dropped so the next frame is searched for in
    // fresh data.
    m_codec.clearReceived();
    m_rxTimer->stop();
}
