// Locking and page rebuilds of the main window with real pages: the busy button's text after a language switch,
// the tab registry over rebuilds, a choice made while a rebuild waits, page buttons built while a lock is held,
// and which lock a busy refusal releases.
#include "mainwindow.h"

#include "csystem.h"
#include "csystemdataobj.h"
#include "devicetyperow.h"
#include "scriptedprompts.h"
#include "settingssaver.h"
#include "tabpages.h"
#include "usb_handler.h"
#include "workingfolder.h"

#include <QComboBox>
#include <QPushButton>
#include <QSemaphore>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

// Drives a real MainWindow through its combo boxes and slot methods and checks how locks and page
// rebuilds interact. MainWindowTestAccess reads window members that the public interface hides and
// starts a window lock with a chosen busy button. Window builds a window over the global System
// and the one CSystemDataObj made in initTestCase, inside a WorkingFolder with scripted prompts.
// On teardown it flushes deferred deletes. Each test makes its own Window, and the data-driven
// tests take their rows from their _data partners.
class MainWindowTestAccess {
public:
    static usb_handler *handler(MainWindow &w) { return w.m_usbHandler; }
    static uint8_t language(MainWindow &w) { return w.m_selectedLanguage; }
    static QVector<QAbstractButton *> buttons(MainWindow &w) { return w.m_cntrBttns; }
    static bool idle(MainWindow &w) { return w.m_idle; }
    static QStringList registryTitles(MainWindow &w, QTabWidget *tabs) { return w.m_tabRegistry.value(tabs).titles; }
    static void lock(MainWindow &w, QAbstractButton *busy) { w.lockControls(false, busy); }
};

namespace {

// One data object for every window of the run: created in initTestCase and deleted in
// cleanupTestCase, so a Window built outside those would receive null.
CSystemDataObj *sharedData = nullptr;

struct Window : WorkingFolder {
    Window() { w = std::make_unique<MainWindow>(&System, sharedData); }
    ~Window()
    {
        // The window goes first, then the flush runs the deleteLater requests it left, so none of
        // its objects outlive the test into the next one.
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <typename T>
    T *get(const char *name) const
    {
        return w->findChild<T *>(QLatin1String(name));
    }
    MainWindow &operator*() { return *w; }
    QVector<QAbstractButton *> pageButtons() { return MainWindowTestAccess::buttons(*w); }
    uint8_t handlerLanguage()
    {
        // Stays 255 if the lambda never runs; that matches neither language index 0 nor 1, so a
        // retrying compare keeps waiting instead of passing by chance.
        uint8_t language = 255;
        usb_handler *h = MainWindowTestAccess::handler(*w);
        // Reads the language in the handler's own thread and waits for it; with a blocking queued
        // call the handler must live in another thread, or this call would deadlock.
        QMetaObject::invokeMethod(h, [&] { language = h->currentLanguage(); }, Qt::BlockingQueuedConnection);
        return language;
    }

    // Declared before w, so the prompts outlive the window even if w is left for member
    // destruction.
    ScriptedPrompts prompts;
    std::unique_ptr<MainWindow> w;
};

} // namespace

class TstMainWindowRebuilds : public QObject {
    Q_OBJECT
private slots:
    // No parent, so nothing but cleanupTestCase deletes it.
    void initTestCase() { sharedData = new CSystemDataObj(nullptr); }
    void cleanupTestCase()
    {
        delete sharedData;
        sharedData = nullptr;
    }

    // The text an operation's button had when its lock began is of that lock's language only.
    void busyTextFollowsALanguageSwitch_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // Index 0 is Russian and 1 English, as the row names give.
        QTest::newRow("Russian, then English") << 0 << 1;
        QTest::newRow("English, then Russian") << 1 << 0;
    }

    void busyTextFollowsALanguageSwitch()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        Window win;
        auto *language = win.get<QComboBox>("LanguageCombo");
        language->setCurrentIndex(from);
        auto *download = win.get<QPushButton>("DownloadSettings");
        // Lock and unlock both happen in the first language, so any text this lock kept for the
        // download button belongs to that language only.
        MainWindowTestAccess::lock(*win, download);
        win.w->unlockControls();
        // After the switch the button shows the new language's text; the page press and release
        // below must leave exactly this text, not restore the one kept under the old language.
        language->setCurrentIndex(to);
        const QString shown = download->text();
        QVERIFY(!shown.isEmpty());

