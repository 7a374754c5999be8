// Feeds frames to the packet adapter's own receive loop through a byte
// connection, in arbitrary pieces: either a valid frame built around the
// fuzzed payload, which must come out whole and alone when its type is a
// packet type (unless its payload holds a frame image, which may be taken in
// its stead), or raw bytes, whose every packet must frame again to bytes that
// stood in the input. The codec fed the same pieces hands out the same
// packets as a plain model of it, and its search costs at most two units a
// byte received.
#include "fakeconnection.h"
#include "kelmpacketadapter.h"
#include "kelmpacketcodec.h"
#include "referenceframer.h"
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
    KelmPacketCodec codec;
    ReferenceFramer model;
    // The model looks at its whole buffer on every piece: only small inputs.
    const bool modelled = wire.size() <= 4096;
    for (int at = 0; at < wire.size(); at += piece) {
        const QByteArray bytes = wire.mid(at, piece);
        link.fake.deliver(bytes);
        const QList<KelmPacket_t> got = link.adapter.takePackets();
        packets.append(got);
        QList<KelmPacket_t> direct;
        codec.appendReceived(bytes);
        codec.takeFrames([&direct](const KelmPacket_t &p) {
            direct << p;
            return true;
        });
        if (direct != got)
            __builtin_trap();
        if (modelled && (model.feed(bytes) != got || model.buffer() != codec.received()))
            __builtin_trap();
    }
    if (codec.searchWork() > 2 * qint64(wire.size()) || codec.crcBytesRead() > qint64(wire.size()))
        __builtin_trap();

    for (const KelmPacket_t &p : qAsConst(packets)) {
        KelmPacketCodec again;
        again.buildFrame(p.type, p.usefulLoad);
        if (!wire.contains(again.txFrame))
            __builtin_trap();
    }
    if (!framed || type < 1 || type > KelmPacketCodec::kLastPacketType)
        return 0;
    if (packets.size() == 1 && packets.first().type == type && packets.first().usefulLoad == rest)
        return 0;
    // Cut at a frame image behind its head: the first packet taken is that image.
    KelmPacketCodec image;
    if (packets.isEmpty())
        __builtin_trap();
    image.buildFrame(packets.first().type, packets.first().usefulLoad);
    if (wire.indexOf(image.txFrame, 1) < 1)
        __builtin_trap();
    return 0;
}
