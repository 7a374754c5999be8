/*
 * Downloads a firmware file over HTTP/1.1 in four GET requests on one socket: an authorisation
 * key, a login with a SHA-1 digest that yields a session id and mode, the list of available
 * firmware, and then the file itself. Every response must be 200 OK and chunked; the header and
 * each chunk are read into one fixed request buffer. All blocking happens in wait(), which runs a
 * nested event loop bounded by the call's own timeout and by a deadline covering the whole
 * attempt. cancel() can end that loop from outside, and cookies taken from each header are sent
 * back with every later request.
 */
#include "can_loader.h"

#include "canfwlog.h"

#include <QAbstractSocket>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QEventLoop>
#include <QInputDialog>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

#include <cstring>
#include <memory>

namespace {

// Exit codes of the local wait loops; any other code (an application that
// quits ends every loop with its own) counts as cancelled.
constexpr int LoopReady = 0x4B01;
constexpr int LoopFailed = 0x4B02;
constexpr int LoopCancelled = 0x4B03;

// The answers of the first three steps must be a single chunk shorter than this.
constexpr int SmallAnswerLimit = 512;
constexpr int CookiePartLimit = 1022;
// A downloaded file shorter than this is reported as an authorisation error.
constexpr int MinimumFirmwareSize = 2048;

// Flags any byte below space and DEL; bytes from 0x80 up pass.
bool hasControl(const QByteArray &text)
{
    for (char c : text) {
        const auto u = uint8_t(c);
        if (u < 0x20 || u == 0x7F)
            return true;
    }
    return false;
}

// Returns -1 for anything else, which ends the digit run of a chunk-size line.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// strtoul's reading: white space, an optional sign, the decimal digits; no
// digits give 0, an overflow the largest value. Only the low byte is kept,
// which is the same whatever the width of unsigned long.
uint8_t modeByte(const QByteArray &text)
{
    int i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    quint64 value = 0;
    bool overflow = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const quint64 digit = quint64(text[i] - '0');
        // Stops accumulating once value * 10 + digit would pass the 64-bit maximum, but keeps
        // scanning digits.
        if (value > (~quint64(0) - digit) / 10)
            overflow = true;
        else
            value = value * 10 + digit;
    }
    if (overflow)
        return 0xFF;
    // A minus negates the low byte and a large value keeps its low byte: "-3" gives 253, "300"
    // gives 44, and an overflow gives 0xFF.
    return uint8_t(negative ? (0u - uint32_t(value & 0xFF)) : uint32_t(value));
}

quint64 serialNumber(const TCan_boot_inf &info)
{
    // The serial is eight little-endian bytes starting at offset 14 of the boot record.
    return qFromLittleEndian<quint64>(info.data + 14);
}

QByteArray decimal(quint64 v)
{
    return QByteArray::number(v);
}

QByteArray hex2(uint8_t v)
{
    // Two uppercase digits: 10 gives "0A".
    return QByteArray::number(v, 16).toUpper().rightJustified(2, '0');
}

QByteArray dec3(uint8_t v)
{
    // Three decimal digits: 7 gives "007".
    return QByteArray::number(v).rightJustified(3, '0');
}

} // namespace

// Works like snprintf: it copies at most size - 1 bytes plus a terminator and returns the full
// length, so a result above size - 1 means the text did not fit; with size 0 nothing is written.
int formatRequest(char *buffer, int size, const QByteArray &text)
{
    if (size <= 0)
        return text.size();
    const int n = qMin(text.size(), size - 1);
    std::memcpy(buffer, text.constData(), size_t(n));
    buffer[n] = '\0';
    return text.size();
}

// The file choice defaults to a modal list dialog.
Can_loader::Can_loader()
    : QObject(nullptr)
    , m_chooser(&Can_loader::chooseWithDialog)
{
}

Can_loader::~Can_loader() = default;

void Can_loader::setServer(const QString &host, quint16 port)
{
    m_host = host;
    m_port = port;
}

