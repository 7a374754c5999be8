// The whole window against two simulated terminals with different IMEIs on two pseudo-terminals:
// settings read from one are not written to the other; settings read anew, or loaded from a file, are.
#include "programfixture.h"

#include "csystem.h"
#include "settingssaver.h"
#include "settings/check_edit_widget.h"
#include "simulatedterminal.h"
#include "teamackey.h"
#include "terminalonpty.h"
#include "terminalport.h"
#include "valuebytes.h"

#include <QLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>
#include <QtEndian>
#include <QtTest>

namespace {

using ValueBytes::text;

const QString Refusal = QStringLiteral("Настройки считаны с другого устройства. Считайте настройки этого устройства "
                                       "или загрузите их из файла, прежде чем записывать.");

// A terminal of type 36 with a settings set of its own; `track` tells A from B.
void seed(SimulatedTerminal &t, const char *imei, uint16_t trackSeconds)
{
    // Both terminals start from the same sample device; only the items set below differ between A
    // and B.
    t.loadSampleDevice();
    // State 1 gets the single byte 36, the terminal type both terminals share.
    t.setState(1, QByteArray(1, char(36)));
    // The IMEI goes to state 5 through text(…, 16). connectTo later waits for exactly this string
    // in the window's IMEI: field, which is how the test tells which terminal it reached.
    t.setState(5, text(imei, 16));
    t.setPin(QStringLiteral("5807"));
    // Only the first two bytes of this template are replaced below; the last three stay as given.
    QByteArray track = QByteArray::fromHex("0000e80314");
    // The seconds are stored little-endian in bytes 0–1: 60 becomes 3c 00 and 90 becomes 5a 00,
    // the pairs the writes are later checked against.
    qToLittleEndian<quint16>(trackSeconds, track.data());
    t.setSetting(3101, 0, track);
    // Setting 3251 carries the same text as the PIN just set.
    t.setSetting(3251, 0, text("5807", 5));
}

// Window fixture whose helpers each wait until the window reaches the state the next step needs.
struct Program : ProgramFixture {
    // The preferences are in the working folder before the window starts.
    explicit Program(const QHash<QString, QVariant> &preferences = {})
    {
        // Preferences are written only when some are given, and before start(), so the window
        // finds them when it comes up. An empty hash writes no file.
        if (!preferences.isEmpty()) {
            SettingsSaver saver(preferencesFile(), nullptr);
            for (auto it = preferences.constBegin(); it != preferences.constEnd(); ++it)
                saver.setValue(it.key(), it.value());
            saver.save();
        }
        start();
    }

    // The window's system value labelled IMEI:, which changes when the connected terminal changes.
    QString imeiShown() const { return systemValue(QStringLiteral("IMEI:")).toString(); }

    int trackSeconds() const
    {
        auto *view = get<QTreeView>("SetTrackView");
        QWidget *container = view->indexWidget(view->model()->index(0, 0));
        // Gives -1 while the track page has no cell widget or its first layout item is not a
        // check_edit_widget, so the QTRY comparisons keep polling until the downloaded values are
        // shown.
        auto *row = container ? qobject_cast<check_edit_widget *>(container->layout()->itemAt(0)->widget()) : nullptr;
        return row ? row->findChild<QSpinBox *>()->value() : -1;
    }

    void connectTo(const QString &path, const QString &imei)
    {
        // The lister lives for this call only. The IMEI wait shows the window connected to the
        // terminal behind `path`, since A and B are seeded with different IMEIs.
        TerminalPort lister(path);
        connectUsb();
        QTRY_COMPARE_WITH_TIMEOUT(imeiShown(), imei, waitRoom(10000));
    }

    void disconnect()
    {
        // Clicking the connect button while connected disconnects. Waiting for the Disconnected
        // caption keeps the next connectTo from starting before the window reports the link gone.
        connectButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(connectButton()->text(), Disconnected, waitRoom(10000));
    }

    void readSettings(int expectedTrack)
    {
        // The download button may still be disabled right after a connect, so the click waits for
        // it.
        QTRY_VERIFY_WITH_TIMEOUT(get<QPushButton>("DownloadSettings")->isEnabled(), waitRoom(10000));
        get<QPushButton>("DownloadSettings")->click();
        // Success is judged by the track value only: 60 for A's set, 90 for B's.
        QTRY_COMPARE_WITH_TIMEOUT(trackSeconds(), expectedTrack, waitRoom(15000));
        // Returns only once the connect button is enabled again, which the following disconnect or
        // connect click needs.
        QTRY_VERIFY_WITH_TIMEOUT(connectButton()->isEnabled(), waitRoom(10000));
    }

