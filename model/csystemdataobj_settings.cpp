// The settings list: one descriptor per setting element, in image order.
#include "csystemdataobj.h"

#include "modellog.h"

#include <QDebug>

#include <algorithm>

// Rebuilds both setting lists in two passes. The first pass walks the block's enumeration by
// position with Get_setting until a zero size ends it. The second scans the known setting keys
// with Find_setting to add elements the enumeration missed. Both containers are cleared first, so
// each call starts empty.
void CSystemDataObj::fillSettingsInfo()
{
    // Names must be loaded first, because the first pass copies names and group paths from
    // m_settingNames.
    fillSettingNames();
    m_settings.clear();
    m_settingIndex.clear();

    // Keeps m_settings, in append order, and m_settingIndex, keyed by id and index, in step; the
    // second pass checks the index before storing, so it adds no key already stored.
    auto store = [this](const SettingInfo_t &info) {
        m_settings.append(info);
        m_settingIndex.insert(SettingKey_t {info.id, info.index}, info);
    };

    // ended records whether a zero size stopped the scan; if m_searchBound is reached without one,
    // that is logged as critical.
    bool ended = false;
    for (uint32_t p = 0; p < m_searchBound; ++p) {
        SettingInfo_t info;
        const int16_t size = m_block->Get_setting(static_cast<uint16_t>(p), &info.id, &info.index, &info.storage);
        if (size == 0) {
            ended = true;
            break;
        }
        // A negative size wraps in the cast, so -1 is stored as 65535; its sign is kept separately
        // in notOnDevice.
        info.size = static_cast<uint16_t>(size);
        // An id without a names entry keeps an empty name and group path.
        const auto name = m_settingNames.constFind(info.id);
        if (name != m_settingNames.constEnd()) {
            info.name = name->name;
            info.groupPath = name->path;
        }
        info.notOnDevice = size < 0 ? 1 : 0;
        store(info);
    }
    if (!ended) {
        qCCritical(lcModel).noquote()
            << QStringLiteral("Прошли весь цикл, но так и не было надено параметра  с нулевым размером (set.Info.size)");
    }

    // Every id and index below the bound, in order; only the keys the block
    // may answer are asked, the rest would answer 0.
    const std::vector<uint32_t> &keys = CSystem::Setting_keys();
    // The keys are taken in runs that share the high 16 bits, the id, and find_if finds the end of
    // each run; for example, key 0x00010002 gives id 1 and index 2. The break on the first id at
    // or above the bound relies on the keys being sorted by id.
    for (auto group = keys.cbegin(); group != keys.cend();) {
        const auto id = static_cast<uint16_t>(*group >> 16);
        const auto next = std::find_if(group, keys.cend(), [id](uint32_t key) { return (key >> 16) != id; });
        const auto first = group;
        // group advances before any continue, so skipping a run cannot stall the loop.
        group = next;
        if (id >= m_searchBound)
            break;
        // A quick probe: if indices 0, 1 and 2 of an id all answer size 0, the whole run is
        // skipped without asking its other indices.
        uint8_t *probe = nullptr;
        if (m_block->Find_setting(id, 0, &probe) == 0 && m_block->Find_setting(id, 1, &probe) == 0
            && m_block->Find_setting(id, 2, &probe) == 0) {
            continue;
        }
        for (auto key = first; key != next; ++key) {
            const auto index = static_cast<uint16_t>(*key & 0xFFFF);
            if (index >= m_searchBound)
                break;
            uint8_t *storage = nullptr;
            const uint16_t size = m_block->Find_setting(id, index, &storage);
            // Size 0 means the block has no such element; keys stored by the first pass are
            // skipped, so no element appears twice.
            if (size == 0 || m_settingIndex.contains(SettingKey_t {id, index}))
                continue;

            SettingInfo_t info;
            info.storage = storage;
            info.id = id;
            info.index = index;
            info.size = size;
            // Elements found here get no name or group path, unlike those from the enumeration.
            info.flags[0] = 1;

            // An id that has its own record in m_sensInfo is stored without a log.
            const auto record = m_sensInfo.constFind(id);
            if (record != m_sensInfo.constEnd()) {
                store(info);
                continue;
            }
            // For id 3004, the index is looked up as a state id. A missing record drops the
            // element with a critical log, and a record marked locked, readOnce or noTransmit
            // drops it silently. Otherwise the element is stored and logged as unseen by
            // Get_setting.
            if (id == 3004) {
                const auto sens = m_sensInfo.constFind(index);
                if (sens == m_sensInfo.constEnd()) {
                    qCCritical(lcModel).noquote()
                        << QStringLiteral("What the fuck? Setting available while sensor is lost. id = %1, subid = %2")
                               .arg(id)
                               .arg(index);
                    continue;
                }
                if (sens->locked || sens->readOnce || sens->noTransmit)
                    continue;
                qCCritical(lcModel).noquote()
                    << QStringLiteral("What the fuck? Why found setting id=%1, subid=%2 isn't seen by the function Get_setting")
                           .arg(id)
                           .arg(index);
                store(info);
                continue;
            }
            // Any other id found here is only logged and is not stored.
            qCCritical(lcModel).noquote()
                << QStringLiteral("What the fuck? Why found setting id=%1, subid=%2 isn't seen by the function Get_setting")
                       .arg(id)
                       .arg(index);
        }
    }
}
