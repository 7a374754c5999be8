// Turns the byte connection into a packet connection: frames what is sent,
// cuts what arrives into packets and bounds the wait for a partial frame.
#pragma once

#include "kelmpacketcodec.h"
#include "usberrors.h"
#include "zkkelminterface.h"

#include <QObject>

class QTimer;
class ZkConnectionSwitcher;

class KelmPacketAdapter : public QObject, public ZkKelmInterface
{
    Q_OBJECT
public:
    explicit KelmPacketAdapter(QObject *parent = nullptr);

    uint8_t findDevice() override;
    uint8_t connectToDevice() override;
    bool isOpen() override;
    void close(bool validate) override;
    void setPortParams(const PortParameters_t &params) override;
    PortParameters_t &portParams() override;
    uint8_t connectionType() override;
    int lastErrorCode() override;
    QString errorStringFor(int32_t code) override;
    QString errorString() override;
    bool write(const KelmPacket_t &packet) override;
    bool write(const QList<KelmPacket_t> &packets) override;
    QList<KelmPacket_t> takePackets() override;
    QList<KelmPacket_t> takePackets(const QList<uint8_t> &types) override;
    bool waitPackets(int rxIntervalMs, int timeoutMs, uint8_t type) override;
    int getSizeOfPacket(uint16_t payloadLength) override;
    int readTimeout() override;

    void setConnectionType(uint8_t kind);
    ZkConnectionSwitcher *switcher() const { return m_switcher; }
    QTimer *rxTimer() const { return m_rxTimer; }
    // How long a partial frame may wait for its rest.
    void setRxTimeout(int ms);
    // What the received bytes cost to frame, for the benchmark's bound.
    const KelmPacketCodec &codec() const { return m_codec; }

signals:
    void readyPacketsRead();
    void rxPacketErr(UsbErrors_t err);
    // The byte connection lost its device side and closed itself.
    void linkLost();

private slots:
    void onReadyDataRead();
    void onInRxPacketTimout();

private:
    void restartRxTimer();
    void clearReceived();

    QList<KelmPacket_t> m_packets;
    QTimer *m_rxTimer = nullptr;
    ZkConnectionSwitcher *m_switcher = nullptr;
    KelmPacketCodec m_codec;
    bool m_abortWait = false;
};
