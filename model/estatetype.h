// The state groups: which group of state parameters a poll or an update concerns.
#pragma once

#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <cstdint>

enum EStateType : uint8_t {
    StateSystem = 0,
    StateNavigation = 1,
    StateInOut = 2,
    StateNetwork = 3,
    StateCanNumeric = 4,
    StateCanDevices = 5,
    StateCanSecurity = 6,
    StateCanSpecial = 7,
    StateCanBootInfo = 8,
    StateCanFlags = 9,
    StateDevType = 10,
    StateExtBlock = 11,
    StateCarrierDataCold = 12,
    StateRadioTags = 13,
    StateRadioRelays = 14,
    StateLoraSensors = 15,
    StateTouchPrint = 16,
    StateIBox = 17,
    StateDummy = 18,
};

constexpr int STATE_GROUP_COUNT = 19;

// One state group: its title, its id range with exceptions, and its members.
struct StateGroupParams_t {
    QString title;
    uint8_t kind = 0;
    int32_t firstId = -1;
    int32_t lastId = -1;
    QSet<uint16_t> excludedIds;
    QSet<uint16_t> addedIds;
    QList<uint16_t> sensIds;

    bool contains(uint16_t id) const
    {
        if (firstId <= id && id <= lastId)
            return !excludedIds.contains(id);
        return addedIds.contains(id);
    }
};

Q_DECLARE_METATYPE(EStateType)
