// Can_loader: fetches the CAN processor's firmware from the CAN firmware
// server over one plain HTTP/1.1 connection (log in, list, download). The
// socket runs on its signals; every wait is a local event loop with a
// time-out, so the calling thread keeps processing events.
#pragma once

#include "ecanloaderresult.h"
#include "tcanstate.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QEventLoop;
class QIODevice;
class QTcpSocket;

class Can_loader : public QObject {
public:
    static constexpr int RequestBufferSize = 1048576;
    static constexpr int CookieLineCapacity = 4096;
    // The upload carries 65535 chunks of 485 bytes at the default buffer size.
    static constexpr qint64 DefaultDownloadCap = 16 * 1024 * 1024;
    static constexpr int LoginCapacity = 200;
    static constexpr int PasswordCapacity = 100;

    struct Timeouts {
        int connectMs = 5000;
        int sendMs = 5000;
        int readMs = 3000;
        // The whole of one downloadFirmware call.
        int attemptMs = 120000;
    };

    // Asks the user to pick one of the texts; false when cancelled.
    using Chooser = std::function<bool(const QStringList &items, QString *chosen)>;

    Can_loader();
    ~Can_loader() override;

    void setServer(const QString &host, quint16 port = 80);
    void setTimeouts(const Timeouts &timeouts) { m_timeouts = timeouts; }
    void setDownloadCap(qint64 bytes) { m_downloadCap = bytes; }
    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }

    void setCredentials(const QString &login, const QString &password);
    // An ECanLoaderResult; firmware holds the file only after CAN_LOADER_OK.
    int downloadFirmware(TCan_boot_inf info, QByteArray &firmware, bool chooseFirmware);
    // Ends a running call at once with CAN_LOADER_CANCELLED.
    void cancel();
    // Whether the login answer of the last downloadFirmware call gave a
    // usable session id, so the server had judged the password's digest.
    bool sessionGiven() const { return m_sessionGiven; }

    // The "Host" header value: the host alone on port 80.
    static QByteArray hostValue(const QString &host, quint16 port);
    // Percent-encoding of a query value; unreserved bytes and '@' stay.
    static QByteArray percentEncoded(const QByteArray &value);
    // The 36 boot bytes as upper-case hex pairs joined by "%20".
    static QByteArray c5Value(const TCan_boot_inf &info);
    // The default chooser: a modal list dialog without parent.
    static bool chooseWithDialog(const QStringList &items, QString *chosen);

private:
    friend struct CanLoaderProbe;

    enum WaitFor { Connected, Written, Readable };
    enum WaitEnd { Ready, Failed, Cancelled };

    // Header length, -1 on a read failure, time-out or overflow, -2 when not acceptable.
    int readHttpHeader(QIODevice *device, char *buffer, int size);
    // Chunk data length (0: the last chunk), -1 on a read failure, time-out or
    // a malformed chunk, -3 when it does not fit the buffer.
    int readChunk(QIODevice *device, char *buffer, unsigned size);
    // Reads byte by byte until the buffer ends with the terminator.
    int readLine(QIODevice *device, char *buffer, int size, const char *terminator, int terminatorSize);
    bool readExactly(QIODevice *device, char *buffer, qint64 count);
    void takeCookies(const QByteArray &header);
    WaitEnd wait(QIODevice *device, WaitFor what, int ms);

    int fetch(const TCan_boot_inf &info, QByteArray &firmware, bool chooseFirmware, char *buffer);
    int send(const QByteArray &pathAndQuery, char *buffer);
    // One data chunk and the last chunk; the text ends at its first NUL.
    int readSmallAnswer(char *buffer, QByteArray *text);
    int failure(WaitEnd end) const;

    QByteArray m_login;
    QByteArray m_password;
    QString m_host;
    quint16 m_port = 80;
    Timeouts m_timeouts;
    qint64 m_downloadCap = DefaultDownloadCap;
    Chooser m_chooser;
    QByteArray m_cookieLine;
    QTcpSocket *m_socket = nullptr;
    QEventLoop *m_loop = nullptr;
    QDeadlineTimer m_deadline;
    bool m_cancelled = false;
    bool m_sessionGiven = false;
};

// Copies the request text into the buffer, at most size - 1 bytes and a NUL,
// and returns the length the whole text needs.
int formatRequest(char *buffer, int size, const QByteArray &text);
