// The widget state pages on their own, over a data block of their own: the
// radio tag scanner, the radio relay with its buttons, and the LoRa sensors.
#include "csystem.h"
#include "state/intnrfstatewidget.h"
#include "state/lorasensstatewidget.h"
#include "state/nrfbeaconsstatewidget.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QMutex>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <limits>
#include <memory>

namespace {

// A zeroed block, as the program starts with.
struct Block {
    // Each Block owns a fresh CSystem, so no test sees values another test wrote. The mutex is
    // handed to every widget together with the block.
    Block() : block(std::make_unique<CSystem>()) {}

    // Writes value as raw bytes into the storage the block keeps for sensor id.
    // Get_sensor_info_rus reports that storage and its size. The check rejects a missing slot, or
    // one narrower than T, and names the id in the failure message.
    template <typename T>
    void put(uint16_t id, T value)
    {
        uint8_t *storage = nullptr;
        const uint8_t size = block->Get_sensor_info_rus(id, nullptr, &storage, nullptr, nullptr);
        QVERIFY2(size >= sizeof(T) && storage, qPrintable(QString::number(id)));
        std::memcpy(storage, &value, sizeof(T));
    }

    std::unique_ptr<CSystem> block;
    QMutex mutex;
};

// Text of the label at column `col` of the row layout at `row` of the widget's box.
QString cell(QWidget *w, int row, int col)
{
    // Each row of the widget's top layout is itself a layout holding that row's widgets. A missing
    // row, or a cell that is not a label, yields a marker string, so a failed QCOMPARE shows which
    // cell was absent instead of crashing.
    QLayoutItem *line = w->layout()->itemAt(row);
    if (!line || !line->layout())
        return QStringLiteral("<no row %1>").arg(row);
    QLayoutItem *item = line->layout()->itemAt(col);
    auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
    return label ? label->text() : QStringLiteral("<no label %1,%2>").arg(row).arg(col);
}

// Radio tags: rows 0 and 1 are the scanner and the authorised flag, row 1 + k tag k.
QString tagRange(QWidget *w, int tag) { return cell(w, 1 + tag, 1); }
// Column 1 carries the range text and column 2 the battery text, so tag 1 sits at row 2.
QString tagBattery(QWidget *w, int tag) { return cell(w, 1 + tag, 2); }

// Relay: rows 0..3 relay, ready; row 4 + j slot j.
QString relaySerial(QWidget *w) { return cell(w, 0, 1); }
// All four relay values sit in column 1, after their caption in column 0.
QString relayActual(QWidget *w) { return cell(w, 1, 1); }
QString relayCommanded(QWidget *w) { return cell(w, 2, 1); }
QString relayReady(QWidget *w) { return cell(w, 3, 1); }

// LoRa: row 0 the gateway; sensor n (from 0) is a heading at 1 + 7n and six rows after it.
QString lora(QWidget *w, int n, int row, int col) { return cell(w, 2 + 7 * n + row, col); }
// In the four-argument lora, row counts from the first row below sensor n's heading, so the layout
// index is 2 + 7n + row; for sensor 9 and row 5 that is item 70. The enum lists the ten labels in
// the order a sensor shows them.
enum LoraLabel { Temperature, Signal, LastContact, Battery, Hall1, Hall2, CaseOpen, Closure, TearOff, Axis };
QString lora(QWidget *w, int n, LoraLabel l)
{
    // Row and column of each LoraLabel inside a sensor's six rows, indexed by the enum value.
    // Temperature and signal share row 0, last contact and battery row 1, and the two Hall sensors
    // row 2. Case and closure share row 3, tear-off is alone in row 4 and the axis in row 5.
    static const int pos[][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {4, 0}, {5, 0}};
    return lora(w, n, pos[l][0], pos[l][1]);
}

QString boolText(bool v)
{
    // Spells out the bool carried by a signal, so the event log can be compared as plain text.
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

QStringList tagTexts(QWidget *w, QString (*get)(QWidget *, int))
{
    QStringList texts;
    // Tags are numbered from 1, so tag k lands at index k - 1 of the list.
    for (int k = 1; k <= NRFBeaconsStateWidget::TagCount; ++k)
        texts << get(w, k);
    return texts;
}

} // namespace

class TstStateWidgets : public QObject {
    Q_OBJECT
private slots:
    // ---- radio tags ----

