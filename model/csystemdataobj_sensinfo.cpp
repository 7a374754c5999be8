// The state records, rebuilt from the dictionary, and the dictionary check.
#include "csystemdataobj.h"

#include "modellog.h"

#include <QDebug>
#include <QSet>
#include <QTextCodec>

namespace {

// Decodes the dictionary's fixed-width Windows-1251 texts through one converter: a decode without a converter
// state opens and closes a converter for every text, one for each of the 476 sensors at each rebuild.
class FixedTextDecoder {
public:
    // The length stops at the first NUL within room, so a field filled to its full width is still
    // read without running past it; the shared state carries over between calls.
    QString operator()(const char *text, int room)
    {
        return m_codec->toUnicode(text, static_cast<int>(qstrnlen(text, static_cast<uint>(room))), &m_state);
    }

private:
    // Looked up once for each decoder object.
    QTextCodec *m_codec = QTextCodec::codecForName("Windows-1251");
    QTextCodec::ConverterState m_state;
};

void critical(const QString &text)
{
    qCCritical(lcModel).noquote() << text;
}

} // namespace

// Rebuilds the groups, then scans ids upward, asks the block about each one and keeps those with a
// nonzero size. Each kept id gets a fresh record with its decoded name and the titles of every
// group that contains it, and is appended to those groups' member lists.
void CSystemDataObj::fillSensInfo()
{
    FixedTextDecoder decodeFixed;
    fillStateGroupParams();
    m_sensIds.clear();
    m_sensIds.reserve(CSystem::SENSOR_TABLE_SIZE);
    m_sensInfo.clear();
    for (StateGroupParams_t &g : m_stateGroups)
        g.sensIds.clear();

    // Scanning stops at 32767 or once SENSOR_TABLE_SIZE ids are found, whichever comes first.
    for (uint32_t id = 0; id <= 32767 && m_sensIds.size() < CSystem::SENSOR_TABLE_SIZE; ++id) {
        const char *name = nullptr;
        uint8_t *value = nullptr;
        uint8_t type = 0;
        uint16_t extra = 0;
        const auto sid = static_cast<uint16_t>(id);
        const uint8_t size = m_language == 0 ? m_block->Get_sensor_info_rus(sid, &name, &value, &type, &extra)
                                             : m_block->Get_sensor_info_eng(sid, &name, &value, &type, &extra);
        // A size of 0 means the block has no entry for that id.
        if (size == 0)
            continue;
        m_sensIds.append(sid);

        SensInfo_t r;
        r.storage = value;
        // Starting flags: present and locked are both 1 until setDevTypeProfile rewrites them.
        r.stateByte0 = 0;
        r.stateByte1 = 1;
        r.received = 0;
        r.present = 1;
        r.locked = 1;
        r.name = decodeFixed(name, sizeof(WinText_t::bytes));
        r.size = size;
        r.dataType = type;
        r.textKind = 0;
        r.extra = extra;
        r.extraValue = 0;

        // Holds the index of the first matching group. Every further match is logged with both
        // group indexes, yet the id is still added to that group and its title to the path.
        int firstGroup = -1;
        for (int g = 0; g < STATE_GROUP_COUNT; ++g) {
            StateGroupParams_t &group = m_stateGroups[g];
            if (!group.contains(sid))
                continue;
            r.groupPath.append(group.title);
            group.sensIds.append(sid);
            if (firstGroup < 0) {
                firstGroup = g;
                continue;
            }
            critical(QStringLiteral("sensor ID = %1 is contained more then one group").arg(id));
            critical(QStringLiteral("group1 has ordering code in enum = %1").arg(firstGroup));
            critical(QStringLiteral("group2 has ordering code in enum = %1").arg(g));
        }
        // An id in no group keeps an empty groupPath and is still stored.
        if (firstGroup < 0)
            critical(QStringLiteral("sensor ID = %1 is not contained in groups").arg(id));
        m_sensInfo.insert(sid, r);
    }

    // The static local's initializer runs once per process: the comma expression calls
    // checkSensorTables and then yields true. A count mismatch instead reports duplicate ids at
    // every rebuild.
    if (m_sensInfo.size() == CSystem::SENSOR_TABLE_SIZE) {
        // The tables are built in and never change: one check a process finds all there is to find, and repeating
        // it at every device type or language switch made it the larger part of the data model's rebuild.
        static const bool checked = (checkSensorTables(CSystem::sensor_table, CSystem::SENSOR_TABLE_SIZE,
                                                       CSystem::sensor_table_add, CSystem::SENSOR_TABLE_ADD_SIZE),
                                     true);
        Q_UNUSED(checked);
    } else {
        reportDuplicateSensorIds(CSystem::sensor_table, CSystem::SENSOR_TABLE_SIZE);
    }
    if (m_sensInfo.size() != CSystem::SENSOR_TABLE_SIZE)
        qCCritical(lcModel, "What is that?");
}

