// Drives the handler's file download engine against a byte connection whose
// answers come from the fuzzed input: stated file sizes, lengths, status
// bytes, echoed heads that do not match, garbage and silence. Every write into
// the result must stay inside it (the sanitizers see any other), a download
// must end, and one that succeeds holds exactly the size the terminal stated.
#include "cconfiguratorhandlerport.h"
#include "csystem.h"
#include "csystemdataobj.h"
#include "downloadcursor.h"
#include "fakeconnection.h"
#include "kelmpacketadapter.h"
#include "kelmpacketcodec.h"
#include "kelmpayloads.h"
#include "simulatedterminal.h"
#include "usb_handler.h"
#include "usberrors.h"
#include "zkconnectionswitcher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>

#include <cstddef>
#include <cstdint>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// Reads the fuzzed input a few bytes at a time; zeros once it is used up.
struct Script {
    const uint8_t *data = nullptr;
    size_t size = 0;
    size_t at = 0;

    bool done() const { return at >= size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    uint32_t le32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(byte()) << (8 * i);
        return v;
    }
};

void putLe32(QByteArray &b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

void putLe16(QByteArray &b, int at, uint16_t v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

struct Rig {
    Rig()
    {
        qInstallMessageHandler(quiet);
        handler = new usb_handler(&System, &model, &mutex);
        fake.m_readTimeout = 1;
        handler->handlerPort()->adapter()->switcher()->installConnection(1, &fake);
        PortParameters_t p;
        p.connectionKind = 1;
        p.comPort = QStringLiteral("fake");
        // Connected for real, to the simulated terminal; the fuzzed answers
        // take over afterwards.
        terminal.loadSampleDevice();
        QObject::connect(&terminal, &SimulatedTerminal::sendBytes, [this](const QByteArray &b) { fake.deliver(b); });
        fake.onWrite = [this](const QByteArray &bytes) { terminal.receiveBytes(bytes); };
        fake.m_readTimeout = 1000;
        handler->start_connection(p);
        QElapsedTimer t;
        t.start();
        while (!handler->isConnected() && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!handler->isConnected())
            __builtin_trap();
        fake.m_readTimeout = 1;
        fake.onWrite = [this](const QByteArray &bytes) { answer(bytes); };
    }

    // One answer to one request, as the script says.
    void answer(const QByteArray &written)
    {
        fake.clearWritten();
        KelmPacketCodec codec;
        codec.appendReceived(written);
        uint8_t type = 0;
        QByteArray request;
        if (codec.parseFrame(type, request) != NoError || request.size() < 16 || script.done())
            return;
        const uint16_t wanted = uint16_t(uint8_t(request[14]) | (uint8_t(request[15]) << 8));
        const uint8_t how = script.byte();
        QByteArray payload(KelmPayloads::kDownloadAnswerHeadSize + wanted, '\0');
        for (int i = 0; i < 10; ++i)
            payload[i] = request[i];
        putLe32(payload, 10, script.le32());
        putLe16(payload, 14, wanted);
        payload[16] = char((how & 0x80) ? script.byte() % 6 : 0);
        for (int i = KelmPayloads::kDownloadAnswerHeadSize; i < payload.size(); ++i)
            payload[i] = char(i);
        switch (how & 0x07) {
        case 0:
            return; // silence: the wait runs out
        case 1:
            putLe16(payload, 14, uint16_t(wanted + 1 + script.byte()));
            break;
        case 2: {
            // A head that echoes another request.
            const int k = 4 + script.byte() % 6;
            payload[k] = char(payload.at(k) ^ char(1 + script.byte() % 255));
            break;
        }
        case 3:
            payload.resize(script.byte() * 4);
            break;
        default:
            break;
        }
        if (answers++ == 0 && payload.size() >= 14)
            firstStated = uint32_t(uint8_t(payload[10]) | (uint8_t(payload[11]) << 8) | (uint8_t(payload[12]) << 16)
                                   | (uint32_t(uint8_t(payload[13])) << 24));
        codec.buildFrame(9, payload);
        fake.deliver(codec.txFrame);
    }

    CSystemDataObj model;
    QMutex mutex;
    FakeConnection fake;
    SimulatedTerminal terminal;
    usb_handler *handler = nullptr;
    Script script;
    int answers = 0;
    uint32_t firstStated = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_downloadfile";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = new QCoreApplication(argc, argv);
    (void)app;
    static Rig rig;

    rig.script = Script{data, size, 0};
    rig.answers = 0;
    rig.fake.connectToDevice();
    QByteArray out;
    const UsbErrors_t r = rig.handler->downloadFile("BASE", out);
    // Only the first answer states the size, and a download that went
    // through holds exactly that many bytes.
    if (r == NoError && (rig.answers == 0 || uint32_t(out.size()) != rig.firstStated))
        __builtin_trap();
    return 0;
}
