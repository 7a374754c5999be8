// Settings addressing and the SETTINGS image: Find_setting and Get_setting per
// device type, the image head and MAC, round trips and damaged item lists.
#include "csystemdataobj.h"
#include "devicetypetable.h"
#include "logcapture.h"
#include "settingsimage.h"
#include "teamackey.h"

#include <QtEndian>
#include <QtTest>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// A reference TEA CBC-MAC, written from the published algorithm, so the
// image's MAC is checked against something other than the code under test.
QByteArray referenceMac(const QByteArray &message)
{
    // The key comes from TeaMacKey, so a key set through setValue changes this result as well.
    const TeaMacKey::Words k = TeaMacKey::value();
    uint32_t s0 = 0;
    uint32_t s1 = 0;
    QByteArray padded = message;
    // Zero-pads to a whole number of 8-byte blocks: 13 bytes become 16 and 16 stay 16. An empty
    // message has no blocks, so the loop never runs and the MAC is the 8 zero bytes that the
    // empty-message test expects.
    if (padded.size() % 8)
        padded.append(8 - padded.size() % 8, '\0');
    for (int at = 0; at < padded.size(); at += 8) {
        const auto *b = reinterpret_cast<const uchar *>(padded.constData() + at);
        // CBC chaining: each big-endian block is XORed into the running state, and that state is
        // then enciphered in place.
        s0 ^= qFromBigEndian<uint32_t>(b);
        s1 ^= qFromBigEndian<uint32_t>(b + 4);
        uint32_t sum = 0;
        // There are 32 TEA rounds, with sum growing by the standard TEA delta each round, and the
        // enciphered state carries into the next block.
        for (int round = 0; round < 32; ++round) {
            sum += 0x9E3779B9u;
            s0 += ((s1 << 4) + k[0]) ^ (s1 + sum) ^ ((s1 >> 5) + k[1]);
            s1 += ((s0 << 4) + k[2]) ^ (s0 + sum) ^ ((s0 >> 5) + k[3]);
        }
    }
    uchar out[8];
    // The state is written out little-endian although the blocks are read big-endian; the image's
    // first 8 bytes must match this exact byte order.
    qToLittleEndian<uint32_t>(s0, out);
    qToLittleEndian<uint32_t>(s1, out + 4);
    return QByteArray(reinterpret_cast<const char *>(out), 8);
}

// This is one item of the image list: a 6-byte little-endian head (id, index, size) followed by
// size value bytes.
struct Item {
    uint16_t id;
    uint16_t index;
    uint16_t size;
    int at;   // offset of the item head in the image
};

// Walks the list from offset from. It stops once fewer than 6 bytes remain, without checking that
// the value fits, so on a cut image the last Item may claim bytes past the end. The truncation
// test reads its head from the intact image for that reason.
QVector<Item> itemsOf(const QByteArray &image, int from)
{
    QVector<Item> items;
    const auto *b = reinterpret_cast<const uchar *>(image.constData());
    for (int at = from; at + 6 <= image.size();) {
        const Item it {qFromLittleEndian<uint16_t>(b + at), qFromLittleEndian<uint16_t>(b + at + 2),
                       qFromLittleEndian<uint16_t>(b + at + 4), at};
        items.append(it);
        // With a head at 24 and size 35, the next head starts at 24 + 6 + 35 = 65.
        at += 6 + it.size;
    }
    return items;
}

// Byte i becomes seed + 7·i modulo 256, so different seeds give distinguishable settings, and
// zeroed settings never look filled.
void fillPattern(CSystem &s, uint8_t seed)
{
    auto *p = reinterpret_cast<uint8_t *>(&s.settings);
    for (size_t i = 0; i < sizeof s.settings; ++i)
        p[i] = static_cast<uint8_t>(seed + i * 7);
}

// Counts positions until Get_setting returns 0, which marks the end. Positions that answer -1 are
// still counted.
int positions(CSystem &s)
{
    uint16_t id = 0;
    uint16_t index = 0;
    uint8_t *storage = nullptr;
    int p = 0;
    while (s.Get_setting(uint16_t(p), &id, &index, &storage) != 0)
        ++p;
    return p;
}

} // namespace

// The slots read and change the global System and carry its state from one slot to the next, so
// each slot that depends on the device type first calls useType.
class TstSettings : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<CSystemDataObj> obj;

    // Switches the device type through obj, with language 0; the slots then query System directly.
    void useType(int type) { obj->setDevTypeAndLanguage(uint8_t(type), 0); }

