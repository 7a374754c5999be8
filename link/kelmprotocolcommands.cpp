/*
 * Queues state read requests, sends each through the port with its own answer filter, and later
 * reads each answer by uuid. A sent request leaves its session id under its uuid, and its filter,
 * held by a shared pointer, under the session id, until its answer is read or the batch is
 * abandoned. Callers add requests, sending at once or later with sendStateRequests, then read one
 * answer per uuid.
 */
#include "kelmprotocolcommands.h"

#include "answerdownloadstatefilter.h"
#include "cconfiguratorhandlerport.h"
#include "kelmpayloads.h"
#include "usberrors.h"

namespace {

// A state read: the request head and a body of parameter id and index.
constexpr uint16_t StateRequestPayloadSize = KelmPayloads::kRequestHeadSize + 4;

} // namespace

KelmProtocolCommands::KelmProtocolCommands(CConfiguratorHandlerPort *port, QObject *parent)
    : QObject(parent), port(port)
{
}

KelmProtocolCommands::~KelmProtocolCommands() = default;

int32_t KelmProtocolCommands::stateRequestPacketSize() const
{
    // Framing comes from the port, so this is whatever its frame around a 10-byte payload takes.
    return port->getSizeOfPacket(StateRequestPayloadSize);
}

void KelmProtocolCommands::clearStateRequests()
{
    queued.clear();
    abandonUnread();
}

void KelmProtocolCommands::abandonUnread()
{
    // Each session still waiting for an answer is given up at the port before the local
    // bookkeeping is dropped.
    for (const int32_t sessionId : qAsConst(requestSessions))
        port->abandonSession(sessionId);
    requestSessions.clear();
    sessionFilters.clear();
}

uint8_t KelmProtocolCommands::addStateRequest(uint16_t stateId, uint32_t uuid, int32_t timeOutMs,
                                              bool sendNow)
{
    queued.append({KelmPayloads::buildGetParamRequest(uuid, stateId, 0), uuid, timeOutMs});
    return sendNow ? sendStateRequests() : uint8_t(NoError);
}

uint8_t KelmProtocolCommands::sendStateRequests()
{
    // Iterates a copy, since a failed write clears queued inside the loop.
    const QList<StateRequest> batch = queued;
    for (const StateRequest &request : batch) {
        // The shared pointer keeps the filter alive after its raw pointer goes to
        // writeAndInitWaitAnswer, until the answer is read or the session abandoned.
        QSharedPointer<AbstactAnswerFilter> filter(new AnswerDownloadStateFilter(request.uuid));
        int32_t sessionId = -1;
        if (!port->writeAndInitWaitAnswer(request.packet, filter.data(), request.timeOutMs, sessionId)) {
            // The requests sent before this one stay readable; the caller
            // that gives the batch up abandons them.
            queued.clear();
            return RequestNotSent;
        }
        sessionFilters.insert(sessionId, filter);
        requestSessions.insert(request.uuid, sessionId);
    }
    return NoError;
}

uint8_t KelmProtocolCommands::readStateAnswer(uint16_t stateId, uint32_t uuid, QByteArray &value,
                                              int32_t timeOutMs)
{
    value.clear();
    // Only a uuid sent and not yet read has a session; any other gets AnswerWithoutRequest.
    const auto session = requestSessions.constFind(uuid);
    if (session == requestSessions.constEnd())
        return AnswerWithoutRequest;
    const int32_t sessionId = session.value();

    KelmPacket_t answer;
    const bool answered = port->readAnswer(nullptr, answer, timeOutMs, sessionId);
    // The port has let go of the filter once readAnswer returned.
    requestSessions.remove(uuid);
    sessionFilters.remove(sessionId);
    // The session is forgotten even on timeout, so a second read of the same uuid gets
    // AnswerWithoutRequest.
    if (!answered)
        return AnswerTimeout;

    return KelmPayloads::readStateAnswer(answer.usefulLoad, uuid, stateId, value);
}
