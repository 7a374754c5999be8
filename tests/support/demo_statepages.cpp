// Demo values of the navigation, inputs and outputs, GSM network, CAN and
// expansion block state pages; position, speed, engine and counters move.
#include "demoterminal.h"
#include "simulatedterminal.h"
#include "valuebytes.h"

#include <QtMath>

using namespace ValueBytes;

namespace {

// Sizes of the numeric CAN values, 2101 to 2136, in id order.
const uint8_t canNumericSizes[36] = {4, 4, 4, 4, 4, 4, 1, 2, 2, 4, 1, 2, 2, 2, 2, 2, 4, 1,
                                     2, 4, 4, 4, 4, 1, 1, 1, 2, 1, 4, 4, 4, 2, 2, 2, 4, 4};
// Data types of the same: 3 u32, 4 float, others by size.
const uint8_t canNumericFloat[36] = {0, 0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0,
                                     0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1};

void setCanNumber(SimulatedTerminal &t, uint16_t id, double value)
{
    // id must lie in 2101..2136 so that i indexes the 36-entry tables. Both callers below pass
    // only ids in that range.
    const int i = id - 2101;
    // A float entry wins over the size, as with 2103, the odometer, which keeps its fraction.
    if (canNumericFloat[i]) {
        t.setState(id, bytes(float(value)));
        return;
    }
    switch (canNumericSizes[i]) {
    case 1:
        // Truncates to one byte. For example, id 2107 (index 6, size 1) is filled with 10 + 6 * 3
        // = 28.
        t.setState(id, u8(int(value)));
        break;
    case 2:
        // Two-byte values truncate, so the engine speed at 2109 stores 800..1100 as whole numbers.
        t.setState(id, bytes(uint16_t(value)));
        break;
    default:
        t.setState(id, bytes(uint32_t(value)));
        break;
    }
}

} // namespace

