// The data model object: per-type, per-language tables over the device data block.
#pragma once

#include "csystem.h"
#include "iobjdataexchange.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>
#include <QVector>

// Key of the setting index: (setting id, element index).
struct SettingKey_t {
    uint16_t id;
    uint16_t index;
    // Both fields must match; the hash below gives (a, b) and (b, a) the same value, and this
    // operator is what tells them apart.
    bool operator==(const SettingKey_t &o) const { return id == o.id && index == o.index; }
};

// Folds the key into 16 bits by XOR of id and index before mixing in the seed: id 3301 with index
// 2 gives 3301 ^ 2 = 3303, and the key (2, 3301) gives the same value.
inline uint qHash(const SettingKey_t &key, uint seed = 0)
{
    return static_cast<uint16_t>(key.id ^ key.index) ^ seed;
}

// Implements the IObjDataExchange queries over the CSystem block held in m_block; the state
// records, state groups and setting tables below are caches that the fill and profile methods
// build from that block's dictionary.
class CSystemDataObj : public QObject, public IObjDataExchange {
    Q_OBJECT
public:
    static constexpr uint8_t DEFAULT_DEV_TYPE = 36;
    static constexpr uint8_t DEFAULT_LANGUAGE = 1;

    explicit CSystemDataObj(QObject *parent = nullptr);
    ~CSystemDataObj() override;

    uint8_t getDevType() const override;
    void getSensId(uint16_t index, uint16_t &id, bool &ok) const override;
    void setSensData(uint16_t id, bool &ok, const QByteArray &raw) override;
    void setSensStateFlags(uint16_t id, bool &ok, const SensInfo_t &record) override;
    void getSensData(uint16_t id, bool &ok, SensInfo_t &record) const override;
    void getSettingsGroup(uint16_t index, bool &ok, SensViewItem_t &item) const override;
    void getGroupSensIds(const QStringList &path, QList<uint16_t> &ids) const override;
    void setSettingData(uint16_t id, uint16_t index, bool &ok, const QByteArray &bytes) override;
    void getSettingInfo(uint16_t id, uint16_t index, bool &ok, SettingHandle_t &handle) const override;
    void getSettingByIndex(uint16_t index, bool &ok, SettingHandle_t &handle) const override;
    uint16_t getSensCount() const override;
    uint16_t getSettingsCount() const override;
    void getStateGroupParams(StateGroupParams_t &record, EStateType type) const override;
    uint8_t getDevFeature(uint8_t index) const override;
    void getInputTypeView(uint8_t kind, QString &text, QString &iconPath) const override;
    void setDevTypeAndLanguage(uint8_t devType, uint8_t language) override;
    void setSensExtraValue(uint16_t id, uint32_t value) override;

    // fillSensInfo calls fillStateGroupParams itself and recreates every state record, so
    // fillStateSubgroupTitles and setDevTypeProfile, which only edit records that already exist,
    // have to run after it.
    void fillStateGroupParams();
    void fillSensInfo();
    void fillStateSubgroupTitles();
    void setDevTypeProfile(uint8_t devType);
    void fillSettingNames();
    void fillSettingsInfo();
    // The view items and their group index; nothing in the program calls them
    // (setDevTypeAndLanguage does not), so both stay empty there.
    void fillSensViews();
    void buildViewGroupIndex();
    void AddSettingName(uint16_t id, const QString &name, const QString &level1 = QString(),
                        const QString &level2 = QString(), const QString &level3 = QString(),
                        const QString &level4 = QString(), const QString &level5 = QString());

    // The consistency checks of the dictionary tables; they only log.
    static void checkSensorTables(const SensorTableRow_t *rows, int rowCount,
                                  const SensorNamesRow_t *names, int nameCount);
    static void reportDuplicateSensorIds(const SensorTableRow_t *rows, int rowCount);

    // Sets `present` for `count` ids from `firstId` on.
    void setSensPresentRun(uint16_t firstId, uint16_t count, bool present);
    // The raw little-endian bytes of a value of the given data type.
    static QByteArray valueToRaw(const QVariant &value, uint8_t dataType, uint8_t size);

    // The id lists last written by setDevTypeProfile; they hold their contents until its next
    // call.
    const QList<uint16_t> &absentSensIds() const { return m_absentSensIds; }
    const QList<uint16_t> &lockedSensIds() const { return m_lockedSensIds; }
    const QList<uint16_t> &readOnceSensIds() const { return m_readOnceSensIds; }
    const QList<uint16_t> &noTransmitSensIds() const { return m_noTransmitSensIds; }

private:
    struct SettingName_t {
        QString name;
        QStringList path;
    };

    QVariant convertValue(const SensInfo_t &record) const;
    void applyProfileFlags();

    // Source of the counts, the features and the sensor dictionary; each record's storage pointer
    // is the value pointer this block hands out for that id.
    CSystem *m_block;
    // fillSensInfo picks Russian names only for 0, so the initial 255 gives English names, as
    // DEFAULT_LANGUAGE does.
    uint8_t m_language = 255;
    uint8_t m_devType = 255;
    uint16_t m_searchBound = 10000;
    // State records keyed by sensor id, so iteration runs in ascending id order.
    QMap<uint16_t, SensInfo_t> m_sensInfo;
    // Ids in the order fillSensInfo found them, which is ascending because it scans upward.
    QVector<uint16_t> m_sensIds;
    QVector<SettingInfo_t> m_settings;
    QHash<SettingKey_t, SettingInfo_t> m_settingIndex;
    // Indexed by EStateType; fillStateGroupParams sizes it to STATE_GROUP_COUNT.
    QVector<StateGroupParams_t> m_stateGroups;
    QVector<SensViewItem_t> m_viewItems;
    QMap<QStringList, QSharedPointer<QList<uint16_t>>> m_viewGroups;
    // Filled by AddSettingName; the first entry stored for an id is the one kept.
    QHash<uint16_t, SettingName_t> m_settingNames;
    QList<uint16_t> m_absentSensIds;
    QList<uint16_t> m_lockedSensIds;
    QList<uint16_t> m_readOnceSensIds;
    QList<uint16_t> m_noTransmitSensIds;
    QList<uint16_t> m_flag6SensIds;
    QList<uint16_t> m_flag7SensIds;
};