        // A page button's press and its release.
        QAbstractButton *page = win.pageButtons().first();
        win.w->onCntrlButtonPress(win.pageButtons().indexOf(page));
        win.w->onReleaseCntrButton();
        QCOMPARE(download->text(), shown);
        QVERIFY(page->isEnabled());
    }

    void registryKeepsOnlyPresentTitles()
    {
        Window win;
        QTabWidget *state = win.get<QTabWidget>("sysStateTabs");
        auto *types = win.get<QComboBox>("DevtypeCombo");
        auto *language = win.get<QComboBox>("LanguageCombo");
        // rowOf turns a device type code into its combo row; the sequence rebuilds four times over
        // types 36 and 60 and both languages, ending on 36 in Russian.
        types->setCurrentIndex(rowOf(36));
        language->setCurrentIndex(1);
        types->setCurrentIndex(rowOf(60));
        types->setCurrentIndex(rowOf(36));
        language->setCurrentIndex(0);
        // The registry must hold just the titles past the four fixed tabs, with nothing left from
        // the English or type 60 builds.
        QCOMPARE(MainWindowTestAccess::registryTitles(*win, state), tabTitles(state, 4));
        QCOMPARE(tabTitles(state, 4).mid(0, 5),
                 (QStringList{"CAN числовые", "CAN приборы", "CAN охрана", "CAN спецтехника", "Блок расширения"}));
    }

    // A stale title that is part of a fixed tab's title never takes that tab.
    void staleTitleLeavesTheFixedTabs()
    {
        Window win;
        QTabWidget *state = win.get<QTabWidget>("sysStateTabs");
        auto *types = win.get<QComboBox>("DevtypeCombo");
        types->setCurrentIndex(rowOf(58));
        // "Се" is the start of "Сеть", the fourth fixed tab; the rebuilds through 60 and back to
        // 58 must neither drop nor rename that tab because of this title.
        win.w->addDeviceTab(state, new QWidget, QStringLiteral("Се"), StateDummy);
        types->setCurrentIndex(rowOf(60));
        types->setCurrentIndex(rowOf(58));
        QCOMPARE(tabTitles(state).mid(0, 4), (QStringList{"Система", "Навигация", "Входы/выходы", "Сеть"}));
        QCOMPARE(MainWindowTestAccess::registryTitles(*win, state), tabTitles(state, 4));
    }

    // A second choice while a rebuild waits for the handler is applied after it, never inside it.
    void choiceDuringTheWaitIsAppliedAfterIt_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("English and straight back") << QStringLiteral("LanguageCombo") << 1 << 0;
        QTest::newRow("Russian and straight back")
                << QStringLiteral("LanguageCombo") << 0 << 1;
        QTest::newRow("two device types") << QStringLiteral("DevtypeCombo") << rowOf(58) << rowOf(36);
    }

    void choiceDuringTheWaitIsAppliedAfterIt()
    {
        QFETCH(QString, combo);
        QFETCH(int, first);
        QFETCH(int, second);
        Window win;
        auto *chooser = win.w->findChild<QComboBox *>(combo);
        auto *language = win.get<QComboBox>("LanguageCombo");
        // For the row that first chooses index 0, switching to English beforehand makes that
        // choice a real change, since setting a combo to its current index emits nothing.
        if (combo == QLatin1String("LanguageCombo") && first == 0)
            language->setCurrentIndex(1);

        // The handler answers the rebuild's wait only after the second choice was made.
        QSemaphore gate;
        // Blocks the handler's thread on the semaphore for up to ten seconds, so a rebuild that
        // waits for the handler cannot finish until the gate opens.
        QMetaObject::invokeMethod(MainWindowTestAccess::handler(*win), [&gate] { gate.tryAcquire(1, 10000); },
                                  Qt::QueuedConnection);
        // The checks below run as soon as the first choice returns, so this timer has to fire
        // inside that call, while the rebuild waits. The second choice is made before the
        // handler's answer can reach the main thread.
        QTimer::singleShot(0, [&] {
            gate.release();
            chooser->setCurrentIndex(second);
        });
        chooser->setCurrentIndex(first);

        // Only the later choice may remain, applied in full: for language, the window title, tab
        // text, button text, handler and stored preference all follow it.
        QCOMPARE(chooser->currentIndex(), second);
        if (combo == QLatin1String("LanguageCombo")) {
            QCOMPARE(int(MainWindowTestAccess::language(*win)), second);
            QCOMPARE(win.w->windowTitle(), second ? QStringLiteral("Configurator 1.24.1")
                                                  : QStringLiteral("Конфигуратор 1.24.1"));
            QCOMPARE(win.get<QTabWidget>("sysStateTabs")->tabText(0),
                     second ? QStringLiteral("System") : QStringLiteral("Система"));
            QCOMPARE(win.get<QPushButton>("connectToDeviceBttn")->text(),
                     second ? QStringLiteral("Connect") : QStringLiteral("Соединиться"));
            // The handler takes the language in its own thread, so the check retries until it
            // arrives.
            QTRY_COMPARE(int(win.handlerLanguage()), second);
            const QString file = win.preferencesFile();
            // Destroying the window first means the file is read only after the window is gone.
            win.w.reset();
            SettingsSaver stored(file, nullptr);
            QVERIFY(stored.load());
            QVariant v;
            QVERIFY(stored.getValue(QStringLiteral("selected_language"), v));
            QCOMPARE(v.toInt(), second);
        } else {
            // Row "two device types" ends on row rowOf(36), so System and the combo must both show
            // type 36, not 58.
            QCOMPARE(int(System.dev_type), 36);
            QCOMPARE(win.get<QComboBox>("DevtypeCombo")->currentData().toInt(), 36);
            const QStringList titles = tabTitles(win.get<QTabWidget>("sysStateTabs"));
            // Only one window exists at a time, so the fresh one does not share System and
            // sharedData with the rebuilt one.
            win.w.reset();
            Window fresh;
            fresh.get<QComboBox>("DevtypeCombo")->setCurrentIndex(second);
            // A window that chose type 36 once gives the reference tab list; the rebuilt window
            // must match it exactly.
            QCOMPARE(titles, tabTitles(fresh.get<QTabWidget>("sysStateTabs")));
        }
    }

    // The device type arrives during a connect: the rebuilt pages' buttons wait for the connect's unlock.
    void pageBuiltWhileLockedStartsLocked()
    {
        Window win;
        // A window lock with no busy button, as a connect holds.
        MainWindowTestAccess::lock(*win, nullptr);
        System.dev_type = 36;
        // Rebuilds the pages for type 36 while that lock is still held.
        win.w->if_dev_type_received();
        const QVector<QAbstractButton *> buttons = win.pageButtons();
        // More than 60 buttons shows that the rebuilt pages' buttons are in the list, not only a
        // few left over.
        QVERIFY(buttons.size() > 60);
        for (QAbstractButton *b : buttons)
            QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
        win.w->onUnlockGui();
        for (QAbstractButton *b : buttons)
            QVERIFY2(b->isEnabled(), qPrintable(b->text()));
    }

    // Also a page command's press holds the buttons of a page rebuilt before its release.
    void pageBuiltWhilePressedStartsLocked()
    {
        Window win;
        // Holds page button 0 pressed; the language switch then rebuilds every page under that
        // press.
        win.w->onCntrlButtonPress(0);
        win.get<QComboBox>("LanguageCombo")->setCurrentIndex(1);
        for (QAbstractButton *b : win.pageButtons())
            QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
        win.w->onReleaseCntrButton();
        for (QAbstractButton *b : win.pageButtons())
            QVERIFY2(b->isEnabled(), qPrintable(b->text()));
    }

    void busyRefusalReleasesOnlyItsOwnLock_data()
    {
        QTest::addColumn<QString>("held");        // "window", "page" or "none"
        QTest::addColumn<bool>("refusedIsWindowOperation");
        QTest::addColumn<bool>("windowUnlocked");
        QTest::addColumn<bool>("pageButtonsBack");
        // Worked rows: with "window" held, a refused page command keeps both the window and the
        // page buttons locked. With "page" held, a refused window operation frees the window but
        // leaves the page buttons to the running page command.
        QTest::newRow("page command during a window operation") << "window" << false << false << false;
        QTest::newRow("page command, nothing else locked") << "none" << false << true << true;
        QTest::newRow("window operation during a page command") << "page" << true << true << false;
        QTest::newRow("window operation, nothing else locked") << "none" << true << true << true;
    }

    void busyRefusalReleasesOnlyItsOwnLock()
    {
        QFETCH(QString, held);
        QFETCH(bool, refusedIsWindowOperation);
        QFETCH(bool, windowUnlocked);
        QFETCH(bool, pageButtonsBack);
        Window win;
        auto *connect = win.get<QPushButton>("connectToDeviceBttn");
        auto *download = win.get<QPushButton>("DownloadSettings");
        const QString downloadText = download->text();
        if (held == QLatin1String("window"))
            MainWindowTestAccess::lock(*win, nullptr);
        else if (held == QLatin1String("page"))
            win.w->onCntrlButtonPress(0);

        // The refused command's own start.
        DevCommandsId_t refused = CMD_RESET_ODO;
        // A window operation takes its own lock with the download button as busy button. A page
        // command presses button 1 unless a window operation already holds the lock.
        if (refusedIsWindowOperation) {
            refused = CMD_DOWNLOAD_SETTINGS;
            MainWindowTestAccess::lock(*win, download);
        } else if (held != QLatin1String("window")) {
            win.w->onCntrlButtonPress(1);
        }
        // The refusal must release only the lock its own command took.
        win.w->onCmdBusyDenied(refused);

        // The window is still in its starting language, so the one prompt title is Russian.
        QCOMPARE(win.prompts.titles(), QStringList{"Не удалось выполнить команду"});
        QCOMPARE(MainWindowTestAccess::idle(*win), windowUnlocked);
        QCOMPARE(connect->isEnabled(), windowUnlocked);
        // The busy text is checked only once the window is unlocked, when the button must be back
        // to its idle text.
        if (windowUnlocked)
            QCOMPARE(download->text(), downloadText);
        for (QAbstractButton *b : win.pageButtons())
            QCOMPARE(b->isEnabled(), pageButtonsBack);

        // The running command's end releases everything.
        win.w->onUnlockGui();
        QVERIFY(MainWindowTestAccess::idle(*win));
        QVERIFY(connect->isEnabled());
        for (QAbstractButton *b : win.pageButtons())
            QVERIFY(b->isEnabled());
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(TstMainWindowRebuilds)
#include "tst_mainwindow_rebuilds.moc"