    void tagsBeforeTheFirstRefresh()
    {
        // The scanner byte and the first range word are set before construction, yet every text
        // stays at its initial value, because the constructor fills the page without reading them.
        // The 162 layout items are the scanner row, the authorised row and one row for each of the
        // 160 tags.
        Block b;
        b.put<uint8_t>(1650, 1);
        b.put<uint32_t>(1652, 0xFFFFFFFFu);
        NRFBeaconsStateWidget w(&b.mutex, b.block.get());
        QCOMPARE(cell(&w, 0, 0), QStringLiteral("Сканер меток: "));
        QCOMPARE(cell(&w, 0, 1), QStringLiteral("Состояние неизвестно"));
        QCOMPARE(cell(&w, 1, 0), QStringLiteral("В зоне видимости есть авторизованные метки: "));
        QCOMPARE(cell(&w, 1, 1), QStringLiteral("Состояние неизвестно"));
        QCOMPARE(cell(&w, 2, 0), QStringLiteral("Радиометка 1 "));
        QCOMPARE(cell(&w, 161, 0), QStringLiteral("Радиометка 160 "));
        QCOMPARE(w.layout()->count(), 162);
        QCOMPARE(tagTexts(&w, tagRange).count(QStringLiteral("не в зоне видимости")), 160);
        QCOMPARE(tagTexts(&w, tagBattery).count(QStringLiteral("батарея ок")), 160);

        // Another group's update reads nothing.
        w.dataChanged(StateRadioRelays);
        w.dataChanged(StateLoraSensors);
        QCOMPARE(cell(&w, 0, 1), QStringLiteral("Состояние неизвестно"));
        QCOMPARE(tagRange(&w, 1), QStringLiteral("не в зоне видимости"));
    }

    // Even ids hold range bits, and the odd id after each holds battery bits for the same 32 tags;
    // each pair moves on by 32 tags. Trace: 1656 is the third even id, so its bit 4 is tag 2 * 32
    // + 4 + 1 = 69, and 1655 bit 1 is 1 * 32 + 1 + 1 = 34.
    void oneTagPerBit_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("bit");
        QTest::addColumn<int>("tag");
        QTest::newRow("1652 bit 0") << 1652 << 0 << 1;
        QTest::newRow("1652 bit 31") << 1652 << 31 << 32;
        QTest::newRow("1654 bit 31") << 1654 << 31 << 64;
        QTest::newRow("1656 bit 4") << 1656 << 4 << 69;
        QTest::newRow("1660 bit 0") << 1660 << 0 << 129;
        QTest::newRow("1653 bit 0") << 1653 << 0 << 1;
        QTest::newRow("1655 bit 1") << 1655 << 1 << 34;
        QTest::newRow("1661 bit 31") << 1661 << 31 << 160;
    }

    void oneTagPerBit()
    {
        QFETCH(int, id);
        QFETCH(int, bit);
        QFETCH(int, tag);
        Block b;
        // A single set bit must light exactly one tag and leave the other column at its default
        // for all 160 tags.
        b.put<uint32_t>(uint16_t(id), uint32_t(1) << bit);
        NRFBeaconsStateWidget w(&b.mutex, b.block.get());
        w.dataChanged(StateRadioTags);

        // Odd ids are battery words, so for them the battery column is the one expected to change
        // and the range column must keep its default everywhere.
        const bool battery = id % 2 == 1;
        const QStringList range = tagTexts(&w, tagRange);
        const QStringList low = tagTexts(&w, tagBattery);
        const QStringList &changed = battery ? low : range;
        const QStringList &same = battery ? range : low;
        const QString on = battery ? QStringLiteral("батарея разряжена") : QStringLiteral("в зоне видимости");
        QCOMPARE(changed.indexOf(on), tag - 1);
        QCOMPARE(changed.count(on), 1);
        QCOMPARE(same.count(battery ? QStringLiteral("не в зоне видимости") : QStringLiteral("батарея ок")), 160);
    }

