// Demo values of the scenarios: a few rules a fleet would set in the first records of the set.
#include "csystem.h"
#include "demoprofile.h"
#include "demoterminal.h"
#include "simulatedterminal.h"

#include <QTextCodec>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr int RecordSize = 50;

struct Trigger {
    uint16_t sensor1;
    float value1;
    uint8_t condition1;
    uint16_t sensor2;   // 0: one condition only
    float value2;
    uint8_t condition2;
};

QByteArray record(const Trigger &t)
{
    QByteArray r(RecordSize, '\0');
    char *p = r.data();
    std::memcpy(p, &t.sensor1, 2);
    std::memcpy(p + 2, &t.value1, 4);
    p[6] = char(t.condition1);
    p[7] = t.sensor2 ? 1 : 0;
    std::memcpy(p + 8, &t.sensor2, 2);
    std::memcpy(p + 10, &t.value2, 4);
    p[14] = char(t.condition2);
    return r;
}

// Whether the device type has state parameter `id`, as the program's sensor lists judge it: a trigger
// naming any other is cleared when the settings are read and written back.
bool offers(uint8_t type, uint16_t id)
{
    const DemoProfile profile(type);
    auto block = std::make_unique<CSystem>();
    block->counts = profile.counts;
    block->features = profile.features;
    if (!block->Is_sensor_present(id))
        return false;
    const DevTypeProfile_t *p = findDevTypeProfile(type);
    const std::initializer_list<uint16_t> absent = p ? p->absentSensIds : unknownTypeAbsentSensIds;
    return std::find(absent.begin(), absent.end(), id) == absent.end();
}

void setSms(QByteArray &r, uint8_t phone, const QString &text)
{
    r[20] = char(phone);
    const QByteArray bytes = QTextCodec::codecForName("Windows-1251")->fromUnicode(text).left(19);
    r.replace(21, bytes.size(), bytes);
}

}

namespace DemoValues {
void fillScenarios(SimulatedTerminal &terminal, uint8_t type)
{
    // Speeding: output 1 on for 10 s and an SMS to the first phone.
    QByteArray speeding = record({103, 90, 1, 0, 0, 0});
    speeding[16] = 1;
    speeding[17] = 10;
    setSms(speeding, 1, QStringLiteral("Превышение скорости"));
    // Few satellites, while the receiver is jammed where the type tells jamming: call the first phone and
    // take a photo.
    constexpr uint16_t Jammed = 116;
    QByteArray jammed = offers(type, Jammed) ? record({109, 4, 0, Jammed, 1, 3}) : record({109, 4, 0, 0, 0, 0});
    jammed[15] = 1;
    jammed[41] = 1;
    // Moving off: lock all doors (a CAN action, ignored by devices without CAN control).
    QByteArray movingOff = record({103, 20, 1, 0, 0, 0});
    movingOff[46] = 0x02;

    const QByteArray records[] = {speeding, jammed, movingOff};
    for (uint16_t n = 0; n < 3; ++n) {
        // Only records the device type has, as the settings set holds them.
        if (terminal.hasSetting(4001, n))
            terminal.setSetting(4001, n, records[n]);
    }
}
}
