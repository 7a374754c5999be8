/*
 * Wraps a packet adapter and a session registry so a caller can send a request and block until a
 * matching packet arrives. Each wait is a session id mapped to a borrowed filter. Packets flow
 * from the adapter's signal through decodeMessage, which answers relay probes itself, takes device
 * lists and device-lost notices, and offers every other packet to the open sessions. The first
 * filter that accepts a packet gets it stored under its id and its session closed; a packet nobody
 * accepts is emitted as packetReceived. The id from writeAndInitWaitAnswer must be passed to the
 * four-argument readAnswer, which collects the answer and forgets the session.
 */
#include "cconfiguratorhandlerport.h"

#include "abstactanswerfilter.h"
#include "kelmpacketadapter.h"
#include "linklog.h"
#include "relaymessages.h"
#include "requestanswersession.h"

#include <QDebug>

CConfiguratorHandlerPort::CConfiguratorHandlerPort(QObject *parent)
    : QObject(parent)
{
    // Both helpers are children of this object, so they are deleted with it.
    m_adapter = new KelmPacketAdapter(this);
    m_sessions = new RequestAnswerSession(this);
    // Direct connections run each handler inside the emitting call, so packets are routed and
    // filters checked before the adapter's signal returns.
    connect(m_adapter, &KelmPacketAdapter::readyPacketsRead, this, &CConfiguratorHandlerPort::onReadyPacketsRead,
            Qt::DirectConnection);
    connect(m_adapter, &KelmPacketAdapter::linkLost, this, &CConfiguratorHandlerPort::onLinkLost,
            Qt::DirectConnection);
    // A timed-out session must not leave its borrowed filter behind.
    connect(m_sessions, &RequestAnswerSession::onTimeout, this, &CConfiguratorHandlerPort::onSessionTimeout,
            Qt::DirectConnection);
}

CConfiguratorHandlerPort::~CConfiguratorHandlerPort()
{
    m_adapter->close(true);
    closeAllSessions();
}

void CConfiguratorHandlerPort::closeAllSessions()
{
    m_sessions->closeAllSessions();
    // Only filters are dropped here; stored answers stay in m_answers until a reader takes them or
    // abandonSession removes them.
    m_filters.clear();
}

uint8_t CConfiguratorHandlerPort::findDevice()
{
    // An open link is closed without validation first, so every search starts from a closed
    // adapter.
    if (m_adapter->isOpen())
        m_adapter->close(false);
    return m_adapter->findDevice();
}

PortParameters_t &CConfiguratorHandlerPort::portParams()
{
    return m_adapter->portParams();
}

QString CConfiguratorHandlerPort::errorString()
{
    return m_adapter->errorString();
}

void CConfiguratorHandlerPort::close(bool validate)
{
    m_adapter->close(validate);
    closeAllSessions();
}

bool CConfiguratorHandlerPort::isOpen()
{
    return m_adapter->isOpen();
}

bool CConfiguratorHandlerPort::write(const KelmPacket_t &packet)
{
    return m_adapter->write(packet);
}

bool CConfiguratorHandlerPort::write(const QList<KelmPacket_t> &packets)
{
    return m_adapter->write(packets);
}

bool CConfiguratorHandlerPort::writeAndInitWaitAnswer(const KelmPacket_t &request, AbstactAnswerFilter *filter,
                                                      int32_t timeOutMs, int32_t &uid)
{
    const int32_t id = m_sessions->newSessionId();
    // uid is set before any check, so the caller holds the id even when false is returned.
    uid = id;
    // A fresh id that is already open is refused rather than letting insert overwrite another
    // wait's filter.
    if (m_sessions->isSessionOpen(id))
        return false;
    m_sessions->openSession(id, timeOutMs);
    // The filter is registered before the write, so an answer routed during the write itself can
    // already be matched.
    m_filters.insert(id, filter);
    if (m_adapter->write(request))
        return true;
    // On a failed write the session is closed, its close signal emitted, and its filter and entry
    // forgotten, leaving nothing behind.
    m_sessions->closeSession(id);
    emit m_sessions->onCloseSession(id);
    m_filters.remove(id);
    m_sessions->forgetSession(id);
    return false;
}

