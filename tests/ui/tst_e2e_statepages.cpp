// The whole window against the simulated terminal with the demo values of a type 36 terminal: the navigation,
// inputs and outputs, network, CAN and expansion block pages filled by the poll of their own groups, and every
// command button of these pages reaching the terminal as the parameter write its command makes.
#include "programfixture.h"

#include "csystem.h"
#include "demoterminal.h"
#include "simulatedterminal.h"
#include "terminalonpty.h"
#include "terminalport.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

// A page is either the tree view itself or a widget holding one; the first child view is taken.
QTreeView *viewOf(QWidget *page)
{
    if (auto *v = qobject_cast<QTreeView *>(page))
        return v;
    return page->findChild<QTreeView *>();
}

// The value cell of the row titled `title` (top level or one level down).
QVariant valueOf(QTreeView *view, const QString &title)
{
    // Searches only the top level and one level down, and takes column 1 of the first row whose
    // column 0 equals `title`. An invalid QVariant when nothing matches lets QTRY keep waiting.
    const QAbstractItemModel *m = view->model();
    for (int r = 0; m && r < m->rowCount(); ++r) {
        const QModelIndex top = m->index(r, 0);
        if (top.data().toString() == title)
            return m->index(r, 1).data();
        for (int c = 0; c < m->rowCount(top); ++c) {
            if (m->index(c, 0, top).data().toString() == title)
                return m->index(c, 1, top).data();
        }
    }
    return QVariant();
}

// The command buttons over the view's cells, in row order.
QList<QAbstractButton *> buttonsOf(QTreeView *view)
{
    QList<QAbstractButton *> buttons;
    const QAbstractItemModel *m = view->model();
    // The lambda is a std::function so it can call itself. Rows are walked depth-first, children
    // right after their parent, which gives the order the expected writes are listed in.
    std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int r = 0; r < m->rowCount(parent); ++r) {
            for (int c = 0; c < m->columnCount(parent); ++c) {
                QWidget *w = view->indexWidget(m->index(r, c, parent));
                // A cell widget is either the button itself or a container whose direct child
                // buttons are taken in child order.
                if (auto *b = qobject_cast<QAbstractButton *>(w))
                    buttons << b;
                else if (w)
                    buttons << w->findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
            }
            // Child rows are looked up under column 0 only.
            walk(m->index(r, 0, parent));
        }
    };
    walk(QModelIndex());
    return buttons;
}

// One parameter write seen at the terminal. value is 0, 1, or -1 for anything else.
struct Write {
    uint16_t id;
    int value;
    bool operator==(const Write &o) const { return id == o.id && value == o.value; }
};

// QTest looks up a toString overload for the compared type to print failing values, here as
// id=value, and frees the returned copy.
char *toString(const Write &w)
{
    return qstrdup(qPrintable(QStringLiteral("%1=%2").arg(w.id).arg(w.value)));
}

} // namespace

class TstE2eStatePages : public QObject {
    Q_OBJECT

    struct Program : ProgramFixture {
        Program()
        {
            // The demo terminal drives `terminal` as a type 36 unit with this IMEI. It is set up
            // before start().
            demo = std::make_unique<DemoTerminal>(&terminal, uint8_t(36), QByteArray("861230040000011"));
            start();
        }
        QTabWidget *tabs() const { return get<QTabWidget>("sysStateTabs"); }
        QTreeView *tab(const QString &title) const
        {
            for (int i = 0; i < tabs()->count(); ++i) {
                if (tabs()->tabText(i) == title)
                    return viewOf(tabs()->widget(i));
            }
            return nullptr;
        }
        void show(const QString &title)
        {
            for (int i = 0; i < tabs()->count(); ++i) {
                if (tabs()->tabText(i) == title)
                    tabs()->setCurrentIndex(i);
            }
        }

