// The inputs and outputs settings page per device type: its sections in order and the kind of every row,
// the combo lists, the temperature sensor rows and their buttons, the ranges, and what the rows store.
#include "csystemdataobj.h"
#include "pagefixture.h"
#include "settings/check_edit_widget.h"
#include "settings/combo_widget.h"
#include "settings/iosettingspage.h"
#include "settings/line_edit_widget.h"
#include "treeviewcheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

#include <cstring>
#include <functional>

// Stands in for the main window: its reload signal and its sensor enrolment slot.
class WindowStandIn : public ReloadSource {
    Q_OBJECT
public:
    // Counts calls of add_temp_sensor. One click on the add button of the temperature section must
    // bring it to 1.
    int enrolments = 0;

public slots:
    void add_temp_sensor() { ++enrolments; }
};

namespace {

// A row's kind as a reader of the page sees it.
QString kindOf(QWidget *w)
{
    // A row with no index widget shows as "none".
    if (!w)
        return QStringLiteral("none");
    if (qobject_cast<combo_widget *>(w))
        return QStringLiteral("combo");
    // A check_edit_widget is told apart by its children: a check box and a spin box give "both", a
    // check box alone gives "check", and anything else, even neither, gives "spin".
    if (qobject_cast<check_edit_widget *>(w)) {
        const bool check = w->findChild<QCheckBox *>() != nullptr;
        const bool spin = w->findChild<QSpinBox *>() != nullptr;
        return check && spin ? QStringLiteral("both") : check ? QStringLiteral("check") : QStringLiteral("spin");
    }
    // The button in the temperature section is set directly as the row's index widget.
    if (qobject_cast<QPushButton *>(w))
        return QStringLiteral("button");
    // A sensor row is a container that holds a line_edit_widget next to its remove button.
    if (w->findChild<line_edit_widget *>())
        return QStringLiteral("sensor");
    return QStringLiteral("other");
}

// Substitutes 1..count into pattern and appends rows. For example numbered(Multi, 2, QString())
// gives "Мультифункциональный вход 1[combo,combo]" and then the same for 2. Every call here passes
// an empty rows, because the patterns already carry their kinds.
QStringList numbered(const QString &pattern, int count, const QString &rows)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << pattern.arg(i) + rows;
    return list;
}

// repeat("sensor", 3) gives "sensor,sensor,sensor"; a count of 0 gives an empty string.
QString repeat(const QString &kind, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << kind;
    return list.join(QLatin1Char(','));
}

// Each pattern is a section title with %1 for its number, followed by the kinds of its rows in
// outline's form.
const QString Fuel = QStringLiteral("Датчик уровня топлива %1[combo,spin]");
const QString Multi = QStringLiteral("Мультифункциональный вход %1[combo,combo]");
const QString ExtInput = QStringLiteral("Внешний мультифункциональный вход %1[combo,combo]");

// The board's sub-rows appear in place after its combo, as outline prints them. For example
// extBoard(1) gives "Внешняя плата расширения[combo,Внешний мультифункциональный вход
// 1[combo,combo]]".
QString extBoard(int inputs)
{
    return QStringLiteral("Внешняя плата расширения[combo,") + numbered(ExtInput, inputs, QString()).join(',')
           + QStringLiteral("]");
}

} // namespace

class TstIoSettingsPage : public QObject {
    Q_OBJECT

    CSystemDataObj *model = nullptr;
    // Handed to each built page's context. normalisedAtBuild checks that the page leaves it
    // unlocked.
    QMutex mutex;

    using Page = SettingsPage<WindowStandIn>;

    // Every test builds into a fresh Page, so no widgets or models carry over between rows.
    void build(Page &page) { IoSettingsPage::build(page.context(&mutex), &page.view); }

