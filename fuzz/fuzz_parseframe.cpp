// Feeds frames to the packet adapter's own receive loop through a byte
// connection, in arbitrary pieces: either a valid frame built around the
// fuzzed payload, which must come out whole and alone when its type is a
// packet type, or raw bytes, whose every packet must frame again to bytes that
// stood in the input.
#include "fakeconnection.h"
#include "kelmpacketadapter.h"
#include "kelmpacketcodec.h"
#include "zkconnectionswitcher.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

struct Link {
    Link()
    {
        adapter.switcher()->installConnection(1, &fake);
        adapter.setConnectionType(1);
    }
    FakeConnection fake;
    KelmPacketAdapter adapter;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_parseframe";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = [] {
        qInstallMessageHandler(quiet);
        return new QCoreApplication(argc, argv);
    }();
    (void)app;
    static Link link;

    // The frame's length field counts at most 65535 payload bytes.
    if (size < 3 || size - 3 > 0xFFFF)
        return 0;
    const bool framed = (data[0] & 1) != 0;
    const int piece = int(data[1]) + 1;
    const uint8_t type = data[2];
    const QByteArray rest(reinterpret_cast<const char *>(data + 3), int(size - 3));

    // A fresh link: nothing of the previous input is left in the adapter.
    link.adapter.connectToDevice();
    link.adapter.takePackets();

    QByteArray wire = rest;
    if (framed) {
        KelmPacketCodec codec;
        codec.buildFrame(type, rest);
        wire = codec.txFrame;
    }
    QList<KelmPacket_t> packets;
    for (int at = 0; at < wire.size(); at += piece) {
        link.fake.deliver(wire.mid(at, piece));
        packets.append(link.adapter.takePackets());
    }

    // A head of no packet type is searched behind while it arrives, so a frame
    // image in its payload may be taken: only the raw promise holds for it.
    if (framed && type >= 1 && type <= KelmPacketCodec::kLastPacketType) {
        if (packets.size() != 1 || packets.first().type != type || packets.first().usefulLoad != rest)
            __builtin_trap();
        return 0;
    }
    for (const KelmPacket_t &p : qAsConst(packets)) {
        KelmPacketCodec again;
        again.buildFrame(p.type, p.usefulLoad);
        if (!wire.contains(again.txFrame))
            __builtin_trap();
    }
    return 0;
}
