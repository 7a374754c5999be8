/*
 * Plays the device on a raw pseudo-terminal. A read notifier drains the master into a buffer and
 * the received signal, writeMaster pushes bytes with short retries, and hangUp closes both
 * descriptors.
 */
#include "ptypair.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair(QObject *parent)
    : QObject(parent)
{
    int master = -1;
    int slave = -1;
    char name[256] = {};
    // On failure both descriptors stay -1, so isValid is false and no notifier is made.
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
        return;
    termios tio {};
    if (tcgetattr(slave, &tio) == 0) {
        // Raw mode on both sides passes bytes unchanged, with no echo, line editing or character
        // translation.
        cfmakeraw(&tio);
        tcsetattr(slave, TCSANOW, &tio);
    }
    if (tcgetattr(master, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(master, TCSANOW, &tio);
    }
    // Non-blocking, so the read loop in onReadable stops once the master is empty, and a full
    // write returns EAGAIN instead of hanging.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    m_master = master;
    // Holding the slave open keeps the master readable (no EIO) until the
    // program opens the slave by path itself.
    m_slaveKeep = slave;
    m_slavePath = QString::fromLocal8Bit(name);
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PtyPair::onReadable);
}

PtyPair::~PtyPair()
{
    hangUp();
}

bool PtyPair::writeMaster(const QByteArray &bytes)
{
    int done = 0;
    int spins = 0;
    while (m_master >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += int(n);
            continue;
        }
        // Any error other than a full buffer or an interruption fails the write at once.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        // 2000 retries of 500 microseconds give the slave side about one second to make room.
        if (++spins > 2000)
            return false;
        usleep(500);
    }
    // Only fails here if the master was already closed; with an open master and empty input it
    // returns true.
    return m_master >= 0;
}

QByteArray PtyPair::takeReceived()
{
    QByteArray out;
    out.swap(m_received);
    return out;
}

void PtyPair::hangUp()
{
    if (m_notifier) {
        m_notifier->setEnabled(false);
        // May run inside the notifier's own signal.
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    if (m_master >= 0)
        ::close(m_master);
    if (m_slaveKeep >= 0)
        ::close(m_slaveKeep);
    // Resetting both descriptors to -1 makes a second hangUp, such as the one in the destructor,
    // do nothing, and makes isHungUp true.
    m_master = -1;
    m_slaveKeep = -1;
}

void PtyPair::onReadable()
{
    char buf[4096];
    QByteArray got;
    for (;;) {
        // Reads until read returns 0 or an error other than EINTR, such as EAGAIN once the master
        // is drained.
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0) {
            got.append(buf, int(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    // A wake-up that reads nothing emits no signal.
    if (got.isEmpty())
        return;
    m_received.append(got);
    emit received(got);
}
