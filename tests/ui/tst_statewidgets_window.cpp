// The widget state pages inside the window: where their tabs stand for each
// device type, their state groups, the poll's updates reaching them, the
// relay buttons under the window's blocker, rebuilds, and busy refusals.
#include "mainwindow.h"

#include "csystem.h"
#include "csystemdataobj.h"
#include "devicetypetable.h"
#include "scriptedprompts.h"
#include "state/intnrfstatewidget.h"
#include "state/lorasensstatewidget.h"
#include "state/nrfbeaconsstatewidget.h"
#include "tabpages.h"
#include "usb_handler.h"
#include "workingfolder.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

#include <cstring>
#include <memory>

// Static accessors that read the window's members directly, so the tests can check its idle flag,
// its LoRa page pointer, its registered control buttons and its USB handler, and can lock its
// controls with a chosen busy button.
class MainWindowTestAccess {
public:
    static bool idle(MainWindow &w) { return w.m_idle; }
    static QWidget *loraWidget(MainWindow &w) { return w.m_loraStateWidget; }
    static QVector<QAbstractButton *> buttons(MainWindow &w) { return w.m_cntrBttns; }
    // Locks the window's controls as an operation started from `busy` would. In busyRefusal this
    // leaves `busy` enabled with the text "Прервать", disables the connect button and clears the
    // idle flag.
    static void lock(MainWindow &w, QAbstractButton *busy) { w.lockControls(false, busy); }
    static usb_handler *handler(MainWindow &w) { return w.m_usbHandler; }
};

namespace {

// One data object for the whole run. initTestCase creates it and cleanupTestCase deletes it, so
// every Window in every test is handed the same object.
CSystemDataObj *sharedData = nullptr;

// Each test builds its own window over the global System and the shared data object. `prompts` is
// declared before `w`, so it exists before the window is built and is destroyed after the window
// is gone.
struct Window : WorkingFolder {
    Window() { w = std::make_unique<MainWindow>(&System, sharedData); }

    // Picks the device type through the combo, as a user would. A failed QVERIFY or QCOMPARE here
    // returns only from this helper, and the calling test then goes on.
    void selectType(uint8_t type)
    {
        auto *combo = w->findChild<QComboBox *>(QStringLiteral("DevtypeCombo"));
        // findData gives -1 when no combo item carries this type number, which the next check
        // turns into a failure.
        const int row = combo->findData(int(type));
        QVERIFY(row >= 0);
        combo->setCurrentIndex(row);
        // Selecting the combo item must also change the global System's device type. The tests
        // rely on this, because the pages read from System.
        QCOMPARE(int(System.dev_type), int(type));
        // The pages of the previous build go once control is back in the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Index 0 gives the Russian texts the tests compare against. The "en" rows of
    // grownTextsAreNotClipped use index 1. The old pages are flushed the same way as in
    // selectType.
    void selectLanguage(int language)
    {
        w->findChild<QComboBox *>(QStringLiteral("LanguageCombo"))->setCurrentIndex(language);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Looks the tab widget up by object name on every call, so the pointer stays current after a
    // rebuild replaces the tabs.
    QTabWidget *stateTabs() const { return w->findChild<QTabWidget *>(QStringLiteral("sysStateTabs")); }
    QStringList stateTitles() const { return tabTitles(stateTabs()); }
    // The content of the state tab titled `title`.
    template <typename T>
    T *page(const QString &title) const
    {
        return scrolledPage<T>(stateTabs(), title);
    }

    ScriptedPrompts prompts;
    std::unique_ptr<MainWindow> w;
};

// Text of the label in column `col` of the `row`-th line of `w`'s layout, where each line must
// itself be a layout. It returns an empty string when the row is missing, when the item is not a
// layout, or when the cell is not a label. For example, cell(tags, 0, 1) is the second widget of
// the first line.
QString cell(QWidget *w, int row, int col)
{
    QLayoutItem *line = w->layout()->itemAt(row);
    QLayoutItem *item = line && line->layout() ? line->layout()->itemAt(col) : nullptr;
    auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
    return label ? label->text() : QString();
}

// Writes `value` straight into the storage of state parameter `id` in the global System. Nothing
// is written unless the reported size is at least sizeof(T). Because System outlives each test,
// every test that writes here sets its values back to zero at its end.
template <typename T>
void put(uint16_t id, T value)
{
    uint8_t *storage = nullptr;
    QVERIFY(System.Get_sensor_info_rus(id, nullptr, &storage, nullptr, nullptr) >= sizeof(T));
    std::memcpy(storage, &value, sizeof(T));
}

// Tab titles in the window's starting language. grownTextsAreNotClipped looks its tab up before
// switching language and then reuses that index.
const QString Tags = QStringLiteral("Радиометки");
const QString Lora = QStringLiteral("Беспроводные термодатчики");
const QString Relay = QStringLiteral("Радио- реле и метки");

} // namespace

class TstStateWidgetsWindow : public QObject {
    Q_OBJECT
private slots:
    // The data object has no parent, so cleanupTestCase must delete it.
    void initTestCase() { sharedData = new CSystemDataObj(nullptr); }
    void cleanupTestCase()
    {
        delete sharedData;
        sharedData = nullptr;
    }

