// The demo as a person tries it: terminal-sim behind its relay, the program
// started in a demo directory whose preferences point at that relay; only the
// terminal is chosen, the connection needs nothing typed. Also the window's
// language reaching the command handler's status texts from a fresh start.
#include "mainwindow.h"

#include "connection_window.h"
#include "csystem.h"
#include "csystemdataobj.h"
#include "scriptedprompts.h"
#include "select_device_dialog.h"
#include "waitroom.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

// terminal-sim --relay 0 as a child process, stopped with the object.
struct DemoRelay {
    // Starts the simulator as a relay on port 0 and reads its standard output until a line names
    // the listening port. port stays 0 if the process fails to start, stops running or the time
    // allowance runs out, and the test checks that before anything else.
    DemoRelay()
    {
        // The program path comes from the KELM_TERMINAL_SIM macro; the arguments ask for relay
        // port 0 and type 50.
        sim.start(QStringLiteral(KELM_TERMINAL_SIM),
                  {"--relay", "0", "--type", "50", "--timeout", "120"});
        if (!sim.waitForStarted(waitRoom(10000)))
            return;
        // Group 1 captures the port digits, and the dots are escaped so that they match only
        // literal dots.
        const QRegularExpression line(QStringLiteral("relay listening on 127\\.0\\.0\\.1:(\\d+)"));
        QByteArray out;
        QElapsedTimer t;
        t.start();
        // The loop ends on the first of three events: a port is parsed, the allowance is used up,
        // or the process is no longer running. Because of the last one, a crashed simulator does
        // not keep the test waiting for the whole allowance.
        while (port == 0 && t.elapsed() < waitRoom(30000) && sim.state() == QProcess::Running) {
            sim.waitForReadyRead(500);
            out += sim.readAllStandardOutput();
            const auto m = line.match(QString::fromLatin1(out));
            if (m.hasMatch())
                port = m.captured(1).toUShort();
        }
    }
    // The child is killed and then waited for, so it has ended before the QProcess member is
    // destroyed with the object.
    ~DemoRelay()
    {
        sim.kill();
        sim.waitForFinished(waitRoom(5000));
    }
    QProcess sim;
    quint16 port = 0;
};

// Answers the terminal list with its first row.
void chooseFirstTerminal(QObject *context, QStringList &shownRows)
{
    // The device list dialog is modal and opens inside the connect click. Only a timer firing in
    // that dialog's event loop can reach it. The timer is parented to context, so it is deleted
    // with it.
    auto *chooser = new QTimer(context);
    chooser->setInterval(20);
    QObject::connect(chooser, &QTimer::timeout, context, [chooser, &shownRows]() {
        // Until the selection dialog is the active modal widget, each tick returns without doing
        // anything.
        auto *dialog = qobject_cast<select_device_dialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The timer is stopped before answering, so a modal dialog that appears later is left
        // alone.
        chooser->stop();
        auto *list = dialog->findChild<QListWidget *>();
        // Every row is recorded before the choice, so the caller can count the terminals the relay
        // offered.
        for (int i = 0; i < list->count(); ++i)
            shownRows << list->item(i)->text();
        list->setCurrentRow(0);
        // The Ok button is found by its text. If no button reads "Ok", the dialog stays open and
        // the caller's wait for the connected caption times out.
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            if (b->text() == QStringLiteral("Ok"))
                b->click();
        }
    });
    chooser->start();
}

// Parameter names that differ between the languages, per language.
QSet<QString> namesOnlyIn(bool english)
{
    // Russian names are stored as Windows-1251 bytes and decoded with that codec; English names
    // are read as Latin-1.
    QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
    QSet<QString> names;
    for (const SensorNamesRow_t &row : CSystem::sensor_table_add) {
        const QString ru = codec->toUnicode(row.rus_name.bytes);
        const QString en = QString::fromLatin1(row.eng_name);
        // A name spelled the same in both languages cannot show which language a status text used,
        // so it goes in neither set.
        if (ru != en)
            names.insert(english ? en : ru);
    }
    return names;
}

// The parameter name of a status text "<prefix><name>- <n>%".
QString readingName(const QString &text)
{
    // The pattern is static, so it is built once. Any text not of the form prefix, name, "- ",
    // digits and "%" gives an empty string, which the caller uses to skip other status messages.
    static const QRegularExpression pattern(QStringLiteral("^(?:Чтение параметра |Read parameter )(.*)- \\d+%$"));
    const auto m = pattern.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Finds the row of the system page whose column 0 equals title and returns its column 1 value. It
// returns an invalid QVariant while no such row exists, and the callers poll on that.
QVariant systemValue(MainWindow &w, const QString &title)
{
    const QAbstractItemModel *m = w.findChild<QTreeView *>(QStringLiteral("StateSysView"))->model();
    for (int r = 0; m && r < m->rowCount(); ++r) {
        if (m->index(r, 0).data().toString() == title)
            return m->index(r, 1).data();
    }
    return QVariant();
}

} // namespace

