/*
 * Acts as the terminal behind the relay. Bytes pass through a framer into handle, which answers
 * setting reads and writes, commands, file uploads and downloads, and PIN authorisation from
 * in-memory state. Every request is logged and announced before its answer. That answer is dropped
 * when the terminal is silent, or when authorisation is required and missing. deliver applies the
 * first matching scripted fault and emits the frame through sendBytes. Uploads build up across
 * chunks and change settings or CAN progress only when the last chunk is taken.
 */
#include "simulatedterminal.h"

#include "kelmpacketcodec.h"
#include "tea.h"
#include "teamackey.h"
#include "usberrors.h"

#include <QTextCodec>
#include <QTimer>
#include <cstring>

namespace {
constexpr uint8_t kRequest = 1;
constexpr uint8_t kAnswer = 2;
constexpr uint8_t kUpload = 3;
constexpr uint8_t kUploadAnswer = 4;
constexpr uint8_t kAuth = 5;
constexpr uint8_t kAuthAnswer = 6;
constexpr uint8_t kDownload = 8;
constexpr uint8_t kDownloadAnswer = 9;
// These are operation codes inside a request payload, not packet types.
constexpr uint8_t kOpRead = 3;
constexpr uint8_t kOpWrite = 2;
constexpr int kNameField = 10;
// Upload and download payloads share a 16-byte head that starts with a 10-byte file name padded
// with zeros.
constexpr int kChunkHead = 16;
constexpr int kMacSize = 8;
// A settings image starts with an 8-byte MAC, then a 16-byte head, then its records.
constexpr int kImageHead = 16;

// Multibyte fields are little-endian throughout, so bytes 34 12 read as 0x1234.
uint16_t u16At(const QByteArray &b, int at)
{
    return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}

uint32_t u32At(const QByteArray &b, int at)
{
    return uint32_t(uint8_t(b[at])) | (uint32_t(uint8_t(b[at + 1])) << 8) | (uint32_t(uint8_t(b[at + 2])) << 16)
        | (uint32_t(uint8_t(b[at + 3])) << 24);
}

void putU16(QByteArray &b, uint16_t v)
{
    b.append(char(v & 0xFF)).append(char(v >> 8));
}

void putU32(QByteArray &b, uint32_t v)
{
    for (int s = 0; s < 32; s += 8)
        b.append(char((v >> s) & 0xFF));
}

void setU16(QByteArray &b, int at, uint16_t v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

void setU32(QByteArray &b, int at, uint32_t v)
{
    for (int s = 0; s < 4; ++s)
        b[at + s] = char((v >> (8 * s)) & 0xFF);
}

QByteArray stripName(const QByteArray &field)
{
    const int zero = field.indexOf('\0');
    return zero < 0 ? field : field.left(zero);
}

QByteArray to1251(const QString &text)
{
    QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
    // Falls back to Latin-1 when the Windows-1251 codec is not available.
    return codec ? codec->fromUnicode(text) : text.toLatin1();
}

QByteArray floatBytes(float v)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &v, 4);
    return b;
}
}

SimulatedTerminal::SimulatedTerminal(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<SimRequest>();
}

QByteArray SimulatedTerminal::frame(uint8_t type, const QByteArray &payload)
{
    KelmPacketCodec codec;
    codec.buildFrame(type, payload);
    return codec.txFrame;
}

void SimulatedTerminal::loadSampleDevice()
{
    // Pads with zero bytes or cuts to exactly size bytes, as fixed-width text states need.
    auto text = [](const char *s, int size) {
        return QByteArray(s).leftJustified(size, '\0', true);
    };
    QByteArray u16(2, '\0');
    setU16(u16, 0, 512);
    setState(1, QByteArray(1, char(55)));
    setState(2, text("ZK-SIM 1.0", 50));
    setState(3, text("GSM-SIM 1.0", 36));
    setState(4, text("GPS-SIM 1.0", 50));
    setState(5, text("861230040000011", 16));
    setState(6, QByteArray::fromHex("01000000"));
    setState(7, u16);
    setState(8, text("8970100000000000001", 20));
    setState(9, QByteArray::fromHex("10000000"));
    setState(10, QByteArray::fromHex("00000000"));
    setState(11, QByteArray(1, '\0'));
    setState(12, QByteArray(1, char(1)));
    setState(21, u16);
    setState(22, text("8970100000000000002", 20));
    setState(113, floatBytes(1234.5f));
    setState(115, QByteArray::fromHex("07000000"));
    setState(kCanUpdatePercentId, floatBytes(0.0f));
}

