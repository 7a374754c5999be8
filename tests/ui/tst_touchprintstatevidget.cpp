// The TouchPrint recorder view over a test data model that knows state
// parameters 1699 to 1735: its groups and grid, link states, the relay bit
// table, and rows that share one record changing together.
#include "state/touchprintstatevidget.h"

#include "csystemdataobj.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMutex>
#include <QtTest>

#include <cstring>

namespace {

// Answers 1699..1735 from a buffer of its own, with the widths the recorder's
// presenters read; every other id as the dictionary does.
class RecorderData : public CSystemDataObj {
public:
    // Gives ids 1699 to 1735 (37 records) consecutive slices of `buffer`. Type 1 takes 1 byte,
    // type 2 takes 2 bytes and every other type takes 4 bytes. Each record is named "P<id>", which
    // the view shows as "P<id>:" where it uses the record's name.
    RecorderData()
    {
        int offset = 0;
        for (uint16_t id = 1699; id <= 1735; ++id) {
            SensInfo_t r;
            r.dataType = typeOf(id);
            r.size = r.dataType == 1 ? 1 : r.dataType == 2 ? 2 : 4;
            r.storage = buffer + offset;
            r.name = QStringLiteral("P%1").arg(id);
            offset += r.size;
            records.insert(id, r);
        }
    }
    // Ids outside 1699 to 1735 fall back to the base data object, so the view still gets a record
    // for them.
    void getSensData(uint16_t id, bool &ok, SensInfo_t &record) const override
    {
        const auto it = records.constFind(id);
        if (it == records.constEnd()) {
            CSystemDataObj::getSensData(id, ok, record);
            return;
        }
        ok = true;
        record = *it;
    }
    // Checks that T's size matches the record's width before copying. records.value() returns a
    // copy, but its storage pointer still points into `buffer`.
    template <typename T>
    void put(uint16_t id, T v)
    {
        QCOMPARE(int(records.value(id).size), int(sizeof(T)));
        std::memcpy(records.value(id).storage, &v, sizeof(T));
    }

    // Type code for each id. 1733 is type 3 and gets 4 bytes, like type 4.
    static uint8_t typeOf(uint16_t id)
    {
        if (id == 1699 || id == 1706 || (id >= 1730 && id <= 1732))
            return 1;
        if ((id >= 1713 && id <= 1719) || id == 1726 || id == 1729)
            return 2;
        if (id == 1733)
            return 3;
        return 4;
    }

    QMap<uint16_t, SensInfo_t> records;
    // 37 × 4 bytes is enough for every record at its largest width. Zero-filled, so values not
    // written read as 0.
    uint8_t buffer[37 * 4] = {};
};

} // namespace

class TstTouchPrintStateVidget : public QObject {
    Q_OBJECT
private slots:
    void groupsAndGrid()
    {
        RecorderData data;
        QMutex mutex;
        TouchPrintStateVidget view(&mutex, &data, StateTouchPrint);
        auto *grid = qobject_cast<QGridLayout *>(view.layout());
        QVERIFY(grid);
        // Eight direct child group boxes. Group i sits at grid row i / 2, column i % 2, so group 7
        // (alarms) is at (3, 1).
        const QList<QGroupBox *> boxes = view.findChildren<QGroupBox *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(boxes.size(), 8);
        const QStringList titles{"Основное", "Конфигурация датчиков", "Датчики", "Холодильная установка",
                                 "Отсек №1", "Отсек №2", "DSR", "Тревоги ХОУ"};
        // Row counts per group. Each box layout holds these rows plus one stretch.
        const QList<int> rows{3, 6, 6, 4, 3, 3, 34, 16};
        for (int i = 0; i < 8; ++i) {
            QGroupBox *box = qobject_cast<QGroupBox *>(grid->itemAtPosition(i / 2, i % 2)->widget());
            QVERIFY(box);
            QCOMPARE(box->title(), titles[i]);
            // The rows, then the stretch.
            QCOMPARE(box->layout()->count(), rows[i] + 1);
        }
    }

    void linkState_data()
    {
        QTest::addColumn<int>("link");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "Не найден";
        QTest::newRow("1") << 1 << "Найден";
        QTest::newRow("2") << 2 << "Отключен в настройках";
        QTest::newRow("7") << 7 << "Неизвестное значение (7)";
    }

