/*
 * Presents the global block System to the rest of the model as per-id parameter records and
 * per-setting records, each holding a pointer into the block's bytes. setDevTypeAndLanguage
 * rebuilds those records through the fill functions and resets their status flags; getters then
 * copy records out by id, index or position. A parameter write copies raw bytes into the block and
 * refreshes the record's cached value through convertValue, while a setting write marks the
 * setting changed. valueToRaw turns a QVariant back into the little-endian bytes convertValue
 * reads.
 */
#include "csystemdataobj.h"

#include "modellog.h"

#include <QtEndian>
#include <QDebug>
#include <cstring>

namespace {

// Handed out for a state type past the end of m_stateGroups.
const StateGroupParams_t defaultStateGroup;

// Reads from a byte pointer of any alignment and converts from little-endian to host order,
// matching the block's byte order.
template <typename T>
T readLe(const uint8_t *p)
{
    return qFromLittleEndian<T>(p);
}

} // namespace

CSystemDataObj::CSystemDataObj(QObject *parent)
    : QObject(parent)
    , m_block(&System)
{
    setDevTypeAndLanguage(DEFAULT_DEV_TYPE, DEFAULT_LANGUAGE);
}

CSystemDataObj::~CSystemDataObj() = default;

uint8_t CSystemDataObj::getDevType() const
{
    return m_block->dev_type;
}

void CSystemDataObj::getSensId(uint16_t index, uint16_t &id, bool &ok) const
{
    // An index past m_sensIds gives ok false and id 0.
    ok = index < m_sensIds.size();
    id = ok ? m_sensIds.at(index) : 0;
}