void Can_loader::setCredentials(const QString &login, const QString &password)
{
    // Each value keeps at most its capacity minus one byte of the local 8-bit encoding.
    m_login = login.toLocal8Bit().left(LoginCapacity - 1);
    m_password = password.toLocal8Bit().left(PasswordCapacity - 1);
}

// The port is left out only when it is 80: port 8080 adds ":8080".
QByteArray Can_loader::hostValue(const QString &host, quint16 port)
{
    QByteArray v = host.toLatin1();
    if (port != 80)
        v += ':' + QByteArray::number(port);
    return v;
}

// Besides letters, digits and "-._~", '@' also passes; other bytes become %XX, so a space gives
// "%20" and '/' gives "%2F".
QByteArray Can_loader::percentEncoded(const QByteArray &value)
{
    QByteArray out;
    out.reserve(value.size());
    for (char c : value) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~' || c == '@';
        if (unreserved)
            out += c;
        else
            out += '%' + hex2(uint8_t(c));
    }
    return out;
}

// Each byte of the record becomes two hex digits joined by encoded spaces: bytes 01 and AB give
// "01%20AB".
QByteArray Can_loader::c5Value(const TCan_boot_inf &info)
{
    QByteArray out;
    for (int i = 0; i < int(sizeof(info.data)); ++i) {
        if (i)
            out += "%20";
        out += hex2(info.data[i]);
    }
    return out;
}

// Returns false when the dialog is dismissed, leaving chosen untouched.
bool Can_loader::chooseWithDialog(const QStringList &items, QString *chosen)
{
    bool ok = false;
    const QString item = QInputDialog::getItem(nullptr, QCoreApplication::translate("Can_loader", "Выбор прошивки"),
                                               QCoreApplication::translate("Can_loader", "Выберите прошивку:"),
                                               items, 0, false, &ok);
    if (ok)
        *chosen = item;
    return ok;
}

// The flag makes every later wait return Cancelled at once; exiting the running loop and aborting
// the socket end a wait already in progress.
void Can_loader::cancel()
{
    m_cancelled = true;
    if (m_loop)
        m_loop->exit(LoopCancelled);
    if (m_socket)
        m_socket->abort();
}

// Returns Ready without a loop when the condition already holds; otherwise a nested loop runs
// until the condition is met, the socket fails or disconnects, the timer fires, or cancel() exits
// it.
Can_loader::WaitEnd Can_loader::wait(QIODevice *device, WaitFor what, int ms)
{
    if (m_cancelled)
        return Cancelled;
    auto *socket = qobject_cast<QAbstractSocket *>(device);
    if (!socket)
        return Failed;
    auto done = [socket, what] {
        switch (what) {
        case Connected:
            return socket->state() == QAbstractSocket::ConnectedState;
        case Written:
            return socket->bytesToWrite() == 0;
        case Readable:
            return socket->bytesAvailable() > 0;
        }
        return false;
    };
    if (done())
        return Ready;
    // Apart from connecting, nothing can change on a socket that is not connected.
    if (what != Connected && socket->state() != QAbstractSocket::ConnectedState)
        return Failed;
    const qint64 left = m_deadline.remainingTime();
    // Zero means the attempt's deadline has passed; -1, a Forever deadline, falls through to the
    // call's own timeout.
    if (left == 0)
        return Failed;

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&loop] { loop.exit(LoopFailed); });
    auto check = [&loop, done] {
        if (done())
            loop.exit(LoopReady);
    };
    QObject::connect(socket, &QAbstractSocket::connected, &loop, check);
    QObject::connect(socket, &QIODevice::bytesWritten, &loop, check);
    QObject::connect(socket, &QIODevice::readyRead, &loop, check);
    QObject::connect(socket, &QAbstractSocket::errorOccurred, &loop, [&loop] { loop.exit(LoopFailed); });
    QObject::connect(socket, &QAbstractSocket::disconnected, &loop, [&loop] { loop.exit(LoopFailed); });
    timer.start(left < 0 ? ms : int(qMin<qint64>(ms, left)));
    m_loop = &loop;
    const int code = loop.exec();
    m_loop = nullptr;
    if (m_cancelled)
        return Cancelled;
    // An error or disconnect that arrives once data is already readable still counts as Ready.
    if (code == LoopReady || ((code == LoopFailed) && done()))
        return Ready;
    if (code == LoopFailed)
        return Failed;
    // Any other exit code, such as an application quitting, counts as a cancellation and stays set
    // for the rest of the attempt.
    m_cancelled = true;
    return Cancelled;
}

