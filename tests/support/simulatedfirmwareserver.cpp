/*
 * Serves a scripted HTTP firmware exchange from a thread of its own. SimulatedFirmwareServer keeps
 * the script, the request log and the connection count under one mutex. FirmwareServerCore is
 * moved to the server thread, where it accepts sockets and reads them. Each connection takes a
 * copy of the script, splits incoming bytes into requests at each blank line, records them and
 * answers each by its step, applying any scripted replacement or stall. The destructor ends the
 * thread, and the thread's end deletes the core and its sockets.
 */
#include "simulatedfirmwareserver.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// The endless answer stops growing after 256 MiB in total and keeps at most 256 KiB queued in the
// socket at once.
constexpr qint64 EndlessBound = 256LL * 1024 * 1024;
constexpr qint64 EndlessInFlight = 256 * 1024;

struct Connection {
    QByteArray in;
    bool authorised = false;
    QByteArray trickle;
    QTimer *trickleTimer = nullptr;
    qint64 endlessSent = 0;
    bool endless = false;
};

} // namespace

// Lives on the server's thread: the listening socket and its connections.
class FirmwareServerCore : public QObject
{
public:
    explicit FirmwareServerCore(SimulatedFirmwareServer *owner) : m_owner(owner) {}

    bool listen(quint16 port)
    {
        m_server = new QTcpServer(this);
        QObject::connect(m_server, &QTcpServer::newConnection, this, [this] {
            // Drains every pending connection, because one newConnection signal can stand for
            // several.
            while (QTcpSocket *s = m_server->nextPendingConnection())
                accept(s);
        });
        return m_server->listen(QHostAddress::LocalHost, port);
    }
    quint16 port() const { return m_server->serverPort(); }

private:
    void accept(QTcpSocket *socket)
    {
        int index = 0;
        // The index starts at 1 and counts connections since the last clearRequests. With
        // closedConnections at 2, the first two are aborted and the third is served.
        m_owner->countConnection(&index);
        // The script is copied once per connection, so setScript affects only connections accepted
        // after it.
        const FirmwareServerScript script = m_owner->script();
        socket->setParent(this);
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        if (index <= script.closedConnections) {
            socket->abort();
            return;
        }
        // Both lambdas share this state, so the read buffer and the stall state last as long as
        // either lambda does.
        auto state = std::make_shared<Connection>();
        QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket, state, script] {
            state->in += socket->readAll();
            // A request ends at each CRLF CRLF. One read holding two requests answers both, and a
            // partial request waits in state->in for more bytes.
            for (int end; (end = state->in.indexOf("\r\n\r\n")) >= 0;) {
                const QByteArray request = state->in.left(end + 4);
                state->in.remove(0, end + 4);
                m_owner->record(request);
                respond(socket, *state, script, request);
            }
        });
        QObject::connect(socket, &QIODevice::bytesWritten, socket, [this, socket, state, script] {
            if (state->endless)
                feedEndless(socket, *state, script);
        });
    }

    QByteArray body(Connection &state, const FirmwareServerScript &script, int step, const QByteArray &request)
    {
        switch (step) {
        case 1:
            return script.authKey;
        case 2: {
            const QByteArray login = SimulatedFirmwareServer::queryValue(request, "login");
            // The expected auth value is the hex SHA-1 of login, authKey and password joined
            // together. A wrong login or a wrong digest leaves the connection unauthorised, so a
            // later file request gets "access denied".
            const QByteArray expected =
                    QCryptographicHash::hash(login + script.authKey + script.password, QCryptographicHash::Sha1)
                            .toHex();
            state.authorised = (script.login.isEmpty() || login == script.login) &&
                    SimulatedFirmwareServer::queryValue(request, "auth") == expected;
            return state.authorised ? script.sessionId + ';' + script.mode : script.refusedLogin;
        }
        case 3:
            return script.firmwareList;
        case 4:
            return state.authorised ? script.firmware : QByteArray("access denied");
        default:
            return QByteArray();
        }
    }

    void respond(QTcpSocket *socket, Connection &state, const FirmwareServerScript &script, const QByteArray &request)
    {
        const int step = SimulatedFirmwareServer::stepOf(request);
        // A scripted whole answer replaces the built one and skips body entirely, so it leaves
        // authorised unchanged.
        const QByteArray text = script.answers.contains(step)
                ? script.answers.value(step)
                : SimulatedFirmwareServer::answer(body(state, script, step, request), script.chunkSize,
                                                  script.extraHeaders.value(step));
        // Only the answer of stallStep stalls; every other step is written at once.
        if (script.stall == FirmwareServerScript::NoStall || step != script.stallStep) {
            socket->write(text);
            return;
        }
        switch (script.stall) {
        case FirmwareServerScript::Silent:
        case FirmwareServerScript::NoStall:
            return;
        case FirmwareServerScript::Trickle:
            state.trickle += text;
            // One timer per connection sends one byte per tick. Later stalled answers on the same
            // connection join the same queue behind the first.
            if (!state.trickleTimer) {
                state.trickleTimer = new QTimer(socket);
                QObject::connect(state.trickleTimer, &QTimer::timeout, socket, [socket, &state] {
                    if (state.trickle.isEmpty())
                        return;
                    socket->write(state.trickle.left(1));
                    state.trickle.remove(0, 1);
                });
                state.trickleTimer->start(script.trickleMs);
            }
            return;
        case FirmwareServerScript::CloseMidAnswer:
            // For example, a 300-byte answer sends its first 150 bytes before the close.
            socket->write(text.left(text.size() / 2));
            socket->disconnectFromHost();
            return;
        case FirmwareServerScript::Endless:
            // Only the header goes out here; the chunks come from feedEndless, now and on each
            // bytesWritten.
            socket->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
            state.endless = true;
            feedEndless(socket, state, script);
            return;
        }
    }

    void feedEndless(QTcpSocket *socket, Connection &state, const FirmwareServerScript &script)
    {
        // chunked ends with the 5-byte last chunk "0\r\n\r\n". Chopping it off leaves a single
        // data chunk with no end marker, so repeating it never finishes the body.
        const QByteArray chunk = SimulatedFirmwareServer::chunked(QByteArray(script.chunkSize, 'E'), script.chunkSize)
                                         .chopped(5);
        // Refills until 256 KiB wait to be written or the 256 MiB bound is reached. bytesWritten
        // calls back here as the queue drains.
        while (socket->bytesToWrite() < EndlessInFlight && state.endlessSent < EndlessBound) {
            socket->write(chunk);
            state.endlessSent += chunk.size();
        }
    }

    SimulatedFirmwareServer *m_owner;
    QTcpServer *m_server = nullptr;
};

