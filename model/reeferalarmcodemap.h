// The alarm codes 0 to 204 of a reefer unit controller with their class and
// description; built at static initialisation and only read afterwards.
#pragma once

#include <QMap>
#include <QString>
#include <cstdint>

struct ReeferAlarmInfo_t {
    QString alarmClass;
    // The controller's upper-case English description, never translated.
    QString alarmText;
};

extern const QMap<uint8_t, ReeferAlarmInfo_t> ReeferAlarmCodeMap;