void SimulatedTerminal::setWriteResult(uint16_t id, uint8_t result, const QString &text)
{
    m_writeReplies.insert(id, Reply {result, to1251(text)});
}

void SimulatedTerminal::setCommandResult(uint8_t code, uint8_t result, const QString &text)
{
    m_commandReplies.insert(code, Reply {result, to1251(text)});
}

int SimulatedTerminal::requestCount(uint8_t type) const
{
    int n = 0;
    for (const SimRequest &r : m_requests)
        n += r.packet.type == type ? 1 : 0;
    return n;
}

QList<SimRequest> SimulatedTerminal::requestsOfType(uint8_t type) const
{
    QList<SimRequest> out;
    for (const SimRequest &r : m_requests) {
        if (r.packet.type == type)
            out.append(r);
    }
    return out;
}

void SimulatedTerminal::resetLink()
{
    m_framer.clear();
    m_authorised = false;
}

void SimulatedTerminal::receiveBytes(const QByteArray &bytes)
{
    m_framer.append(bytes);
    // m_crcErrors grows by one each time takeFrames returns false.
    if (!m_framer.takeFrames([this](const KelmPacket_t &packet) { handle(packet); }))
        ++m_crcErrors;
}

void SimulatedTerminal::handle(const KelmPacket_t &packet)
{
    SimRequest req;
    req.packet = packet;
    KelmPacket_t answer;
    bool answered = false;
    switch (packet.type) {
    case kRequest:
        answered = answerRequest(req, answer);
        break;
    case kUpload:
        answerUpload(req, answer);
        answered = !answer.usefulLoad.isEmpty();
        break;
    case kDownload:
        answerDownload(req, answer);
        answered = !answer.usefulLoad.isEmpty();
        break;
    case kAuth:
        answerAuth(packet, answer);
        answered = true;
        break;
    default:
        break;
    }
    // Requests are logged even when malformed or unanswered, with whatever fields the answer step
    // managed to decode.
    m_requests.append(req);
    emit requestReceived(req);
    if (!answered || m_silent)
        return;
    // Any state change the request causes, such as a write, has already happened at this point;
    // only its answer is withheld.
    if (m_authRequired && !m_authorised && packet.type != kAuth)
        return;
    deliver(packet.type, answer);
}