    void scannerAndAuthorisation_data()
    {
        QTest::addColumn<int>("link");
        QTest::addColumn<int>("authorised");
        QTest::addColumn<QString>("linkText");
        QTest::addColumn<QString>("authorisedText");
        // Of the values tried, only 1 reads as linked and as authorised. A link byte of 2 gives
        // the disabled text but leaves authorisation at no, and values without a text of their
        // own, 3 and 255, fall back to no link and no.
        QTest::newRow("0, 0") << 0 << 0 << "нет связи" << "нет";
        QTest::newRow("1, 1") << 1 << 1 << "на связи" << "да";
        QTest::newRow("2, 2") << 2 << 2 << "отключен в настройках" << "нет";
        QTest::newRow("3, 255") << 3 << 255 << "нет связи" << "нет";
    }

    void scannerAndAuthorisation()
    {
        QFETCH(int, link);
        QFETCH(int, authorised);
        QFETCH(QString, linkText);
        QFETCH(QString, authorisedText);
        Block b;
        b.put<uint8_t>(1650, uint8_t(link));
        b.put<uint8_t>(1651, uint8_t(authorised));
        NRFBeaconsStateWidget w(&b.mutex, b.block.get());
        w.dataChanged(StateRadioTags);
        QCOMPARE(cell(&w, 0, 1), linkText);
        QCOMPARE(cell(&w, 1, 1), authorisedText);
    }

    // ---- radio relay ----

    void idToHex_data()
    {
        QTest::addColumn<uint>("id");
        QTest::addColumn<QString>("text");
        // The id is shown as eight upper-case hex digits with leading zeros, so 26 becomes
        // 0000001A.
        QTest::newRow("0") << 0u << "00000000";
        QTest::newRow("26") << 26u << "0000001A";
        QTest::newRow("255") << 255u << "000000FF";
        QTest::newRow("all bits") << 0xFFFFFFFFu << "FFFFFFFF";
    }

    void idToHex()
    {
        QFETCH(uint, id);
        QFETCH(QString, text);
        QCOMPARE(IntNrfStateWidget::idToHex(id), text);
    }

    void relayBeforeTheFirstRefresh()
    {
        // Dashes mark values not yet read. Rows 4 to 13 are the ten tag slots, each with a
        // caption, a serial, a range and a battery column.
        Block b;
        IntNrfStateWidget w(&b.mutex, b.block.get(), nullptr);
        QCOMPARE(cell(&w, 0, 0), QStringLiteral("С/Н реле: "));
        QCOMPARE(relaySerial(&w), QStringLiteral("--------"));
        QCOMPARE(cell(&w, 1, 0), QStringLiteral("Текущее состояние реле: "));
        QCOMPARE(relayActual(&w), QStringLiteral("---"));
        QCOMPARE(cell(&w, 2, 0), QStringLiteral("Заданное состояние реле: "));
        QCOMPARE(relayCommanded(&w), QStringLiteral("---"));
        QCOMPARE(cell(&w, 3, 0), QStringLiteral("Готовность к приему команд: "));
        QCOMPARE(relayReady(&w), QStringLiteral("---"));
        QCOMPARE(cell(&w, 4, 0), QStringLiteral("С/Н радиометки 1 "));
        QCOMPARE(cell(&w, 13, 0), QStringLiteral("С/Н радиометки 10 "));
        QCOMPARE(cell(&w, 13, 1), QStringLiteral("--------"));
        QCOMPARE(cell(&w, 13, 2), QStringLiteral("не в зоне видимости"));
        QCOMPARE(cell(&w, 13, 3), QStringLiteral("батарея ок"));

        // The relay serial is written, but only a StateRadioRelays update reads it, so the dashes
        // survive the other two groups' updates.
        b.put<uint32_t>(300, 26);
        w.dataChanged(StateRadioTags);
        w.dataChanged(StateLoraSensors);
        QCOMPARE(relaySerial(&w), QStringLiteral("--------"));
        QCOMPARE(relayCommanded(&w), QStringLiteral("---"));
    }