    // Each row pairs a device type number with the widget tabs it must end with, in order. An
    // empty list means none of the three widget tabs may appear.
    void tabsByDeviceType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("widgetTabs");
        QTest::newRow("ZK-33 (55)") << 55 << QStringList{Tags, Lora};
        QTest::newRow("RE-32R IRO (59)") << 59 << QStringList{Relay};
        QTest::newRow("NVR (45)") << 45 << QStringList{};
        QTest::newRow("ZK-31 (37)") << 37 << QStringList{Tags};
    }

    // The widget pages close the state tabs, in the page table's order.
    void tabsByDeviceType()
    {
        QFETCH(int, type);
        QFETCH(QStringList, widgetTabs);
        Window win;
        win.selectType(uint8_t(type));
        const QStringList titles = win.stateTitles();
        // mid() takes the last n titles. For an empty list, mid(size) is empty, so this check
        // passes trivially and the loop below does the work by demanding the absence of all three
        // titles.
        QCOMPARE(titles.mid(titles.size() - widgetTabs.size()), widgetTabs);
        for (const QString &t : {Tags, Lora, Relay})
            QCOMPARE(titles.contains(t), widgetTabs.contains(t));
        QCOMPARE(win.page<NRFBeaconsStateWidget>(Tags) != nullptr, widgetTabs.contains(Tags));
        QCOMPARE(win.page<lorasensstatewidget>(Lora) != nullptr, widgetTabs.contains(Lora));
        QCOMPARE(win.page<IntNrfStateWidget>(Relay) != nullptr, widgetTabs.contains(Relay));
        // The window keeps a LoRa page pointer only while that page exists.
        QCOMPARE(MainWindowTestAccess::loraWidget(*win.w) != nullptr, widgetTabs.contains(Lora));
        for (const QString &t : widgetTabs) {
            // Each widget page sits in a QScrollArea with no frame and a Light background, over
            // content at least 640 pixels wide.
            auto *area = qobject_cast<QScrollArea *>(win.stateTabs()->widget(titles.indexOf(t)));
            QCOMPARE(area->frameStyle(), 0);
            QCOMPARE(area->backgroundRole(), QPalette::Light);
            QCOMPARE(area->widget()->minimumWidth(), 640);
        }
    }

