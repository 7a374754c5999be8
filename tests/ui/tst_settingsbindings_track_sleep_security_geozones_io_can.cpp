// Every editor of the track, power saving, security, geozone, inputs and outputs and CAN settings pages is bound
// to its own setting, index and bytes: each row shows the value seeded into its own bytes, and an edit through
// its widget changes those bytes and nothing else in the data block.
#include "bindingtable.h"
#include "csystemdataobj.h"
#include "pagefixture.h"
#include "settings/cansettingspage.h"
#include "settings/geozonesettingspage.h"
#include "settings/iosettingspage.h"
#include "settings/securitysettingspage.h"
#include "settings/sleepsettingspage.h"
#include "settings/tracksettingspage.h"

#include <QMutex>
#include <QTreeView>
#include <QtTest>

using namespace bindings;

// Stands in for the main window: its reload signal and the enrolment slots the pages' buttons reach.
class EnrolmentWindow : public ReloadSource {
    Q_OBJECT
public slots:
    void add_key() {}
    void add_temp_sensor() {}
};

namespace {

// Fills %1 with the one-based number: index 0 gives "… 1". The loops below pass their zero-based
// element index.
QString numbered(const char *pattern, int i)
{
    return QString::fromUtf8(pattern).arg(i + 1);
}

// Rows follow the page's order, not setting id order, which is why 3107 comes before 3106. Each
// row gives the label, setting id, element index, byte offset, byte count, editor shape and, where
// given, the range.
Table trackTable(bool inertial)
{
    // The first three rows share element 0 of 3101 and split its bytes at offsets 0–1, 2–3 and 4,
    // so an edit of one must leave the other two as seeded.
    Table t{
        {"Записывать трек по времени, сек:", 3101, 0, 0, 2, Shape::Both, 1, 65535},
        {"Записывать трек по расстоянию, м:", 3101, 0, 2, 2, Shape::Both, 1, 65535},
        {"Записывать трек по курсу, °:", 3101, 0, 4, 1, Shape::Both, 1, 255},
        {"Фильтровать трек при остановках", 3102, 0, 0, 1, Shape::Check, 0, 1},
        {"Фильтровать трек по HDOP:", 3104, 0, 0, 1, Shape::Both, 1, 255},
    };
    // Without the inertial feature the row is left out, so its byte falls under the
    // untouched-bytes check.
    if (inertial)
        t << Binding{"Использовать инерциальную навигацию", 3103, 0, 0, 1, Shape::Check, 0, 1};
    t << Binding{"Сбрасывать одометр на стоянках", 3105, 0, 0, 1, Shape::Check, 0, 1}
      << Binding{"Считать пробег только при включенном зажигании", 3107, 0, 0, 1, Shape::Check, 0, 1}
      << Binding{"Запоминать последние координаты", 3106, 0, 0, 1, Shape::Check, 0, 1};
    return t;
}

// All rows but the CAN wake flag live in element 0 of 3201, at offsets 0, 1, 2–3, 4, 5, 6 and 7–8.
// The rows at offsets 1 and 6 are present only with the accelerometer flag.
Table sleepTable(bool accelerometer, bool can)
{
    Table t{{"Засыпать после выключения зажигания через, мин:", 3201, 0, 0, 1, Shape::Both, 1, 255}};
    if (accelerometer)
        t << Binding{"Засыпать после остановки через, мин:", 3201, 0, 1, 1, Shape::Both, 1, 255};
    t << Binding{"Засыпать после пробуждения через, мин:", 3201, 0, 2, 2, Shape::Both, 1, 65535}
      << Binding{"Засыпать при выполнении всех выбранных условий", 3201, 0, 4, 1, Shape::Check, 0, 1}
      << Binding{"Просыпаться по включению зажигания", 3201, 0, 5, 1, Shape::Check, 0, 1};
    if (accelerometer)
        t << Binding{"Просыпаться по движению", 3201, 0, 6, 1, Shape::Check, 0, 1};
    t << Binding{"Просыпаться по времени, мин:", 3201, 0, 7, 2, Shape::Both, 1, 65535};
    // The CAN wake flag is a separate setting, 3202, and gets a row only when the CAN flag is set.
    if (can)
        t << Binding{"Просыпаться по активности на CAN-шине", 3202, 0, 0, 1, Shape::Check, 0, 1};
    return t;
}

// The four-digit pin in 3251 comes after its enable flag in 3252. Phones take 12 bytes in 3253 and
// keys 8 bytes in 3254, one element per index.
Table securityTable(bool authorisation, int phones, int keys)
{
    Table t{
        {"Защитить устройство пин-кодом при использовании USB, Bluetooth, SMS-команд:", 3252, 0, 0, 1, Shape::Check,
         0, 1},
        {"Пин-код доступа к устройству:", 3251, 0, 0, 4, Shape::Digits},
    };
    // Without authorisation the phone and key counts are ignored, however large they are.
    if (!authorisation)
        return t;
    for (int i = 0; i < phones; ++i)
        t << Binding{numbered("Авторизованные телефоны / Номер телефона %1:", i), 3253, uint16_t(i), 0, 12,
                     Shape::Phone};
    for (int i = 0; i < keys; ++i)
        t << Binding{numbered("Авторизованные ключи / Ключ %1", i), 3254, uint16_t(i), 0, 8, Shape::Hex};
    return t;
}

// Each zone is one 12-byte element of 3301: latitude float at 0, longitude float at 4 and radius
// at 8. So zones = 50 gives 150 rows.
Table geozoneTable(int zones)
{
    Table t;
    for (int i = 0; i < zones; ++i) {
        t << Binding{numbered("Геозона %1: / Широта", i), 3301, uint16_t(i), 0, 4, Shape::Float}
          << Binding{numbered("Геозона %1: / Долгота", i), 3301, uint16_t(i), 4, 4, Shape::Float}
          << Binding{numbered("Геозона %1: / Радиус, м.", i), 3301, uint16_t(i), 8, 4, Shape::Spin, 0, 65535};
    }
    return t;
}

// Both rows share element 0 of 3370: a two-byte program number, then a one-byte frame interval at
// offset 2.
Table canTable()
{
    return {
        {"Номер программы CAN:", 3370, 0, 0, 2, Shape::Spin, 0, 65535},
        {"Интервал времени между кадрами CAN, сек.:", 3370, 0, 2, 1, Shape::Spin, 0, 255},
    };
}

// The inputs and outputs page's sections in page order, for what the device has.
Table ioTable(const DeviceCapabilityCounts &n, const DeviceFeatureFlags &f)
{
    const char *inputNo = "Использовать для этого датчика цифровой вход №:";
    const char *stopTime = "Время, через которое фиксируется остановка, с:";
    // Joins a numbered section to a label with " / ": section "Цифровой вход %1", i = 0 and label
    // "Инвертировать" give "Цифровой вход 1 / Инвертировать".
    auto in = [](const char *section, int i, const char *label) {
        return QString::fromUtf8(section).arg(i + 1) + QStringLiteral(" / ") + QString::fromUtf8(label);
    };
    // Same join for sections that appear once and carry no number.
    auto at = [](const char *section, const char *label) {
        return QString::fromUtf8(section) + QStringLiteral(" / ") + QString::fromUtf8(label);
    };
    // A device with any multifunction input gets no pulse, frequency or digital-input inversion
    // rows, whatever those counts hold.
    const bool plainInputs = n.multifuncInCount == 0;
    Table t;
    // The range runs from 1 to the digital input count, so the editor takes a one-based input
    // number.
    for (int i = 0; plainInputs && i < n.pulseInCount; ++i)
        t << Binding{in("Импульстный вход %1", i, inputNo), 3351, uint16_t(i), 0, 1, Shape::Both, 1, n.digitalInCount};
    for (int i = 0; plainInputs && i < n.freqInCount; ++i)
        t << Binding{in("Частотный вход %1", i, inputNo), 3352, uint16_t(i), 0, 1, Shape::Both, 1, n.digitalInCount};
    // Each multifunction input gives two one-byte rows in element i of 3371: the type (0–3) at
    // offset 0 and the active level (0–1) at offset 1.
    for (int i = 0; i < n.multifuncInCount; ++i) {
        t << Binding{in("Мультифункциональный вход %1", i, "Тип входа:"), 3371, uint16_t(i), 0, 1, Shape::Combo, 0, 3}
          << Binding{in("Мультифункциональный вход %1", i, "Активный уровень:"), 3371, uint16_t(i), 1, 1, Shape::Combo,
                     0, 1};
    }
    for (int i = 0; i < n.freqOutCount; ++i)
        t << Binding{in("Частотный выход %1", i, "Использовать для этого датчика цифровой выход №:"), 3353, uint16_t(i),
                     0, 1, Shape::Both, 1, n.digitalOutCount};
    for (int i = 0; i < n.fuelSensorCount; ++i) {
        t << Binding{in("Датчик уровня топлива %1", i, "Тип датчика:"), 3354, uint16_t(i), 0, 1, Shape::Combo, 0, 1}
          << Binding{in("Датчик уровня топлива %1", i, "Адрес на шине RS-485:"), 3354, uint16_t(i), 1, 1, Shape::Spin,
                     0, 100};
    }
    for (int i = 0; i < n.extTempSensorCount; ++i)
        t << Binding{QStringLiteral("Внешние датчики температуры / ") + numbered("Датчик температуры %1", i), 3356,
                     uint16_t(i), 0, 8, Shape::Sensor};
    // Feature bit 6 set removes the ignition input row, and bit 9 adds the CAN ignition flag. A
    // type with bit 6 clear and bit 9 set therefore shows both.
    if (!f.get(6))
        t << Binding{at("Датчик зажигания", inputNo), 3357, 0, 0, 1, Shape::Both, 1, 5};
    if (f.get(9))
        t << Binding{at("Датчик зажигания", "Использовать для этого датчика показания CAN-шины автомобиля:"), 3362, 0,
                     0, 1, Shape::Check, 0, 1};
    if (f.get(2))
        t << Binding{at("Датчик движения акселерометра", stopTime), 3359, 0, 0, 2, Shape::Spin, 10, 65535};
    // The GPS stop time is the only row added unconditionally. Its range starts at 10, not 0.
    t << Binding{at("Датчик движения GPS", stopTime), 3360, 0, 0, 2, Shape::Spin, 10, 65535};
    if (f.get(5))
        t << Binding{at("Тревожная кнопка", inputNo), 3361, 0, 0, 1, Shape::Both, 1, n.digitalInCount};
    if (f.get(1)) {
        t << Binding{at("Датчик авторизации", "Сбрасывать авторизацию после остановки через, мин.:"), 3363, 0, 0, 1,
                     Shape::Both, 0, 255}
          << Binding{at("Датчик авторизации", "Сбрасывать авторизацию при выключении зажигания"), 3363, 0, 1, 1,
                     Shape::Check, 0, 1};
    }
    if (f.get(3))
        t << Binding{at("Датчик моточасов", "Работать по напряжению бортовой сети"), 3364, 0, 0, 1, Shape::Check, 0, 1};
    // The camera rows keep the page's order rather than id order: 3365 at offset 2, then 3366,
    // then 3365 at offsets 0–1 and 3.
    if (f.get(4)) {
        t << Binding{at("Фотокамера", "Интерфейс подключения"), 3365, 0, 2, 1, Shape::Combo, 0, 2}
          << Binding{at("Фотокамера", "Тип камеры"), 3366, 0, 0, 1, Shape::Combo, 0, 3}
          << Binding{at("Фотокамера", "Делать снимки через промежуток времени, мин:"), 3365, 0, 0, 2, Shape::Both, 0,
                     255}
          << Binding{at("Фотокамера", "Разрешение камеры"), 3365, 0, 3, 1, Shape::Combo, 0, 3};
    }
    for (int i = 0; plainInputs && i < n.digitalInCount; ++i)
        t << Binding{in("Цифровой вход %1", i, "Инвертировать"), 3367, uint16_t(i), 0, 1, Shape::Check, 0, 1};
    if (f.get(19)) {
        t << Binding{at("Внешняя плата расширения", "Интерфейс подключения"), 5031, 0, 0, 1, Shape::Combo, 0, 2};
        // External board inputs use one setting id per input instead of an element index: the type
        // is at 5001 + i and the level at 5016 + i, both in element 0.
        for (int i = 0; i < n.extBoardInCount; ++i) {
            t << Binding{in("Внешняя плата расширения / Внешний мультифункциональный вход %1", i, "Тип входа:"),
                         uint16_t(5001 + i), 0, 0, 1, Shape::Combo, 0, 3}
              << Binding{in("Внешняя плата расширения / Внешний мультифункциональный вход %1", i, "Активный уровень:"),
                         uint16_t(5016 + i), 0, 0, 1, Shape::Combo, 0, 1};
        }
    }
    if (f.get(23)) {
        t << Binding{at("Автомобильные весы Тензо-М", "Интерфейс подключения"), 5036, 0, 0, 1, Shape::Combo, 0, 2}
          << Binding{at("Автомобильные весы Тензо-М", "Адрес весов на интерфейсе"), 5037, 0, 0, 1, Shape::Spin, 1, 159};
    }
    if (f.get(17)) {
        // Speaker volume and microphone gain are elements 0 and 1 of the same setting, 5044.
        t << Binding{at("Настройки голосовой связи", "Громкость динамика"), 5044, 0, 0, 1, Shape::Spin, 0, 100}
          << Binding{at("Настройки голосовой связи", "Усиление микрофона"), 5044, 1, 0, 1, Shape::Spin, 0, 15};
    }
    return t;
}

} // namespace

