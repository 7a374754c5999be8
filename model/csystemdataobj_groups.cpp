// The 19 state groups and the sub-group titles of the state records.
#include "csystemdataobj.h"

#include "modellog.h"

#include <QDebug>

void CSystemDataObj::fillStateGroupParams()
{
    // firstId and lastId are signed 32-bit so a row can hold -1, as the Dummy row does.
    struct Group {
        EStateType type;
        QString title;
        uint8_t kind;
        int32_t firstId;
        int32_t lastId;
        QSet<uint16_t> excluded;
        QSet<uint16_t> added;
    };
    // Rows may come in any order, because each one lands in the slot of its own type. The System
    // row lists 7, 12 and 21 as excluded, and the DevType row lists the same three as added over
    // its single id 1.
    const Group groups[] = {
        {StateSystem, tr("Система"), 1, 2, 23, {7, 12, 21}, {}},
        {StateNavigation, tr("Навигация"), 1, 101, 219, {}, {}},
        {StateInOut, tr("Входы/выходы"), 1, 1001, 1259, {}, {}},
        {StateNetwork, tr("Сеть"), 1, 2001, 2018, {}, {}},
        {StateCanNumeric, tr("CAN числовые"), 1, 2101, 2136, {}, {}},
        {StateCanDevices, tr("CAN приборы"), 1, 2151, 2174, {}, {}},
        {StateCanSecurity, tr("CAN охрана"), 1, 2201, 2222, {}, {}},
        {StateCanSpecial, tr("CAN спецтехника"), 1, 2251, 2303, {}, {}},
        {StateCanBootInfo, tr("Информация о загрузке CAN"), 0, 2998, 2999, {}, {}},
        {StateCanFlags, tr("CAN флаги"), 1, 2994, 2997, {}, {}},
        {StateDevType, tr("Тип устройства"), 0, 1, 1, {}, {7, 12, 21}},
        {StateExtBlock, tr("Блок расширения"), 1, 1260, 1360, {}, {}},
        {StateCarrierDataCold, tr("Carrier DataCold"), 1, 1401, 1506, {}, {}},
        {StateRadioTags, tr("Радиометки"), 1, 1650, 1672, {}, {}},
        {StateRadioRelays, tr("Радио- реле и метки"), 1, 300, 315, {}, {}},
        {StateLoraSensors, tr("Беспроводные термодатчики"), 1, 1520, 1570, {}, {}},
        {StateTouchPrint, tr("iQFreeze"), 1, 1699, 1735, {}, {}},
        {StateIBox, tr("iQFreeze"), 1, 1750, 1798, {}, {}},
        {StateDummy, tr("Dummy"), 1, 0, -1, {}, {}},
    };

    // Resetting every slot to a default first means a type with no row stays default and is
    // reported by the check below, and no title or range from a previous call survives.
    m_stateGroups.fill(StateGroupParams_t(), STATE_GROUP_COUNT);
    for (const Group &g : groups) {
        StateGroupParams_t &r = m_stateGroups[g.type];
        r.title = g.title;
        r.kind = g.kind;
        r.firstId = g.firstId;
        r.lastId = g.lastId;
        r.excludedIds = g.excluded;
        r.addedIds = g.added;
        // The member ids are filled later by fillSensInfo.
        r.sensIds.clear();
    }

    // A default record to compare against; the excluded and added sets are not part of the
    // comparison.
    const StateGroupParams_t unset;
    for (int i = 0; i < STATE_GROUP_COUNT; ++i) {
        const StateGroupParams_t &r = m_stateGroups.at(i);
        if (r.title == unset.title && r.kind == unset.kind && r.firstId == unset.firstId
            && r.lastId == unset.lastId && r.sensIds == unset.sensIds) {
            qCCritical(lcModel).noquote() << QStringLiteral("Not all the bounds min and max are filled for i = %1 ").arg(i)
                    + QStringLiteral("in metod CSystemDataObj::fillStateGroupParams()");
        }
    }
}

// Must run after fillSensInfo, which gives each record a groupPath made of its group titles; here
// the sub-group title is appended after them. A second call without a rebuild appends the title
// again.
void CSystemDataObj::fillStateSubgroupTitles()
{
    struct Subgroup {
        QString title;
        // Inclusive id pairs; each traffic row uses two single-id ranges, so server 1 covers 2008
        // and 2012.
        QList<QPair<uint16_t, uint16_t>> ranges;
    };
    const Subgroup subgroups[] = {
        {tr("Количество записей в черных ящиках:"), {{13, 16}}},
        {tr("Состояние соединений:"), {{17, 20}}},
        {tr("Геозоны:"), {{117, 166}}},
        {tr("Датчики уровня топлива:"), {{1141, 1145}}},
        {tr("Датчики температуры:"), {{1181, 1190}}},
        {tr("Аналоговые входы:"), {{1261, 1275}}},
        {tr("Частотные входы:"), {{1281, 1295}}},
        {tr("Импульсные входы:"), {{1301, 1315}}},
        {tr("Цифровые входы:"), {{1321, 1335}}},
        {tr("Частотные выходы:"), {{1341, 1355}}},
        {tr("Трафик сервер 1:"), {{2008, 2008}, {2012, 2012}}},
        {tr("Трафик сервер 2:"), {{2009, 2009}, {2013, 2013}}},
        {tr("Трафик сервер 3:"), {{2010, 2010}, {2014, 2014}}},
        {tr("Трафик сервер 4:"), {{2011, 2011}, {2015, 2015}}},
        {tr("Технология доступа:"), {{2016, 2016}}},
        {tr("Датчик 1:"), {{1521, 1525}}},
        {tr("Датчик 2:"), {{1526, 1530}}},
        {tr("Датчик 3:"), {{1531, 1535}}},
        {tr("Датчик 4:"), {{1536, 1540}}},
        {tr("Датчик 5:"), {{1541, 1545}}},
        {tr("Датчик 6:"), {{1546, 1550}}},
        {tr("Датчик 7:"), {{1551, 1555}}},
        {tr("Датчик 8:"), {{1556, 1560}}},
        {tr("Датчик 9:"), {{1561, 1565}}},
        {tr("Датчик 10:"), {{1566, 1570}}},
    };
    for (const Subgroup &s : subgroups) {
        for (const auto &range : s.ranges) {
            // A 32-bit counter, so a range ending at 65535 still terminates instead of wrapping
            // around.
            for (uint32_t id = range.first; id <= range.second; ++id) {
                // Only existing records get a title; a missing id adds no record.
                auto it = m_sensInfo.find(static_cast<uint16_t>(id));
                if (it != m_sensInfo.end())
                    it->groupPath.append(s.title);
            }
        }
    }
    // Logged when the record count differs from the dictionary size, as fillSensInfo also does.
    if (m_sensInfo.size() != CSystem::SENSOR_TABLE_SIZE)
        qCCritical(lcModel, "What is that?");
}