    // Selecting a widget tab points the poll at its group.
    void tabsSelectTheirGroups()
    {
        Window win;
        win.selectType(55);
        // The spy starts after the first build. The rebuild for type 59 may emit changes of its
        // own, so for tags and LoRa only presence is checked, while the relay selection must be
        // the last signal.
        QSignalSpy groups(win.w.get(), &MainWindow::currentStateTabChanged);
        win.stateTabs()->setCurrentIndex(win.stateTitles().indexOf(Tags));
        win.stateTabs()->setCurrentIndex(win.stateTitles().indexOf(Lora));
        win.selectType(59);
        win.stateTabs()->setCurrentIndex(win.stateTitles().indexOf(Relay));
        QList<EStateType> seen;
        for (const auto &args : groups)
            seen << args.at(0).value<EStateType>();
        QVERIFY(seen.contains(StateRadioTags));
        QVERIFY(seen.contains(StateLoraSensors));
        QCOMPARE(seen.last(), StateRadioRelays);
    }

    // The window's update of a group refreshes its page only, after rebuilds too.
    void updatesReachTheirPage()
    {
        Window win;
        win.selectType(55);
        // Switching language away and back rebuilds the pages. The rest of the test shows that
        // updates and the window's LoRa pointer follow the new pages, not the deleted ones.
        win.selectLanguage(1);
        win.selectLanguage(0);
        put<uint8_t>(1650, 1);
        put<float>(1521, -5.555f);
        auto *tags = win.page<NRFBeaconsStateWidget>(Tags);
        auto *lora = win.page<lorasensstatewidget>(Lora);
        QVERIFY(tags && lora);
        QCOMPARE(MainWindowTestAccess::loraWidget(*win.w), lora);
        // Only the LoRa group is updated here. The tag cell must keep its unknown state, while the
        // LoRa page shows the written temperature (-5.555 is shown as "-5.55").
        win.w->if_State_updated(StateLoraSensors);
        QCOMPARE(cell(tags, 0, 1), QStringLiteral("Состояние неизвестно"));
        QCOMPARE(cell(lora, 2, 0), QStringLiteral("Температура: -5.55"));
        win.w->if_State_updated(StateRadioTags);
        QCOMPARE(cell(tags, 0, 1), QStringLiteral("на связи"));

        // Type 59 has no LoRa page, so the window's LoRa pointer must become null.
        win.selectType(59);
        put<uint32_t>(300, 0xABCDEF01u);
        auto *relay = win.page<IntNrfStateWidget>(Relay);
        QVERIFY(relay);
        QVERIFY(!MainWindowTestAccess::loraWidget(*win.w));
        win.w->if_State_updated(StateRadioRelays);
        // The 32-bit value written to parameter 300 appears on the relay page as eight hex digits,
        // 0xABCDEF01 giving "ABCDEF01".
        QCOMPARE(cell(relay, 0, 1), QStringLiteral("ABCDEF01"));
        // Sets the written parameters back to zero so later tests start from a zeroed System.
        put<uint8_t>(1650, 0);
        put<float>(1521, 0.0f);
        put<uint32_t>(300, 0);
    }

    // Texts that grow with the first refresh (a tag slot's serial and state, a
    // sensor's fault text) get the room they need in the shown window.
    void grownTextsAreNotClipped_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<int>("language");
        QTest::newRow("relay ru") << 59 << Relay << 0;
        QTest::newRow("relay en") << 59 << Relay << 1;
        QTest::newRow("LoRa ru") << 55 << Lora << 0;
        QTest::newRow("LoRa en") << 55 << Lora << 1;
        QTest::newRow("tags ru") << 55 << Tags << 0;
    }