// Each case selects a device type, prepares the block with fill and seed from its table, and
// snapshots the bytes. It then builds one page and passes the table, the editors found and the
// snapshot to checkBindings.
class TstSettingsBindingsTrackSleepSecurityGeozonesIoCan : public QObject {
    Q_OBJECT

    CSystemDataObj *model = nullptr;
    // Passed to every page context; no case locks it itself.
    QMutex mutex;

    using Page = SettingsPage<EnrolmentWindow>;

    // The model applies a profile only on a change; a detour undoes a case's own edits of the counts and features.
    void useType(int type)
    {
        // Ending on language 0 leaves every case on the same language, whatever the previous case
        // used.
        model->setDevTypeAndLanguage(uint8_t(type), 1);
        model->setDevTypeAndLanguage(uint8_t(type), 0);
    }

private slots:
    // Made once and parented to the test object; each case resets the profile through useType
    // instead of building a new model.
    void initTestCase() { model = new CSystemDataObj(this); }

    void track_data()
    {
        QTest::addColumn<bool>("inertial");
        QTest::newRow("36 with inertial navigation") << true;
        QTest::newRow("36 without inertial navigation") << false;
    }

    void track()
    {
        QFETCH(bool, inertial);
        useType(36);
        // No device type profile has inertial navigation.
        System.features.set(18, inertial ? 1 : 0);
        const Table table = trackTable(inertial);
        fill();
        seed(table);
        // A failure inside seed stops the case before a page is built on a half-seeded block.
        if (QTest::currentTestFailed())
            return;
        // The page builds the inertial flag's editor either way, and its first load makes the flag 0 or 1.
        if (!inertial)
            System.settings.track_inertial_nav[0] = 1;
        // Taken after the inertial byte is forced, so the value the page's first load writes is
        // already part of the snapshot.
        const QByteArray seeded = blockBytes();
        Page page;
        TrackSettingsPage::build(page.context(&mutex), &page.view);
        // The track page's editors sit in a layout inside the widget at the view's first index,
        // not in the view's rows, hence shownInLayout.
        checkBindings(table, shownInLayout(page.view.indexWidget(page.view.model()->index(0, 0))), seeded);
    }