    // Presses "Сохранить" and waits until the terminal holds `uploads` SETTINGS files.
    void writeSettings(SimulatedTerminal &t, int uploads)
    {
        QTRY_VERIFY_WITH_TIMEOUT(get<QPushButton>("UploadSettings")->isEnabled(), waitRoom(10000));
        get<QPushButton>("UploadSettings")->click();
        // `uploads` is the terminal's running total, not the count from this call: the second
        // write to B waits for 2.
        QTRY_COMPARE_WITH_TIMEOUT(t.uploadCount("SETTINGS"), uploads, waitRoom(15000));
        QTRY_VERIFY_WITH_TIMEOUT(connectButton()->isEnabled(), waitRoom(10000));
    }

    int refusals() const
    {
        int n = 0;
        // Counts only messages whose text equals Refusal exactly. The count covers the whole life
        // of the fixture, so a later check against 1 means no new refusal.
        for (const Prompts::Message &m : prompts.messages)
            n += m.text == Refusal ? 1 : 0;
        return n;
    }
};

} // namespace

class TstE2eSettingsOrigin : public QObject {
    Q_OBJECT
private slots:
    void writesGoWhereTheSettingsCameFrom()
    {
        Program p;
        SimulatedTerminal a;
        SimulatedTerminal b;
        // The different track seconds, 60 and 90, let trackSeconds() show whose settings the pages
        // hold.
        seed(a, "861230040000011", 60);
        seed(b, "861230040000029", 90);
        TerminalOnPty ptyA(&a);
        TerminalOnPty ptyB(&b);
        QVERIFY(ptyA.isValid() && ptyB.isValid());

        // Read A and keep its settings on the PC.
        p.connectTo(ptyA.path(), QStringLiteral("861230040000011"));
        p.readSettings(60);
        // The .ksf file lives in the fixture's folder. Its path is queued in prompts.files before
        // the click that asks for a file.
        const QString file = p.dir.filePath(QStringLiteral("a.ksf"));
        p.prompts.files.enqueue(file);
        p.get<QPushButton>("SettingsToFile")->click();
        QVERIFY(QFile::exists(file));
        p.disconnect();

        // B is refused A's settings; the pages keep them.
        p.connectTo(ptyB.path(), QStringLiteral("861230040000029"));
        // B is connected but not read, so the pages still hold A's settings, and the upload is
        // refused before anything is sent.
        p.get<QPushButton>("UploadSettings")->click();
        QCOMPARE(p.refusals(), 1);
        QCOMPARE(p.prompts.messages.last().title, QStringLiteral("Ошибка"));
        QCOMPARE(p.prompts.messages.last().icon, QMessageBox::Critical);
        // A short wait gives any upload that did slip through time to reach B before the count is
        // checked.
        QTest::qWait(300);
        QCOMPARE(b.uploadCount("SETTINGS"), 0);
        // The refusal leaves the pages as they were: A's 60 seconds and an enabled upload button.
        QCOMPARE(p.trackSeconds(), 60);
        QVERIFY(p.get<QPushButton>("UploadSettings")->isEnabled());

        // B's own settings, read anew, may be written.
        p.readSettings(90);
        p.writeSettings(b, 1);
        // The first two bytes are B's 90 seconds little-endian: 5a 00.
        QCOMPARE(b.setting(3101, 0).left(2).toHex(), QByteArray("5a00"));

        // A's settings from the file may go to B.
        p.prompts.files.enqueue(file);
        // Loading from a file makes A's settings writable to B even though they came from A.
        p.get<QPushButton>("SettingsFromFile")->click();
        QCOMPARE(p.trackSeconds(), 60);
        p.writeSettings(b, 2);
        // 3c 00 is 60 little-endian: A's value, now held by B.
        QCOMPARE(b.setting(3101, 0).left(2).toHex(), QByteArray("3c00"));
        p.disconnect();

        // Read from A, written to A after a reconnect.
        p.connectTo(ptyA.path(), QStringLiteral("861230040000011"));
        p.readSettings(60);
        p.disconnect();
        // Reconnecting to the same IMEI keeps the read settings writable without a new read. The
        // refusal count stays at B's single refusal.
        p.connectTo(ptyA.path(), QStringLiteral("861230040000011"));
        p.writeSettings(a, 1);
        QCOMPARE(p.refusals(), 1);
        p.disconnect();
    }