bool SimulatedTerminal::answerRequest(SimRequest &req, KelmPacket_t &answer)
{
    const QByteArray &p = req.packet.usefulLoad;
    // Layout: uuid (4 bytes), op (1), body length n (1), then n body bytes. Anything shorter gets
    // no answer.
    if (p.size() < 6)
        return false;
    req.uuid = u32At(p, 0);
    req.op = uint8_t(p[4]);
    const int n = uint8_t(p[5]);
    if (p.size() < 6 + n)
        return false;
    const QByteArray body = p.mid(6, n);

    answer.type = kAnswer;
    QByteArray &a = answer.usefulLoad;
    putU32(a, req.uuid);

    if (req.op == kOpRead) {
        if (body.size() < 4)
            return false;
        req.id = u16At(body, 0);
        req.index = u16At(body, 2);
        QByteArray value;
        bool extraByte = false;
        bool known = true;
        // A setting at (id, index) takes precedence over a state, and states answer only index 0.
        if (m_settings.contains({req.id, req.index})) {
            value = m_settings.value({req.id, req.index});
            extraByte = true;
        } else if (req.index == 0 && m_states.contains(req.id)) {
            // Each read of the CAN percent while an update runs advances it by m_canStep, capped
            // at 100. With a step of 30, successive reads give 30, 60, 90 and then 100.
            if (req.id == kCanUpdatePercentId && m_canUpdating) {
                m_canPercent = qMin(100.0f, m_canPercent + m_canStep);
                m_states.insert(req.id, floatBytes(m_canPercent));
            }
            value = m_states.value(req.id);
        } else {
            known = false;
        }
        // The answer holds the uuid, a known flag, a zero byte, the id, the value size, the value,
        // and one extra zero after setting values. An unknown id gives flag 0 and size 0. For
        // example, reading state 1 after loadSampleDevice gives flag 1, id 01 00, size 01 and byte
        // 0x37.
        a.append(char(known ? 1 : 0)).append('\0');
        putU16(a, req.id);
        a.append(char(value.size())).append(value);
        if (extraByte)
            a.append('\0');
        return true;
    }

    Reply reply;
    if (req.op == kOpWrite) {
        if (body.size() < 5)
            return false;
        req.id = u16At(body, 0);
        req.index = u16At(body, 2);
        const int s = uint8_t(body[4]);
        req.value = body.mid(5, s);
        // A write to an existing index-0 state updates that state unless a setting shares its key;
        // any other write becomes a setting.
        if (req.index == 0 && m_states.contains(req.id) && !m_settings.contains({req.id, req.index}))
            m_states.insert(req.id, req.value);
        else
            m_settings.insert({req.id, req.index}, req.value);
        // An id with no scripted reply gets a default-constructed Reply.
        reply = m_writeReplies.value(req.id);
    } else {
        req.value = body;
        // Any other op is a command: the whole body becomes its value, and the reply is looked up
        // by op code.
        reply = m_commandReplies.value(req.op);
    }
    a.append(char(reply.result)).append(char(reply.text.size())).append(reply.text);
    return true;
}

void SimulatedTerminal::answerAuth(const KelmPacket_t &packet, KelmPacket_t &answer)
{
    const QByteArray sent = stripName(packet.usefulLoad);
    // The sent PIN ends at its first zero byte, so a zero-padded field still matches.
    m_authorised = sent == m_pin.toUtf8();
    answer.type = kAuthAnswer;
    answer.usefulLoad = QByteArray(1, char(m_authorised ? 1 : 0));
}

void SimulatedTerminal::answerUpload(SimRequest &req, KelmPacket_t &answer)
{
    const QByteArray &p = req.packet.usefulLoad;
    if (p.size() < kChunkHead)
        return;
    const QByteArray nameField = p.left(kNameField);
    req.fileName = stripName(nameField);
    // Chunk head: name (10 bytes), data length at offset 10, chunk number at 12, chunk count at
    // 14, and data from 16.
    const uint16_t len = u16At(p, 10);
    req.chunk = u16At(p, 12);
    req.chunkCount = u16At(p, 14);
    req.value = p.mid(kChunkHead);

    // The answer carries the name field, the chunk number and a result byte.
    answer.type = kUploadAnswer;
    answer.usefulLoad = nameField;
    putU16(answer.usefulLoad, req.chunk);
    if (m_uploadResults.contains(req.chunk)) {
        // An injected refusal: the chunk is not taken and the upload starts over.
        answer.usefulLoad.append(char(m_uploadResults.take(req.chunk)));
        m_uploadNext = 1;
        return;
    }

    uint8_t result = 0;
    // Chunk 1 always starts a fresh upload and drops any earlier partial one.
    if (req.chunk == 1) {
        m_uploadName = req.fileName;
        m_uploadData.clear();
        m_uploadNext = 1;
        m_uploadTotal = req.chunkCount;
    }
    // Result 3 marks an unknown file name. Result 4 marks a chunk out of sequence, a changed name
    // or count, a length that differs from the data, or a count of 0. For example, with 3 chunks,
    // sending 1 and then 3 gives 4 for chunk 3, and the next attempt must start again at chunk 1.
    if (req.fileName != "SETTINGS" && req.fileName != "FIRMWARE" && req.fileName != "CANPRO")
        result = 3;
    else if (req.fileName != m_uploadName || req.chunk != m_uploadNext || req.chunkCount != m_uploadTotal
             || len != req.value.size() || req.chunkCount == 0)
        result = 4;
    if (result == 0) {
        m_uploadData.append(req.value);
        ++m_uploadNext;
        // completeUpload may set result to 2 for a bad signature, and the answer then carries that
        // value.
        if (req.chunk == req.chunkCount)
            completeUpload(req.fileName, result);
    }
    if (result != 0)
        m_uploadNext = 1;
    answer.usefulLoad.append(char(result));
}