    void grownTextsAreNotClipped()
    {
        QFETCH(int, type);
        QFETCH(QString, tab);
        QFETCH(int, language);
        Window win;
        // The window is given a fixed size and shown, so that labels get real laid-out widths to
        // compare.
        win.w->resize(1102, 645);
        win.w->show();
        win.selectType(uint8_t(type));
        const int index = win.stateTitles().indexOf(tab);
        QVERIFY(index >= 0);
        win.selectLanguage(language);
        win.stateTabs()->setCurrentIndex(index);
        QVERIFY(QTest::qWaitForWindowExposed(win.w.get()));
        QWidget *page = qobject_cast<QScrollArea *>(win.stateTabs()->widget(index))->widget();

        // Fills the parameters behind all three pages and then updates every group. Whichever page
        // is shown therefore gets its grown texts, whatever the row's tab.
        put<uint32_t>(300, 0x00A1B2C3u);
        put<uint32_t>(303, 0x3u);
        put<uint32_t>(304, 0x2u);
        for (uint16_t id = 305; id < 315; ++id)
            put<uint32_t>(id, 0x0000BEEFu + id);
        put<uint8_t>(1650, 1);
        put<uint8_t>(1651, 1);
        put<uint32_t>(1652, 0x5u);
        put<uint32_t>(1653, 0x4u);
        put<float>(1521, 150.0f);
        for (EStateType group : {StateRadioRelays, StateLoraSensors, StateRadioTags})
            win.w->if_State_updated(group);
        // Layout requests post further layout requests up the parents.
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }

        const QList<QLabel *> labels = page->findChildren<QLabel *>();
        QVERIFY(!labels.isEmpty());
        // Every label of the page must be at least as wide as its minimum size hint. The failure
        // message shows the text, the width and the hint.
        for (QLabel *label : labels) {
            QVERIFY2(label->width() >= label->minimumSizeHint().width(),
                     qPrintable(QStringLiteral("%1: %2 < %3").arg(label->text()).arg(label->width()).arg(
                         label->minimumSizeHint().width())));
        }
        // Labels of one line do not run into each other.
        for (QLabel *a : labels) {
            for (QLabel *b : labels) {
                if (a != b && a->isVisible() && b->isVisible())
                    QVERIFY2(!a->geometry().intersects(b->geometry()), qPrintable(a->text() + " / " + b->text()));
            }
        }
        // Zeroes every parameter written above, for the tests that follow on the shared System.
        put<uint32_t>(300, 0);
        put<uint32_t>(303, 0);
        put<uint32_t>(304, 0);
        for (uint16_t id = 305; id < 315; ++id)
            put<uint32_t>(id, 0);
        put<uint8_t>(1650, 0);
        put<uint8_t>(1651, 0);
        put<uint32_t>(1652, 0);
        put<uint32_t>(1653, 0);
        put<float>(1521, 0.0f);
    }

    // One press of any relay button locks every registered button of the window.
    void relayPressLocksAllButtons()
    {
        Window win;
        win.selectType(59);
        auto *relay = win.page<IntNrfStateWidget>(Relay);
        QVERIFY(relay);
        // A copy of the window's registered buttons, taken after the relay page was built, so it
        // includes that page's buttons.
        const QVector<QAbstractButton *> registered = MainWindowTestAccess::buttons(*win.w);
        const QList<QPushButton *> own = relay->findChildren<QPushButton *>();
        // The relay page contributes 24 buttons. The window registers them after all of its other
        // buttons, in the order findChildren returns them.
        QCOMPARE(own.size(), 24);
        // The relay's buttons come last, in the widget's order.
        QList<QAbstractButton *> ownInOrder;
        for (QPushButton *b : own)
            ownInOrder << b;
        QCOMPARE(registered.mid(registered.size() - 24).toList(), ownInOrder);
        for (QPushButton *b : own)
            QVERIFY(registered.contains(b));
        // Offset 0 of the relay page's buttons reads "Добавить" and offset 2 reads "Вкл.".
        QCOMPARE(registered.at(registered.size() - 24)->text(), QStringLiteral("Добавить"));
        QCOMPARE(registered.at(registered.size() - 22)->text(), QStringLiteral("Вкл."));

        QPushButton *on = nullptr;
        // Keeps the last button reading "Вкл.". Any of them is expected to lock the whole window.
        for (QPushButton *b : own) {
            if (b->text() == QStringLiteral("Вкл."))
                on = b;
        }
        QVERIFY(on);
        // One click must disable every registered button, including those outside the relay page,
        // and unlockControls must enable them all again.
        on->click();
        for (QAbstractButton *b : registered)
            QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
        win.w->unlockControls();
        for (QAbstractButton *b : registered)
            QVERIFY(b->isEnabled());
    }

    // A cancelled confirmation sends nothing and gives the buttons back.
    void cancelledConfirmationUnlocks_data()
    {
        // Each row gives an offset into the relay page's 24 registered buttons, and the row name
        // says which button that offset is.
        QTest::addColumn<int>("button");
        QTest::newRow("relay add") << 0;
        QTest::newRow("relay remove") << 1;
        QTest::newRow("tag 3 add") << 8;
        QTest::newRow("tag 10 remove") << 23;
    }

    void cancelledConfirmationUnlocks()
    {
        QFETCH(int, button);
        Window win;
        win.selectType(59);
        const QVector<QAbstractButton *> registered = MainWindowTestAccess::buttons(*win.w);
        // The relay page's buttons are the last 24 registered, so registered.size() - 24 is the
        // first of them.
        QAbstractButton *pressed = registered.at(registered.size() - 24 + button);
        QSignalSpy relayAdd(win.w.get(), &MainWindow::addInternalReley);
        QSignalSpy relayRemove(win.w.get(), &MainWindow::removeInternalReley);
        QSignalSpy tagAdd(win.w.get(), &MainWindow::addBeacon);
        QSignalSpy tagRemove(win.w.get(), &MainWindow::removeBeacon);
        // The window's confirmation will be answered with Cancel.
        win.prompts.buttons.enqueue(QMessageBox::Cancel);
        pressed->click();
        // QTRY waits through the event loop, since the prompt may appear only after the click's
        // events run.
        QTRY_COMPARE(win.prompts.messages.size(), 1);
        // Cancel must be the prompt's default button.
        QCOMPARE(win.prompts.messages.first().defaultButton, QMessageBox::Cancel);
        QTRY_VERIFY(pressed->isEnabled());
        for (QAbstractButton *b : registered)
            QVERIFY(b->isEnabled());
        // None of the four window signals may fire after a cancelled confirmation.
        QCOMPARE(relayAdd.size() + relayRemove.size() + tagAdd.size() + tagRemove.size(), 0);
    }

    // The alarm reset locks nothing, so its end (here without a terminal: the
    // refusal for want of a connection) must leave the lock of an operation
    // started after its send; that operation's own end releases it.
    void alarmResetEndLeavesAnotherLock_data()
    {
        // With false, the second operation is a window operation locked through the download
        // button. With true, it is a relay-page command started by clicking the first registered
        // button.
        QTest::addColumn<bool>("pageCommand");
        QTest::newRow("settings download") << false;
        QTest::newRow("page command") << true;
    }

    void alarmResetEndLeavesAnotherLock()
    {
        QFETCH(bool, pageCommand);
        Window win;
        win.selectType(55);
        auto *lora = win.page<lorasensstatewidget>(Lora);
        QVERIFY(lora);
        // The first push button of the LoRa page, which the test clicks as the alarm reset.
        auto *reset = lora->findChild<QPushButton *>();
        QVERIFY(reset);
        auto *download = win.w->findChild<QPushButton *>(QStringLiteral("DownloadSettings"));
        auto *connect = win.w->findChild<QPushButton *>(QStringLiteral("connectToDeviceBttn"));
        const QVector<QAbstractButton *> registered = MainWindowTestAccess::buttons(*win.w);
        QVERIFY(!registered.isEmpty());
        QAbstractButton *pageButton = registered.first();
        // The widget whose enabled state shows whether the second operation's lock is still held.
        QWidget *held = pageCommand ? static_cast<QWidget *>(pageButton) : connect;
        const QString downloadText = download->text();

        // Queued after the window's own link: each entry is the lock as the window left it at a release.
        QList<bool> lockedAtRelease;
        // Context object for the queued connection, declared after the list so that it is
        // destroyed first and the lambda can no longer append to a list that is gone.
        QObject context;
        QObject::connect(MainWindowTestAccess::handler(*win.w), &usb_handler::releaseCntrButton, &context,
                         [&] { lockedAtRelease << !held->isEnabled(); }, Qt::QueuedConnection);

        // The reset is sent first and the second operation starts after it. Without a connection,
        // the reset ends in a refusal, which emits a release.
        reset->click();
        if (pageCommand)
            pageButton->click();
        else
            MainWindowTestAccess::lock(*win.w, download);
        QVERIFY(!held->isEnabled());

        if (pageCommand) {
            // The page command gets two releases. At the first, the reset's end, the lock must
            // still be held. At the second, the command's own end, it must be gone.
            QTRY_COMPARE(lockedAtRelease.size(), 2);
            QCOMPARE(lockedAtRelease, (QList<bool>{true, false}));
            for (QAbstractButton *b : registered)
                QVERIFY(b->isEnabled());
            return;
        }
        // In the download case only the reset's release comes. The window stays busy with
        // "Прервать" until onUnlockGui, which restores idle, the connect button and the original
        // text.
        QTRY_COMPARE(lockedAtRelease.size(), 1);
        QCOMPARE(lockedAtRelease, QList<bool>{true});
        QVERIFY(!MainWindowTestAccess::idle(*win.w));
        QCOMPARE(download->text(), QStringLiteral("Прервать"));
        win.w->onUnlockGui();
        QVERIFY(MainWindowTestAccess::idle(*win.w));
        QVERIFY(connect->isEnabled());
        QCOMPARE(download->text(), downloadText);
    }

    // A refused alarm reset holds no lock and a refused page command only the
    // page buttons, so neither may end the running operation's lock; a refused
    // window operation ends its own.
    void busyRefusal_data()
    {
        // Each row gives a command refused as busy, and whether that refusal must return the
        // window to idle.
        QTest::addColumn<int>("cmd");
        QTest::addColumn<bool>("unlocks");
        QTest::newRow("alarm reset") << int(CMD_RESET_LORASENS_ALARMS) << false;
        QTest::newRow("relay on") << int(CMD_SET_INTERNAL_RELAY) << false;
        QTest::newRow("tag add") << int(CMD_ADD_INTERNAL_RADIO_MARK) << false;
        QTest::newRow("settings download") << int(CMD_DOWNLOAD_SETTINGS) << true;
    }

    void busyRefusal()
    {
        QFETCH(int, cmd);
        QFETCH(bool, unlocks);
        Window win;
        auto *download = win.w->findChild<QPushButton *>(QStringLiteral("DownloadSettings"));
        auto *connect = win.w->findChild<QPushButton *>(QStringLiteral("connectToDeviceBttn"));
        const QString text = download->text();
        // Simulates a running window operation with the download button as its busy control.
        MainWindowTestAccess::lock(*win.w, download);
        QCOMPARE(download->text(), QStringLiteral("Прервать"));

        // Every refusal shows one prompt with this title and text. Only a refused window operation
        // (settings download) restores idle, the original text and the connect button. The
        // download button stays enabled in every case.
        win.w->onCmdBusyDenied(DevCommandsId_t(cmd));
        QCOMPARE(win.prompts.titles(), QStringList{QStringLiteral("Не удалось выполнить команду")});
        QCOMPARE(win.prompts.messages.first().text, QStringLiteral("Дождитесь окончания выполнения другой операции"));
        QCOMPARE(MainWindowTestAccess::idle(*win.w), unlocks);
        QCOMPARE(download->text(), unlocks ? text : QStringLiteral("Прервать"));
        QVERIFY(download->isEnabled());
        QCOMPARE(connect->isEnabled(), unlocks);
    }
};

QTEST_MAIN(TstStateWidgetsWindow)
#include "tst_statewidgets_window.moc"
