// The whole window against the simulated terminal on a pseudo-terminal: the
// radio tag and LoRa pages of a ZK-33 filled by the poll, the alarm reset on
// the wire and refused during a settings download, and the radio relay page
// of an RE-32R IRO with its switch, enrolments and confirmations, also after
// the pages were rebuilt.
#include "programfixture.h"

#include "csystem.h"
#include "simulatedterminal.h"
#include "state/intnrfstatewidget.h"
#include "state/lorasensstatewidget.h"
#include "state/nrfbeaconsstatewidget.h"
#include "tabpages.h"
#include "terminalonpty.h"
#include "terminalport.h"
#include "usb_handler.h"
#include "valuebytes.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QtTest>

#include <cstring>
#include <memory>

// Reaches the window's m_usbHandler so a test can attach its own connection to the handler's
// signals, as radioTagsAndLoraSensors does for releaseCntrButton.
class MainWindowTestAccess {
public:
    static usb_handler *handler(MainWindow &w) { return w.m_usbHandler; }
};

namespace {

using ValueBytes::le32;
using ValueBytes::leFloat;

// Reads the text of the label at column col of the nested row layout at index row of w's top
// layout. It gives an empty string when w is null, the row has no nested layout, or the item is
// not a QLabel, so a QTRY comparison keeps waiting on a page that is still empty. A non-null w
// must have a layout.
QString cell(QWidget *w, int row, int col)
{
    QLayoutItem *line = w ? w->layout()->itemAt(row) : nullptr;
    QLayoutItem *item = line && line->layout() ? line->layout()->itemAt(col) : nullptr;
    auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
    return label ? label->text() : QString();
}

// Title of the prompt the window raises when a command cannot run; radioTagsAndLoraSensors waits
// for it in prompts.titles().
const QString Refused = QStringLiteral("Не удалось выполнить команду");

// Window fixture for one device type, with the simulated terminal the test drives.
struct Program : ProgramFixture {
    explicit Program(uint8_t type)
    {
        // The type byte goes into state element 1 after the sample device is loaded and before
        // start(), so the window built by start() already sees that type.
        terminal.loadSampleDevice();
        terminal.setState(1, QByteArray(1, char(type)));
        start();
    }
    QTabWidget *stateTabs() const { return get<QTabWidget>("sysStateTabs"); }
    QStringList stateTitles() const { return tabTitles(stateTabs()); }
    template <typename T>
    T *page(const QString &title) const
    {
        // Finds the page inside its scroll area under the tab with this title; tests use it only
        // after the title has appeared.
        return scrolledPage<T>(stateTabs(), title);
    }
    void showTab(const QString &title)
    {
        // On a failed QVERIFY2 this helper returns and the test is marked failed, but the caller
        // carries on.
        const int i = stateTitles().indexOf(title);
        QVERIFY2(i >= 0, qPrintable(title));
        stateTabs()->setCurrentIndex(i);
    }

    void disconnect()
    {
        // The connect button is disabled while an operation runs, so the click waits until it is
        // usable, then the text confirms the link is down.
        QTRY_VERIFY_WITH_TIMEOUT(connectButton()->isEnabled(), waitRoom(10000));
        connectButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(connectButton()->text(), Disconnected, waitRoom(10000));
    }

    // Device commands (not reads or writes) the terminal received, with their argument bytes.
    QList<QPair<int, QByteArray>> commands() const
    {
        QList<QPair<int, QByteArray>> out;
        // Only type 1 requests are looked at. Per the comment above, op 2 is a write and op 3 is a
        // read, and every other op is a command.
        for (const SimRequest &r : terminal.requestsOfType(1)) {
            if (r.op != 2 && r.op != 3)
                out << qMakePair(int(r.op), r.value);
        }
        return out;
    }
    // Counts the commands whose op equals code, over the requests recorded since the last
    // clearRequests().
    int commandCount(int code) const
    {
        int n = 0;
        for (const auto &c : commands())
            n += c.first == code ? 1 : 0;
        return n;
    }
    // Ids of every type 1 read, in the order the terminal received them, with repeats.
    QList<uint16_t> readIds() const
    {
        QList<uint16_t> ids;
        for (const SimRequest &r : terminal.requestsOfType(1)) {
            if (r.op == 3)
                ids << r.id;
        }
        return ids;
    }
    // Values written to one id, in arrival order; the list is empty when none arrived.
    QList<QByteArray> writesOf(uint16_t id) const
    {
        QList<QByteArray> values;
        for (const SimRequest &r : terminal.requestsOfType(1)) {
            if (r.op == 2 && r.id == id)
                values << r.value;
        }
        return values;
    }

