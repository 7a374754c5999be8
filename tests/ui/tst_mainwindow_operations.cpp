// The window's device operations that need no terminal: the settings upload checks, LOG pieces and
// LOG saving, the firmware choice, Dallas enrolment, the radio confirmations and the settings file.
#include "mainwindow.h"

#include "csystem.h"
#include "csystemdataobj.h"
#include "filebytes.h"
#include "namedpipe.h"
#include "scriptedprompts.h"
#include "settingsimage.h"
#include "workingfolder.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTextCodec>
#include <QtTest>

#include <memory>

// Reaches MainWindow's m_connected, m_idle and lockControls directly, so a test can fake a
// connection or a busy window without a terminal.
class MainWindowTestAccess {
public:
    static void setConnected(MainWindow &w, bool connected) { w.m_connected = connected; }
    static bool idle(MainWindow &w) { return w.m_idle; }
    static void lock(MainWindow &w) { w.lockControls(false, nullptr); }
};

namespace {

// Members are built before the constructor body runs, so prompts and data exist before the window.
// Destruction runs in reverse, so the window goes first, while data and the working folder still
// exist.
struct Fixture : WorkingFolder {
    Fixture() { w = std::make_unique<MainWindow>(&System, &data); }
    // Joins a file name to the working folder that WorkingFolder provides as dir.
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    template <typename T>
    T *get(const char *name) const
    {
        // Looks the widget up by object name; a missing name gives nullptr.
        return w->findChild<T *>(QLatin1String(name));
    }

    CSystemDataObj data;
    ScriptedPrompts prompts;
    std::unique_ptr<MainWindow> w;
};

// Every setting byte odd, so a load of zeros would show.
void fillSettingsPattern()
{
    // Byte i gets (i*5+1)|1, truncated to 8 bits: i=0 gives 1, i=1 gives 7, i=51 gives 256, which
    // becomes 0 and then 1. No byte is zero.
    auto *bytes = reinterpret_cast<uint8_t *>(&System.settings);
    for (size_t i = 0; i < sizeof System.settings; ++i)
        bytes[i] = static_cast<uint8_t>(i * 5 + 1) | 1;
}

QByteArray settingsBytes()
{
    // Raw copy of the settings struct, so two snapshots can be compared byte for byte.
    return QByteArray(reinterpret_cast<const char *>(&System.settings), sizeof System.settings);
}

// Turns each recorded irqCommands emission into the int value of its first argument, so a whole
// sequence such as {0, 1} can be compared in one check.
QList<int> irqLevels(const QSignalSpy &spy)
{
    QList<int> levels;
    for (const QList<QVariant> &args : spy)
        levels << int(args.at(0).value<CmdIrqPermitLevel_t>());
    return levels;
}

} // namespace

class TstMainWindowOperations : public QObject {
    Q_OBJECT
private slots:
    // QSignalSpy can only record a CmdIrqPermitLevel_t argument once its metatype is registered;
    // irqLevels reads it back through QVariant.
    void initTestCase() { qRegisterMetaType<CmdIrqPermitLevel_t>("CmdIrqPermitLevel_t"); }

    void uploadChecks_data()
    {
        QTest::addColumn<int>("devType");
        QTest::addColumn<int>("pinByte");
        QTest::addColumn<QString>("refusal");
        // Only the device type differs from the passing row: '5' as the pin's first byte stands
        // for loaded settings, while 0 in the next row stands for none.
        QTest::newRow("unknown type") << 200 << int('5') << QStringLiteral("несоответствия его типа");
        QTest::newRow("no settings yet") << 36 << 0 << QStringLiteral("Попытка передачи пустых настроек");
        QTest::newRow("uploaded") << 36 << int('5') << QString();
    }