    void relayRefresh_data()
    {
        QTest::addColumn<uint>("serial");
        QTest::addColumn<int>("commanded");
        QTest::addColumn<int>("ready");
        QTest::addColumn<uint>("inRange");
        QTest::addColumn<uint>("lowBattery");
        QTest::addColumn<uint>("slot2Serial");
        QTest::addColumn<QString>("serialText");
        QTest::addColumn<QString>("commandedText");
        QTest::addColumn<QString>("readyText");
        QTest::addColumn<QStringList>("inRangeTexts");
        QTest::addColumn<QStringList>("batteryTexts");
        QTest::addColumn<QString>("slot2Text");

        const QString in = QStringLiteral("в зоне видимости");
        const QString out = QStringLiteral("не в зоне видимости");
        const QString ok = QStringLiteral("батарея ок");
        const QString low = QStringLiteral("батарея разряжена");
        // ten builds a list of one text repeated ten times, one entry per tag slot.
        auto ten = [](const QString &t) { return QStringList(QVector<QString>(10, t).toList()); };
        // inRange 5 is binary 101, which sets slots 0 and 2. lowBattery 0x201 sets bits 0 and 9,
        // the first and last slots.
        QStringList in5 = ten(out);
        in5[0] = in;
        in5[2] = in;
        QStringList lowEnds = ten(ok);
        lowEnds[0] = low;
        lowEnds[9] = low;

        // A zero serial reads as dashes, in row 0 as in the slots, while a nonzero slot serial
        // gets the "№ " prefix.
        QTest::newRow("nothing enrolled") << 0u << 0 << 0 << 0u << 0u << 0u << "--------" << "выключить" << "занято"
                                          << ten(out) << ten(ok) << "--------";
        QTest::newRow("on, ready, slots 0 and 2") << 26u << 1 << 1 << 5u << 0u << 255u << "0000001A" << "включить"
                                                  << "готово" << in5 << ten(ok) << "№ 000000FF";
        // Any nonzero commanded or ready byte reads as set, as 7 and 9 show. 0xFFFFFC00 sets only
        // bits 10 to 31, beyond the ten slots, so every slot stays out of range.
        QTest::newRow("commanded 7, batteries 0 and 9")
            << 0xFFFFFFFFu << 7 << 9 << 0xFFFFFC00u << 0x201u << 0xDEADBEEFu << "FFFFFFFF" << "включить" << "готово"
            << ten(out) << lowEnds << "№ DEADBEEF";
    }

    void relayRefresh()
    {
        QFETCH(uint, serial);
        QFETCH(int, commanded);
        QFETCH(int, ready);
        QFETCH(uint, inRange);
        QFETCH(uint, lowBattery);
        QFETCH(uint, slot2Serial);
        QFETCH(QString, serialText);
        QFETCH(QString, commandedText);
        QFETCH(QString, readyText);
        QFETCH(QStringList, inRangeTexts);
        QFETCH(QStringList, batteryTexts);
        QFETCH(QString, slot2Text);
        Block b;
        // The ids written are 300 relay serial, 301 commanded state, 303 range bits, 304 battery
        // bits, 307 the serial shown in slot 2's row and 315 readiness. Slot 1 is never written,
        // so its row 5 must keep the dashes.
        b.put<uint32_t>(300, serial);
        b.put<uint8_t>(301, uint8_t(commanded));
        b.put<uint32_t>(303, inRange);
        b.put<uint32_t>(304, lowBattery);
        b.put<uint32_t>(307, slot2Serial);
        b.put<uint8_t>(315, uint8_t(ready));
        IntNrfStateWidget w(&b.mutex, b.block.get(), nullptr);
        w.dataChanged(StateRadioRelays);
        QCOMPARE(relaySerial(&w), serialText);
        QCOMPARE(relayCommanded(&w), commandedText);
        QCOMPARE(relayReady(&w), readyText);
        QStringList range;
        QStringList battery;
        // Slot j occupies row 4 + j, with range in column 2 and battery in column 3.
        for (int j = 0; j < 10; ++j) {
            range << cell(&w, 4 + j, 2);
            battery << cell(&w, 4 + j, 3);
        }
        QCOMPARE(range, inRangeTexts);
        QCOMPARE(battery, batteryTexts);
        QCOMPARE(cell(&w, 6, 1), slot2Text);
        QCOMPARE(cell(&w, 5, 1), QStringLiteral("--------"));
    }