// Reads one byte at a time so nothing past the terminator is consumed; returns the length
// including the terminator, or -1 when the buffer fills first, a read fails or waiting fails. The
// buffer stays NUL-terminated throughout.
int Can_loader::readLine(QIODevice *device, char *buffer, int size, const char *terminator, int terminatorSize)
{
    int length = 0;
    buffer[0] = '\0';
    for (;;) {
        if (length >= size - 1)
            return -1;
        char c = 0;
        const qint64 got = device->read(&c, 1);
        if (got < 0)
            return -1;
        if (got == 0) {
            if (wait(device, Readable, m_timeouts.readMs) != Ready)
                return -1;
            continue;
        }
        buffer[length++] = c;
        buffer[length] = '\0';
        // Only the newest bytes can complete the terminator.
        if (length >= terminatorSize && std::memcmp(buffer + length - terminatorSize, terminator,
                                                      size_t(terminatorSize)) == 0)
            return length;
    }
}

// An empty read waits for more data; a read error or a failed wait gives false with the buffer
// partly filled.
bool Can_loader::readExactly(QIODevice *device, char *buffer, qint64 count)
{
    qint64 have = 0;
    while (have < count) {
        const qint64 got = device->read(buffer + have, count - have);
        if (got < 0)
            return false;
        if (got == 0 && wait(device, Readable, m_timeouts.readMs) != Ready)
            return false;
        have += got;
    }
    return true;
}

// Takes each "Set-Cookie: name=value;" pair up to its first semicolon and appends it to one line
// such as "Cookie: a=1; b=2\r\n"; a marker with no semicolon after it ends the scan.
void Can_loader::takeCookies(const QByteArray &header)
{
    static const QByteArray marker("Set-Cookie: ");
    int from = 0;
    for (;;) {
        const int at = header.indexOf(marker, from);
        if (at < 0)
            return;
        const int start = at + marker.size();
        const int semicolon = header.indexOf(';', start);
        if (semicolon < 0)
            return;
        from = semicolon + 1;
        const int equals = header.indexOf('=', start);
        if (equals < 0 || equals > semicolon)
            continue;
        const QByteArray name = header.mid(start, equals - start);
        const QByteArray value = header.mid(equals + 1, semicolon - equals - 1);
        // A pair spanning header lines would carry a line break into our requests.
        if (name.size() > CookiePartLimit || value.size() > CookiePartLimit || hasControl(name) || hasControl(value))
            continue;
        // Duplicates are detected by value alone, anywhere in the current line.
        if (m_cookieLine.contains(value))
            continue;
        QByteArray line = m_cookieLine;
        // An empty line is replaced by the bare prefix before the first pair is added.
        if (!line.contains("Cookie: "))
            line = "Cookie: ";
        if (line.endsWith("\r\n"))
            line.replace(line.size() - 2, 2, "; ");
        line += name + '=' + value + "\r\n";
        // A pair that would push the line past its capacity is dropped, and the line stays as it
        // was.
        if (line.size() <= CookieLineCapacity)
            m_cookieLine = line;
    }
}

int Can_loader::readHttpHeader(QIODevice *device, char *buffer, int size)
{
    // Reads up to and including the blank line; the buffer keeps the whole header.
    const int length = readLine(device, buffer, size, "\r\n\r\n", 4);
    if (length < 0)
        return -1;
    const QByteArray header = QByteArray::fromRawData(buffer, length);
    // The status is matched anywhere in the header; anything other than 200 gives -2.
    if (!header.contains("HTTP/1.1 200 OK\r\n")) {
        qCDebug(lcCanfw) << "not find HTTP/1.1 200 OK";
        return -2;
    }
    // Only these two spellings of the chunked header are accepted.
    if (!header.contains("Transfer-Encoding: chunked\r\n") && !header.contains("transfer-encoding: chunked\r\n")) {
        qCDebug(lcCanfw) << "we not support not chunked transfer-encoding";
        return -2;
    }
    takeCookies(header);
    return length;
}

