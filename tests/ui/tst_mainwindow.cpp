// The main window: construction and shutdown with its worker thread, the
// preferences, the form, control locking, the section switch, the device
// type and the language.
#include "mainwindow.h"

#include "connection_window.h"
#include "csystem.h"
#include "csystemdataobj.h"
#include "devicetypetable.h"
#include "factorypin.h"
#include "scriptedprompts.h"
#include "select_device_dialog.h"
#include "settingssaver.h"
#include "teamackey.h"
#include "usb_handler.h"
#include "workingfolder.h"

#include <QComboBox>
#include <QFileInfo>
#include <QDir>
#include <QCommandLinkButton>
#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QTimer>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextCodec>
#include <QtTest>
#include <limits>

#include <cstring>
#include <memory>

// Reaches the window's members for the tests; accessors returning references see live state, while
// conf and stateTabMap return copies taken at the moment of the call.
class MainWindowTestAccess {
public:
    static QThread& worker(MainWindow& w) { return w.m_workerThread; }
    static usb_handler* handler(MainWindow& w) { return w.m_usbHandler; }
    static PollHandler& poll(MainWindow& w) { return w.m_pollHandler; }
    static ConfiguratorSettings_t conf(MainWindow& w) { return w.m_confSettings; }
    static uint8_t language(MainWindow& w) { return w.m_selectedLanguage; }
    static connection_window* connection(MainWindow& w) { return w.m_connectionWindow; }
    static bool idle(MainWindow& w) { return w.m_idle; }
    static bool uninterruptible(MainWindow& w) { return w.m_uninterruptible; }
    static QMap<QString, EStateType> stateTabMap(MainWindow& w) { return w.m_stateTabMap; }
    static QWidget* pageHolder(MainWindow& w) { return w.m_pageWidgetHolder; }
    static int buttonIndex(MainWindow& w, QAbstractButton* b) { return w.m_cntrBttns.indexOf(b); }
    static QSignalMapper& mapper(MainWindow& w) { return w.m_cntrBttnMapper; }
    // Locks the controls as an operation that may be interrupted, with no button turned into an
    // interrupt button.
    static void lockWithoutBusyButton(MainWindow& w) { w.lockControls(false, nullptr); }
    static QTextCodec* logCodec(MainWindow& w) { return w.m_logCodec; }
    static QString canInfoText(MainWindow& w) { return w.m_canInfoText; }
    static QAbstractButton* canFwButton(MainWindow& w) { return w.m_canFwButton; }
    static QLabel* canInfoLabel(MainWindow& w) { return w.m_canInfoLabel; }
    // Writes the connection flag and port parameters directly, with no signal and no device, so
    // the window behaves as connected by that kind and port.
    static void setConnected(MainWindow& w, bool connected, uint8_t kind = 1,
                             const QString& port = QString())
    {
        w.m_connected = connected;
        w.m_portParams.connectionKind = kind;
        w.m_portParams.comPort = port;
    }
    // Locks with a given button as the busy one, which is then relabelled as the interrupt button.
    static void setBusyButtonToAPageButton(MainWindow& w, QAbstractButton* b) { w.lockControls(false, b); }
};

namespace {

// One data object for the whole run, as in the program; each window
// switches its tables to the type and language it applies.
CSystemDataObj* sharedData = nullptr;

// Owns one MainWindow built on the global System object and the shared data object; a test may
// reset w early to check what destruction does.
struct Window {
    Window() { w = std::make_unique<MainWindow>(&System, sharedData); }
    ~Window() { w.reset(); }

    // Finds a child by object name; returns nullptr when no child has that name or type.
    template <typename T>
    T* get(const char* name) const
    {
        return w->findChild<T*>(QLatin1String(name));
    }
    MainWindow& operator*() { return *w; }
    MainWindow* operator->() { return w.get(); }

    std::unique_ptr<MainWindow> w;
};

// Writes the given keys into a preferences file; QVERIFY here returns from this helper only, but a
// failed save still fails the test.
void writePreferences(const QString& file, const QList<QPair<QString, QVariant>>& values)
{
    SettingsSaver s(file, nullptr);
    for (const auto& v : values)
        s.setValue(v.first, v.second);
    QVERIFY(s.save());
}

// Keeps the messages that contain part, in their original order.
QStringList messagesWith(const QStringList& all, const QString& part)
{
    QStringList found;
    for (const QString& m : all) {
        if (m.contains(part))
            found << m;
    }
    return found;
}

// Global list filled by capture; tests clear it, install capture and put the previous handler back
// once the window is gone.
QStringList captured;
void capture(QtMsgType, const QMessageLogContext&, const QString& text)
{
    captured << text;
}

// True when any character lies in the Unicode Cyrillic block U+0400 to U+04FF.
bool hasCyrillic(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF)
            return true;
    }
    return false;
}

// Every user text the window and its children show, with where it stands.
QStringList windowTexts(QWidget* root, const QStringList& skip)
{
    QStringList texts;
    auto add = [&](QObject* o, const QString& t) {
        if (!t.isEmpty())
            texts << o->objectName() + QStringLiteral(": ") + t;
    };
    add(root, root->windowTitle());
    const auto widgets = root->findChildren<QWidget*>();
    // Walks up from the widget until the root; a widget inside an item view or under the page
    // holder belongs to a page and is left out.
    auto insidePage = [root](QWidget* w) {
        for (QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget()) {
            if (qobject_cast<QAbstractItemView*>(p) || p->objectName() == QLatin1String("pageWidgetHolder"))
                return true;
        }
        return false;
    };
    for (QWidget* w : widgets) {
        // The pages' own rows and buttons are theirs to translate.
        if (skip.contains(w->objectName()) || insidePage(w))
            continue;
        // Child windows, such as dialogs, have their own titles checked too.
        if (w->isWindow())
            add(w, w->windowTitle());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            add(b, b->text());
        else if (auto* l = qobject_cast<QLabel*>(w))
            add(l, l->text());
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            add(g, g->title());
        else if (auto* t = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                add(t, t->tabText(i));
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i)
                add(c, c->itemText(i));
        } else if (auto* s = qobject_cast<QStatusBar*>(w)) {
            add(s, s->currentMessage());
        }
    }
    return texts;
}

// Every control an operation disables; the locking tests walk this list after lockControls and
// unlockControls.
const char* const LockedByAnOperation[] = {
    "UpdateFirmware", "DownloadSettings", "UploadSettings", "connectToDeviceBttn", "DevtypeCombo",
    "GetLOG", "SaveLOG", "ClearLOGOutput", "StartTestButton", "PrinterSettingsBtn", "LabelButton",
    "SettingsFromFile", "SettingsToFile", "LanguageCombo"};

// Answers the next modal device selection by choosing a row (or cancelling).
void answerDeviceSelection(int row)
{
    // The zero-delay timer fires only once the modal dialog's own event loop runs, so it must be
    // queued before the call that opens the dialog; with no modal dialog open it does nothing.
    QTimer::singleShot(0, [row] {
        auto* dialog = qobject_cast<select_device_dialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (row < 0) {
            dialog->reject();
            return;
        }
        // Selects the row and then emits the dialog's accepted signal directly, without accept()
        // being called.
        dialog->findChild<QListWidget*>()->setCurrentRow(row);
        dialog->accepted();
    });
}

// Copies both texts into the record's fixed arrays; the tag tells apart records whose texts are
// equal.
TDeviceToConfigInfo relayDevice(const char* first, const char* second, uint8_t tag)
{
    TDeviceToConfigInfo d;
    std::strncpy(reinterpret_cast<char*>(d.firstText), first, sizeof(d.firstText));
    std::strncpy(reinterpret_cast<char*>(d.secondText), second, sizeof(d.secondText));
    d.tag = tag;
    return d;
}

} // namespace

class TstMainWindow : public QObject {
    Q_OBJECT
private slots:
    // One data object serves every test and is deleted at the end, as the program uses a single
    // one.
    void initTestCase() { sharedData = new CSystemDataObj(nullptr); }
    void cleanupTestCase()
    {
        delete sharedData;
        sharedData = nullptr;
    }

    void workerThreadRunsForTheWindowsLife()
    {
        WorkingFolder place;
        Window win;
        QThread& worker = MainWindowTestAccess::worker(*win);
        QPointer<usb_handler> handler = MainWindowTestAccess::handler(*win);
        QVERIFY(worker.isRunning());
        QCOMPARE(handler->thread(), &worker);
        // An object with a parent cannot be moved to another thread, so the handler has none and
        // its deletion is tied to the worker thread instead.
        QVERIFY(handler->parent() == nullptr);
        QSignalSpy finished(&worker, &QThread::finished);
        // Spies are attached before destruction so the signals sent while the window goes are
        // caught.
        QSignalSpy irq(win.w.get(), &MainWindow::irqCommands);
        // Destroying the window must stop the worker thread and delete the handler before reset
        // returns.
        win.w.reset();
        QCOMPARE(finished.size(), 1);
        QVERIFY(handler.isNull());
        // The running command is broken before the thread is asked to end.
        QVERIFY(!irq.isEmpty());
        // The last command sent before the thread stops breaks all running work.
        QCOMPARE(irq.last().at(0).value<CmdIrqPermitLevel_t>(), IRQ_BREAK_ALL);
    }

