// Serves a simulated terminal on the master side of a pseudo-terminal, so the
// program reaches it through its real QSerialPort on the slave path.
#pragma once

#include "ptypair.h"
#include "simulatedterminal.h"

#include <QObject>

class TerminalOnPty : public QObject
{
    Q_OBJECT
public:
    // Without a terminal given, one of its own is created.
    explicit TerminalOnPty(SimulatedTerminal *terminal = nullptr, QObject *parent = nullptr);

    bool isValid() const { return m_pty->isValid(); }
    QString path() const { return m_pty->slavePath(); }
    SimulatedTerminal *terminal() const { return m_terminal; }
    PtyPair *pty() const { return m_pty; }
    // Everything the program wrote, as raw bytes.
    QByteArray wire() const { return m_wire; }

private:
    SimulatedTerminal *m_terminal = nullptr;
    PtyPair *m_pty = nullptr;
    QByteArray m_wire;
};
