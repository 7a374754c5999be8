/*
 * Wraps a serial port at a fixed baud rate as the byte connection. findDevice opens the port, and
 * connectToDevice has nothing to do. readyRead is forwarded to the event sink. A resource or read
 * error closes the port and reports the lost link at most once per successful open.
 */
#include "zkusbconnection.h"

#include "zkconnecteventinterface.h"

ZkUsbConnection::ZkUsbConnection(QObject *parent)
    : QObject(parent)
    , m_port(new QSerialPort(this))
{
    // The port name comes from the default parameters until setPortParams replaces it.
    m_port->setPortName(m_params.comPort);
    m_port->setBaudRate(kBaudRate, QSerialPort::AllDirections);
    connect(m_port, &QSerialPort::readyRead, this, &ZkUsbConnection::onReadyRead, Qt::DirectConnection);
    connect(m_port, &QSerialPort::errorOccurred, this, &ZkUsbConnection::onErrorOccurred, Qt::DirectConnection);
}

uint8_t ZkUsbConnection::findDevice()
{
    if (!m_port->open(QIODevice::ReadWrite))
        return EKelm_connect_error;
    // Re-arms the lost-link report for this open.
    m_lostReported = false;
    return EKelm_connect_ok;
}

uint8_t ZkUsbConnection::connectToDevice()
{
    // 0 is success in the connectToDevice convention; no connect step exists for the serial port.
    return 0;
}

bool ZkUsbConnection::isOpen()
{
    return m_port->isOpen();
}

// `validate` is ignored: the serial link sends no device-lost frame.
void ZkUsbConnection::close(bool)
{
    m_port->close();
}

void ZkUsbConnection::setPortParams(const PortParameters_t &params)
{
    m_params = params;
    m_port->setPortName(m_params.comPort);
}

PortParameters_t &ZkUsbConnection::portParams()
{
    return m_params;
}

uint8_t ZkUsbConnection::connectionType()
{
    return 1;
}

QString ZkUsbConnection::errorString()
{
    return m_port->errorString();
}

qint64 ZkUsbConnection::write(const char *data, qint64 len)
{
    if (!m_port->isOpen())
        return 0;
    return m_port->write(data, len);
}

QByteArray ZkUsbConnection::readAll()
{
    if (!m_port->isOpen())
        return QByteArray();
    return m_port->readAll();
}

int ZkUsbConnection::readTimeout()
{
    return m_readTimeout;
}

void ZkUsbConnection::setEvent(ZkConnectEventInterface *event)
{
    m_event = event;
}

void ZkUsbConnection::onReadyRead()
{
    if (m_event)
        m_event->readyReadEvent();
}

void ZkUsbConnection::onErrorOccurred(QSerialPort::SerialPortError error)
{
    // A vanished device side keeps the port "open" and repeats the error at
    // full speed; only closing the port stops it.
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError)
        return;
    if (!m_port->isOpen())
        return;
    m_port->close();
    // Repeated errors after the first loss close nothing new and report nothing again.
    if (m_lostReported)
        return;
    m_lostReported = true;
    if (m_event)
        m_event->linkLostEvent();
}