    void onlyTheTwoUnlinkedSlotsWarn()
    {
        WorkingFolder place;
        captured.clear();
        // Messages printed while building the form, such as those from slot auto-connection by
        // name, go to capture.
        QtMessageHandler previous = qInstallMessageHandler(capture);
        {
            // Built and destroyed inside the braces so every message falls before the previous
            // handler is restored.
            Window win;
        }
        qInstallMessageHandler(previous);
        // Only the two tab slots, which no form object names, may be reported
        // (Qt 5.15 reports neither, as their names hold no second underscore).
        const QStringList noMatch = messagesWith(captured, QStringLiteral("No matching signal"));
        QVERIFY2(noMatch.size() <= 2, qPrintable(noMatch.join(QLatin1Char('\n'))));
        for (const QString& m : noMatch) {
            QVERIFY2(m.contains(QStringLiteral("on_StatesCurrentTabChanged")) || m.contains(QStringLiteral("on_SettingsCurrentTabChanged")),
                     qPrintable(m));
        }
        QVERIFY(messagesWith(captured, QStringLiteral("No such signal")).isEmpty());
        QVERIFY(messagesWith(captured, QStringLiteral("No such slot")).isEmpty());
    }

    void defaultsWithoutPreferences()
    {
        WorkingFolder place;
        Window win;
        // With no file, the type is the first entry of the type table and the language is 0.
        QCOMPARE(int(System.dev_type), int(DeviceTypeTable.first().id));
        QCOMPARE(int(MainWindowTestAccess::language(*win)), 0);
        const ConfiguratorSettings_t conf = MainWindowTestAccess::conf(*win);
        // The default configurator settings are value 1 with maximum 30.
        QCOMPARE(int(conf.value), 1);
        QCOMPARE(int(conf.maximum), 30);
        QString ip;
        // The outputs start with non-default values, so the test sees that each one is
        // overwritten.
        uint16_t port = 1;
        bool tcp = true;
        QString comPort = QStringLiteral("x");
        MainWindowTestAccess::connection(*win)->getConnectionParams(ip, port, tcp, comPort);
        QCOMPARE(ip, QStringLiteral("255.255.255.255"));
        QCOMPARE(int(port), 0);
        QVERIFY(!tcp);
        QVERIFY(comPort.isEmpty());
        // Loading never creates the file.
        QVERIFY(!QFile::exists(place.preferencesFile()));
    }

    // configuratorSettings holds two little-endian 16-bit numbers, value then maximum: 07 00 0b 00
    // is value 7, maximum 11.
    void storedPreferencesAreApplied()
    {
        WorkingFolder place;
        writePreferences(place.preferencesFile(), {{QStringLiteral("ip"), QStringLiteral("203.0.113.9")},
                                        {QStringLiteral("tcpPort"), 7010},
                                        {QStringLiteral("tcpSelected"), true},
                                        {QStringLiteral("devType"), 52},
                                        {QStringLiteral("selected_language"), 1},
                                        {QStringLiteral("comPort"), QStringLiteral("ttyACM4")},
                                        {QStringLiteral("configuratorSettings"), QByteArray::fromHex("07000b00")}});
        Window win;
        QCOMPARE(int(System.dev_type), 52);
        QCOMPARE(int(MainWindowTestAccess::language(*win)), 1);
        QCOMPARE(int(MainWindowTestAccess::conf(*win).value), 7);
        QCOMPARE(int(MainWindowTestAccess::conf(*win).maximum), 11);
        QString ip;
        uint16_t port = 0;
        bool tcp = false;
        QString comPort;
        MainWindowTestAccess::connection(*win)->getConnectionParams(ip, port, tcp, comPort);
        QCOMPARE(ip, QStringLiteral("203.0.113.9"));
        QCOMPARE(int(port), 7010);
        QVERIFY(tcp);
        QCOMPARE(comPort, QStringLiteral("ttyACM4"));
        QCOMPARE(win.get<QComboBox>("LanguageCombo")->currentIndex(), 1);
        QCOMPARE(win.get<QComboBox>("DevtypeCombo")->currentData().toInt(), 52);
    }

    // When both the old key Dev_type and the new key devType are present, the old key's 37 is the
    // one applied.
    void olderDeviceTypeKeyWins()
    {
        WorkingFolder place;
        writePreferences(place.preferencesFile(), {{QStringLiteral("devType"), 52}, {QStringLiteral("Dev_type"), 37}});
        Window win;
        QCOMPARE(int(System.dev_type), 37);
    }

