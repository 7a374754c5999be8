// Demo values of the connection settings: the four monitoring servers, the SIM cards' network access
// and how a few state values are sent to the servers.
#include "demoprofile.h"
#include "demoterminal.h"
#include "simulatedterminal.h"
#include "valuebytes.h"

#include <cstring>

namespace {

QByteArray field(const QByteArray &text, int size)
{
    return text.left(size).leftJustified(size, '\0');
}

using ValueBytes::le;

struct DemoServer {
    const char *address;
    uint16_t period;
    uint8_t protocol;
    uint32_t terminalId;
    uint8_t usePin;
    const char *pin;
};

const DemoServer servers[4] = {
    {"193.193.165.165:20629", 0, 3, 0, 2, "1234"},
    {"example.com:5555", 600, 1, 123456, 1, ""},
    {"", 0, 0, 0, 1, ""},
    {"", 0, 0, 0, 1, ""},
};

} // namespace

namespace DemoValues {
void fillConnection(SimulatedTerminal &terminal, uint8_t type)
{
    const DemoProfile profile(type);
    for (int n = 0; n < 4 && n < profile.counts.serverCount; ++n) {
        const DemoServer &s = servers[n];
        terminal.setSetting(3001, n, field(s.address, 32) + le(s.period, 2) + le(s.protocol, 1));
        terminal.setSetting(3005, n, le(s.terminalId, 4));
        terminal.setSetting(3006, n, le(s.usePin, 1));
        terminal.setSetting(3007, n, field(s.pin, 5));
    }
    for (int i = 0; i < profile.counts.simCount; ++i) {
        terminal.setSetting(3002, i, field("internet.kelm.demo", 30) + field("kelm", 16) + field("demo", 16));
        terminal.setSetting(3003, i, field("*100#", 8));
    }
    // Uptime every 5 minutes, the UTC time with each track point, the cell's country code on change.
    terminal.setSetting(3004, 9, QByteArray::fromHex("002c0100"));
    terminal.setSetting(3004, 10, QByteArray::fromHex("01000000"));
    terminal.setSetting(3004, 2001, QByteArray::fromHex("00580201"));
}
}
