// The data object: rebuilds, state records and groups, device type profiles,
// the settings list and the exchange interface, on the one data block.
#include "csystemdataobj.h"
#include "devicetypetable.h"
#include "logcapture.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QtTest>
#include <cstring>
#include <memory>

using Ints = QVector<int>;

// One CSystemDataObj serves every slot, and Qt runs the slots in declaration order. State left by
// one slot is seen by the next, so most slots first set the device type and language they need.
// Several slots also read the global System block directly, because the object's records point
// into it.
class TstDataObj : public QObject {
    Q_OBJECT
private:
    // Created once in initTestCase; every helper dereferences it without checking.
    std::unique_ptr<CSystemDataObj> obj;

    // Type ids come from DeviceTypeTable plus seven ids appended by hand; the unknown type 99 is
    // added separately by the rows that need it.
    static QVector<int> allTypeIds()
    {
        QVector<int> ids;
        for (const DeviceTypeEntry_t &e : DeviceTypeTable)
            ids.append(e.id);
        ids << 38 << 39 << 40 << 41 << 42 << 48 << 49;
        return ids;
    }

    // An unknown id yields a default SensInfo_t, so callers read zero flags and a null storage
    // instead of whatever getSensData left in r.
    SensInfo_t record(uint16_t id)
    {
        SensInfo_t r;
        bool ok = false;
        obj->getSensData(id, ok, r);
        return ok ? r : SensInfo_t();
    }

    // Only the success flag matters; the handle is discarded.
    bool hasSetting(uint16_t id, uint16_t index)
    {
        bool ok = false;
        SettingHandle_t h;
        obj->getSettingInfo(id, index, ok, h);
        return ok;
    }