void CConfiguratorHandlerPort::abandonSession(int32_t sesId)
{
    // Only an open session is closed; its filter, stored answer and finished state go whatever its
    // state.
    if (m_sessions->isSessionOpen(sesId))
        m_sessions->closeSession(sesId);
    m_filters.remove(sesId);
    m_answers.remove(sesId);
    m_sessions->forgetSession(sesId);
}

bool CConfiguratorHandlerPort::readAnswer(AbstactAnswerFilter *, KelmPacket_t &answer, int32_t, int32_t sesId)
{
    // Waits while the session is open. The wait ends when offerToSessions accepts a packet, on a
    // time-out, or on closeAllSessions, and only the first leaves an answer.
    m_sessions->waitWhileOpen(sesId);
    bool result = false;
    auto it = m_answers.find(sesId);
    if (it != m_answers.end()) {
        answer = it.value();
        m_answers.erase(it);
        result = true;
    }
    // Filter and session are forgotten even when no answer came, so the caller may free the filter
    // once this returns.
    m_filters.remove(sesId);
    m_sessions->forgetSession(sesId);
    return result;
}

bool CConfiguratorHandlerPort::readAnswer(AbstactAnswerFilter *filter, KelmPacket_t &answer, int32_t timeOutMs)
{
    // Waits with no request sent; the id is opened here and never given to the caller.
    const int32_t id = m_sessions->newSessionId();
    if (m_sessions->isSessionOpen(id))
        return false;
    m_sessions->openSession(id, timeOutMs);
    if (!filter)
        return false;
    m_filters.insert(id, filter);
    return readAnswer(filter, answer, timeOutMs, id);
}

bool CConfiguratorHandlerPort::readAnswer(AbstactAnswerFilter *filter, KelmPacket_t &answer)
{
    return readAnswer(filter, answer, 0);
}

void CConfiguratorHandlerPort::clearRxbuffer()
{
}

int32_t CConfiguratorHandlerPort::getSizeOfPacket(uint16_t useloadSize)
{
    return m_adapter->getSizeOfPacket(useloadSize);
}

int32_t CConfiguratorHandlerPort::readTimeout()
{
    return m_adapter->readTimeout();
}

bool CConfiguratorHandlerPort::writeAndReadAnswer(const KelmPacket_t &request,
                                                  const std::unique_ptr<AbstactAnswerFilter> &filter,
                                                  KelmPacket_t &answer, int32_t timeOutMs)
{
    // -1 is only a starting value; writeAndInitWaitAnswer sets it before any return.
    int32_t id = -1;
    if (!writeAndInitWaitAnswer(request, filter.get(), timeOutMs, id))
        return false;
    // The four-argument readAnswer ignores the filter pointer; the session id alone selects the
    // answer.
    return readAnswer(filter.get(), answer, timeOutMs, id);
}

bool CConfiguratorHandlerPort::updateServerParameters(const PortParameters_t &portParams)
{
    // The new parameters are set before the reconnect, and an open link is closed without
    // validation so connectToDevice uses them; 0 means connected.
    m_adapter->setConnectionType(portParams.connectionKind);
    m_adapter->setPortParams(portParams);
    if (m_adapter->isOpen())
        m_adapter->close(false);
    return m_adapter->connectToDevice() == 0;
}

QList<TDeviceToConfigInfo> CConfiguratorHandlerPort::getServerDeviceList()
{
    // The list and the answered flag are reset first, so a request no list answers returns nothing
    // and leaves deviceListAnswered false.
    m_deviceList.clear();
    m_devListAnswered = false;
    if (m_adapter->isOpen())
        m_adapter->close(false);
    if (m_adapter->connectToDevice() != 0)
        return {};
    if (m_sessions->isSessionOpen(RequestAnswerSession::DEVICE_LIST_SESSION))
        return {};
    m_sessions->openSession(RequestAnswerSession::DEVICE_LIST_SESSION, m_devListTimeout);
    if (!m_adapter->write(relayDeviceListRequest()))
        return {};
    // Waits until takeDeviceList ends the session, the time-out ends it or the link is lost; the
    // records collected so far are returned in each case.
    m_sessions->waitWhileOpen(RequestAnswerSession::DEVICE_LIST_SESSION);
    m_sessions->forgetSession(RequestAnswerSession::DEVICE_LIST_SESSION);
    return m_deviceList;
}