QVariant CSystemDataObj::convertValue(const SensInfo_t &r) const
{
    // A text kind maps one byte to a fixed label and requires SENS_U8, else an empty string. A
    // byte the kind does not list, such as 7 for kind 4, gives the unknown-value text, while an
    // unknown kind gives an empty string.
    if (r.textKind != 0) {
        if (r.dataType != SENS_U8)
            return QString();
        const uint8_t b = *r.storage;
        QString text;
        switch (r.textKind) {
        case 1:
            text = b == 0 ? tr("Не найден") : b == 1 ? tr("На связи") : b == 2 ? tr("Отключен в настройках") : QString();
            break;
        case 2:
            text = b == 1 ? tr("режим с остановкой двигателя") : b == 2 ? tr("режим постоянной работы") : QString();
            break;
        case 3:
            text = b == 1 ? tr("Двигатель выключен") : b == 2 ? tr("Нагрев") : b == 3 ? tr("Охлаждение")
                : b == 4 ? tr("Оттайка") : QString();
            break;
        case 4:
            text = b == 0 ? tr("дверь закрыта") : b == 1 ? tr("дверь открыта") : QString();
            break;
        case 5:
            text = b == 1 ? tr("ThermoKing") : b == 2 ? tr("Carrier STD32") : b == 3 ? tr("Zanotti")
                : b == 4 ? tr("ThermalMaster") : b == 5 ? tr("Carrier NDP33LN6FB") : QString();
            break;
        case 6:
            text = b == 0 ? tr("связь есть") : b == 1 ? tr("связи нет") : QString();
            break;
        default:
            return QString();
        }
        return text.isEmpty() ? tr("Неизвестное значение") : text;
    }
    const uint8_t *p = r.storage;
    // Multi-byte values are read little-endian; U8 and U16 come back as int and U32 as an unsigned
    // 32-bit value, so bytes 34 12 read as SENS_U16 give 4660.
    switch (r.dataType) {
    case SENS_U8:
        return static_cast<int>(*p);
    case SENS_U16:
        return static_cast<int>(readLe<uint16_t>(p));
    case SENS_U32:
        return readLe<uint32_t>(p);
    case SENS_FLOAT: {
        // The float's bits are read as an integer and then copied into the float, so an unaligned
        // source still gives the right value.
        const uint32_t bits = readLe<uint32_t>(p);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    case SENS_STRING: {
        // A text that fills its whole size has no terminator: stop at the size.
        const char *text = reinterpret_cast<const char *>(p);
        const auto len = static_cast<int>(qstrnlen(text, r.size));
        return QString::fromUtf8(text, len);
    }
    case SENS_RAW:
        // Exactly size bytes, zeros included.
        return QByteArray(reinterpret_cast<const char *>(p), r.size);
    case SENS_BOOL:
        return *p != 0;
    case SENS_U64:
        return static_cast<qulonglong>(readLe<uint64_t>(p));
    default:
        return QString();
    }
}

void CSystemDataObj::setSensData(uint16_t id, bool &ok, const QByteArray &raw)
{
    // ok stays false on every early return, and the block is untouched then.
    ok = false;
    auto it = m_sensInfo.find(id);
    if (it == m_sensInfo.end())
        return;
    if (it->locked) {
        qCCritical(lcModel, "Attempt to write readonly state");
        return;
    }
    // Input shorter than the value is refused; longer input has only its first size bytes copied.
    if (raw.size() < it->size)
        return;
    std::memcpy(it->storage, raw.constData(), it->size);
    // Keeps the cached value in step with the bytes just written.
    it->value = convertValue(*it);
    ok = true;
}

void CSystemDataObj::setSensStateFlags(uint16_t id, bool &ok, const SensInfo_t &record)
{
    auto it = m_sensInfo.find(id);
    ok = it != m_sensInfo.end();
    if (!ok)
        return;
    // Only the three status fields are taken from record; storage, value and the rest stay as they
    // were.
    it->stateByte0 = record.stateByte0;
    it->received = record.received;
    it->stateByte1 = record.stateByte1;
    if (id == 1) {
        // The device type is asked for at every read of its group.
        it->stateByte0 = 0;
        it->received = 0;
    }
}

void CSystemDataObj::getSensData(uint16_t id, bool &ok, SensInfo_t &record) const
{
    auto it = m_sensInfo.constFind(id);
    ok = it != m_sensInfo.constEnd();
    // record is left as it was when the id is unknown.
    if (ok)
        record = *it;
}

void CSystemDataObj::getSettingsGroup(uint16_t index, bool &ok, SensViewItem_t &item) const
{
    ok = index < m_viewItems.size();
    if (ok)
        item = m_viewItems.at(index);
}

void CSystemDataObj::getGroupSensIds(const QStringList &path, QList<uint16_t> &ids) const
{
    const auto group = m_viewGroups.value(path);
    // A path without a group yields an empty list.
    ids = group ? *group : QList<uint16_t>();
}

void CSystemDataObj::setSettingData(uint16_t id, uint16_t index, bool &ok, const QByteArray &bytes)
{
    ok = false;
    auto it = m_settingIndex.find(SettingKey_t {id, index});
    // Refused for an unknown key, for a position the device type lacks (by flag or by the sentinel
    // size), and for bytes shorter than the value; extra bytes are ignored.
    if (it == m_settingIndex.end() || it->notOnDevice || it->size == SettingInfo_t::NOT_ON_DEVICE_SIZE)
        return;
    if (bytes.size() < it->size)
        return;
    // changed stays set until setDevTypeAndLanguage clears it.
    it->changed = 1;
    std::memcpy(it->storage, bytes.constData(), it->size);
    ok = true;
}

void CSystemDataObj::getSettingInfo(uint16_t id, uint16_t index, bool &ok, SettingHandle_t &handle) const
{
    auto it = m_settingIndex.constFind(SettingKey_t {id, index});
    // A position the device type lacks has no usable storage size.
    ok = it != m_settingIndex.constEnd() && !it->notOnDevice && it->size != SettingInfo_t::NOT_ON_DEVICE_SIZE;
    if (!ok)
        return;
    handle.changed = it->changed;
    handle.storage = it->storage;
    // info points at the index's own record, not a copy.
    handle.info = &*it;
}

void CSystemDataObj::getSettingByIndex(uint16_t index, bool &ok, SettingHandle_t &handle) const
{
    // Positional access skips the not-on-device check that getSettingInfo makes, so every record
    // in m_settings is reachable.
    ok = index < m_settings.size();
    if (!ok)
        return;
    const SettingInfo_t &info = m_settings.at(index);
    handle.changed = info.changed;
    handle.storage = info.storage;
    handle.info = &info;
}

uint16_t CSystemDataObj::getSensCount() const
{
    return static_cast<uint16_t>(m_sensIds.size());
}

uint16_t CSystemDataObj::getSettingsCount() const
{
    return static_cast<uint16_t>(m_settings.size());
}

void CSystemDataObj::getStateGroupParams(StateGroupParams_t &record, EStateType type) const
{
    // A type past the list gets defaultStateGroup.
    record = type < m_stateGroups.size() ? m_stateGroups.at(type) : defaultStateGroup;
}

uint8_t CSystemDataObj::getDevFeature(uint8_t index) const
{
    // Index 0 reports the key reader as 0 or 1; other indices read the feature flags.
    if (index == 0)
        return m_block->counts.keyReader != 0 ? 1 : 0;
    return m_block->features.get(index);
}

void CSystemDataObj::getInputTypeView(uint8_t kind, QString &text, QString &iconPath) const
{
    // Kinds 0..5 set both text and icon; any other kind leaves both outputs as they were.
    switch (kind) {
    case 0:
        text = tr("Аналоговый вход");
        iconPath = QStringLiteral(":icons/analogInput.png");
        break;
    case 1:
        text = tr("Цифровой вход");
        iconPath = QStringLiteral(":icons/DigitalInput.png");
        break;
    case 2:
        text = tr("Импульсный вход");
        iconPath = QStringLiteral(":icons/PulseInput.png");
        break;
    case 3:
        text = tr("Частотный вход");
        iconPath = QStringLiteral(":icons/freqinput.png");
        break;
    case 4:
        text = tr("Неизвестный тип");
        iconPath = QStringLiteral(":icons/unknownInput.png");
        break;
    case 5:
        text = tr("Не используется");
        iconPath = QStringLiteral(":icons/unknownInput.png");
        break;
    default:
        break;
    }
}

void CSystemDataObj::setDevTypeAndLanguage(uint8_t devType, uint8_t language)
{
    // Records are rebuilt only when the type or language changes, state groups first and the
    // settings list last, after the device-type profile is applied.
    if (devType != m_devType || language != m_language) {
        m_devType = devType;
        m_language = language;
        fillStateGroupParams();
        fillSensInfo();
        fillStateSubgroupTitles();
        setDevTypeProfile(devType);
        fillSettingsInfo();
    }
    // Runs on every call, rebuilt or not: each parameter returns to stateByte0 0, stateByte1 1 and
    // not received, and each setting to unchanged.
    for (SensInfo_t &r : m_sensInfo) {
        r.stateByte0 = 0;
        r.stateByte1 = 1;
        r.received = 0;
    }
    for (SettingInfo_t &s : m_settings)
        s.changed = 0;
}

void CSystemDataObj::setSensExtraValue(uint16_t id, uint32_t value)
{
    auto it = m_sensInfo.find(id);
    // An unknown id is ignored without a log entry, unlike in setSensPresentRun.
    if (it != m_sensInfo.end())
        it->extraValue = value;
}

void CSystemDataObj::setSensPresentRun(uint16_t firstId, uint16_t count, bool present)
{
    // The bound is computed in 32 bits, so firstId + count past 65535 cannot wrap it into an
    // endless loop; count 0 marks nothing.
    for (uint32_t id = firstId; id < uint32_t(firstId) + count; ++id) {
        auto it = m_sensInfo.find(static_cast<uint16_t>(id));
        // A missing id is logged and skipped, and the rest of the run is still marked.
        if (it == m_sensInfo.end()) {
            qCCritical(lcModel).noquote() << QStringLiteral("The sensor having id = %1 don't exists").arg(id);
            continue;
        }
        it->present = present ? 1 : 0;
    }
}

QByteArray CSystemDataObj::valueToRaw(const QVariant &value, uint8_t dataType, uint8_t size)
{
    // The buffer starts as size zero bytes; a type wider than size writes nothing and comes back
    // all zeros.
    QByteArray raw(size, '\0');
    auto *p = reinterpret_cast<uchar *>(raw.data());
    switch (dataType) {
    case SENS_U8:
    case SENS_BOOL:
        if (size >= 1)
            p[0] = static_cast<uchar>(value.toUInt());
        break;
    case SENS_U16:
        if (size >= 2)
            qToLittleEndian<uint16_t>(static_cast<uint16_t>(value.toUInt()), p);
        break;
    case SENS_U32:
        if (size >= 4)
            qToLittleEndian<uint32_t>(value.toUInt(), p);
        break;
    case SENS_FLOAT:
        if (size >= 4) {
            const float f = value.toFloat();
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            qToLittleEndian<uint32_t>(bits, p);
        }
        break;
    case SENS_U64:
        if (size >= 8)
            qToLittleEndian<uint64_t>(value.toULongLong(), p);
        break;
    case SENS_STRING: {
        const QByteArray text = value.toString().toUtf8();
        // Text keeps one byte for the terminator: "ABCDE" with size 4 gives "ABC" followed by a
        // zero byte.
        std::memcpy(p, text.constData(), static_cast<size_t>(qMin<int>(text.size(), size > 0 ? size - 1 : 0)));
        break;
    }
    case SENS_RAW: {
        const QByteArray bytes = value.toByteArray();
        // Raw bytes are cut to size, or zero-padded when shorter.
        std::memcpy(p, bytes.constData(), static_cast<size_t>(qMin<int>(bytes.size(), size)));
        break;
    }
    default:
        // An unknown data type gives size zero bytes.
        break;
    }
    return raw;
}
