// Builders of the requests and readers of the answers of packet types 1 to 9.
// Every reader checks the payload's length before it reads a field.
#pragma once

#include "kelmpacket.h"
#include "usberrors.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace KelmPayloads {

constexpr int kRequestHeadSize = 6;
constexpr int kMaxSetParamValueSize = 250;
constexpr int kMaxPinLength = 16;
constexpr int kFileNameFieldSize = 10;
constexpr int kChunkHeadSize = 16;
constexpr int kDownloadAnswerHeadSize = 17;

// A parameter or state read (state parameters use index 0): 10 payload bytes.
KelmPacket_t buildGetParamRequest(uint32_t uuid, uint16_t paramId, uint16_t index);

// A parameter write. A value of 0 or more than 250 bytes cannot be carried by
// the u8 body length; it is refused with RequestNotSent and nothing is built.
UsbErrors_t buildSetParamRequest(uint32_t uuid, uint16_t paramId, uint16_t index, const QByteArray &value,
                                 KelmPacket_t &request);

// A device command with its argument bytes; more than 255 are refused with RequestNotSent.
UsbErrors_t buildDeviceCommandRequest(uint32_t uuid, uint8_t code, const QByteArray &arguments,
                                      KelmPacket_t &request);

// The PIN, zero-filled to 5 bytes (up to 4 characters) or 17 bytes (5 to 16).
// A PIN of more than 16 characters or with anything but ASCII is refused with
// RequestNotSent, so its bytes are never cut inside a character.
UsbErrors_t buildAuthRequest(const QString &pin, KelmPacket_t &request);

// The first 10 bytes of a device file name, zero-filled.
QByteArray fileNameField(const QByteArray &name);

// The 16-byte head of an upload chunk: name field, chunk length, number (from 1), count.
QByteArray buildUploadChunkHead(const QByteArray &name, uint16_t length, uint16_t number, uint16_t count);
KelmPacket_t buildFileUploadChunk(const QByteArray &name, uint16_t number, uint16_t count, const QByteArray &data);

KelmPacket_t buildFileDownloadRequest(const QByteArray &name, uint32_t position, uint16_t wanted);

// Answer to a parameter read: the value is the size bytes from offset 9; the
// payload must hold at least size + 10 bytes, else RecvNotEnoughBytes.
UsbErrors_t readParamAnswer(const QByteArray &payload, uint16_t size, QByteArray &value);

// Answer to a state read: RecvWrongDataSize (short or inconsistent),
// RecvWrongUuid, RecvWrongResult (result byte not 1) or RecvUnknownSensorId.
UsbErrors_t readStateAnswer(const QByteArray &payload, uint32_t uuid, uint16_t stateId, QByteArray &value);

// Fields of an answer to a parameter write or a device command, or of one the
// terminal sent on its own.
struct CommandAnswer_t {
    uint32_t uuid = 0;
    uint8_t result = 0;
    uint8_t textLength = 0;
    QString text;
};

// Answer to a write or a command: RecvNotEnoughBytes for a payload of 5 bytes
// or fewer or for a text cut short, else the mapped result byte. The text runs
// from offset 6 to the end of the payload or its first zero byte, decoded as
// Windows-1251.
UsbErrors_t readCommandAnswer(const QByteArray &payload, CommandAnswer_t &answer);

// An answer the terminal sent on its own. False when there is nothing to
// report: a payload of 5 bytes or fewer, or a text cut short while the result
// says done. Otherwise error is the mapped result byte (RecvNotEnoughBytes for
// a text cut short) and the text runs from offset 6 to the end less one byte,
// or to its first zero byte.
bool readUnsolicitedAnswer(const QByteArray &payload, CommandAnswer_t &answer, UsbErrors_t &error);

// The PIN verdict; an empty payload counts as refused.
bool readAuthAnswer(const QByteArray &payload);

// Acknowledgement of an upload chunk: RecvNotEnoughBytes under 13 bytes; result
// byte 1 RecvWrongResult, 2 RecvWrongSignature, 3 RecvWrongFileName,
// 4 RecvWrongChunkSequence; any other value, 0 included, means taken.
UsbErrors_t readFileUploadAnswer(const QByteArray &payload, uint8_t &resultByte);

struct FileDownloadAnswer_t {
    uint32_t fileSize = 0;
    uint16_t length = 0;
    uint8_t status = 0;
    QByteArray data;
};

// Answer to a chunk request of wanted bytes: RecvWrongDataSize unless it is
// exactly wanted + 17 bytes and says so; status 1 RecvFileBusy, 2
// RecvGetFileOutData, 3 FileMemoryError, 4 RecvWrongFileName; any other status
// carries valid data.
UsbErrors_t readFileDownloadAnswer(const QByteArray &payload, uint16_t wanted, FileDownloadAnswer_t &answer);

} // namespace KelmPayloads