    // Values the relay does not define keep the last text shown.
    void actualStateSequence()
    {
        Block b;
        IntNrfStateWidget w(&b.mutex, b.block.get(), nullptr);
        QStringList shown;
        // Trace: the first 2 leaves the constructor's dashes, 0 gives off and the next 2 repeats
        // it, 255 gives unknown, and 1 gives on, which 3 then keeps.
        for (uint8_t state : {2, 0, 2, 255, 7, 1, 3}) {
            b.put<uint8_t>(302, state);
            w.dataChanged(StateRadioRelays);
            shown << relayActual(&w);
        }
        QCOMPARE(shown, (QStringList{"---", "выключено", "выключено", "неизвестно", "неизвестно", "включено",
                                     "включено"}));
    }

    // Each button is registered in the widget's order, before its own links,
    // so the lock comes first; each leads to its own signal.
    void buttonsRegisteredInOrder()
    {
        Block b;
        QList<QAbstractButton *> registered;
        QStringList events;
        // The constructor calls reg for each button. Connecting "lock" here, before the widget
        // wires the button, makes it run first, since Qt runs the slots of one signal in
        // connection order.
        auto reg = [&](QAbstractButton *button) {
            registered << button;
            connect(button, &QAbstractButton::clicked, this, [&events] { events << "lock"; });
        };
        IntNrfStateWidget w(&b.mutex, b.block.get(), reg);
        QCOMPARE(registered.size(), IntNrfStateWidget::ButtonCount);

        QStringList texts;
        for (QAbstractButton *button : registered)
            texts << button->text();
        QStringList expected{"Добавить", "Удалить", "Вкл.", "Выкл."};
        for (int j = 0; j < 10; ++j)
            expected << "Добавить" << "Удалить";
        QCOMPARE(texts, expected);
        // Every button the widget has is registered, and each once.
        QCOMPARE(w.findChildren<QPushButton *>().size(), 24);
        QCOMPARE(QSet<QAbstractButton *>(registered.begin(), registered.end()).size(), 24);

        connect(&w, &IntNrfStateWidget::releyEnable, this, [&events](bool v) { events << QStringLiteral("on ") + boolText(v); });
        connect(&w, &IntNrfStateWidget::relayDisable, this, [&events](bool v) { events << QStringLiteral("off ") + boolText(v); });
        connect(&w, &IntNrfStateWidget::addInternalReley, this,
                [&events](bool v) { events << QStringLiteral("relay add ") + boolText(v); });
        connect(&w, &IntNrfStateWidget::removeInternalReley, this,
                [&events](bool v) { events << QStringLiteral("relay remove ") + boolText(v); });
        connect(&w, &IntNrfStateWidget::addBeacon, this, [&events](int n) { events << QStringLiteral("tag add %1").arg(n); });
        connect(&w, &IntNrfStateWidget::removeBeacon, this,
                [&events](int n) { events << QStringLiteral("tag remove %1").arg(n); });

        QStringList want;
        // Button i maps to one signal: 0 and 1 relay add and remove, 2 and 3 on and off, then a
        // pair per slot, with even i add and odd i remove. Trace: i = 7 is slot (7 - 4) / 2 = 1
        // and is odd, so it gives "tag remove 1".
        for (int i = 0; i < 24; ++i) {
            events.clear();
            registered[i]->click();
            // The relay's enrolment travels through the event loop.
            if (i < 2)
                QCOMPARE(events, QStringList{"lock"});
            // Lets queued signals arrive before the log is checked. Every bool signal here is
            // expected to carry false.
            QCoreApplication::processEvents();
            const QStringList paths{"relay add false", "relay remove false", "on false", "off false"};
            const QString path = i < 4 ? paths[i]
                                       : QStringLiteral("tag %1 %2").arg(i % 2 ? "remove" : "add").arg((i - 4) / 2);
            QCOMPARE(events, (QStringList{"lock", path}));
        }
    }

