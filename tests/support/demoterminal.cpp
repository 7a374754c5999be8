/*
 * Sets up the demo terminal. The constructor runs every area's fill once on the simulated
 * terminal, then starts a one-second timer. Each timer tick advances the second counter and runs
 * the identity, state page and widget ticks in that order, so settings keep their filled values
 * while those state values move.
 */
#include "demoterminal.h"

#include "simulatedterminal.h"

DemoTerminal::DemoTerminal(SimulatedTerminal *terminal, uint8_t type, const QByteArray &imei, QObject *parent)
    : QObject(parent)
    , m_terminal(terminal)
    , m_type(type)
{
    DemoValues::fillIdentity(*m_terminal, m_type, imei);
    DemoValues::fillSettings(*m_terminal, m_type);
    DemoValues::fillService(*m_terminal, m_type);
    DemoValues::fillCanFw(*m_terminal, m_type);
    DemoValues::fillConnection(*m_terminal, m_type);
    DemoValues::fillIoSettings(*m_terminal, m_type);
    DemoValues::fillStatePages(*m_terminal, m_type);
    DemoValues::fillStateWidgets(*m_terminal, m_type);
    DemoValues::fillScenarios(*m_terminal, m_type);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &DemoTerminal::tick);
    m_timer.start();
}

void DemoTerminal::tick()
{
    // Incremented before the ticks, so the first tick sees second 1, as the tick functions expect.
    ++m_second;
    DemoValues::tickIdentity(*m_terminal, m_second);
    DemoValues::tickStatePages(*m_terminal, m_second);
    DemoValues::tickStateWidgets(*m_terminal, m_second);
}
