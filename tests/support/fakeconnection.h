// A byte connection driven by the test: records what is written, delivers
// scripted bytes to the sink, and can answer from inside a write.
#pragma once

#include "zkconnecteventinterface.h"
#include "zkconnectinterfaceaddsetevent.h"

#include <QByteArray>
#include <QList>
#include <functional>

class FakeConnection : public ZkConnectInterfaceAddSetEvent
{
public:
    uint8_t findDevice() override;
    uint8_t connectToDevice() override;
    bool isOpen() override { return m_open; }
    void close(bool validate) override;
    void setPortParams(const PortParameters_t &params) override { m_params = params; }
    PortParameters_t &portParams() override { return m_params; }
    uint8_t connectionType() override { return m_kind; }
    QString errorString() override { return m_error; }
    qint64 write(const char *data, qint64 len) override;
    QByteArray readAll() override;
    int readTimeout() override { return m_readTimeout; }
    void setEvent(ZkConnectEventInterface *event) override { m_event = event; }

    // Appends bytes to the receive side and tells the sink once.
    void deliver(const QByteArray &bytes);
    // Tells the sink without new bytes.
    void notify();

    ZkConnectEventInterface *event() const { return m_event; }
    QByteArray written() const { return m_written; }
    void clearWritten() { m_written.clear(); }
    int closeCount() const { return m_closes; }
    QList<bool> closeFlags() const { return m_closeFlags; }

    uint8_t findResult = 0;
    uint8_t connectResult = 0;
    // Writes after this many succeed only partly (-1: all succeed).
    int failWritesAfter = -1;
    // Called with each written buffer, inside the write.
    std::function<void(const QByteArray &)> onWrite;
    uint8_t m_kind = 1;
    int m_readTimeout = 8000;
    QString m_error = QStringLiteral("fake error");

private:
    ZkConnectEventInterface *m_event = nullptr;
    PortParameters_t m_params;
    bool m_open = false;
    QByteArray m_rx;
    QByteArray m_written;
    int m_writes = 0;
    int m_closes = 0;
    QList<bool> m_closeFlags;
};
