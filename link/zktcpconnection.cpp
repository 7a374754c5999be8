/*
 * Connects to the relay server over TCP and turns it into a byte connection for one terminal.
 * connectToDevice opens the socket inside a nested event loop bounded by the connect time-out.
 * findDevice then sends the relay connect request and waits on a request/answer session, which
 * onReadyRead closes through takeConfirmation. Bytes that arrived along with the confirmation sit
 * in m_pending until readAll hands them out ahead of the socket's own. m_closing mutes the
 * socket-loss handler during the object's own closes, and m_linkUp decides whether a loss reaches
 * the event sink as a lost link.
 */
#include "zktcpconnection.h"

#include "kelmpackettype.h"
#include "linklog.h"
#include "relaymessages.h"
#include "requestanswersession.h"
#include "usberrors.h"
#include "zkconnecteventinterface.h"

#include <QDebug>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

const char *const DefaultServerAddress = "127.0.0.1";

namespace {
const char *const kOpenFailed = "ERROR[tcpSocket-connectToDevice] Сокет не удалось открыть";
const char *const kSocketClosed = "[ZkTcpConnection::writeTcpData] Сокет закрыт!";
const char *const kSendFailed = "[CConfiguratorHandlerPort::writeTcpData] Не удалось отправить данные по TCP";
const char *const kSelectFailed = "[CConfiguratorHandlerPort::findDevice] Не удалось подключиться к устройству";
const char *const kNoConfirmation
    = "[CConfiguratorHandlerPort::findDevice] Не удалось получить подтверждение сервера о подключении к устройству";
}

ZkTcpConnection::ZkTcpConnection(QObject *parent)
    : QObject(parent)
    , m_session(new RequestAnswerSession(this))
    , m_socket(new QTcpSocket(this))
{
    // Direct connections run these handlers at once in the emitting thread, so they also fire
    // inside the nested event loops of connectToDevice and writeTcpData.
    connect(m_socket, &QTcpSocket::readyRead, this, &ZkTcpConnection::onReadyRead, Qt::DirectConnection);
    connect(m_socket, &QAbstractSocket::disconnected, this, &ZkTcpConnection::onSocketGone, Qt::DirectConnection);
    // An error while still connected is not treated as a loss. A refused connect attempt also
    // lands in onSocketGone, which returns early there because no session is open and the link is
    // not up.
    connect(m_socket, &QAbstractSocket::errorOccurred, this,
            [this] {
                if (m_socket->state() != QAbstractSocket::ConnectedState)
                    onSocketGone();
            },
            Qt::DirectConnection);
}

void ZkTcpConnection::onSocketGone()
{
    if (m_closing)
        return;
    // Still waiting for the server's confirmation: that wait ends now, the
    // find fails as it would without an answer.
    if (m_session->isSessionOpen(RequestAnswerSession::CONNECT_CONFIRM_SESSION)) {
        // The signal wakes whatever waits on this session; m_confirmed stays false, so findDevice
        // takes its no-confirmation path.
        m_session->closeSession(RequestAnswerSession::CONNECT_CONFIRM_SESSION);
        emit m_session->onCloseSession(RequestAnswerSession::CONNECT_CONFIRM_SESSION);
        return;
    }
    // Until findDevice marks the link up, a lost socket is never reported as a lost link.
    if (!m_linkUp)
        return;
    m_linkUp = false;
    // A socket the server closed stays open as a device; close it, as the
    // serial port closes on a vanished device.
    m_closing = true;
    if (m_socket->isOpen())
        m_socket->close();
    m_closing = false;
    // Held bytes belong to the dead link and must not be delivered after a reconnect.
    m_pending.clear();
    if (m_event)
        m_event->linkLostEvent();
}

