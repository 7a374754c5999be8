// The scenario editor against the real dictionary and a device profile: what a stored record shows,
// what the user's choices store in bytes 0 to 14, and that nothing else of the settings moves.
#include "csystem.h"
#include "csystemdataobj.h"
#include "scenariotrigger.h"
#include "settings/action_dialog.h"
#include "settings/scenario_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QTimer>
#include <QtEndian>
#include <QtTest>

#include <cstring>

namespace {

// Copies the whole scenarios block, every record, so one snapshot can be compared byte for byte
// with a later one.
QByteArray area()
{
    return QByteArray(reinterpret_cast<const char *>(System.settings.scenarios), sizeof System.settings.scenarios);
}

// Returns `size` bytes of record n starting at offset `from`. The tests read either bytes 0 to 14
// (the trigger) or all 50 bytes of a record.
QByteArray record(int n, int from, int size)
{
    return QByteArray(reinterpret_cast<const char *>(System.settings.scenarios[n] + from), size);
}

// What the user does after the editor has loaded.
enum Action { NoAction, ChooseU8, ChooseText, ChooseChanged, UntickAnd, TickAnd, TypeValue };

// The editor's controls in the order it creates them.
struct Controls {
    // `w` is the editor or the frame that took its controls.
    explicit Controls(QWidget *w)
        : sensor1(w->findChild<QComboBox *>(QStringLiteral("sensor1"))),
          sensor2(w->findChild<QComboBox *>(QStringLiteral("sensor2"))),
          condition1(w->findChild<QComboBox *>(QStringLiteral("condition1"))),
          condition2(w->findChild<QComboBox *>(QStringLiteral("condition2"))),
          value1(w->findChild<QDoubleSpinBox *>(QStringLiteral("value1"))),
          value2(w->findChild<QDoubleSpinBox *>(QStringLiteral("value2"))),
          andBox(w->findChild<QCheckBox *>(QStringLiteral("andCase")))
    {
    }
    // Collects the item texts in list order, so comparing the result with a QStringList checks
    // both the entries and their order.
    static QStringList texts(const QComboBox *c)
    {
        QStringList list;
        for (int i = 0; i < c->count(); ++i)
            list << c->itemText(i);
        return list;
    }
    // The bytes the controls show, as the record should hold them.
    QByteArray shown() const
    {
        // The dashes item has no item data, and a list with no current item has none either. An
        // invalid QVariant gives 0 from toUInt, so both cases come out as sensor id 0.
        auto id = [](const QComboBox *c) { return uint16_t(c->currentData().toUInt()); };
        // Builds the 15-byte trigger in the order sensor 1, value 1, condition 1, И flag, sensor
        // 2, value 2, condition 2. Each value box's double is narrowed to float, which is how the
        // record holds it, so a comparison with the record is exact.
        return trigger(id(sensor1), float(value1->value()), uint8_t(condition1->currentData().toUInt()),
                       andBox->isChecked() ? 1 : 0, id(sensor2), float(value2->value()),
                       uint8_t(condition2->currentData().toUInt()));
    }
    // Every control whose change signal the tests watch: the four lists, the two value boxes and
    // the И box.
    QList<QObject *> all() const { return {sensor1, sensor2, condition1, condition2, value1, value2, andBox}; }

    QComboBox *sensor1, *sensor2, *condition1, *condition2;
    QDoubleSpinBox *value1, *value2;
    QCheckBox *andBox;
};

// Condition texts in item order. Their item data runs 0 to 3 with position: "Стали меньше" is 0,
// "Изменились" is 2 and "Стали равны" is 3, as the tests below rely on.
const QStringList FourConditions{"Стали меньше", "Стали больше", "Изменились", "Стали равны"};
// The first list entry, meaning no sensor. It carries no item data and is stored as sensor id 0.
const QString Dashes = QStringLiteral("---------------------------");

} // namespace

// Drives scenario_widget against the global System settings. init refills every scenario byte
// before each test, so a test can check that no byte outside the edited trigger moved.
class TstScenarioWidget : public QObject {
    Q_OBJECT

