// DemoTerminal: fills a simulated terminal with plausible values for a device
// type and keeps a few of them moving once a second, so a person trying the
// program against terminal-sim sees its pages filled and changing.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

class SimulatedTerminal;

// Each area of the program's pages brings its own values: a fill run once
// and a tick run every second (second counts from 1).
namespace DemoValues {
void fillIdentity(SimulatedTerminal &terminal, uint8_t type, const QByteArray &imei);
void tickIdentity(SimulatedTerminal &terminal, int second);
void fillSettings(SimulatedTerminal &terminal, uint8_t type);
void fillService(SimulatedTerminal &terminal, uint8_t type);
// CAN processor boot information (bytes 11-13: 1, 0x0A, 0x12; byte 22 set).
QByteArray demoCanBootInfo();
void fillCanFw(SimulatedTerminal &terminal, uint8_t type);
// Settings do not move by themselves: these areas have a fill only.
void fillConnection(SimulatedTerminal &terminal, uint8_t type);
void fillIoSettings(SimulatedTerminal &terminal, uint8_t type);
void fillStatePages(SimulatedTerminal &terminal, uint8_t type);
void tickStatePages(SimulatedTerminal &terminal, int second);
void fillStateWidgets(SimulatedTerminal &terminal, uint8_t type);
void tickStateWidgets(SimulatedTerminal &terminal, int second);
void fillScenarios(SimulatedTerminal &terminal, uint8_t type);
}

class DemoTerminal : public QObject
{
    Q_OBJECT
public:
    DemoTerminal(SimulatedTerminal *terminal, uint8_t type, const QByteArray &imei, QObject *parent = nullptr);
    uint8_t type() const { return m_type; }

private:
    void tick();

    SimulatedTerminal *m_terminal;
    uint8_t m_type;
    int m_second = 0;
    QTimer m_timer;
};
