/*
 * Serves a simulated terminal on a pseudo-terminal: each byte the program writes is recorded in
 * the wire log and passed to the terminal, whose answers and hang-up requests go back through the
 * pty.
 */
#include "terminalonpty.h"

TerminalOnPty::TerminalOnPty(SimulatedTerminal *terminal, QObject *parent)
    : QObject(parent)
    , m_terminal(terminal ? terminal : new SimulatedTerminal(this))
    , m_pty(new PtyPair(this))
{
    connect(m_pty, &PtyPair::received, this, [this](const QByteArray &bytes) {
        m_wire.append(bytes);
        m_pty->takeReceived();
        m_terminal->receiveBytes(bytes);
    });
    connect(m_terminal, &SimulatedTerminal::sendBytes, m_pty, &PtyPair::writeMaster);
    connect(m_terminal, &SimulatedTerminal::hangUpRequested, m_pty, &PtyPair::hangUp);
}