uint8_t ZkTcpConnection::connectToDevice()
{
    // Drops any earlier socket and its held bytes first; m_closing keeps the signals from this
    // close and abort out of onSocketGone.
    m_linkUp = false;
    m_closing = true;
    if (m_socket->isOpen())
        m_socket->close();
    m_socket->abort();
    m_closing = false;
    m_pending.clear();

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool finished = false;
    // `finished` records that the socket answered before exec. connected or errorOccurred can fire
    // inside connectToHost itself, and then the loop must not start, because only the timer would
    // quit it.
    auto finish = [&] {
        if (finished)
            return;
        finished = true;
        if (loop.isRunning())
            loop.quit();
    };
    // The timer quits the loop without setting `finished`; the socket state checked below decides
    // the outcome either way.
    const auto c1 = connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit, Qt::DirectConnection);
    const auto c2 = connect(m_socket, &QTcpSocket::connected, this, finish, Qt::DirectConnection);
    const auto c3 = connect(m_socket, &QAbstractSocket::errorOccurred, this, finish, Qt::DirectConnection);
    timer.start(m_connectTimeout);
    m_socket->connectToHost(m_params.serverAddress, m_params.serverPort, QIODevice::ReadWrite,
                            QAbstractSocket::AnyIPProtocol);
    if (!finished)
        loop.exec();
    // The lambdas capture locals by reference, so these connections must go before the frame
    // returns, or a later signal would touch dead variables.
    disconnect(c1);
    disconnect(c2);
    disconnect(c3);

    // A refused attempt leaves the socket open as a device; only the connected
    // state means the server is there.
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        return 0;
    m_ownError = QString::fromUtf8(kOpenFailed);
    m_closing = true;
    m_socket->abort();
    // abort() leaves an unconnected socket's open mode alone.
    if (m_socket->isOpen())
        m_socket->close();
    m_closing = false;
    // Failure is 1 and success 0, not the EKelm codes; findDevice turns this into
    // EKelm_connect_error.
    return 1;
}

// Returns the byte count once the socket reports bytesWritten. It returns 0 with the send-failed
// text when write fails, when errorOccurred fires, or when the write time-out passes with neither
// signal.
qint64 ZkTcpConnection::writeTcpData(const char *data, qint64 len)
{
    if (!m_socket->isOpen()) {
        m_ownError = QString::fromUtf8(kSocketClosed);
        return 0;
    }
    m_ownError.clear();

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool finished = false;
    bool failed = false;
    auto finish = [&](bool failure) {
        if (finished)
            return;
        finished = true;
        failed = failure;
        if (loop.isRunning())
            loop.quit();
    };
    const auto c1 = connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit, Qt::DirectConnection);
    const auto c2 = connect(m_socket, &QTcpSocket::bytesWritten, this, [&] { finish(false); }, Qt::DirectConnection);
    const auto c3 = connect(m_socket, &QAbstractSocket::errorOccurred, this, [&] { finish(true); },
                            Qt::DirectConnection);
    timer.start(m_writeTimeout);
    const qint64 written = m_socket->write(data, len);
    if (written < 0)
        finish(true);
    // bytesWritten comes from the event loop, so normally the loop runs until it or the timer ends
    // it.
    if (!finished)
        loop.exec();
    disconnect(c1);
    disconnect(c2);
    disconnect(c3);

    if (!finished || failed) {
        m_ownError = QString::fromUtf8(kSendFailed);
        return 0;
    }
    return written;
}

// Shared exit for a failed find: drops the confirmation session and closes without sending the
// device-lost frame.
uint8_t ZkTcpConnection::failFind()
{
    m_session->closeSession(RequestAnswerSession::CONNECT_CONFIRM_SESSION);
    m_session->forgetSession(RequestAnswerSession::CONNECT_CONFIRM_SESSION);
    if (m_socket->isOpen())
        close(false);
    return EKelm_connect_error;
}

uint8_t ZkTcpConnection::findDevice()
{
    // A nested call must not reconnect: that would kill the outer wait's socket.
    if (m_session->isSessionOpen(RequestAnswerSession::CONNECT_CONFIRM_SESSION))
        return EKelm_connect_error;
    if (connectToDevice() != 0)
        return EKelm_connect_error;

    // The session opens before the request goes out. A reply that arrives during the write's
    // nested loop is then already routed by onReadyRead to takeConfirmation and not to the event
    // sink.
    m_session->openSession(RequestAnswerSession::CONNECT_CONFIRM_SESSION, readTimeout());
    m_confirmed = false;
    m_confirmPayload.clear();
    // Clearing the codec's buffers keeps a partial frame from an earlier attempt from joining this
    // attempt's bytes.
    m_codec.txFrame.clear();
    m_codec.clearReceived();
    m_pending.clear();

    const KelmPacket_t request = relayConnectRequest(m_params.deviceInfo);
    m_codec.buildFrame(request.type, request.usefulLoad);
    const QByteArray frame = m_codec.txFrame;
    // A short or failed write, which writeTcpData reports as 0, fails the find.
    if (write(frame.constData(), frame.size()) < frame.size()) {
        m_ownError = QString::fromUtf8(kSelectFailed);
        return failFind();
    }

    // Waits until takeConfirmation, onSocketGone or the read time-out closes the session.
    m_session->waitWhileOpen(RequestAnswerSession::CONNECT_CONFIRM_SESSION);
    m_session->forgetSession(RequestAnswerSession::CONNECT_CONFIRM_SESSION);

    // Still false when the wait ended by time-out or by the socket going away.
    if (!m_confirmed) {
        m_ownError = QString::fromUtf8(kNoConfirmation);
        return failFind();
    }
    uint8_t result = EKelm_connect_error;
    if (!relayReadConnectResult(m_confirmPayload, result)) {
        qCCritical(lcLink).noquote() << tr("Why we have been received packet with usefulLoad == 0? ");
        return failFind();
    }
    // A refusal from the server goes back to the caller as it came, and the socket closes without
    // the device-lost frame.
    if (result != EKelm_connect_ok) {
        close(false);
        return result;
    }
    m_linkUp = true;
    // Bytes that arrived with the confirmation raised no readyRead of their own, so the sink is
    // told now and collects them through readAll.
    if (!m_pending.isEmpty() && m_event)
        m_event->readyReadEvent();
    return EKelm_connect_ok;
}

