// Sends a batch of state reads back to back, each under its own session of
// the handler port, and afterwards checks and unpacks their answers one by one.
#pragma once

#include "kelmpacket.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <cstdint>

class AbstactAnswerFilter;
class CConfiguratorHandlerPort;

class KelmProtocolCommands : public QObject {
    Q_OBJECT
public:
    explicit KelmProtocolCommands(CConfiguratorHandlerPort *port, QObject *parent = nullptr);
    ~KelmProtocolCommands() override;

    int32_t stateRequestPacketSize() const;
    // Drops the queued requests and abandons the sent ones whose answers
    // were never read.
    void clearStateRequests();
    // Sent requests whose answers are still to be read.
    int unreadCount() const { return requestSessions.size(); }
    uint8_t addStateRequest(uint16_t stateId, uint32_t uuid, int32_t timeOutMs, bool sendNow);
    uint8_t sendStateRequests();
    uint8_t readStateAnswer(uint16_t stateId, uint32_t uuid, QByteArray &value, int32_t timeOutMs);

private:
    void abandonUnread();

    struct StateRequest {
        KelmPacket_t packet;
        uint32_t uuid;
        int32_t timeOutMs;
    };

    CConfiguratorHandlerPort *port;
    QList<StateRequest> queued;
    // Keeps each sent request's filter alive while the port may still call it.
    QMap<int32_t, QSharedPointer<AbstactAnswerFilter>> sessionFilters;
    QMap<uint32_t, int32_t> requestSessions;
};
