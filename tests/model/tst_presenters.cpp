// Value presenters: the text each presenter gives for stored bytes, record sizes
// and list lengths, the malformed inputs included, and the English catalogue.
#include "cbaseviewaproach.h"
#include "cmainviewaproach.h"
#include "logcapture.h"
#include "multifuncviewaproach.h"
#include "reeferviewaproach.h"
#include "tprintviewaproach.h"
#include "valuebytes.h"

#include <QTranslator>
#include <QtEndian>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// One record of a case: exactly its stored bytes on the heap, so a read past
// them is caught; a null byte array stands for a record without storage.
struct Record {
    // A null array leaves the record's storage unset. An empty non-null array still gets storage.
    QByteArray bytes;
    // Size as told to the presenter. It may differ from the byte count, to test reads limited by
    // size.
    int size;
    // Data type code handed to the presenter, the same codes the dictionary uses (1 to 8).
    int type;
};

using ValueBytes::leFloat;

// Builds a byte array from literal byte values in order, including zero bytes, which a C string
// literal would cut short.
QByteArray bytes(std::initializer_list<uint8_t> list)
{
    QByteArray b;
    for (uint8_t c : list)
        b.append(char(c));
    return b;
}

// Builds the presenter a case names, with its parent.
CBaseViewAproach *makePresenter(const QString &key, QObject *parent)
{
    if (key == "base")
        return new CBaseViewAproach(parent);
    // The mask is applied before the table lookup: 0x35 & 0x0F = 5, so "five" is found, not the
    // "unmasked" entry for 0x35.
    if (key == "u8 mask 0x0F")
        return new CMainViewAproach_uint8_t({{5, "five"}, {0x35, "unmasked"}}, 0x0F, parent);
    if (key == "u8 table")
        return new CMainViewAproach_uint8_t({{1, "one"}}, 0, parent);
    if (key == "u16 table")
        return new CMainViewAproach_uint16_t({{0x1234, "word"}}, 0, parent);
    // The second key needs all four bytes. A short record reading only 0x2A must hit "forty-two".
    if (key == "u32 table")
        return new CMainViewAproach_uint32_t({{0x2A, "forty-two"}, {0x0303022A, "four bytes"}}, 0, parent);
    if (key == "u8 bit 7")
        return new CMainBitViewAproach_uint8_t("set", "clear", 7, parent);
    // The bit-8, bit-16 and bit-32 presenters ask for a bit just past the type's width. The cases
    // below expect "clear" even when every bit is set.
    if (key == "u8 bit 8")
        return new CMainBitViewAproach_uint8_t("set", "clear", 8, parent);
    if (key == "u16 bit 15")
        return new CMainBitViewAproach_uint16_t("set", "clear", 15, parent);
    if (key == "u16 bit 16")
        return new CMainBitViewAproach_uint16_t("set", "clear", 16, parent);
    if (key == "u32 bit 31")
        return new CMainBitViewAproach_uint32_t("set", "clear", 31, parent);
    if (key == "u32 bit 32")
        return new CMainBitViewAproach_uint32_t("set", "clear", 32, parent);
    if (key == "bool")
        return new CMainViewAproachBool("Выкл.", "Вкл.", parent);
    if (key == "range 1..10")
        return new CMainRangeViewAproach_uint8_t(1, 10, "out", parent);
    if (key == "com state")
        return new ComStateViewAproach(parent);
    if (key == "dsr state")
        return new tPrintDsrStateAproach(parent);
    if (key == "dsr mode")
        return new tPrintDsrModeViewAproach(parent);
    if (key == "dsr config")
        return new tPrintDsrInxConfigAproach(parent);
    if (key == "dsr status")
        return new tPrintDsrStatusViewAproach(parent);
    if (key == "dout bit 18")
        return new tPrintDOutStateAproach(18, parent);
    if (key == "dsr input bit 12")
        return new tPrintDsrInputViewAproach(12, parent);
    if (key == "alarm bit 3")
        return new tPrintAlrmStatusViewAproach(3, parent);
    if (key == "ibox mode")
        return new IBoxModeViewAproach(parent);
    if (key == "ibox alarm type")
        return new IBoxAlarmTypeViewAproach(parent);
    if (key == "ibox zones")
        return new IBoxActiveZonesViewAproach(parent);
    if (key == "ibox door")
        return new IBoxDoorViewAproach(parent);
    if (key == "ibox work mode")
        return new IBoxWorkModeViewAproach(parent);
    if (key == "ibox diesel")
        return new IBoxDiselModeViewAproach(parent);
    if (key == "ibox engine")
        return new IBoxEngineModeViewAproach(parent);
    if (key == "iq conf")
        return new IQFreezeConfViewAproach(parent);
    if (key == "iq device type")
        return new IQFreezeDevTypeViewAproach(parent);
    if (key == "iq state")
        return new IQFreezeStateViewAproach(parent);
    if (key == "iq door")
        return new IqFreezeDoorStateViewAproach(parent);
    if (key == "iq error")
        return new IqFreezeErrorViewAproach(parent);
    // "ibox digit " is 11 characters long, so mid(11) parses the sensor index. The analog prefix
    // is 12 characters long.
    if (key.startsWith("ibox digit "))
        return new IBoxDigitSensViewAproach(static_cast<uint8_t>(key.mid(11).toInt()), parent);
    if (key.startsWith("ibox analog "))
        return new IBoxAnalogSensViewAproach(static_cast<uint8_t>(key.mid(12).toInt()), parent);
    if (key == "alarm code without names")
        return new IBoxAlarmCodeViewAproach(nullptr, parent);
    // The name presenter here is the multifunc input presenter, which leaves the value text
    // unchanged, so the code text falls back to the unknown-value wording.
    if (key == "alarm code silent names")
        return new IBoxAlarmCodeViewAproach(new MultifuncInputViewAproach(parent), parent);
    if (key == "alarm code names")
        return new IBoxAlarmCodeViewAproach(new CMainViewAproach_uint8_t({{12, "Overheat"}}, 0, parent), parent);
    if (key == "multifunc input")
        return new MultifuncInputViewAproach(parent);
    if (key == "multifunc output")
        return new MultifuncOutputViewAproach(parent);
    if (key.startsWith("multi ")) {
        // The multi-sensor presenter takes its sensor number as a field set after construction,
        // not as a constructor argument.
        auto *p = new tPrintMuliSensorViewAproach(parent);
        p->sensorNumber = static_cast<uint8_t>(key.mid(6).toInt());
        return p;
    }
    // An unknown key yields null, which valueText reports with the key as the failure message.
    return nullptr;
}