void CSystemDataObj::checkSensorTables(const SensorTableRow_t *rows, int rowCount,
                                       const SensorNamesRow_t *names, int nameCount)
{
    FixedTextDecoder decodeFixed;
    // When the sizes differ, the two tables are compared row by row only up to the shorter length.
    int n = rowCount;
    if (rowCount != nameCount) {
        critical(QStringLiteral("Number of items of CSystem::sensor_table and CSystem::sensor_table_add does't match!"));
        n = qMin(rowCount, nameCount);
    }
    for (int i = 0; i < n; ++i) {
        if (rows[i].id != names[i].id) {
            critical(QStringLiteral("Does't match id of items in the tables System.sensor_table[%1] and "
                                    "System.sensor_table_add[%1] id1 = %2, id2 = %3 ")
                         .arg(i)
                         .arg(rows[i].id)
                         .arg(names[i].id));
        }
    }

    QHash<uint16_t, uint16_t> places;
    QSet<QString> keys;
    QSet<QString> rusNames;
    QSet<QString> engNames;
    for (int i = 0; i < n; ++i) {
        const SensorTableRow_t &row = rows[i];
        // places maps each storage value to the first id that used it, so a later row with the
        // same value is logged against that first id and does not replace it.
        auto seen = places.constFind(row.value);
        if (seen != places.constEnd()) {
            critical(QStringLiteral("Dublicate sensor ptrs in sensor_table[%1] = %2 for id1 = %3 and id2 = %4")
                         .arg(i)
                         .arg(row.value, 0, 16)
                         .arg(row.id)
                         .arg(*seen));
        } else {
            places.insert(row.value, row.id);
        }

        const int width = sensDataTypeWidth(row.data_type);
        // A negative width marks an unknown data type; a width of 0 leaves the size unchecked.
        if (width < 0) {
            critical(QStringLiteral("Specified undefined sensor data type in sensor_table[%1].data_type = %2 for id = %3")
                         .arg(i)
                         .arg(row.data_type)
                         .arg(row.id));
        } else if (width > 0 && row.size != width) {
            critical(QStringLiteral("Specified sensor data size doesn't match data type in sensor_table[%1].size = %2 for id = %3")
                         .arg(i)
                         .arg(row.size)
                         .arg(row.id));
        }

        const QString key = decodeFixed(row.name, sizeof row.name);
        const QString rus = decodeFixed(names[i].rus_name.bytes, sizeof names[i].rus_name.bytes);
        const QString eng = decodeFixed(names[i].eng_name, sizeof names[i].eng_name);
        // The first row with a given text keeps it; each later repeat is logged with its own row
        // and id.
        if (keys.contains(key)) {
            critical(QStringLiteral("Dublicate sensor Name in sensor_table[%1].name = %2 for id = %3.")
                         .arg(i)
                         .arg(key)
                         .arg(row.id));
        } else {
            keys.insert(key);
        }
        if (rusNames.contains(rus)) {
            critical(QStringLiteral("Dublicate sensor rus_name in sensor_table_add[%1].rus_name = %2 for id = %3.")
                         .arg(i)
                         .arg(rus)
                         .arg(names[i].id));
        } else {
            rusNames.insert(rus);
        }
        if (engNames.contains(eng)) {
            critical(QStringLiteral("Dublicate sensor eng_name in sensor_table_add[%1].eng_name = %2 for id = %3.")
                         .arg(i)
                         .arg(eng)
                         .arg(names[i].id));
        } else {
            engNames.insert(eng);
        }
    }
}

// Logs one line per repeated id, giving the last row that holds it and its first row: id 5 at rows
// 2, 9 and 14 reports rows 14 and 2, and row 9 is not named.
void CSystemDataObj::reportDuplicateSensorIds(const SensorTableRow_t *rows, int rowCount)
{
    critical(QStringLiteral("Number of senors id don't matchs System.sensors table size"));
    QMap<uint16_t, int> firstRow;
    QMap<uint16_t, int> lastRepeat;
    for (int i = 0; i < rowCount; ++i) {
        const uint16_t id = rows[i].id;
        if (firstRow.contains(id))
            lastRepeat.insert(id, i);
        else
            firstRow.insert(id, i);
    }
    for (auto it = lastRepeat.constBegin(); it != lastRepeat.constEnd(); ++it) {
        critical(QStringLiteral("Dublicate items of sensor_table for id = %1 in System->sensor_table[%2] "
                                "andSystem->sensor_table[%3]")
                     .arg(it.key())
                     .arg(it.value())
                     .arg(firstRow.value(it.key())));
    }
}