// Reads a size line, then the data and its CRLF into the start of the buffer, and returns the data
// length, which is 0 for the last chunk. Returns -3 when the chunk cannot fit: with size 4096 the
// largest is 4093 bytes. For the final zero-size chunk, the two bytes read are the closing CRLF.
int Can_loader::readChunk(QIODevice *device, char *buffer, unsigned size)
{
    if (size < 3)
        return -3;
    const int lineSize = int(qMin<unsigned>(size, unsigned(INT_MAX)));
    const int length = readLine(device, buffer, lineSize, "\r\n", 2);
    if (length < 0)
        return -1;
    // A size line must start with a hex digit: an empty or foreign line
    // read as 0 would end a truncated file as if it were complete.
    quint64 value = 0;
    int digits = 0;
    // Text after the hex digits, such as chunk extensions, is ignored.
    for (int d; digits < length && (d = hexDigit(buffer[digits])) >= 0; ++digits) {
        // A seventeenth digit would overflow 64 bits.
        if (digits == 16)
            return -1;
        value = value << 4 | quint64(d);
    }
    if (digits == 0)
        return -1;
    if (value > quint64(size) - 3)
        return -3;
    if (!readExactly(device, buffer, qint64(value) + 2))
        return -1;
    if (buffer[value] != '\r' || buffer[value + 1] != '\n')
        return -1;
    return int(value);
}

// Any wait end other than Cancelled is reported as a connection error.
int Can_loader::failure(WaitEnd end) const
{
    return end == Cancelled ? CAN_LOADER_CANCELLED : CAN_LOADER_CONNECTION_ERROR;
}

// Builds the request, then the cookie line, which is empty or ends in CRLF, then the closing blank
// line; with no socket it only checks that the request fits and returns 0.
int Can_loader::send(const QByteArray &pathAndQuery, char *buffer)
{
    const QByteArray text = "GET /" + pathAndQuery + " HTTP/1.1\r\nHost: " + hostValue(m_host, m_port) + "\r\n" +
                            m_cookieLine + "\r\n";
    const int length = formatRequest(buffer, RequestBufferSize, text);
    if (length > RequestBufferSize - 1)
        return CAN_LOADER_MEMORY_ERROR;
    if (!m_socket)
        return 0;
    if (m_socket->write(buffer, length) != length)
        return CAN_LOADER_CONNECTION_ERROR;
    const WaitEnd end = wait(m_socket, Written, m_timeouts.sendMs);
    return end == Ready ? 0 : failure(end);
}

// Expects one data chunk shorter than SmallAnswerLimit followed by the terminating chunk; an empty
// body leaves text empty, and text stops at the first NUL.
int Can_loader::readSmallAnswer(char *buffer, QByteArray *text)
{
    text->clear();
    if (readHttpHeader(m_socket, buffer, RequestBufferSize) <= 0) {
        qCDebug(lcCanfw) << "recv http header err";
        return m_cancelled ? CAN_LOADER_CANCELLED : CAN_LOADER_CONNECTION_ERROR;
    }
    const int n = readChunk(m_socket, buffer, RequestBufferSize);
    if (n < 0 || n >= SmallAnswerLimit)
        return m_cancelled ? CAN_LOADER_CANCELLED : CAN_LOADER_CONNECTION_ERROR;
    if (n == 0)
        return 0;
    qCDebug(lcCanfw).noquote() << QString::asprintf("got chunk: %u bytes", unsigned(n));
    *text = QByteArray(buffer, int(qstrnlen(buffer, uint(n))));
    if (readChunk(m_socket, buffer, RequestBufferSize) != 0)
        return m_cancelled ? CAN_LOADER_CANCELLED : CAN_LOADER_CONNECTION_ERROR;
    return 0;
}

