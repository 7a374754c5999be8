// Applying a device type profile to the capability area and the state records.
#include "csystemdataobj.h"
#include "devtypeprofile.h"

// Starts from the base counts and features and the fixed locked, read-once and no-transmit lists.
// It then overlays the profile found for devType, or uses the unknown-type absent list when none
// is found, and finally pushes the lists onto the records.
void CSystemDataObj::setDevTypeProfile(uint8_t devType)
{
    m_block->counts = baseCapabilityCounts;
    m_block->features = baseFeatureFlags;

    m_absentSensIds.clear();
    m_lockedSensIds.clear();
    m_readOnceSensIds.clear();
    m_noTransmitSensIds.clear();
    m_flag6SensIds.clear();
    m_flag7SensIds.clear();

    for (SensInfo_t &r : m_sensInfo) {
        r.present = 1;
        r.locked = 0;
        r.readOnce = 0;
        r.noTransmit = 0;
        r.flag4 = r.flag5 = r.flag6 = r.flag7 = 0;
    }

    m_lockedSensIds = {12};
    m_readOnceSensIds = {1, 7, 12, 21, 6};
    m_noTransmitSensIds = {111, 1246, 1248, 1247, 2006, 2007, 315, 2998};

    if (const DevTypeProfile_t *p = findDevTypeProfile(devType)) {
        for (const DevTypeProfile_t::Count_t &c : p->counts)
            m_block->counts.*(c.field) = c.value;
        for (uint8_t k : p->featuresSet)
            m_block->features.set(k, 1);
        // Cleared after set, so a feature named in both lists ends at 0.
        for (uint8_t k : p->featuresCleared)
            m_block->features.set(k, 0);
        m_absentSensIds = QList<uint16_t>(p->absentSensIds);
    } else {
        m_absentSensIds = QList<uint16_t>(unknownTypeAbsentSensIds);
    }

    applyProfileFlags();
}

void CSystemDataObj::applyProfileFlags()
{
    // Runs after setDevTypeProfile has written the counts and features, so presence is asked of
    // the updated block.
    for (auto it = m_sensInfo.begin(); it != m_sensInfo.end(); ++it)
        it->present = m_block->Is_sensor_present(it.key()) ? 1 : 0;

    auto apply = [this](const QList<uint16_t> &ids, auto change) {
        for (uint16_t id : ids) {
            auto it = m_sensInfo.find(id);
            if (it != m_sensInfo.end())
                change(*it);
        }
    };
    // Applied after the block's answer, so an absent id stays absent whatever the block reports;
    // ids with no record are skipped.
    apply(m_absentSensIds, [](SensInfo_t &r) { r.present = 0; });
    apply(m_lockedSensIds, [](SensInfo_t &r) { r.locked = 1; });
    // Read-once ids are also marked no-transmit.
    apply(m_readOnceSensIds, [](SensInfo_t &r) {
        r.readOnce = 1;
        r.noTransmit = 1;
    });
    apply(m_noTransmitSensIds, [](SensInfo_t &r) { r.noTransmit = 1; });
    apply(m_flag6SensIds, [](SensInfo_t &r) { r.flag6 = 1; });
    apply(m_flag7SensIds, [](SensInfo_t &r) { r.flag7 = 1; });
}
