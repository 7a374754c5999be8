// Feeds arbitrary server answers to the firmware client's header and chunk
// readers, as the socket would: whole from a buffer, or also in pieces, each
// arriving only once the reader waits for more. It checks that a chunk never
// claims more than the buffer holds and its data ends inside it, and that the
// answer read in pieces reads as it does whole.
#include "can_loader.h"

#include <QAbstractSocket>
#include <QBuffer>
#include <QList>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

struct CanLoaderProbe {
    static int header(Can_loader &loader, QIODevice *device, char *buffer, int size)
    {
        return loader.readHttpHeader(device, buffer, size);
    }
    static int chunk(Can_loader &loader, QIODevice *device, char *buffer, unsigned size)
    {
        return loader.readChunk(device, buffer, size);
    }
    static QByteArray cookies(const Can_loader &loader) { return loader.m_cookieLine; }
};

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// A connected socket that holds one piece at a time: the next arrives when
// the reader, having taken the last, asks what is available, as it does when
// it waits. Once the last is taken the server has closed.
class PieceSocket : public QAbstractSocket {
public:
    PieceSocket(const QByteArray &bytes, int piece)
        : QAbstractSocket(TcpSocket, nullptr)
        , m_bytes(bytes)
        , m_piece(piece)
        , m_arrived(qMin(piece, bytes.size()))
    {
        setOpenMode(ReadOnly | Unbuffered);
        setSocketState(bytes.isEmpty() ? UnconnectedState : ConnectedState);
    }
    qint64 bytesAvailable() const override
    {
        if (m_at == m_arrived)
            m_arrived = qMin(m_arrived + m_piece, m_bytes.size());
        return m_arrived - m_at;
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const int n = int(qMin<qint64>(maxSize, m_arrived - m_at));
        std::memcpy(data, m_bytes.constData() + m_at, size_t(n));
        m_at += n;
        if (m_at == m_bytes.size())
            setSocketState(UnconnectedState);
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray m_bytes;
    const int m_piece;
    int m_at = 0;
    mutable int m_arrived;
};

struct Answer {
    int header = 0;
    QByteArray cookies;
    QList<QByteArray> chunks;
    // What the read after the last chunk returned.
    int end = 0;
    bool operator==(const Answer &o) const
    {
        return header == o.header && cookies == o.cookies && chunks == o.chunks && end == o.end;
    }
};

Answer readAnswer(QIODevice *device, std::vector<char> &buffer, unsigned bufferSize)
{
    Answer answer;
    Can_loader loader;
    answer.header = CanLoaderProbe::header(loader, device, buffer.data(), int(bufferSize));
    if (answer.header <= 0)
        return answer;
    answer.cookies = CanLoaderProbe::cookies(loader);
    const QByteArray &cookies = answer.cookies;
    if (cookies.size() > Can_loader::CookieLineCapacity || (!cookies.isEmpty() && (!cookies.endsWith("\r\n") || cookies.count('\n') != 1)))
        std::abort();
    for (int i = 0; i < 10000; ++i) {
        const int n = CanLoaderProbe::chunk(loader, device, buffer.data(), bufferSize);
        if (n <= 0) {
            answer.end = n;
            break;
        }
        if (unsigned(n) > bufferSize - 3 || buffer[n] != '\r' || buffer[n + 1] != '\n')
            std::abort();
        answer.chunks << QByteArray(buffer.data(), n);
    }
    return answer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool installed = (qInstallMessageHandler(quiet), true);
    (void)installed;
    // A non-zero first byte sends the answer again in pieces of that size.
    // A small buffer reaches the overflow paths; the second byte picks it.
    if (size < 3)
        return 0;
    const int piece = data[0];
    const unsigned bufferSize = 16u + data[1] * 64u;
    std::vector<char> buffer(bufferSize + 1, '\0');
    // An odd third byte starts the answer with an accepted status and
    // encoding, so the cookies and chunks are reached at once.
    QByteArray bytes = (data[2] & 1) ? QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n") : QByteArray();
    bytes.append(reinterpret_cast<const char *>(data + 3), int(size - 3));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const Answer whole = readAnswer(&device, buffer, bufferSize);
    if (piece == 0)
        return 0;
    PieceSocket socket(bytes, piece);
    if (!(readAnswer(&socket, buffer, bufferSize) == whole))
        std::abort();
    return 0;
}