    CSystemDataObj *model = nullptr;
    // Shared with every editor built here. mutexFreeWhileControlsChange probes it from the signal
    // handlers.
    QMutex mutex;
    // The profile's counts and features, restored before every test that changes them.
    DeviceCapabilityCounts counts{};
    DeviceFeatureFlags features{};
    // The first u8, text and float sensors in the offered list, found once in initTestCase. u8Id
    // skips id 11, the "Режим работы" entry.
    uint16_t u8Id = 0;
    uint16_t textId = 0;
    uint16_t floatId = 0;
    // A sensor table id the device does not have and that is not a text sensor, so the editor's
    // list lacks it.
    uint16_t absentId = 0;
    // Snapshot of the scenarios area taken after a test writes its trigger and before the editor
    // is built.
    QByteArray before;

    // The caller owns the returned editor. Each test wraps it in a unique_ptr so it is destroyed
    // before the next test's init.
    scenario_widget *editor(uint8_t n = 2, uint8_t language = 0)
    {
        return new scenario_widget(&mutex, &System, model, language, n);
    }

    // Reads only the data type through the Russian info lookup. It stays 0 if the lookup does not
    // set it.
    static uint8_t typeOf(uint16_t id)
    {
        uint8_t type = 0;
        System.Get_sensor_info_rus(id, nullptr, nullptr, &type);
        return type;
    }

    // Every byte of the scenarios area but bytes 0 to 14 of record n is as it was before the test.
    void checkOnlyTriggerChanged(int n)
    {
        const QByteArray now = area();
        for (int i = 0; i < now.size(); ++i) {
            // Records are 50 bytes apart in the flat area. For example, i = 115 is record 2, byte
            // 15: it lies outside the trigger and is checked.
            const int rec = i / 50;
            if (rec == n && i % 50 < 15)
                continue;
            QVERIFY2(now[i] == before[i], qPrintable(QStringLiteral("byte %1 of record %2").arg(i % 50).arg(rec)));
        }
    }

private slots:
    // Builds one throwaway editor and scans its first sensor list in order, so each id found is
    // one the device really offers.
    void initTestCase()
    {
        model = new CSystemDataObj(this);
        model->setDevTypeAndLanguage(36, 0);
        counts = System.counts;
        features = System.features;
        std::unique_ptr<scenario_widget> probe(editor());
        const Controls c(probe.get());
        for (int i = 0; i < c.sensor1->count(); ++i) {
            const uint16_t id = uint16_t(c.sensor1->itemData(i).toUInt());
            const uint8_t type = typeOf(id);
            // Id 11 is excluded because it is the "Режим работы" item, not an ordinary u8 sensor.
            if (!u8Id && type == SENS_U8 && id != 11)
                u8Id = id;
            if (!textId && type == SENS_STRING)
                textId = id;
            if (!floatId && type == SENS_FLOAT)
                floatId = id;
        }
        // Walks the full sensor table, not the list, to find an id the editor cannot show.
        for (const SensorTableRow_t &row : CSystem::sensor_table) {
            if (!System.Is_sensor_present(row.id) && row.data_type != SENS_STRING) {
                absentId = row.id;
                break;
            }
        }
        QVERIFY(u8Id && textId && floatId && absentId);
        // Confirms the absent id really is missing from the list. Otherwise the "absent id" row
        // would test nothing.
        QCOMPARE(c.sensor1->findData(int(absentId)), -1);
    }

    void init()
    {
        // Tests may switch the language or change counts and features, so the profile is restored
        // before each test.
        model->setDevTypeAndLanguage(36, 0);
        System.counts = counts;
        System.features = features;
        auto *bytes = &System.settings.scenarios[0][0];
        for (size_t i = 0; i < sizeof System.settings.scenarios; ++i)
            bytes[i] = uint8_t(0x5A ^ i);
    }

