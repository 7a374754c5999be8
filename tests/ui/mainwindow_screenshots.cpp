// Shows the main window offscreen (or on any platform Qt is given), in
// Russian and then in English, and saves a PNG of each section and of the
// connection and About windows, for reviewers.
//
//   QT_QPA_PLATFORM=offscreen build/tests/ui/mainwindow-screenshots [out-dir]
#include "mainwindow.h"

#include "csystem.h"
#include "csystemdataobj.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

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

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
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