    // Declared after the ProgramFixture base, so it is built after the base but before the
    // constructor body loads and types it.
    SimulatedTerminal terminal;
};

// Collects push buttons row by row, left to right within each nested row layout. radioRelay's
// indices (0, 1, 2, 6, 8, 9) depend on this order. A null page gives an empty list.
QList<QPushButton *> relayButtons(IntNrfStateWidget *relay)
{
    QList<QPushButton *> buttons;
    for (int row = 0; relay && row < relay->layout()->count(); ++row) {
        QLayout *line = relay->layout()->itemAt(row)->layout();
        for (int i = 0; line && i < line->count(); ++i) {
            if (auto *b = qobject_cast<QPushButton *>(line->itemAt(i)->widget()))
                buttons << b;
        }
    }
    return buttons;
}

} // namespace

class TstE2eStateWidgets : public QObject {
    Q_OBJECT
private slots:
    void radioTagsAndLoraSensors()
    {
        Program p(55);
        // State elements are set before the pty opens, so the first poll already reads these
        // values.
        p.terminal.setState(1650, QByteArray(1, '\1'));
        p.terminal.setState(1651, QByteArray(1, '\1'));
        p.terminal.setState(1652, le32(0x5));
        p.terminal.setState(1661, le32(0x80000000u));
        p.terminal.setState(1520, QByteArray(1, '\1'));
        p.terminal.setState(1521, leFloat(21.257f));
        p.terminal.setState(1523, QByteArray(1, char(80)));
        p.terminal.setState(1526, leFloat(150.0f));
        p.terminal.setSetting(3101, 0, QByteArray::fromHex("3c00e80314"));
        // The pty and the lister are locals that live until the test ends, after disconnect().
        TerminalOnPty pty(&p.terminal);
        TerminalPort lister(pty.path());
        p.connectUsb();

        const QString tags = QStringLiteral("Радиометки");
        const QString lora = QStringLiteral("Беспроводные термодатчики");
        // The two pages must be the last two tabs in this order, and for this type the relay page
        // must not exist.
        QTRY_COMPARE_WITH_TIMEOUT(p.stateTitles().mid(p.stateTitles().size() - 2), (QStringList{tags, lora}), waitRoom(10000));
        QVERIFY(!p.stateTitles().contains(QStringLiteral("Радио- реле и метки")));

        p.showTab(tags);
        auto *tagPage = p.page<NRFBeaconsStateWidget>(tags);
        // The first cell is a sign that the poll has filled the page, so the remaining cells are
        // compared without waiting.
        QTRY_COMPARE_WITH_TIMEOUT(cell(tagPage, 0, 1), QStringLiteral("на связи"), waitRoom(10000));
        QCOMPARE(cell(tagPage, 1, 1), QStringLiteral("да"));
        QCOMPARE(cell(tagPage, 2, 1), QStringLiteral("в зоне видимости"));
        QCOMPARE(cell(tagPage, 3, 1), QStringLiteral("не в зоне видимости"));
        QCOMPARE(cell(tagPage, 4, 1), QStringLiteral("в зоне видимости"));
        QCOMPARE(cell(tagPage, 161, 2), QStringLiteral("батарея разряжена"));
        // Reads follow the shown tab: 1661 has been read, but 1521, which only the LoRa page
        // shows, has not while that tab is hidden.
        QVERIFY(p.readIds().contains(1661));
        QVERIFY(!p.readIds().contains(1521));

        p.showTab(lora);
        auto *loraPage = p.page<lorasensstatewidget>(lora);
        QTRY_COMPARE_WITH_TIMEOUT(cell(loraPage, 0, 1), QStringLiteral("На связи"), waitRoom(10000));
        // 21.257 is shown with two decimals as 21.26. Later -3.004 shows as "-3", so zeros left
        // after rounding are dropped.
        QCOMPARE(cell(loraPage, 2, 0), QStringLiteral("Температура: 21.26"));
        QCOMPARE(cell(loraPage, 2, 1), QStringLiteral("Уровень сигнала, дБм: -59"));
        QCOMPARE(cell(loraPage, 9, 0), QStringLiteral("Температура: обрыв датчика температуры"));
        // Refreshed as the terminal's values move.
        p.terminal.setState(1521, leFloat(-3.004f));
        QTRY_COMPARE_WITH_TIMEOUT(cell(loraPage, 2, 0), QStringLiteral("Температура: -3"), waitRoom(10000));

        // The reset is the page's first push button child.
        auto *reset = loraPage->findChild<QPushButton *>();
        QVERIFY(reset);
        // Queued after the window's own link, so counted once the window has seen it.
        int unlocks = 0;
        // The lambda is disconnected when context is destroyed at the end of the test, before
        // unlocks goes out of scope.
        QObject context;
        connect(MainWindowTestAccess::handler(*p.w), &usb_handler::releaseCntrButton, &context, [&unlocks] { ++unlocks; },
                Qt::QueuedConnection);
        // Cleared so commands() holds only what the reset sends.
        p.terminal.clearRequests();
        reset->click();
        QTRY_COMPARE_WITH_TIMEOUT(p.commandCount(36), 1, waitRoom(10000));
        // Command 36 carries no argument bytes.
        QCOMPARE(p.commands().first().second, QByteArray());
        QTRY_COMPARE_WITH_TIMEOUT(unlocks, 1, waitRoom(10000));

        // Pressed during a settings download, the reset is refused and the
        // download keeps its lock and its abort button.
        QVERIFY(p.connectButton()->isEnabled());
        // Emptied so titles() only shows prompts raised from here on.
        p.prompts.messages.clear();
        p.terminal.clearRequests();
        // Long enough for a loaded machine to report the refusal first.
        p.terminal.addFault({SimFault::Delay, 8, 6000});
        auto *download = p.get<QPushButton>("DownloadSettings");
        const QString downloadText = download->text();
        download->click();
        // The download button switches to its abort text as soon as it is clicked, before any
        // reply arrives.
        QCOMPARE(download->text(), QStringLiteral("Прервать"));
        // Pressing reset only after a type 8 request has arrived puts it inside the running
        // download.
        QTRY_VERIFY_WITH_TIMEOUT(p.terminal.requestCount(8) > 0, waitRoom(10000));
        reset->click();
        QTRY_VERIFY_WITH_TIMEOUT(p.prompts.titles().contains(Refused), waitRoom(5000));
        QCOMPARE(download->text(), QStringLiteral("Прервать"));
        QVERIFY(download->isEnabled());
        // The download still holds the connect button while its delayed requests are pending.
        QVERIFY(!p.connectButton()->isEnabled());
        // Allows for the injected delay before the download ends and the original button text
        // comes back.
        QTRY_VERIFY_WITH_TIMEOUT(p.connectButton()->isEnabled(), waitRoom(15000));
        QCOMPARE(download->text(), downloadText);
        // The refused reset sent nothing to the terminal.
        QCOMPARE(p.commandCount(36), 0);

        p.disconnect();
    }