bool SimulatedTerminal::signatureValid(const QByteArray &image) const
{
    if (image.size() < kMacSize)
        return false;
    // The first 8 bytes must equal tea_mac of the rest, computed under this terminal's own key
    // when one is set, or else under TeaMacKey::value().
    const TeaMacKey::Words key = m_ownMacKey ? m_macKey : TeaMacKey::value();
    return tea_mac(image.mid(kMacSize), key.data()) == image.left(kMacSize);
}

void SimulatedTerminal::applySettingsImage(const QByteArray &image)
{
    int at = kMacSize + kImageHead;
    // Each record holds id, index and size (2 bytes each), then size bytes of value. A record of
    // size 4 at offset 24 puts the next record at 34. A truncated record ends the walk and keeps
    // the records before it.
    while (at + 6 <= image.size()) {
        const uint16_t id = u16At(image, at);
        const uint16_t index = u16At(image, at + 2);
        const uint16_t size = u16At(image, at + 4);
        if (at + 6 + size > image.size())
            return;
        m_settings.insert({id, index}, image.mid(at + 6, size));
        at += 6 + size;
    }
}

void SimulatedTerminal::completeUpload(const QByteArray &name, uint8_t &result)
{
    const QByteArray image = m_uploadData;
    m_uploadData.clear();
    m_uploadNext = 1;
    // FIRMWARE is stored without a signature check.
    const bool signedFile = name == "SETTINGS" || name == "CANPRO";
    if (signedFile && m_checkSignature && !signatureValid(image)) {
        result = 2;
        return;
    }
    m_uploaded.insert(name, image);
    m_uploadCounts[name] += 1;
    if (name == "SETTINGS") {
        applySettingsImage(image);
    } else if (name == "CANPRO") {
        m_canUpdating = true;
        m_canPercent = 0.0f;
        // The percent state appears only when m_canPercentPresent is set; reads then advance it
        // from 0.
        if (m_canPercentPresent)
            m_states.insert(kCanUpdatePercentId, floatBytes(0.0f));
    }
}

QByteArray SimulatedTerminal::baseFile() const
{
    QByteArray out;
    for (auto it = m_settings.constBegin(); it != m_settings.constEnd(); ++it) {
        putU16(out, it.key().first);
        putU16(out, it.key().second);
        putU16(out, uint16_t(it.value().size()));
        out.append(it.value());
    }
    return out;
}

QByteArray SimulatedTerminal::fileContent(const QByteArray &name, bool &known) const
{
    known = true;
    if (name == "BASE")
        return baseFile();
    // BASE is always known; other names are known only if m_files holds them.
    known = m_files.contains(name);
    return m_files.value(name);
}

void SimulatedTerminal::answerDownload(SimRequest &req, KelmPacket_t &answer)
{
    const QByteArray &p = req.packet.usefulLoad;
    if (p.size() < kChunkHead)
        return;
    const QByteArray nameField = p.left(kNameField);
    req.fileName = stripName(nameField);
    req.position = u32At(p, 10);
    // Download head: name (10 bytes), position as a u32 at offset 10, wanted length at 14.
    req.wanted = u16At(p, 14);

    bool known = false;
    const QByteArray content = fileContent(req.fileName, known);
    uint8_t status = known ? 0 : 4;
    // An injected status replaces the real one for a single download.
    if (m_nextDownloadStatus >= 0) {
        status = uint8_t(m_nextDownloadStatus);
        m_nextDownloadStatus = -1;
    }
    // Data is always exactly wanted bytes long, padded with zeros. For example, 100 bytes of
    // content with position 90 and wanted 32 give 10 bytes and 22 zeros. A position past the end
    // gives only zeros.
    QByteArray data = content.mid(int(qMin<uint32_t>(req.position, uint32_t(content.size()))), req.wanted);
    data.append(QByteArray(req.wanted - data.size(), '\0'));

    answer.type = kDownloadAnswer;
    QByteArray &a = answer.usefulLoad;
    a = nameField;
    // The answer holds the name field, the whole file size, the wanted length, the status and the
    // data.
    putU32(a, uint32_t(content.size()));
    putU16(a, req.wanted);
    a.append(char(status)).append(data);
}

