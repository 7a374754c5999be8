// Plays a relay server on 127.0.0.1: answers the device-list and connect
// messages, probes, reports a lost terminal, and once a terminal is chosen
// passes the device packets to and from one simulated terminal.
#pragma once

#include "frontframer.h"
#include "tdevicetoconfiginfo.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

class QTcpServer;
class QTcpSocket;
class SimulatedTerminal;

class SimulatedRelay : public QObject
{
    Q_OBJECT
public:
    // Without a terminal given, one of its own is created.
    explicit SimulatedRelay(SimulatedTerminal *terminal = nullptr, QObject *parent = nullptr);

    // Port 0 picks a free one.
    bool listen(quint16 port = 0);
    quint16 port() const;
    SimulatedTerminal *terminal() const { return m_terminal; }

    void setDevices(const QList<TDeviceToConfigInfo> &devices) { m_devices = devices; }
    // Replaces the built list payload, for malformed lists.
    void setDeviceListPayload(const QByteArray &payload) { m_listPayload = payload; m_rawList = true; }
    void setAnswerDeviceList(bool answer) { m_answerList = answer; }
    void setConnectResult(uint8_t result) { m_connectPayload = QByteArray(1, char(result)); }
    void setConnectResultPayload(const QByteArray &payload) { m_connectPayload = payload; }
    void setAnswerConnect(bool answer) { m_answerConnect = answer; }
    // Sent in the same segment as the confirmation: before it and after it.
    void setBeforeConfirmation(const QByteArray &bytes) { m_beforeConfirm = bytes; }
    void setAfterConfirmation(const QByteArray &bytes) { m_afterConfirm = bytes; }

    void sendProbe();
    void sendDeviceLost();
    // The terminal's next answer goes out with "device lost" right behind it,
    // in one write, so both arrive in one read.
    void loseDeviceBehindNextAnswer() { m_loseBehindNext = true; }
    // The client's next request of this packet type never reaches the
    // terminal: "device lost" is its answer.
    void loseDeviceInsteadOfNext(uint8_t requestType) { m_loseInsteadOf = requestType; }
    void sendRaw(const QByteArray &bytes);
    // Bytes of every value, as a disturbed line gives them; the same for one seed.
    static QByteArray noise(int size, quint32 seed = 1);
    // Drops every client link.
    void hangUp();

    static TDeviceToConfigInfo makeDevice(const QByteArray &first, const QByteArray &second, uint8_t tag = 0);
    static QByteArray deviceListPayload(const QList<TDeviceToConfigInfo> &devices);

    // What the clients sent, every frame in order, and the raw bytes.
    struct Received {
        uint8_t type = 0;
        QByteArray payload;
    };
    const QList<Received> &received() const { return m_received; }
    int receivedCount(uint8_t type) const;
    QByteArray wire() const { return m_wire; }
    // How many bytes went to the clients.
    qint64 sentBytes() const { return m_sent; }
    int connectionCount() const { return m_connections; }
    bool forwarding() const { return m_forwarding; }
    bool clientConnected() const;

signals:
    void packetReceived(uint8_t type);
    void clientDisconnected();

private:
    void onNewConnection();
    void onClientReadyRead();
    void handleFrame(uint8_t type, const QByteArray &payload, const QByteArray &rawFrame);
    void sendToClient(const QByteArray &bytes);

    SimulatedTerminal *m_terminal = nullptr;
    QTcpServer *m_server = nullptr;
    QPointer<QTcpSocket> m_client;
    FrontFramer m_framer;
    QList<TDeviceToConfigInfo> m_devices;
    QByteArray m_listPayload;
    bool m_rawList = false;
    bool m_answerList = true;
    QByteArray m_connectPayload = QByteArray(1, '\0');
    bool m_answerConnect = true;
    QByteArray m_beforeConfirm;
    QByteArray m_afterConfirm;
    bool m_forwarding = false;
    bool m_loseBehindNext = false;
    int m_loseInsteadOf = -1;
    QList<Received> m_received;
    QByteArray m_wire;
    qint64 m_sent = 0;
    int m_connections = 0;
};
