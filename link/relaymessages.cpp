/*
 * Builds the relay server's outgoing messages and reads its incoming payloads; each function
 * stands alone and keeps no state between calls.
 */
#include "relaymessages.h"

#include "crc.h"

namespace {
// The device list opens with a two-byte little-endian record count.
constexpr int kListHead = 2;
constexpr int kProbeAnswerSize = 21;
constexpr int kProbeAnswerMarkerAt = 16;
constexpr char kProbeAnswerMarker = char(0xFE);
}

KelmPacket_t relayProbeAnswer()
{
    KelmPacket_t packet;
    packet.type = PKT_RELAY_PROBE_ANSWER;
    // The answer is all zero bytes except the marker at offset 16.
    packet.usefulLoad = QByteArray(kProbeAnswerSize, '\0');
    packet.usefulLoad[kProbeAnswerMarkerAt] = kProbeAnswerMarker;
    return packet;
}

KelmPacket_t relayDeviceListRequest()
{
    KelmPacket_t packet;
    packet.type = PKT_RELAY_DEVICE_LIST_REQUEST;
    return packet;
}

KelmPacket_t relayConnectRequest(const TDeviceToConfigInfo &device)
{
    KelmPacket_t packet;
    packet.type = PKT_RELAY_CONNECT;
    packet.usefulLoad = device.toBytes();
    return packet;
}

QByteArray relayDeviceLostFrame()
{
    QByteArray frame;
    // Two zero bytes and the type byte, then the CRC-32 of those three bytes appended least
    // significant byte first, seven bytes in all.
    frame.append('\0').append('\0').append(char(PKT_RELAY_DEVICE_LOST));
    const uint32_t crc = crc32_calc(frame.constData(), uint32_t(frame.size()));
    for (int shift = 0; shift < 32; shift += 8)
        frame.append(char((crc >> shift) & 0xFF));
    return frame;
}

RelayListParse relayParseDeviceList(const QByteArray &payload, QList<TDeviceToConfigInfo> &devices)
{
    // Cleared first, so a malformed or empty list leaves no records behind.
    devices.clear();
    if (payload.size() < kListHead)
        return RelayListParse::Malformed;
    const int count = uint8_t(payload[0]) | (uint8_t(payload[1]) << 8);
    // For example a count of 2 needs at least 2 + 2 * 57 = 116 bytes.
    if (payload.size() < count * TDeviceToConfigInfo::kSize + kListHead)
        return RelayListParse::Malformed;
    if (count == 0)
        return RelayListParse::Empty;
    for (int k = 0; k < count; ++k) {
        TDeviceToConfigInfo device;
        const int at = kListHead + TDeviceToConfigInfo::kSize * k;
        device.fromBytes(payload.constData() + at, TDeviceToConfigInfo::kSize);
        devices.append(device);
    }
    return RelayListParse::Ok;
}

bool relayReadConnectResult(const QByteArray &payload, uint8_t &result)
{
    // The result is left untouched when false is returned.
    if (payload.isEmpty())
        return false;
    result = uint8_t(payload[0]);
    return true;
}
