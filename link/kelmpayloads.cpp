/*
 * Builds the payloads of requests, PIN checks and file chunk transfers, and reads the fixed-offset
 * fields of the answers back out. Requests to the device share a six-byte head of little-endian
 * uuid, op or command code and body length, built by one helper; each builder appends its body and
 * wraps the result into a packet of the matching type. Builders that can refuse input return
 * RequestNotSent and leave the output packet untouched. Readers clear their output first, check
 * the payload's length, then map result or status bytes onto UsbErrors_t values.
 */
#include "kelmpayloads.h"

#include "kelmpackettype.h"
#include "lebytes.h"

#include <QTextCodec>

namespace KelmPayloads {

namespace {

// Layout: uuid as 4 little-endian bytes, then op, then body length, 6 bytes in all, matching
// kRequestHeadSize.
QByteArray requestHead(uint32_t uuid, uint8_t op, uint8_t bodyLength)
{
    QByteArray p;
    appendLe32(p, uuid);
    p.append(char(op));
    p.append(char(bodyLength));
    return p;
}

KelmPacket_t packet(uint8_t type, const QByteArray &payload)
{
    KelmPacket_t pkt;
    pkt.type = type;
    pkt.usefulLoad = payload;
    return pkt;
}

// Terminal texts are C strings: whatever follows the first zero is padding.
QString fromWindows1251(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    const QByteArray text = zero < 0 ? bytes : bytes.left(zero);
    // When Qt has no Windows-1251 codec, the bytes are read as Latin-1 instead.
    QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
    return codec != nullptr ? codec->toUnicode(text) : QString::fromLatin1(text);
}

bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return false;
    }
    return true;
}

} // namespace

KelmPacket_t buildGetParamRequest(uint32_t uuid, uint16_t paramId, uint16_t index)
{
    // A body of 4 bytes, parameter id and index little-endian, so the payload is 10 bytes.
    QByteArray p = requestHead(uuid, OP_GET_PARAM, 4);
    appendLe16(p, paramId);
    appendLe16(p, index);
    return packet(PKT_REQUEST, p);
}

UsbErrors_t buildSetParamRequest(uint32_t uuid, uint16_t paramId, uint16_t index, const QByteArray &value,
                                 KelmPacket_t &request)
{
    if (value.isEmpty() || value.size() > kMaxSetParamValueSize)
        return RequestNotSent;
    // The body is id, index, a size byte and the value, so its length is the value size plus 5: a
    // 3-byte value gives body length 8 and a 14-byte payload. The 250-byte cap keeps 255 within
    // the u8.
    QByteArray p = requestHead(uuid, OP_SET_PARAM, uint8_t(value.size() + 5));
    appendLe16(p, paramId);
    appendLe16(p, index);
    p.append(char(value.size()));
    p.append(value);
    request = packet(PKT_REQUEST, p);
    return NoError;
}

UsbErrors_t buildDeviceCommandRequest(uint32_t uuid, uint8_t code, const QByteArray &arguments,
                                      KelmPacket_t &request)
{
    // The argument count is the u8 body length, so 255 is the most it can state.
    if (arguments.size() > 255)
        return RequestNotSent;
    QByteArray p = requestHead(uuid, code, uint8_t(arguments.size()));
    p.append(arguments);
    request = packet(PKT_REQUEST, p);
    return NoError;
}

UsbErrors_t buildAuthRequest(const QString &pin, KelmPacket_t &request)
{
    if (pin.size() > kMaxPinLength || !isAscii(pin))
        return RequestNotSent;
    QByteArray p = pin.toLatin1();
    // Example: "1234" gives 4 bytes plus one zero (5 bytes); "12345" gives 5 bytes plus 12 zeros
    // (17). An empty PIN is five zeros. toLatin1 is exact here, since only ASCII passed the check.
    p.append(QByteArray((pin.size() <= 4 ? 5 : 17) - p.size(), '\0'));
    request = packet(PKT_AUTH, p);
    return NoError;
}

QByteArray fileNameField(const QByteArray &name)
{
    // Longer names are cut to 10 bytes and shorter ones zero-filled, so the field is always 10
    // bytes.
    QByteArray field = name.left(kFileNameFieldSize);
    field.append(QByteArray(kFileNameFieldSize - field.size(), '\0'));
    return field;
}

QByteArray buildUploadChunkHead(const QByteArray &name, uint16_t length, uint16_t number, uint16_t count)
{
    QByteArray head = fileNameField(name);
    appendLe16(head, length);
    appendLe16(head, number);
    appendLe16(head, count);
    return head;
}

KelmPacket_t buildFileUploadChunk(const QByteArray &name, uint16_t number, uint16_t count, const QByteArray &data)
{
    // The chunk length field is the data's size cut to 16 bits.
    return packet(PKT_FILE_UPLOAD, buildUploadChunkHead(name, uint16_t(data.size()), number, count) + data);
}