const QString unchangedValue = QStringLiteral("old value");
const QString unchangedName = QStringLiteral("old name");
// These strings must match the presenters' critical log messages word for word, because the
// captured log is compared exactly.
const QString shortList = QStringLiteral("size of sensors list must be no menee :) 1");
const QString multiCount = QStringLiteral("Should be to add more items to sensors list or vista versa");

} // namespace

Q_DECLARE_METATYPE(QList<Record>)

class TstPresenters : public QObject {
    Q_OBJECT
private slots:
    void valueText_data()
    {
        QTest::addColumn<QString>("presenter");
        QTest::addColumn<QList<Record>>("records");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("critical");

        // Wraps one record into a list. Most cases pass exactly one record.
        const auto one = [](const QByteArray &b, int size, int type) { return QList<Record> {{b, size, type}}; };
        // Sentinels: a case expecting u or n demands that the presenter left that output
        // untouched.
        const QString u = unchangedValue;
        const QString n = unchangedName;

        QTest::newRow("u8") << "base" << one(bytes({200}), 1, 1) << "200" << n << "";
        // Values are read little-endian: bytes 0x34, 0x12 give 0x1234 = 4660.
        QTest::newRow("u16") << "base" << one(bytes({0x34, 0x12}), 2, 2) << "4660" << n << "";
        QTest::newRow("u32 max") << "base" << one(bytes({0xff, 0xff, 0xff, 0xff}), 4, 3) << "4294967295" << n << "";
        QTest::newRow("float 1.5") << "base" << one(leFloat(1.5f), 4, 4) << "1.5" << n << "";
        // Floats are printed in the shortest general form, so 10000000 becomes "1e+07".
        QTest::newRow("float 1e7") << "base" << one(leFloat(10000000.0f), 4, 4) << "1e+07" << n << "";
        // A flag byte of any non-zero value prints as "1".
        QTest::newRow("flag byte 2") << "base" << one(bytes({2}), 1, 7) << "1" << n << "";
        QTest::newRow("flag byte 0") << "base" << one(bytes({0}), 1, 7) << "0" << n << "";
        // Raw, 64-bit and the unknown codes 0 and 9 produce empty text, which replaces the
        // sentinel.
        QTest::newRow("raw") << "base" << one(bytes({1, 2}), 2, 6) << "" << n << "";
        QTest::newRow("u64") << "base" << one(QByteArray(8, '\x01'), 8, 8) << "" << n << "";
        QTest::newRow("code 0") << "base" << one(bytes({1}), 1, 0) << "" << n << "";
        QTest::newRow("code 9") << "base" << one(bytes({1}), 1, 9) << "" << n << "";
        // Text stops at the first zero byte. Only "ab" shows, and "cd" after the zero is ignored.
        QTest::newRow("text to zero") << "base" << one(QByteArray("ab\0cd", 5), 5, 5) << "ab" << n << "";
        // "Тест" is eight UTF-8 bytes, plus the zero, which gives the 9-byte record.
        QTest::newRow("text utf-8") << "base" << one(QByteArray("Тест\0", 9), 9, 5) << "Тест" << n << "";
        // The record holds 17 bytes but declares size 16, so only 16 characters are shown. The
        // text need not be zero-terminated.
        QTest::newRow("text fills record") << "base" << one(QByteArray("0123456789ABCDEFX"), 16, 5)
                                           << "0123456789ABCDEF" << n << "";
        QTest::newRow("text size 0") << "base" << one(QByteArray("abc"), 0, 5) << "" << n << "";
        // When the declared size is smaller than the type's width, the base presenter gives empty
        // text instead of reading past the record.
        QTest::newRow("u32 over 1-byte record") << "base" << one(bytes({7}), 1, 3) << "" << n << "";
        QTest::newRow("float over 2-byte record") << "base" << one(bytes({7, 7}), 2, 4) << "" << n << "";
        QTest::newRow("no storage") << "base" << one(QByteArray(), 4, 3) << "" << n << "";
        // An empty record list leaves both outputs untouched and logs one critical message.
        QTest::newRow("empty list") << "base" << QList<Record>() << u << n << shortList;

        QTest::newRow("mask looks up 5") << "u8 mask 0x0F" << one(bytes({0x35}), 1, 1) << "five" << n << "";
        QTest::newRow("u8 unknown") << "u8 table" << one(bytes({9}), 1, 1) << "Неизвестное значение (9)" << n << "";
        QTest::newRow("u8 empty list") << "u8 table" << QList<Record>() << u << n << shortList;
        QTest::newRow("u16 word") << "u16 table" << one(bytes({0x34, 0x12}), 2, 2) << "word" << n << "";
        // With size 1, the u16 table presenter reads only the low byte 0x34 = 52. That key is
        // unknown, so the number is shown.
        QTest::newRow("u16 over 1-byte record") << "u16 table" << one(bytes({0x34, 0x12}), 1, 1)
                                                << "Неизвестное значение (52)" << n << "";
        // Little-endian 2A 02 03 03 is 0x0303022A, the four-byte key.
        QTest::newRow("u32 four bytes") << "u32 table" << one(bytes({0x2A, 2, 3, 3}), 4, 3) << "four bytes" << n
                                        << "";
        QTest::newRow("u32 over 1-byte record") << "u32 table" << one(bytes({0x2A}), 1, 1) << "forty-two" << n
                                                << "";
        // With no storage, the u32 table presenter looks up 0.
        QTest::newRow("u32 no storage") << "u32 table" << one(QByteArray(), 4, 3) << "Неизвестное значение (0)" << n
                                        << "";

        QTest::newRow("u8 bit 7 set") << "u8 bit 7" << one(bytes({0x80}), 1, 1) << "set" << n << "";
        QTest::newRow("u8 bit 7 clear") << "u8 bit 7" << one(bytes({0x7f}), 1, 1) << "clear" << n << "";
        // Bit 8 does not exist in a byte, so even 0xFF reads as clear.
        QTest::newRow("u8 bit 8") << "u8 bit 8" << one(bytes({0xff, 0xff}), 1, 1) << "clear" << n << "";
        QTest::newRow("u16 bit 15") << "u16 bit 15" << one(bytes({0x00, 0x80}), 2, 2) << "set" << n << "";
        QTest::newRow("u16 bit 16") << "u16 bit 16" << one(bytes({0xff, 0xff, 0xff, 0xff}), 2, 2) << "clear" << n
                                    << "";
        // Only the first byte is read for a 1-byte record, so bit 15 is clear although the second
        // byte is 0xFF.
        QTest::newRow("u16 bit 15 over 1-byte record") << "u16 bit 15" << one(bytes({0xff, 0xff}), 1, 1) << "clear"
                                                       << n << "";
        QTest::newRow("u32 bit 31") << "u32 bit 31" << one(bytes({0, 0, 0, 0x80}), 4, 3) << "set" << n << "";
        QTest::newRow("u32 bit 32") << "u32 bit 32" << one(bytes({0xff, 0xff, 0xff, 0xff}), 4, 3) << "clear" << n
                                    << "";
        QTest::newRow("u32 bit 31 over 2-byte record") << "u32 bit 31" << one(bytes({0xff, 0xff, 0xff, 0xff}), 2, 2)
                                                       << "clear" << n << "";
        QTest::newRow("bit empty list") << "u16 bit 15" << QList<Record>() << u << n << shortList;

        QTest::newRow("bool non-zero") << "bool" << one(bytes({4}), 1, 7) << "Вкл." << n << "";
        QTest::newRow("bool zero") << "bool" << one(bytes({0}), 1, 7) << "Выкл." << n << "";
        // The range check includes both ends. 10 is shown as a number, while 11 and 0 give the
        // out-of-range text.
        QTest::newRow("range top") << "range 1..10" << one(bytes({10}), 1, 1) << "10" << n << "";
        QTest::newRow("range above") << "range 1..10" << one(bytes({11}), 1, 1) << "out" << n << "";
        QTest::newRow("range below") << "range 1..10" << one(bytes({0}), 1, 1) << "out" << n << "";

        QTest::newRow("com found") << "com state" << one(bytes({1}), 1, 1) << "Найден" << n << "";
        QTest::newRow("com unknown") << "com state" << one(bytes({3}), 1, 1) << "Неизвестное значение (3)" << n
                                     << "";
        // Code 3 maps to the timeout text, with a trailing space in this untranslated form.
        QTest::newRow("dsr state timeout") << "dsr state" << one(bytes({3, 0}), 2, 2)
                                           << "Timeout, variable not refreshed for more than 30 seconds " << n << "";
        QTest::newRow("dsr mode 255") << "dsr mode" << one(bytes({255}), 1, 1) << "Zone 1 disable" << n << "";
        QTest::newRow("dsr mode 11") << "dsr mode" << one(bytes({11}), 1, 1) << "Неизвестное значение (11)" << n
                                     << "";
        QTest::newRow("dsr config 7") << "dsr config" << one(bytes({7, 0}), 2, 2) << "Reefer" << n << "";
        // Bytes 00 01 read as 256, which has no entry.
        QTest::newRow("dsr config 256") << "dsr config" << one(bytes({0, 1}), 2, 2) << "Неизвестное значение (256)"
                                        << n << "";
        QTest::newRow("dsr status 5") << "dsr status" << one(bytes({5}), 1, 1) << "On, heat or cool" << n << "";
        // Bit 18 is bit 2 of the third byte, so 0x04 there sets it. 0xFB clears only that bit.
        QTest::newRow("relay bit 18") << "dout bit 18" << one(bytes({0, 0, 0x04, 0}), 4, 3) << "1" << n << "";
        QTest::newRow("relay bit 18 clear") << "dout bit 18" << one(bytes({0xff, 0xff, 0xfb, 0xff}), 4, 3) << "0"
                                            << n << "";
        // Bit 12 is bit 4 of the second byte (0x10). Alarm bit 3 is 0x08 in the first byte.
        QTest::newRow("input bit 12") << "dsr input bit 12" << one(bytes({0, 0x10}), 2, 2) << "1" << n << "";
        QTest::newRow("alarm bit 3") << "alarm bit 3" << one(bytes({0x08, 0}), 2, 2) << "Тревога!" << n << "";
        QTest::newRow("alarm bit 3 clear") << "alarm bit 3" << one(bytes({0xf7, 0xff}), 2, 2) << "Норма" << n << "";

        // The multi-sensor's records: two floats, the input state bits, the configuration code.
        const auto multi = [](uint8_t bits, uint8_t config) {
            return QList<Record> {{leFloat(-4.5f), 4, 4}, {leFloat(61.25f), 4, 4}, {bytes({bits}), 1, 1},
                                  {bytes({config}), 1, 1}};
        };
        // Sensor n uses bit n-1 of the state byte: sensor 3 is 0x04, sensor 6 is 0x20 (clear in
        // 0x1F), and sensor 8 is 0x80.
        QTest::newRow("multi switch on") << "multi 3" << multi(0x04, 1) << "ON" << "Switch 3" << "";
        QTest::newRow("multi switch off") << "multi 3" << multi(0xfb, 1) << "OFF" << "Switch 3" << "";
        QTest::newRow("multi sensor off") << "multi 2" << multi(0xff, 0) << "---" << "Sensor 2" << "";
        QTest::newRow("multi state open") << "multi 1" << multi(0x01, 2) << "OPEN" << "State 1" << "";
        QTest::newRow("multi door close") << "multi 6" << multi(0x1f, 3) << "CLOSE" << "Open door 6" << "";
        QTest::newRow("multi defrost on") << "multi 8" << multi(0x80, 4) << "ON" << "Defrost 8" << "";
        // The name for the float configurations is taken from the record's own name, which
        // valueText sets to "record i".
        QTest::newRow("multi first float") << "multi 1" << multi(0, 5) << "-4.5" << "record 0" << "";
        QTest::newRow("multi second float") << "multi 1" << multi(0, 6) << "61.25" << "record 1" << "";
        QTest::newRow("multi reefer") << "multi 3" << multi(0, 9) << "---" << "Reefer" << "";
        QTest::newRow("multi config 255") << "multi 3" << multi(0, 255) << "---" << "Reefer" << "";
        // Sensor numbers 0 and 9 have no bit in the state byte, so they read as off or closed even
        // with every bit set.
        QTest::newRow("multi n 0") << "multi 0" << multi(0xff, 1) << "OFF" << "Switch 0" << "";
        QTest::newRow("multi n 9") << "multi 9" << multi(0xff, 2) << "CLOSE" << "State 9" << "";
        // Exactly four records are required. Three, five or none leave the outputs and log the
        // count message.
        QTest::newRow("multi three records") << "multi 3" << multi(0x04, 1).mid(0, 3) << u << n << multiCount;
        QTest::newRow("multi five records") << "multi 3" << multi(0x04, 1) + one(bytes({1}), 1, 1) << u << n
                                            << multiCount;
        QTest::newRow("multi empty list") << "multi 3" << QList<Record>() << u << n << multiCount;

        QTest::newRow("ibox mode pretrip") << "ibox mode" << one(bytes({4}), 1, 1) << "Предрейсовый" << n << "";
        QTest::newRow("ibox mode 8") << "ibox mode" << one(bytes({8}), 1, 1) << "Неизвестное значение (8)" << n
                                     << "";
        QTest::newRow("ibox no alarm") << "ibox alarm type" << one(bytes({0}), 1, 1) << "No Alarm" << n << "";
        // Alarm type code k from 1 to 15 is reported as level k-1. 16 is unknown.
        QTest::newRow("ibox alarm level 0") << "ibox alarm type" << one(bytes({1}), 1, 1)
                                            << "Level 0 Alarm (Log-Stored / Routine Maintenance Required)" << n << "";
        QTest::newRow("ibox alarm level 3") << "ibox alarm type" << one(bytes({4}), 1, 1)
                                            << "Level 3 Alarm (Reserved for Future Use)" << n << "";
        QTest::newRow("ibox alarm level 14") << "ibox alarm type" << one(bytes({15}), 1, 1)
                                             << "Level 14 Alarm (Shutdown or Catastrophic System Failure)" << n << "";
        QTest::newRow("ibox alarm 16") << "ibox alarm type" << one(bytes({16}), 1, 1)
                                       << "Неизвестное значение (16)" << n << "";
        // Zone 0 means not specified, 1 to 15 are shown as numbers, and 16 is unknown.
        QTest::newRow("ibox zone none") << "ibox zones" << one(bytes({0}), 1, 1) << "Не указано" << n << "";
        QTest::newRow("ibox zone 15") << "ibox zones" << one(bytes({15}), 1, 1) << "15" << n << "";
        QTest::newRow("ibox zone 16") << "ibox zones" << one(bytes({16}), 1, 1) << "Неизвестное значение (16)" << n
                                      << "";
        // Only bit 0 matters for the door: 0x01 is open, and 0xFE is closed.
        QTest::newRow("ibox door open") << "ibox door" << one(bytes({0x01}), 1, 1) << "Открыта" << n << "";
        QTest::newRow("ibox door closed") << "ibox door" << one(bytes({0xfe}), 1, 1) << "Закрыта" << n << "";
        QTest::newRow("ibox continuous") << "ibox work mode" << one(bytes({1}), 1, 1) << "Непрерывный" << n << "";
        QTest::newRow("ibox electric") << "ibox diesel" << one(bytes({0}), 1, 1) << "Электро" << n << "";
        QTest::newRow("ibox engine on") << "ibox engine" << one(bytes({1}), 1, 1) << "Включен" << n << "";
        QTest::newRow("iq start stop") << "iq conf" << one(bytes({1, 0}), 2, 2)
                                       << "Start/Stop - режим с остановкой двигателя" << n << "";
        QTest::newRow("iq conf 0") << "iq conf" << one(bytes({0, 0}), 2, 2) << "Неизвестное значение (0)" << n << "";
        QTest::newRow("iq six sensors") << "iq device type" << one(bytes({2, 0}), 2, 2) << "Шестидатчиковый регистратор"
                                        << n << "";
        QTest::newRow("iq heating") << "iq state" << one(bytes({2, 0}), 2, 2) << "Нагрев" << n << "";
        QTest::newRow("iq door closed") << "iq door" << one(bytes({0}), 1, 1) << "Закрыта" << n << "";
        QTest::newRow("iq error") << "iq error" << one(bytes({1}), 1, 1) << "Ошибка" << n << "";

        // For digit n, bit 7-n enables the sensor and bit 3-n is its state. For digit 3, 0x11 has
        // bit 4 and bit 0, so it reads "1". For digit 5 there is no state bit, so it reads 0, and
        // clearing bit 2 (0xFB) disables it.
        QTest::newRow("digit 0 on") << "ibox digit 0" << one(bytes({0x88}), 1, 1) << "1" << n << "";
        QTest::newRow("digit 0 off") << "ibox digit 0" << one(bytes({0x80}), 1, 1) << "0" << n << "";
        QTest::newRow("digit 0 disabled") << "ibox digit 0" << one(bytes({0x08}), 1, 1) << "Датчик отключен" << n
                                          << "";
        QTest::newRow("digit 3 on") << "ibox digit 3" << one(bytes({0x11}), 1, 1) << "1" << n << "";
        QTest::newRow("digit 5 state bit outside") << "ibox digit 5" << one(bytes({0xff}), 1, 1) << "0" << n << "";
        QTest::newRow("digit 5 disabled") << "ibox digit 5" << one(bytes({0xfb}), 1, 1) << "Датчик отключен" << n
                                          << "";
        // For digit 9, bit 7-9 lies outside the byte, so the sensor always reads as disabled.
        QTest::newRow("digit 9") << "ibox digit 9" << one(bytes({0xff}), 1, 1) << "Датчик отключен" << n << "";
        QTest::newRow("digit empty list") << "ibox digit 0" << QList<Record>() << u << n << shortList;

        // Analog n is a float record plus a flag byte. Bit 7-n enables it, so analog 0 needs 0x80,
        // analog 7 needs 0x01, and analog 8 is always disabled.
        const auto analog = [](uint8_t flags) {
            return QList<Record> {{leFloat(2.5f), 4, 4}, {bytes({flags}), 1, 1}};
        };
        QTest::newRow("analog 0 on") << "ibox analog 0" << analog(0x80) << "2.5" << n << "";
        QTest::newRow("analog 0 disabled") << "ibox analog 0" << analog(0x7f) << "Датчик отключен" << n << "";
        QTest::newRow("analog 7 on") << "ibox analog 7" << analog(0x01) << "2.5" << n << "";
        QTest::newRow("analog 8") << "ibox analog 8" << analog(0xff) << "Датчик отключен" << n << "";
        QTest::newRow("analog one record") << "ibox analog 0" << analog(0x80).mid(0, 1) << u << n << shortList;

        // The alarm code is shown as the number followed by its name in parentheses. The name is
        // the unknown-value wording when no name presenter gives one.
        QTest::newRow("alarm code silent names") << "alarm code silent names" << one(bytes({12}), 1, 1)
                                                 << "12 (Неизвестное значение)" << n << "";
        QTest::newRow("alarm code named") << "alarm code names" << one(bytes({12}), 1, 1) << "12 (Overheat)" << n
                                          << "";
        QTest::newRow("alarm code without names") << "alarm code without names" << one(bytes({12}), 1, 1)
                                                  << "12 (Неизвестное значение)" << n << "";
        QTest::newRow("alarm code empty list") << "alarm code names" << QList<Record>() << u << n << shortList;

        // This presenter leaves both outputs untouched and logs nothing, even for an empty list.
        QTest::newRow("multifunc input") << "multifunc input" << one(bytes({1}), 1, 1) << u << n << "";
        QTest::newRow("multifunc output empty list") << "multifunc output" << QList<Record>() << u << n << "";
    }