    // Each top-level section as "title[kinds of its rows]"; a sub-row shows as "title[kinds]" in place.
    static QStringList outline(QTreeView &view)
    {
        const QAbstractItemModel *m = view.model();
        // Held in std::function so the lambda can call itself for nested sub-rows.
        std::function<QString(const QModelIndex &)> rowsOf = [&](const QModelIndex &parent) {
            QStringList kinds;
            for (int r = 0; r < m->rowCount(parent); ++r) {
                const QModelIndex child = m->index(r, 0, parent);
                // A row with children is a sub-section and shows as its title and its bracketed
                // kinds. A leaf row shows the kind of its index widget.
                if (m->rowCount(child) > 0)
                    kinds << child.data().toString() + rowsOf(child);
                else
                    kinds << kindOf(view.indexWidget(child));
            }
            return QStringLiteral("[") + kinds.join(',') + QStringLiteral("]");
        };
        QStringList sections;
        // Only column 0 of the top level is walked; column 1 is hidden and holds no rows looked at
        // here.
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex s = m->index(r, 0);
            sections << s.data().toString() + rowsOf(s);
        }
        return sections;
    }

    // The first top-level row with this title, or an invalid index when there is none.
    static QModelIndex sectionIndex(QTreeView &view, const QString &title)
    {
        const QAbstractItemModel *m = view.model();
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->index(r, 0).data().toString() == title)
                return m->index(r, 0);
        }
        return QModelIndex();
    }

    static QWidget *rowWidget(QTreeView &view, const QString &title, int row)
    {
        const QModelIndex s = sectionIndex(view, title);
        // An unknown section gives nullptr, and an out-of-range row gives an invalid index, so
        // indexWidget also returns null.
        return s.isValid() ? view.indexWidget(view.model()->index(row, 0, s)) : nullptr;
    }

