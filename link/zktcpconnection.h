// The relay server's TCP link as a byte connection: selects one terminal at
// the server, waits for the server's confirmation, then passes bytes on.
#pragma once

#include "kelmpacketcodec.h"
#include "zkconnectinterfaceaddsetevent.h"

#include <QObject>

class QTcpSocket;
class RequestAnswerSession;

// Default relay server address offered to the user.
extern const char *const DefaultServerAddress;

class ZkTcpConnection : public QObject, public ZkConnectInterfaceAddSetEvent
{
    Q_OBJECT
public:
    static constexpr int kDefaultReadTimeoutMs = 30000;
    static constexpr int kDefaultConnectTimeoutMs = 5000;
    static constexpr int kDefaultWriteTimeoutMs = 5000;
    // One write carries at most this many bytes; a longer frame is refused whole.
    static constexpr qint64 kMaxWrite = 65535;

    explicit ZkTcpConnection(QObject *parent = nullptr);

    uint8_t findDevice() override;
    uint8_t connectToDevice() override;
    bool isOpen() override;
    void close(bool validate) override;
    void setPortParams(const PortParameters_t &params) override;
    PortParameters_t &portParams() override;
    uint8_t connectionType() override;
    QString errorString() override;
    qint64 write(const char *data, qint64 len) override;
    QByteArray readAll() override;
    int readTimeout() override;
    void setEvent(ZkConnectEventInterface *event) override;

    // The read time-out also bounds the wait for the server's confirmation.
    void setReadTimeout(int ms) { m_readTimeout = ms; }
    void setConnectTimeout(int ms) { m_connectTimeout = ms; }
    void setWriteTimeout(int ms) { m_writeTimeout = ms; }

    // The confirmation wait's frame loop over bytes from the server: true once
    // the confirmation is taken. Public so that tests and fuzzers feed it.
    bool takeConfirmation(const QByteArray &bytes);
    void resetConfirmation();
    bool confirmed() const { return m_confirmed; }
    QByteArray confirmationPayload() const { return m_confirmPayload; }
    // What followed the confirmation, kept for the packet adapter.
    QByteArray bytesAfterConfirmation() const { return m_pending; }

private slots:
    void onReadyRead();

private:
    qint64 writeTcpData(const char *data, qint64 len);
    uint8_t failFind();
    // The server closed or reset the socket.
    void onSocketGone();

    KelmPacketCodec m_codec;
    RequestAnswerSession *m_session = nullptr;
    QString m_ownError;
    ZkConnectEventInterface *m_event = nullptr;
    QTcpSocket *m_socket = nullptr;
    PortParameters_t m_params;

    bool m_confirmed = false;
    // A terminal is selected and its link is up: losing the socket now is a lost link.
    bool m_linkUp = false;
    // Our own close or abort: the socket's signals report nothing then.
    bool m_closing = false;
    QByteArray m_confirmPayload;
    // Bytes that followed the confirmation in the same read, for the sink.
    QByteArray m_pending;
    int m_readTimeout = kDefaultReadTimeoutMs;
    int m_connectTimeout = kDefaultConnectTimeoutMs;
    int m_writeTimeout = kDefaultWriteTimeoutMs;
};
