// The state pages inside the whole window: the optional tabs per device type and their state groups, and which
// pages repaint after a state update of which group.
#include "mainwindow.h"

#include "csystem.h"
#include "csystemdataobj.h"
#include "scriptedprompts.h"
#include "settingssaver.h"
#include "tabpages.h"
#include "waitroom.h"
#include "workingfolder.h"

#include <QHeaderView>
#include <QAbstractButton>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

#include <memory>

class MainWindowTestAccess {
public:
    static PollHandler &poll(MainWindow &w) { return w.m_pollHandler; }
    static QVector<QAbstractButton *> buttons(MainWindow &w) { return w.m_cntrBttns; }
};

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

CSystemDataObj *sharedData = nullptr;

// Which top-level rows of the view are expanded.
QList<bool> expansion(QTreeView *view)
{
    QList<bool> open;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        open << view->isExpanded(view->model()->index(r, 0));
    return open;
}

// The state tabs whose views carry command buttons.
const char *const tabsWithButtons[] = {"Система", "Навигация", "Входы/выходы", "Сеть", "Блок расширения"};

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(20);
}

} // namespace

class TstMainWindowStatePages : public QObject {
    Q_OBJECT

    struct Window {
        WorkingFolder place;
        ScriptedPrompts prompts;
        std::unique_ptr<MainWindow> w;

        // Starts on the type and language of the case, from the preferences, so the window builds its pages
        // once and only for them.
        explicit Window(uint8_t type, int language = 0)
        {
            SettingsSaver preferences(place.preferencesFile(), nullptr);
            preferences.setValue(QStringLiteral("devType"), type);
            preferences.setValue(QStringLiteral("selected_language"), language);
            if (!preferences.save())
                qFatal("The preferences of the window under test could not be written");
            w = std::make_unique<MainWindow>(&System, sharedData);
            settle();
        }
        template <typename T>
        T *get(const char *name) const
        {
            return w->findChild<T *>(QLatin1String(name));
        }
        QTabWidget *stateTabs() const { return get<QTabWidget>("sysStateTabs"); }
        QTreeView *viewOfTab(int index) const
        {
            QWidget *page = stateTabs()->widget(index);
            if (auto *v = qobject_cast<QTreeView *>(page))
                return v;
            return page->findChild<QTreeView *>();
        }
    };

    // The rows of one test function share their window where a row does not need a fresh one; a failed row
    // drops it, so the next row starts afresh.
    std::unique_ptr<Window> shared;
    QByteArray sharedKey;

    Window &sharedWindow(uint8_t type, int language = 0)
    {
        const QByteArray key = QByteArray(QTest::currentTestFunction()) + ' ' + QByteArray::number(type) + ' '
                               + QByteArray::number(language);
        if (!shared || key != sharedKey) {
            shared.reset();
            shared = std::make_unique<Window>(type, language);
            sharedKey = key;
        }
        return *shared;
    }

private slots:
    void initTestCase() { sharedData = new CSystemDataObj(nullptr); }
    void cleanup()
    {
        if (QTest::currentTestFailed())
            shared.reset();
    }
    void cleanupTestCase()
    {
        shared.reset();
        delete sharedData;
        sharedData = nullptr;
    }