    // Bad content falls back to 1 and 30: anything but four bytes, a value of zero, a maximum of
    // zero, or a value above the maximum.
    void configuratorSettingsFromPreferences_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maximum");
        QTest::newRow("none") << false << QVariant() << 1 << 30;
        QTest::newRow("three bytes") << true << QVariant(QByteArray::fromHex("050030")) << 1 << 30;
        QTest::newRow("five bytes") << true << QVariant(QByteArray::fromHex("0500300000")) << 1 << 30;
        QTest::newRow("value zero") << true << QVariant(QByteArray::fromHex("00001e00")) << 1 << 30;
        QTest::newRow("value above maximum") << true << QVariant(QByteArray::fromHex("20001e00")) << 1 << 30;
        QTest::newRow("maximum zero") << true << QVariant(QByteArray::fromHex("01000000")) << 1 << 30;
        QTest::newRow("not bytes") << true << QVariant(12345) << 1 << 30;
        QTest::newRow("good") << true << QVariant(QByteArray::fromHex("05001e00")) << 5 << 30;
        QTest::newRow("good, value at maximum") << true << QVariant(QByteArray::fromHex("0b000b00")) << 11 << 11;
        // 2c 01 00 01 is value 300 with maximum 256, so it is rejected; with maximum 512 the same
        // value is accepted.
        QTest::newRow("value above a large maximum") << true << QVariant(QByteArray::fromHex("2c010001")) << 1 << 30;
        QTest::newRow("good, large maximum") << true << QVariant(QByteArray::fromHex("2c010002")) << 300 << 512;
    }

    void configuratorSettingsFromPreferences()
    {
        QFETCH(bool, present);
        QFETCH(QVariant, stored);
        QFETCH(int, value);
        QFETCH(int, maximum);
        // The static parser is tested alone first; nullptr stands for a missing key.
        const ConfiguratorSettings_t s = MainWindow::configuratorSettingsFromPreference(present ? &stored : nullptr);
        QCOMPARE(int(s.value), value);
        QCOMPARE(int(s.maximum), maximum);

        // The same through the file at start-up; a value of another type
        // makes the file refused as damaged, which the window tells.
        WorkingFolder place;
        if (present)
            writePreferences(place.preferencesFile(), {{QStringLiteral("configuratorSettings"), stored}});
        ScriptedPrompts prompts;
        Window win;
        // Only the integer row makes the file rejected as damaged, which brings exactly one
        // message box.
        QCOMPARE(prompts.messages.size(), stored.type() == QVariant::Int ? 1 : 0);
        QCOMPARE(int(MainWindowTestAccess::conf(*win).value), value);
        QCOMPARE(int(MainWindowTestAccess::conf(*win).maximum), maximum);
    }

    // The exit save keeps keys the window does not know and the old device type key as well.
    void preferencesAreWrittenAtExit()
    {
        WorkingFolder place;
        writePreferences(place.preferencesFile(), {{QStringLiteral("Dev_type"), 37}, {QStringLiteral("unknownKey"), QStringLiteral("kept")}});
        {
            Window win;
            MainWindowTestAccess::connection(*win)->setConnectionParams(QStringLiteral("198.51.100.2"), 5050, true,
                                                                       QStringLiteral("ttyACM1"));
            // Value 9 with maximum 30 must come back as the bytes 09 00 1e 00.
            win->onChangeConfSettings(ConfiguratorSettings_t{9, 30});
            win.get<QComboBox>("LanguageCombo")->setCurrentIndex(1);
        }
        SettingsSaver stored(place.preferencesFile(), nullptr);
        QVERIFY(stored.load());
        // Twelve keys: the seven loaded ones, three for CAN firmware, the old device type key and
        // the unknown one.
        QCOMPARE(stored.count(), 12);
        const QList<QPair<QString, QVariant>> expected{
            {QStringLiteral("ip"), QStringLiteral("198.51.100.2")},
            {QStringLiteral("tcpPort"), 5050},
            {QStringLiteral("tcpSelected"), true},
            {QStringLiteral("devType"), 37},
            {QStringLiteral("selected_language"), 1},
            {QStringLiteral("comPort"), QStringLiteral("ttyACM1")},
            {QStringLiteral("configuratorSettings"), QByteArray::fromHex("09001e00")},
            {QStringLiteral("canFwHost"), QString()},
            {QStringLiteral("canFwPort"), 80},
            {QStringLiteral("canFwLogin"), QString()},
            {QStringLiteral("Dev_type"), 37},
            {QStringLiteral("unknownKey"), QStringLiteral("kept")}};
        for (const auto& e : expected) {
            QVariant v;
            QVERIFY2(stored.getValue(e.first, v), qPrintable(e.first));
            QCOMPARE(v, e.second);
            // Types are compared too, so an integer written back as a string would fail.
            QCOMPARE(v.type(), e.second.type());
        }
    }

    // A refused file is kept aside before the exit's save writes the
    // defaults, and the user is told once.
    void damagedPreferencesAreKeptAndTold_data()
    {
        QTest::addColumn<int>("cut");
        // 1 drops the file's last byte; -8 keeps only its first eight bytes.
        QTest::newRow("one byte short") << 1;
        QTest::newRow("marks only") << -8;
    }

    void damagedPreferencesAreKeptAndTold()
    {
        QFETCH(int, cut);
        WorkingFolder place;
        writePreferences(place.preferencesFile(), {{QStringLiteral("ip"), QStringLiteral("203.0.113.9")},
                                        {QStringLiteral("tcpPort"), 7010},
                                        {QStringLiteral("comPort"), QStringLiteral("ttyACM4")}});
        QFile f(place.preferencesFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray whole = f.readAll();
        f.close();
        // A positive cut removes that many bytes from the end; a negative one keeps -cut bytes
        // from the start.
        const QByteArray damaged = cut > 0 ? whole.left(whole.size() - cut) : whole.left(-cut);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(damaged);
        f.close();
        const QString copy = place.preferencesFile() + QStringLiteral(".damaged");
        {
            ScriptedPrompts prompts;
            // The loader's warning is expected, so a missing warning fails and an extra one is
            // printed.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^SettingsSaver: ")));
            Window win;
            QCOMPARE(prompts.messages.size(), 1);
            QCOMPARE(prompts.messages.first().icon, QMessageBox::Warning);
            QCOMPARE(prompts.messages.first().title, QStringLiteral("Настройки программы повреждены"));
            // The message names the copy the damaged file was moved to.
            QVERIFY(prompts.messages.first().text.contains(QStringLiteral("settings.cfg.damaged")));
            QFile kept(copy);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), damaged);
        }
        // The exit wrote the defaults beside the copy; the next start is quiet.
        QFile kept(copy);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), damaged);
        SettingsSaver written(place.preferencesFile(), nullptr);
        QVERIFY(written.load());
        QVariant v;
        QVERIFY(written.getValue(QStringLiteral("ip"), v));
        QCOMPARE(v.toString(), QStringLiteral("255.255.255.255"));
        // A second start finds a valid file and shows no message.
        ScriptedPrompts prompts;
        Window again;
        QVERIFY(prompts.messages.isEmpty());
    }

    // A copy that cannot be made is told as such, and the exit leaves the
    // damaged file as it was; the next start tells it again.
    void damagedPreferencesThatCannotBeSetAside()
    {
        WorkingFolder place;
        writePreferences(place.preferencesFile(), {{QStringLiteral("ip"), QStringLiteral("203.0.113.9")}});
        QFile f(place.preferencesFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray damaged = f.readAll().chopped(1);
        f.close();
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(damaged);
        f.close();
        // A folder holding a file takes the copy's name: no one can remove it as a file, root included.
        const QString copy = place.preferencesFile() + QStringLiteral(".damaged");
        QVERIFY(QDir().mkpath(copy));
        QFile inside(copy + QStringLiteral("/inside"));
        QVERIFY(inside.open(QIODevice::WriteOnly));
        inside.close();
        const QString told = QStringLiteral("Файл настроек программы settings.cfg повреждён, используются настройки по "
                                            "умолчанию. Сохранить его копию как settings.cfg.damaged не удалось, "
                                            "поэтому при выходе файл settings.cfg не перезаписывается.");
        // Run twice: since the exit leaves the damaged file in place, the second start warns
        // exactly as the first.
        for (int start = 0; start < 2; ++start) {
            ScriptedPrompts prompts;
            // Each start prints three warnings: the file is damaged, the copy cannot replace the
            // folder, and the file is not overwritten.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^SettingsSaver: .* is damaged;")));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^SettingsSaver: cannot replace")));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^SettingsSaver: .* not overwritten")));
            {
                Window win;
                QCOMPARE(prompts.messages.size(), 1);
                QCOMPARE(prompts.messages.first().icon, QMessageBox::Warning);
                QCOMPARE(prompts.messages.first().title, QStringLiteral("Настройки программы повреждены"));
                QCOMPARE(prompts.messages.first().text, told);
            }
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), damaged);
            f.close();
            // The folder that blocked the copy is still there after each exit.
            QVERIFY(QFileInfo(copy).isDir());
        }
    }

    void macKeyComesFromPreferences_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("taken");
        QTest::newRow("absent") << QVariant() << false;
        // 32 hex digits become four 32-bit words, eight digits each, first digits most
        // significant: 00010203 is the first word.
        QTest::newRow("32 digits") << QVariant(QStringLiteral("000102030405060708090a0b0c0d0e0f")) << true;
        QTest::newRow("31 digits") << QVariant(QStringLiteral("000102030405060708090a0b0c0d0e0")) << false;
        QTest::newRow("not hex") << QVariant(QStringLiteral("000102030405060708090a0b0c0d0e0g")) << false;
    }

    void macKeyComesFromPreferences()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, taken);
        // A non-default key is set first, so the default expected for the absent and invalid rows
        // proves the window reset it.
        TeaMacKey::setValue({9, 9, 9, 9});
        WorkingFolder place;
        if (stored.isValid())
            writePreferences(place.preferencesFile(), {{QStringLiteral("tea_mac_key"), stored}});
        captured.clear();
        QtMessageHandler previous = qInstallMessageHandler(capture);
        {
            Window win;
            const TeaMacKey::Words expected = taken ? TeaMacKey::Words{0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F}
                                                    : TeaMacKey::defaultValue();
            QVERIFY(TeaMacKey::value() == expected);
        }
        qInstallMessageHandler(previous);
        const QString text = stored.toString();
        const QStringList warned = messagesWith(captured, QStringLiteral("tea_mac_key"));
        // An invalid key is warned about once; a valid or absent key never.
        QCOMPARE(warned.size(), stored.isValid() && !taken ? 1 : 0);
        // No message may hold the key's first 16 digits, so the key never reaches the log.
        for (const QString& m : qAsConst(captured))
            QVERIFY2(text.isEmpty() || !m.contains(text.left(16)), qPrintable(m));
        // Kept in the file as it was, never added.
        SettingsSaver saved(place.preferencesFile(), nullptr);
        QVERIFY(saved.load());
        QVariant v;
        // The key is written back only when it was in the file, and then unchanged.
        QCOMPARE(saved.getValue(QStringLiteral("tea_mac_key"), v), stored.isValid());
        if (stored.isValid())
            QCOMPARE(v, stored);
        // The key is global, so it is reset for the tests that follow.
        TeaMacKey::resetToDefault();
    }

    void factoryPinComesFromPreferences_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("pin");
        // An absent, empty, 17-character or non-ASCII PIN leaves the default; up to 16 ASCII
        // characters are taken.
        QTest::newRow("absent") << QVariant() << QStringLiteral("5807");
        QTest::newRow("set") << QVariant(QStringLiteral("1234")) << QStringLiteral("1234");
        QTest::newRow("empty") << QVariant(QString()) << QStringLiteral("5807");
        QTest::newRow("too long") << QVariant(QStringLiteral("12345678901234567")) << QStringLiteral("5807");
        QTest::newRow("not ascii") << QVariant(QStringLiteral("12З4")) << QStringLiteral("5807");
    }

    void factoryPinComesFromPreferences()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, pin);
        // The PIN is global; it is set to the default before and after so rows do not affect each
        // other.
        setFactoryDefaultPin(QStringLiteral("5807"));
        WorkingFolder place;
        if (stored.isValid())
            writePreferences(place.preferencesFile(), {{QStringLiteral("factoryPin"), stored}});
        captured.clear();
        QtMessageHandler previous = qInstallMessageHandler(capture);
        {
            Window win;
            QCOMPARE(factoryDefaultPin(), pin);
        }
        qInstallMessageHandler(previous);
        for (const QString& m : qAsConst(captured))
            QVERIFY2(!m.contains(pin), qPrintable(m));
        SettingsSaver saved(place.preferencesFile(), nullptr);
        QVERIFY(saved.load());
        QVariant v;
        QCOMPARE(saved.getValue(QStringLiteral("factoryPin"), v), stored.isValid());
        setFactoryDefaultPin(QStringLiteral("5807"));
    }

    void canUpdatePercentIsCutToItsWholePart_data()
    {
        QTest::addColumn<float>("percent");
        QTest::addColumn<QString>("shown");
        // 42.9 is cut, not rounded, to 42; NaN and infinity show 0; a value past the int range
        // shows 1000000000.
        QTest::newRow("in range") << 42.9f << QStringLiteral("42");
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << QStringLiteral("0");
        QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << QStringLiteral("0");
        QTest::newRow("past the int range") << 3.0e38f << QStringLiteral("1000000000");
    }

    void canUpdatePercentIsCutToItsWholePart()
    {
        QFETCH(float, percent);
        QFETCH(QString, shown);
        WorkingFolder place;
        Window win;
        // Feature 9 is switched on only around the call and then off again, because System is
        // shared by every later window.
        System.features.set(9, 1);
        TCan_state state{};
        state.can_upd_pct = percent;
        win->if_can_info(state);
        System.features.set(9, 0);
        // The percent is the text's last line, after ": ".
        QVERIFY2(MainWindowTestAccess::canInfoText(*win).endsWith(QStringLiteral(": ") + shown + QLatin1Char('\n')),
                 qPrintable(MainWindowTestAccess::canInfoText(*win)));
    }

    // The CAN tab's label follows the window's CAN information without a rebuild; after a
    // rebuild to a type without the tab the locking no longer reaches the old button.
    void canSettingsPage()
    {
        WorkingFolder place;
        // Type 36 is stored so the first window already has a CAN settings tab.
        writePreferences(place.preferencesFile(), {{QStringLiteral("devType"), 36}});
        ScriptedPrompts prompts;
        Window win;
        QTabWidget* settings = win.get<QTabWidget>("sysSettingsTabs");
        int tab = -1;
        for (int i = 0; i < settings->count(); ++i) {
            if (settings->tabText(i) == QStringLiteral("CAN"))
                tab = i;
        }
        // The CAN tab comes after the eight fixed settings tabs.
        QVERIFY(tab >= 8);
        QPointer<QAbstractButton> button = MainWindowTestAccess::canFwButton(*win);
        QPointer<QLabel> label = MainWindowTestAccess::canInfoLabel(*win);
        QVERIFY(button && label);
        QVERIFY(settings->widget(tab)->isAncestorOf(button));
        QCOMPARE(label->text(), QStringLiteral("Информация о CAN-процессоре: \n"));

        // A failed CAN update sets the label text without rebuilding the page.
        win->if_can_upd_fail();
        QCOMPARE(label->text(), QStringLiteral("Информация о CAN-процессоре: \nОтсутствует"));
        TCan_state state{};
        state.prog_num = 70;
        win->if_can_info(state);
        QVERIFY(label->text().contains(QStringLiteral("Текущий номер программы: 70")));

        // Without a terminal the button is refused.
        button->click();
        // Clicking while not connected only shows a refusal titled "Загрузка невозможна".
        QCOMPARE(prompts.titles(), QStringList{QStringLiteral("Загрузка невозможна")});

        // The CAN page's button is part of the locking, unlike the page command buttons of other
        // pages.
        win->lockControls(false, nullptr);
        QVERIFY(!button->isEnabled());
        win->unlockControls();
        QVERIFY(button->isEnabled());

        // Row 6 is a type with no CAN page, so this switch rebuilds the settings tabs without it.
        win.get<QComboBox>("DevtypeCombo")->setCurrentIndex(6);   // KELM ZK-25K, type 57
        QCOMPARE(int(System.dev_type), 57);
        for (int i = 0; i < settings->count(); ++i)
            QVERIFY(settings->tabText(i) != QStringLiteral("CAN"));
        // After the rebuild the window holds no pointer to the old button or label.
        QVERIFY(!MainWindowTestAccess::canFwButton(*win));
        QVERIFY(!MainWindowTestAccess::canInfoLabel(*win));
        // Locked and unlocked while the retired page still waits for its deletion, and after it.
        win->lockControls(false, nullptr);
        win->unlockControls();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(button.isNull());
        win->lockControls(false, nullptr);
        win->unlockControls();
        // A CAN failure arriving with no label must be ignored.
        win->if_can_upd_fail();
    }

    void formAfterConstruction()
    {
        WorkingFolder place;
        Window win;
        QCOMPARE(win->objectName(), QStringLiteral("MainWindow"));
        QCOMPARE(win->windowTitle(), QStringLiteral("Конфигуратор 1.24.1"));
        QCOMPARE(win.get<QStackedWidget>("stackedWidget")->currentIndex(), 0);
        QCOMPARE(win.get<QTabWidget>("sysStateTabs")->currentIndex(), 0);
        // The settings tabs start on index 6.
        QCOMPARE(win.get<QTabWidget>("sysSettingsTabs")->currentIndex(), 6);
        // These buttons and logos are hidden from the start.
        for (const char* hidden : {"LabelButton", "PrinterSettingsBtn", "StartTestButton", "HalvecorLogol", "DumekLogo"})
            QVERIFY2(win.get<QWidget>(hidden)->isHidden(), hidden);
        // Shown only while connected.
        for (const char* name : {"DownloadSettings", "UploadSettings", "UpdateFirmware"})
            QVERIFY2(win.get<QWidget>(name)->isHidden(), name);
        QComboBox* language = win.get<QComboBox>("LanguageCombo");
        QCOMPARE(language->count(), 2);
        QCOMPARE(language->itemText(0), QStringLiteral("Russian"));
        QCOMPARE(language->itemData(0).toInt(), 0);
        QCOMPARE(language->itemText(1), QStringLiteral("English"));
        QCOMPARE(language->itemData(1).toInt(), 1);
        auto* bar = win->statusBar()->findChild<QProgressBar*>();
        QVERIFY(bar);
        QCOMPARE(bar->width(), 200);
        QCOMPARE(bar->height(), 10);
        QVERIFY(!bar->isTextVisible());
        QCOMPARE(bar->value(), 0);
        QCOMPARE(bar->alignment(), Qt::Alignment(Qt::AlignRight));
        QCOMPARE(win->statusBar()->currentMessage(), QStringLiteral("Устройство отключено"));
        QVERIFY(MainWindowTestAccess::logCodec(*win));
        // The log codec exists and is Windows-1251.
        QCOMPARE(MainWindowTestAccess::logCodec(*win)->name(), QByteArray("windows-1251"));
        // The page holder stays hidden until a page needs it.
        QVERIFY(MainWindowTestAccess::pageHolder(*win)->isHidden());
    }

    void treeViewSettings_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("state");
        QTest::addColumn<bool>("perPixel");
        QTest::addColumn<bool>("alternating");
        QTest::addColumn<int>("defaultSection");
        QTest::addColumn<int>("minimumSection");
        // A size of -1 means the row does not check that header size.
        QTest::newRow("StateSysView") << "StateSysView" << true << true << false << 80 << 20;
        QTest::newRow("StateNavView") << "StateNavView" << true << true << false << 80 << 20;
        QTest::newRow("StateIOView") << "StateIOView" << true << true << false << -1 << -1;
        QTest::newRow("StateNetView") << "StateNetView" << true << false << false << 80 << 20;
        QTest::newRow("SetConnectionView") << "SetConnectionView" << false << true << false << -1 << -1;
        QTest::newRow("SetTrackView") << "SetTrackView" << false << true << false << 100 << -1;
        QTest::newRow("SetPowerView") << "SetPowerView" << false << true << false << 100 << -1;
        QTest::newRow("SetSecurityView") << "SetSecurityView" << false << true << false << -1 << -1;
        QTest::newRow("SetGeozoneView") << "SetGeozoneView" << false << true << false << -1 << -1;
        QTest::newRow("SetSensorsView") << "SetSensorsView" << false << true << false << -1 << -1;
        QTest::newRow("SetScenariesView") << "SetScenariesView" << false << true << true << -1 << 40;
    }

    void treeViewSettings()
    {
        QFETCH(QString, name);
        QFETCH(bool, state);
        QFETCH(bool, perPixel);
        QFETCH(bool, alternating);
        QFETCH(int, defaultSection);
        QFETCH(int, minimumSection);
        WorkingFolder place;
        Window win;
        auto* view = win->findChild<QTreeView*>(name);
        QVERIFY(view);
        QCOMPARE(view->frameShape(), QFrame::NoFrame);
        QVERIFY(view->isHeaderHidden());
        QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(view->selectionMode(), QAbstractItemView::NoSelection);
        QVERIFY(!view->showDropIndicator());
        QVERIFY(!view->header()->stretchLastSection());
        QCOMPARE(view->verticalScrollMode() == QAbstractItemView::ScrollPerPixel, perPixel);
        QCOMPARE(view->alternatingRowColors(), alternating);
        // Expandable roots and animation are set on the state views only.
        QCOMPARE(view->rootIsDecorated(), state);
        QCOMPARE(view->itemsExpandable(), state);
        QCOMPARE(view->isAnimated(), state);
        // Only positive sizes are compared.
        if (defaultSection > 0)
            QCOMPARE(view->header()->defaultSectionSize(), defaultSection);
        if (minimumSection > 0)
            QCOMPARE(view->header()->minimumSectionSize(), minimumSection);
    }

    void formButtonsAndLogos()
    {
        WorkingFolder place;
        Window win;
        const struct {
            const char* name;
            int minWidth;
            int maxWidth;
            bool checkable;
        } buttons[] = {{"SystemState", 135, 180, true}, {"SystemSettings", 20, 180, true}, {"SystemDiag", 20, 180, true},
                       {"commandLinkButton", 20, 180, false}, {"UpdateFirmware", 20, 140, false},
                       {"DownloadSettings", 20, 140, false}, {"UploadSettings", 20, 140, false}};
        for (const auto& b : buttons) {
            auto* button = win.get<QCommandLinkButton>(b.name);
            QVERIFY2(button, b.name);
            QCOMPARE(button->minimumWidth(), b.minWidth);
            QCOMPARE(button->maximumWidth(), b.maxWidth);
            QCOMPARE(button->isCheckable(), b.checkable);
            QCOMPARE(button->font().family(), QStringLiteral("Segoe UI"));
            QCOMPARE(button->font().pointSize(), 10);
            QVERIFY2(!button->icon().isNull(), b.name);
        }
        // The three section buttons behave as one exclusive group: checking Settings unchecks
        // State.
        QVERIFY(win.get<QAbstractButton>("SystemState")->isChecked());
        win.get<QAbstractButton>("SystemSettings")->click();
        QVERIFY(!win.get<QAbstractButton>("SystemState")->isChecked());
        auto* connect = win.get<QCommandLinkButton>("connectToDeviceBttn");
        // The connect button starts with a red button colour.
        QCOMPARE(connect->palette().color(QPalette::Button), QColor(170, 0, 0));
        QVERIFY(!connect->icon().isNull());
        for (const char* logo : {"KelmLogo", "HalvecorLogol", "DumekLogo"}) {
            auto* label = win.get<QLabel>(logo);
            QVERIFY2(label && !label->pixmap(Qt::ReturnByValue).isNull(), logo);
            QVERIFY(label->hasScaledContents());
        }
        QCOMPARE(win.get<QLabel>("KelmLogo")->maximumSize(), QSize(115, 40));
        QCOMPARE(win.get<QLabel>("DumekLogo")->maximumSize(), QSize(115, 180));
        QCOMPARE(win->palette().color(QPalette::ToolTipBase), QColor(255, 255, 220));
    }

    void formWidgetsAndTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        const struct {
            const char* name;
            const char* ru;
            const char* en;
        } rows[] = {
            {"settingsConfBttn", "Настройки конфигуратора", "Configurator settings"},
            {"SettingsFromFile", "Загрузить настройки ZK из файла", "Download ZK settings from file"},
            {"SettingsToFile", "Сохранить настройки ZK в файл", "Save ZK settings to file"},
            {"GetLOG", "Считать LOG", "Read LOG"},
            {"SaveLOG", "Сохранить в файл", "Save to file"},
            {"ClearLOGOutput", "Очистить окно", "Clear window"},
            {"StartTestButton", "Запустить тесты", "Start tests"},
            {"PrinterSettingsBtn", "Настройки принтера", "Printer settings"},
            {"LabelButton", "Этикетка", "Label"},
            {"SystemState", "Состояние", "State"},
            {"SystemSettings", "Настройки", "Settings"},
            {"SystemDiag", "Диагностика", "Diagnostics"},
            {"commandLinkButton", "О программе", "About"},
            {"UpdateFirmware", "Обновление", "FW update"},
            {"DownloadSettings", "Загрузить", "Get settings"},
            {"UploadSettings", "Сохранить", "Save settings"},
            {"connectToDeviceBttn", "Соединиться", "Connect"},
        };
        for (const auto& r : rows)
            QTest::newRow(r.name) << QString::fromLatin1(r.name) << QString::fromUtf8(r.ru) << QString::fromUtf8(r.en);
    }

    void formWidgetsAndTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, russian);
        QFETCH(QString, english);
        WorkingFolder place;
        Window win;
        auto* b = win->findChild<QAbstractButton*>(name);
        QVERIFY(b);
        QCOMPARE(b->text(), russian);
        // Switching the language retranslates the same button objects rather than creating new
        // ones.
        win.get<QComboBox>("LanguageCombo")->setCurrentIndex(1);
        QCOMPARE(b->text(), english);
        win.get<QComboBox>("LanguageCombo")->setCurrentIndex(0);
        QCOMPARE(b->text(), russian);
    }

    void tabTitlesFollowTheLanguage()
    {
        WorkingFolder place;
        Window win;
        QTabWidget* state = win.get<QTabWidget>("sysStateTabs");
        QTabWidget* settings = win.get<QTabWidget>("sysSettingsTabs");
        // The type of a fresh start has the expansion block, radio tags and LoRa sensors, no CAN processor.
        const QStringList stateRu{"Система", "Навигация", "Входы/выходы", "Сеть", "Блок расширения"};
        const QStringList stateEn{"System", "Navigation", "Inputs/outputs", "GSM network", "Expansion block"};
        const QStringList setRu{"Соединение", "Передача", "Трек", "Энергосбережение", "Безопасность", "Геозоны", "Входы/выходы", "Сценарии", "Радиометки", "Беспроводные термодатчики"};
        const QStringList setEn{"Server connection", "Data transmission", "Track", "Power saving", "Security", "Geofencing", "Inputs/outputs", "Scenaries", "Radio tags", "Wireless temperature sensors"};
        auto titles = [](QTabWidget* t) {
            QStringList l;
            for (int i = 0; i < t->count(); ++i)
                l << t->tabText(i);
            return l;
        };
        // The device's own state pages follow the fixed four.
        QCOMPARE(titles(state).mid(0, 5), stateRu);
        QCOMPARE(titles(settings), setRu);
        win.get<QComboBox>("LanguageCombo")->setCurrentIndex(1);
        QCOMPARE(titles(state).mid(0, 5), stateEn);
        QCOMPARE(titles(settings), setEn);
        QCOMPARE(win->windowTitle(), QStringLiteral("Configurator 1.24.1"));
        // The state tab map follows the titles.
        const auto map = MainWindowTestAccess::stateTabMap(*win);
        QCOMPARE(map.value(QStringLiteral("GSM network"), StateDummy), StateNetwork);
        QVERIFY(!map.contains(QStringLiteral("Сеть")));
    }

    void englishLeavesNoCyrillic()
    {
        WorkingFolder place;
        Window win;
        // The window is shown so that texts set only on show are present too.
        win->show();
        win.get<QComboBox>("LanguageCombo")->setCurrentIndex(1);
        QCOMPARE(int(MainWindowTestAccess::language(*win)), 1);
        // The pages of the Russian build are gone once the event loop ran.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Device type names come from the model's table, whatever the language.
        const QStringList texts = windowTexts(win.w.get(), {QStringLiteral("DevtypeCombo")});
        QStringList russian;
        for (const QString& t : texts) {
            if (hasCyrillic(t))
                russian << t;
        }
        QVERIFY2(russian.isEmpty(), qPrintable(russian.join(QLatin1Char('\n'))));
        // More than 30 texts proves the walk found something to check.
        QVERIFY(texts.size() > 30);

        win.get<QComboBox>("LanguageCombo")->setCurrentIndex(0);
        QCOMPARE(win.get<QAbstractButton>("SystemState")->text(), QStringLiteral("Состояние"));
        QCOMPARE(win->statusBar()->currentMessage(), QStringLiteral("Устройство отключено"));
    }

    void switchingLanguageKeepsTabs()
    {
        WorkingFolder place;
        Window win;
        win.get<QTabWidget>("sysStateTabs")->setCurrentIndex(2);
        win.get<QTabWidget>("sysSettingsTabs")->setCurrentIndex(3);
        win.get<QComboBox>("LanguageCombo")->setCurrentIndex(1);
        QCOMPARE(win.get<QTabWidget>("sysStateTabs")->currentIndex(), 2);
        QCOMPARE(win.get<QTabWidget>("sysSettingsTabs")->currentIndex(), 3);
    }

    void deviceTypeCombo()
    {
        WorkingFolder place;
        Window win;
        QComboBox* combo = win.get<QComboBox>("DevtypeCombo");
        QCOMPARE(combo->count(), DeviceTypeTable.size());
        for (int i = 0; i < DeviceTypeTable.size(); ++i) {
            QCOMPARE(combo->itemText(i), DeviceTypeTable.at(i).name);
            QCOMPARE(combo->itemData(i).toInt(), int(DeviceTypeTable.at(i).id));
        }
        QCOMPARE(combo->currentIndex(), 0);

        // The user's choice becomes the data block's type.
        combo->setCurrentIndex(3);
        // Picking a row writes that entry's id into System.dev_type.
        QCOMPARE(int(System.dev_type), int(DeviceTypeTable.at(3).id));
    }

    void deviceTypeComboWhileConnected_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("selectedText");
        QTest::addColumn<bool>("warned");
        const int known = DeviceTypeTable.at(2).id;
        const QString name = DeviceTypeTable.at(2).name;
        // A USB connection, kind 1, shows the port in parentheses after the type name; a relay
        // connection, kind 2, shows the name only.
        QTest::newRow("usb, known") << known << 1 << name + QStringLiteral(" (ttyACM0)") << false;
        QTest::newRow("relay, known") << known << 2 << name << false;
        // An unknown type leaves the previously selected row, turns every item into dashes and
        // warns once under "Внимание".
        QTest::newRow("usb, unknown") << 200 << 1 << QStringLiteral("-------- (ttyACM0)") << true;
        QTest::newRow("relay, unknown") << 200 << 2 << QStringLiteral("--------") << true;
    }

    void deviceTypeComboWhileConnected()
    {
        QFETCH(int, type);
        QFETCH(int, kind);
        QFETCH(QString, selectedText);
        QFETCH(bool, warned);
        WorkingFolder place;
        ScriptedPrompts prompts;
        Window win;
        QComboBox* combo = win.get<QComboBox>("DevtypeCombo");
        combo->setCurrentIndex(1);
        // The window is made connected by hand, so if_dev_type_received follows its connected
        // branch.
        MainWindowTestAccess::setConnected(*win, true, uint8_t(kind), QStringLiteral("ttyACM0"));
        System.dev_type = uint8_t(type);
        win->if_dev_type_received();
        QCOMPARE(combo->count(), DeviceTypeTable.size());
        const int expectedRow = warned ? 1 : 2;
        QCOMPARE(combo->currentIndex(), expectedRow);
        QCOMPARE(combo->currentText(), selectedText);
        if (warned) {
            for (int i = 0; i < combo->count(); ++i)
                QVERIFY(combo->itemText(i).startsWith(QStringLiteral("--------")));
        }
        QCOMPARE(prompts.titles().count(QStringLiteral("Внимание")), warned ? 1 : 0);
        // The same type again warns no more.
        win->if_dev_type_received();
        QCOMPARE(prompts.titles().count(QStringLiteral("Внимание")), warned ? 1 : 0);
    }

    void unknownTypeWhileDisconnectedKeepsTheRow()
    {
        WorkingFolder place;
        ScriptedPrompts prompts;
        Window win;
        QComboBox* combo = win.get<QComboBox>("DevtypeCombo");
        combo->setCurrentIndex(4);
        // While disconnected an unknown type is ignored: the row, its text and the prompts are
        // unchanged.
        System.dev_type = 201;
        win->if_dev_type_received();
        QCOMPARE(combo->currentIndex(), 4);
        QCOMPARE(combo->currentText(), DeviceTypeTable.at(4).name);
        QVERIFY(prompts.messages.isEmpty());
    }

    void tabSetPerDeviceType_data()
    {
        QTest::addColumn<int>("type");
        // One row per table entry, named after the type.
        for (const DeviceTypeEntry_t& e : DeviceTypeTable)
            QTest::newRow(qPrintable(e.name)) << int(e.id);
    }

    void tabSetPerDeviceType()
    {
        QFETCH(int, type);
        WorkingFolder place;
        writePreferences(place.preferencesFile(), {{QStringLiteral("devType"), type}});
        Window win;
        QCOMPARE(int(System.dev_type), type);
        // The fixed state tabs, then one per optional page the type's features ask for.
        int stateOptional = 0;
        // Each of these features, when set, adds one state tab after the four fixed ones.
        for (int feature : {10, 11, 12, 13, 19, 21, 22, 24})
            stateOptional += System.features.get(feature) != 0 ? 1 : 0;
        QCOMPARE(win.get<QTabWidget>("sysStateTabs")->count(), 4 + stateOptional);
        // The optional settings tabs follow the type's features; CAN not for types 57 and 59.
        QStringList optional;
        if (System.features.get(9) && type != 57 && type != 59)
            optional << QStringLiteral("CAN");
        if (System.features.get(21))
            optional << QStringLiteral("Радиометки");
        if (System.features.get(24))
            optional << QStringLiteral("Беспроводные термодатчики");
        QTabWidget* settings = win.get<QTabWidget>("sysSettingsTabs");
        QStringList shown;
        // Settings tabs from index 8 on are the optional ones, in the order CAN, radio tags,
        // wireless sensors.
        for (int i = 8; i < settings->count(); ++i)
            shown << settings->tabText(i);
        QCOMPARE(shown, optional);
    }

    void sameTypeAndLanguageDoNothing()
    {
        WorkingFolder place;
        Window win;
        // A marker message shows whether the call rewrote the status bar.
        win->statusBar()->showMessage(QStringLiteral("marker"));
        QSignalSpy irq(win.w.get(), &MainWindow::irqCommands);
        // Applying the current type and language again is a no-op: no status change and no
        // command.
        win->applyDevTypeAndLanguage(System.dev_type, 0);
        QCOMPARE(win->statusBar()->currentMessage(), QStringLiteral("marker"));
        QVERIFY(irq.isEmpty());
    }

    void deviceTabsAreRegisteredAndRemoved()
    {
        WorkingFolder place;
        Window win;
        QTabWidget* state = win.get<QTabWidget>("sysStateTabs");
        const int built = state->count();
        QPointer<QWidget> page = new QWidget;
        // addDeviceTab on the state widget also registers the title in the state tab map under the
        // given page type.
        win->addDeviceTab(state, page, QStringLiteral("Extra"), StateRadioTags);
        QCOMPARE(state->count(), built + 1);
        QCOMPARE(MainWindowTestAccess::stateTabMap(*win).value(QStringLiteral("Extra"), StateDummy), StateRadioTags);

        QSignalSpy tab(win.w.get(), &MainWindow::currentStateTabChanged);
        // Selecting the new tab reports its page type through currentStateTabChanged.
        state->setCurrentIndex(built);
        QCOMPARE(tab.size(), 1);
        QCOMPARE(tab.at(0).at(0).value<EStateType>(), StateRadioTags);

        // A rebuild for another type (with the same optional pages) removes the tab and deletes its page later.
        win.get<QComboBox>("DevtypeCombo")->setCurrentIndex(2);
        QCOMPARE(state->count(), built);
        // Removal only schedules the page for deletion; it disappears once deferred deletes run.
        QVERIFY(!page.isNull());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(page.isNull());
        QVERIFY(!MainWindowTestAccess::stateTabMap(*win).contains(QStringLiteral("Extra")));

        // After the rebuild a tab change is reported once.
        tab.clear();
        state->setCurrentIndex(1);
        QCOMPARE(tab.size(), 1);
        QCOMPARE(tab.at(0).at(0).value<EStateType>(), StateNavigation);
    }

    void savedTabIndexIsRestored()
    {
        WorkingFolder place;
        Window win;
        QTabWidget* settings = win.get<QTabWidget>("sysSettingsTabs");
        const int built = settings->count();
        win->addDeviceTab(settings, new QWidget, QStringLiteral("Extra"), StateDummy);
        QCOMPARE(settings->count(), built + 1);
        // The index chosen before removal is the one to come back.
        settings->setCurrentIndex(5);
        QSignalSpy irq(win.w.get(), &MainWindow::irqCommands);
        win->removeDeviceTabs();
        // Only the eight fixed settings tabs remain.
        QCOMPARE(settings->count(), 8);
        // The tab widget is unlinked while its tabs go.
        settings->setCurrentIndex(0);
        QVERIFY(irq.isEmpty());
        // restoreTabIndexes brings back the index saved by removeDeviceTabs.
        win->restoreTabIndexes();
        QCOMPARE(settings->currentIndex(), 5);
        // Settings tabs never enter the state tab map.
        QVERIFY(!MainWindowTestAccess::stateTabMap(*win).contains(QStringLiteral("Extra")));
        // The removed page is flushed so it does not outlive this test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void rebuildsLinkTheBlockerOnce()
    {
        WorkingFolder place;
        Window win;
        QComboBox* combo = win.get<QComboBox>("DevtypeCombo");
        // Several rebuilds and a language switch in a row; connections made per build must not
        // pile up.
        for (int row : {1, 2, 3, 1})
            combo->setCurrentIndex(row);
        win.get<QComboBox>("LanguageCombo")->setCurrentIndex(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QSignalSpy mapped(&MainWindowTestAccess::mapper(*win), &QSignalMapper::mappedInt);
        MainWindowTestAccess::lockWithoutBusyButton(*win);
        // The mapper emits once, with the blocker's index, so the blocker was linked once across
        // all the rebuilds.
        QCOMPARE(mapped.size(), 1);
        QCOMPARE(mapped.at(0).at(0).toInt(), int(MainWindow::BlockerIndex));
        // Each page command button of the current build is registered once.
        QSignalSpy irq(win.w.get(), &MainWindow::irqCommands);
        win.get<QTabWidget>("sysStateTabs")->setCurrentIndex(1);
        // One command per tab change, so each tab widget is linked once.
        QCOMPARE(irq.size(), 1);
        win.get<QTabWidget>("sysSettingsTabs")->setCurrentIndex(1);
        QCOMPARE(irq.size(), 2);
    }

    void removeTabsByTitle_data()
    {
        QTest::addColumn<QStringList>("extraTabs");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("left");
        // Only one tab is removed, the last whose title contains the text, case-sensitively; tab 0
        // stays even when it matches.
        QTest::newRow("only tab 0") << QStringList{} << QStringLiteral("Система") << QStringList{};
        QTest::newRow("later of two matches") << QStringList{"A", "AB"} << QStringLiteral("A") << QStringList{"A"};
        QTest::newRow("case matters") << QStringList{"abc"} << QStringLiteral("ABC") << QStringList{"abc"};
        QTest::newRow("part of a title") << QStringList{"CAN приборы", "X"} << QStringLiteral("прибор") << QStringList{"X"};
    }

    void removeTabsByTitle()
    {
        QFETCH(QStringList, extraTabs);
        QFETCH(QString, text);
        QFETCH(QStringList, left);
        WorkingFolder place;
        Window win;
        QTabWidget tabs;
        tabs.addTab(new QWidget, QStringLiteral("Система"));
        for (const QString& t : extraTabs)
            tabs.addTab(new QWidget, t);
        // The tab widget is a local one, not part of the window; the call works on any tab widget
        // passed in.
        win->removeTabsByTitle(&tabs, text);
        QStringList titles;
        for (int i = 1; i < tabs.count(); ++i)
            titles << tabs.tabText(i);
        QCOMPARE(titles, left);
        QCOMPARE(tabs.tabText(0), QStringLiteral("Система"));
        // The removed page is deleted later, so pending deletes are flushed before the local tab
        // widget goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void stateTabMapWarnsAboutExtraTabs()
    {
        WorkingFolder place;
        Window win;
        QTabWidget* state = win.get<QTabWidget>("sysStateTabs");
        state->addTab(new QWidget, QStringLiteral("stray"));
        // A tab with no known title gets this critical message and no entry in the map.
        QTest::ignoreMessage(QtCriticalMsg, "you are needed to add a tabsStates item here");
        win->buildStateTabMap();
        const auto map = MainWindowTestAccess::stateTabMap(*win);
        // The map keeps just the four fixed state tabs.
        QCOMPARE(map.size(), 4);
        QCOMPARE(map.value(QStringLiteral("Система"), StateDummy), StateSystem);
        QCOMPARE(map.value(QStringLiteral("Сеть"), StateDummy), StateNetwork);
    }

    void lockingTable_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("withBusyButton");
        QTest::newRow("disconnected, no busy button") << false << false;
        QTest::newRow("connected, no busy button") << true << false;
        QTest::newRow("disconnected, busy button") << false << true;
        QTest::newRow("connected, busy button") << true << true;
    }

    void lockingTable()
    {
        QFETCH(bool, connected);
        QFETCH(bool, withBusyButton);
        WorkingFolder place;
        Window win;
        MainWindowTestAccess::setConnected(*win, connected);
        // DownloadSettings stands for any busy button; without it every listed control is
        // disabled.
        QAbstractButton* busy = withBusyButton ? win.get<QAbstractButton>("DownloadSettings") : nullptr;

        // true makes the operation uninterruptible and the window no longer idle.
        win->lockControls(true, busy);
        QVERIFY(!MainWindowTestAccess::idle(*win));
        QVERIFY(MainWindowTestAccess::uninterruptible(*win));
        for (const char* name : LockedByAnOperation) {
            const bool expectEnabled = busy && QLatin1String(name) == QLatin1String("DownloadSettings");
            QVERIFY2(win.get<QWidget>(name)->isEnabled() == expectEnabled, name);
        }
        // The busy button becomes the interrupt button and stays enabled.
        if (busy)
            QCOMPARE(busy->text(), QStringLiteral("Прервать"));

        win->unlockControls();
        QVERIFY(MainWindowTestAccess::idle(*win));
        QVERIFY(!MainWindowTestAccess::uninterruptible(*win));
        for (const char* name : LockedByAnOperation) {
            const QLatin1String n(name);
            // The type combo stays disabled after unlocking in every row, and reading the log is
            // enabled only while connected.
            if (n == QLatin1String("DevtypeCombo"))
                QVERIFY(!win.get<QWidget>(name)->isEnabled());
            else if (n == QLatin1String("GetLOG"))
                QCOMPARE(win.get<QWidget>(name)->isEnabled(), connected);
            else
                QVERIFY2(win.get<QWidget>(name)->isEnabled(), name);
        }
        for (const char* name : {"SystemState", "SystemSettings", "SystemDiag", "stackedWidget"})
            QVERIFY2(win.get<QWidget>(name)->isEnabled(), name);
        // Unlocking restores the busy button's own text.
        if (busy)
            QCOMPARE(busy->text(), QStringLiteral("Загрузить"));
    }

    void busyButtonInterrupts_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("get settings") << QStringLiteral("DownloadSettings") << QStringLiteral("Загрузить");
        QTest::newRow("read LOG") << QStringLiteral("GetLOG") << QStringLiteral("Считать LOG");
    }

    void busyButtonInterrupts()
    {
        QFETCH(QString, button);
        QFETCH(QString, text);
        WorkingFolder place;
        Window win;
        // The window is made connected so that both buttons can start their operations.
        win->if_Device_connected();
        auto* b = win->findChild<QAbstractButton*>(button);
        QSignalSpy irq(win.w.get(), &MainWindow::irqCommands);
        QSignalSpy download(win.w.get(), &MainWindow::download_settings);
        QSignalSpy log(win.w.get(), &MainWindow::download_log);
        // The spy for the button's own signal; the other one must stay empty.
        QSignalSpy& started = button == QLatin1String("GetLOG") ? log : download;
        b->click();
        QCOMPARE(started.size(), 1);
        QCOMPARE(download.size() + log.size(), 1);
        QCOMPARE(irq.size(), 1);
        // Starting an operation sends a command that forbids breaking it.
        QCOMPARE(irq.at(0).at(0).value<CmdIrqPermitLevel_t>(), IRQ_NO_BREAK);
        QCOMPARE(b->text(), QStringLiteral("Прервать"));
        QVERIFY(b->isEnabled());
        for (const char* name : LockedByAnOperation) {
            if (QLatin1String(name) != button)
                QVERIFY2(!win.get<QWidget>(name)->isEnabled(), name);
        }

        // A second click interrupts: polling is broken and the operation is not started again.
        b->click();
        QCOMPARE(started.size(), 1);
        QCOMPARE(irq.size(), 2);
        QCOMPARE(irq.at(1).at(0).value<CmdIrqPermitLevel_t>(), IRQ_BREAK_POLLING);

        // onUnlockGui ends the operation and gives the button back its text.
        win->onUnlockGui();
        QCOMPARE(b->text(), text);
        QVERIFY(b->isEnabled());
    }

    void preferencesSurviveARestart()
    {
        WorkingFolder place;
        {
            Window win;
            win.get<QComboBox>("DevtypeCombo")->setCurrentIndex(4);
            win.get<QComboBox>("LanguageCombo")->setCurrentIndex(1);
            MainWindowTestAccess::connection(*win)->setConnectionParams(QStringLiteral("192.0.2.5"), 6000, true,
                                                                       QStringLiteral("ttyACM2"));
            win->onChangeConfSettings(ConfiguratorSettings_t{4, 30});
        }
        // dev_type is reset so the value after the restart must come from the file.
        System.dev_type = 0;
        Window win;
        QCOMPARE(int(System.dev_type), int(DeviceTypeTable.at(4).id));
        QCOMPARE(win.get<QComboBox>("DevtypeCombo")->currentIndex(), 4);
        // The English title proves the language was restored too.
        QCOMPARE(win->windowTitle(), QStringLiteral("Configurator 1.24.1"));
        QCOMPARE(int(MainWindowTestAccess::conf(*win).value), 4);
        QString ip;
        uint16_t port = 0;
        bool tcp = false;
        QString comPort;
        MainWindowTestAccess::connection(*win)->getConnectionParams(ip, port, tcp, comPort);
        QCOMPARE(ip, QStringLiteral("192.0.2.5"));
        QCOMPARE(int(port), 6000);
        QVERIFY(tcp);
        QCOMPARE(comPort, QStringLiteral("ttyACM2"));
    }

    void pageButtonsLockAndRelease()
    {
        WorkingFolder place;
        Window win;
        QWidget holder;
        QPushButton a(&holder), b(&holder), c(&holder);
        // Each button is registered with the blocker; pressing any one disables all of them,
        // itself included.
        for (QPushButton* p : {&a, &b, &c})
            win->connectCntrlBttnToBlocker(p);
        a.click();
        QVERIFY(!a.isEnabled() && !b.isEnabled() && !c.isEnabled());
        win->onReleaseCntrButton();
        QVERIFY(a.isEnabled() && b.isEnabled() && c.isEnabled());

        // A press of a button that was already disabled lists it all the same.
        b.setEnabled(false);
        // The button's index in the window's list is passed, so the press is handled even for a
        // disabled button.
        win->onCntrlButtonPress(MainWindowTestAccess::buttonIndex(*win, &b));
        QVERIFY(!a.isEnabled() && !b.isEnabled() && !c.isEnabled());
        win->onReleaseCntrButton();
        QVERIFY(a.isEnabled() && b.isEnabled() && c.isEnabled());

        // The blocker's signal, whatever its argument, disables them too, each listed once.
        win->lockControls(false, nullptr);
        win->lockControls(false, nullptr);
        QVERIFY(!a.isEnabled() && !b.isEnabled() && !c.isEnabled());
        win->unlockControls();
        QVERIFY(a.isEnabled() && b.isEnabled() && c.isEnabled());

        // An index that names no button still disables the others.
        win->onCntrlButtonPress(77);
        QVERIFY(!a.isEnabled() && !b.isEnabled() && !c.isEnabled());
        win->onReleaseAllCntrButtons();
        QVERIFY(a.isEnabled() && b.isEnabled() && c.isEnabled());
    }

    void busyPageButtonMayBeDeletedByARebuild()
    {
        WorkingFolder place;
        Window win;
        // A button placed on the page holder is removed with the pages when a type switch rebuilds
        // them.
        auto* page = new QPushButton(MainWindowTestAccess::pageHolder(*win));
        page->setText(QStringLiteral("page command"));
        win->connectCntrlBttnToBlocker(page);
        MainWindowTestAccess::setBusyButtonToAPageButton(*win, page);
        QCOMPARE(page->text(), QStringLiteral("Прервать"));
        win.get<QComboBox>("DevtypeCombo")->setCurrentIndex(5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The page and its button are gone; unlocking must not touch them.
        win->unlockControls();
        QVERIFY(MainWindowTestAccess::idle(*win));
    }

    void sectionsSwitchPolling_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("polling");
        QTest::newRow("settings") << QStringLiteral("SystemSettings") << 1 << false;
        QTest::newRow("diagnostics") << QStringLiteral("SystemDiag") << 2 << false;
        QTest::newRow("state") << QStringLiteral("SystemState") << 0 << true;
    }

    void sectionsSwitchPolling()
    {
        QFETCH(QString, button);
        QFETCH(int, page);
        QFETCH(bool, polling);
        WorkingFolder place;
        Window win;
        // The diagnostics section is opened first, which stops polling, so each row starts from
        // the same state.
        win.get<QAbstractButton>("SystemDiag")->click();
        QVERIFY(!MainWindowTestAccess::poll(*win).isActive());
        QSignalSpy irq(win.w.get(), &MainWindow::irqCommands);
        QSignalSpy poll(&MainWindowTestAccess::poll(*win), &PollHandler::pollRequest);
        win->findChild<QAbstractButton*>(button)->click();
        QCOMPARE(win.get<QStackedWidget>("stackedWidget")->currentIndex(), page);
        QCOMPARE(MainWindowTestAccess::poll(*win).isActive(), polling);
        // Each section switch sends one command forbidding breaks.
        QCOMPARE(irq.size(), 1);
        QCOMPARE(irq.at(0).at(0).value<CmdIrqPermitLevel_t>(), IRQ_NO_BREAK);
        // Back in the state section a poll is asked for at once.
        QCOMPARE(poll.isEmpty(), !polling);
        QVERIFY(win->findChild<QAbstractButton*>(button)->isChecked());
    }

    void clearButtonEmptiesTheLog()
    {
        WorkingFolder place;
        Window win;
        auto* log = win.get<QPlainTextEdit>("LOGOutput");
        log->setPlainText(QStringLiteral("old lines"));
        win.get<QAbstractButton>("ClearLOGOutput")->click();
        QVERIFY(log->toPlainText().isEmpty());
    }

    void configuratorSettingsDialogRoundTrip()
    {
        WorkingFolder place;
        // Value 5 with maximum 30 is stored, so the dialog's spin box opens on 5.
        writePreferences(place.preferencesFile(), {{QStringLiteral("configuratorSettings"), QByteArray::fromHex("05001e00")}});
        Window win;
        QSignalSpy changed(win.w.get(), &MainWindow::confSettingsChanged);
        win.get<QAbstractButton>("settingsConfBttn")->click();
        auto* spin = win->findChild<QSpinBox*>(QStringLiteral("paramNumberSpnBx"));
        QVERIFY(spin);
        QCOMPARE(spin->value(), 5);
        spin->setValue(12);
        // The dialog's own button applies the new value.
        win->findChild<QWidget*>(QStringLiteral("SettngsConfiguratorWidget"))->findChild<QPushButton*>(QStringLiteral("pushButton"))->click();
        QCOMPARE(changed.size(), 1);
        // The signal carries the new value, and the window keeps it too.
        QCOMPARE(int(changed.at(0).at(0).value<ConfiguratorSettings_t>().value), 12);
        QCOMPARE(int(MainWindowTestAccess::conf(*win).value), 12);
    }

    void dialogsFollowTheLanguage()
    {
        WorkingFolder place;
        Window win;
        // Both dialogs are opened before the switch, so their titles must change while they exist.
        win.get<QAbstractButton>("commandLinkButton")->click();
        win.get<QAbstractButton>("settingsConfBttn")->click();
        win.get<QComboBox>("LanguageCombo")->setCurrentIndex(1);
        QCOMPARE(win->findChild<QWidget*>(QStringLiteral("AboutDialog"))->windowTitle(), QStringLiteral("About"));
        QCOMPARE(win->findChild<QWidget*>(QStringLiteral("SettngsConfiguratorWidget"))->windowTitle(),
                 QStringLiteral("Configurator settings"));
        QCOMPARE(MainWindowTestAccess::connection(*win)->windowTitle(), QStringLiteral("Connection details"));
    }

    void relayDeviceIsChosenByItsRow()
    {
        WorkingFolder place;
        ScriptedPrompts prompts;
        Window win;
        PortParameters_t relay;
        relay.connectionKind = 2;
        relay.serverAddress = QStringLiteral("127.0.0.1");
        relay.serverPort = 4000;
        QSignalSpy server(win.w.get(), &MainWindow::sendServerParameters);
        // A relay connection sends its server parameters once and sets the connect button to
        // "Соединение...".
        win->onStartConnection(relay);
        QCOMPARE(server.size(), 1);
        QCOMPARE(win.get<QAbstractButton>("connectToDeviceBttn")->text(), QStringLiteral("Соединение..."));

        // Two terminals with the same text: the second row must reach the second record.
        const QList<TDeviceToConfigInfo> list{relayDevice("ZK-24", "garage", 1), relayDevice("ZK-24", "garage", 2),
                                              relayDevice("ZK-10", "yard", 3)};
        QSignalSpy start(win.w.get(), &MainWindow::Start_device_connection);
        QSignalSpy stop(win.w.get(), &MainWindow::Stop_device_connection);
        // The answer is queued before the list arrives, since if_Devlist_received opens the modal
        // dialog and does not return until it closes.
        answerDeviceSelection(1);
        win->if_Devlist_received(list);
        QCOMPARE(start.size(), 1);
        QVERIFY(stop.isEmpty());
        const auto params = start.at(0).at(0).value<PortParameters_t>();
        // The second row carries tag 2, so equal texts do not lead to the first record.
        QCOMPARE(int(params.deviceInfo.tag), 2);
        QCOMPARE(int(params.connectionKind), 2);
        QCOMPARE(params.serverAddress, QStringLiteral("127.0.0.1"));
        QCOMPARE(int(params.serverPort), 4000);

        win->if_Device_connected();
        // Once connected, the title gets the device's two texts after " - ".
        QCOMPARE(win->windowTitle(), QStringLiteral("Конфигуратор 1.24.1 - ZK-24: garage"));
        QCOMPARE(win.get<QAbstractButton>("connectToDeviceBttn")->text(), QStringLiteral("Отключиться"));
        QVERIFY(!win.get<QWidget>("DevtypeCombo")->isEnabled());
        QVERIFY(win.get<QWidget>("GetLOG")->isEnabled());
        QVERIFY(!win.get<QWidget>("DownloadSettings")->isHidden());
    }

    void relayListEndsTheAttempt_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::newRow("empty list") << true;
        QTest::newRow("selection cancelled") << false;
    }

    void relayListEndsTheAttempt()
    {
        QFETCH(bool, empty);
        WorkingFolder place;
        ScriptedPrompts prompts;
        Window win;
        QSignalSpy start(win.w.get(), &MainWindow::Start_device_connection);
        QSignalSpy stop(win.w.get(), &MainWindow::Stop_device_connection);
        if (!empty)
            answerDeviceSelection(-1);
        // An empty list ends the attempt with "Устройства не найдены"; a cancelled choice ends it
        // with no message.
        win->if_Devlist_received(empty ? QList<TDeviceToConfigInfo>{} : QList<TDeviceToConfigInfo>{relayDevice("A", "b", 1)});
        QCOMPARE(stop.size(), 1);
        QVERIFY(start.isEmpty());
        QCOMPARE(prompts.titles(), empty ? QStringList{QStringLiteral("Устройства не найдены")} : QStringList{});
    }

    void pinPrompt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("connects");
        QTest::newRow("good") << QStringLiteral("1234") << true << true;
        QTest::newRow("sixteen characters") << QStringLiteral("1234567890123456") << true << true;
        QTest::newRow("seventeen characters") << QStringLiteral("12345678901234567") << true << false;
        QTest::newRow("empty") << QString() << true << false;
        QTest::newRow("cancelled") << QStringLiteral("1234") << false << false;
    }

    void pinPrompt()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(bool, connects);
        WorkingFolder place;
        ScriptedPrompts prompts;
        Window win;
        // Queues the reply to the next text prompt: the typed text and whether it was confirmed.
        prompts.texts.enqueue({typed, accepted});
        QSignalSpy pin(win.w.get(), &MainWindow::device_pin);
        QSignalSpy start(win.w.get(), &MainWindow::Start_device_connection);
        QSignalSpy stop(win.w.get(), &MainWindow::Stop_device_connection);
        win->if_pin_request();
        // One prompt, asked with password echo.
        QCOMPARE(prompts.textTitles, QStringList{QStringLiteral("Введите pin-код")});
        QCOMPARE(prompts.lastEcho, QLineEdit::Password);
        // Up to 16 characters connect and send the PIN; an empty, too long or cancelled entry
        // stops the connection instead.
        QCOMPARE(start.size(), connects ? 1 : 0);
        QCOMPARE(stop.size(), connects ? 0 : 1);
        QCOMPARE(pin.size(), connects ? 1 : 0);
        if (connects)
            QCOMPARE(pin.at(0).at(0).toString(), typed);
        // The window is not idle in any of these cases.
        QVERIFY(!MainWindowTestAccess::idle(*win));
    }

    void disconnection_data()
    {
        QTest::addColumn<bool>("lost");
        QTest::newRow("ordinary") << false;
        QTest::newRow("link lost") << true;
    }

    void disconnection()
    {
        QFETCH(bool, lost);
        WorkingFolder place;
        ScriptedPrompts prompts;
        Window win;
        win->if_Device_connected();
        // A non-zero first digit shows that disconnection clears the IMEI.
        System.state.imei[0] = '3';
        QSignalSpy pin(win.w.get(), &MainWindow::device_pin);
        win->if_Device_disconnected(lost);
        // Only a lost link shows an error message.
        QCOMPARE(prompts.titles(), lost ? QStringList{QStringLiteral("Ошибка")} : QStringList{});
        // The factory PIN is sent again on disconnection.
        QCOMPARE(pin.size(), 1);
        QCOMPARE(pin.at(0).at(0).toString(), factoryDefaultPin());
        QCOMPARE(int(System.state.imei[0]), 0);
        QCOMPARE(win.get<QAbstractButton>("connectToDeviceBttn")->text(), QStringLiteral("Соединиться"));
        QVERIFY(win.get<QWidget>("DevtypeCombo")->isEnabled());
        QVERIFY(!win.get<QWidget>("GetLOG")->isEnabled());
        QCOMPARE(win->windowTitle(), QStringLiteral("Конфигуратор 1.24.1"));
    }

    void connectButtonShowsTheConnectionWindowOrDisconnects()
    {
        WorkingFolder place;
        Window win;
        auto* button = win.get<QAbstractButton>("connectToDeviceBttn");
        // While disconnected the button opens the connection window.
        button->click();
        QVERIFY(MainWindowTestAccess::connection(*win)->isVisible());
        MainWindowTestAccess::connection(*win)->hide();

        win->if_Device_connected();
        QSignalSpy stop(win.w.get(), &MainWindow::Stop_device_connection);
        QSignalSpy irq(win.w.get(), &MainWindow::irqCommands);
        // While connected the button stops the connection, breaks polling, disables itself and
        // stops the poll timer.
        button->click();
        QCOMPARE(stop.size(), 1);
        QCOMPARE(irq.size(), 1);
        QCOMPARE(irq.at(0).at(0).value<CmdIrqPermitLevel_t>(), IRQ_BREAK_POLLING);
        QVERIFY(!button->isEnabled());
        QVERIFY(!MainWindowTestAccess::poll(*win).isActive());
    }

    void missingLogCodecFallsBack()
    {
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("is missing")));
        // A codec name that does not exist is reported as critical and replaced with a fallback
        // codec.
        QTextCodec* codec = MainWindow::logCodecFor("No-Such-Codec-1251");
        QVERIFY(codec);
        // The fallback maps byte 0xC0 to U+00C0, one character per byte, as Latin-1 does.
        QCOMPARE(codec->toUnicode(QByteArray("LOG \xC0")), QStringLiteral("LOG \u00C0"));
    }
};

// QTEST_MAIN creates the application object, then runs the slots in order: initTestCase first and
// cleanupTestCase last.
QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