int Can_loader::downloadFirmware(TCan_boot_inf info, QByteArray &firmware, bool chooseFirmware)
{
    firmware.clear();
    m_cookieLine.clear();
    // Per-attempt state is reset so nothing from an earlier download carries over.
    m_cancelled = false;
    m_sessionGiven = false;
    const uint8_t *b = info.data;
    qCDebug(lcCanfw).noquote() << QString::asprintf("curr inf: X%3.3hhu-%2.2hhX-%2.2hhX (%2.2hhX.%2.2hhX.%2.2hhX)", b[11],
                                            b[12], b[13], b[10], b[9], b[8]);
    // A line break in the account would split the request.
    if (hasControl(m_login) || hasControl(m_password))
        return CAN_LOADER_AUTH_ERROR;
    QByteArray buffer(RequestBufferSize, '\0');
    // One deadline bounds every wait of the attempt; afterwards it is reset to Forever, so later
    // waits are limited only by their own timeouts.
    m_deadline = QDeadlineTimer(m_timeouts.attemptMs);
    const int result = fetch(info, firmware, chooseFirmware, buffer.data());
    m_deadline = QDeadlineTimer(QDeadlineTimer::Forever);
    return result;
}

int Can_loader::fetch(const TCan_boot_inf &info, QByteArray &firmware, bool chooseFirmware, char *buffer)
{
    const QByteArray login = percentEncoded(m_login);
    const QByteArray c5 = c5Value(info);
    const QByteArray serial = decimal(serialNumber(info));
    const QByteArray common = "&c5=" + c5 + "&login2=" + login;

    const QByteArray loginQuery = "authorization.php?login=" + login + common + "&event=Log&device_id=" + serial;
    // With no socket, send only checks that the longest login request fits the buffer, before any
    // connection is opened.
    m_socket = nullptr;
    if (send(loginQuery, buffer) == CAN_LOADER_MEMORY_ERROR)
        return CAN_LOADER_MEMORY_ERROR;

    std::unique_ptr<QTcpSocket> socket(new QTcpSocket());
    m_socket = socket.get();
    // Clears m_socket before aborting so cancel() no longer reaches it; the unique_ptr deletes the
    // socket when fetch returns.
    auto finish = [this, &socket](int result) {
        m_socket = nullptr;
        socket->abort();
        return result;
    };
    socket->connectToHost(m_host, m_port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    const WaitEnd connected = wait(m_socket, Connected, m_timeouts.connectMs);
    if (connected != Ready)
        return finish(failure(connected));

    // 1: the authorisation key.
    QByteArray key;
    int r = send(loginQuery, buffer);
    if (r == 0)
        r = readSmallAnswer(buffer, &key);
    if (r != 0)
        return finish(r);
    // The key must be exactly 40 bytes.
    if (key.size() != 40) {
        qCDebug(lcCanfw) << "wrong auth_key length";
        return finish(CAN_LOADER_AUTH_ERROR);
    }

    // 2: log in with the digest; the answer is the session id and the mode.
    const QByteArray auth = QCryptographicHash::hash(m_login + key + m_password, QCryptographicHash::Sha1).toHex();
    QByteArray session;
    r = send("authorization.php?login=" + login + "&auth=" + auth + common + "&event=Logowanie&device_id=" + serial,
             buffer);
    if (r == 0)
        r = readSmallAnswer(buffer, &session);
    if (r != 0)
        return finish(r);
    // The login answer is the session id, a semicolon, then the mode.
    const int separator = session.indexOf(';');
    if (separator < 0) {
        qCDebug(lcCanfw) << "no separator in the login answer";
        return finish(CAN_LOADER_ID_ERROR);
    }
    const QByteArray sessionId = session.left(separator);
    if (hasControl(sessionId))
        return finish(CAN_LOADER_ID_ERROR);
    // Set only once the server has returned a session id without control bytes.
    m_sessionGiven = true;
    const uint8_t mode = modeByte(session.mid(separator + 1));
    const QByteArray id = percentEncoded(sessionId);

    // 3: the firmware list.
    QByteArray list;
    r = send("getuserdata.php?id=" + id + "&serial=" + serial + "&hdw=" + dec3(info.data[11]) +
                     "&opt=" + hex2(info.data[12]) + common +
                     "&event=Pobranie%20typ%C3%B3w%20mo%C5%BCliwych%20aktualizacji&device_id=" + serial,
             buffer);
    if (r == 0)
        r = readSmallAnswer(buffer, &list);
    if (r != 0)
        return finish(r);
    qCDebug(lcCanfw).noquote() << "avl_fw_list:\n" + QString::fromLocal8Bit(list);
    QStringList choices;
    QList<uint8_t> versions;
    // Only lines containing ";;" are used; the first three fields are read with toInt, so a field
    // that is not a number gives 0.
    for (const QString &line : QString::fromLocal8Bit(list).split(QLatin1Char('\n'))) {
        if (!line.contains(QLatin1String(";;")))
            continue;
        const QStringList fields = line.split(QLatin1Char(';'));
        const int hard = fields.value(0).toInt();
        const int model = fields.value(1).toInt();
        const int ver = fields.value(2).toInt();
        qCDebug(lcCanfw).noquote() << QStringLiteral("string: %1 hard=%2 model=%3 ver=%4").arg(line).arg(hard).arg(model).arg(ver);
        choices << QStringLiteral("X%1-%2-%3").arg(hard).arg(model).arg(ver);
        versions << uint8_t(ver);
    }
    if (choices.isEmpty())
        return finish(CAN_LOADER_CONNECTION_ERROR);

    // Without a choice, the version byte already in the boot record is requested, and the mode
    // goes out as the answer plus one in a byte, so 255 wraps to 0.
    uint8_t soft = info.data[13];
    if (chooseFirmware) {
        QString chosen;
        if (!m_chooser || !m_chooser(choices, &chosen) || m_cancelled)
            return finish(CAN_LOADER_CANCELLED);
        const int at = choices.indexOf(chosen);
        if (at < 0)
            return finish(CAN_LOADER_CANCELLED);
        const int v = int8_t(versions.at(at));
        // The decimal version becomes two BCD digits: 23 gives 2 * 16 + 3 = 0x23, sent as "23".
        soft = uint8_t((v / 10) * 16 + v % 10);
    }

    // 4: the file, chunk by chunk.
    r = send("getupgradefile.php?id=" + id + "&deviceid=" + serial + "&soft=" + hex2(soft) +
                     "&mode=" + QByteArray::number(uint8_t(mode + 1)) + common +
                     "&event=Pobranie%20pliku%20aktualizacji&device_id=" + serial,
             buffer);
    if (r != 0)
        return finish(r);
    if (readHttpHeader(m_socket, buffer, RequestBufferSize) <= 0) {
        qCDebug(lcCanfw) << "recv http header err";
        return finish(m_cancelled ? CAN_LOADER_CANCELLED : CAN_LOADER_CONNECTION_ERROR);
    }
    for (;;) {
        const int n = readChunk(m_socket, buffer, RequestBufferSize);
        // The size cap is checked before the chunk is appended, so firmware never grows past
        // m_downloadCap.
        if (n < 0 || firmware.size() + qint64(n) > m_downloadCap) {
            qCDebug(lcCanfw) << "file downloading err";
            return finish(m_cancelled ? CAN_LOADER_CANCELLED : CAN_LOADER_CONNECTION_ERROR);
        }
        if (n == 0)
            break;
        qCDebug(lcCanfw).noquote() << QString::asprintf("got chunk: %u bytes", unsigned(n));
        firmware.append(buffer, n);
    }
    // A complete file shorter than MinimumFirmwareSize gives an authorisation error rather than
    // success.
    if (firmware.size() < MinimumFirmwareSize)
        return finish(CAN_LOADER_AUTH_ERROR);
    qCDebug(lcCanfw).noquote() << QString::asprintf("file downloading success, file_size: %u bytes", unsigned(firmware.size()));
    return finish(CAN_LOADER_OK);
}
