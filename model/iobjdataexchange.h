// The data model's interface: values, descriptors, groups, device type and language.
#pragma once

#include "estatetype.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

class CBaseViewAproach;

// The model's record of one state parameter.
struct SensInfo_t {
    QVariant value;
    uint8_t *storage = nullptr;
    uint8_t stateByte0 = 0;
    uint8_t stateByte1 = 1;
    uint8_t received = 0;
    QStringList groupPath;
    uint8_t present = 1;
    uint8_t locked = 1;
    uint8_t readOnce = 0;
    uint8_t noTransmit = 0;
    uint8_t flag4 = 0;
    uint8_t flag5 = 0;
    uint8_t flag6 = 0;
    uint8_t flag7 = 0;
    QString name;
    uint8_t size = 0;
    uint8_t dataType = 0;
    uint16_t textKind = 0;
    uint16_t extra = 0xFFFF;
    uint32_t extraValue = 0;
};

// The descriptor of one setting element.
struct SettingInfo_t {
    // Size of a position of the enumeration that the device type lacks.
    static constexpr uint16_t NOT_ON_DEVICE_SIZE = 65535;
    static constexpr double UNSET_LIMIT = 1e30;

    uint8_t changed = 0;
    uint8_t *storage = nullptr;
    uint16_t id = 0;
    uint16_t index = 0;
    uint16_t size = 0;
    QString name;
    QString text2;
    QStringList groupPath;
    // [0] found outside the enumeration, [2] always 1, [1] and [3] 0.
    uint8_t flags[4] = {0, 0, 1, 0};
    double min = UNSET_LIMIT;
    double max = UNSET_LIMIT;
    QMap<int, QString> valueTexts;
    QList<QVariant> values;
    uint8_t notOnDevice = 0;
};

// What the setting lookups hand out; `info` stays valid until the next rebuild.
struct SettingHandle_t {
    uint8_t changed = 0;
    uint8_t *storage = nullptr;
    const SettingInfo_t *info = nullptr;
};

// One view item: a group of state values with a presenter (never built here).
struct SensViewItem_t {
    struct ValueEntry_t {
        uint8_t flag = 0;
        uint16_t sensId = 0;
        QByteArray value;
        QString text;
    };
    QStringList groupPath;
    QString name;
    QString unit;
    QList<uint16_t> sensIds;
    QList<QPair<uint16_t, uint16_t>> settings;
    QList<ValueEntry_t> values;
    CBaseViewAproach *presenter = nullptr;
};

class IObjDataExchange {
public:
    virtual uint8_t getDevType() const = 0;
    virtual void getSensId(uint16_t index, uint16_t &id, bool &ok) const = 0;
    virtual void setSensData(uint16_t id, bool &ok, const QByteArray &raw) = 0;
    virtual void setSensStateFlags(uint16_t id, bool &ok, const SensInfo_t &record) = 0;
    virtual void getSensData(uint16_t id, bool &ok, SensInfo_t &record) const = 0;
    virtual void getSettingsGroup(uint16_t index, bool &ok, SensViewItem_t &item) const = 0;
    virtual void getGroupSensIds(const QStringList &path, QList<uint16_t> &ids) const = 0;
    virtual void setSettingData(uint16_t id, uint16_t index, bool &ok, const QByteArray &bytes) = 0;
    virtual void getSettingInfo(uint16_t id, uint16_t index, bool &ok, SettingHandle_t &handle) const = 0;
    virtual void getSettingByIndex(uint16_t index, bool &ok, SettingHandle_t &handle) const = 0;
    virtual void reserved10(int) {}
    virtual uint16_t getSensCount() const = 0;
    virtual uint16_t getSettingsCount() const = 0;
    virtual void getStateGroupParams(StateGroupParams_t &record, EStateType type) const = 0;
    virtual uint8_t getDevFeature(uint8_t index) const = 0;
    // The icon is given as its resource path; the caller makes the QIcon.
    virtual void getInputTypeView(uint8_t kind, QString &text, QString &iconPath) const = 0;
    virtual void reserved16() {}
    virtual void reserved17() {}
    virtual void setDevTypeAndLanguage(uint8_t devType, uint8_t language) = 0;
    virtual void setSensExtraValue(uint16_t id, uint32_t value) = 0;
    virtual void reserved20(int, int) {}

protected:
    ~IObjDataExchange() = default;
};