class TstE2eDemo : public QObject {
    Q_OBJECT
private slots:
    void connectsWithNothingTyped()
    {
        DemoRelay relay;
        QVERIFY2(relay.port != 0, "terminal-sim did not report its relay port");

        // The user's own preferences live elsewhere and stay as they are.
        QTemporaryDir home;
        QFile user(home.filePath(QStringLiteral("settings.cfg")));
        QVERIFY(user.open(QIODevice::WriteOnly));
        user.write("the user's own preferences");
        user.close();
        QDir(home.path()).mkdir(QStringLiteral("demo"));
        const QString demoDir = home.filePath(QStringLiteral("demo"));
        // The demo preferences program writes settings.cfg into the demo directory, with the
        // loopback address and the port the simulator reported. A nonzero exit code fails the
        // test.
        QCOMPARE(QProcess::execute(QStringLiteral(KELM_DEMO_PREFS),
                                   {demoDir + QStringLiteral("/settings.cfg"), "127.0.0.1",
                                    QString::number(relay.port)}),
                 0);

        // The current directory is saved here and restored after the window is gone. The window
        // starts in the demo directory, and the fields checked below show that it took the demo
        // preferences.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(demoDir);
        System.dev_type = 0;
        {
            // The inner block destroys the window, its data and the prompts before the directory
            // is restored and the files are compared.
            CSystemDataObj data;
            ScriptedPrompts prompts;
            MainWindow w(&System, &data);
            w.show();
            QStringList statusTexts;
            // Every status bar message is collected in order; the parameter name checks below read
            // from this list.
            connect(w.statusBar(), &QStatusBar::messageChanged, this,
                    [&statusTexts](const QString &text) { statusTexts << text; });

            auto *connectButton = w.findChild<QPushButton *>(QStringLiteral("connectToDeviceBttn"));
            // The click opens the connection window. Its fields must already hold TCP, the
            // loopback address and the relay's port, with nothing typed.
            connectButton->click();
            auto *cw = w.findChild<connection_window *>();
            QVERIFY(cw && cw->isVisible());
            QVERIFY(cw->findChild<QRadioButton *>(QStringLiteral("radioButton_tcp_connect"))->isChecked());
            QCOMPARE(cw->findChild<QLineEdit *>(QStringLiteral("lineEdit_address"))->text(),
                     QStringLiteral("127.0.0.1"));
            QCOMPARE(cw->findChild<QSpinBox *>(QStringLiteral("spinBox_port"))->value(), int(relay.port));

            QStringList shownRows;
            // The chooser is armed before the connect click, because that click blocks inside the
            // modal selection dialog.
            chooseFirstTerminal(this, shownRows);
            cw->findChild<QCommandLinkButton *>(QStringLiteral("commandLinkButton_connect"))->click();
            // The caption "Отключиться" marks the link as up. Being Russian, it also shows that a
            // fresh start uses Russian.
            QTRY_COMPARE_WITH_TIMEOUT(connectButton->text(), QStringLiteral("Отключиться"), waitRoom(20000));
            // The relay is expected to list exactly two terminals.
            QCOMPARE(shownRows.size(), 2);
            // An empty list of text prompt titles means the program asked for nothing to be typed.
            QCOMPARE(prompts.textTitles, QStringList());

            // The system page fills and moves.
            QTRY_COMPARE_WITH_TIMEOUT(systemValue(w, QStringLiteral("IMEI:")).toString(),
                                      QStringLiteral("861230040000011"), waitRoom(15000));
            // Uptime is read twice and must change, which shows the page keeps refreshing rather
            // than being filled only once.
            const QString uptime = QStringLiteral("Время с последней перезагрузки:");
            QTRY_VERIFY_WITH_TIMEOUT(systemValue(w, uptime).isValid(), waitRoom(10000));
            const QVariant first = systemValue(w, uptime);
            QTRY_VERIFY_WITH_TIMEOUT(systemValue(w, uptime) != first, waitRoom(10000));

            // A fresh start is Russian: so are the parameter names of the status texts.
            auto names = [&statusTexts]() {
                QStringList r;
                for (const QString &t : statusTexts) {
                    const QString name = readingName(t);
                    if (!name.isEmpty())
                        r << name;
                }
                return r;
            };
            const QSet<QString> russian = namesOnlyIn(false);
            const QSet<QString> english = namesOnlyIn(true);
            QTRY_VERIFY_WITH_TIMEOUT(!names().isEmpty(), waitRoom(10000));
            bool sawRussian = false;
            // No name may be English-only, and at least one must be Russian-only. Names shared by
            // both languages prove nothing either way.
            for (const QString &name : names()) {
                QVERIFY2(!english.contains(name), qPrintable(name));
                sawRussian = sawRussian || russian.contains(name);
            }
            QVERIFY(sawRussian);

            // After a switch to English the names are English.
            w.findChild<QComboBox *>(QStringLiteral("LanguageCombo"))->setCurrentIndex(1);
            // The list is cleared after the switch. The wait then needs the newest name to be
            // English-only, and every name collected after that must not be Russian-only.
            statusTexts.clear();
            QTRY_VERIFY_WITH_TIMEOUT(!names().isEmpty() && english.contains(names().constLast()), waitRoom(15000));
            for (const QString &name : names())
                QVERIFY2(!russian.contains(name), qPrintable(name));

            // The disconnect caption is expected in English, "Connect", because the language was
            // switched.
            connectButton->click();
            QTRY_COMPARE_WITH_TIMEOUT(connectButton->text(), QStringLiteral("Connect"), waitRoom(10000));
        }
        QDir::setCurrent(previous);

        // The user's file, read back unchanged, shows that the demo preferences were written only
        // into the demo directory's own settings.cfg.
        QVERIFY(user.open(QIODevice::ReadOnly));
        QCOMPARE(user.readAll(), QByteArray("the user's own preferences"));
        QVERIFY(QFile::exists(demoDir + QStringLiteral("/settings.cfg")));
    }
};

QTEST_MAIN(TstE2eDemo)
#include "tst_e2e_demo.moc"
