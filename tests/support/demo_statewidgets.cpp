// Demo values of the widget state pages: the radio tag scanner, the radio
// relay with its tag slots, and the LoRa gateway with ten sensors.
#include "demoterminal.h"
#include "simulatedterminal.h"
#include "valuebytes.h"

#include <cmath>

using namespace ValueBytes;

namespace {
// Tag k (1..160) is bit (k-1) % 32 of word (k-1) / 32.
void setTagBit(uint32_t (&words)[5], int tag)
{
    words[(tag - 1) / 32] |= uint32_t(1) << ((tag - 1) % 32);
}

void setTagWords(SimulatedTerminal &terminal, int shift)
{
    uint32_t inRange[5] = {};
    uint32_t lowBattery[5] = {};
    for (int tag : {1, 2, 5, 33, 64, 100})
        setTagBit(inRange, tag);
    // One tag comes and goes.
    setTagBit(inRange, 7 + (shift % 2));
    setTagBit(lowBattery, 5);
    for (int g = 0; g < 5; ++g) {
        terminal.setState(uint16_t(1652 + 2 * g), bytes(inRange[g]));
        terminal.setState(uint16_t(1653 + 2 * g), bytes(lowBattery[g]));
    }
}

const uint16_t LoraFirst = 1521;

void setLoraTemperature(SimulatedTerminal &terminal, int n, float t)
{
    terminal.setState(uint16_t(LoraFirst + 5 * n), bytes(t));
}

float loraTemperature(int n, int second)
{
    // Sensor 4 (index 3) reports an open circuit.
    if (n == 3)
        return 150.0f;
    return -18.0f + 2.5f * float(n) + 0.37f * float(std::sin(double(second + n) / 5.0));
}
} // namespace

namespace DemoValues {
void fillStateWidgets(SimulatedTerminal &terminal, uint8_t type)
{
    Q_UNUSED(type)
    // Radio tag scanner: on, an authorised tag in range.
    terminal.setState(1650, u8(1));
    terminal.setState(1651, u8(1));
    setTagWords(terminal, 0);

    // Radio relay: enrolled, off, ready; two tag slots taken, the first in range.
    terminal.setState(300, bytes(uint32_t(0x00A1B2C3)));
    terminal.setState(301, u8(0));
    terminal.setState(302, u8(0));
    terminal.setState(303, bytes(uint32_t(0x1)));
    terminal.setState(304, bytes(uint32_t(0x2)));
    terminal.setState(305, bytes(uint32_t(0x0000F00D)));
    terminal.setState(306, bytes(uint32_t(0x0000BEEF)));
    for (uint16_t id = 307; id <= 314; ++id)
        terminal.setState(id, bytes(uint32_t(0)));
    terminal.setState(315, u8(1));

    // LoRa gateway in contact, ten sensors.
    terminal.setState(1520, u8(1));
    for (int n = 0; n < 10; ++n) {
        const uint16_t b = uint16_t(LoraFirst + 5 * n);
        setLoraTemperature(terminal, n, loraTemperature(n, 0));
        // Hall sensor 1 on sensor 2, axis Z on every other sensor.
        terminal.setState(uint16_t(b + 1), u8((n == 1 ? 0x02 : 0) | (n % 2 ? 0x60 : 0x20)));
        terminal.setState(uint16_t(b + 2), u8(70 + n));
        terminal.setState(uint16_t(b + 3), u8(n));
        terminal.setState(uint16_t(b + 4), u8(100 - 7 * n));
    }
}

void tickStateWidgets(SimulatedTerminal &terminal, int second)
{
    setTagWords(terminal, second);
    for (int n = 0; n < 10; ++n)
        setLoraTemperature(terminal, n, loraTemperature(n, second));
    terminal.setState(uint16_t(LoraFirst + 2), u8(70 + second % 5));
}
} // namespace DemoValues
