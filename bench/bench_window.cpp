// Times the window and prints one JSON line per measure: the start of the
// program to its shown window (a process of its own each run, started as the
// program starts), and a rebuild of every page on a device type switch to
// 36 and to 59 and on a language switch.
#include "benchreport.h"

#include "csystem.h"
#include "csystemdataobj.h"
#include "logrules.h"
#include "mainwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdio>
#include <functional>

namespace {

// The argument that sends main to shownChild; timeStart starts this same executable with it, so
// each run of the start measure is a fresh process.
const char kShownChild[] = "--shown-child";

// Runs the events until the window is on screen and painted.
void settle(QWidget &window)
{
    // Widgets dropped by deleteLater during a rebuild are deleted first, so their removal falls
    // inside the measured time.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    // Each pass waits for events for at most 10 ms until the platform window exists and is
    // exposed; the last processEvents then handles the paints that the exposure queued.
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    QApplication::processEvents();
}

// As the program starts (app/main.cpp), then says how long each step took
// since main() began, and ends.
int shownChild(int argc, char **argv)
{
    // The clock starts before the QApplication, so the first step includes building it.
    QElapsedTimer clock;
    clock.start();
    QVector<double> steps;
    auto step = [&] { steps.append(double(clock.nsecsElapsed()) / 1e6); };
    applyProgramLogRules();
    QApplication app(argc, argv);
    step();
    CSystemDataObj data(nullptr);
    step();
    MainWindow window(&System, &data, nullptr);
    step();
    window.show();
    settle(window);
    step();
    // The line is "shown" and then the four step times in milliseconds with three decimals, e.g.
    // "shown 40.125 52.300 310.004 395.870". timeStart needs exactly these five words.
    QByteArray line("shown");
    for (double ms : steps)
        line += ' ' + QByteArray::number(ms, 'f', 3);
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
    return 0;
}

bool timeStart(const QString &self, int runs)
{
    // Each step's end, counted from main(): the application object, the
    // data object, the window with its pages, the window shown and painted.
    const char *const stepNames[] = {"application_ms", "data_ms", "window_ms", "shown_ms"};
    constexpr int kSteps = 4;
    QVector<double> wallMs;
    QVector<double> stepMs[kSteps];
    bool ok = true;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        // Only stderr is forwarded; stdout stays with the parent, which reads the step line from
        // it.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        child.start(self, {QLatin1String(kShownChild)});
        QByteArray line;
        // Reads until a full line arrives or 30 s pass with no output. The wall time is taken at
        // the line, so the child's shutdown is not counted.
        while (!line.contains('\n') && child.waitForReadyRead(30000))
            line += child.readAll();
        wallMs.append(double(clock.nsecsElapsed()) / 1e6);
        child.waitForFinished(30000);
        const QList<QByteArray> words = line.trimmed().split(' ');
        // An incomplete line fails the measure and adds 0.0 to each step, but its wall time is
        // still kept.
        const bool complete = words.size() == kSteps + 1 && words.first() == "shown";
        ok = ok && complete && child.exitCode() == 0;
        for (int s = 0; s < kSteps; ++s)
            stepMs[s].append(complete ? words.at(s + 1).toDouble() : 0.0);
    }
    QJsonObject o = BenchReport::timings(QStringLiteral("start_to_shown_window"), wallMs, ok);
    QJsonObject steps;
    for (int s = 0; s < kSteps; ++s)
        steps.insert(QLatin1String(stepNames[s]), BenchReport::ms(BenchReport::median(stepMs[s])));
    o.insert(QStringLiteral("median_from_main"), steps);
    BenchReport::print(o);
    return ok;
}

int pageCount(MainWindow &window)
{
    int pages = 0;
    // Pages are counted on the two tab widgets found by object name; a widget that is not found
    // adds nothing.
    for (const char *name : {"sysStateTabs", "sysSettingsTabs"}) {
        if (auto *tabs = window.findChild<QTabWidget *>(QLatin1String(name)))
            pages += tabs->count();
    }
    return pages;
}

bool selectData(QComboBox *combo, int value)
{
    // A null combo or a value missing from the item data gives false, and the window is left
    // unchanged.
    const int row = combo ? combo->findData(value) : -1;
    if (row < 0)
        return false;
    combo->setCurrentIndex(row);
    return true;
}

bool timeRebuilds(int runs)
{
    CSystemDataObj data(nullptr);
    // Runs in this process with one window, resized to a fixed size so every run lays out the same
    // pages.
    MainWindow window(&System, &data, nullptr);
    window.resize(1102, 645);
    window.show();
    settle(window);
    auto *types = window.findChild<QComboBox *>(QStringLiteral("DevtypeCombo"));
    auto *languages = window.findChild<QComboBox *>(QStringLiteral("LanguageCombo"));

    struct Switch {
        Switch(const QString &n, const std::function<bool()> &a)
            : name(n)
            , apply(a)
        {
        }
        QString name;
        std::function<bool()> apply;
        QVector<double> wallMs;
        int pages = 0;
        bool ok = true;
    };
    // Order matters. The language switches come after type 59, so they rebuild its pages. In later
    // runs, type 36 is selected from type 59 with Russian chosen.
    QVector<Switch> switches = {
        {QStringLiteral("rebuild_device_type_36"), [&] { return selectData(types, 36); }},
        {QStringLiteral("rebuild_device_type_59"), [&] { return selectData(types, 59); }},
        // Both ways, with the pages of type 59.
        {QStringLiteral("rebuild_language_en"), [&] { return selectData(languages, 1); }},
        {QStringLiteral("rebuild_language_ru"), [&] { return selectData(languages, 0); }},
    };
    for (int i = 0; i < runs; ++i) {
        for (Switch &s : switches) {
            QElapsedTimer clock;
            clock.start();
            // One failed apply marks the switch failed for all runs. The time includes settle, so
            // painting the new pages is counted, and pages keeps the count from the last run.
            s.ok = s.apply() && s.ok;
            settle(window);
            s.wallMs.append(double(clock.nsecsElapsed()) / 1e6);
            s.pages = pageCount(window);
        }
    }
    bool ok = true;
    for (const Switch &s : switches) {
        QJsonObject o = BenchReport::timings(s.name, s.wallMs, s.ok);
        o.insert(QStringLiteral("pages"), s.pages);
        BenchReport::print(o);
        ok = ok && s.ok;
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // Checked before anything else, so the child starts the way app/main.cpp does; the environment
    // variable set below is inherited by the children through QProcess.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], kShownChild) == 0)
            return shownChild(argc, argv);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    applyProgramLogRules();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the window's start and page rebuilds."));
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs of each measure (at least 5)."),
                                        QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption smoke(QStringLiteral("smoke"), QStringLiteral("Each measure once: checks the benchmark still works."));
    parser.addOptions({runsOption, smoke});
    parser.process(app);
    // With --smoke each measure runs once. Otherwise there are at least 5 runs, and a value that
    // is not a number also gives 5.
    const int runs = parser.isSet(smoke) ? 1 : qMax(5, parser.value(runsOption).toInt());

    // The window keeps its preferences in the working directory.
    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    const QString self = QCoreApplication::applicationFilePath();
    // Both the children and the rebuild window write their preferences into the temporary
    // directory, which is removed when work goes out of scope.
    QDir::setCurrent(work.path());
    const bool started = timeStart(self, runs);
    // The rebuilds run even when the start measure failed.
    const bool rebuilt = timeRebuilds(runs);
    return started && rebuilt ? 0 : 1;
}