    void radioRelay()
    {
        Program p(59);
        // Values the relay page shows in rows 0, 1, 2, 3 and 5 below; the serial 0x1A is shown as
        // "0000001A" and 0xFF as "№ 000000FF".
        p.terminal.setState(300, le32(0x1A));
        p.terminal.setState(301, QByteArray(1, '\0'));
        p.terminal.setState(302, QByteArray(1, '\0'));
        p.terminal.setState(306, le32(0xFF));
        p.terminal.setState(315, QByteArray(1, '\1'));
        TerminalOnPty pty(&p.terminal);
        TerminalPort lister(pty.path());
        p.connectUsb();

        const QString relayTitle = QStringLiteral("Радио- реле и метки");
        QTRY_COMPARE_WITH_TIMEOUT(p.stateTitles().last(), relayTitle, waitRoom(10000));
        QVERIFY(!p.stateTitles().contains(QStringLiteral("Радиометки")));
        QVERIFY(!p.stateTitles().contains(QStringLiteral("Беспроводные термодатчики")));

        // Round 1 repeats every check after the pages are rebuilt. Exact command and prompt counts
        // show that each click is still handled once.
        for (int round = 0; round < 2; ++round) {
            if (round == 1) {
                // Two rebuilds must not double the window's links to the handler.
                QTRY_VERIFY_WITH_TIMEOUT(p.connectButton()->isEnabled(), waitRoom(10000));
                p.get<QComboBox>("LanguageCombo")->setCurrentIndex(1);
                p.get<QComboBox>("LanguageCombo")->setCurrentIndex(0);
                QCOMPARE(p.stateTitles().last(), relayTitle);
                // Round 0 wrote 1 to element 301, so it is set back to 0 for round 1 to start from
                // "выключить" again.
                p.terminal.setState(301, QByteArray(1, '\0'));
            }
            p.showTab(relayTitle);
            auto *relay = p.page<IntNrfStateWidget>(relayTitle);
            QVERIFY(relay);
            QTRY_COMPARE_WITH_TIMEOUT(cell(relay, 0, 1), QStringLiteral("0000001A"), waitRoom(10000));
            QCOMPARE(cell(relay, 1, 1), QStringLiteral("выключено"));
            QTRY_COMPARE_WITH_TIMEOUT(cell(relay, 2, 1), QStringLiteral("выключить"), waitRoom(10000));
            QCOMPARE(cell(relay, 3, 1), QStringLiteral("готово"));
            QCOMPARE(cell(relay, 5, 1), QStringLiteral("№ 000000FF"));
            const QList<QPushButton *> buttons = relayButtons(relay);
            // The page has 24 buttons.
            QCOMPARE(buttons.size(), 24);

            // "Вкл." writes the commanded state at once, without asking.
            p.terminal.clearRequests();
            buttons[2]->click();
            // The write reaches element 301 as the single byte 1, then the poll turns row 2 into
            // "включить".
            QTRY_COMPARE_WITH_TIMEOUT(p.writesOf(301), QList<QByteArray>{QByteArray(1, '\1')}, waitRoom(10000));
            QTRY_COMPARE_WITH_TIMEOUT(cell(relay, 2, 1), QStringLiteral("включить"), waitRoom(10000));
            QCOMPARE(p.prompts.messages.size(), 0);
            // The next step starts only once buttons[6] is enabled again.
            QTRY_VERIFY_WITH_TIMEOUT(buttons[6]->isEnabled(), waitRoom(10000));

            // Tag slot 3 "Добавить", confirmed: command 63 with byte 2, once.
            p.terminal.clearRequests();
            // The answer is queued before the click because the confirmation prompt takes its
            // reply from this queue.
            p.prompts.buttons.enqueue(QMessageBox::Ok);
            buttons[8]->click();
            QTRY_COMPARE_WITH_TIMEOUT(p.commandCount(63), 1, waitRoom(10000));
            // commands() holds only this command, since the requests were cleared just before it.
            QCOMPARE(p.commands().first().second, QByteArray(1, '\2'));
            QTRY_VERIFY_WITH_TIMEOUT(buttons[8]->isEnabled(), waitRoom(10000));

            // Relay "Добавить", confirmed: command 61, once.
            p.prompts.buttons.enqueue(QMessageBox::Ok);
            // There is no clearRequests() here, so command 63 from the step above stays counted
            // while 61 is awaited.
            buttons[0]->click();
            QTRY_COMPARE_WITH_TIMEOUT(p.commandCount(61), 1, waitRoom(10000));
            QTRY_VERIFY_WITH_TIMEOUT(buttons[0]->isEnabled(), waitRoom(10000));

            // Cancelled: nothing is sent and the buttons come back.
            p.prompts.buttons.enqueue(QMessageBox::Cancel);
            buttons[1]->click();
            QTRY_VERIFY_WITH_TIMEOUT(buttons[1]->isEnabled(), waitRoom(5000));
            for (QPushButton *b : buttons)
                QVERIFY(b->isEnabled());
            p.prompts.buttons.enqueue(QMessageBox::Cancel);
            buttons[9]->click();
            QTRY_VERIFY_WITH_TIMEOUT(buttons[9]->isEnabled(), waitRoom(5000));
            // Gives a command sent late by a cancelled prompt time to arrive before the counts are
            // checked.
            QTest::qWait(300);
            QCOMPARE(p.commandCount(63), 1);
            QCOMPARE(p.commandCount(61), 1);
            QCOMPARE(p.commandCount(62), 0);
            QCOMPARE(p.commandCount(64), 0);
            // Four prompts: the two confirmed and the two cancelled additions. "Вкл." asked
            // nothing.
            QCOMPARE(p.prompts.messages.size(), 4);
            // Cleared so round 1 counts prompts from zero again.
            p.prompts.messages.clear();
        }
        p.disconnect();
    }
};

QTEST_MAIN(TstE2eStateWidgets)
#include "tst_e2e_statewidgets.moc"