    void optionalTabsAndTheirGroups_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("optional");
        QTest::addColumn<QList<int>>("groups");
        const QList<int> allCan{StateCanNumeric, StateCanDevices, StateCanSecurity, StateCanSpecial, StateExtBlock};
        QTest::newRow("36, all CAN pages") << 36 << 0
                                           << QStringList{"CAN числовые", "CAN приборы", "CAN охрана",
                                                          "CAN спецтехника", "Блок расширения"}
                                           << allCan;
        QTest::newRow("36 in English") << 36 << 1
                                       << QStringList{"CAN numeric", "CAN instruments", "CAN security",
                                                      "CAN special machinery", "Expansion block"}
                                       << allCan;
        QTest::newRow("57, no special machinery")
                << 57 << 0 << QStringList{"CAN числовые", "CAN приборы", "CAN охрана", "Блок расширения"}
                << QList<int>{StateCanNumeric, StateCanDevices, StateCanSecurity, StateExtBlock};
        QTest::newRow("58, no optional state page") << 58 << 0 << QStringList{} << QList<int>{};
        QTest::newRow("60, expansion block only") << 60 << 0 << QStringList{"Блок расширения"}
                                                  << QList<int>{StateExtBlock};
    }

    void optionalTabsAndTheirGroups()
    {
        QFETCH(int, type);
        QFETCH(int, language);
        QFETCH(QStringList, optional);
        QFETCH(QList<int>, groups);
        Window win(uint8_t(type), language);
        QCOMPARE(int(System.dev_type), type);
        QTabWidget *tabs = win.stateTabs();
        // The radio tag, LoRa and relay widget pages come after these; they are tested elsewhere.
        static const QStringList widgetPages{"Радиометки", "Беспроводные термодатчики", "Радио- реле и метки",
                                             "Radio tags", "Wireless temperature sensors", "Radio relays and tags"};
        QStringList shown = tabTitles(tabs).mid(4);
        while (!shown.isEmpty() && widgetPages.contains(shown.last()))
            shown.removeLast();
        QCOMPARE(shown, optional);

        QSignalSpy changed(win.w.get(), &MainWindow::currentStateTabChanged);
        for (int i = 0; i < optional.size(); ++i) {
            changed.clear();
            tabs->setCurrentIndex(4 + i);
            QCOMPARE(changed.size(), 1);
            QCOMPARE(int(changed.at(0).at(0).value<EStateType>()), groups.at(i));
            // The page and its view are the window's until the next rebuild.
            QVERIFY(win.viewOfTab(4 + i));
        }
        tabs->setCurrentIndex(0);
    }

    // A press, the unlock that follows and a refresh leave the view where the user scrolled it, so the next
    // click lands on the button aimed at.
    void pressKeepsTheScrollPosition_data()
    {
        QTest::addColumn<QString>("tab");
        for (const char *t : tabsWithButtons)
            QTest::newRow(t) << QString::fromUtf8(t);
    }

    void pressKeepsTheScrollPosition()
    {
        QFETCH(QString, tab);
        Window &win = sharedWindow(36);
        win.w->resize(640, 420);
        win.w->show();
        win.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(win.w.get()));
        QTabWidget *tabs = win.stateTabs();
        const int index = tabTitles(tabs).indexOf(tab);
        tabs->setCurrentIndex(index);
        QTreeView *view = win.viewOfTab(index);
        view->expandAll();
        settle();
        MainWindowTestAccess::poll(*win.w).stop();

        int pressed = 0;
        for (QAbstractButton *b : MainWindowTestAccess::buttons(*win.w)) {
            if (!view->viewport()->isAncestorOf(b) || b->isHidden())
                continue;
            // Bring the button into sight, as the user would, with the view scrolled away from its ends.
            view->scrollTo(view->indexAt(b->parentWidget()->mapTo(view->viewport(), b->geometry().center())));
            settle();
            if (!view->viewport()->rect().contains(b->mapTo(view->viewport(), b->rect().center())))
                continue;
            const int scroll = view->verticalScrollBar()->value();
            const QList<bool> open = expansion(view);
            QTest::mouseClick(b, Qt::LeftButton);
            QCOMPARE(view->verticalScrollBar()->value(), scroll);
            // The handler, without a terminal, refuses and releases the buttons.
            QTRY_VERIFY_WITH_TIMEOUT(b->isEnabled(), waitRoom(10000));
            settle();
            QCOMPARE(view->verticalScrollBar()->value(), scroll);
            win.w->if_State_updated(EStateType(qMin(index, 4) == 4 ? int(StateExtBlock) : index));
            settle();
            QCOMPARE(view->verticalScrollBar()->value(), scroll);
            QCOMPARE(expansion(view), open);
            ++pressed;
        }
        QVERIFY(pressed > 0);
    }

    // Every shown button is as wide as its text needs, in both languages, also where its row is indented.
    void buttonsFitTheirTexts_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Russian") << 0;
        QTest::newRow("English") << 1;
    }

    void buttonsFitTheirTexts()
    {
        QFETCH(int, language);
        Window win(36, language);
        win.w->resize(1102, 645);
        win.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(win.w.get()));
        QTabWidget *tabs = win.stateTabs();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            if (QTreeView *view = win.viewOfTab(i))
                view->expandAll();
            settle();
            for (QAbstractButton *b : MainWindowTestAccess::buttons(*win.w)) {
                if (!b->isVisible())
                    continue;
                QVERIFY2(b->width() >= b->sizeHint().width(),
                         qPrintable(QStringLiteral("%1: %2 < %3").arg(b->text()).arg(b->width()).arg(b->sizeHint().width())));
            }
        }
    }

    // A fixed page repaints after an update of its own group only; the CAN and expansion block pages after any.
    void refreshRepaintsTheShownPage_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QList<int>>("repaintingGroups");
        const QList<int> any{StateSystem, StateNavigation, StateInOut, StateNetwork, StateCanNumeric, StateExtBlock};
        QTest::newRow("navigation") << QStringLiteral("Навигация") << QList<int>{StateNavigation};
        QTest::newRow("inputs and outputs") << QStringLiteral("Входы/выходы") << QList<int>{StateInOut};
        QTest::newRow("network") << QStringLiteral("Сеть") << QList<int>{StateNetwork};
        QTest::newRow("CAN numeric") << QStringLiteral("CAN числовые") << any;
        QTest::newRow("CAN special machinery") << QStringLiteral("CAN спецтехника") << any;
        QTest::newRow("expansion block") << QStringLiteral("Блок расширения") << any;
    }

    void refreshRepaintsTheShownPage()
    {
        QFETCH(QString, tab);
        QFETCH(QList<int>, repaintingGroups);
        Window &win = sharedWindow(36);
        win.w->resize(900, 600);
        win.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(win.w.get()));
        QTabWidget *tabs = win.stateTabs();
        const int index = tabTitles(tabs).indexOf(tab);
        QVERIFY(index >= 0);
        tabs->setCurrentIndex(index);
        QTreeView *view = win.viewOfTab(index);
        QVERIFY(view && view->isVisible());
        // The poll would report updates of the shown page's group on its own.
        MainWindowTestAccess::poll(*win.w).stop();
        PaintCounter counter(view->viewport());
        for (int group : {StateSystem, StateNavigation, StateInOut, StateNetwork, StateCanNumeric, StateExtBlock}) {
            // Quiet first: no paint left over from the last update or the tab switch.
            do {
                counter.paints = 0;
                QTest::qWait(100);
            } while (counter.paints > 0);
            win.w->if_State_updated(EStateType(group));
            if (repaintingGroups.contains(group)) {
                QTRY_VERIFY2_WITH_TIMEOUT(counter.paints > 0, qPrintable(QStringLiteral("group %1").arg(group)), waitRoom(5000));
            } else {
                QTest::qWait(300);
                QVERIFY2(counter.paints == 0,
                         qPrintable(QStringLiteral("group %1: %2 paints").arg(group).arg(counter.paints)));
            }
        }
    }
};

QTEST_MAIN(TstMainWindowStatePages)
#include "tst_mainwindow_statepages.moc"
