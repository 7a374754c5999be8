// Feeds frames to the packet adapter's own receive loop through a byte
// connection, in arbitrary pieces: either a valid frame built around the
// fuzzed payload, which must come out whole and alone when its type is a
// packet type (unless its payload holds a frame image, which may be taken in
// its stead), or raw bytes, whose every packet must frame again to bytes that
// stood in the input. The codec fed the same pieces hands out the same
// packets as a plain model of it and keeps the same bytes, its search
// costs at most two units a byte received, and its CRC routines read each
// byte received at most once.
//
// Either may come behind a run of zeros that brings the bytes buffered past
// the length where endless noise is cut, halfway through the fuzzed bytes or
// 256 bytes into them; then the codec alone is compared with the model.
#include "fakeconnection.h"
#include "kelmpacketadapter.h"
#include "kelmpacketcodec.h"
#include "referenceframer.h"
#include "zkconnectionswitcher.h"

#include <QCoreApplication>

#include <algorithm>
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

// Zeros hold no frame and no packet type: they all stay buffered behind a
// rejected front until the cut.
constexpr int kNoiseLimit = 2 * KelmPacketCodec::kMaxFrameSize;
constexpr int kCutWithin = 256;

// One input in 64, picked by a hash of its bytes, comes behind noise: it
// costs as much as one or two dozen others, and with a flag of their own such
// inputs would fill the corpus. The hash is the same on every machine, so an
// input saved from one run comes behind noise again.
constexpr uint32_t kBehindNoiseOneIn = 64;

uint32_t hashOf(const uint8_t *data, size_t size)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 16777619u;
    return h;
}

// A codec and the model that have taken the run of zeros up to where the
// shortest run ends. Feeding it anew for each input would cost a hundred
// times the rest of the input; the state after it is the same every time.
struct NoiseRun {
    NoiseRun()
    {
        const QByteArray zeros(kNoiseLimit + 1 - kCutWithin, '\0');
        codec.appendReceived(zeros);
        codec.takeFrames([](const KelmPacket_t &) { return true; });
        model.feed(zeros);
    }
    KelmPacketCodec codec;
    ReferenceFramer model;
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
    static const NoiseRun noiseRun;

    // The frame's length field counts at most 65535 payload bytes.
    if (size < 3 || size - 3 > 0xFFFF)
        return 0;
    const bool framed = (data[0] & 1) != 0;
    const bool behindNoise = hashOf(data, size) % kBehindNoiseOneIn == 0;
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
    // Behind noise, copies assigned over the last ones reuse their storage.
    static KelmPacketCodec noisyCodec;
    static ReferenceFramer noisyModel;
    KelmPacketCodec quietCodec;
    ReferenceFramer quietModel;
    KelmPacketCodec &codec = behindNoise ? (noisyCodec = noiseRun.codec) : quietCodec;
    ReferenceFramer &model = behindNoise ? (noisyModel = noiseRun.model) : quietModel;
    // Where the fuzzed bytes start in the wire, and where the pieces do.
    int noise = 0;
    int at = 0;
    if (behindNoise) {
        noise = kNoiseLimit + 1 - std::min((wire.size() + 1) / 2, kCutWithin);
        static QByteArray noisyWire;
        noisyWire.fill('\0', noise);
        noisyWire.append(wire);
        wire = noisyWire;
        at = kNoiseLimit + 1 - kCutWithin;
    }
    QList<KelmPacket_t> packets;
    while (at < wire.size()) {
        // The rest of the zeros come in one piece.
        const int n = at < noise ? noise - at : piece;
        const QByteArray bytes = wire.mid(at, n);
        at += n;
        QList<KelmPacket_t> direct;
        codec.appendReceived(bytes);
        codec.takeFrames([&direct](const KelmPacket_t &p) {
            direct << p;
            return true;
        });
        if (!behindNoise) {
            link.fake.deliver(bytes);
            if (link.adapter.takePackets() != direct)
                __builtin_trap();
        }
        packets.append(direct);
        // Both keep the newest bytes of the stream; past a few KB the count
        // stands in for the bytes, which are compared once at the end.
        if (model.feed(bytes) != direct || model.size() != codec.receivedSize() ||
            (model.size() <= 4096 && model.buffer() != codec.received()))
            __builtin_trap();
    }
    if (model.buffer() != codec.received())
        __builtin_trap();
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
    if (wire.indexOf(image.txFrame, noise + 1) <= noise)
        __builtin_trap();
    return 0;
}