SimulatedFirmwareServer::SimulatedFirmwareServer(QObject *parent)
    : QObject(parent)
{
    // Gives the file step 4096 bytes of content before any setScript is called.
    m_script.firmware = firmwareOfSize(4096);
}

SimulatedFirmwareServer::~SimulatedFirmwareServer()
{
    // The finished signal, emitted as the thread ends, deletes the core on that thread. The wait
    // keeps the destructor from returning before that happens.
    m_thread.quit();
    m_thread.wait();
}

bool SimulatedFirmwareServer::start(quint16 port)
{
    // A second start returns false and keeps the first listener.
    if (m_core)
        return false;
    m_thread.start();
    m_core = new FirmwareServerCore(this);
    m_core->moveToThread(&m_thread);
    // Deleted on its own thread as the thread ends, with its connections.
    connect(&m_thread, &QThread::finished, m_core, &QObject::deleteLater);
    bool ok = false;
    // Blocks until listen has run on the server thread, so ok and m_port are set by the time this
    // returns.
    QMetaObject::invokeMethod(m_core, [this, port, &ok] {
        ok = m_core->listen(port);
        m_port = m_core->port();
    }, Qt::BlockingQueuedConnection);
    return ok;
}

void SimulatedFirmwareServer::setScript(const FirmwareServerScript &script)
{
    QMutexLocker lock(&m_mutex);
    m_script = script;
}

FirmwareServerScript SimulatedFirmwareServer::script() const
{
    QMutexLocker lock(&m_mutex);
    return m_script;
}

QList<QByteArray> SimulatedFirmwareServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

int SimulatedFirmwareServer::connectionCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_connections;
}

void SimulatedFirmwareServer::clearRequests()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
    // Also resets the connection count, so closedConnections counts again from the next
    // connection.
    m_connections = 0;
}

void SimulatedFirmwareServer::record(const QByteArray &request)
{
    QMutexLocker lock(&m_mutex);
    m_requests.append(request);
}

void SimulatedFirmwareServer::countConnection(int *index)
{
    QMutexLocker lock(&m_mutex);
    *index = ++m_connections;
}

QByteArray SimulatedFirmwareServer::chunked(const QByteArray &body, int chunkSize)
{
    QByteArray out;
    // For example, 2500 bytes with chunkSize 1024 give chunks headed "400", "400" and "1c4". An
    // empty body gives only the last chunk.
    for (int at = 0; at < body.size(); at += chunkSize) {
        const QByteArray part = body.mid(at, chunkSize);
        out += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
    }
    return out + "0\r\n\r\n";
}

QByteArray SimulatedFirmwareServer::answer(const QByteArray &body, int chunkSize, const QByteArray &extraHeaders)
{
    // extraHeaders is placed before Transfer-Encoding, so each of its lines must end in its own
    // CRLF.
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n" + extraHeaders + "Transfer-Encoding: chunked\r\n\r\n" +
           chunked(body, chunkSize);
}

QByteArray SimulatedFirmwareServer::firmwareOfSize(int size)
{
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i)
        out[i] = char((i * 131 + (i >> 8) * 7 + 0x3C) & 0xFF);
    return out;
}

int SimulatedFirmwareServer::stepOf(const QByteArray &request)
{
    if (request.startsWith("GET /authorization.php?"))
        return request.left(request.indexOf("\r\n")).contains("&auth=") ? 2 : 1;
    if (request.startsWith("GET /getuserdata.php?"))
        return 3;
    if (request.startsWith("GET /getupgradefile.php?"))
        return 4;
    return 0;
}

QByteArray SimulatedFirmwareServer::queryValue(const QByteArray &request, const QByteArray &name)
{
    const QByteArray line = request.left(request.indexOf("\r\n"));
    const int q = line.indexOf('?');
    const int end = line.lastIndexOf(' ');
    // Handles a request line that has no query, or no space before the version.
    if (q < 0 || end < q)
        return QByteArray();
    for (const QByteArray &pair : line.mid(q + 1, end - q - 1).split('&')) {
        // The name must match a whole key, so "auth" does not take "authkey=...". A value such as
        // "a%20b" comes back as "a b".
        if (pair.startsWith(name + '='))
            return QByteArray::fromPercentEncoding(pair.mid(name.size() + 1));
    }
    return QByteArray();
}