    void uploadChecks()
    {
        QFETCH(int, devType);
        QFETCH(int, pinByte);
        QFETCH(QString, refusal);
        Fixture f;
        // System is a global shared by every test, so each row sets the type and the pin byte
        // itself.
        System.dev_type = uint8_t(devType);
        System.settings.access_pin[0] = uint8_t(pinByte);
        QSignalSpy upload(f.w.get(), &MainWindow::upload_settings);
        QSignalSpy irq(f.w.get(), &MainWindow::irqCommands);
        f.w->on_UploadSettings_clicked();
        if (!refusal.isEmpty()) {
            QCOMPARE(f.prompts.messages.size(), 1);
            QCOMPARE(f.prompts.messages[0].icon, QMessageBox::Critical);
            QCOMPARE(f.prompts.messages[0].title, QStringLiteral("Ошибка"));
            QVERIFY2(f.prompts.messages[0].text.contains(refusal), qPrintable(f.prompts.messages[0].text));
            QCOMPARE(upload.count(), 0);
            QCOMPARE(irq.count(), 0);
            return;
        }
        QVERIFY(f.prompts.messages.isEmpty());
        QCOMPARE(upload.count(), 1);
        // A started upload emits upload_settings once and irqCommands with level 0, leaves the
        // idle state, and turns the button into an abort button.
        QCOMPARE(irqLevels(irq), QList<int>{0});
        QVERIFY(!MainWindowTestAccess::idle(*f.w));
        QCOMPARE(f.get<QPushButton>("UploadSettings")->text(), QStringLiteral("Прервать"));

        // Pressed again while it runs: the upload is interrupted, nothing new is sent.
        f.w->on_UploadSettings_clicked();
        QCOMPARE(upload.count(), 1);
        // The second press adds a level-1 irqCommands emission but no second upload_settings.
        QCOMPARE(irqLevels(irq), (QList<int>{0, 1}));
    }

    // LOG pieces arrive in Windows-1251; a later piece goes in front of what the pane holds.
    void logPiecesAndSave()
    {
        // The window decodes each piece as Windows-1251 and puts the newest piece at the top of
        // the pane.
        Fixture f;
        QTextCodec *cp1251 = QTextCodec::codecForName("Windows-1251");
        // The codec lookup gives null where Windows-1251 is unavailable; the test stops here
        // rather than crashing on it.
        QVERIFY(cp1251);
        f.w->if_log_data(cp1251->fromUnicode(QStringLiteral("первый кусок\n")));
        f.w->if_log_data(cp1251->fromUnicode(QStringLiteral("второй кусок\n")));
        auto *pane = f.get<QPlainTextEdit>("LOGOutput");
        QCOMPARE(pane->toPlainText(), QStringLiteral("второй кусок\nпервый кусок\n"));

        const QString file = f.path("device.log");
        // The file is pre-filled with 5000 bytes, longer than the log, so the exact match below
        // proves the save replaces the old contents and writes UTF-8.
        QVERIFY(writeFile(file, QByteArray(5000, 'x')));
        f.prompts.files.enqueue(file);
        f.w->on_SaveLOG_clicked();
        QVERIFY(f.prompts.messages.isEmpty());
        QCOMPARE(readFile(file), QStringLiteral("второй кусок\nпервый кусок\n").toUtf8());
        QCOMPARE(f.prompts.fileCaptions.last(), QStringLiteral("Укажите место сохранения"));

        // Cancelled: nothing is written and nothing is shown.
        f.w->on_SaveLOG_clicked();
        QVERIFY(f.prompts.messages.isEmpty());
    }

    void logSaveFailureIsReported()
    {
        Fixture f;
        // The folder does not exist, so opening the file for writing fails.
        f.prompts.files.enqueue(f.path("no-such-dir/device.log"));
        // The window logs this critical message on the failed open; it is declared expected so it
        // does not count against the test.
        QTest::ignoreMessage(QtCriticalMsg, "Error file opening");
        f.w->on_SaveLOG_clicked();
        QCOMPARE(f.prompts.messages.size(), 1);
        QCOMPARE(f.prompts.messages[0].title, QStringLiteral("Ошибка"));
        QCOMPARE(f.prompts.messages[0].text,
                 QStringLiteral("Не удается открыть файл, возможно он открыт в другом приложении"));
    }