    // Counts how many positions in the settings list carry the id, which shows how many array
    // elements a type gets. The handle's info is dereferenced only when ok is set.
    int descriptorsOf(uint16_t id)
    {
        int n = 0;
        for (uint16_t i = 0; i < obj->getSettingsCount(); ++i) {
            bool ok = false;
            SettingHandle_t h;
            obj->getSettingByIndex(i, ok, h);
            if (ok && h.info->id == id)
                ++n;
        }
        return n;
    }

private slots:
    void initTestCase()
    {
        // The capture is installed before construction so that anything logged while the object
        // builds its tables fails the slot, with the lines shown in the message.
        LogCapture log;
        obj = std::make_unique<CSystemDataObj>();
        QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join('\n')));
    }

    // This must run before any slot that switches type or language, because it checks the object's
    // initial state: 476 records, feature 9 set and English names.
    void freshObjectIsTypeThirtySixInEnglish()
    {
        QCOMPARE(obj->getSensCount(), uint16_t(476));
        QCOMPARE(obj->getDevFeature(9), uint8_t(1));
        QCOMPARE(record(1).name, QStringLiteral("Device type"));
    }

    // The rebuild and every table check stay silent for the built-in tables.
    void rebuildsLogNothing_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("language");
        // Language 0 gives Russian names and 1 gives English, as namesFollowTheLanguage checks.
        for (int id : allTypeIds()) {
            QTest::addRow("type %d ru", id) << id << 0;
            QTest::addRow("type %d en", id) << id << 1;
        }
        QTest::addRow("unknown type") << 99 << 0;
    }
    void rebuildsLogNothing()
    {
        QFETCH(int, type);
        QFETCH(int, language);
        LogCapture log;
        obj->setDevTypeAndLanguage(uint8_t(type), uint8_t(language));
        QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join('\n')));
        // Switching type never changes the record count; records a type lacks stay in the list and
        // are only marked not present.
        QCOMPARE(obj->getSensCount(), uint16_t(476));
    }

    void groupMembers_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("members");
        // One count per EStateType value; they sum to 476, the record count, matching
        // everyIdInExactlyOneGroup.
        const int counts[STATE_GROUP_COUNT] = {19, 68, 69, 18, 36, 23, 22, 53, 2, 4, 4, 76, 0, 15, 16, 51, 0, 0, 0};
        for (int g = 0; g < STATE_GROUP_COUNT; ++g)
            QTest::addRow("group %d", g) << g << counts[g];
    }
    void groupMembers()
    {
        QFETCH(int, group);
        QFETCH(int, members);
        StateGroupParams_t g;
        obj->getStateGroupParams(g, EStateType(group));
        QCOMPARE(g.sensIds.size(), members);
        // Member ids are expected in ascending order.
        QVERIFY(std::is_sorted(g.sensIds.begin(), g.sensIds.end()));
    }

    void everyIdInExactlyOneGroup()
    {
        int total = 0;
        for (int g = 0; g < STATE_GROUP_COUNT; ++g) {
            StateGroupParams_t p;
            obj->getStateGroupParams(p, EStateType(g));
            total += p.sensIds.size();
        }
        // A matching total alone would allow one id in two groups and another in none, so specific
        // memberships are checked below.
        QCOMPARE(total, 476);
        StateGroupParams_t sys;
        StateGroupParams_t devType;
        obj->getStateGroupParams(sys, StateSystem);
        obj->getStateGroupParams(devType, StateDevType);
        // Ids 7 and 12 belong to the device-type group, and the next lines check they do not also
        // appear in the system group.
        QCOMPARE(devType.sensIds, QList<uint16_t>({1, 7, 12, 21}));
        QVERIFY(sys.sensIds.contains(2));
        QVERIFY(!sys.sensIds.contains(7));
        QVERIFY(!sys.sensIds.contains(12));
    }

    void invalidGroupGivesDefault_data()
    {
        QTest::addColumn<int>("type");
        // 19 is one past the last group index (the counts table has 19 entries), and 255 is far
        // out of range.
        QTest::newRow("19") << 19;
        QTest::newRow("255") << 255;
    }
    void invalidGroupGivesDefault()
    {
        QFETCH(int, type);
        StateGroupParams_t g;
        // The output is pre-filled with stale values, so the call must reset every field rather
        // than leave them alone.
        g.title = QStringLiteral("stale");
        g.sensIds << 5;
        obj->getStateGroupParams(g, EStateType(type));
        QVERIFY(g.title.isEmpty());
        QCOMPARE(int(g.kind), 0);
        QCOMPARE(g.firstId, -1);
        QCOMPARE(g.lastId, -1);
        QVERIFY(g.sensIds.isEmpty());
    }

    void groupPaths_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("path");
        QTest::newRow("device type") << 1 << QStringList {"Тип устройства"};
        QTest::newRow("black box 1") << 13 << QStringList {"Система", "Количество записей в черных ящиках:"};
        QTest::newRow("geozone 50") << 166 << QStringList {"Навигация", "Геозоны:"};
        QTest::newRow("traffic 3 rx") << 2014 << QStringList {"Сеть", "Трафик сервер 3:"};
        QTest::newRow("lora sensor 10") << 1570 << QStringList {"Беспроводные термодатчики", "Датчик 10:"};
        // Some records sit directly under a top-level group, so their path has one element; others
        // have a subgroup as a second element.
        QTest::newRow("latitude") << 101 << QStringList {"Навигация"};
    }
    void groupPaths()
    {
        QFETCH(int, id);
        QFETCH(QStringList, path);
        // Titles are checked in Russian, language 0.
        obj->setDevTypeAndLanguage(36, 0);
        QCOMPARE(record(uint16_t(id)).groupPath, path);
    }

    void profiles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<Ints>("counts");
        QTest::addColumn<Ints>("features");
        QTest::addColumn<Ints>("absent");
        // counts are the 22 raw bytes of System.counts, features are the feature numbers 1..28
        // that are set, and absent is the expected absentSensIds() list in order.
        QTest::newRow("60") << 60 << Ints {2, 2, 2, 2, 0, 2, 1, 2, 4, 1, 10, 10, 10, 50, 25, 0, 4, 2, 15, 15, 160, 10} << Ints {1, 2, 3, 4, 5, 6, 7, 19, 21, 23, 24} << Ints {116, 218, 219, 2016, 23};
        QTest::newRow("51") << 51 << Ints {1, 2, 2, 2, 0, 2, 1, 2, 4, 1, 10, 10, 10, 50, 25, 0, 4, 2, 15, 15, 160, 10} << Ints {1, 2, 3, 4, 5, 6, 19, 21, 23, 24} << Ints {116, 218, 219, 2016, 23};
        QTest::newRow("52") << 52 << Ints {1, 2, 2, 2, 0, 2, 1, 2, 4, 1, 10, 10, 10, 50, 25, 0, 4, 2, 15, 15, 160, 10} << Ints {1, 2, 3, 4, 5, 6, 7, 17, 19, 21, 23, 24} << Ints {116, 218, 219, 2016, 23};
        QTest::newRow("53") << 53 << Ints {1, 2, 2, 2, 0, 2, 1, 2, 4, 1, 10, 10, 10, 50, 25, 0, 4, 2, 15, 15, 160, 10} << Ints {1, 2, 3, 4, 5, 6, 7, 19, 21, 23, 24} << Ints {116, 218, 219, 2016, 23};
        QTest::newRow("36") << 36 << Ints {1, 2, 2, 2, 0, 2, 1, 2, 4, 1, 10, 10, 10, 50, 25, 0, 4, 2, 15, 15, 160, 10} << Ints {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 19, 21, 23, 24} << Ints {116, 218, 219, 2016, 23};
        QTest::newRow("50") << 50 << Ints {2, 4, 4, 4, 0, 4, 1, 4, 4, 1, 10, 10, 10, 50, 25, 1, 4, 4, 15, 15, 160, 10} << Ints {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 17, 19, 21, 23, 24} << Ints {116, 218, 219, 2016, 23};
        QTest::newRow("57") << 57 << Ints {2, 5, 10, 5, 0, 5, 1, 5, 4, 0, 0, 0, 10, 50, 25, 2, 4, 5, 15, 15, 160, 0} << Ints {2, 3, 5, 6, 7, 9, 11, 12, 13, 19, 21, 28} << Ints {2016, 23};
        QTest::newRow("59") << 59 << Ints {2, 5, 12, 5, 0, 5, 1, 5, 4, 0, 0, 0, 10, 50, 25, 2, 4, 5, 15, 15, 0, 0} << Ints {2, 3, 5, 6, 7, 9, 11, 12, 13, 19, 22, 28} << Ints {23};
        QTest::newRow("37") << 37 << Ints {1, 2, 2, 2, 0, 2, 1, 2, 4, 1, 10, 10, 10, 50, 25, 2, 4, 2, 15, 15, 160, 0} << Ints {1, 2, 3, 4, 5, 6, 7, 19, 21, 23} << Ints {116, 218, 219, 2016, 23};
        QTest::newRow("58") << 58 << Ints {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 50, 25, 2, 4, 0, 0, 0, 0, 10} << Ints {2, 3, 5, 6, 7, 24} << Ints {116, 218, 219, 2016, 23};
        QTest::newRow("45") << 45 << Ints {2, 4, 4, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 50, 25, 0, 4, 0, 15, 15, 0, 0} << Ints {2, 3, 5, 6, 9, 10, 11, 12, 13, 19} << Ints {116, 218, 219, 2016, 23};
        QTest::newRow("54") << 54 << Ints {1, 2, 2, 2, 0, 2, 1, 2, 4, 1, 10, 10, 10, 50, 25, 0, 4, 2, 15, 15, 160, 10} << Ints {1, 2, 3, 4, 5, 6, 7, 19, 21, 23, 24} << Ints {116, 218, 219, 23};
        QTest::newRow("55") << 55 << Ints {1, 2, 2, 2, 0, 2, 1, 2, 4, 1, 10, 10, 10, 50, 25, 0, 4, 2, 15, 15, 160, 10} << Ints {1, 2, 3, 4, 5, 6, 7, 19, 21, 23, 24} << Ints {116, 218, 219, 2016, 23};
        QTest::newRow("56") << 56 << Ints {1, 2, 2, 2, 0, 2, 1, 2, 4, 1, 10, 10, 10, 50, 25, 0, 4, 2, 15, 15, 160, 10} << Ints {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 19, 21, 23, 24} << Ints {116, 218, 219, 2016, 23};
        QTest::newRow("61") << 61 << Ints {2, 4, 4, 4, 0, 4, 1, 4, 4, 1, 10, 10, 10, 50, 25, 1, 4, 4, 15, 15, 160, 10} << Ints {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 17, 19, 21, 23, 24} << Ints {116, 218, 219, 2016, 23};
        QTest::newRow("38") << 38 << Ints {2, 1, 1, 1, 0, 1, 1, 1, 4, 0, 0, 0, 10, 50, 25, 2, 4, 1, 15, 15, 160, 0} << Ints {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 19, 21, 23} << Ints {116, 218, 219, 2016, 23};
        QTest::newRow("39") << 39 << Ints {2, 2, 1, 2, 0, 2, 1, 2, 4, 1, 10, 10, 10, 50, 25, 2, 4, 2, 15, 15, 160, 0} << Ints {1, 2, 3, 4, 5, 7, 9, 10, 11, 12, 13, 19, 21, 23} << Ints {23};
        QTest::newRow("40") << 40 << Ints {1, 2, 2, 2, 0, 2, 1, 2, 0, 0, 0, 0, 10, 50, 25, 0, 4, 2, 0, 0, 0, 0} << Ints {2, 5, 6} << Ints {116, 218, 219, 2016, 23};
        QTest::newRow("41") << 41 << Ints {2, 4, 2, 4, 0, 4, 1, 4, 4, 1, 10, 10, 10, 50, 25, 2, 4, 4, 15, 15, 160, 0} << Ints {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 19, 21, 23} << Ints {116, 218, 219, 2016, 23};
        QTest::newRow("42") << 42 << Ints {2, 2, 1, 2, 0, 2, 1, 2, 4, 1, 10, 10, 10, 50, 25, 2, 4, 2, 15, 15, 160, 0} << Ints {1, 2, 3, 4, 5, 6, 7, 19, 21, 23} << Ints {116, 218, 219, 2016, 23};
        QTest::newRow("48") << 48 << Ints {1, 2, 2, 2, 0, 2, 1, 2, 4, 1, 10, 10, 10, 50, 25, 0, 4, 2, 15, 15, 0, 0} << Ints {1, 2, 3, 4, 5, 6, 7, 19} << Ints {116, 218, 219, 2016, 23};
        QTest::newRow("49") << 49 << Ints {1, 1, 0, 1, 0, 1, 0, 1, 4, 0, 0, 0, 10, 50, 25, 1, 4, 1, 15, 15, 0, 0} << Ints {1, 2, 3, 5, 6, 7, 19} << Ints {116, 218, 219, 2016, 23};
        // The three unknown type ids all get these counts and features, which equal row 51's, but
        // only id 23 is absent.
        const Ints base = {1, 2, 2, 2, 0, 2, 1, 2, 4, 1, 10, 10, 10, 50, 25, 0, 4, 2, 15, 15, 160, 10};
        const Ints baseFeatures = {1, 2, 3, 4, 5, 6, 19, 21, 23, 24};
        QTest::newRow("unknown 0") << 0 << base << baseFeatures << Ints {23};
        QTest::newRow("unknown 99") << 99 << base << baseFeatures << Ints {23};
        QTest::newRow("unknown 255") << 255 << base << baseFeatures << Ints {23};
    }
    void profiles()
    {
        QFETCH(int, type);
        QFETCH(Ints, counts);
        QFETCH(Ints, features);
        QFETCH(Ints, absent);
        // Start from the most different profile: nothing of it may survive.
        obj->setDevTypeAndLanguage(58, 1);
        obj->setDevTypeAndLanguage(uint8_t(type), 1);
        // System.counts is read as 22 consecutive bytes, so each count in it must be one byte wide
        // for this loop to be valid.
        const auto *area = reinterpret_cast<const uint8_t *>(&System.counts);
        Ints actualCounts;
        for (int i = 0; i < 22; ++i)
            actualCounts << area[i];
        QCOMPARE(actualCounts, counts);
        Ints actualFeatures;
        for (int k = 1; k <= 28; ++k) {
            // The query and the raw feature set must agree on every feature number from 1 to 28.
            QCOMPARE(int(obj->getDevFeature(uint8_t(k))), int(System.features.get(k)));
            if (System.features.get(k))
                actualFeatures << k;
        }
        QCOMPARE(actualFeatures, features);
        // Feature 0 follows the tenth count: type 57 has counts[9] = 0 and gets 0, while type 36
        // has 1 and gets 1.
        QCOMPARE(int(obj->getDevFeature(0)), counts[9] != 0 ? 1 : 0);
        // A number past 28 reads as 0 rather than reaching beyond the feature set.
        QCOMPARE(int(obj->getDevFeature(29)), 0);
        Ints actualAbsent;
        for (uint16_t id : obj->absentSensIds())
            actualAbsent << id;
        QCOMPARE(actualAbsent, absent);
        // Every id the object lists as absent must also be marked not present in its record.
        for (int id : absent)
            QCOMPARE(int(record(uint16_t(id)).present), 0);
    }

    void recordFlags_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("present");
        QTest::addColumn<int>("locked");
        QTest::addColumn<int>("readOnce");
        QTest::addColumn<int>("noTransmit");
        // Locked, read-once and no-transmit are independent: proto_ver has all three, ids 1 and 6
        // lack only locked, and id 2998 only has no-transmit.
        QTest::newRow("proto_ver locked") << 36 << 12 << 1 << 1 << 1 << 1;
        QTest::newRow("device type read once") << 36 << 1 << 1 << 0 << 1 << 1;
        QTest::newRow("serial read once") << 36 << 6 << 1 << 0 << 1 << 1;
        QTest::newRow("boot info not transmitted") << 36 << 2998 << 1 << 0 << 0 << 1;
        QTest::newRow("plain value") << 36 << 101 << 1 << 0 << 0 << 0;
        QTest::newRow("jamming absent on 60") << 60 << 116 << 0 << 0 << 0 << 0;
        QTest::newRow("jamming present on 59") << 59 << 116 << 1 << 0 << 0 << 0;
        QTest::newRow("access technology on 59") << 59 << 2016 << 1 << 0 << 0 << 0;
        // Id 23 is absent on every type in the profiles rows, so it is never present.
        QTest::newRow("id 23 absent on 59") << 59 << 23 << 0 << 0 << 0 << 0;
        QTest::newRow("access technology absent on 60") << 60 << 2016 << 0 << 0 << 0 << 0;
        QTest::newRow("CAN off on 51") << 51 << 2101 << 0 << 0 << 0 << 0;
        QTest::newRow("output 3 on 36") << 36 << 1063 << 0 << 0 << 0 << 0;
    }
    void recordFlags()
    {
        QFETCH(int, type);
        QFETCH(int, id);
        QFETCH(int, present);
        QFETCH(int, locked);
        QFETCH(int, readOnce);
        QFETCH(int, noTransmit);
        obj->setDevTypeAndLanguage(uint8_t(type), 1);
        const SensInfo_t r = record(uint16_t(id));
        QCOMPARE(int(r.present), present);
        QCOMPARE(int(r.locked), locked);
        QCOMPARE(int(r.readOnce), readOnce);
        QCOMPARE(int(r.noTransmit), noTransmit);
    }

    void namesFollowTheLanguage()
    {
        obj->setDevTypeAndLanguage(36, 0);
        // Language 0 gives Russian names for the same records.
        QCOMPARE(record(1).name, QStringLiteral("Тип устройства"));
        QCOMPARE(record(11).name, QStringLiteral("Режим работы"));
        obj->setDevTypeAndLanguage(36, 1);
        QCOMPARE(record(1).name, QStringLiteral("Device type"));
    }

    void titlesFollowTheCatalogue()
    {
        QTranslator translator;
        // The catalogue is loaded from the application's resources; the test fails if it is not
        // there.
        QVERIFY(translator.load(QStringLiteral(":/QtLanguage_en.qm")));
        QCoreApplication::installTranslator(&translator);
        // Switching to 0 and then to 1 forces a rebuild, because a repeated call with the same
        // type and language does not rebuild names or titles, as
        // sameTypeAndLanguageOnlyForgetsReception shows.
        obj->setDevTypeAndLanguage(36, 0);
        obj->setDevTypeAndLanguage(36, 1);
        const QStringList path = record(13).groupPath;
        bool ok = false;
        SettingHandle_t h;
        obj->getSettingInfo(3001, 0, ok, h);
        // The translator is removed before any comparison, since a failing QCOMPARE returns at
        // once and would leave it installed for later slots.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(path, QStringList({"System", "Black box records:"}));
        QVERIFY(ok);
        QCOMPARE(h.info->name, QStringLiteral("Server address"));
        QCOMPARE(h.info->groupPath, QStringList {"Connection"});
        // Without the translator, rebuilding in Russian restores the Russian titles.
        obj->setDevTypeAndLanguage(36, 0);
        QCOMPARE(record(13).groupPath.first(), QStringLiteral("Система"));
    }

    void valuesByDataType()
    {
        obj->setDevTypeAndLanguage(36, 1);
        bool ok = false;
        // One byte 57 becomes an Int value and also lands in System.dev_type, because the record's
        // storage is that field.
        obj->setSensData(1, ok, QByteArray(1, char(57)));
        QVERIFY(ok);
        QCOMPARE(record(1).value.type(), QVariant::Int);
        QCOMPARE(record(1).value.toInt(), 57);
        QCOMPARE(System.dev_type, uint8_t(57));
        // The text id takes exactly 50 bytes, so "1.2.3" is padded with zeros and reads back
        // without them.
        obj->setSensData(2, ok, QByteArray("1.2.3").leftJustified(50, '\0'));
        QVERIFY(ok);
        QCOMPARE(record(2).value.toString(), QStringLiteral("1.2.3"));
        // Bytes are little-endian: 08 first gives 0x0102030405060708.
        obj->setSensData(2997, ok, QByteArray::fromHex("0807060504030201"));
        QVERIFY(ok);
        QCOMPARE(record(2997).value.type(), QVariant::ULongLong);
        QCOMPARE(record(2997).value.toULongLong(), Q_UINT64_C(0x0102030405060708));
        // 0x3FC00000 stored little-endian is the IEEE value 1.5f.
        obj->setSensData(101, ok, QByteArray::fromHex("0000c03f"));
        QCOMPARE(record(101).value.toFloat(), 1.5f);
        // Any non-zero byte reads as true, here 2.
        obj->setSensData(1241, ok, QByteArray(1, char(2)));
        QCOMPARE(record(1241).value, QVariant(true));
        // This record keeps its 36 bytes as a raw byte array, with no text conversion.
        obj->setSensData(2998, ok, QByteArray(36, 'z'));
        QCOMPARE(record(2998).value.toByteArray(), QByteArray(36, 'z'));
    }

    // A text that fills its whole size is read up to its size, not beyond.
    void textReadStopsAtItsSize()
    {
        bool ok = false;
        // A 16-byte imei has no terminating zero; filling these bytes with 'N' means a read that
        // ran past the size would pick up extra characters instead of stopping at a zero.
        std::memset(System.state.sim_iccid, 'N', sizeof System.state.sim_iccid);
        obj->setSensData(5, ok, QByteArray(16, 'A'));   // imei, right after gsm_fw
        QVERIFY(ok);
        QCOMPARE(record(5).value.toString(), QString(16, 'A'));
        obj->setSensData(3, ok, QByteArray(36, 'G'));
        QCOMPARE(record(3).value.toString(), QString(36, 'G'));
    }

    void setSensDataRefusals_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("logs");
        // logs marks the rows whose refusal must be reported as a critical message; only the
        // locked record is, and the rest fail silently.
        QTest::newRow("no such id") << 9999 << QByteArray(4, 'x') << false;
        QTest::newRow("locked proto_ver") << 12 << QByteArray(1, 'x') << true;
        // Refusals cover 3 bytes for a 4-byte value, nothing for a 1-byte value, and 49 bytes for
        // a 50-byte text.
        QTest::newRow("shorter than u32") << 6 << QByteArray(3, 'x') << false;
        QTest::newRow("empty for u8") << 11 << QByteArray() << false;
        QTest::newRow("shorter text") << 2 << QByteArray(49, 'x') << false;
    }
    void setSensDataRefusals()
    {
        QFETCH(int, id);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, logs);
        obj->setDevTypeAndLanguage(36, 1);
        QByteArray before;
        SensInfo_t r = record(uint16_t(id));
        // An unknown id has a null storage, so there is nothing to snapshot or compare.
        if (r.storage)
            before = QByteArray(reinterpret_cast<const char *>(r.storage), r.size);
        LogCapture log;
        // ok is preset to true, so a pass proves the call cleared it.
        bool ok = true;
        obj->setSensData(uint16_t(id), ok, bytes);
        QVERIFY(!ok);
        QCOMPARE(log.criticals, logs ? QStringList {"Attempt to write readonly state"} : QStringList());
        if (r.storage)
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(r.storage), r.size), before);
    }

    void protoVerStaysOne()
    {
        // This relies on setSensDataRefusals running first: its write to the locked proto_ver was
        // refused, so the stored 1 remains.
        QCOMPARE(*record(12).storage, uint8_t(1));
    }

    void stateFlags()
    {
        SensInfo_t in;
        in.stateByte0 = 1;
        in.received = 1;
        in.stateByte1 = 0;
        bool ok = false;
        // Id 1 keeps received and stateByte0 at 0 despite the input, while id 7 takes received; an
        // unknown id reports failure.
        obj->setSensStateFlags(1, ok, in);
        QVERIFY(ok);
        QCOMPARE(int(record(1).received), 0);
        QCOMPARE(int(record(1).stateByte0), 0);
        obj->setSensStateFlags(7, ok, in);
        QCOMPARE(int(record(7).received), 1);
        QCOMPARE(int(record(7).stateByte1), 0);
        obj->setSensStateFlags(9999, ok, in);
        QVERIFY(!ok);
    }

    void sameTypeAndLanguageOnlyForgetsReception()
    {
        obj->setDevTypeAndLanguage(36, 1);
        bool ok = false;
        // A value, a reception flag and an extra value are set first, to show which of them the
        // repeated call keeps.
        obj->setSensData(101, ok, QByteArray::fromHex("0000803f"));
        SensInfo_t in;
        in.received = 1;
        obj->setSensStateFlags(101, ok, in);
        obj->setSensExtraValue(101, 42);
        LogCapture log;
        obj->setDevTypeAndLanguage(36, 1);
        QVERIFY(log.lines.isEmpty());
        const SensInfo_t r = record(101);
        QCOMPARE(r.value.toFloat(), 1.0f);   // not rebuilt
        QCOMPARE(r.extraValue, 42u);
        QCOMPARE(int(r.received), 0);
        // Only reception is cleared: the value and extra value survive, nothing is logged, and
        // stateByte1 reads 1 afterwards.
        QCOMPARE(int(r.stateByte1), 1);
    }

    void sensIds()
    {
        uint16_t id = 77;
        bool ok = false;
        // Positions map to ids in list order: position 0 is id 1 and position 475, the last of
        // 476, is id 2999.
        obj->getSensId(0, id, ok);
        QVERIFY(ok);
        QCOMPARE(id, uint16_t(1));
        obj->getSensId(475, id, ok);
        QCOMPARE(id, uint16_t(2999));
        obj->getSensId(obj->getSensCount(), id, ok);
        QVERIFY(!ok);
        // One past the end fails and zeroes the id, which was preset to 77 to show the write.
        QCOMPARE(id, uint16_t(0));
    }

    void viewItemsStayEmpty()
    {
        bool ok = true;
        SensViewItem_t item;
        obj->getSettingsGroup(0, ok, item);
        QVERIFY(!ok);
        QList<uint16_t> ids {1, 2};
        // The list passed in is cleared even though the group path exists among the state titles.
        obj->getGroupSensIds(QStringList {"Входы/выходы"}, ids);
        QVERIFY(ids.isEmpty());
    }

    void inputTypeView_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        QTest::newRow("analog") << 0 << "Аналоговый вход" << ":icons/analogInput.png";
        QTest::newRow("frequency") << 3 << "Частотный вход" << ":icons/freqinput.png";
        QTest::newRow("unknown") << 4 << "Неизвестный тип" << ":icons/unknownInput.png";
        QTest::newRow("unused") << 5 << "Не используется" << ":icons/unknownInput.png";
        // Kind 6 is past the known kinds, so both outputs keep their preset "keep".
        QTest::newRow("beyond") << 6 << "keep" << "keep";
    }
    void inputTypeView()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, icon);
        QString t = QStringLiteral("keep");
        QString i = QStringLiteral("keep");
        obj->getInputTypeView(uint8_t(kind), t, i);
        QCOMPARE(t, text);
        QCOMPARE(i, icon);
    }

    void settingInfo_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("found");
        // For arrays the index is the element, so server 4 is index 3 and index 4 does not exist.
        QTest::newRow("server 4") << 36 << 3001 << 3 << true;
        QTest::newRow("server 5") << 36 << 3001 << 4 << false;
        // For 3004 the index is a record id, so it fails for an id absent on the type or unknown.
        QTest::newRow("transmission of dev_type") << 36 << 3004 << 1 << true;
        QTest::newRow("transmission of absent output") << 36 << 3004 << 1063 << false;
        QTest::newRow("transmission of unknown id") << 36 << 3004 << 9999 << false;
        QTest::newRow("second SIM on one-SIM type") << 36 << 3002 << 1 << false;
        QTest::newRow("second SIM on two-SIM type") << 60 << 3002 << 1 << true;
        QTest::newRow("auth sensor lacking on 57") << 57 << 3363 << 0 << false;
        QTest::newRow("auth sensor on 36") << 36 << 3363 << 0 << true;
        QTest::newRow("odometer from second pass") << 36 << 113 << 0 << true;
        QTest::newRow("output 2 of 2") << 36 << 1062 << 0 << true;
        QTest::newRow("output 3 of 2") << 36 << 1063 << 0 << false;
        QTest::newRow("unknown id") << 36 << 9999 << 0 << false;
        QTest::newRow("index out of range") << 36 << 3101 << 65535 << false;
    }
    void settingInfo()
    {
        QFETCH(int, type);
        QFETCH(int, id);
        QFETCH(int, index);
        QFETCH(bool, found);
        obj->setDevTypeAndLanguage(uint8_t(type), 0);
        // ok is preset to the opposite of the expected outcome, so either result proves the call
        // wrote it.
        bool ok = !found;
        SettingHandle_t h;
        obj->getSettingInfo(uint16_t(id), uint16_t(index), ok, h);
        QCOMPARE(ok, found);
        if (!found)
            return;
        uint8_t *storage = nullptr;
        // The descriptor must give the same size and storage pointer that System.Find_setting
        // reports for the same id and index.
        QCOMPARE(h.info->size, System.Find_setting(uint16_t(id), uint16_t(index), &storage));
        QCOMPARE(h.storage, storage);
    }

    // Positions the device type lacks keep their place in the list but give
    // no storage to write through.
    void positionsNotOnDevice()
    {
        // Type 57 lacks 3363, as settingInfo shows, yet the loop finds its position; it keeps the
        // last matching position.
        obj->setDevTypeAndLanguage(57, 0);
        int at = -1;
        for (uint16_t i = 0; i < obj->getSettingsCount(); ++i) {
            bool ok = false;
            SettingHandle_t h;
            obj->getSettingByIndex(i, ok, h);
            if (h.info->id == 3363)
                at = i;
        }
        QVERIFY(at >= 0);
        bool ok = false;
        SettingHandle_t h;
        obj->getSettingByIndex(uint16_t(at), ok, h);
        QCOMPARE(h.info->size, SettingInfo_t::NOT_ON_DEVICE_SIZE);
        QCOMPARE(int(h.info->notOnDevice), 1);
        obj->getSettingByIndex(uint16_t(at + 1), ok, h);
        QCOMPARE(int(h.info->notOnDevice), 0);
        const QByteArray before(reinterpret_cast<const char *>(System.settings.auth_sensor), 2);
        // A payload of 65535 bytes is refused for a position not on the device, and the two bytes
        // behind it stay unchanged.
        obj->setSettingData(3363, 0, ok, QByteArray(65535, 'x'));
        QVERIFY(!ok);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(System.settings.auth_sensor), 2), before);
    }

    void setSettingData()
    {
        obj->setDevTypeAndLanguage(36, 0);
        bool ok = false;
        // Five bytes, the four digits plus the zero, are accepted; two bytes, or an index past the
        // single element, are refused.
        obj->setSettingData(3251, 0, ok, QByteArray("1234", 5));
        QVERIFY(ok);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(System.settings.access_pin)), QByteArray("1234"));
        SettingHandle_t h;
        obj->getSettingInfo(3251, 0, ok, h);
        QCOMPARE(int(h.changed), 1);
        obj->setSettingData(3251, 0, ok, QByteArray("12", 2));
        QVERIFY(!ok);
        obj->setSettingData(3251, 1, ok, QByteArray(5, 'x'));
        QVERIFY(!ok);
        // The repeated call with the same type and language clears the changed flag; for type 36,
        // position 24 holds this setting.
        obj->setDevTypeAndLanguage(36, 0);
        obj->getSettingByIndex(24, ok, h);
        QCOMPARE(h.info->id, uint16_t(3251));
        QCOMPARE(int(h.changed), 0);
    }

    void simArraysFollowTheType()
    {
        obj->setDevTypeAndLanguage(60, 0);
        // The number of SIM settings follows the type: two positions on type 60, one on type 36.
        QCOMPARE(descriptorsOf(3002), 2);
        obj->setDevTypeAndLanguage(36, 0);
        QCOMPARE(descriptorsOf(3002), 1);
        QCOMPARE(descriptorsOf(3003), 1);
        QVERIFY(!hasSetting(3002, 1));
    }

    void secondPassDescriptors_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("size");
        QTest::newRow("odometer") << 113 << 4;
        QTest::newRow("trip counter") << 115 << 4;
        QTest::newRow("engine hours") << 1258 << 4;
        QTest::newRow("server 1 tx") << 2008 << 4;
        QTest::newRow("output 1") << 1061 << 1;
        QTest::newRow("board output 15") << 1355 << 1;
        QTest::newRow("relay") << 301 << 1;
    }
    void secondPassDescriptors()
    {
        QFETCH(int, id);
        QFETCH(int, size);
        obj->setDevTypeAndLanguage(36, 0);
        bool ok = false;
        SettingHandle_t h;
        obj->getSettingInfo(uint16_t(id), 0, ok, h);
        QVERIFY(ok);
        QCOMPARE(int(h.info->size), size);
        // These descriptors have flags 0 and 2 set and no name, and they share storage with the
        // state record of the same id.
        QCOMPARE(int(h.info->flags[0]), 1);
        QCOMPARE(int(h.info->flags[2]), 1);
        QVERIFY(h.info->name.isEmpty());
        QCOMPARE(h.storage, record(uint16_t(id)).storage);
    }

    void settingNamesRegisterOnce()
    {
        LogCapture log;
        // Registering a name for an id that already has one logs a critical and keeps the first
        // name, so the following fillSettingsInfo still shows the original.
        obj->AddSettingName(3001, QStringLiteral("другое"), QStringLiteral("группа"));
        QCOMPARE(log.criticals,
                 QStringList {"Ошибка Возникла в методе CSystemDataObj::AddSettingName"
                              "элемент с адресом 3001 уже существует"});
        obj->fillSettingsInfo();
        bool ok = false;
        SettingHandle_t h;
        obj->getSettingInfo(3001, 0, ok, h);
        QCOMPARE(h.info->name, QStringLiteral("Адрес сервера"));
    }

    void dictionaryCheckFindings_data()
    {
        QTest::addColumn<int>("row");
        // field selects the corruption: 0 sets the size, 1 the data type, 2 copies row 0's
        // pointer, 3 copies row 0's English name, and any other value changes the id of the names
        // row. Each case must produce exactly the one message given.
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("size against type") << 5 << 0 << 2 << QStringList {
            "Specified sensor data size doesn't match data type in sensor_table[5].size = 2 for id = 6"};
        QTest::newRow("undefined type") << 5 << 1 << 9 << QStringList {
            "Specified undefined sensor data type in sensor_table[5].data_type = 9 for id = 6"};
        QTest::newRow("shared storage") << 3 << 2 << 0 << QStringList {
            QString("Dublicate sensor ptrs in sensor_table[3] = %1 for id1 = 4 and id2 = 1")
                .arg(CSystem::sensor_table[0].value, 0, 16)};
        QTest::newRow("english name") << 7 << 3 << 0 << QStringList {
            "Dublicate sensor eng_name in sensor_table_add[7].eng_name = Device type for id = 8."};
        QTest::newRow("id mismatch") << 9 << 4 << 4242 << QStringList {
            "Does't match id of items in the tables System.sensor_table[9] and "
            "System.sensor_table_add[9] id1 = 10, id2 = 4242 "};
    }
    void dictionaryCheckFindings()
    {
        QFETCH(int, row);
        QFETCH(int, field);
        QFETCH(int, value);
        QFETCH(QStringList, lines);
        // Copies are corrupted, so the built-in tables stay intact for later slots.
        std::vector<SensorTableRow_t> rows(std::begin(CSystem::sensor_table), std::end(CSystem::sensor_table));
        std::vector<SensorNamesRow_t> names(std::begin(CSystem::sensor_table_add), std::end(CSystem::sensor_table_add));
        switch (field) {
        case 0:
            rows[size_t(row)].size = uint8_t(value);
            break;
        case 1:
            rows[size_t(row)].data_type = uint8_t(value);
            break;
        case 2:
            rows[size_t(row)].value = rows[0].value;
            break;
        case 3:
            std::strcpy(names[size_t(row)].eng_name, names[0].eng_name);
            break;
        default:
            names[size_t(row)].id = uint16_t(value);
            break;
        }
        LogCapture log;
        CSystemDataObj::checkSensorTables(rows.data(), int(rows.size()), names.data(), int(names.size()));
        QCOMPARE(log.criticals, lines);
    }

    void duplicateIdReport()
    {
        std::vector<SensorTableRow_t> rows(std::begin(CSystem::sensor_table), std::end(CSystem::sensor_table));
        // Row 1 already holds id 2, so two messages follow: the count of distinct ids no longer
        // matches the table size, and the duplicate pair is named.
        rows[10].id = 2;
        LogCapture log;
        CSystemDataObj::reportDuplicateSensorIds(rows.data(), int(rows.size()));
        QCOMPARE(log.criticals,
                 QStringList({"Number of senors id don't matchs System.sensors table size",
                              "Dublicate items of sensor_table for id = 2 in System->sensor_table[10] "
                              "andSystem->sensor_table[1]"}));
    }

    void builtInTablesPassTheCheck()
    {
        LogCapture log;
        // The unmodified tables must produce no log line at all.
        CSystemDataObj::checkSensorTables(CSystem::sensor_table, CSystem::SENSOR_TABLE_SIZE,
                                          CSystem::sensor_table_add, CSystem::SENSOR_TABLE_ADD_SIZE);
        QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join('\n')));
    }

    void presentRun()
    {
        obj->setDevTypeAndLanguage(36, 1);
        LogCapture log;
        // A run of three starting at 1063 reaches 1065; a run starting at a missing id logs a
        // critical message naming it.
        obj->setSensPresentRun(1063, 3, true);
        QCOMPARE(int(record(1065).present), 1);
        obj->setSensPresentRun(1073, 1, true);
        QCOMPARE(log.criticals, QStringList {"The sensor having id = 1073 don't exists"});
    }

    void rawRoundTrip_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("raw");
        QTest::newRow("u16") << 2 << 2 << QVariant(0x1234) << QByteArray::fromHex("3412");
        QTest::newRow("u32") << 3 << 4 << QVariant(0x01020304u) << QByteArray::fromHex("04030201");
        QTest::newRow("float") << 4 << 4 << QVariant(1.5f) << QByteArray::fromHex("0000c03f");
        // A text longer than its size is cut to size − 1 bytes plus a zero, so "abcdef" at size 4
        // becomes "abc\0".
        QTest::newRow("text bounded") << 5 << 4 << QVariant("abcdef") << QByteArray("abc\0", 4);
        QTest::newRow("bool") << 7 << 1 << QVariant(true) << QByteArray::fromHex("01");
    }
    void rawRoundTrip()
    {
        QFETCH(int, type);
        QFETCH(int, size);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, raw);
        // Numbers come out little-endian: 0x1234 gives bytes 34 12, and true gives a single 01.
        QCOMPARE(CSystemDataObj::valueToRaw(value, uint8_t(type), uint8_t(size)), raw);
    }
};

// Q_OBJECT in a .cpp needs the moc include below, and the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstDataObj)
#include "tst_dataobj.moc"
