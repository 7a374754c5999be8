// Feeds arbitrary server answers to the firmware client's header and chunk
// readers through a buffer, as the socket would, and checks that a chunk
// never claims more than the buffer holds and its data ends inside it.
#include "can_loader.h"

#include <QBuffer>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>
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
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool installed = (qInstallMessageHandler(quiet), true);
    (void)installed;
    // A small buffer reaches the overflow paths; the first byte picks it.
    if (size < 2)
        return 0;
    const unsigned bufferSize = 16u + data[0] * 64u;
    std::vector<char> buffer(bufferSize + 1, '\0');
    // An odd second byte starts the answer with an accepted status and
    // encoding, so the cookies and chunks are reached at once.
    QByteArray bytes = (data[1] & 1) ? QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n") : QByteArray();
    bytes.append(reinterpret_cast<const char *>(data + 2), int(size - 2));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    Can_loader loader;
    if (CanLoaderProbe::header(loader, &device, buffer.data(), int(bufferSize)) <= 0)
        return 0;
    const QByteArray cookies = CanLoaderProbe::cookies(loader);
    if (cookies.size() > Can_loader::CookieLineCapacity || (!cookies.isEmpty() && (!cookies.endsWith("\r\n") || cookies.count('\n') != 1)))
        std::abort();
    for (int i = 0; i < 10000; ++i) {
        const int n = CanLoaderProbe::chunk(loader, &device, buffer.data(), bufferSize);
        if (n <= 0)
            break;
        if (unsigned(n) > bufferSize - 3 || buffer[n] != '\r' || buffer[n + 1] != '\n')
            std::abort();
    }
    return 0;
}