    void firmwareChoice()
    {
        Fixture f;
        QSignalSpy start(f.w.get(), &MainWindow::Start_firmware_update);
        QSignalSpy irq(f.w.get(), &MainWindow::irqCommands);

        // Not connected: a warning box and no file dialog at all, as the empty fileCaptions shows.
        f.w->on_UpdateFirmware_clicked();
        QCOMPARE(f.prompts.titles(), QStringList{"Загрузка невозможна"});
        QCOMPARE(f.prompts.messages[0].icon, QMessageBox::Warning);
        QVERIFY(f.prompts.fileCaptions.isEmpty());

        MainWindowTestAccess::setConnected(*f.w, true);
        // Connected with no queued file, the dialog is cancelled: its caption is recorded but no
        // update starts.
        f.w->on_UpdateFirmware_clicked();   // cancelled
        QCOMPARE(start.count(), 0);
        QCOMPARE(f.prompts.fileCaptions, QStringList{"Выберите файл прошивки"});

        f.prompts.files.enqueue(QStringLiteral("/tmp/fw.kbf"));
        f.w->on_UpdateFirmware_clicked();
        // The chosen path is passed unchanged to Start_firmware_update, and the button becomes an
        // abort button.
        QCOMPARE(start.count(), 1);
        QCOMPARE(start[0][0].toString(), QStringLiteral("/tmp/fw.kbf"));
        QCOMPARE(f.get<QPushButton>("UpdateFirmware")->text(), QStringLiteral("Прервать"));

        f.w->on_UpdateFirmware_clicked();   // the abort press asks for no file
        QCOMPARE(f.prompts.fileCaptions.size(), 2);
        // Level 0 came from the start and level 1 from the abort press; the caption count stays at
        // 2, so no dialog opened for the abort.
        QCOMPARE(irqLevels(irq), (QList<int>{0, 1}));
    }

    void enrolment_data()
    {
        QTest::addColumn<bool>("keys");
        QTest::newRow("temperature sensors") << false;
        QTest::newRow("keys") << true;
    }

    // The device stays in the adding mode exactly while the box is open.
    void enrolment()
    {
        // One row covers Dallas keys and the other temperature sensors; both check the same flow.
        QFETCH(bool, keys);
        Fixture f;
        QStringList order;
        // Returns a slot that appends its label to order, so the test can read the order in which
        // the signals fired.
        auto record = [&order](const char *what) { return [&order, what]() { order << QString::fromLatin1(what); }; };
        if (keys) {
            connect(f.w.get(), &MainWindow::start_add_dallas_keys, this, record("start"));
            connect(f.w.get(), &MainWindow::stop_add_dallas_keys, this, record("stop"));
        } else {
            connect(f.w.get(), &MainWindow::start_add_dallas_temp, this, record("start"));
            connect(f.w.get(), &MainWindow::stop_add_dallas_temp, this, record("stop"));
        }
        connect(f.w.get(), &MainWindow::update_set_views, this, record("reload"));
        auto run = [&]() { keys ? f.w->add_key() : f.w->add_temp_sensor(); };

        // Still disconnected: only the refusal box appears and none of the three signals fires.
        run();
        QCOMPARE(f.prompts.titles(), QStringList{"Добавление невозможно"});
        QVERIFY(order.isEmpty());

        MainWindowTestAccess::setConnected(*f.w, true);
        f.prompts.messages.clear();
        run();
        QCOMPARE(f.prompts.titles(), QStringList{keys ? "Режим добавления ключей" : "Режим добавления датчиков"});
        QCOMPARE(f.prompts.messages[0].icon, QMessageBox::Information);
        // ScriptedPrompts returns from the box at once, so start then stop brackets the box, and
        // the view reload comes after stop.
        QCOMPARE(order, (QStringList{"start", "stop", "reload"}));
        QVERIFY(MainWindowTestAccess::idle(*f.w));
    }

