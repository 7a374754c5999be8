// Feeds arbitrary type-15 payloads to the connect-result reader, and whole
// byte streams, in pieces, to the relay connection's own confirmation loop as
// the server would send them.
#include "kelmpacketcodec.h"
#include "kelmpackettype.h"
#include "relaymessages.h"
#include "zktcpconnection.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_relayconnectresult";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = [] {
        qInstallMessageHandler(quiet);
        return new QCoreApplication(argc, argv);
    }();
    (void)app;

    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    uint8_t result = 0;
    if (relayReadConnectResult(bytes, result) != !bytes.isEmpty())
        __builtin_trap();

    // The first byte sets the size of the pieces the bytes arrive in.
    const int piece = int(data[0]) + 1;
    static ZkTcpConnection connection;
    connection.resetConfirmation();
    bool taken = false;
    int fed = 0;
    for (int at = 0; at < bytes.size() && !taken; at += piece) {
        const QByteArray chunk = bytes.mid(at, piece);
        fed = at + chunk.size();
        taken = connection.takeConfirmation(chunk);
    }
    if (taken != connection.confirmed())
        __builtin_trap();
    if (!taken)
        return 0;
    // The confirmation is a whole frame of the input, and what follows it in
    // the same piece is kept whole for the adapter.
    KelmPacketCodec again;
    again.buildFrame(PKT_RELAY_CONNECT_RESULT, connection.confirmationPayload());
    KelmPacketCodec asAuth;
    asAuth.buildFrame(PKT_AUTH_ANSWER, connection.confirmationPayload());
    const QByteArray upTo = bytes.left(fed);
    const QByteArray rest = connection.bytesAfterConfirmation();
    if (!upTo.endsWith(rest))
        __builtin_trap();
    const QByteArray head = upTo.left(upTo.size() - rest.size());
    if (!head.endsWith(again.txFrame) && !head.endsWith(asAuth.txFrame))
        __builtin_trap();
    relayReadConnectResult(connection.confirmationPayload(), result);
    return 0;
}
