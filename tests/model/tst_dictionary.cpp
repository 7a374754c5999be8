// The parameter dictionary and the data block: table fingerprints, the CAN run
// layout, the lookups and the presence test.
#include "csystem.h"

#include <QSet>
#include <QTextCodec>
#include <QtTest>
#include <cstddef>
#include <cstring>
#include <memory>

// The CAN run is copied whole as TCan_state, so its layout is fixed to the byte.
static_assert(sizeof(TCan_state) == 264, "CAN run size");
// The offsets check the run section by section: the CAN run starts at can_charging, three reserved
// bytes follow charge_cable so key_in_ign sits at 5, and one reserved byte follows fuel_level so
// esp sits at 39. Later fields are pinned the same way, ending with can_upd_pct at 260, whose 4
// bytes close the 264-byte run.
static_assert(offsetof(TCan_state, can_charging) == 0, "CAN run start");
static_assert(offsetof(TCan_state, key_in_ign) == 5, "three reserved bytes after charge_cable");
static_assert(offsetof(TCan_state, stop) == 25, "instruments follow the security run");
static_assert(offsetof(TCan_state, esp) == 39, "one reserved byte after fuel_level");
static_assert(offsetof(TCan_state, can_agrb_nvsbf) == 102, "flag words after the machinery run");
static_assert(offsetof(TCan_state, eng_uptime) == 122, "numeric run after the flag words");
static_assert(offsetof(TCan_state, can_bat_tem) == 213, "battery values after the numeric run");
static_assert(offsetof(TCan_state, can_boot_inf) == 221, "boot information 221 bytes in");
static_assert(offsetof(TCan_state, prog_num) == 257, "program number after the boot information");
static_assert(offsetof(TCan_state, can_upd_pct) == 260, "update percent 260 bytes in");

using CountList = QVector<QPair<uint8_t DeviceCapabilityCounts::*, uint8_t>>;
using FeatureList = QVector<QPair<int, uint8_t>>;
// QTest data columns can only hold types known to the meta-type system, so both list types are
// declared before the presenter rows use them.
Q_DECLARE_METATYPE(CountList)
Q_DECLARE_METATYPE(FeatureList)

class TstDictionary : public QObject {
    Q_OBJECT
private:
    // Collects the indices of every dictionary row whose data_type equals the given code. The rows
    // are scanned in table order, and the set only keeps membership.
    static QSet<int> rowsOfType(uint8_t type)
    {
        QSet<int> rows;
        for (int r = 0; r < CSystem::SENSOR_TABLE_SIZE; ++r) {
            if (CSystem::sensor_table[r].data_type == type)
                rows.insert(r);
        }
        return rows;
    }

    // Prepares a block for one presence case. Both capability areas are zeroed first, so any count
    // or feature a row does not list reads as zero. Each count is then written through its member
    // pointer, and each feature is set by number.
    static void setCounts(CSystem &s, const CountList &counts, const FeatureList &features)
    {
        std::memset(&s.counts, 0, sizeof s.counts);
        std::memset(&s.features, 0, sizeof s.features);
        for (const auto &c : counts)
            s.counts.*(c.first) = c.second;
        for (const auto &f : features)
            s.features.set(f.first, f.second);
    }

private slots:
    void tableFingerprints()
    {
        // Fingerprint of the dictionary. The table, the names table and the real array length must
        // all be 476 rows.
        QCOMPARE(int(CSystem::SENSOR_TABLE_SIZE), 476);
        QCOMPARE(int(CSystem::SENSOR_TABLE_ADD_SIZE), 476);
        QCOMPARE(int(sizeof CSystem::sensor_table / sizeof CSystem::sensor_table[0]), 476);
        QSet<uint16_t> ids;
        QSet<QByteArray> keys;
        int sizeSum = 0;
        // Duplicate ids or names would shrink the sets below 476, so these checks also prove that
        // every id and key is unique.
        for (const SensorTableRow_t &row : CSystem::sensor_table) {
            ids.insert(row.id);
            // A name may fill its array with no terminating zero, so its length is bounded by the
            // array size.
            keys.insert(QByteArray(row.name, int(qstrnlen(row.name, sizeof row.name))));
            sizeSum += row.size;
        }
        QCOMPARE(ids.size(), 476);
        QCOMPARE(keys.size(), 476);
        // The sum of all declared value sizes is 1550 bytes. Changing any row's size moves this
        // total.
        QCOMPARE(sizeSum, 1550);
        QCOMPARE(CSystem::sensor_table[0].id, uint16_t(1));
        QCOMPARE(CSystem::sensor_table[475].id, uint16_t(314));
    }