namespace DemoValues {

void fillStatePages(SimulatedTerminal &t, uint8_t type)
{
    // Every device type gets the same state values.
    Q_UNUSED(type)
    // Navigation.
    const float nav[] = {55.7522f, 37.6156f, 0.0f, 90.0f, 152.0f, 0.9f, 1.6f, 1.3f};
    // Ids 101..108 take the eight floats in order.
    for (int i = 0; i < 8; ++i)
        t.setState(uint16_t(101 + i), bytes(nav[i]));
    t.setState(109, u8(11));
    t.setState(110, u8(8));
    t.setState(111, u8(19));
    t.setState(112, u8(14));
    t.setState(113, bytes(1234.5f));
    t.setState(114, u8(1));
    t.setState(115, bytes(uint32_t(7)));
    t.setState(116, u8(0));
    // Ids 117..166 each get one byte, and only 118 and 121 are 1.
    for (int n = 1; n <= 50; ++n)
        t.setState(uint16_t(116 + n), u8(n == 2 || n == 5));
    t.setState(218, u8(1));
    t.setState(219, u8(1));

    // Inputs and outputs.
    for (int n = 1; n <= 5; ++n) {
        // Fills five ids in each of five groups. For example, 1001..1005 get 1.5, 3.0 .. 7.5 and
        // 1041..1045 get 1, 0, 1, 0, 1.
        t.setState(uint16_t(1000 + n), bytes(float(1.5 * n)));
        t.setState(uint16_t(1040 + n), u8(n % 2));
        t.setState(uint16_t(1080 + n), bytes(uint32_t(100 * n)));
        t.setState(uint16_t(1100 + n), bytes(float(50 * n)));
        t.setState(uint16_t(1140 + n), bytes(float(1000 + 10 * n)));
    }
    for (int n = 1; n <= 12; ++n)
        t.setState(uint16_t(1060 + n), u8(n == 1));
    t.setState(1121, bytes(uint16_t(500)));
    for (int n = 1; n <= 10; ++n)
        t.setState(uint16_t(1180 + n), bytes(float(20 + n)));
    t.setState(1201, u8(0));
    t.setState(1202, u8(1));
    t.setState(1241, u8(1));
    t.setState(1243, bytes(0.02f));
    t.setState(1244, bytes(-0.01f));
    t.setState(1245, bytes(0.98f));
    t.setState(1249, u8(1));
    t.setState(1250, bytes(31.5f));
    t.setState(1251, u8(0));
    t.setState(1252, bytes(12.6f));
    t.setState(1253, bytes(4.1f));
    t.setState(1255, u8(87));
    t.setState(1256, u8(1));
    t.setState(1257, text("0000012C4A7E01", 17));
    t.setState(1258, bytes(312.25f));
    t.setState(1259, text("0000012C4A7E01", 17));

    // GSM network.
    t.setState(2001, bytes(uint16_t(250)));
    t.setState(2002, bytes(uint16_t(1)));
    t.setState(2003, bytes(uint32_t(7712)));
    t.setState(2004, bytes(uint32_t(20471)));
    t.setState(2005, u8(24));
    for (int s = 1; s <= 4; ++s) {
        // Ids 2008..2011 get 40, 80, 120, 160, and 2012..2015 get 12, 24, 36, 48.
        t.setState(uint16_t(2007 + s), bytes(uint32_t(40 * s)));
        t.setState(uint16_t(2011 + s), bytes(uint32_t(12 * s)));
    }
    t.setState(2016, u8(7));
    t.setState(2017, text("+QENG: \"servingcell\",\"NOCONN\",\"LTE\",\"FDD\",250,01,4E2F7,311,1602,3", 252));

    // CAN values: every number something, every second flag set.
    for (uint16_t id = 2101; id <= 2136; ++id)
        setCanNumber(t, id, 10 + (id - 2101) * 3);
    for (uint16_t id = 2151; id <= 2174; ++id)
        t.setState(id, u8(id % 2));
    for (uint16_t id = 2201; id <= 2222; ++id)
        t.setState(id, u8(id % 3 == 0));
    for (uint16_t id = 2251; id <= 2303; ++id)
        t.setState(id, u8(id % 4 == 0));

    // Expansion block.
    t.setState(1260, u8(1));
    // Fills 1261..1275, 1281..1295, 1301..1315, 1321..1335 and 1341..1355. Of the last two groups,
    // only 1323, 1326 .. 1335 and 1341, 1342 are 1.
    for (int n = 1; n <= 15; ++n) {
        t.setState(uint16_t(1260 + n), bytes(float(0.5 * n)));
        t.setState(uint16_t(1280 + n), bytes(float(10 * n)));
        t.setState(uint16_t(1300 + n), bytes(uint32_t(n * 11)));
        t.setState(uint16_t(1320 + n), u8(n % 3 == 0));
        t.setState(uint16_t(1340 + n), u8(n <= 2));
    }
}

void tickStatePages(SimulatedTerminal &t, int second)
{
    // Dividing by 10 makes each sine and cosine below repeat about every 63 seconds. Ids that no
    // tick writes keep their filled values.
    const double phase = second / 10.0;
    // Together with the next line, moves these two values on a circle of radius 0.0004 around
    // their filled values.
    t.setState(101, bytes(float(55.7522 + 0.0004 * std::sin(phase))));
    t.setState(102, bytes(float(37.6156 + 0.0004 * std::cos(phase))));
    // Swings between 20 and 60.
    t.setState(103, bytes(float(40 + 20 * std::sin(phase))));
    // Turns 7 per second and wraps. For example, second 52 gives 364 % 360 = 4.
    t.setState(104, bytes(float((second * 7) % 360)));
    // Cycles through 12, 13, 14, 15.
    t.setState(112, u8(12 + second % 4));
    t.setState(113, bytes(float(1234.5 + second * 0.011)));

    // Steps 1.5 .. 2.4 by 0.1 and starts over every 10 seconds.
    t.setState(1001, bytes(float(1.5 + 0.1 * (second % 10))));
    // Flips every 3 seconds.
    t.setState(1041, u8((second / 3) % 2));
    t.setState(1081, bytes(uint32_t(100 + second * 2)));
    t.setState(1243, bytes(float(0.05 * std::sin(phase))));
    t.setState(1250, bytes(float(31.5 + 0.1 * (second % 5))));
    t.setState(1252, bytes(float(12.6 + 0.1 * std::sin(phase))));

    // Cycles 20..27.
    t.setState(2005, u8(20 + second % 8));
    t.setState(2008, bytes(uint32_t(40 + second)));
    // Integer division makes this grow by 1 every two seconds.
    t.setState(2012, bytes(uint32_t(12 + second / 2)));

    // Stored as two bytes by the tables, so 800..1100 loses its fraction.
    setCanNumber(t, 2109, 800 + 150 * (1 + std::sin(phase)));   // engine speed
    setCanNumber(t, 2110, 80 + second % 10);                    // engine temperature
    setCanNumber(t, 2111, 40 + 20 * std::sin(phase));           // speed
    setCanNumber(t, 2103, 15320.5 + second * 0.011);            // odometer
    // Flips every second.
    t.setState(2151, u8(second % 2));
    // Flips every 5 seconds.
    t.setState(2201, u8((second / 5) % 2));

    // Steps 0.50 .. 0.95 and repeats every 10 seconds.
    t.setState(1261, bytes(float(0.5 + 0.05 * (second % 10))));
    t.setState(1301, bytes(uint32_t(11 + second)));
    // Flips every 2 seconds.
    t.setState(1321, u8((second / 2) % 2));
}

} // namespace DemoValues
