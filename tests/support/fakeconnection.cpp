/*
 * Implements the test-driven connection. Find and connect leave it open only when their scripted
 * result is zero. Writes made while closed are dropped, and writes made while open are counted and
 * recorded. Delivered bytes wait until readAll empties them.
 */
#include "fakeconnection.h"

uint8_t FakeConnection::findDevice()
{
    m_open = findResult == 0;
    return findResult;
}

uint8_t FakeConnection::connectToDevice()
{
    m_open = connectResult == 0;
    return connectResult;
}

void FakeConnection::close(bool validate)
{
    m_open = false;
    ++m_closes;
    m_closeFlags.append(validate);
}

qint64 FakeConnection::write(const char *data, qint64 len)
{
    if (!m_open)
        return 0;
    const QByteArray bytes(data, int(len));
    // Counts every write made while open, including the ones that later report a partial write.
    ++m_writes;
    // With failWritesAfter 2, the third and every later write returns len - 1 and is neither
    // recorded nor passed to onWrite.
    if (failWritesAfter >= 0 && m_writes > failWritesAfter)
        return len - 1;
    m_written.append(bytes);
    if (onWrite)
        onWrite(bytes);
    return len;
}

QByteArray FakeConnection::readAll()
{
    QByteArray out;
    out.swap(m_rx);
    return out;
}

void FakeConnection::deliver(const QByteArray &bytes)
{
    m_rx.append(bytes);
    notify();
}

void FakeConnection::notify()
{
    if (m_event)
        m_event->readyReadEvent();
}
