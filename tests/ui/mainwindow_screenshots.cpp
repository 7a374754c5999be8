// Shows the main window offscreen (or on any platform Qt is given), in
// Russian and then in English, and saves a PNG of each section and of the
// connection and About windows, for reviewers.
//
//   QT_QPA_PLATFORM=offscreen build/tests/ui/mainwindow-screenshots [out-dir]
//
// With --state TYPE it connects instead to a demo terminal of that type on a
// pseudo-terminal and saves every state tab, expanded, in both languages.
#include "mainwindow.h"

#include "connection_window.h"
#include "csystem.h"
#include "csystemdataobj.h"
#include "demoterminal.h"
#include "serialportlister.h"
#include "simulatedterminal.h"
#include "terminalonpty.h"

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

class DemoPort : public SerialPortLister {
public:
    explicit DemoPort(const QString& path) : m_path(path) { SerialPortLister::setCurrent(this); }
    ~DemoPort() override { SerialPortLister::setCurrent(nullptr); }
    QList<SerialPortEntry> ports() const override
    {
        return {{m_path, true, connection_window::TerminalVendorId, connection_window::TerminalProductId}};
    }

private:
    QString m_path;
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

int shootDemoTerminal(uint8_t type, const QString& out)
{
    SimulatedTerminal terminal;
    DemoTerminal demo(&terminal, type, QByteArray("861230040000011"));
    TerminalOnPty pty(&terminal);
    if (!pty.isValid())
        return 1;
    DemoPort lister(pty.path());
    CSystemDataObj data;
    MainWindow w(&System, &data);
    w.resize(1102, 645);
    w.show();
    auto* connect = w.findChild<QPushButton*>(QStringLiteral("connectToDeviceBttn"));
    connect->click();
    auto* cw = w.findChild<connection_window*>();
    cw->findChild<QRadioButton*>(QStringLiteral("radioButton_usb_connect"))->click();
    cw->findChild<QCommandLinkButton*>(QStringLiteral("commandLinkButton_connect"))->click();
    auto* languages = w.findChild<QComboBox*>(QStringLiteral("LanguageCombo"));
    if (!waitFor([&] { return connect->text() == QStringLiteral("Отключиться") && languages->isEnabled(); }, 30000)) {
        QTextStream(stdout) << "FAILED to connect to the demo terminal\n";
        return 1;
    }
    bool ok = shootStatePages(w, out, QStringLiteral("ru"));
    languages->setCurrentIndex(1);
    ok = shootStatePages(w, out, QStringLiteral("en")) && ok;
    languages->setCurrentIndex(0);
    connect->click();
    waitFor([&] { return connect->text() == QStringLiteral("Соединиться"); }, 10000);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int state = args.indexOf(QStringLiteral("--state"));
    if (state > 0 && state + 1 < args.size()) {
        const QString out = state + 2 < args.size() ? args.at(state + 2) : QDir::currentPath();
        QDir().mkpath(out);
        const QString outAbs = QDir(out).absolutePath();
        QTemporaryDir work;
        QDir::setCurrent(work.path());
        return shootDemoTerminal(uint8_t(args.at(state + 1).toUInt()), outAbs);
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