        // `terminal` is declared before `demo`, so demo is destroyed first, while the terminal it
        // points at still exists.
        SimulatedTerminal terminal;
        std::unique_ptr<DemoTerminal> demo;
    };

private slots:
    void pagesFillFromTheirGroups()
    {
        Program p;
        TerminalOnPty pty(&p.terminal);
        QVERIFY(pty.isValid());
        TerminalPort lister(pty.path());
        p.connectUsb();
        // Eleven tabs mean the type-dependent pages have been added, so the pages looked up next
        // exist.
        QTRY_COMPARE_WITH_TIMEOUT(p.tabs()->count(), 11, waitRoom(10000)); // 4 fixed, CAN 1-4, expansion, tags, LoRa

        p.show(QStringLiteral("Навигация"));
        // Each wait runs after its page is shown, since each page is filled by the poll of its own
        // group.
        QTRY_COMPARE_WITH_TIMEOUT(valueOf(p.tab(QStringLiteral("Навигация")), QStringLiteral("Видимых спутников GPS:")),
                                  QVariant(11), waitRoom(10000));
        p.show(QStringLiteral("Входы/выходы"));
        QTRY_COMPARE_WITH_TIMEOUT(
                valueOf(p.tab(QStringLiteral("Входы/выходы")), QStringLiteral("Текущий ключ 1-Wire:")).toString(),
                QStringLiteral("0000012C4A7E01"), waitRoom(10000));
        p.show(QStringLiteral("Сеть"));
        QTRY_COMPARE_WITH_TIMEOUT(valueOf(p.tab(QStringLiteral("Сеть")), QStringLiteral("MCC:")), QVariant(250), waitRoom(10000));
        p.show(QStringLiteral("CAN приборы"));
        QTRY_COMPARE_WITH_TIMEOUT(valueOf(p.tab(QStringLiteral("CAN приборы")), QStringLiteral("CAN: Индикатор ESP")).toString(),
                                  QStringLiteral("Да"), waitRoom(10000));
        p.show(QStringLiteral("Блок расширения"));
        QTRY_COMPARE_WITH_TIMEOUT(
                valueOf(p.tab(QStringLiteral("Блок расширения")), QStringLiteral("Плата расширения:")).toString(),
                QStringLiteral("на связи"), waitRoom(10000));

        p.connectButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(p.connectButton()->text(), Disconnected, waitRoom(10000));
    }

    void everyButtonReachesTheTerminal()
    {
        Program p;
        TerminalOnPty pty(&p.terminal);
        TerminalPort lister(pty.path());
        p.connectUsb();
        QTRY_COMPARE_WITH_TIMEOUT(p.tabs()->count(), 11, waitRoom(10000)); // 4 fixed, CAN 1-4, expansion, tags, LoRa

        QList<QAbstractButton *> buttons;
        QList<Write> expected;
        buttons << buttonsOf(p.tab(QStringLiteral("Навигация")));
        // Expected writes follow the button order: one write per navigation button and per I/O
        // button.
        expected << Write{113, 0} << Write{115, 0};
        buttons << buttonsOf(p.tab(QStringLiteral("Входы/выходы")));
        expected << Write{1061, 1} << Write{1061, 0} << Write{1062, 1} << Write{1062, 0} << Write{1258, 0};
        buttons << buttonsOf(p.tab(QStringLiteral("Сеть")));
        for (uint16_t s = 1; s <= 4; ++s)
            expected << Write{uint16_t(2007 + s), 0} << Write{uint16_t(2011 + s), 0};
        buttons << buttonsOf(p.tab(QStringLiteral("Блок расширения")));
        for (uint16_t n = 1; n <= 15; ++n)
            expected << Write{uint16_t(1340 + n), 1} << Write{uint16_t(1340 + n), 0};
        // 41 buttons in all, making 45 writes.
        QCOMPARE(buttons.size(), 2 + 5 + 4 + 30);

        // Requests made during the connect are forgotten, so only the clicks count.
        p.terminal.clearRequests();
        for (QAbstractButton *b : buttons) {
            // Each click waits for its button to be enabled, so every click takes effect.
            QTRY_VERIFY_WITH_TIMEOUT(b->isEnabled(), waitRoom(10000));
            b->click();
        }
        auto writes = [&p]() {
            QList<Write> seen;
            for (const SimRequest &r : p.terminal.requestsOfType(1)) {
                // Only op 2 requests of type 1 count as writes.
                if (r.op != 2)
                    continue;
                int value = -1;
                // Any all-zero value, the empty one included, counts as 0 and a single 0x01 as 1.
                // Anything else becomes -1, so it shows in the failure output.
                if (r.value == QByteArray(r.value.size(), '\0'))
                    value = 0;
                else if (r.value == QByteArray(1, '\1'))
                    value = 1;
                seen << Write{r.id, value};
            }
            return seen;
        };
        // The lists compare in order, so writes must arrive in click order.
        QTRY_COMPARE_WITH_TIMEOUT(writes(), expected, waitRoom(30000));
        // No message box may appear along the way.
        QVERIFY(p.prompts.messages.isEmpty());
        // Afterwards every button is enabled again.
        for (QAbstractButton *b : buttons)
            QTRY_VERIFY_WITH_TIMEOUT(b->isEnabled(), waitRoom(10000));
    }
};

QTEST_MAIN(TstE2eStatePages)
#include "tst_e2e_statepages.moc"
