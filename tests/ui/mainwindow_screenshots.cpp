// Shows the main window offscreen (or on any platform Qt is given), in
// Russian and then in English, and saves a PNG of each section and of the
// connection and About windows, for reviewers.
//
//   QT_QPA_PLATFORM=offscreen build/tests/ui/mainwindow-screenshots [out-dir]
//
// With --state TYPE it connects instead to a demo terminal of that type on a
// pseudo-terminal and saves every state tab, expanded, in both languages;
// with --settings TYPE it reads the demo terminal's settings with the read
// button and saves every settings tab likewise.
#include "mainwindow.h"

#include "connection_window.h"
#include "csystem.h"
#include "csystemdataobj.h"
#include "demoterminal.h"
#include "scriptedprompts.h"
#include "simulatedterminal.h"
#include "terminalonpty.h"
#include "terminalport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QDeadlineTimer>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeView>

#include <functional>

namespace {

// Message boxes are modal and nobody closes them offscreen: each one is
// answered with its default and written to the output instead.
class PrintedPrompts : public ScriptedPrompts {
public:
    QMessageBox::StandardButton message(QWidget* parent, const Message& message) override
    {
        QTextStream(stdout) << "message: " << message.title << ": " << message.text << '\n';
        return ScriptedPrompts::message(parent, message);
    }
};

bool waitFor(const std::function<bool()>& done, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

void settle(int ms)
{
    waitFor([] { return false; }, ms);
}

bool save(QWidget* w, const QString& dir, const QString& name)
{
    QApplication::processEvents();
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    const bool ok = w->grab().save(path);
    QTextStream(stdout) << (ok ? "saved " : "FAILED ") << path << '\n';
    return ok;
}

bool shoot(MainWindow& w, const QString& dir, const QString& language)
{
    bool ok = true;
    const struct {
        const char* button;
        const char* name;
    } sections[] = {{"SystemState", "state"}, {"SystemSettings", "settings"}, {"SystemDiag", "diagnostics"}};
    for (const auto& s : sections) {
        w.findChild<QAbstractButton*>(QLatin1String(s.button))->click();
        ok = save(&w, dir, QStringLiteral("mainwindow_%1_%2").arg(language, QLatin1String(s.name))) && ok;
    }
    w.findChild<QAbstractButton*>(QStringLiteral("SystemState"))->click();

    w.findChild<QAbstractButton*>(QStringLiteral("connectToDeviceBttn"))->click();
    QWidget* connection = w.findChild<QWidget*>(QStringLiteral("connection_window"));
    ok = connection && save(connection, dir, QStringLiteral("connection_%1").arg(language)) && ok;
    if (connection)
        connection->hide();

    w.findChild<QAbstractButton*>(QStringLiteral("commandLinkButton"))->click();
    QWidget* about = w.findChild<QWidget*>(QStringLiteral("AboutDialog"));
    ok = about && save(about, dir, QStringLiteral("about_%1").arg(language)) && ok;
    if (about)
        about->hide();
    return ok;
}

// Every state tab of a connected demo terminal, its tree expanded, after a
// few polls of its group.
bool shootStatePages(MainWindow& w, const QString& dir, const QString& language)
{
    bool ok = true;
    auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("sysStateTabs"));
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QWidget* page = tabs->widget(i);
        QTreeView* view = qobject_cast<QTreeView*>(page);
        if (!view)
            view = page->findChild<QTreeView*>();
        if (view)
            view->expandAll();
        settle(2500);
        const QString name = QStringLiteral("state_%1_%2").arg(language).arg(i, 2, 10, QLatin1Char('0'));
        ok = save(&w, dir, name) && ok;
        // Long trees once more at their end, where the buttons of the
        // expansion block and the outputs are.
        if (view && view->verticalScrollBar()->maximum() > 0) {
            view->scrollToBottom();
            settle(300);
            ok = save(&w, dir, name + QStringLiteral("_end")) && ok;
            view->scrollToTop();
        }
    }
    return ok;
}

// Every settings tab after the window's own settings read: tree views
// expanded, at the top and, for long pages, once more at the end.
bool shootSettingsPages(MainWindow& w, const QString& dir, const QString& language)
{
    bool ok = true;
    w.findChild<QAbstractButton*>(QStringLiteral("SystemSettings"))->click();
    auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("sysSettingsTabs"));
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QWidget* page = tabs->widget(i);
        for (QTreeView* view : page->findChildren<QTreeView*>())
            view->expandAll();
        QAbstractScrollArea* area = qobject_cast<QAbstractScrollArea*>(page);
        if (!area)
            area = page->findChild<QAbstractScrollArea*>();
        settle(500);
        const QString name = QStringLiteral("settings_%1_%2").arg(language).arg(i, 2, 10, QLatin1Char('0'));
        ok = save(&w, dir, name) && ok;
        if (!area)
            continue;
        QScrollBar* across = area->horizontalScrollBar();
        if (across->maximum() > 0)
            QTextStream(stdout) << name << ": " << across->maximum() << " px wider than its view\n";
        QScrollBar* down = area->verticalScrollBar();
        if (down->maximum() > 0) {
            down->setValue(down->maximum());
            settle(300);
            ok = save(&w, dir, name + QStringLiteral("_end")) && ok;
            down->setValue(0);
        }
    }
    return ok;
}

