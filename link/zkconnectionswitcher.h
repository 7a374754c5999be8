// Puts the selected byte connection (serial or relay TCP) behind one
// interface and turns its arrival events into a Qt signal.
#pragma once

#include "connectlowlevelinterface.h"
#include "zkconnecteventinterface.h"
#include "zkconnectinterfaceaddsetevent.h"

#include <QMap>
#include <QObject>

class ZkConnectionSwitcher : public QObject, public ConnectLowLevelInterface, public ZkConnectEventInterface
{
    Q_OBJECT
public:
    explicit ZkConnectionSwitcher(QObject *parent = nullptr);

    void setConnectionType(uint8_t kind);
    uint8_t selectedKind() const { return m_kind; }
    // The connection kept under a kind, null when none was created yet.
    ZkConnectInterfaceAddSetEvent *connection(uint8_t kind) const { return m_connections.value(kind, nullptr); }
    // Test seam: keep the given connection under a kind instead of creating
    // one. The caller keeps ownership and keeps it alive as long as the switcher.
    void installConnection(uint8_t kind, ZkConnectInterfaceAddSetEvent *conn);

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

    void readyReadEvent() override;
    void linkLostEvent() override;

signals:
    void readyDataRead();
    void linkLost();

private:
    void deselect();

    uint8_t m_kind = 0;
    ZkConnectInterfaceAddSetEvent *m_selected = nullptr;
    QMap<uint8_t, ZkConnectInterfaceAddSetEvent *> m_connections;
};