    void sleep_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("accelerometer");
        QTest::newRow("36: accelerometer and CAN processor") << 36 << true;
        QTest::newRow("51: no CAN processor") << 51 << true;
        // Every device type profile has an accelerometer; the absent rows leave their bytes as they are.
        QTest::newRow("36 without an accelerometer") << 36 << false;
    }

    void sleep()
    {
        QFETCH(int, type);
        QFETCH(bool, accelerometer);
        useType(type);
        if (!accelerometer)
            System.features.set(2, 0);
        // The table is built from the flags as they stand after the edit. Type 51 therefore drops
        // only the CAN wake row, and the third case drops both accelerometer rows.
        const Table table = sleepTable(System.features.get(2) != 0, System.features.get(9) != 0);
        fill();
        seed(table);
        if (QTest::currentTestFailed())
            return;
        const QByteArray seeded = blockBytes();
        Page page;
        SleepSettingsPage::build(page.context(&mutex), &page.view);
        checkBindings(table, shownInLayout(page.view.indexWidget(page.view.model()->index(0, 0))), seeded);
    }

    void security_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("36: ten phones, ten keys") << 36;
        QTest::newRow("58: no authorisation") << 58;
    }

    void security()
    {
        QFETCH(int, type);
        useType(type);
        // The counts come from the profile: type 36 yields ten phone and ten key rows, and type
        // 58, lacking authorisation, only the two pin rows.
        const Table table =
                securityTable(System.features.get(1) != 0, System.counts.authPhoneCount, System.counts.authKeyCount);
        fill();
        seed(table);
        if (QTest::currentTestFailed())
            return;
        const QByteArray seeded = blockBytes();
        Page page;
        SecuritySettingsPage::build(page.context(&mutex), &page.view);
        checkBindings(table, shownInView(page.view), seeded);
    }

    void geozones()
    {
        useType(36);
        // Guards the fixed 50 passed to geozoneTable against a profile with a different count.
        QCOMPARE(int(System.counts.geozoneCount), 50);
        const Table table = geozoneTable(50);
        fill();
        seed(table);
        if (QTest::currentTestFailed())
            return;
        const QByteArray seeded = blockBytes();
        Page page;
        GeozoneSettingsPage::build(page.context(&mutex), &page.view);
        checkBindings(table, shownInView(page.view), seeded);
    }

    void io_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("pulseInputs");
        QTest::addColumn<int>("freqInputs");
        // A value of -1 keeps the profile's count; only type 45 overrides its pulse and frequency
        // counts.
        QTest::newRow("39: multifunction inputs, ignition by input and by CAN") << 39 << -1 << -1;
        QTest::newRow("50: four multifunction inputs, voice") << 50 << -1 << -1;
        QTest::newRow("45 with two pulse and a frequency input: digital inputs") << 45 << 2 << 1;
    }

    void io()
    {
        QFETCH(int, type);
        QFETCH(int, pulseInputs);
        QFETCH(int, freqInputs);
        useType(type);
        // No device type profile has pulse or frequency inputs without multifunction inputs.
        if (pulseInputs >= 0)
            System.counts.pulseInCount = uint8_t(pulseInputs);
        if (freqInputs >= 0)
            System.counts.freqInCount = uint8_t(freqInputs);
        // Built from the edited counts, so type 45 gets two pulse and one frequency row. With no
        // multifunction inputs, its digital-input inversion rows appear as well.
        const Table table = ioTable(System.counts, System.features);
        fill();
        seed(table);
        if (QTest::currentTestFailed())
            return;
        const QByteArray seeded = blockBytes();
        Page page;
        IoSettingsPage::build(page.context(&mutex), &page.view);
        checkBindings(table, shownInView(page.view), seeded);
    }

    void can()
    {
        useType(36);
        // The CAN page is checked only on a type whose CAN flag is set.
        QVERIFY(System.features.get(9));
        const Table table = canTable();
        fill();
        seed(table);
        if (QTest::currentTestFailed())
            return;
        const QByteArray seeded = blockBytes();
        Page page;
        // The CAN page returns its own widget instead of filling the view, so its editors are
        // looked up in built.page.
        const CanSettingsPage::Built built = CanSettingsPage::build(page.context(&mutex), QString());
        checkBindings(table, shownInLayout(built.page), seeded);
    }
};

QTEST_MAIN(TstSettingsBindingsTrackSleepSecurityGeozonesIoCan)
#include "tst_settingsbindings_track_sleep_security_geozones_io_can.moc"