    void linkState()
    {
        QFETCH(int, link);
        QFETCH(QString, text);
        RecorderData data;
        QMutex mutex;
        TouchPrintStateVidget view(&mutex, &data, StateTouchPrint);
        data.put<uint8_t>(1699, uint8_t(link));
        QLabel *value = valueLabel(view, 0, 0);
        // The value shows "---" until the view's own group is updated. An update for another group
        // (StateRadioTags) leaves it unchanged.
        QCOMPARE(value->text(), QStringLiteral("---"));
        view.dataChanged(StateRadioTags);
        QCOMPARE(value->text(), QStringLiteral("---"));
        view.dataChanged(StateTouchPrint);
        QCOMPARE(value->text(), text);
        QCOMPARE(nameLabel(view, 0, 0)->text(), QStringLiteral("P1699:"));
    }

    // Relay n shows its own bit of the relay word.
    void relayBits_data()
    {
        QTest::addColumn<int>("relay");
        QTest::addColumn<int>("bit");
        // bits[n - 1] is the bit of parameter 1733 that relay n shows. For example, relay 1 reads
        // bit 2 and relay 10 reads bit 18.
        const int bits[19] = {2, 5, 6, 3, 4, 0, 7, 8, 1, 18, 14, 15, 16, 13, 12, 11, 17, 10, 9};
        for (int n = 1; n <= 19; ++n)
            QTest::newRow(qPrintable(QStringLiteral("relay %1").arg(n))) << n << bits[n - 1];
    }

    void relayBits()
    {
        QFETCH(int, relay);
        QFETCH(int, bit);
        RecorderData data;
        QMutex mutex;
        TouchPrintStateVidget view(&mutex, &data, StateTouchPrint);
        // Sets only the relay's own bit. The relay rows are DSR rows 15 to 33, and exactly one of
        // them may show "1".
        data.put<uint32_t>(1733, uint32_t(1) << bit);
        view.dataChanged(StateTouchPrint);
        QStringList shown;
        for (int r = 0; r < 19; ++r) {
            QCOMPARE(nameLabel(view, 6, 15 + r)->text(), QStringLiteral("relay %1:").arg(r + 1));
            shown << valueLabel(view, 6, 15 + r)->text();
        }
        QCOMPARE(shown.indexOf(QStringLiteral("1")), relay - 1);
        QCOMPARE(shown.count(QStringLiteral("0")), 18);
    }

    // The input, relay and alarm rows each read one shared word: one update
    // changes all of them.
    void sharedWordsChangeTogether()
    {
        RecorderData data;
        QMutex mutex;
        TouchPrintStateVidget view(&mutex, &data, StateTouchPrint);
        // All bits are set in the three shared words. DSR rows 0 to 12 and 15 to 33 must then show
        // "1" and every alarm row "Тревога!". Clearing the words must turn all of them to "0" and
        // "Норма".
        data.put<uint16_t>(1729, 0xFFFF);
        data.put<uint32_t>(1733, 0xFFFFFFFFu);
        data.put<uint16_t>(1726, 0xFFFF);
        view.dataChanged(StateTouchPrint);
        for (int r = 0; r < 13; ++r)
            QCOMPARE(valueLabel(view, 6, r)->text(), QStringLiteral("1"));
        for (int r = 15; r < 34; ++r)
            QCOMPARE(valueLabel(view, 6, r)->text(), QStringLiteral("1"));
        for (int r = 0; r < 16; ++r)
            QCOMPARE(valueLabel(view, 7, r)->text(), QStringLiteral("Тревога!"));
        QCOMPARE(nameLabel(view, 6, 1)->text(), QStringLiteral("DIACC vehicle running:"));
        QCOMPARE(nameLabel(view, 7, 5)->text(),
                 QStringLiteral("ALM_ST2  Неисправность датчика температуры во 2-м отсеке:"));

        data.put<uint16_t>(1729, 0);
        data.put<uint32_t>(1733, 0);
        data.put<uint16_t>(1726, 0);
        view.dataChanged(StateTouchPrint);
        for (int r = 0; r < 13; ++r)
            QCOMPARE(valueLabel(view, 6, r)->text(), QStringLiteral("0"));
        for (int r = 15; r < 34; ++r)
            QCOMPARE(valueLabel(view, 6, r)->text(), QStringLiteral("0"));
        for (int r = 0; r < 16; ++r)
            QCOMPARE(valueLabel(view, 7, r)->text(), QStringLiteral("Норма"));
    }