struct ConnectedDemo {
    ConnectedDemo(uint8_t type)
        : demo(&terminal, type, QByteArray("861230040000011"))
        , pty(&terminal)
        , lister(pty.path())
        , w(&System, &data)
    {
    }
    bool connect()
    {
        if (!pty.isValid())
            return false;
        w.resize(1102, 645);
        w.show();
        auto* button = connectButton();
        button->click();
        auto* cw = w.findChild<connection_window*>();
        cw->findChild<QRadioButton*>(QStringLiteral("radioButton_usb_connect"))->click();
        cw->findChild<QCommandLinkButton*>(QStringLiteral("commandLinkButton_connect"))->click();
        auto* languages = languageCombo();
        if (!waitFor([&] { return button->text() == QStringLiteral("Отключиться") && languages->isEnabled(); }, 30000)) {
            QTextStream(stdout) << "FAILED to connect to the demo terminal\n";
            return false;
        }
        return true;
    }
    void disconnect()
    {
        auto* button = connectButton();
        button->click();
        waitFor([&] { return button->text() == QStringLiteral("Соединиться"); }, 10000);
    }
    QPushButton* connectButton() { return w.findChild<QPushButton*>(QStringLiteral("connectToDeviceBttn")); }
    QComboBox* languageCombo() { return w.findChild<QComboBox*>(QStringLiteral("LanguageCombo")); }

    SimulatedTerminal terminal;
    DemoTerminal demo;
    TerminalOnPty pty;
    TerminalPort lister;
    CSystemDataObj data;
    PrintedPrompts prompts;
    MainWindow w;
};

// The settings read as a user starts it, with the read button; it ends
// with a message box and the controls unlocked.
bool readSettings(ConnectedDemo& demo)
{
    auto* read = demo.w.findChild<QPushButton*>(QStringLiteral("DownloadSettings"));
    if (!waitFor([&] { return read->isEnabled(); }, 10000))
        return false;
    const int asked = demo.prompts.messages.size();
    read->click();
    if (!waitFor([&] { return demo.prompts.messages.size() > asked && demo.connectButton()->isEnabled(); }, 60000)) {
        QTextStream(stdout) << "FAILED to read the settings of the demo terminal\n";
        return false;
    }
    return demo.prompts.messages.last().icon == QMessageBox::Information;
}

int shootDemoTerminal(uint8_t type, const QString& out, bool settings)
{
    ConnectedDemo demo(type);
    if (!demo.connect())
        return 1;
    const auto shootPages = settings ? shootSettingsPages : shootStatePages;
    if (settings && !readSettings(demo))
        return 1;
    bool ok = shootPages(demo.w, out, QStringLiteral("ru"));
    demo.languageCombo()->setCurrentIndex(1);
    ok = shootPages(demo.w, out, QStringLiteral("en")) && ok;
    demo.languageCombo()->setCurrentIndex(0);
    demo.disconnect();
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    int state = args.indexOf(QStringLiteral("--state"));
    const bool settings = state < 0;
    if (settings)
        state = args.indexOf(QStringLiteral("--settings"));
    if (state > 0 && state + 1 < args.size()) {
        const QString out = state + 2 < args.size() ? args.at(state + 2) : QDir::currentPath();
        QDir().mkpath(out);
        const QString outAbs = QDir(out).absolutePath();
        QTemporaryDir work;
        QDir::setCurrent(work.path());
        return shootDemoTerminal(uint8_t(args.at(state + 1).toUInt()), outAbs, settings);
    }
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(out);

    // The window reads and writes "settings.cfg" in the working directory:
    // keep the user's own preferences out of it.
    QTemporaryDir work;
    const QString outAbs = QDir(out).absolutePath();
    QDir::setCurrent(work.path());

    bool ok = true;
    {
        CSystemDataObj data;
        MainWindow w(&System, &data);
        w.resize(1102, 645);
        w.show();
        ok = shoot(w, outAbs, QStringLiteral("ru")) && ok;
        w.findChild<QComboBox*>(QStringLiteral("LanguageCombo"))->setCurrentIndex(1);
        ok = shoot(w, outAbs, QStringLiteral("en")) && ok;
        w.findChild<QComboBox*>(QStringLiteral("LanguageCombo"))->setCurrentIndex(0);
    }
    return ok ? 0 : 1;
}