bool ZkTcpConnection::isOpen()
{
    return m_socket->isOpen();
}

void ZkTcpConnection::close(bool validate)
{
    // Cleared first, so the disconnected signal from a deliberate close is never reported as a
    // lost link.
    m_linkUp = false;
    if (!m_socket->isOpen())
        return;
    m_closing = true;
    // With `validate` the server is told the device is lost, and the frame gets up to the write
    // time-out to leave before the socket closes.
    if (validate) {
        const QByteArray frame = relayDeviceLostFrame();
        writeTcpData(frame.constData(), frame.size());
        if (m_socket->bytesToWrite() > 0)
            m_socket->waitForBytesWritten(m_writeTimeout);
    }
    m_socket->close();
    m_closing = false;
    m_pending.clear();
}

void ZkTcpConnection::setPortParams(const PortParameters_t &params)
{
    m_params = params;
}

PortParameters_t &ZkTcpConnection::portParams()
{
    return m_params;
}

uint8_t ZkTcpConnection::connectionType()
{
    // 2 identifies the TCP link; the USB connection answers 1.
    return 2;
}

QString ZkTcpConnection::errorString()
{
    // Either part may be empty; the socket's text comes first even when the failure was the
    // object's own.
    return m_socket->errorString() + QLatin1Char('\n') + m_ownError;
}

qint64 ZkTcpConnection::write(const char *data, qint64 len)
{
    if (!m_socket->isOpen())
        return 0;
    // A frame over kMaxWrite is refused whole: nothing is sent and it counts as a send failure.
    if (len > kMaxWrite) {
        m_ownError = QString::fromUtf8(kSendFailed);
        return 0;
    }
    return writeTcpData(data, len);
}

QByteArray ZkTcpConnection::readAll()
{
    if (!m_socket->isOpen())
        return QByteArray();
    QByteArray out;
    // The swap empties m_pending, so held bytes are returned once and always ahead of later socket
    // bytes, keeping the stream's order.
    out.swap(m_pending);
    out.append(m_socket->readAll());
    return out;
}

int ZkTcpConnection::readTimeout()
{
    return m_readTimeout;
}

void ZkTcpConnection::setEvent(ZkConnectEventInterface *event)
{
    m_event = event;
}

void ZkTcpConnection::onReadyRead()
{
    // While the confirmation wait is open, incoming bytes feed the frame loop instead of the sink.
    if (!m_session->isSessionOpen(RequestAnswerSession::CONNECT_CONFIRM_SESSION)) {
        if (m_event)
            m_event->readyReadEvent();
        return;
    }
    takeConfirmation(m_socket->readAll());
}

bool ZkTcpConnection::takeConfirmation(const QByteArray &bytes)
{
    // Several frames may share one read: the confirmation is the first frame of
    // its types, and what follows it is kept for the packet adapter.
    m_codec.appendReceived(bytes);
    bool taken = false;
    m_codec.takeFrames([this, &taken](const KelmPacket_t &packet) {
        if (packet.type != PKT_RELAY_CONNECT_RESULT && packet.type != PKT_AUTH_ANSWER)
            return true;
        taken = true;
        m_confirmPayload = packet.usefulLoad;
        return false;
    });
    // Without a confirmation frame the received bytes stay in the codec, so a frame split across
    // reads is completed by the next call.
    if (!taken)
        return false;
    m_confirmed = true;
    // The codec's leftover after the confirmation frame becomes m_pending; a confirmation and a
    // data frame in one read leave the data frame here.
    m_pending = m_codec.received();
    m_codec.clearReceived();
    m_session->closeSession(RequestAnswerSession::CONNECT_CONFIRM_SESSION);
    emit m_session->onCloseSession(RequestAnswerSession::CONNECT_CONFIRM_SESSION);
    return true;
}

void ZkTcpConnection::resetConfirmation()
{
    // Resets only the confirmation state; the session and the socket are left as they are.
    m_confirmed = false;
    m_confirmPayload.clear();
    m_codec.clearReceived();
    m_pending.clear();
}