private slots:
    // One model serves every test, and each test first sets its own type with
    // setDevTypeAndLanguage.
    void initTestCase() { model = new CSystemDataObj(this); }

    void sections_data()
    {
        // A count of -1 leaves the number of pulse or frequency inputs as the type set it.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("pulseInputs");
        QTest::addColumn<int>("freqInputs");
        QTest::addColumn<QStringList>("expected");

        // Ten sensor rows, then the add button as the last row.
        const QString temp = QStringLiteral("Внешние датчики температуры[") + repeat("sensor", 10)
                             + QStringLiteral(",button]");
        const QString canOnly = QStringLiteral("Датчик зажигания[check]");
        const QString accel = QStringLiteral("Датчик движения акселерометра[spin]");
        const QString gps = QStringLiteral("Датчик движения GPS[spin]");
        const QString alarm = QStringLiteral("Тревожная кнопка[both]");
        const QString auth = QStringLiteral("Датчик авторизации[both,check]");
        const QString hours = QStringLiteral("Датчик моточасов[check]");
        const QString camera = QStringLiteral("Фотокамера[combo,combo,both,combo]");
        const QString scales = QStringLiteral("Автомобильные весы Тензо-М[combo,spin]");
        const QString voice = QStringLiteral("Настройки голосовой связи[spin,spin]");
        const QString freqOut = QStringLiteral("Частотный выход 1[both]");

        QTest::newRow("36: multifunction inputs, CAN") << 36 << -1 << -1
                << numbered(Multi, 2, QString()) + QStringList{freqOut} + numbered(Fuel, 4, QString())
                           + QStringList{temp, canOnly, accel, gps, alarm, auth, hours, camera, extBoard(15), scales};
        // Against type 36 the only difference is that the ignition section is absent.
        QTest::newRow("60: ignition needs no input, no CAN: no ignition section") << 60 << -1 << -1
                << numbered(Multi, 2, QString()) + QStringList{freqOut} + numbered(Fuel, 4, QString())
                           + QStringList{temp, accel, gps, alarm, auth, hours, camera, extBoard(15), scales};
        QTest::newRow("39: ignition by input and by CAN") << 39 << -1 << -1
                << numbered(Multi, 2, QString()) + QStringList{freqOut} + numbered(Fuel, 4, QString())
                           + QStringList{temp, QStringLiteral("Датчик зажигания[both,check]"), accel, gps, alarm,
                                         auth, hours, camera, extBoard(15), scales};
        QTest::newRow("50: four multifunction inputs beside four pulse inputs, voice") << 50 << -1 << -1
                << numbered(Multi, 4, QString()) + QStringList{freqOut} + numbered(Fuel, 4, QString())
                           + QStringList{temp, canOnly, accel, gps, alarm, auth, hours, camera, extBoard(15),
                                         scales, voice};
        // With no multifunction inputs, the temperature, authorisation, camera and scales sections
        // are absent as well, and four digital input sections follow the hours sensor.
        QTest::newRow("45: no multifunction inputs: a digital input section each, after the hours sensor")
                << 45 << -1 << -1
                << numbered(Fuel, 4, QString())
                           + QStringList{canOnly, accel, gps, alarm, hours}
                           + numbered(QStringLiteral("Цифровой вход %1[check]"), 4, QString())
                           + QStringList{extBoard(15)};
        // Pulse and frequency inputs set by hand come first, before the fuel sensors.
        QTest::newRow("45 with pulse and frequency inputs: those first") << 45 << 2 << 1
                << numbered(QStringLiteral("Импульстный вход %1[both]"), 2, QString())
                           + QStringList{QStringLiteral("Частотный вход 1[both]")} + numbered(Fuel, 4, QString())
                           + QStringList{canOnly, accel, gps, alarm, hours}
                           + numbered(QStringLiteral("Цифровой вход %1[check]"), 4, QString())
                           + QStringList{extBoard(15)};
        // Only four sections remain, none of them with an input row.
        QTest::newRow("58: no inputs at all") << 58 << -1 << -1
                << QStringList{accel, gps, alarm, QStringLiteral("Датчик моточасов[check]")};
    }

    void sections()
    {
        QFETCH(int, type);
        QFETCH(int, pulseInputs);
        QFETCH(int, freqInputs);
        QFETCH(QStringList, expected);
        // Language 0 is the one whose texts the expected strings use.
        model->setDevTypeAndLanguage(uint8_t(type), 0);
        // The overrides come after setDevTypeAndLanguage, so the type's own counts cannot replace
        // them.
        if (pulseInputs >= 0)
            System.counts.pulseInCount = uint8_t(pulseInputs);
        if (freqInputs >= 0)
            System.counts.freqInCount = uint8_t(freqInputs);
        Page page;
        build(page);
        // The tree model is a child of page.models, so the page owns it.
        QCOMPARE(page.view.model()->parent(), &page.models);
        QCOMPARE(page.view.model()->columnCount(), 2);
        QVERIFY(page.view.isColumnHidden(1));
        QCOMPARE(page.view.header()->sectionSize(0), 800);
        const QStringList shown = outline(page.view);
        QVERIFY(everyGroupOpen(page.view));
        // On a mismatch each differing row is printed before QCOMPARE fails, because a failed
        // comparison of long lists says little about where they part.
        if (shown != expected) {
            for (int i = 0; i < qMax(shown.size(), expected.size()); ++i) {
                if (shown.value(i) != expected.value(i))
                    qWarning().noquote() << "row" << i << "shown" << shown.value(i) << "expected" << expected.value(i);
            }
        }
        QCOMPARE(shown, expected);
        // Every editor on the page must be linked to the window's reload signal exactly once. A
        // second link, or a receiver that is not an editor, would make the counts differ.
        int editors = 0;
        for (QObject *o : page.view.findChildren<QWidget *>()) {
            if (qobject_cast<check_edit_widget *>(o) || qobject_cast<combo_widget *>(o)
                || qobject_cast<line_edit_widget *>(o))
                ++editors;
        }
        QCOMPARE(page.window.reloadReceivers(), editors);
    }

    // Labels, ranges and tool tips of rows whose numbers the terminal depends on.
    void ranges_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        // For type 39 the input spin box must allow 1 through 5.
        QTest::newRow("ignition input 1..5 beside 2 inputs") << 39 << "Датчик зажигания" << 0
                << "Использовать для этого датчика цифровой вход №:" << 1 << 5;
        QTest::newRow("alarm input 1..digital inputs") << 36 << "Тревожная кнопка" << 0
                << "Использовать для этого датчика цифровой вход №:" << 1 << 2;
        QTest::newRow("frequency output 1..digital outputs") << 50 << "Частотный выход 1" << 0
                << "Использовать для этого датчика цифровой выход №:" << 1 << 4;
        QTest::newRow("fuel address") << 36 << "Датчик уровня топлива 2" << 1 << "Адрес на шине RS-485:" << 0 << 100;
        QTest::newRow("accelerometer stop") << 36 << "Датчик движения акселерометра" << 0
                << "Время, через которое фиксируется остановка, с:" << 10 << 65535;
        QTest::newRow("gps stop") << 36 << "Датчик движения GPS" << 0
                << "Время, через которое фиксируется остановка, с:" << 10 << 65535;
        QTest::newRow("authorisation reset") << 36 << "Датчик авторизации" << 0
                << "Сбрасывать авторизацию после остановки через, мин.:" << 0 << 255;
        QTest::newRow("photo interval") << 36 << "Фотокамера" << 2
                << "Делать снимки через промежуток времени, мин:" << 0 << 255;
        QTest::newRow("scales address") << 36 << "Автомобильные весы Тензо-М" << 1 << "Адрес весов на интерфейсе"
                                        << 1 << 159;
        QTest::newRow("speaker") << 50 << "Настройки голосовой связи" << 0 << "Громкость динамика" << 0 << 100;
        QTest::newRow("microphone") << 50 << "Настройки голосовой связи" << 1 << "Усиление микрофона" << 0 << 15;
    }

    void ranges()
    {
        QFETCH(int, type);
        QFETCH(QString, section);
        QFETCH(int, row);
        QFETCH(QString, label);
        QFETCH(int, min);
        QFETCH(int, max);
        model->setDevTypeAndLanguage(uint8_t(type), 0);
        Page page;
        build(page);
        // Only check_edit_widget rows are checked, and each must hold a spin box whose range is
        // compared.
        auto *editor = qobject_cast<check_edit_widget *>(rowWidget(page.view, section, row));
        QVERIFY(editor);
        // The first label in the editor is its caption.
        QCOMPARE(editor->findChild<QLabel *>()->text(), label);
        QSpinBox *spin = editor->findChild<QSpinBox *>();
        QVERIFY(spin);
        QCOMPARE(spin->minimum(), min);
        QCOMPARE(spin->maximum(), max);
    }

    void comboLists_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("input type") << "Мультифункциональный вход 1" << 0
                                    << QStringList{"Цифровой", "Частотный", "Импульсный", "Аналоговый"};
        QTest::newRow("active level") << "Мультифункциональный вход 2" << 1 << QStringList{"Низкий", "Высокий"};
        QTest::newRow("fuel sensor type") << "Датчик уровня топлива 1" << 0 << QStringList{"Выключен", "RS-485"};
        QTest::newRow("camera interface") << "Фотокамера" << 0 << QStringList{"Выключена", "RS-232", "RS-485"};
        QTest::newRow("camera type") << "Фотокамера" << 1 << QStringList{"OV528", "QQZM", "QQZM 2", "VC0706"};
        QTest::newRow("camera resolution") << "Фотокамера" << 3
                                           << QStringList{"320x240", "640x480", "1024x768", "1280x1024"};
        QTest::newRow("expansion board interface") << "Внешняя плата расширения" << 0
                                                   << QStringList{"Выключена", "RS-232", "RS-485"};
        QTest::newRow("scales interface") << "Автомобильные весы Тензо-М" << 0
                                          << QStringList{"Выключены", "RS-232", "RS-485"};
    }

    void comboLists()
    {
        QFETCH(QString, section);
        QFETCH(int, row);
        QFETCH(QStringList, items);
        // All rows use type 36, which has every section named here.
        model->setDevTypeAndLanguage(36, 0);
        Page page;
        build(page);
        QWidget *w = rowWidget(page.view, section, row);
        QVERIFY(qobject_cast<combo_widget *>(w));
        QComboBox *box = w->findChild<QComboBox *>();
        QStringList shown;
        for (int i = 0; i < box->count(); ++i)
            shown << box->itemText(i);
        QCOMPARE(shown, items);
    }

    // A multifunction input's type and level are the two bytes of its 3371 element.
    void multifunctionInput()
    {
        model->setDevTypeAndLanguage(36, 0);
        // A pointer into the global settings, so the test sees what the combos store without any
        // read-back.
        uint8_t *second = System.settings.multifunc_inputs[1];
        second[0] = 2;
        second[1] = 1;
        Page page;
        build(page);
        QComboBox *type = rowWidget(page.view, "Мультифункциональный вход 2", 0)->findChild<QComboBox *>();
        QComboBox *level = rowWidget(page.view, "Мультифункциональный вход 2", 1)->findChild<QComboBox *>();
        // Byte 0 is an index into the type list, so 2 is the third item. Byte 1 is an index into
        // the level list, so 1 is "Высокий".
        QCOMPARE(type->currentText(), QStringLiteral("Импульсный"));
        QCOMPARE(level->currentText(), QStringLiteral("Высокий"));
        // Changing the type writes byte 0 only, and changing the level writes byte 1 only; each
        // check confirms the other byte kept its value.
        type->setCurrentIndex(3);
        QCOMPARE(type->currentText(), QStringLiteral("Аналоговый"));
        QCOMPARE(int(second[0]), 3);
        QCOMPARE(int(second[1]), 1);
        level->setCurrentIndex(0);
        QCOMPARE(int(second[1]), 0);
        QCOMPARE(int(second[0]), 3);
    }

    // A type number the list does not know stays as the terminal has it.
    void unknownInputTypeKept()
    {
        model->setDevTypeAndLanguage(36, 0);
        // 7 is past the end of the four-item type list.
        System.settings.multifunc_inputs[0][0] = 7;
        Page page;
        build(page);
        QComboBox *type = rowWidget(page.view, "Мультифункциональный вход 1", 0)->findChild<QComboBox *>();
        // The combo shows no item rather than falling back to one.
        QCOMPARE(type->currentIndex(), -1);
        // A reload must leave 7 in place and not write back the combo's index of -1.
        emit page.window.update_set_views();
        QCOMPARE(int(System.settings.multifunc_inputs[0][0]), 7);
    }

    void temperatureSensors()
    {
        model->setDevTypeAndLanguage(36, 0);
        // Slot i is filled with bytes of 0x11 * (i + 1), so slot 1 holds 0x22 and slot 3 holds
        // 0x44, and any change to a neighbour would show.
        for (int i = 0; i < 10; ++i)
            std::memset(System.settings.ext_temp_sensors[i], 0x11 * (i + 1) & 0xff, 8);
        const QByteArray id = QByteArray::fromHex("28ff4c1a05160365");
        std::memcpy(System.settings.ext_temp_sensors[2], id.constData(), 8);
        Page page;
        build(page);
        const QModelIndex s = sectionIndex(page.view, "Внешние датчики температуры");
        // Ten sensor rows and the add button.
        QCOMPARE(page.view.model()->rowCount(s), 11);

        QWidget *row = page.view.indexWidget(page.view.model()->index(2, 0, s));
        auto *editor = row->findChild<line_edit_widget *>();
        QVERIFY(editor);
        // A fixed width: 320 pixels, or more where the label and all 16 digits need it.
        QVERIFY(editor->minimumWidth() >= 320);
        QCOMPARE(editor->maximumWidth(), editor->minimumWidth());
        QCOMPARE(editor->findChild<QLabel *>()->text(), QStringLiteral("Датчик температуры 3"));
        QLineEdit *edit = editor->findChild<QLineEdit *>();
        QVERIFY(edit->isReadOnly());
        // The eight stored bytes 28 ff 4c 1a 05 16 03 65 are shown in reverse order as uppercase
        // hex.
        QCOMPARE(edit->text(), QStringLiteral("650316051A4CFF28"));
        QPushButton *remove = row->findChild<QPushButton *>();
        QCOMPARE(remove->text(), QStringLiteral("Удалить"));
        // Removing clears only slot 2, and the read-only field shows sixteen zeros at once.
        remove->click();
        QCOMPARE(QByteArray(reinterpret_cast<char *>(System.settings.ext_temp_sensors[2]), 8), QByteArray(8, '\0'));
        QCOMPARE(QByteArray(reinterpret_cast<char *>(System.settings.ext_temp_sensors[1]), 8), QByteArray(8, '\x22'));
        QCOMPARE(QByteArray(reinterpret_cast<char *>(System.settings.ext_temp_sensors[3]), 8), QByteArray(8, '\x44'));
        QCOMPARE(edit->text(), QStringLiteral("0000000000000000"));

        // Row 10's index widget is the button itself, not a container.
        auto *add = qobject_cast<QPushButton *>(page.view.indexWidget(page.view.model()->index(10, 0, s)));
        QVERIFY(add);
        QCOMPARE(add->text(), QStringLiteral("Добавить датчики"));
        QVERIFY(add->autoFillBackground());
        add->click();
        QCOMPARE(page.window.enrolments, 1);
    }

    // What building the page leaves in the rows' storage.
    void normalisedAtBuild()
    {
        model->setDevTypeAndLanguage(36, 0);
        // 0 is below the stop minimum of 10 that ranges checks, so building raises it to 10.
        qToLittleEndian<quint16>(0, System.settings.accel_move_sensor);
        // 70000 cut to 16 bits is 4464, which lies within 10..65535 and so is kept.
        qToLittleEndian<quint16>(70000 & 0xffff, System.settings.gps_move_sensor);   // 4464
        // 3 is stored back as 1.
        System.settings.can_ignition[0] = 3;
        // 300 is above the photo interval maximum of 255, so building lowers it to 255.
        qToLittleEndian<quint16>(300, System.settings.camera);
        // Bytes 2 and 3 of camera and the fuel sensor byte are not touched by the normalising of
        // their neighbours.
        System.settings.camera[2] = 2;
        System.settings.camera[3] = 1;
        System.settings.fuel_sensors[0][2] = 0x5a;
        Page page;
        build(page);
        QCOMPARE(qFromLittleEndian<quint16>(System.settings.accel_move_sensor), quint16(10));
        QCOMPARE(qFromLittleEndian<quint16>(System.settings.gps_move_sensor), quint16(4464));
        QCOMPARE(int(System.settings.can_ignition[0]), 1);
        QCOMPARE(qFromLittleEndian<quint16>(System.settings.camera), quint16(255));
        QCOMPARE(int(System.settings.camera[2]), 2);
        QCOMPARE(int(System.settings.camera[3]), 1);
        QCOMPARE(int(System.settings.fuel_sensors[0][2]), 0x5a);

        // The photo interval has no minimum above 0: ticked from 0 it stays 0 and shows unticked again.
        qToLittleEndian<quint16>(0, System.settings.camera);
        // The reload makes the photo row show the stored 0 as unticked.
        emit page.window.update_set_views();
        auto *photo = qobject_cast<check_edit_widget *>(rowWidget(page.view, "Фотокамера", 2));
        // Ticking from 0 keeps 0, since 0 is inside the interval's range of 0..255.
        photo->findChild<QCheckBox *>()->setChecked(true);
        QCOMPARE(qFromLittleEndian<quint16>(System.settings.camera), quint16(0));
        emit page.window.update_set_views();
        QVERIFY(!photo->findChild<QCheckBox *>()->isChecked());
        // tryLock succeeds only if the page released the mutex after its writes.
        QVERIFY(mutex.tryLock());
        mutex.unlock();
    }
};

QTEST_MAIN(TstIoSettingsPage)
#include "tst_iosettingspage.moc"
