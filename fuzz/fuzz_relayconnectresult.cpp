// Feeds arbitrary type-15 payloads to the connect-result reader, and whole
// byte streams, in pieces, to the relay connection's own confirmation loop as
// the server would send them: raw bytes, or a confirmation frame with a good
// CRC around fuzzed bytes, between stray bytes and what follows it. The plain
// framing model fed the same pieces says which confirmation is taken: the
// first frame of its types the model takes, in the same piece.
#include "kelmpacketcodec.h"
#include "kelmpackettype.h"
#include "referenceframer.h"
#include "relaymessages.h"
#include "zktcpconnection.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

bool isConfirmation(const KelmPacket_t &p)
{
    return p.type == PKT_RELAY_CONNECT_RESULT || p.type == PKT_AUTH_ANSWER;
}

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

    if (size < 2)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data + 2), int(size - 2));
    uint8_t result = 0;
    if (relayReadConnectResult(input, result) != !input.isEmpty())
        __builtin_trap();

    // The first byte sets the size of the pieces the bytes arrive in. An odd
    // second byte frames the input: bits 1-2 keep that many of its first
    // bytes in front as stray bytes, bits 3-5 that many of its last bytes
    // behind, and bit 6 makes it an authorisation answer.
    const int piece = int(data[0]) + 1;
    const uint8_t mode = data[1];
    QByteArray bytes = input;
    if (mode & 1) {
        const int lead = qMin(int(mode >> 1 & 3), input.size());
        const int tail = qMin(int(mode >> 3 & 7), input.size() - lead);
        KelmPacketCodec frame;
        frame.buildFrame((mode & 0x40) ? PKT_AUTH_ANSWER : PKT_RELAY_CONNECT_RESULT,
                         input.mid(lead, input.size() - lead - tail));
        bytes = input.left(lead) + frame.txFrame + input.right(tail);
    }
    static ZkTcpConnection connection;
    connection.resetConfirmation();
    ReferenceFramer model;
    bool taken = false;
    int fed = 0;
    for (int at = 0; at < bytes.size() && !taken; at += piece) {
        const QByteArray chunk = bytes.mid(at, piece);
        fed = at + chunk.size();
        taken = connection.takeConfirmation(chunk);
        const QList<KelmPacket_t> packets = model.feed(chunk);
        const auto first = std::find_if(packets.begin(), packets.end(), isConfirmation);
        if (taken != (first != packets.end()))
            __builtin_trap();
        if (taken && first->usefulLoad != connection.confirmationPayload())
            __builtin_trap();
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