void SimulatedTerminal::sendUnsolicited(uint8_t result, const QString &text)
{
    QByteArray t = to1251(text);
    // Non-empty text is sent zero-terminated, and the terminator counts in its length byte. The
    // uuid is 0 for an unsolicited answer.
    if (!t.isEmpty())
        t.append('\0');
    QByteArray p;
    putU32(p, 0);
    p.append(char(result)).append(char(t.size())).append(t);
    emit sendBytes(frame(kAnswer, p));
}

void SimulatedTerminal::deliver(uint8_t requestType, KelmPacket_t answer)
{
    int faultAt = -1;
    for (int i = 0; i < m_faults.size(); ++i) {
        // The first matching fault in the list wins, and request type 0 matches any type. Each use
        // decrements times, and the fault is removed once times reaches 0 or less.
        if (m_faults[i].requestType == 0 || m_faults[i].requestType == requestType) {
            faultAt = i;
            break;
        }
    }
    if (faultAt < 0) {
        emit sendBytes(frame(answer.type, answer.usefulLoad));
        return;
    }
    const SimFault fault = m_faults[faultAt];
    if (--m_faults[faultAt].times <= 0)
        m_faults.removeAt(faultAt);

    QByteArray &a = answer.usefulLoad;
    switch (fault.kind) {
    case SimFault::Drop:
        return;
    case SimFault::HangUp:
        emit hangUpRequested();
        return;
    case SimFault::WrongId:
        // WrongId increments the answer's uuid or the upload answer's chunk number at offset 10,
        // or flips bit 0x20 of the download answer's first name byte.
        if (answer.type == kAnswer && a.size() >= 4)
            setU32(a, 0, u32At(a, 0) + 1);
        else if (answer.type == kUploadAnswer && a.size() >= 12)
            setU16(a, 10, u16At(a, 10) + 1);
        else if (answer.type == kDownloadAnswer && !a.isEmpty())
            a[0] = char(a[0] ^ 0x20);
        break;
    case SimFault::WrongResult:
        // The offsets land on the result byte: 4 after the uuid, 12 after name and chunk, 16 after
        // name, size and wanted, and 0 in an auth answer.
        if (answer.type == kAnswer && a.size() > 4)
            a[4] = char(fault.param);
        else if (answer.type == kUploadAnswer && a.size() > 12)
            a[12] = char(fault.param);
        else if (answer.type == kDownloadAnswer && a.size() > 16)
            a[16] = char(fault.param);
        else if (answer.type == kAuthAnswer && !a.isEmpty())
            a[0] = char(fault.param);
        break;
    default:
        break;
    }
    QByteArray bytes = frame(answer.type, a);
    switch (fault.kind) {
    case SimFault::CorruptCrc:
        // Flips the low bit of the frame's last byte after encoding.
        bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x01);
        emit sendBytes(bytes);
        return;
    case SimFault::Delay:
        QTimer::singleShot(fault.param, this, [this, bytes] { emit sendBytes(bytes); });
        return;
    case SimFault::Split: {
        // Splits at param bytes when that position lies inside the frame, and otherwise at half.
        // The rest follows after gapMs.
        const int first = fault.param > 0 && fault.param < bytes.size() ? fault.param : bytes.size() / 2;
        emit sendBytes(bytes.left(first));
        const QByteArray rest = bytes.mid(first);
        QTimer::singleShot(fault.gapMs, this, [this, rest] { emit sendBytes(rest); });
        return;
    }
    default:
        emit sendBytes(bytes);
        return;
    }
}