    // ---- LoRa sensors ----

    // The constructor fills the labels with its own texts; the refresh with others.
    void constructorAndRefreshTexts()
    {
        Block b;
        // The gateway byte sits at 1520, then five values per sensor start at 1521 + 5n:
        // temperature float, event bits, signal byte, minutes since last contact and battery
        // percent. Sensor index 2 therefore starts at 1531.
        b.put<uint8_t>(1520, 1);
        // Sensor 3 (index 2): 23.456 degrees, closure and tear-off on, axis Y.
        b.put<float>(1531, 23.456f);
        // 0x01 | 0x10 | (2 << 5) is 0x51. Bits 0 and 4 light closure and tear-off, and bits 5 and
        // 6 carry axis number 2.
        b.put<uint8_t>(1532, uint8_t(0x01 | 0x10 | (2 << 5)));
        b.put<uint8_t>(1533, 80);
        b.put<uint8_t>(1534, 12);
        b.put<uint8_t>(1535, 87);
        lorasensstatewidget w(&b.mutex, b.block.get(), true);

        QCOMPARE(cell(&w, 0, 0), QStringLiteral("Состояние радиошлюза: "));
        QCOMPARE(cell(&w, 0, 1), QStringLiteral("Неизвестно"));
        // The heading of sensor index 2 is layout item 15, and it numbers sensors from 1.
        auto *heading = qobject_cast<QLabel *>(w.layout()->itemAt(1 + 7 * 2)->widget());
        QVERIFY(heading);
        QCOMPARE(heading->text(), QStringLiteral("<b>Датчик 3</b>"));
        // The reset button is the last item of the top layout.
        auto *reset = qobject_cast<QPushButton *>(w.layout()->itemAt(w.layout()->count() - 1)->widget());
        QVERIFY(reset);
        QCOMPARE(reset->text(), QStringLiteral("Сбросить тревоги датчиков"));

        // The constructor already reads the block: temperature with three decimals, signal 80 -
        // 139 = -59, and a caption of its own for the closure input. The refresh rounds the
        // temperature to two decimals and renames that caption.
        const QStringList before{"Температура: 23.456", "Уровень сигнала, дБм: -59", "Последняя связь 12 минут назад",
                                 "Заряд батареи: 87%", "Датчик Холла 1: 0", "Датчик Холла 2: 0",
                                 "Вскрытие корпуса: 0", "Внешний датчик замыкания: 1", "Датчик отрыва: 1",
                                 "Идентификатор рабочей оси акселерометра: Ось Y (2)"};
        const QStringList after{"Температура: 23.46", "Уровень сигнала, дБм: -59", "Последняя связь 12 минут назад",
                                "Заряд батареи: 87%", "Датчик Холла 1: 0", "Датчик Холла 2: 0",
                                "Вскрытие корпуса: 0", "Внешний геркон: 1", "Датчик отрыва: 1",
                                "Идентификатор рабочей оси акселерометра: Ось Y (2)"};
        auto sensor = [&w](int n) {
            QStringList texts;
            for (int l = Temperature; l <= Axis; ++l)
                texts << lora(&w, n, LoraLabel(l));
            return texts;
        };
        QCOMPARE(sensor(2), before);

        // A tag update leaves both the sensor texts and the gateway row as the constructor set
        // them.
        w.dataChanged(StateRadioTags);
        QCOMPARE(sensor(2), before);
        QCOMPARE(cell(&w, 0, 1), QStringLiteral("Неизвестно"));

        w.dataChanged(StateLoraSensors);
        QCOMPARE(sensor(2), after);
        QCOMPARE(cell(&w, 0, 1), QStringLiteral("На связи"));
        // An untouched sensor reads the zeroed block.
        QCOMPARE(lora(&w, 9, Temperature), QStringLiteral("Температура: 0"));
        // A zero signal byte reads as 0 - 139.
        QCOMPARE(lora(&w, 9, Signal), QStringLiteral("Уровень сигнала, дБм: -139"));
        QCOMPARE(lora(&w, 9, Axis), QStringLiteral("Идентификатор рабочей оси акселерометра: Ось не определена (0)"));
    }