    void confirmations_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("question");
        QTest::newRow("add relay") << 0 << QStringLiteral("Вы уверены, что хотите добавить реле?");
        QTest::newRow("remove relay") << 1 << QStringLiteral("Вы уверены, что хотите удалить реле?");
        QTest::newRow("add tag") << 2 << QStringLiteral("Вы уверены, что хотите добавить метку?");
        QTest::newRow("remove tag") << 3 << QStringLiteral("Вы уверены, что хотите удалить метку?");
    }

    void confirmations()
    {
        QFETCH(int, which);
        QFETCH(QString, question);
        Fixture f;
        QSignalSpy addRelay(f.w.get(), &MainWindow::addInternalReley);
        QSignalSpy removeRelay(f.w.get(), &MainWindow::removeInternalReley);
        QSignalSpy addTag(f.w.get(), &MainWindow::addBeacon);
        QSignalSpy removeTag(f.w.get(), &MainWindow::removeBeacon);
        // Indexed by the which column, so each row checks only its own signal.
        QSignalSpy *spies[] = {&addRelay, &removeRelay, &addTag, &removeTag};
        auto run = [&]() {
            switch (which) {
            case 0: f.w->confirmAddRadioRele(true); break;
            case 1: f.w->confirmRemoveRadioRele(true); break;
            // Tags carry a number, which the confirmed signal passes on; relays carry a bool.
            case 2: f.w->confirmAddRadiomarks(7); break;
            default: f.w->confirmRemoveRadiomarks(7); break;
            }
        };

        // Puts the window into the busy state it would be in while a request is pending, before
        // the confirmation arrives.
        MainWindowTestAccess::lock(*f.w);
        f.prompts.buttons.enqueue(QMessageBox::Cancel);
        run();
        QCOMPARE(spies[which]->count(), 0);
        // Cancel emits nothing and returns the window to idle.
        QVERIFY(MainWindowTestAccess::idle(*f.w));
        const Prompts::Message &m = f.prompts.messages.first();
        QCOMPARE(m.informativeText, question);
        // The main text refers to the "OK" button in quotes; the question itself is the
        // informative text, and Cancel is the default button.
        QVERIFY(m.text.contains(QStringLiteral("\"OK\"")));
        QCOMPARE(m.buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(m.defaultButton, QMessageBox::Cancel);

        MainWindowTestAccess::lock(*f.w);
        f.prompts.buttons.enqueue(QMessageBox::Ok);
        run();
        QCOMPARE(spies[which]->count(), 1);
        // A relay signal carries true and a tag signal carries 7, taken from the calls above.
        QCOMPARE(spies[which]->at(0).at(0), which < 2 ? QVariant(true) : QVariant(7));
        // After OK the window stays busy rather than returning to idle.
        QVERIFY(!MainWindowTestAccess::idle(*f.w));
    }

    void settingsFileThroughTheWindow()
    {
        Fixture f;
        QSignalSpy reload(f.w.get(), &MainWindow::update_set_views);
        const QString file = f.path("unit.ksf");
        System.settings.track_params[0] = 42;
        f.prompts.files.enqueue(file);
        f.w->on_SettingsToFile_clicked();
        QVERIFY(f.prompts.messages.isEmpty());
        // The saved file is exactly the image SettingsImage::build makes from System.
        QCOMPARE(readFile(file), SettingsImage::build(System));
        QCOMPARE(f.prompts.fileCaptions.last(), QStringLiteral("Укажите место сохранения"));

        System.settings.track_params[0] = 0;
        f.prompts.files.enqueue(file);
        f.w->on_SettingsFromFile_clicked();
        QCOMPARE(f.prompts.fileCaptions.last(), QStringLiteral("Выберите файл настроек"));
        QCOMPARE(int(System.settings.track_params[0]), 42);
        // A successful load emits update_set_views once.
        QCOMPARE(reload.count(), 1);

        // Cancelled dialogs do nothing.
        f.w->on_SettingsFromFile_clicked();
        f.w->on_SettingsToFile_clicked();
        // Neither cancelled dialog reloads the views or shows a box.
        QCOMPARE(reload.count(), 1);
        QVERIFY(f.prompts.messages.isEmpty());
    }

    // What a load took is said in the status line; a load that took nothing
    // also says so in a box.
    void settingsFileLoadReports_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<QString>("status");
        // A whole image must report a positive count taken and none skipped, without a warning
        // box. The other rows report exact counts and a warning.
        QTest::newRow("whole image") << "image" << false << QString();
        QTest::newRow("empty file") << "empty" << true << QStringLiteral("Из файла взято настроек: 0, пропущено: 0");
        QTest::newRow("head only") << "head" << true << QStringLiteral("Из файла взято настроек: 0, пропущено: 0");
        // HEAD_SIZE + 3 bytes leave the first item incomplete; it counts as skipped, while "head"
        // alone, with HEAD_SIZE bytes, reports 0 and 0.
        QTest::newRow("cut in the first item") << "cut" << true
                                               << QStringLiteral("Из файла взято настроек: 0, пропущено: 1");
    }

    void settingsFileLoadReports()
    {
        QFETCH(QString, content);
        QFETCH(bool, warned);
        QFETCH(QString, status);
        Fixture f;
        const QByteArray image = SettingsImage::build(System);
        QByteArray bytes;
        // "empty" matches no branch and leaves bytes empty, so writeFile creates a zero-length
        // file.
        if (content == QLatin1String("image"))
            bytes = image;
        else if (content == QLatin1String("head"))
            bytes = image.left(SettingsImage::HEAD_SIZE);
        else if (content == QLatin1String("cut"))
            bytes = image.left(SettingsImage::HEAD_SIZE + 3);
        const QString file = f.path("unit.ksf");
        QVERIFY(writeFile(file, bytes));
        f.prompts.files.enqueue(file);
        f.w->on_SettingsFromFile_clicked();
        const QString shown = f.w->statusBar()->currentMessage();
        if (status.isEmpty())
            QVERIFY2(QRegularExpression(QStringLiteral("^Из файла взято настроек: [1-9][0-9]*, пропущено: 0$"))
                             .match(shown)
                             .hasMatch(),
                     qPrintable(shown));
        else
            QCOMPARE(shown, status);
        QCOMPARE(f.prompts.messages.size(), warned ? 1 : 0);
        if (warned) {
            QCOMPARE(f.prompts.messages[0].icon, QMessageBox::Warning);
            QCOMPARE(f.prompts.messages[0].text,
                     QStringLiteral("Файл не содержит настроек для выбранного типа устройства"));
        }
    }

    void settingsFileSavedWithItsSuffix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        // A name typed without a suffix gets .ksf added, while an existing suffix, .ksf or any
        // other, is kept as typed.
        QTest::newRow("no suffix") << "unit" << "unit.ksf";
        QTest::newRow("ksf") << "unit.ksf" << "unit.ksf";
        QTest::newRow("another suffix") << "unit.bin" << "unit.bin";
    }

    void settingsFileSavedWithItsSuffix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        Fixture f;
        f.prompts.files.enqueue(f.dir.filePath(typed));
        f.w->on_SettingsToFile_clicked();
        QCOMPARE(readFile(f.dir.filePath(written)), SettingsImage::build(System));
        // When .ksf was added, no file under the bare typed name may appear as well.
        if (typed != written)
            QVERIFY(!QFile::exists(f.dir.filePath(typed)));
    }

    void settingsFileErrors_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("save") << true;
        QTest::newRow("load") << false;
    }

    void settingsFileErrors()
    {
        QFETCH(bool, save);
        Fixture f;
        QSignalSpy reload(f.w.get(), &MainWindow::update_set_views);
        // Saving into a folder that does not exist and loading a file that does not exist both
        // give the same Critical box, and neither reloads the views.
        f.prompts.files.enqueue(f.path(save ? "missing/unit.ksf" : "absent.ksf"));
        QTest::ignoreMessage(QtCriticalMsg, "Error file opening");
        save ? f.w->on_SettingsToFile_clicked() : f.w->on_SettingsFromFile_clicked();
        QCOMPARE(f.prompts.messages.size(), 1);
        QCOMPARE(f.prompts.messages[0].icon, QMessageBox::Critical);
        QCOMPARE(f.prompts.messages[0].title, QStringLiteral("Ошибка"));
        QCOMPARE(f.prompts.messages[0].text, QStringLiteral("Не удается открыть файл"));
        QCOMPARE(reload.count(), 0);
    }

    // Files chosen to be read that are no regular file are refused before anything opens them, and a
    // settings file far larger than any settings set before it is read.
    void unreadableFilesAreRefused_data()
    {
        QTest::addColumn<bool>("firmware");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refusal");
        const QString notRegular = QStringLiteral("Не удается открыть файл %1: это не обычный файл");
        QTest::newRow("settings, named pipe") << false << "pipe" << notRegular;
        QTest::newRow("settings, folder") << false << "folder" << notRegular;
        QTest::newRow("settings, device") << false << "device" << notRegular;
        // Only the settings path has a size limit; the firmware rows test the non-regular kinds
        // alone.
        QTest::newRow("settings, too large") << false << "large"
                                             << QStringLiteral("Файл %1 слишком велик для файла настроек, он не загружен");
        QTest::newRow("firmware, named pipe") << true << "pipe" << notRegular;
        QTest::newRow("firmware, folder") << true << "folder" << notRegular;
        QTest::newRow("firmware, device") << true << "device" << notRegular;
    }

    void unreadableFilesAreRefused()
    {
        QFETCH(bool, firmware);
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        Fixture f;
        std::unique_ptr<NamedPipe> pipe;
        QString file = f.path("chosen.bin");
        if (kind == QLatin1String("pipe")) {
            // The pipe exists at the chosen path. The check at the end fails if the window opened
            // it, which could also block the test.
            pipe = std::make_unique<NamedPipe>(file);
            QVERIFY(pipe->isValid());
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("chosen.bin")));
        } else if (kind == QLatin1String("device")) {
            // A character device; this is a Unix path.
            file = QStringLiteral("/dev/null");
        } else {
            // A valid settings image padded with 1 MiB of zeros, so its size is the only reason to
            // refuse it.
            QVERIFY(writeFile(file, SettingsImage::build(System) + QByteArray(1024 * 1024, '\0')));
        }
        fillSettingsPattern();
        const QByteArray before = settingsBytes();
        // Connected only for firmware, since a disconnected firmware press is refused before any
        // file dialog opens.
        MainWindowTestAccess::setConnected(*f.w, firmware);
        QSignalSpy reload(f.w.get(), &MainWindow::update_set_views);
        QSignalSpy start(f.w.get(), &MainWindow::Start_firmware_update);
        QSignalSpy irq(f.w.get(), &MainWindow::irqCommands);
        // The refusal is logged as a warning that starts with "File refused" or "Settings file
        // refused"; it is declared expected.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^(File|Settings file) refused")));
        f.prompts.files.enqueue(file);
        firmware ? f.w->on_UpdateFirmware_clicked() : f.w->on_SettingsFromFile_clicked();
        QCOMPARE(f.prompts.messages.size(), 1);
        QCOMPARE(f.prompts.messages[0].icon, QMessageBox::Critical);
        QCOMPARE(f.prompts.messages[0].title, QStringLiteral("Ошибка"));
        QCOMPARE(f.prompts.messages[0].text, refusal.arg(QDir::toNativeSeparators(file)));
        QCOMPARE(reload.count(), 0);
        QCOMPARE(start.count(), 0);
        // A refused firmware file must not reach the update start, so no irqCommands is sent.
        QCOMPARE(irq.count(), 0);
        QCOMPARE(settingsBytes(), before);
        // The refusal leaves the window idle, as it was before the press.
        QVERIFY(MainWindowTestAccess::idle(*f.w));
        if (pipe)
            QVERIFY2(!pipe->blocked(), "the named pipe was opened");
    }
};

QTEST_MAIN(TstMainWindowOperations)
#include "tst_mainwindow_operations.moc"
