// The settings pages inside the whole window at its default size, as a person sees them: identifier fields
// show all their digits, the controls of a row stand inside the page, and texts follow the language.
#include "mainwindow.h"

#include "csystem.h"
#include "csystemdataobj.h"
#include "devicetyperow.h"
#include "scriptedprompts.h"
#include "workingfolder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTreeView>
#include <QValidator>
#include <QtTest>

#include <cstring>
#include <memory>

// Gives the tests one place through which they call MainWindow's CAN information handlers and read
// back the label those handlers fill; canInfoLabel can come back null, which is why the tests
// check it before use.
class MainWindowTestAccess {
public:
    static void canInfo(MainWindow &w, const TCan_state &state) { w.if_can_info(state); }
    static void canInfoFailed(MainWindow &w) { w.if_can_upd_fail(); }
    static QLabel *canInfoLabel(MainWindow &w) { return w.m_canInfoLabel; }
};

namespace {

// Created in initTestCase and deleted in cleanupTestCase, so between them every Window hands the
// same data object to its MainWindow; outside that span it is null.
CSystemDataObj *sharedData = nullptr;

// Builds a MainWindow for one device type and language, sized to 1102x645 with the system settings
// pages open, so each test starts from the window a person first sees.
struct Window : WorkingFolder {
    ScriptedPrompts prompts;
    // Destroyed in the destructor's body, so the window goes before prompts and the WorkingFolder
    // base.
    std::unique_ptr<MainWindow> w;

    Window(uint8_t type, int language)
    {
        // System is the shared block that the window's pages read and that the tests write
        // settings records into before a rebuild.
        w = std::make_unique<MainWindow>(&System, sharedData);
        // Index 0 is Russian and 1 English, going by the test rows' names and the texts they
        // expect.
        get<QComboBox>("LanguageCombo")->setCurrentIndex(language);
        get<QComboBox>("DevtypeCombo")->setCurrentIndex(rowOf(type));
        w->resize(1102, 645);
        w->show();
        get<QAbstractButton>("SystemSettings")->click();
        // Runs pending deleteLater calls, so that widgets dropped when the pages were rebuilt are
        // gone and a later findChild cannot return one of them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ~Window() { w.reset(); }
    template <typename T>
    T *get(const char *name) const
    {
        // findChild searches every descendant, not only direct children, and returns null when no
        // widget of type T has that object name.
        return w->findChild<T *>(QLatin1String(name));
    }
    // Shows the settings tab that holds the named widget (or is it) and gives it time to lay out.
    QWidget *showTab(const char *name) const
    {
        auto *tabs = get<QTabWidget>("sysSettingsTabs");
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget *page = tabs->widget(i);
            // A tab matches when its page is the named widget or holds it at any depth; the first
            // matching tab in tab order wins.
            QWidget *found = page->objectName() == QLatin1String(name) ? page : page->findChild<QWidget *>(name);
            if (!found)
                continue;
            tabs->setCurrentIndex(i);
            // Tree views are expanded so that rows under collapsed parents are shown and their row
            // widgets are laid out before the test measures them.
            if (auto *view = qobject_cast<QTreeView *>(found))
                view->expandAll();
            // Processes events for 50 ms, so layouts and deferred resizes finish before sizes are
            // read.
            QTest::qWait(50);
            return found;
        }
        // Null when no tab holds the name; every caller checks the result with QVERIFY.
        return nullptr;
    }
};

// The width a line edit has for its text, inside its frame and margins.
int textRoom(QLineEdit *edit)
{
    // Prepares the same kind of style option a line edit uses, so the style answers for this
    // edit's font, state and frame.
    QStyleOptionFrame option;
    option.initFrom(edit);
    // The style takes the frame width off each side of the contents rect; with 0, a framed edit
    // would seem to have more room than it has.
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    // For example, a 130 px contents rect with 3 px text margins on each side leaves 130 - 3 - 3 -
    // 4 = 120 px for the text.
    return contents.width() - margins.left() - margins.right() - 4;
}

} // namespace

class TstSettingsPagesFit : public QObject {
    Q_OBJECT
private slots:
    // Made without a parent, so nothing else deletes it; cleanupTestCase deletes it by hand.
    void initTestCase() { sharedData = new CSystemDataObj(nullptr); }
    void cleanupTestCase()
    {
        delete sharedData;
        sharedData = nullptr;
    }