    // A file that gives no setting leaves A's settings as what the pages hold:
    // B is still refused them.
    void loadThatTookNothingKeepsTheGuard_data()
    {
        // Each row is file content that gives no setting for this type: nothing, a 24-byte run of
        // 'h', or 64 bytes of 0xff.
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("head only") << QByteArray(24, 'h');
        QTest::newRow("foreign file") << QByteArray(64, char(0xff));
    }

    void loadThatTookNothingKeepsTheGuard()
    {
        QFETCH(QByteArray, content);
        Program p;
        SimulatedTerminal a;
        SimulatedTerminal b;
        seed(a, "861230040000011", 60);
        seed(b, "861230040000029", 90);
        TerminalOnPty ptyA(&a);
        TerminalOnPty ptyB(&b);
        QVERIFY(ptyA.isValid() && ptyB.isValid());
        const QString file = p.dir.filePath(QStringLiteral("nothing.ksf"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(content), qint64(content.size()));
        }

        p.connectTo(ptyA.path(), QStringLiteral("861230040000011"));
        p.readSettings(60);
        p.disconnect();
        // Connected to B with A's settings still on the pages, the window is then asked to load
        // the file.
        p.connectTo(ptyB.path(), QStringLiteral("861230040000029"));
        p.prompts.files.enqueue(file);
        p.get<QPushButton>("SettingsFromFile")->click();
        QCOMPARE(p.prompts.messages.last().text,
                 QStringLiteral("Файл не содержит настроек для выбранного типа устройства"));
        // The failed load keeps A's 60 seconds on the pages, so the origin guard still applies to
        // them.
        QCOMPARE(p.trackSeconds(), 60);

        p.get<QPushButton>("UploadSettings")->click();
        QCOMPARE(p.refusals(), 1);
        QTest::qWait(300);
        // Nothing reaches B.
        QCOMPARE(b.uploadCount("SETTINGS"), 0);
        p.disconnect();
    }

    // The MAC key from the preferences signs the settings: a terminal holding
    // that key takes them; without the preference it refuses the built-in
    // key's signature.
    void macKeyFromThePreferencesSignsTheSettings_data()
    {
        QTest::addColumn<bool>("keyInPreferences");
        QTest::newRow("key in the preferences") << true;
        QTest::newRow("no key") << false;
    }

    void macKeyFromThePreferencesSignsTheSettings()
    {
        QFETCH(bool, keyInPreferences);
        // The terminal's key as four 32-bit words. The preference string spells the same sixteen
        // bytes in order.
        const TeaMacKey::Words key{0x00010203u, 0x04050607u, 0x08090A0Bu, 0x0C0D0E0Fu};
        QHash<QString, QVariant> preferences;
        if (keyInPreferences)
            preferences.insert(QStringLiteral("tea_mac_key"), QStringLiteral("000102030405060708090a0b0c0d0e0f"));
        // The second row passes an empty hash, so no preferences file is written and the built-in
        // key stays in use.
        Program p(preferences);
        SimulatedTerminal t;
        seed(t, "861230040000037", 60);
        t.setMacKey(key);
        TerminalOnPty pty(&t);
        QVERIFY(pty.isValid());
        p.connectTo(pty.path(), QStringLiteral("861230040000037"));
        p.readSettings(60);
        if (keyInPreferences) {
            p.writeSettings(t, 1);
        } else {
            // Messages are counted before the click, so the wait sees only the answer to this
            // upload.
            const int before = p.prompts.messages.size();
            p.get<QPushButton>("UploadSettings")->click();
            QTRY_VERIFY_WITH_TIMEOUT(p.prompts.messages.size() > before, waitRoom(15000));
            QCOMPARE(p.prompts.messages.last().icon, QMessageBox::Critical);
            // A refused signature leaves the terminal without any SETTINGS upload.
            QCOMPARE(t.uploadCount("SETTINGS"), 0);
        }
        p.disconnect();
        // The window is destroyed before the process-wide key goes back to its default. This way
        // the next data row, run in the same process, does not inherit the key loaded here.
        p.w.reset();
        TeaMacKey::resetToDefault();
    }
};

// QTEST_MAIN supplies main(), creating the application object and running every private slot.
QTEST_MAIN(TstE2eSettingsOrigin)
#include "tst_e2e_settingsorigin.moc"