    // Input k's row reads (1699 + k, 1706 + k, 1706, 1712 + k) in that order,
    // as its configuration row reads 1712 + k.
    void sensorInputs_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<int>("config");
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("configText");
        // Each row sets the tested input's configuration code at 1712 + input and the bit byte at
        // 1706. Input 1 with code 5 shows 1700 = 1.5. Input 6 with code 6 shows 1712 = 6 + 20.5 =
        // 26.5. Input 3 reads bit 2, so 0x04 gives ON and 0x3B gives OFF. Input 5 reads 0x10,
        // giving OPEN. Code 0 shows "---".
        QTest::newRow("1 first value") << 1 << 5 << 0 << "P1700" << "1.5" << "TK NTC";
        QTest::newRow("6 second value") << 6 << 6 << 0 << "P1712" << "26.5" << "Humidity sensor";
        QTest::newRow("3 switch on") << 3 << 1 << 0x04 << "Switch 3" << "ON" << "Switch (ON/OFF)";
        QTest::newRow("3 another input's bit") << 3 << 1 << 0x3B << "Switch 3" << "OFF" << "Switch (ON/OFF)";
        QTest::newRow("5 door open") << 5 << 3 << 0x10 << "Open door 5" << "OPEN" << "Open door (OPEN/CLOSE)";
        QTest::newRow("2 disabled") << 2 << 0 << 0xFF << "Sensor 2" << "---" << "Disabled";
    }

    void sensorInputs()
    {
        QFETCH(int, input);
        QFETCH(int, config);
        QFETCH(int, bits);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, configText);
        RecorderData data;
        QMutex mutex;
        TouchPrintStateVidget view(&mutex, &data, StateTouchPrint);
        // Every input gets distinct values, k + 0.5 at 1699 + k and k + 20.5 at 1706 + k, so a row
        // reading another input's parameter would show a wrong number.
        for (uint16_t k = 1; k <= 6; ++k) {
            data.put<float>(uint16_t(1699 + k), k + 0.5f);
            data.put<float>(uint16_t(1706 + k), k + 20.5f);
            // The other inputs get code 7, so only the tested input uses the chosen configuration.
            data.put<uint16_t>(uint16_t(1712 + k), k == input ? uint16_t(config) : uint16_t(7));
        }
        data.put<uint8_t>(1706, uint8_t(bits));
        view.dataChanged(StateTouchPrint);
        QCOMPARE(nameLabel(view, 2, input - 1)->text(), name);
        QCOMPARE(valueLabel(view, 2, input - 1)->text(), value);
        QCOMPARE(valueLabel(view, 1, input - 1)->text(), configText);
        QCOMPARE(nameLabel(view, 1, input - 1)->text(), QStringLiteral("P%1:").arg(1712 + input));
    }

    void rawRowsShowTheirValue()
    {
        RecorderData data;
        QMutex mutex;
        TouchPrintStateVidget view(&mutex, &data, StateTouchPrint);
        // 1722 is shown as group 3's first row, and 1727 as group 4's second row.
        data.put<float>(1722, -18.5f);
        data.put<float>(1727, 3.25f);
        view.dataChanged(StateTouchPrint);
        QCOMPARE(valueLabel(view, 3, 0)->text(), QStringLiteral("-18.5"));
        QCOMPARE(nameLabel(view, 3, 0)->text(), QStringLiteral("P1722:"));
        QCOMPARE(valueLabel(view, 4, 1)->text(), QStringLiteral("3.25"));
    }

private:
    static QGroupBox *box(TouchPrintStateVidget &view, int group)
    {
        auto *grid = qobject_cast<QGridLayout *>(view.layout());
        return qobject_cast<QGroupBox *>(grid->itemAtPosition(group / 2, group % 2)->widget());
    }
    // The `row`-th item of the group's box layout is a line layout with the name label in column 0
    // and the value label in column 1. An out-of-range row or group is not checked for null.
    static QLabel *rowLabel(TouchPrintStateVidget &view, int group, int row, int column)
    {
        QLayout *line = box(view, group)->layout()->itemAt(row)->layout();
        return qobject_cast<QLabel *>(line->itemAt(column)->widget());
    }
    static QLabel *nameLabel(TouchPrintStateVidget &view, int group, int row) { return rowLabel(view, group, row, 0); }
    static QLabel *valueLabel(TouchPrintStateVidget &view, int group, int row) { return rowLabel(view, group, row, 1); }
};

QTEST_MAIN(TstTouchPrintStateVidget)
#include "tst_touchprintstatevidget.moc"
