// The command handler's single door to the terminal: opens and closes the
// link, sends requests and waits for the answers their filters accept, and
// routes every received packet (answers, relay messages, unexpected packets).
#pragma once

#include "kelmpacket.h"
#include "portparameters.h"
#include "tdevicetoconfiginfo.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <memory>

class AbstactAnswerFilter;
class KelmPacketAdapter;
class RequestAnswerSession;

class CConfiguratorHandlerPort : public QObject
{
    Q_OBJECT
public:
    static constexpr int32_t kDefaultDeviceListTimeoutMs = 10000;
    // A list this long is kept but does not end the wait (the server's limit).
    static constexpr int kMaxListRecords = 999;

    explicit CConfiguratorHandlerPort(QObject *parent = nullptr);
    ~CConfiguratorHandlerPort() override;

    // The call of every single device request: send, then wait for the
    // answer the filter accepts. The filter is only borrowed for the call.
    bool writeAndReadAnswer(const KelmPacket_t &request, const std::unique_ptr<AbstactAnswerFilter> &filter,
                            KelmPacket_t &answer, int32_t timeOutMs);

    static QList<TDeviceToConfigInfo> parseDeviceList(const KelmPacket_t &packet);

    KelmPacketAdapter *adapter() const { return m_adapter; }
    RequestAnswerSession *sessions() const { return m_sessions; }
    void setDeviceListTimeout(int32_t ms) { m_devListTimeout = ms; }
    // False after a device list request that no list answered.
    bool deviceListAnswered() const { return m_devListAnswered; }
    // How many filters are registered; no filter outlives its session.
    int registeredFilterCount() const { return m_filters.size(); }
    // Answers taken for sessions whose owner has not read them yet.
    int storedAnswerCount() const { return m_answers.size(); }
    // Ends a session whose answer will never be read and forgets all of it:
    // the filter, a stored answer and the finished flag.
    void abandonSession(int32_t sesId);

public slots:
    uint8_t findDevice();
    PortParameters_t &portParams();
    QString errorString();
    void close(bool validate = true);
    bool isOpen();
    bool write(const KelmPacket_t &packet);
    bool write(const QList<KelmPacket_t> &packets);
    bool writeAndInitWaitAnswer(const KelmPacket_t &request, AbstactAnswerFilter *filter, int32_t timeOutMs,
                                int32_t &uid);
    bool readAnswer(AbstactAnswerFilter *filter, KelmPacket_t &answer, int32_t timeOutMs, int32_t sesId);
    bool readAnswer(AbstactAnswerFilter *filter, KelmPacket_t &answer, int32_t timeOutMs);
    bool readAnswer(AbstactAnswerFilter *filter, KelmPacket_t &answer);
    void clearRxbuffer();
    int32_t getSizeOfPacket(uint16_t useloadSize);
    int32_t readTimeout();
    QList<TDeviceToConfigInfo> getServerDeviceList();
    bool updateServerParameters(const PortParameters_t &portParams);

signals:
    void device_lost();
    void packetReceived(const KelmPacket_t &packet);
    void devListReceived(const QList<TDeviceToConfigInfo> &devList);
    void deviceIsBusy();

private slots:
    void decodeMessage(const KelmPacket_t &packet);
    void onReadyPacketsRead();
    void onSessionTimeout(int32_t sesId);
    void onLinkLost();

private:
    void offerToSessions(const KelmPacket_t &packet);
    void takeDeviceList(const KelmPacket_t &packet);
    void deviceLost();
    void closeAllSessions();

    int32_t m_devListTimeout = kDefaultDeviceListTimeoutMs;
    RequestAnswerSession *m_sessions = nullptr;
    QMap<int32_t, AbstactAnswerFilter *> m_filters;
    QMap<int32_t, KelmPacket_t> m_answers;
    QList<TDeviceToConfigInfo> m_deviceList;
    bool m_devListAnswered = false;
    KelmPacketAdapter *m_adapter = nullptr;
};