    void valueText()
    {
        QFETCH(QString, presenter);
        QFETCH(QList<Record>, records);
        QFETCH(QString, value);
        QFETCH(QString, name);
        QFETCH(QString, critical);

        // Each record's bytes are copied into a heap vector of exactly their length, so the
        // presenter reads real storage rather than the QByteArray.
        std::vector<std::unique_ptr<std::vector<uint8_t>>> storages;
        // infos is sized before pointers to its elements are taken and is never resized, so the
        // pointers stored in values stay valid.
        QVector<SensInfo_t> infos(records.size());
        QList<const SensInfo_t *> values;
        for (int i = 0; i < records.size(); ++i) {
            const Record &r = records.at(i);
            SensInfo_t &info = infos[i];
            if (!r.bytes.isNull()) {
                storages.emplace_back(new std::vector<uint8_t>(r.bytes.begin(), r.bytes.end()));
                info.storage = storages.back()->data();
            }
            info.size = static_cast<uint8_t>(r.size);
            info.dataType = static_cast<uint8_t>(r.type);
            info.name = QStringLiteral("record %1").arg(i);
            values.append(&info);
        }

        // The presenter and any name presenter it builds are children of owner, so they are
        // deleted when this scope ends.
        QObject owner;
        CBaseViewAproach *p = makePresenter(presenter, &owner);
        QVERIFY2(p, qPrintable(presenter));
        QCOMPARE(p->parent(), &owner);
        QString valueText = unchangedValue;
        QString nameText = unchangedName;
        // LogCapture collects the critical messages. Each case expects either none or exactly the
        // one given.
        LogCapture log;
        p->getValueText(values, QList<const SensInfo_t *>(), valueText, nameText);
        QCOMPARE(valueText, value);
        QCOMPARE(nameText, name);
        QCOMPARE(log.criticals, critical.isEmpty() ? QStringList() : QStringList {critical});
        uint8_t type = 0;
        // Every presenter case reports result type 5 for index 0.
        p->getResultType(0, type);
        QCOMPARE(type, uint8_t(5));
    }