    void noGatewayRow()
    {
        Block b;
        lorasensstatewidget w(&b.mutex, b.block.get(), false);
        // Without the gateway row, sensor 1's heading becomes item 0.
        auto *heading = qobject_cast<QLabel *>(w.layout()->itemAt(0)->widget());
        QVERIFY(heading);
        QCOMPARE(heading->text(), QStringLiteral("<b>Датчик 1</b>"));
        w.dataChanged(StateLoraSensors);
        // Ten sensors of seven rows each plus the reset button; the refresh does not add a gateway
        // row.
        QCOMPARE(w.layout()->count(), 1 + 7 * 10);
    }

    void temperature_data()
    {
        QTest::addColumn<float>("t");
        QTest::addColumn<QString>("text");
        const float inf = std::numeric_limits<float>::infinity();
        QTest::newRow("23.456") << 23.456f << "Температура: 23.46";
        QTest::newRow("149.99") << 149.99f << "Температура: 149.99";
        // 150.0 and 150.0009 read as an open sensor, and -150.0 and -149.9995 as a short. 150.002
        // falls outside and is shown as 150 once rounded to two decimals with trailing zeros
        // dropped.
        QTest::newRow("150.0") << 150.0f << "Температура: обрыв датчика температуры";
        QTest::newRow("150.0009") << 150.0009f << "Температура: обрыв датчика температуры";
        QTest::newRow("150.002") << 150.002f << "Температура: 150";
        QTest::newRow("-150.0") << -150.0f << "Температура: КЗ датчика температуры";
        QTest::newRow("-149.9995") << -149.9995f << "Температура: КЗ датчика температуры";
        QTest::newRow("-150.002") << -150.002f << "Температура: -150";
        // -0.004 rounds to 0 with no minus sign, and -18.125 shows as -18.12.
        QTest::newRow("-0.004") << -0.004f << "Температура: 0";
        QTest::newRow("-18.125") << -18.125f << "Температура: -18.12";
        // Non-finite and huge values are printed rather than replaced: nan, inf, and exponent form
        // for 3e38 and -2.5e7.
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << "Температура: nan";
        QTest::newRow("+inf") << inf << "Температура: inf";
        QTest::newRow("-inf") << -inf << "Температура: -inf";
        QTest::newRow("3e38") << 3e38f << "Температура: 3e+38";
        QTest::newRow("-2.5e7") << -2.5e7f << "Температура: -2.5e+07";
    }

    // Whatever the terminal sends, no conversion is undefined (the sanitized
    // build would report it).
    void temperature()
    {
        QFETCH(float, t);
        QFETCH(QString, text);
        Block b;
        // 1566 is the temperature of sensor 9, since 1521 + 5 * 9 = 1566.
        b.put<float>(1566, t);
        lorasensstatewidget w(&b.mutex, b.block.get(), true);
        w.dataChanged(StateLoraSensors);
        QCOMPARE(lora(&w, 9, Temperature), text);
    }

