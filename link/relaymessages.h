// Builders and readers of the relay server's messages (packet types 10 to 16),
// which share the frame and the TCP link with the terminal's own packets.
#pragma once

#include "kelmpacket.h"
#include "tdevicetoconfiginfo.h"

#include <QByteArray>
#include <QList>
#include <cstdint>

enum KelmRelayPacketType_t : uint8_t {
    PKT_RELAY_PROBE = 10,
    PKT_RELAY_PROBE_ANSWER = 11,
    PKT_RELAY_DEVICE_LIST_REQUEST = 12,
    PKT_RELAY_DEVICE_LIST = 13,
    PKT_RELAY_CONNECT = 14,
    PKT_RELAY_CONNECT_RESULT = 15,
    PKT_RELAY_DEVICE_LOST = 16,
};

inline bool isRelayPacketType(uint8_t type)
{
    return type >= PKT_RELAY_PROBE && type <= PKT_RELAY_DEVICE_LOST;
}

// The fixed 21-byte answer to a probe.
KelmPacket_t relayProbeAnswer();
KelmPacket_t relayDeviceListRequest();
// Selects one terminal: the record from the list, unchanged.
KelmPacket_t relayConnectRequest(const TDeviceToConfigInfo &device);
// The whole empty type-16 frame sent before an orderly close.
QByteArray relayDeviceLostFrame();

enum class RelayListParse { Ok, Empty, Malformed };

// A type-13 payload: u16 count, then count 57-byte records; bytes after them
// are ignored. Malformed means too short for its own count.
RelayListParse relayParseDeviceList(const QByteArray &payload, QList<TDeviceToConfigInfo> &devices);

// A type-15 payload: byte 0 is an EKelm_connect_to_dev_res; false when empty.
bool relayReadConnectResult(const QByteArray &payload, uint8_t &result);
