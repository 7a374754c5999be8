/*
 * Stands in for the relay between a configurator client and a terminal. It frames the bytes from
 * one TCP client, logs every frame, and answers list and connect requests itself from its
 * settings. Once a connect succeeds, it passes other frames to the SimulatedTerminal and sends the
 * terminal's sendBytes back to the client. A new client replaces the old one and resets the
 * framer, forwarding and the terminal's link.
 */
#include "simulatedrelay.h"

#include "simulatedterminal.h"
#include "usberrors.h"

#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstring>

namespace {
// Relay message types take the values 10 to 16, and handleFrame never forwards a type in that
// range to the terminal.
constexpr uint8_t kProbe = 10;
constexpr uint8_t kListRequest = 12;
constexpr uint8_t kList = 13;
constexpr uint8_t kConnect = 14;
constexpr uint8_t kConnectResult = 15;
constexpr uint8_t kDeviceLost = 16;
}

SimulatedRelay::SimulatedRelay(SimulatedTerminal *terminal, QObject *parent)
    : QObject(parent)
    , m_terminal(terminal ? terminal : new SimulatedTerminal(this))
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &SimulatedRelay::onNewConnection);
    // Terminal output is dropped while not forwarding. With loseBehindNext set, one answer goes
    // out with a device-lost frame appended and forwarding stops, so the flag acts only once.
    connect(m_terminal, &SimulatedTerminal::sendBytes, this, [this](const QByteArray &bytes) {
        if (!m_forwarding)
            return;
        if (!m_loseBehindNext) {
            sendToClient(bytes);
            return;
        }
        m_loseBehindNext = false;
        m_forwarding = false;
        sendToClient(bytes + SimulatedTerminal::frame(kDeviceLost, QByteArray()));
    });
    connect(m_terminal, &SimulatedTerminal::hangUpRequested, this, &SimulatedRelay::hangUp);
}

bool SimulatedRelay::listen(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 SimulatedRelay::port() const
{
    return m_server->serverPort();
}

TDeviceToConfigInfo SimulatedRelay::makeDevice(const QByteArray &first, const QByteArray &second, uint8_t tag)
{
    TDeviceToConfigInfo d;
    std::memcpy(d.firstText, first.constData(), size_t(qMin(first.size(), int(sizeof d.firstText))));
    std::memcpy(d.secondText, second.constData(), size_t(qMin(second.size(), int(sizeof d.secondText))));
    d.tag = tag;
    return d;
}

QByteArray SimulatedRelay::deviceListPayload(const QList<TDeviceToConfigInfo> &devices)
{
    QByteArray p;
    // The device count leads as two little-endian bytes, so 3 devices give 03 00.
    p.append(char(devices.size() & 0xFF)).append(char((devices.size() >> 8) & 0xFF));
    for (const TDeviceToConfigInfo &d : devices)
        p.append(d.toBytes());
    return p;
}

int SimulatedRelay::receivedCount(uint8_t type) const
{
    int n = 0;
    for (const Received &r : m_received)
        n += r.type == type ? 1 : 0;
    return n;
}

bool SimulatedRelay::clientConnected() const
{
    return m_client && m_client->state() == QAbstractSocket::ConnectedState;
}

void SimulatedRelay::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // One configurator at a time: a new link replaces the old one.
        if (m_client)
            m_client->abort();
        m_client = socket;
        m_framer.clear();
        m_forwarding = false;
        m_terminal->resetLink();
        ++m_connections;
        connect(socket, &QTcpSocket::readyRead, this, &SimulatedRelay::onClientReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // A replaced socket's disconnect only deletes that socket. Only the current client's
            // disconnect stops forwarding and emits clientDisconnected.
            if (socket == m_client) {
                m_forwarding = false;
                emit clientDisconnected();
            }
            socket->deleteLater();
        });
    }
}

void SimulatedRelay::onClientReadyRead()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    // Bytes still queued on a replaced socket are ignored.
    if (!socket || socket != m_client)
        return;
    const QByteArray bytes = socket->readAll();
    m_wire.append(bytes);
    m_framer.append(bytes);
    m_framer.takeFrames([this](const KelmPacket_t &packet) {
        // The frame passed on is rebuilt from its type and payload with SimulatedTerminal::frame,
        // rather than taken from the bytes as they arrived.
        handleFrame(packet.type, packet.usefulLoad, SimulatedTerminal::frame(packet.type, packet.usefulLoad));
    });
}

void SimulatedRelay::handleFrame(uint8_t type, const QByteArray &payload, const QByteArray &rawFrame)
{
    m_received.append(Received {type, payload});
    emit packetReceived(type);
    switch (type) {
    case kListRequest:
        if (m_answerList)
            sendToClient(SimulatedTerminal::frame(kList, m_rawList ? m_listPayload : deviceListPayload(m_devices)));
        return;
    case kConnect: {
        if (!m_answerConnect)
            return;
        // A connect succeeds only when its result payload starts with a zero byte, so an empty
        // payload fails. The terminal's link is reset either way, which drops any earlier
        // authorisation.
        const bool ok = !m_connectPayload.isEmpty() && m_connectPayload[0] == '\0';
        m_forwarding = ok;
        m_terminal->resetLink();
        sendToClient(m_beforeConfirm + SimulatedTerminal::frame(kConnectResult, m_connectPayload) + m_afterConfirm);
        return;
    }
    case kDeviceLost:
        m_forwarding = false;
        return;
    default:
        break;
    }
    if (type >= kProbe && type <= kDeviceLost)
        return;
    // Acts only while forwarding, and clearing to -1 makes it act on one request only.
    if (m_forwarding && type == m_loseInsteadOf) {
        m_loseInsteadOf = -1;
        sendDeviceLost();
        return;
    }
    if (m_forwarding)
        m_terminal->receiveBytes(rawFrame);
}

void SimulatedRelay::sendToClient(const QByteArray &bytes)
{
    if (!m_client || m_client->state() != QAbstractSocket::ConnectedState)
        return;
    // sentBytes counts only the bytes that write accepted while the client was connected.
    const qint64 written = m_client->write(bytes);
    if (written > 0)
        m_sent += written;
}

void SimulatedRelay::sendProbe()
{
    sendToClient(SimulatedTerminal::frame(kProbe, QByteArray(4, '\0')));
}

void SimulatedRelay::sendDeviceLost()
{
    m_forwarding = false;
    sendToClient(SimulatedTerminal::frame(kDeviceLost, QByteArray()));
}

void SimulatedRelay::sendRaw(const QByteArray &bytes)
{
    sendToClient(bytes);
}

QByteArray SimulatedRelay::noise(int size, quint32 seed)
{
    // Seeded, so one seed always gives the same bytes.
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

void SimulatedRelay::hangUp()
{
    m_forwarding = false;
    if (m_client)
        m_client->abort();
}