QList<TDeviceToConfigInfo> CConfiguratorHandlerPort::parseDeviceList(const KelmPacket_t &packet)
{
    QList<TDeviceToConfigInfo> devices;
    // A malformed payload is logged, but devices is still returned as the parser left it.
    if (relayParseDeviceList(packet.usefulLoad, devices) == RelayListParse::Malformed)
        qCCritical(lcLink) << "Fail size of devlist cmd answer";
    return devices;
}

void CConfiguratorHandlerPort::onReadyPacketsRead()
{
    // All pending packets are taken as one batch and decoded in list order.
    const QList<KelmPacket_t> packets = m_adapter->takePackets();
    for (const KelmPacket_t &packet : packets)
        decodeMessage(packet);
}

void CConfiguratorHandlerPort::decodeMessage(const KelmPacket_t &packet)
{
    switch (packet.type) {
    case PKT_RELAY_PROBE:
        // A relay probe is answered at once and goes no further.
        m_adapter->write(relayProbeAnswer());
        return;
    case PKT_RELAY_PROBE_ANSWER:
    case PKT_RELAY_DEVICE_LIST_REQUEST:
    case PKT_RELAY_CONNECT:
    case PKT_RELAY_CONNECT_RESULT:
        // Other relay control messages are dropped here and never offered to sessions.
        return;
    case PKT_RELAY_DEVICE_LIST:
        takeDeviceList(packet);
        return;
    case PKT_RELAY_DEVICE_LOST:
        deviceLost();
        return;
    default:
        // Every packet that is not a relay message may be some session's answer.
        offerToSessions(packet);
        return;
    }
}

void CConfiguratorHandlerPort::takeDeviceList(const KelmPacket_t &packet)
{
    // A list that arrives while no list request is open is ignored.
    if (!m_sessions->isSessionOpen(RequestAnswerSession::DEVICE_LIST_SESSION))
        return;
    const QList<TDeviceToConfigInfo> devices = parseDeviceList(packet);
    m_deviceList.append(devices);
    // A list longer than kMaxListRecords keeps the session open so the next list is appended.
    // Example: 1000 records, then 12, give 1012 and end the wait with the second.
    if (devices.size() > kMaxListRecords)
        return;
    // The flag is set before the close, so a waiter released by it sees the list as answered.
    m_devListAnswered = true;
    m_sessions->closeSession(RequestAnswerSession::DEVICE_LIST_SESSION);
    emit m_sessions->onCloseSession(RequestAnswerSession::DEVICE_LIST_SESSION);
    emit devListReceived(m_deviceList);
}

void CConfiguratorHandlerPort::deviceLost()
{
    // Here the relay reported the loss, so the link is closed before the sessions end.
    emit device_lost();
    m_adapter->close(true);
    closeAllSessions();
}

void CConfiguratorHandlerPort::onLinkLost()
{
    // The connection has closed itself already; the waits end now instead of
    // at their time-outs.
    emit device_lost();
    closeAllSessions();
}

void CConfiguratorHandlerPort::onSessionTimeout(int32_t sesId)
{
    // Only the filter goes; the session's finished state stays for the reader, which forgets it
    // after its wait.
    m_filters.remove(sesId);
}

void CConfiguratorHandlerPort::offerToSessions(const KelmPacket_t &packet)
{
    // A copy of the open ids is walked, so sessions closed during the loop do not disturb it, and
    // each id is rechecked before use.
    const QList<int32_t> snapshot = m_sessions->snapshotOpenIds();
    for (int32_t id : snapshot) {
        if (!m_sessions->isSessionOpen(id))
            continue;
        AbstactAnswerFilter *filter = m_filters.value(id, nullptr);
        // An open session without a filter is logged and skipped.
        if (!filter) {
            qCCritical(lcLink).noquote() << tr("What the fuck?");
            continue;
        }
        if (!filter->checkAnswer(packet))
            continue;
        // The answer is stored before the close, so the reader released by the close finds it. The
        // first accepting session wins and no other sees the packet.
        m_answers.insert(id, packet);
        m_sessions->closeSession(id);
        emit m_sessions->onCloseSession(id);
        m_filters.remove(id);
        return;
    }
    // Only a packet that no open session accepted reaches packetReceived.
    emit packetReceived(packet);
}
