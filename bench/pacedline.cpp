/*
 * Each direction keeps a queue of pieces, each stamped with the time its last byte leaves the
 * wire, and a single-shot timer that hands over every piece whose time has passed. Bytes the
 * pseudo-terminal receives go to the terminal, and the terminal's answers go to the master side.
 * Every byte in either direction adds to the same count.
 */
#include "pacedline.h"

#include "ptypair.h"
#include "simulatedterminal.h"

#include <algorithm>
#include <cmath>

PacedLine::PacedLine(PtyPair *pty, SimulatedTerminal *terminal, QObject *parent)
    : QObject(parent)
{
    clock_.start();
    for (Direction *d : {&toTerminal_, &toProgram_}) {
        d->timer = new QTimer(this);
        d->timer->setSingleShot(true);
        d->timer->setTimerType(Qt::PreciseTimer);
        connect(d->timer, &QTimer::timeout, this, [this, d] { flush(*d); });
    }
    toTerminal_.deliver = [terminal](const QByteArray &b) { terminal->receiveBytes(b); };
    toProgram_.deliver = [pty](const QByteArray &b) { pty->writeMaster(b); };
    connect(pty, &PtyPair::received, this, [this, pty](const QByteArray &b) {
        pty->takeReceived();
        // The flag starts true, so the program's first output also counts as a round trip.
        if (terminalSpokeLast_)
            ++roundTrips_;
        terminalSpokeLast_ = false;
        enqueue(toTerminal_, b);
    });
    connect(terminal, &SimulatedTerminal::sendBytes, this, [this](const QByteArray &b) {
        terminalSpokeLast_ = true;
        enqueue(toProgram_, b);
    });
}

void PacedLine::resetCounters()
{
    bytes_ = 0;
    roundTrips_ = 0;
}

void PacedLine::enqueue(Direction &d, const QByteArray &bytes)
{
    bytes_ += bytes.size();
    // A piece starts when the line is free or now, whichever is later: at about 10851 ns per byte,
    // 100 bytes sent on an idle line are due about 1.085 ms later.
    const qint64 start = std::max(clock_.nsecsElapsed(), d.freeAtNs);
    d.freeAtNs = start + qint64(std::llround(bytes.size() * kNsPerByte));
    d.queue.append({d.freeAtNs, bytes});
    // A running timer is already set for the head piece, which is due no later than this one, so
    // only an idle direction needs flushing here.
    if (!d.timer->isActive())
        flush(d);
}

void PacedLine::flush(Direction &d)
{
    const qint64 now = clock_.nsecsElapsed();
    // Whole pieces are delivered at once, in the order they were queued.
    while (!d.queue.isEmpty() && d.queue.first().dueNs <= now)
        d.deliver(d.queue.takeFirst().bytes);
    if (d.queue.isEmpty())
        return;
    const qint64 waitNs = d.queue.first().dueNs - now;
    // Rounds the wait up to whole milliseconds so the timer never fires early: 1085069 ns becomes
    // a 2 ms wait.
    d.timer->start(int((waitNs + 999999) / 1000000));
}