    void gateway_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        // Every value past 1 that is tried, 2 and 255, shows the disabled text.
        QTest::newRow("0") << 0 << "Не на связи";
        QTest::newRow("1") << 1 << "На связи";
        QTest::newRow("2") << 2 << "Отключен в настрйоках";
        QTest::newRow("255") << 255 << "Отключен в настрйоках";
    }

    void gateway()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        Block b;
        b.put<uint8_t>(1520, uint8_t(value));
        lorasensstatewidget w(&b.mutex, b.block.get(), true);
        // The gateway row stays unknown until the first StateLoraSensors update.
        QCOMPARE(cell(&w, 0, 1), QStringLiteral("Неизвестно"));
        w.dataChanged(StateLoraSensors);
        QCOMPARE(cell(&w, 0, 1), text);
    }

    void alarmBits_data()
    {
        QTest::addColumn<int>("events");
        QTest::addColumn<QStringList>("bits");  // closure, Hall 1, Hall 2, case, tear-off
        QTest::addColumn<QString>("axis");
        // 0x62 sets bits 1, 5 and 6, so Hall 1 reads 1 and the axis is 3. 0x20 alone gives axis 1.
        // 0x9F sets bits 0 to 4, all five inputs, plus bit 7, which shows nowhere, so the axis
        // reads as undefined.
        QTest::newRow("bits 1, 5, 6") << 0x62 << QStringList{"0", "1", "0", "0", "0"} << "Ось Z (3)";
        QTest::newRow("0") << 0 << QStringList{"0", "0", "0", "0", "0"} << "Ось не определена (0)";
        QTest::newRow("bit 5") << 0x20 << QStringList{"0", "0", "0", "0", "0"} << "Ось X (1)";
        QTest::newRow("bits 0-4, 7") << 0x9F << QStringList{"1", "1", "1", "1", "1"} << "Ось не определена (0)";
    }

    void alarmBits()
    {
        QFETCH(int, events);
        QFETCH(QStringList, bits);
        QFETCH(QString, axis);
        Block b;
        // 1522 is the event byte of sensor 0. After the refresh, the closure row carries the
        // refresh's caption.
        b.put<uint8_t>(1522, uint8_t(events));
        lorasensstatewidget w(&b.mutex, b.block.get(), true);
        w.dataChanged(StateLoraSensors);
        QCOMPARE(lora(&w, 0, Closure), QStringLiteral("Внешний геркон: ") + bits[0]);
        QCOMPARE(lora(&w, 0, Hall1), QStringLiteral("Датчик Холла 1: ") + bits[1]);
        QCOMPARE(lora(&w, 0, Hall2), QStringLiteral("Датчик Холла 2: ") + bits[2]);
        QCOMPARE(lora(&w, 0, CaseOpen), QStringLiteral("Вскрытие корпуса: ") + bits[3]);
        QCOMPARE(lora(&w, 0, TearOff), QStringLiteral("Датчик отрыва: ") + bits[4]);
        QCOMPARE(lora(&w, 0, Axis), QStringLiteral("Идентификатор рабочей оси акселерометра: ") + axis);
    }

    void signalLevel_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("text");
        QTest::newRow("80") << 80 << "Уровень сигнала, дБм: -59";
        QTest::newRow("0") << 0 << "Уровень сигнала, дБм: -139";
        // The byte is shown as byte - 139 dBm, so 255 gives 116.
        QTest::newRow("255") << 255 << "Уровень сигнала, дБм: 116";
    }

    void signalLevel()
    {
        QFETCH(int, byte);
        QFETCH(QString, text);
        Block b;
        b.put<uint8_t>(1528, uint8_t(byte));
        lorasensstatewidget w(&b.mutex, b.block.get(), true);
        // The constructor already shows the signal, and the refresh gives the same text.
        QCOMPARE(lora(&w, 1, Signal), text);
        w.dataChanged(StateLoraSensors);
        QCOMPARE(lora(&w, 1, Signal), text);
    }

    void resetButtonAsksForTheReset()
    {
        Block b;
        lorasensstatewidget w(&b.mutex, b.block.get(), true);
        QSignalSpy reset(&w, &lorasensstatewidget::ResetAlarmsCmd);
        // One click on the widget's first QPushButton child, the reset button here, must emit
        // ResetAlarmsCmd exactly once.
        w.findChild<QPushButton *>()->click();
        QCOMPARE(reset.size(), 1);
    }
};

// QTEST_MAIN creates the application object the widgets need and runs each private slot, with each
// _data slot supplying its test's rows. The moc include is required because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(TstStateWidgets)
#include "tst_statewidgets.moc"
