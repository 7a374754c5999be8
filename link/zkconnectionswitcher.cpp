/*
 * Keeps one connection object per kind, created on first selection and owned by the switcher, and
 * forwards every byte and link call to the selected one; only the selected connection has the
 * switcher as its event sink, which re-emits its events as signals.
 */
#include "zkconnectionswitcher.h"

#include "zktcpconnection.h"
#include "zkusbconnection.h"

ZkConnectionSwitcher::ZkConnectionSwitcher(QObject *parent)
    : QObject(parent)
{
    // Selecting kind 1 here sets m_selected from construction on, which the forwarding methods
    // rely on since they dereference it unchecked.
    setConnectionType(1);
}

void ZkConnectionSwitcher::deselect()
{
    if (!m_selected)
        return;
    // The sink is detached before closing, so nothing the old connection reports from then on is
    // re-emitted.
    m_selected->setEvent(nullptr);
    if (m_selected->isOpen())
        m_selected->close(false);
}

void ZkConnectionSwitcher::setConnectionType(uint8_t kind)
{
    if (kind == m_kind && m_selected)
        return;
    deselect();
    if (!m_connections.contains(kind)) {
        ZkConnectInterfaceAddSetEvent *created = nullptr;
        // Kind 2 gets a TCP connection; any other value, not just 1, gets a serial one stored
        // under that value.
        if (kind == 2)
            created = new ZkTcpConnection(this);
        else
            created = new ZkUsbConnection(this);
        m_connections.insert(kind, created);
    }
    m_selected = m_connections.value(kind);
    m_selected->setEvent(this);
    m_kind = kind;
}

void ZkConnectionSwitcher::installConnection(uint8_t kind, ZkConnectInterfaceAddSetEvent *conn)
{
    if (!conn)
        return;
    ZkConnectInterfaceAddSetEvent *old = m_connections.value(kind, nullptr);
    const bool selected = old && old == m_selected;
    if (selected)
        deselect();
    if (old && old != conn) {
        // Only a connection the switcher created, parented to it, is deleted; an installed one
        // stays with its caller.
        if (QObject *owned = dynamic_cast<QObject *>(old); owned && owned->parent() == this)
            delete owned;
    }
    m_connections.insert(kind, conn);
    // The new connection takes over only when the replaced one was selected.
    if (selected) {
        m_selected = conn;
        m_selected->setEvent(this);
    }
}

uint8_t ZkConnectionSwitcher::findDevice()
{
    return m_selected->findDevice();
}

uint8_t ZkConnectionSwitcher::connectToDevice()
{
    return m_selected->connectToDevice();
}

bool ZkConnectionSwitcher::isOpen()
{
    return m_selected->isOpen();
}

void ZkConnectionSwitcher::close(bool validate)
{
    m_selected->close(validate);
}

void ZkConnectionSwitcher::setPortParams(const PortParameters_t &params)
{
    m_selected->setPortParams(params);
}

PortParameters_t &ZkConnectionSwitcher::portParams()
{
    return m_selected->portParams();
}

uint8_t ZkConnectionSwitcher::connectionType()
{
    return m_selected->connectionType();
}

QString ZkConnectionSwitcher::errorString()
{
    return m_selected->errorString();
}

qint64 ZkConnectionSwitcher::write(const char *data, qint64 len)
{
    return m_selected->write(data, len);
}

QByteArray ZkConnectionSwitcher::readAll()
{
    return m_selected->readAll();
}

int ZkConnectionSwitcher::readTimeout()
{
    return m_selected->readTimeout();
}

void ZkConnectionSwitcher::readyReadEvent()
{
    emit readyDataRead();
}

void ZkConnectionSwitcher::linkLostEvent()
{
    emit linkLost();
}
