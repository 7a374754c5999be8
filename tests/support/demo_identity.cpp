// Demo values of the terminal's identity: type, IMEI, versions, uptime.
#include "demoterminal.h"
#include "simulatedterminal.h"

#include <cstring>

namespace {
QByteArray u32Bytes(uint32_t v)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &v, 4);
    return b;
}

QByteArray textField(const QByteArray &text, int size)
{
    QByteArray b = text.left(size - 1);
    b.resize(size);
    return b;
}
}

namespace DemoValues {
void fillIdentity(SimulatedTerminal &terminal, uint8_t type, const QByteArray &imei)
{
    terminal.loadSampleDevice();
    terminal.setState(1, QByteArray(1, char(type)));
    terminal.setState(5, textField(imei, 16));
}

void tickIdentity(SimulatedTerminal &terminal, int second)
{
    // Uptime in seconds.
    terminal.setState(9, u32Bytes(uint32_t(16 + second)));
}
}