private slots:
    void initTestCase() { obj = std::make_unique<CSystemDataObj>(); }

    void findSetting_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("size");
        // The offset is a byte distance from the start of System, which covers both settings and
        // state fields.
        QTest::addColumn<int>("offset");   // into CSystem, -1 for absent
        auto at = [](const void *p) {
            return int(reinterpret_cast<const uint8_t *>(p) - reinterpret_cast<const uint8_t *>(&System));
        };
        // The same id and index can answer on one type and be absent on another, as the next rows
        // show.
        QTest::newRow("transmission of row 0") << 36 << 3004 << 1 << 4 << at(System.settings.sens_transmit[0]);
        QTest::newRow("transmission of row 475") << 59 << 3004 << 314 << 4 << at(System.settings.sens_transmit[475]);
        QTest::newRow("transmission of absent 314") << 36 << 3004 << 314 << 0 << -1;
        QTest::newRow("transmission of unknown id") << 36 << 3004 << 9999 << 0 << -1;
        QTest::newRow("first SIM of one") << 36 << 3002 << 0 << 62 << at(System.settings.apn[0]);
        QTest::newRow("second SIM of one") << 36 << 3002 << 1 << 0 << -1;
        QTest::newRow("second SIM of two") << 60 << 3003 << 1 << 8 << at(System.settings.balance_code[1]);
        QTest::newRow("CAN settings") << 36 << 3370 << 0 << 3 << at(System.settings.can_settings);
        QTest::newRow("CAN settings index 1") << 36 << 3370 << 1 << 0 << -1;
        QTest::newRow("CAN settings without CAN") << 51 << 3370 << 0 << 0 << -1;
        QTest::newRow("output 2 of 2") << 36 << 1062 << 0 << 1 << at(&System.state.digital_out[1]);
        QTest::newRow("output 3 of 2") << 36 << 1063 << 0 << 0 << -1;
        QTest::newRow("output 1 index 1") << 36 << 1061 << 1 << 0 << -1;
        QTest::newRow("output 12 of 12") << 59 << 1072 << 0 << 1 << at(&System.state.digital_out[11]);
        QTest::newRow("board output 15") << 36 << 1355 << 0 << 1 << at(&System.state.ex_dig_out[14]);
        QTest::newRow("board output without board") << 58 << 1341 << 0 << 0 << -1;
        QTest::newRow("odometer") << 36 << 113 << 0 << 4 << at(&System.state.gps_odometer);
        QTest::newRow("server 4 rx") << 36 << 2015 << 0 << 4 << at(&System.state.serv4_rx);
        QTest::newRow("relay") << 36 << 301 << 0 << 1 << at(&System.state.nrf_ds_rl);
        QTest::newRow("fixed setting the type lacks") << 57 << 3363 << 0 << 2 << at(System.settings.auth_sensor);
        QTest::newRow("server 4") << 36 << 3001 << 3 << 35 << at(System.settings.server_addr[3]);
        QTest::newRow("server 5") << 36 << 3001 << 4 << 0 << -1;
        QTest::newRow("lora entry 10") << 36 << 5039 << 9 << 8 << at(System.settings.lora_entries[9]);
        QTest::newRow("lora entry 11") << 36 << 5039 << 10 << 0 << -1;
        QTest::newRow("board input 15 polarity") << 36 << 5030 << 0 << 1 << at(System.settings.ext_board_inputs[14].polarity);
        QTest::newRow("scenario 25 of 25") << 36 << 4001 << 24 << 50 << at(System.settings.scenarios[24]);
        QTest::newRow("scenario 26 of 25") << 36 << 4001 << 25 << 0 << -1;
        QTest::newRow("radio tag 160") << 36 << 5035 << 159 << 4 << at(System.settings.radiotag_ids[159]);
        QTest::newRow("radio tags on 59") << 59 << 5035 << 0 << 0 << -1;
        QTest::newRow("unknown id") << 36 << 3355 << 0 << 0 << -1;
        QTest::newRow("index 65535") << 36 << 3101 << 65535 << 0 << -1;
    }
    void findSetting()
    {
        QFETCH(int, type);
        QFETCH(int, id);
        QFETCH(int, index);
        QFETCH(int, size);
        QFETCH(int, offset);
        useType(type);
        // storage is preset to &marker, so an absent setting must return 0 and leave the pointer
        // untouched.
        uint8_t marker = 0;
        uint8_t *storage = &marker;
        // Find_setting returns the element size in bytes, and 0 when the id and index are absent
        // for the current type.
        QCOMPARE(int(System.Find_setting(uint16_t(id), uint16_t(index), &storage)), size);
        if (offset < 0)
            QCOMPARE(storage, &marker);
        else
            QCOMPARE(storage, reinterpret_cast<uint8_t *>(&System) + offset);
    }

    void getSettingPositions_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("result");
        // Get_setting returns the size, -1 for a position the type lacks, or 0 past the end; even
        // a -1 position reports its id and index and a non-null storage.
        QTest::newRow("first") << 36 << 0 << 3001 << 0 << 35;
        QTest::newRow("auth sensor on 36") << 36 << 31 << 3363 << 0 << 2;
        QTest::newRow("auth sensor on 57") << 57 << 31 << 3363 << 0 << -1;
        QTest::newRow("ignition sensor with feature 6") << 36 << 26 << 3357 << 0 << -1;
        QTest::newRow("ignition sensor on 39") << 39 << 26 << 3357 << 0 << 1;
        QTest::newRow("voice off") << 36 << 86 << 5044 << 1 << -1;
        QTest::newRow("voice on 52") << 52 << 86 << 5044 << 1 << 1;
        // On type 36, positions 87 and 88 hold the single SIM's 3002 and 3003, so each SIM adds
        // two positions. The transmission run therefore starts at 87, 89 or 91 for zero, one or
        // two SIMs.
        QTest::newRow("first array element") << 36 << 87 << 3002 << 0 << 62;
        QTest::newRow("transmission row 0") << 36 << 89 << 3004 << 1 << 4;
        // The profile's absent list marks records only; the enumeration asks the presence test.
        QTest::newRow("transmission of jamming sensor") << 36 << 89 + 38 << 3004 << 116 << 4;
        QTest::newRow("transmission of output 3 of 2") << 36 << 89 + 103 << 3004 << 1063 << -1;
        QTest::newRow("transmission of CAN on 51") << 51 << 89 + 254 << 3004 << 2101 << -1;
        // The run is 476 positions long, one per sensor_table entry, so 89 + 476 is the first
        // position after it.
        QTest::newRow("after transmission") << 36 << 89 + 476 << 3367 << 0 << 1;
        QTest::newRow("two SIMs shift the run") << 60 << 91 << 3004 << 1 << 4;
    }
    void getSettingPositions()
    {
        QFETCH(int, type);
        QFETCH(int, position);
        QFETCH(int, id);
        QFETCH(int, index);
        QFETCH(int, result);
        useType(type);
        uint16_t gotId = 0;
        uint16_t gotIndex = 0;
        uint8_t *storage = nullptr;
        QCOMPARE(int(System.Get_setting(uint16_t(position), &gotId, &gotIndex, &storage)), result);
        QCOMPARE(int(gotId), id);
        QCOMPARE(int(gotIndex), index);
        QVERIFY(storage != nullptr);
    }

    void transmissionRunFollowsTheDictionary()
    {
        // On type 51, every run position must keep its id, index and storage; only the result
        // switches between 4 and -1, following Is_sensor_present.
        useType(51);
        for (int p = 0; p < CSystem::SENSOR_TABLE_SIZE; ++p) {
            uint16_t id = 0;
            uint16_t index = 0;
            uint8_t *storage = nullptr;
            const int16_t r = System.Get_setting(uint16_t(89 + p), &id, &index, &storage);
            QCOMPARE(id, uint16_t(3004));
            QCOMPARE(index, CSystem::sensor_table[p].id);
            QCOMPARE(storage, System.settings.sens_transmit[p]);
            QCOMPARE(r, int16_t(System.Is_sensor_present(index) ? 4 : -1));
        }
    }

    void noSimShiftsTransmissionToPosition87()
    {
        // This is a freshly made CSystem rather than System. Its enumeration has no SIM positions,
        // so the run starts at 87 and the list ends at 87 + 476 = 563.
        auto block = std::make_unique<CSystem>();
        uint16_t id = 0;
        uint16_t index = 0;
        uint8_t *storage = nullptr;
        QCOMPARE(block->Get_setting(87, &id, &index, &storage), int16_t(4));
        QCOMPARE(id, uint16_t(3004));
        QCOMPARE(index, uint16_t(1));
        QCOMPARE(storage, block->settings.sens_transmit[0]);
        QCOMPARE(positions(*block), 87 + 476);
    }

    void enumerationLengths()
    {
        int shortest = 100000;
        int longest = 0;
        // Across these types the enumeration length ranges from 650 to 853, and each length must
        // fit SettingsImage::POSITIONS, the bound that the round trip loop uses.
        for (int type : {60, 51, 52, 53, 36, 50, 57, 59, 37, 58, 45, 54, 55, 56, 61, 38, 39, 40, 41, 42, 48, 49}) {
            useType(type);
            const int n = positions(System);
            shortest = qMin(shortest, n);
            longest = qMax(longest, n);
            QVERIFY(n <= SettingsImage::POSITIONS);
        }
        QCOMPARE(shortest, 650);
        QCOMPARE(longest, 853);
    }

    void imageHeadAndMac()
    {
        useType(36);
        const QByteArray image = SettingsImage::build(System);
        // The image layout is: bytes 0..7 hold the MAC, 8..15 hold "SETTINGS", 16..23 are zero,
        // and the items start at HEAD_SIZE.
        QVERIFY(image.size() > SettingsImage::HEAD_SIZE);
        QCOMPARE(image.mid(8, 8), QByteArray("SETTINGS"));
        QCOMPARE(image.mid(16, 8), QByteArray(8, '\0'));
        const QVector<Item> items = itemsOf(image, SettingsImage::HEAD_SIZE);
        QCOMPARE(items.first().id, uint16_t(3001));
        QCOMPARE(items.first().index, uint16_t(0));
        QCOMPARE(items.first().size, uint16_t(35));
        // The last item must end exactly at the image end, which leaves no trailing bytes and no
        // partial item.
        QCOMPARE(items.last().at + 6 + items.last().size, image.size());
        // The MAC covers everything after its own 8 bytes, head text included.
        QCOMPARE(image.left(8), referenceMac(image.mid(8)));
    }

    void emptyEnumerationGivesHeadOnly()
    {
        QCOMPARE(referenceMac(QByteArray()), QByteArray(8, '\0'));
        const QByteArray head = QByteArray("SETTINGS") + QByteArray(8, '\0');
        // A different key must change the MAC of the same head. resetToDefault runs before the
        // second MAC is taken, so the later slots and the comparison both use the default key.
        TeaMacKey::setValue({1, 2, 3, 4});
        const QByteArray withOtherKey = referenceMac(head);
        TeaMacKey::resetToDefault();
        QVERIFY(withOtherKey != referenceMac(head));
    }

    void imageLeavesOutWhatTheTypeLacks()
    {
        useType(51);
        const QByteArray image = SettingsImage::build(System);
        for (const Item &it : itemsOf(image, SettingsImage::HEAD_SIZE)) {
            // On type 51 the image must carry none of these ids, and 3363 only when feature 1 is
            // set; transmission items for indexes 2101..2999 must be left out too.
            QVERIFY(it.id != 3202 && it.id != 3362 && it.id != 3370);
            QVERIFY(it.id != 3363 || System.features.get(1));
            if (it.id == 3004)
                QVERIFY(it.index < 2101 || it.index > 2999);
        }
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("type");
        for (int type : {36, 57, 58, 59, 60, 99})
            QTest::addRow("type %d", type) << type;
    }
    void roundTrip()
    {
        QFETCH(int, type);
        useType(type);
        // Filling with a pattern before building, then zeroing before reading, means any element
        // that readItems fails to write back shows up as zero instead of matching.
        fillPattern(System, uint8_t(type));
        const QByteArray original(reinterpret_cast<const char *>(&System.settings), sizeof System.settings);
        const QByteArray image = SettingsImage::build(System);
        std::memset(&System.settings, 0, sizeof System.settings);

        LogCapture log;
        const auto r = SettingsImage::readItems(System, image, SettingsImage::HEAD_SIZE,
                                                SettingsImage::Source::SettingsFile);
        // A clean round trip must log nothing, skip nothing and apply every item in the image.
        QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join('\n')));
        QCOMPARE(r.skipped, 0);
        QVERIFY(!r.truncated);
        QCOMPARE(r.applied, itemsOf(image, SettingsImage::HEAD_SIZE).size());
        // Every element the type has is back; the image is rebuilt identically.
        QCOMPARE(SettingsImage::build(System), image);
        // A position answering -1 is absent from the image, so qAbs turns it into a one-byte check
        // that the element stayed zero.
        for (int p = 0; p < SettingsImage::POSITIONS; ++p) {
            uint16_t id = 0;
            uint16_t index = 0;
            uint8_t *storage = nullptr;
            const int16_t size = System.Get_setting(uint16_t(p), &id, &index, &storage);
            if (size == 0)
                break;
            // at is the element's byte offset inside settings, which is used to find its original
            // bytes.
            const auto at = storage - reinterpret_cast<uint8_t *>(&System.settings);
            const QByteArray now(reinterpret_cast<const char *>(storage), qAbs(size));
            QCOMPARE(now, size > 0 ? original.mid(int(at), size) : QByteArray(qAbs(size), '\0'));
        }
    }

    void imageFromAnotherType_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("settings file") << int(SettingsImage::Source::SettingsFile)
                                       << QStringList {"Error setting size, ID = 3002 SIZE = 62, "
                                                       "and 2 more settings skipped"};
        QTest::newRow("BASE download") << int(SettingsImage::Source::BaseDownload)
                                       << QStringList {"Setting id=3002, subid=1 not found\n",
                                                       "Setting id=3003, subid=1 not found\n",
                                                       "Setting id=3004, subid=22 not found\n"};
    }
    void imageFromAnotherType()
    {
        QFETCH(int, source);
        QFETCH(QStringList, lines);
        // The image is built on type 60, which has two SIMs, and read on type 36, which has one,
        // so exactly three items have no home there.
        useType(60);
        fillPattern(System, 3);
        const QByteArray image = SettingsImage::build(System);
        useType(36);
        std::memset(&System.settings, 0, sizeof System.settings);
        LogCapture log;
        // The head is cut off and reading starts at offset 0, so readItems is given a bare item
        // list.
        const auto r = SettingsImage::readItems(System, image.mid(SettingsImage::HEAD_SIZE), 0,
                                                SettingsImage::Source(source));
        // The settings-file source logs one summary line naming the first rejected item and
        // counting the rest, while BASE download logs one line per item.
        QCOMPARE(log.criticals, lines);
        // The second SIM's elements and its ICCID's transmission setting.
        QCOMPARE(r.skipped, 3);
        QCOMPARE(r.applied, itemsOf(image, SettingsImage::HEAD_SIZE).size() - 3);
        QVERIFY(!r.truncated);
        // The second SIM's apn stays zero, while the first SIM's apn received pattern bytes.
        QCOMPARE(System.settings.apn[1][0], uint8_t(0));
        QVERIFY(System.settings.apn[0][0] != 0 || System.settings.apn[0][1] != 0);
    }

    void itemOfWrongSizeIsSkipped()
    {
        useType(36);
        QByteArray list;
        // Builds items by hand in the same 6-byte little-endian head format that itemsOf parses.
        auto item = [&list](uint16_t id, uint16_t index, const QByteArray &value) {
            uchar head[6];
            qToLittleEndian<uint16_t>(id, head);
            qToLittleEndian<uint16_t>(index, head + 2);
            qToLittleEndian<uint16_t>(uint16_t(value.size()), head + 4);
            list.append(reinterpret_cast<const char *>(head), 6).append(value);
        };
        std::memset(&System.settings, 0, sizeof System.settings);
        item(3252, 0, QByteArray(1, 'a'));
        // Id 3001 needs 35 bytes, so 34 is rejected. Reading goes on to the next item, and
        // server_addr stays zero.
        item(3001, 0, QByteArray(34, 'b'));
        item(9999, 0, QByteArray());
        // Five bytes, since the terminating zero is included, so access_pin reads back as the C
        // string "4321".
        item(3251, 0, QByteArray("4321", 5));
        LogCapture log;
        const auto r = SettingsImage::readItems(System, list, 0, SettingsImage::Source::BaseDownload);
        QCOMPARE(log.criticals, QStringList({"Error setting 3001 recv size: 34, while real_size is: 35\n",
                                             "Setting id=9999, subid=0 not found\n"}));
        QCOMPARE(r.applied, 2);
        QCOMPARE(System.settings.use_password[0], uint8_t('a'));
        QCOMPARE(System.settings.server_addr[0][0], uint8_t(0));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(System.settings.access_pin)), QByteArray("4321"));
    }

    void truncatedLastItem_data()
    {
        QTest::addColumn<int>("cut");
        QTest::newRow("value short by one") << 1;
        QTest::newRow("head only") << -6;
        QTest::newRow("half a head") << -3;
    }
    void truncatedLastItem()
    {
        QFETCH(int, cut);
        useType(36);
        fillPattern(System, 9);
        const QByteArray image = SettingsImage::build(System);
        const Item last = itemsOf(image, SettingsImage::HEAD_SIZE).last();
        // cut > 0 removes bytes of the last value; cut < 0 keeps that much of its head.
        const QByteArray damaged = cut > 0 ? image.left(image.size() - cut) : image.left(last.at - cut);
        uint8_t *storage = nullptr;
        // The last item's storage is fetched before zeroing, so the check below can confirm that
        // the partial item wrote nothing there.
        QVERIFY(System.Find_setting(last.id, last.index, &storage) == last.size);
        std::memset(&System.settings, 0, sizeof System.settings);
        const auto r = SettingsImage::readItems(System, damaged, SettingsImage::HEAD_SIZE,
                                                SettingsImage::Source::SettingsFile);
        QVERIFY(r.truncated);
        // Every item before the damaged one must still be applied, and the damaged item is
        // reported through truncated rather than counted.
        QCOMPARE(r.applied, itemsOf(image, SettingsImage::HEAD_SIZE).size() - 1);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(storage), last.size), QByteArray(last.size, '\0'));
    }

    // The settings list asks Find_setting only at the keys Setting_keys gives;
    // every id and index it answers below 10000 must be among them, on every
    // device type and with every count and feature at its most.
    void settingKeysHoldEveryAnsweredSetting_data()
    {
        QTest::addColumn<int>("type");
        for (const DeviceTypeEntry_t &t : DeviceTypeTable)
            QTest::addRow("type %d", t.id) << int(t.id);
        QTest::addRow("everything at its most") << -1;
    }

    void settingKeysHoldEveryAnsweredSetting()
    {
        QFETCH(int, type);
        if (type >= 0) {
            useType(type);
        } else {
            useType(36);
            // Every count set to all-ones bytes and every feature switched on together make the
            // most ids and indexes answer.
            std::memset(&System.counts, 0xFF, sizeof System.counts);
            for (int k = 1; k <= DeviceFeatureFlags::COUNT; ++k)
                System.features.set(k, 1);
        }
        const std::vector<uint32_t> &keys = CSystem::Setting_keys();
        // Keys pack id << 16 | index, so id 3004 with index 1 is 196870145. They must be sorted
        // and unique for binary_search to work.
        QVERIFY(std::is_sorted(keys.begin(), keys.end()));
        QVERIFY(std::adjacent_find(keys.begin(), keys.end()) == keys.end());
        int answered = 0;
        for (uint32_t id = 0; id < 10000; ++id) {
            uint8_t *storage = nullptr;
            bool any = false;
            // Indexes 0..2 serve as a cheap probe, and only ids that answer there get the full
            // 0..9999 index scan.
            for (uint32_t index = 0; index < 3 && !any; ++index)
                any = System.Find_setting(uint16_t(id), uint16_t(index), &storage) != 0;
            if (!any)
                continue;
            for (uint32_t index = 0; index < 10000; ++index) {
                if (System.Find_setting(uint16_t(id), uint16_t(index), &storage) == 0)
                    continue;
                ++answered;
                if (!std::binary_search(keys.begin(), keys.end(), id << 16 | index))
                    QFAIL(qPrintable(QStringLiteral("setting %1 index %2 is not a key").arg(id).arg(index)));
            }
        }
        // This guards against a type on which almost nothing answers, which would make the check
        // pass while proving little.
        QVERIFY(answered > 100);
        // Switches back to type 36 for the slots that follow.
        useType(36);
    }

    void headOnlyLoadsNothing()
    {
        useType(36);
        const QByteArray before(reinterpret_cast<const char *>(&System.settings), sizeof System.settings);
        // Only a head's worth of bytes is given and the items start at HEAD_SIZE, so nothing is
        // applied, skipped or truncated, and settings stay byte-for-byte as before.
        const auto r = SettingsImage::readItems(System, QByteArray(24, 'x'), SettingsImage::HEAD_SIZE,
                                                SettingsImage::Source::SettingsFile);
        QCOMPARE(r.applied + r.skipped, 0);
        QVERIFY(!r.truncated);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&System.settings), sizeof System.settings), before);
    }
};

QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