    // Each row stores a trigger in record 2, applies one user action, then checks what the first
    // sensor, condition list and value box show and what bytes 0 to 14 hold. A value1Max of 99.99,
    // QDoubleSpinBox's default maximum, means the editor set no range.
    void loadAndEdit_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("shownSensor1");   // -1 no current item, 0 the dashes
        QTest::addColumn<QStringList>("conditions1");
        QTest::addColumn<bool>("value1Enabled");
        QTest::addColumn<double>("value1Max");
        QTest::addColumn<QByteArray>("expected");

        // With sensor 0 both conditions are stored as 0, while the value 5 stays in the record.
        QTest::newRow("sensor 0 shows the dashes") << trigger(0, 5, 3, 0, 0, 0, 1) << int(NoAction) << 0
                                                  << QStringList() << false << 99.99
                                                  << trigger(0, 5, 0, 0, 0, 0, 0);
        QTest::newRow("choosing a u8 sensor") << trigger(0, 0, 0, 0, 0, 0, 0) << int(ChooseU8) << int(u8Id)
                                              << FourConditions << true << 255.0
                                              << trigger(u8Id, 0, 0, 0, 0, 0, 0);
        QTest::newRow("u8 sensor with its condition") << trigger(u8Id, 17.5, 3, 0, 0, 0, 0) << int(NoAction)
                                                      << int(u8Id) << FourConditions << true << 255.0
                                                      << trigger(u8Id, 17.5, 3, 0, 0, 0, 0);
        // Choosing "Изменились" turns condition 1 into 2 and disables the box. The stored value 40
        // is left as it was.
        QTest::newRow("Изменились clears the value") << trigger(u8Id, 40, 1, 0, 0, 0, 0) << int(ChooseChanged)
                                                     << int(u8Id) << FourConditions << false << 255.0
                                                     << trigger(u8Id, 40, 2, 0, 0, 0, 0);
        QTest::newRow("a text sensor offers Изменились only")
                << trigger(0, 0, 0, 0, 0, 0, 0) << int(ChooseText) << int(textId) << QStringList{"Изменились"}
                << false << 99.99 << trigger(textId, 0, 2, 0, 0, 0, 0);
        // Unticking И zeroes the flag, sensor 2 and condition 2 but keeps value 2 (7) in the
        // record.
        QTest::newRow("unticking И") << trigger(u8Id, 1, 1, 1, u8Id, 7, 3) << int(UntickAnd) << int(u8Id)
                                      << FourConditions << true << 255.0 << trigger(u8Id, 1, 1, 0, 0, 7, 0);
        QTest::newRow("ticking И") << trigger(u8Id, 1, 1, 0, 0, 0, 0) << int(TickAnd) << int(u8Id)
                                    << FourConditions << true << 255.0 << trigger(u8Id, 1, 1, 1, 0, 0, 0);
        // 300 is above the u8 maximum of 255. It is clamped both when loaded from the record and
        // when typed.
        QTest::newRow("300 on a u8 sensor") << trigger(u8Id, 300, 0, 0, 0, 0, 0) << int(NoAction) << int(u8Id)
                                            << FourConditions << true << 255.0
                                            << trigger(u8Id, 255, 0, 0, 0, 0, 0);
        QTest::newRow("typed 300 on a u8 sensor") << trigger(u8Id, 3, 0, 0, 0, 0, 0) << int(TypeValue)
                                                  << int(u8Id) << FourConditions << true << 255.0
                                                  << trigger(u8Id, 255, 0, 0, 0, 0, 0);
        // The box keeps two decimals, so -12.345 is shown and stored as -12.35.
        QTest::newRow("a float value keeps two decimals") << trigger(floatId, -12.345f, 1, 0, 0, 0, 0)
                                                          << int(NoAction) << int(floatId) << FourConditions
                                                          << true << 4294967295.0
                                                          << trigger(floatId, -12.35f, 1, 0, 0, 0, 0);
        // An id not in the list leaves sensor 1 with no current item (-1). Sensor 0 and condition
        // 0 are stored, the value 2 survives, and the range is left at its default.
        QTest::newRow("an absent id and condition 7") << trigger(absentId, 2, 7, 0, 0, 0, 0) << int(NoAction)
                                                      << -1 << FourConditions << true << 99.99
                                                      << trigger(0, 2, 0, 0, 0, 0, 0);
        // Any nonzero И byte is read as ticked and written back as 1, so 9 becomes 1.
        QTest::newRow("the И flag stored as 1") << trigger(u8Id, 2, 0, 9, u8Id, 4, 1) << int(NoAction)
                                                 << int(u8Id) << FourConditions << true << 255.0
                                                 << trigger(u8Id, 2, 0, 1, u8Id, 4, 1);
        // An unknown second sensor id is stored as 0 with condition 2 reset to 0. Value 2 (4) is
        // kept.
        QTest::newRow("an unknown second sensor") << trigger(u8Id, 2, 0, 1, 0xFFF0, 4, 1) << int(NoAction)
                                                  << int(u8Id) << FourConditions << true << 255.0
                                                  << trigger(u8Id, 2, 0, 1, 0, 4, 0);
    }

    void loadAndEdit()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, action);
        QFETCH(int, shownSensor1);
        QFETCH(QStringList, conditions1);
        QFETCH(bool, value1Enabled);
        QFETCH(double, value1Max);
        QFETCH(QByteArray, expected);

        const int n = 2;
        // Only the 15 trigger bytes are written, so bytes 15 to 49 keep the init pattern.
        std::memcpy(System.settings.scenarios[n], stored.constData(), 15);
        // Taken after the trigger is written, so only the editor's own writes can differ from it.
        before = area();
        std::unique_ptr<scenario_widget> w(editor(n));
        Controls c(w.get());

        switch (Action(action)) {
        case NoAction:
            break;
        case ChooseU8:
            c.sensor1->setCurrentIndex(c.sensor1->findData(int(u8Id)));
            break;
        case ChooseText:
            c.sensor1->setCurrentIndex(c.sensor1->findData(int(textId)));
            break;
        case ChooseChanged:
            // Item data 2 is "Изменились". The box is expected to show no text at once.
            c.condition1->setCurrentIndex(c.condition1->findData(2));
            QCOMPARE(c.value1->text(), QString());
            break;
        case UntickAnd:
            c.andBox->setChecked(false);
            QVERIFY(!c.sensor2->isEnabled());
            QVERIFY(!c.condition2->isEnabled());
            QVERIFY(!c.value2->isEnabled());
            break;
        case TickAnd:
            c.andBox->setChecked(true);
            QVERIFY(c.sensor2->isEnabled());
            QCOMPARE(c.sensor2->currentText(), Dashes);
            break;
        case TypeValue:
            c.value1->setValue(300);
            break;
        }

        // Column code: 0 expects the dashes, a negative value expects no current item, anything
        // else is the sensor id.
        if (shownSensor1 == 0)
            QCOMPARE(c.sensor1->currentText(), Dashes);
        else if (shownSensor1 < 0)
            QCOMPARE(c.sensor1->currentIndex(), -1);
        else
            QCOMPARE(c.sensor1->currentData().toInt(), shownSensor1);
        QCOMPARE(Controls::texts(c.condition1), conditions1);
        QCOMPARE(c.value1->isEnabled(), value1Enabled);
        QCOMPARE(c.value1->maximum(), value1Max);
        // Compared as spaced hex so a failure prints readable bytes.
        QCOMPARE(record(n, 0, 15).toHex(' '), expected.toHex(' '));
        checkOnlyTriggerChanged(n);
    }

    // Choosing a sensor selects "Стали меньше" and stores condition 0 at once.
    void choosingSensorSelectsFirstCondition()
    {
        // Stores condition 3 ("Стали равны") on a float sensor, so the reset to "Стали меньше" is
        // visible.
        std::memcpy(System.settings.scenarios[0], trigger(floatId, 1, 3, 0, 0, 0, 0).constData(), 15);
        std::unique_ptr<scenario_widget> w(editor(0));
        Controls c(w.get());
        QCOMPARE(c.condition1->currentText(), QStringLiteral("Стали равны"));
        c.sensor1->setCurrentIndex(c.sensor1->findData(int(u8Id)));
        QCOMPARE(c.condition1->currentText(), QStringLiteral("Стали меньше"));
        // Byte 6 of the record is condition 1.
        QCOMPARE(int(System.settings.scenarios[0][6]), 0);
        // Bytes 0 and 1 hold sensor 1 as a little-endian 16-bit id.
        QCOMPARE(qFromLittleEndian<quint16>(System.settings.scenarios[0]), u8Id);
    }

    // The lists: dashes, "Режим работы", then the offered rows; both lists alike.
    void sensorLists_data()
    {
        QTest::addColumn<uint8_t>("language");
        QTest::newRow("Russian") << uint8_t(0);
        QTest::newRow("English") << uint8_t(1);
    }

    void sensorLists()
    {
        QFETCH(uint8_t, language);
        // The model's language is set to match the editor's, as the page does when it builds.
        model->setDevTypeAndLanguage(36, language);
        std::unique_ptr<scenario_widget> w(editor(0, language));
        Controls c(w.get());
        QCOMPARE(Controls::texts(c.sensor1), Controls::texts(c.sensor2));
        QCOMPARE(c.sensor1->findText(Dashes), c.sensor2->findText(Dashes));
        QVERIFY(!c.sensor1->itemData(c.sensor1->findText(Dashes)).isValid());
        // In both languages the item with id 11 carries the Russian text "Режим работы".
        QCOMPARE(c.sensor1->findData(11), c.sensor1->findText(QStringLiteral("Режим работы")));
        QVERIFY(c.sensor1->count() > 50);
        const char *name = nullptr;
        uint8_t *storage = nullptr;
        uint8_t type = 0;
        System.Get_sensor_info_eng(u8Id, &name, &storage, &type);
        const QString english = QString::fromLatin1(name);
        System.Get_sensor_info_rus(u8Id, &name);
        // Russian names are decoded as Windows-1251 and English ones as Latin-1, as the list must
        // show them.
        const QString russian = QTextCodec::codecForName("Windows-1251")->toUnicode(name);
        QCOMPARE(c.sensor1->itemText(c.sensor1->findData(int(u8Id))), language ? english : russian);
        // Guards the check above: if the two names were equal, it would not tell the languages
        // apart.
        QVERIFY(english != russian);
    }

    // While the editor loads, its cascade leaves the record alone; the one write at the end is what it shows.
    void loadWritesOnce()
    {
        const int n = 4;
        // The editor is built before the record is overwritten. Get_data therefore has to load new
        // values, and every control changes.
        std::unique_ptr<scenario_widget> w(editor(n));
        Controls c(w.get());
        std::memcpy(System.settings.scenarios[n], trigger(floatId, 3.25f, 1, 1, u8Id, 400, 3).constData(), 15);
        // The whole 50-byte record at load time. No change handler may see it altered while
        // Get_data cascades through the controls.
        const QByteArray loading = record(n, 0, 50);
        int emitted = 0;
        QStringList changed;
        for (QObject *o : c.all()) {
            if (auto *box = qobject_cast<QComboBox *>(o))
                connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, [&]() {
                    ++emitted;
                    if (record(n, 0, 50) != loading)
                        changed << QStringLiteral("list");
                });
            else if (auto *spin = qobject_cast<QDoubleSpinBox *>(o))
                connect(spin, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [&]() {
                    ++emitted;
                    if (record(n, 0, 50) != loading)
                        changed << QStringLiteral("value");
                });
            else
                connect(qobject_cast<QCheckBox *>(o), &QCheckBox::stateChanged, this, [&]() {
                    ++emitted;
                    if (record(n, 0, 50) != loading)
                        changed << QStringLiteral("И");
                });
        }
        w->Get_data();
        // More than three signals means the cascade really ran, so an empty `changed` list means
        // something.
        QVERIFY(emitted > 3);
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QLatin1Char(' '))));
        QCOMPARE(record(n, 0, 15).toHex(' '), c.shown().toHex(' '));
        // Value 2 was 400 on a u8 sensor. The single write at the end stores it clamped to 255.
        QCOMPARE(record(n, 0, 15).toHex(' '), trigger(floatId, 3.25f, 1, 1, u8Id, 255, 3).toHex(' '));
    }

    // No control changes while the data mutex is held: the editor takes it for each copy only.
    void mutexFreeWhileControlsChange()
    {
        std::memcpy(System.settings.scenarios[1], trigger(u8Id, 3, 1, 1, floatId, 2, 0).constData(), 15);
        std::unique_ptr<scenario_widget> w(editor(1));
        Controls c(w.get());
        int held = 0;
        int seen = 0;
        // QMutex is not recursive, so tryLock fails even on this thread while the editor holds the
        // lock. That failure is counted as held. On success the lock is released at once.
        auto probe = [&]() {
            ++seen;
            if (!mutex.tryLock()) {
                ++held;
                return;
            }
            mutex.unlock();
        };
        for (QObject *o : c.all()) {
            if (auto *box = qobject_cast<QComboBox *>(o))
                connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, probe);
            else if (auto *spin = qobject_cast<QDoubleSpinBox *>(o))
                connect(spin, qOverload<double>(&QDoubleSpinBox::valueChanged), this, probe);
            else
                connect(qobject_cast<QCheckBox *>(o), &QCheckBox::stateChanged, this, probe);
        }
        // A reload followed by edits to every kind of control, each of which must fire its signal
        // with the mutex free.
        w->Get_data();
        c.sensor1->setCurrentIndex(c.sensor1->findData(int(textId)));
        c.andBox->setChecked(false);
        c.andBox->setChecked(true);
        c.sensor2->setCurrentIndex(c.sensor2->findData(int(u8Id)));
        // By position: index 2 is "Изменились" for the u8 sensor just chosen.
        c.condition2->setCurrentIndex(2);
        c.value2->setValue(12);
        // More than eight signals shows the probe ran through all these changes.
        QVERIFY(seen > 8);
        QCOMPARE(held, 0);
    }

    // A scenario index past the device's count has no record: the editor shows the dashes and writes nothing.
    void scenarioPastTheCount()
    {
        // Indexes 0 to 2 remain valid, so index 3 is the first past the count.
        System.counts.scenarioCount = 3;
        before = area();
        std::unique_ptr<scenario_widget> w(editor(3));
        Controls c(w.get());
        c.sensor1->setCurrentIndex(c.sensor1->findData(int(u8Id)));
        c.andBox->setChecked(true);
        // Compares the whole area. Neither building the editor nor the edits may write any byte.
        QCOMPARE(area(), before);
    }

    // The value box's range follows the chosen sensor's data type; a stored value outside it is clamped, one
    // inside it is shown and stored as it is at the build, at a reload and in the other language.
    void rangeByDataType_data()
    {
        QTest::addColumn<int>("dataType");
        QTest::addColumn<float>("stored");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<float>("kept");

        QTest::newRow("u8") << int(SENS_U8) << 1000.0f << 0.0 << 255.0 << 255.0f;
        QTest::newRow("u16") << int(SENS_U16) << 70000.0f << 0.0 << 65535.0 << 65535.0f;
        QTest::newRow("u32") << int(SENS_U32) << 1000.0f << 0.0 << 4294967295.0 << 1000.0f;
        QTest::newRow("u32 below 0") << int(SENS_U32) << -3.0f << 0.0 << 4294967295.0 << 0.0f;
        QTest::newRow("float") << int(SENS_FLOAT) << -1000.5f << -4294967295.0 << 4294967295.0 << -1000.5f;
        QTest::newRow("flag byte") << int(SENS_BOOL) << 3.0f << 0.0 << 1.0 << 1.0f;
        QTest::newRow("u64 takes the u32 range") << int(SENS_U64) << 1000.0f << 0.0 << 4294967295.0 << 1000.0f;
    }

    void rangeByDataType()
    {
        QFETCH(int, dataType);
        QFETCH(float, stored);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(float, kept);

        // The first sensor of that data type the device offers.
        uint16_t id = 0;
        {
            std::unique_ptr<scenario_widget> probe(editor());
            const QComboBox *list = Controls(probe.get()).sensor1;
            // Takes the first offered id of the row's type, skipping the dashes (0) and "Режим
            // работы" (11).
            for (int i = 0; i < list->count() && !id; ++i) {
                const uint16_t candidate = uint16_t(list->itemData(i).toUInt());
                if (candidate && candidate != 11 && typeOf(candidate) == dataType)
                    id = candidate;
            }
        }
        QVERIFY2(id, "the device offers no sensor of this data type");

        const int n = 7;
        // Both halves use the same sensor and value with И ticked, so both boxes take the range.
        std::memcpy(System.settings.scenarios[n], trigger(id, stored, 1, 1, id, stored, 3).constData(), 15);
        const QByteArray expected = trigger(id, kept, 1, 1, id, kept, 3);
        auto check = [&](scenario_widget *w, const char *when) {
            const Controls c(w);
            for (QDoubleSpinBox *box : {c.value1, c.value2}) {
                QVERIFY2(box->minimum() == minimum && box->maximum() == maximum,
                         qPrintable(QStringLiteral("%1: %2 to %3").arg(when).arg(box->minimum()).arg(box->maximum())));
                // Compared as float because the record holds a float, so the box and the bytes
                // agree exactly.
                QVERIFY2(float(box->value()) == kept, qPrintable(QStringLiteral("%1: shows %2").arg(when).arg(box->value())));
            }
            QVERIFY2(record(n, 0, 15) == expected, qPrintable(QStringLiteral("%1: stored %2").arg(when).arg(
                                                            QString::fromLatin1(record(n, 0, 15).toHex(' ')))));
        };
        {
            std::unique_ptr<scenario_widget> w(editor(n));
            check(w.get(), "built");
            // A reload must leave the values and bytes as the build left them.
            w->Get_data();
            check(w.get(), "reloaded");
        }
        // The English build must read the same record without moving any byte.
        model->setDevTypeAndLanguage(36, 1);
        std::unique_ptr<scenario_widget> english(editor(n, 1));
        check(english.get(), "built in English");
    }

    // "Действие" opens the action dialog for the same record, modal and without a parent, and drops it after.
    void actionButtonOpensDialog()
    {
        System.features.set(9, 1);
        // Cleared so that the dialog's write of 1 to byte 46 can be seen.
        System.settings.scenarios[5][46] = 0;
        std::unique_ptr<scenario_widget> w(editor(5));
        QString title;
        bool modal = false;
        // Preset to the editor, so a null result proves the dialog had no parent.
        QWidget *parent = w.get();
        // Queued before the click, so it runs while the modal dialog is up. It reads the dialog,
        // ticks the first group box and presses Ok.
        QTimer::singleShot(0, this, [&]() {
            auto *d = qobject_cast<action_dialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            title = d->windowTitle();
            modal = d->isModal();
            parent = d->parentWidget();
            const auto boxes = d->findChild<QWidget *>(QStringLiteral("groups"))->findChildren<QCheckBox *>(QString(), Qt::FindDirectChildrenOnly);
            boxes.value(0)->setChecked(true);   // "Вспышка поворотников"
            for (QPushButton *b : d->findChildren<QPushButton *>()) {
                if (b->text() == QStringLiteral("Ok"))
                    b->click();
            }
        });
        w->findChild<QPushButton *>()->click();
        // The title numbers scenarios from 1, so record 5 is "Настройки сценария 6".
        QCOMPARE(title, QStringLiteral("Настройки сценария 6"));
        QVERIFY(modal);
        QCOMPARE(parent, nullptr);
        QCOMPARE(int(System.settings.scenarios[5][46]), 1);
        // After Ok the dialog must be gone, not merely hidden.
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<action_dialog *>(top));
    }
};

QTEST_MAIN(TstScenarioWidget)
#include "tst_scenario_widget.moc"