KelmPacket_t buildFileDownloadRequest(const QByteArray &name, uint32_t position, uint16_t wanted)
{
    QByteArray p = fileNameField(name);
    // Payload: the name field, a 4-byte position and a 2-byte wanted count, 16 bytes in all.
    appendLe32(p, position);
    appendLe16(p, wanted);
    return packet(PKT_FILE_DOWNLOAD, p);
}

UsbErrors_t readParamAnswer(const QByteArray &payload, uint16_t size, QByteArray &value)
{
    value.clear();
    // Example: size 4 needs at least 14 bytes and takes bytes 9 to 12.
    if (payload.size() < int(size) + 10)
        return RecvNotEnoughBytes;
    value = payload.mid(9, size);
    return NoError;
}

UsbErrors_t readStateAnswer(const QByteArray &payload, uint32_t uuid, uint16_t stateId, QByteArray &value)
{
    value.clear();
    if (payload.size() < 6)
        return RecvWrongDataSize;
    // The uuid at offset 0 and the result byte at 4 are checked before the id at 6; only result 1
    // goes on.
    if (readLe32(payload, 0) != uuid)
        return RecvWrongUuid;
    if (readU8(payload, 4) != 1)
        return RecvWrongResult;
    if (payload.size() <= 8)
        return RecvWrongDataSize;
    if (readLe16(payload, 6) != stateId)
        return RecvUnknownSensorId;
    const int length = readU8(payload, 8);
    // The length byte at offset 8 must cover exactly the rest: length 2 needs an 11-byte payload.
    if (length != payload.size() - 9)
        return RecvWrongDataSize;
    value = payload.mid(9, length);
    return NoError;
}

UsbErrors_t readCommandAnswer(const QByteArray &payload, CommandAnswer_t &answer)
{
    answer = CommandAnswer_t();
    if (payload.size() <= 5)
        return RecvNotEnoughBytes;
    answer.uuid = readLe32(payload, 0);
    answer.result = readU8(payload, 4);
    answer.textLength = readU8(payload, 5);
    const UsbErrors_t e = commandResultToUsbError(answer.result);
    // A failing result, or one with no text, returns without reading further bytes.
    if (e != NoError || answer.textLength == 0)
        return e;
    if (payload.size() < int(answer.textLength) + 6)
        return RecvNotEnoughBytes;
    // textLength bounds only the length check; the text itself is taken from offset 6 onward.
    answer.text = fromWindows1251(payload.mid(6));
    return NoError;
}

bool readUnsolicitedAnswer(const QByteArray &payload, CommandAnswer_t &answer, UsbErrors_t &error)
{
    answer = CommandAnswer_t();
    if (payload.size() <= 5)
        return false;
    answer.uuid = readLe32(payload, 0);
    answer.result = readU8(payload, 4);
    answer.textLength = readU8(payload, 5);
    error = commandResultToUsbError(answer.result);
    if (answer.textLength == 0)
        return true;
    if (payload.size() >= int(answer.textLength) + 6) {
        answer.text = fromWindows1251(payload.mid(6, payload.size() - 7));
        return true;
    }
    // A text cut short under a successful result is dropped as nothing to report; under a failing
    // result it is still reported, as RecvNotEnoughBytes.
    if (error == NoError)
        return false;
    error = RecvNotEnoughBytes;
    return true;
}

bool readAuthAnswer(const QByteArray &payload)
{
    // Any nonzero first byte counts as accepted.
    return !payload.isEmpty() && payload.at(0) != '\0';
}

UsbErrors_t readFileUploadAnswer(const QByteArray &payload, uint8_t &resultByte)
{
    resultByte = 0;
    if (payload.size() < 13)
        return RecvNotEnoughBytes;
    // The result byte sits at offset 12.
    resultByte = readU8(payload, 12);
    switch (resultByte) {
    case 1:
        return RecvWrongResult;
    case 2:
        return RecvWrongSignature;
    case 3:
        return RecvWrongFileName;
    case 4:
        return RecvWrongChunkSequence;
    default:
        return NoError;
    }
}

UsbErrors_t readFileDownloadAnswer(const QByteArray &payload, uint16_t wanted, FileDownloadAnswer_t &answer)
{
    answer = FileDownloadAnswer_t();
    // Example: wanted 512 needs exactly 529 bytes; fileSize, length and status then sit at offsets
    // 10, 14 and 16.
    if (payload.size() != int(wanted) + kDownloadAnswerHeadSize)
        return RecvWrongDataSize;
    answer.fileSize = readLe32(payload, 10);
    answer.length = readLe16(payload, 14);
    answer.status = readU8(payload, 16);
    // The stated length must match too, so a payload of the right size claiming another length is
    // refused.
    if (answer.length != wanted)
        return RecvWrongDataSize;
    switch (answer.status) {
    case 1:
        return RecvFileBusy;
    case 2:
        return RecvGetFileOutData;
    case 3:
        return FileMemoryError;
    case 4:
        return RecvWrongFileName;
    default:
        answer.data = payload.mid(kDownloadAnswerHeadSize, wanted);
        return NoError;
    }
}

} // namespace KelmPayloads