    void countsPerDataType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rows");
        // The eight counts sum to 69+18+73+93+10+1+211+1 = 476, the whole table, so every row has
        // one of these eight type codes.
        QTest::newRow("u8") << 1 << 69;
        QTest::newRow("u16") << 2 << 18;
        QTest::newRow("u32") << 3 << 73;
        QTest::newRow("float") << 4 << 93;
        QTest::newRow("string") << 5 << 10;
        QTest::newRow("raw") << 6 << 1;
        QTest::newRow("bool") << 7 << 211;
        QTest::newRow("u64") << 8 << 1;
    }
    void countsPerDataType()
    {
        QFETCH(int, type);
        QFETCH(int, rows);
        QCOMPARE(rowsOfType(uint8_t(type)).size(), rows);
    }

    void namesFollowTheirRows()
    {
        // sensor_table_add is parallel to sensor_table by index. Row r of one must carry the same
        // id as row r of the other.
        for (int r = 0; r < CSystem::SENSOR_TABLE_SIZE; ++r)
            QCOMPARE(CSystem::sensor_table_add[r].id, CSystem::sensor_table[r].id);
    }

    // Every value has its own bytes inside the block: no two rows overlap and
    // none reaches past the block, so a write of `size` bytes stays in place.
    void storagesAreDisjointAndInsideTheBlock()
    {
        // Each span is [offset, offset + size) inside CSystem. row.value is treated as a byte
        // offset into the block.
        QVector<QPair<int, int>> spans;
        for (const SensorTableRow_t &row : CSystem::sensor_table) {
            // The protocol-version row points outside the block (see
            // protoVerReadsOneAndIsWritable), so it takes no space in it.
            if (row.value == CSystem::PROTO_VER_PLACE)
                continue;
            QVERIFY2(row.value + row.size <= int(sizeof(CSystem)), row.name);
            spans.append({row.value, row.value + row.size});
        }
        // After sorting by start, checking neighbours is enough. For example, [10,14) then [14,15)
        // passes, but [10,14) then [13,15) fails on start 13.
        std::sort(spans.begin(), spans.end());
        for (int i = 1; i < spans.size(); ++i)
            QVERIFY2(spans[i - 1].second <= spans[i].first, qPrintable(QString::number(spans[i].first)));
    }

    void canRowsLieInTheCanRun()
    {
        // Offset of the CAN run inside the block. Rows whose bytes fall within [canStart, canStart
        // + 264) count as CAN rows.
        const auto canStart = int(offsetof(CSystem, state.can));
        int inRun = 0;
        for (const SensorTableRow_t &row : CSystem::sensor_table) {
            // The check runs both ways. Every id from 2101 to 2999 must lie in the run, and no
            // other id may.
            const bool isCan = row.id >= 2101 && row.id <= 2999;
            const bool inside = row.value >= canStart && row.value + row.size <= canStart + int(sizeof(TCan_state));
            QCOMPARE(inside, isCan);
            inRun += inside ? row.size : 0;
        }
        // The CAN rows cover 257 of the run's 264 bytes. The remaining seven bytes belong to no
        // row, and three of them and one of them are the reserved bytes named in the offset
        // checks.
        QCOMPARE(inRun, 264 - 3 - 1 - 3);
        uint8_t *value = nullptr;
        const char *name = nullptr;
        uint8_t type = 0;
        // The lookup returns the value size. Id 2998 has 36 bytes at can_boot_inf, so 221 + 36 =
        // 257, which is exactly where prog_num starts.
        QCOMPARE(System.Get_sensor_info_eng(2998, &name, &value, &type), uint8_t(36));
        QCOMPARE(value, reinterpret_cast<uint8_t *>(&System.state.can.can_boot_inf));
        // Id 2999 has 4 bytes at offset 260, so it ends the run at 264.
        QCOMPARE(System.Get_sensor_info_eng(2999, &name, &value, &type), uint8_t(4));
        QCOMPARE(value, reinterpret_cast<uint8_t *>(&System.state.can.can_upd_pct));
    }

    void lookups_data()
    {
        // In the lookup rows, extra is the fifth output of the lookup. The rows whose names say an
        // entry has none expect 0xFFFF.
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("extra");
        QTest::addColumn<QString>("english");
        QTest::newRow("first row") << 1 << 1 << 1 << 0 << "Device type";
        QTest::newRow("last row") << 314 << 4 << 3 << 0xFFFF << "Radio tag 10";
        QTest::newRow("serial") << 6 << 4 << 3 << 1 << "Serial";
        QTest::newRow("altitude") << 105 << 4 << 4 << 15 << "Heading";
        QTest::newRow("current key") << 1259 << 17 << 5 << 0xFFFF << "Current key 1-Wire";
        QTest::newRow("output 10 has extra") << 1070 << 1 << 7 << 90 << "Digital output 10";
        QTest::newRow("output 11 has none") << 1071 << 1 << 7 << 0xFFFF << "Digital output 11";
        QTest::newRow("boot info") << 2998 << 36 << 6 << 0xFFFF << "CAN bootloader info";
        QTest::newRow("special flags") << 2994 << 4 << 3 << 0xFFFF << "CAN: Special flags";
        QTest::newRow("machinery flags") << 2997 << 8 << 8 << 0xFFFF << "CAN: Machinery flags";
        QTest::newRow("tenzo netto") << 1671 << 4 << 3 << 0xFFFF << "Tenzo-M netto (raw data)";
        QTest::newRow("rpm") << 2109 << 2 << 2 << 159 << "CAN RPM";
        // For this id the English name expected is the row's key text itself.
        QTest::newRow("key as name") << 7 << 2 << 2 << 0xFFFF << "in_buff_size";
        // This row's English name is empty, yet the lookup still returns its 48-byte text value.
        QTest::newRow("unnamed text") << 23 << 48 << 5 << 0xFFFF << "";
        QTest::newRow("lora battery 10") << 1570 << 1 << 1 << 0xFFFF << "Wireless sensor battery 10";
        QTest::newRow("beacon group 5") << 1661 << 4 << 3 << 0xFFFF << "Beacon tags, group 5";
    }
    void lookups()
    {
        QFETCH(int, id);
        QFETCH(int, size);
        QFETCH(int, type);
        QFETCH(int, extra);
        QFETCH(QString, english);
        const char *name = nullptr;
        uint8_t *value = nullptr;
        uint8_t t = 0;
        uint16_t x = 0;
        // All four outputs are written on a hit. The name pointer is read as Latin-1 text.
        QCOMPARE(int(System.Get_sensor_info_eng(uint16_t(id), &name, &value, &t, &x)), size);
        QCOMPARE(int(t), type);
        QCOMPARE(int(x), extra);
        QCOMPARE(QString::fromLatin1(name), english);
        QVERIFY(value != nullptr);
    }

    void lookupWithoutOutputs()
    {
        // Called with only an id, the Russian lookup still returns the value size, 17.
        QCOMPARE(System.Get_sensor_info_rus(1259), uint8_t(17));
    }

    void unknownIdsWriteNothing_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("0") << 0;
        QTest::newRow("65535") << 65535;
        QTest::newRow("gap 2164") << 2164;
    }
    void unknownIdsWriteNothing()
    {
        QFETCH(int, id);
        // Sentinels: value points at the name pointer itself, so any write through the outputs
        // would show up in the comparisons below.
        const char *name = "untouched";
        uint8_t *value = reinterpret_cast<uint8_t *>(&name);
        uint8_t type = 77;
        uint16_t extra = 77;
        // Both lookups must return 0 for an unknown id and leave every output as it was. Id 2164
        // lies inside the CAN id range but has no row.
        QCOMPARE(System.Get_sensor_info_rus(uint16_t(id), &name, &value, &type, &extra), uint8_t(0));
        QCOMPARE(System.Get_sensor_info_eng(uint16_t(id), &name, &value, &type, &extra), uint8_t(0));
        QCOMPARE(QByteArray(name), QByteArray("untouched"));
        QCOMPARE(value, reinterpret_cast<uint8_t *>(&name));
        QCOMPARE(type, uint8_t(77));
        QCOMPARE(extra, uint16_t(77));
    }

    void russianNamesAreWindows1251_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QByteArray>("bytes");
        // Russian names are stored as Windows-1251 bytes and are compared byte for byte, without
        // decoding.
        QTest::newRow("device type") << 1 << QByteArray("\xD2\xE8\xEF\x20\xF3\xF1\xF2\xF0\xEE\xE9\xF1\xF2\xE2\xE0");
        QTest::newRow("operating mode") << 11 << QByteArray("\xD0\xE5\xE6\xE8\xEC\x20\xF0\xE0\xE1\xEE\xF2\xFB");
        QTest::newRow("yo") << 4 << QByteArray("\xC2\xE5\xF0\xF1\xE8\xFF\x20\xCF\xCE\x20GPS-\xEF\xF0\xE8\xB8\xEC\xED\xE8\xEA\xE0");
    }
    void russianNamesAreWindows1251()
    {
        QFETCH(int, id);
        QFETCH(QByteArray, bytes);
        const char *name = nullptr;
        QVERIFY(System.Get_sensor_info_rus(uint16_t(id), &name) != 0);
        QCOMPARE(QByteArray(name), bytes);
    }

    // Every Russian name decodes back to readable Cyrillic text, never to '?'.
    void russianNamesDecode()
    {
        // The codec may be missing from the Qt build, so its presence is verified before use.
        QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
        QVERIFY(codec);
        // Row 0's Russian name must decode to the expected Cyrillic text through Windows-1251.
        QCOMPARE(codec->toUnicode(CSystem::sensor_table_add[0].rus_name.bytes), QStringLiteral("Тип устройства"));
        for (const SensorNamesRow_t &row : CSystem::sensor_table_add)
            QVERIFY(!QByteArray(row.rus_name.bytes).contains('?'));
    }

    void protoVerReadsOneAndIsWritable()
    {
        uint8_t *value = nullptr;
        uint8_t type = 0;
        // Id 12 is looked up with no name output. It must return size 1 and a pointer to a byte
        // that reads 1.
        QCOMPARE(System.Get_sensor_info_rus(12, nullptr, &value, &type), uint8_t(1));
        QVERIFY(value != nullptr);
        QCOMPARE(*value, uint8_t(1));
        const auto *blockStart = reinterpret_cast<uint8_t *>(&System);
        // The protocol-version value lives outside the block, which is why the disjointness test
        // skips it.
        QVERIFY(value < blockStart || value >= blockStart + sizeof(CSystem));
        *value = 1;   // a store to it must not fault
        QCOMPARE(*value, uint8_t(1));
    }

    void startUpState()
    {
        // At start-up the global block's first two head bytes are 0 and 1.
        QCOMPARE(System.head[0], uint8_t(0));
        QCOMPARE(System.head[1], uint8_t(1));
    }

    void presence_data()
    {
        using C = DeviceCapabilityCounts;
        using Counts = CountList;
        using Features = FeatureList;
        QTest::addColumn<Counts>("counts");
        QTest::addColumn<Features>("features");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("present");
        // Digital outputs map id 1060+n to output n. With a count of 2, ids 1061 and 1062 are
        // present, but 1063 and 1072 are not.
        const Counts twoOut = {{&C::digitalOutCount, 2}};
        QTest::newRow("output 1 of 2") << twoOut << Features() << 1061 << true;
        QTest::newRow("output 2 of 2") << twoOut << Features() << 1062 << true;
        QTest::newRow("output 3 of 2") << twoOut << Features() << 1063 << false;
        QTest::newRow("output 12 of 2") << twoOut << Features() << 1072 << false;
        const Counts oneSim = {{&C::simCount, 1}};
        // SIM 1 is id 8 and SIM 2 is id 22. SIM 2 is present only when simCount is at least 2.
        QTest::newRow("sim 1 of 1") << oneSim << Features() << 8 << true;
        QTest::newRow("sim 2 of 1") << oneSim << Features() << 22 << false;
        QTest::newRow("sim 2 of 2") << Counts {{&C::simCount, 2}} << Features() << 22 << true;
        // External board inputs start at 1261. They need feature 19 as well as a count: input 15
        // is 1260+15 = 1275, and 1324 is absent with only 3 inputs.
        const Counts board = {{&C::extBoardInCount, 15}, {&C::extBoardOutCount, 15}};
        QTest::newRow("board input without feature 19") << board << Features() << 1261 << false;
        QTest::newRow("board output without feature 19") << board << Features() << 1341 << false;
        QTest::newRow("board input 15 with 19") << board << Features {{19, 1}} << 1275 << true;
        QTest::newRow("board input over count") << Counts {{&C::extBoardInCount, 3}} << Features {{19, 1}} << 1324 << false;
        // Id 1260 depends on feature 19 alone, with no count.
        QTest::newRow("board link with 19") << Counts() << Features {{19, 1}} << 1260 << true;
        // Geozones run from id 117 to 166, 50 ids in all. Each one is present only up to
        // geozoneCount.
        QTest::newRow("geozone 50 of 50") << Counts {{&C::geozoneCount, 50}} << Features() << 166 << true;
        QTest::newRow("geozone 1 of 0") << Counts() << Features() << 117 << false;
        QTest::newRow("key reader") << Counts {{&C::keyReader, 1}} << Features() << 1259 << true;
        QTest::newRow("no key reader") << Counts() << Features() << 1259 << false;
        // CAN numeric ids need feature 12. The CAN flag words need feature 10, but per the row
        // name, boot info id 2998 needs feature 9, so feature 10 alone leaves it absent.
        QTest::newRow("CAN numeric") << Counts() << Features {{12, 1}} << 2136 << true;
        QTest::newRow("CAN numeric off") << Counts() << Features() << 2101 << false;
        QTest::newRow("CAN flags need 10") << Counts() << Features {{10, 1}} << 2997 << true;
        QTest::newRow("boot info needs 9") << Counts() << Features {{10, 1}} << 2998 << false;
        QTest::newRow("relays") << Counts() << Features {{22, 1}} << 315 << true;
        QTest::newRow("lora") << Counts() << Features {{24, 1}} << 1570 << true;
        QTest::newRow("base station") << Counts() << Features() << 2017 << false;
        // These ids are present with every count and feature at zero. An id missing from the
        // dictionary, such as 9999, also reports present.
        QTest::newRow("always: supply voltage") << Counts() << Features() << 1252 << true;
        QTest::newRow("always: access technology") << Counts() << Features() << 2016 << true;
        QTest::newRow("unknown id") << Counts() << Features() << 9999 << true;
    }
    void presence()
    {
        QFETCH(CountList, counts);
        QFETCH(FeatureList, features);
        QFETCH(int, id);
        QFETCH(bool, present);
        // Each row gets its own block, so counts and features never touch the global System used
        // by other tests.
        auto block = std::make_unique<CSystem>();
        setCounts(*block, counts, features);
        QCOMPARE(block->Is_sensor_present(uint16_t(id)), present);
    }

    void analogueOutputsHaveBoundedStorage()
    {
        auto block = std::make_unique<CSystem>();
        // Analog_out_value returns storage for indices below ANALOG_OUT_ROOM and null from there
        // up, up to 255.
        QVERIFY(block->Analog_out_value(0) != nullptr);
        QVERIFY(block->Analog_out_value(StateArea_t::ANALOG_OUT_ROOM - 1) != nullptr);
        QVERIFY(block->Analog_out_value(StateArea_t::ANALOG_OUT_ROOM) == nullptr);
        QVERIFY(block->Analog_out_value(255) == nullptr);
        *block->Analog_out_value(1) = 2.5f;
        QCOMPARE(block->state.analog_out[1], 2.5f);
    }
};

QTEST_GUILESS_MAIN(TstDictionary)
#include "tst_dictionary.moc"
