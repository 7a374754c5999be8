// Plays the CAN firmware server on 127.0.0.1 (an ephemeral port) on a thread
// of its own: the authorisation key, the login with its session id and mode,
// the firmware list and the file, each answered chunked. Scripted faults
// replace or stall an answer; every request's raw bytes are recorded.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QThread>

struct FirmwareServerScript {
    enum Stall {
        NoStall,
        Silent,         // the stalled step gets no answer
        Trickle,        // its answer goes out a byte every trickleMs
        CloseMidAnswer, // half of its answer, then the connection is closed
        Endless,        // a file answer that never ends (bounded at 256 MiB)
    };

    // Steps: 1 authorisation key, 2 login, 3 firmware list, 4 file.
    QByteArray authKey = "0123456789abcdef0123456789abcdef01234567";
    // Any login is taken with this password, unless login names the only one.
    QByteArray password = "Hp4Rx2nB";
    QByteArray login;
    QByteArray sessionId = "sess42";
    // The login answer to a wrong digest or login: a session whose file is
    // refused, or without ";" a refusal at the login itself.
    QByteArray refusedLogin = "denied;0";
    QByteArray mode = "7";
    QByteArray firmwareList = "1;10;18;;\n";
    QByteArray firmware;
    int chunkSize = 1024;
    // Whole answers that replace the normal one of a step.
    QMap<int, QByteArray> answers;
    // Header lines, each with its CRLF, added to the normal answer of a step.
    QMap<int, QByteArray> extraHeaders;
    Stall stall = NoStall;
    int stallStep = 4;
    int trickleMs = 50;
    // The first connections are closed before anything is read.
    int closedConnections = 0;
};

class FirmwareServerCore;

class SimulatedFirmwareServer : public QObject
{
    Q_OBJECT
public:
    explicit SimulatedFirmwareServer(QObject *parent = nullptr);
    ~SimulatedFirmwareServer() override;

    // Listens on 127.0.0.1; port 0 takes an ephemeral one.
    bool start(quint16 port = 0);
    quint16 port() const { return m_port; }

    // Taken by each new connection.
    void setScript(const FirmwareServerScript &script);
    FirmwareServerScript script() const;

    // Every request received, raw, in order.
    QList<QByteArray> requests() const;
    int connectionCount() const;
    void clearRequests();

    // A body as chunks of at most chunkSize bytes, then the last chunk.
    static QByteArray chunked(const QByteArray &body, int chunkSize);
    // "HTTP/1.1 200 OK" with a chunked body and the extra header lines.
    static QByteArray answer(const QByteArray &body, int chunkSize = 1024, const QByteArray &extraHeaders = {});
    // Firmware of the given size with a pattern no two offsets near share.
    static QByteArray firmwareOfSize(int size);
    // The step a request line asks for (1-4), 0 for anything else.
    static int stepOf(const QByteArray &request);
    // A query value of a request line, percent-decoded.
    static QByteArray queryValue(const QByteArray &request, const QByteArray &name);

private:
    friend class FirmwareServerCore;
    void record(const QByteArray &request);
    void countConnection(int *index);

    QThread m_thread;
    FirmwareServerCore *m_core = nullptr;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    FirmwareServerScript m_script;
    QList<QByteArray> m_requests;
    int m_connections = 0;
};
