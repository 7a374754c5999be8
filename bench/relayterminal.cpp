/*
 * Runs the simulated terminal and relay on this thread's own event loop; the benchmark reaches
 * them only through blocking calls queued onto that thread.
 */
#include "relayterminal.h"

#include "simulatedrelay.h"
#include "simulatedterminal.h"

RelayTerminal::RelayTerminal(QObject *parent)
    : QThread(parent)
{
}

RelayTerminal::~RelayTerminal()
{
    quit();
    wait();
}

bool RelayTerminal::startServing()
{
    start();
    // Blocks until run() has tried to listen and set port_.
    ready_.acquire();
    return port_ != 0;
}

void RelayTerminal::withTerminal(const std::function<void(SimulatedTerminal &, SimulatedRelay &)> &f)
{
    // The relay is created in run(), so it lives on this thread and f executes there; callable
    // only after startServing succeeded and never from this thread, where the blocking call could
    // not return.
    QMetaObject::invokeMethod(relay_, [&] { f(*terminal_, *relay_); }, Qt::BlockingQueuedConnection);
}

void RelayTerminal::run()
{
    SimulatedTerminal terminal;
    SimulatedRelay relay(&terminal);
    terminal_ = &terminal;
    relay_ = &relay;
    port_ = relay.listen() ? relay.port() : 0;
    ready_.release();
    if (port_ != 0)
        exec();
    relay_ = nullptr;
    terminal_ = nullptr;
}
