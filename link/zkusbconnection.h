// The terminal's USB virtual serial port as a byte connection.
#pragma once

#include "zkconnectinterfaceaddsetevent.h"

#include <QObject>
#include <QSerialPort>

// The serial-port byte connection. It has a fixed baud rate, a port name taken from the
// parameters, and a read time-out the caller may change.
class ZkUsbConnection : public QObject, public ZkConnectInterfaceAddSetEvent
{
    Q_OBJECT
public:
    static constexpr int kDefaultReadTimeoutMs = 8000;
    // Set for both directions in the constructor and never changed afterwards.
    static constexpr qint32 kBaudRate = 921600;

    explicit ZkUsbConnection(QObject *parent = nullptr);

    uint8_t findDevice() override;
    uint8_t connectToDevice() override;
    bool isOpen() override;
    void close(bool validate) override;
    void setPortParams(const PortParameters_t &params) override;
    PortParameters_t &portParams() override;
    uint8_t connectionType() override;
    QString errorString() override;
    qint64 write(const char *data, qint64 len) override;
    QByteArray readAll() override;
    int readTimeout() override;
    void setEvent(ZkConnectEventInterface *event) override;

    void setReadTimeout(int ms) { m_readTimeout = ms; }

private slots:
    void onReadyRead();
    void onErrorOccurred(QSerialPort::SerialPortError error);

private:
    ZkConnectEventInterface *m_event = nullptr;
    QSerialPort *m_port = nullptr;
    PortParameters_t m_params;
    int m_readTimeout = kDefaultReadTimeoutMs;
    // Set when the lost link is reported, cleared by each successful findDevice, so one vanished
    // device raises one linkLostEvent.
    bool m_lostReported = false;
};