    void rawValueToStringNullPointer()
    {
        // For each data type code from 0 to 9, a null value pointer must empty the text, whatever
        // its previous content.
        for (uint8_t code = 0; code <= 9; ++code) {
            QString text = QStringLiteral("kept?");
            rawValueToString(nullptr, code, 255, text);
            QVERIFY2(text.isEmpty(), qPrintable(QString::number(code)));
        }
    }

    void englishCatalogue()
    {
        // The English catalogue is loaded from resources. The presenters' Russian texts are then
        // produced while it is installed.
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/QtLanguage_en.qm")));
        QCoreApplication::installTranslator(&translator);
        uint8_t nine = 9;
        uint8_t zero = 0;
        uint16_t three = 3;
        uint16_t alarm = 0x0008;
        SensInfo_t r;
        r.size = 1;
        r.dataType = 1;
        QObject owner;
        ComStateViewAproach com(&owner);
        tPrintDsrStateAproach state(&owner);
        tPrintAlrmStatusViewAproach alarms(3, &owner);
        QString value;
        QString name;
        // Each presenter call reuses one record and rebinds its storage. The size changes to 2
        // before the 16-bit values are read.
        r.storage = &nine;
        com.getValueText({&r}, {}, value, name);
        const QString unknown = value;
        r.storage = &zero;
        com.getValueText({&r}, {}, value, name);
        const QString notFound = value;
        r.size = 2;
        r.storage = reinterpret_cast<uint8_t *>(&three);
        state.getValueText({&r}, {}, value, name);
        const QString timeout = value;
        r.storage = reinterpret_cast<uint8_t *>(&alarm);
        alarms.getValueText({&r}, {}, value, name);
        const QString alarmText = value;
        // The translator is removed before the comparisons, so later tests see the untranslated
        // texts. The translated timeout text has no trailing space.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(unknown, QStringLiteral("Unknown value (9)"));
        QCOMPARE(notFound, QStringLiteral("Not found"));
        QCOMPARE(timeout, QStringLiteral("Timeout, variable not refreshed for more than 30 seconds"));
        QCOMPARE(alarmText, QStringLiteral("Alarm!"));
    }
};

QTEST_GUILESS_MAIN(TstPresenters)
#include "tst_presenters.moc"