    // Keys and temperature sensors: 16 digits each, the widest digit everywhere, in rows of 320 pixels or more.
    void hexIdentifiersShowAllDigits_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("view");
        // Whether the row's 320 pixels hold its label and digits; else it grows to what they need.
        QTest::addColumn<bool>("rowOf320");
        // Language 0 is Russian and 1 English, as in every data table here.
        QTest::newRow("keys, Russian") << 0 << "SetSecurityView" << true;
        QTest::newRow("keys, English") << 1 << "SetSecurityView" << true;
        QTest::newRow("temperature sensors, Russian") << 0 << "SetSensorsView" << false;
        QTest::newRow("temperature sensors, English") << 1 << "SetSensorsView" << false;
    }
    void hexIdentifiersShowAllDigits()
    {
        QFETCH(int, language);
        QFETCH(QString, view);
        QFETCH(bool, rowOf320);
        // Type 36 is the device type every test in this class opens.
        Window win(36, language);
        QWidget *page = win.showTab(qPrintable(view));
        QVERIFY(page);
        int fields = 0;
        // Only fields masked for sixteen required hex digits are checked; in Qt's mask syntax '>'
        // upper-cases what follows and 'H' is one required hex digit.
        for (QLineEdit *edit : page->findChildren<QLineEdit *>()) {
            if (edit->inputMask() != QStringLiteral(">HHHHHHHHHHHHHHHH"))
                continue;
            ++fields;
            QString widest;
            int widestAdvance = 0;
            // Picks the digit that is widest in this edit's font; because the comparison is
            // strict, a tie keeps the earlier digit, so if '0' and 'D' were both 9 px and widest,
            // '0' would be used.
            for (QChar c : QStringLiteral("0123456789ABCDEF")) {
                if (edit->fontMetrics().horizontalAdvance(c) > widestAdvance) {
                    widestAdvance = edit->fontMetrics().horizontalAdvance(c);
                    widest = c;
                }
            }
            // Sixteen copies of the widest digit make the worst case the field must show whole.
            edit->setText(widest.repeated(16));
            QWidget *row = edit->parentWidget();
            // displayText is measured rather than text, since it is what the masked field actually
            // paints.
            QVERIFY2(textRoom(edit) >= edit->fontMetrics().horizontalAdvance(edit->displayText()),
                     qPrintable(QStringLiteral("%1: %2 px for %3 px of digits")
                                        .arg(edit->displayText())
                                        .arg(textRoom(edit))
                                        .arg(edit->fontMetrics().horizontalAdvance(edit->displayText()))));
            // Key rows must stay at exactly 320 px; sensor rows may grow past 320 px to fit their
            // label and digits.
            if (rowOf320)
                QCOMPARE(row->width(), 320);
            else
                QVERIFY(row->width() >= 320);
        }
        // The page must hold exactly ten such fields in total.
        QCOMPARE(fields, 10);
    }

    // Geozone coordinates show as typed, whole, inside their cells, and stay editable under the fields' validator.
    void geozoneCoordinatesShowWhole_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<float>("latitude");
        QTest::addColumn<float>("longitude");
        QTest::addColumn<QString>("latitudeText");
        QTest::addColumn<QString>("longitudeText");
        QTest::newRow("Moscow, Russian") << 0 << 55.75222f << 37.61556f << "55.75222" << "37.61556";
        // The float nearest to -179.99999 reads -179.99998 at five decimals: the field shows what is stored.
        QTest::newRow("far west, English") << 1 << -89.99999f << -179.99999f << "-89.99999" << "-179.99998";
    }
    void geozoneCoordinatesShowWhole()
    {
        QFETCH(int, language);
        QFETCH(float, latitude);
        QFETCH(float, longitude);
        QFETCH(QString, latitudeText);
        QFETCH(QString, longitudeText);
        Window win(36, language);
        // The first geozone record holds the latitude float in bytes 0 to 3 and the longitude
        // float in bytes 4 to 7, copied in host byte order.
        std::memcpy(System.settings.geozones[0], &latitude, 4);
        std::memcpy(System.settings.geozones[0] + 4, &longitude, 4);
        // Called by name through the meta-object, so the pages re-read the record just written
        // before the tab is shown.
        QMetaObject::invokeMethod(win.w.get(), "update_set_views");
        auto *view = qobject_cast<QTreeView *>(win.showTab("SetGeozoneView"));
        QVERIFY(view);
        // Column 1 shows the latitude and column 2 the longitude, hence the column - 1 index.
        const QString expected[] = {latitudeText, longitudeText};
        for (int column = 1; column <= 2; ++column) {
            // Row 1 is the row these tests expect the first geozone's fields in.
            const QModelIndex cell = view->model()->index(1, column);
            QWidget *editor = view->indexWidget(cell);
            QVERIFY(editor);
            auto *edit = editor->findChild<QLineEdit *>();
            QCOMPARE(edit->text(), expected[column - 1]);
            // validate takes its text and position by non-const reference, so copies are passed.
            QString text = edit->text();
            int pos = 0;
            QCOMPARE(edit->validator()->validate(text, pos), QValidator::Acceptable);
            QVERIFY2(textRoom(edit) >= edit->fontMetrics().horizontalAdvance(edit->text()),
                     qPrintable(QStringLiteral("%1: %2 px").arg(edit->text()).arg(textRoom(edit))));
            // The field's rect is mapped into viewport coordinates, the same space visualRect
            // reports in, so the containment check compares like with like.
            const QRect inView(edit->mapTo(view->viewport(), QPoint(0, 0)), edit->size());
            QVERIFY2(view->visualRect(cell).contains(inView),
                     qPrintable(QStringLiteral("column %1: field %2,%3 %4x%5 outside its cell %6,%7 %8x%9")
                                        .arg(column)
                                        .arg(inView.x()).arg(inView.y()).arg(inView.width()).arg(inView.height())
                                        .arg(view->visualRect(cell).x()).arg(view->visualRect(cell).y())
                                        .arg(view->visualRect(cell).width()).arg(view->visualRect(cell).height())));
        }
    }

    // The CAN processor's information, read in one language, is told in the language switched to.
    void canInformationFollowsTheLanguage_data()
    {
        QTest::addColumn<bool>("read");
        QTest::addColumn<QStringList>("english");
        QTest::addColumn<QStringList>("russian");
        QTest::newRow("read") << true << QStringList {"Processor version: X01-0a-12", "11EA56FA00000000"}
                              << QStringList {"Версия процессора", "Серийный номер"};
        QTest::newRow("reading failed") << false << QStringList {"Absent"} << QStringList {"Отсутствует"};
    }
    void canInformationFollowsTheLanguage()
    {
        QFETCH(bool, read);
        QFETCH(QStringList, english);
        QFETCH(QStringList, russian);
        // The window starts in Russian (0), so the label is first written in Russian.
        Window win(36, 0);
        if (read) {
            TCan_state state {};
            const uint8_t boot[] = {0x15, 0x06, 0x24, 1, 0x0a, 0x12, 0x11, 0xea, 0x56, 0xfa};
            // The bytes go in from offset 8 of the boot data; the English strings in the data
            // table are what the label must show for them.
            std::memcpy(state.can_boot_inf.data + 8, boot, sizeof boot);
            MainWindowTestAccess::canInfo(*win.w, state);
        } else {
            MainWindowTestAccess::canInfoFailed(*win.w);
        }
        QVERIFY(MainWindowTestAccess::canInfoLabel(*win.w));
        // Before the switch, only the first Russian text is checked.
        QVERIFY(MainWindowTestAccess::canInfoLabel(*win.w)->text().contains(russian.first()));
        win.get<QComboBox>("LanguageCombo")->setCurrentIndex(1);
        // Changing the language may rebuild widgets, so deferred deletes are flushed and the label
        // is fetched again below rather than reusing the old pointer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QLabel *label = MainWindowTestAccess::canInfoLabel(*win.w);
        QVERIFY(label);
        for (const QString &text : english)
            QVERIFY2(label->text().contains(text), qPrintable(label->text()));
        // No Russian text may remain once the window is in English.
        for (const QString &text : russian)
            QVERIFY2(!label->text().contains(text), qPrintable(label->text()));
    }

    // Each scenario row's action button stands inside the page, not past its right edge.
    void scenarioActionButtonsInsideThePage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<uint16_t>("sensor");
        // No sensor chosen, and the speed, a float whose value boxes take the widest range.
        QTest::newRow("Russian, no sensor") << 0 << uint16_t(0);
        QTest::newRow("English, no sensor") << 1 << uint16_t(0);
        QTest::newRow("Russian, speed and speed") << 0 << uint16_t(103);
        QTest::newRow("English, speed and speed") << 1 << uint16_t(103);
    }
    void scenarioActionButtonsInsideThePage()
    {
        QFETCH(int, language);
        QFETCH(uint16_t, sensor);
        // The window opens in the other language, so switching to the tested language below
        // rebuilds the page from the record written in between.
        Window win(36, 1 - language);
        uint8_t *record = System.settings.scenarios[0];
        // Clears the whole 15-byte record; the sensor id goes in bytes 0 to 1 and bytes 8 to 9,
        // and byte 7 is set to 1 only when a sensor is given.
        std::memset(record, 0, 15);
        std::memcpy(record, &sensor, 2);
        record[7] = sensor ? 1 : 0;
        std::memcpy(record + 8, &sensor, 2);
        // The page built anew from the record, as after a read.
        win.get<QComboBox>("LanguageCombo")->setCurrentIndex(language);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto *view = qobject_cast<QTreeView *>(win.showTab("SetScenariesView"));
        QVERIFY(view);
        const QString action = language ? QStringLiteral("Action") : QStringLiteral("Действие");
        int buttons = 0;
        // Only the first button carrying the action text is checked, because of the break below.
        for (QPushButton *button : view->viewport()->findChildren<QPushButton *>()) {
            if (button->text() != action)
                continue;
            ++buttons;
            const QRect inView(button->mapTo(view->viewport(), QPoint(0, 0)), button->size());
            // right() is x + width - 1, so for an 800 px viewport a button at 700 with width 100
            // ends at 799 and passes, while width 101 fails.
            QVERIFY2(inView.right() < view->viewport()->width(),
                     qPrintable(QStringLiteral("%1 ends at %2 of %3").arg(action).arg(inView.right()).arg(view->viewport()->width())));
            break;
        }
        // Fails when no action button was found at all.
        QVERIFY(buttons > 0);
    }

    // A scenario's value boxes show the widest values of their ranges whole, the row's action button in sight.
    void scenarioValuesShowWhole_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("dataType");
        QTest::addColumn<float>("stored");
        QTest::addColumn<double>("shown");
        // 4000000000 is exact as a float, so stored and shown agree.
        QTest::newRow("Russian, u32 of 4000000000") << 0 << int(SENS_U32) << 4000000000.0f << 4000000000.0;
        // 4294967295 has no exact float; the nearest, 4294967296, is stored, and these rows expect
        // the box to hold 4294967295.
        QTest::newRow("English, u32 at its largest") << 1 << int(SENS_U32) << 4294967296.0f << 4294967295.0;
        QTest::newRow("Russian, float at its lowest") << 0 << int(SENS_FLOAT) << -4294967296.0f << -4294967295.0;
        QTest::newRow("English, float at its lowest") << 1 << int(SENS_FLOAT) << -4294967296.0f << -4294967295.0;
    }
    void scenarioValuesShowWhole()
    {
        QFETCH(int, language);
        QFETCH(int, dataType);
        QFETCH(float, stored);
        QFETCH(double, shown);
        // As in the test above, the window opens in the other language so the switch below
        // rebuilds the page from the record.
        Window win(36, 1 - language);
        // The first sensor of the data type the scenario's list offers.
        uint16_t sensor = 0;
        {
            auto *list = win.get<QComboBox>("sensor1");
            QVERIFY(list);
            // Stops at the first nonzero id whose sensor type equals the row's data type; id 0 is
            // skipped before the lookup.
            for (int i = 0; i < list->count() && !sensor; ++i) {
                const uint16_t id = uint16_t(list->itemData(i).toUInt());
                uint8_t type = 0;
                if (id && System.Get_sensor_info_rus(id, nullptr, nullptr, &type) && type == dataType)
                    sensor = id;
            }
        }
        QVERIFY(sensor);
        uint8_t *record = System.settings.scenarios[0];
        std::memset(record, 0, 15);
        std::memcpy(record, &sensor, 2);
        // The value float sits in bytes 2 to 5 after the first sensor id, and again in bytes 10 to
        // 13 after the second; byte 7 is set to 1.
        std::memcpy(record + 2, &stored, 4);
        record[7] = 1;
        std::memcpy(record + 8, &sensor, 2);
        std::memcpy(record + 10, &stored, 4);
        // The page built anew from the record, as after a read.
        win.get<QComboBox>("LanguageCombo")->setCurrentIndex(language);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto *view = qobject_cast<QTreeView *>(win.showTab("SetScenariesView"));
        QVERIFY(view);
        // Row 0, column 1 holds the scenario's frame with both value boxes and the action button.
        QWidget *frame = view->indexWidget(view->model()->index(0, 1));
        QVERIFY(frame);
        for (const char *name : {"value1", "value2"}) {
            auto *box = frame->findChild<QDoubleSpinBox *>(QLatin1String(name));
            QVERIFY(box);
            QCOMPARE(box->value(), shown);
            auto *edit = box->findChild<QLineEdit *>();
            QVERIFY(edit);
            // Measures the spin box's inner line edit, since that is where the number is drawn.
            QVERIFY2(textRoom(edit) >= edit->fontMetrics().horizontalAdvance(edit->text()),
                     qPrintable(QStringLiteral("%1 %2: %3 px for %4 px").arg(name).arg(edit->text())
                                        .arg(textRoom(edit)).arg(edit->fontMetrics().horizontalAdvance(edit->text()))));
        }
        // The first push button in the frame is the one checked.
        auto *button = frame->findChild<QPushButton *>();
        QVERIFY(button);
        const QRect inView(button->mapTo(view->viewport(), QPoint(0, 0)), button->size());
        QVERIFY2(inView.right() < view->viewport()->width(),
                 qPrintable(QStringLiteral("%1 ends at %2 of %3").arg(button->text()).arg(inView.right())
                                    .arg(view->viewport()->width())));
    }

    // A window wider than the rows: the frames take what they want and no more, as before.
    void scenarioFramesInAWideWindowTakeWhatTheyWant()
    {
        Window win(36, 0);
        auto *view = qobject_cast<QTreeView *>(win.showTab("SetScenariesView"));
        QVERIFY(view);
        // At 1600 px the window is wider than the rows need.
        win.w->resize(1600, 645);
        QTest::qWait(50);
        auto *frame = view->indexWidget(view->model()->index(0, 1));
        QVERIFY(frame);
        // The frame keeps its size hint instead of being stretched to the wider viewport.
        QCOMPARE(frame->width(), frame->sizeHint().width());
        // A maximum of 0 means the view has nothing to scroll sideways.
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    }

    // The LoRa reader's interface list stands next to its label, in sight, not at the end of the sensor rows.
    void loraInterfaceListNextToItsLabel_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Russian") << 0;
        QTest::newRow("English") << 1;
    }
    void loraInterfaceListNextToItsLabel()
    {
        QFETCH(int, language);
        Window win(36, language);
        auto *tabs = win.get<QTabWidget>("sysSettingsTabs");
        QScrollArea *area = nullptr;
        for (int i = 0; i < tabs->count() && !area; ++i) {
            auto *a = qobject_cast<QScrollArea *>(tabs->widget(i));
            // inherits matches on the meta-object class name, so the LoRa page is found by its
            // class, not by an object name.
            if (a && a->widget() && a->widget()->inherits("lorasenssettingswidget")) {
                tabs->setCurrentIndex(i);
                area = a;
            }
        }
        QVERIFY(area);
        QTest::qWait(50);
        // The first combo box under the LoRa widget is taken as the interface list.
        auto *list = area->widget()->findChild<QComboBox *>();
        QVERIFY(list);
        // The label is searched among the list's parent's descendants, so it is a label from the
        // same container.
        QLabel *label = list->parentWidget()->findChild<QLabel *>();
        QVERIFY(label);
        const QRect inView(list->mapTo(area->viewport(), QPoint(0, 0)), list->size());
        QVERIFY2(inView.right() < area->viewport()->width(),
                 qPrintable(QStringLiteral("list ends at %1 of %2").arg(inView.right()).arg(area->viewport()->width())));
        // The distance from the label's right edge to the list's left edge, both in the LoRa
        // widget's coordinates; a label ending at x 150 and a list starting at 158 gives 8.
        const int gap = list->mapTo(area->widget(), QPoint(0, 0)).x()
                - label->mapTo(area->widget(), QPoint(label->width(), 0)).x();
        QVERIFY2(gap < 20, qPrintable(QStringLiteral("%1 px between the label and its list").arg(gap)));
    }
};

QTEST_MAIN(TstSettingsPagesFit)
#include "tst_settingspages_fit.moc"
