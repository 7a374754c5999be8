// The window's CAN firmware download against the simulated firmware server:
// refusals, attempts, progress with Cancel, a second press and the overall
// deadline, the server and account prompts, where the password is kept, and
// the whole path to the terminal (type 36 over the pseudo-terminal) that
// ends with the CANPRO upload.
#include "mainwindow.h"

#include "canproimage.h"
#include "connection_window.h"
#include "csystem.h"
#include "csystemdataobj.h"
#include "demoterminal.h"
#include "filebytes.h"
#include "memorykeystore.h"
#include "scriptedprompts.h"
#include "serialportlister.h"
#include "simulatedfirmwareserver.h"
#include "simulatedterminal.h"
#include "terminalonpty.h"
#include "terminalport.h"
#include "waitroom.h"
#include "workingfolder.h"

#include "../model/logcapture.h"

#include <QCommandLinkButton>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTextCodec>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>

// Lets a test reach MainWindow's private state directly, so it can mark the window connected, lock
// its controls, hand it the button the download reports through, and shorten the download's
// timing, all without a real device.
class MainWindowTestAccess {
public:
    static void setConnected(MainWindow &w, bool connected) { w.m_connected = connected; }
    static bool idle(MainWindow &w) { return w.m_idle; }
    static void lock(MainWindow &w) { w.lockControls(false, nullptr); }
    static void setCanFwButton(MainWindow &w, QAbstractButton *button) { w.m_canFwButton = button; }
    // Sets the per-step timeouts and the overall deadline in milliseconds. The Fixture uses 60000
    // ms, and stalledFetch lowers the deadline to 800 ms to make it the thing that ends a fetch.
    static void setCanFwTiming(MainWindow &w, const Can_loader::Timeouts &t, int deadlineMs)
    {
        w.m_canFwTimeouts = t;
        w.m_canFwDeadlineMs = deadlineMs;
    }
    static CanFwAccount &account(MainWindow &w) { return w.m_canFwAccount; }
    static QString canInfoText(MainWindow &w) { return w.m_canInfoText; }
};

namespace {

// The login a default Fixture puts in the account. Several tests compare against it to check that
// a failed press left the account as it was.
const QString Login = QStringLiteral("service.team@example.com");
// The button's idle text. After a successful fetch the button reads "Прервать" until the terminal
// upload ends, and then it returns to this text.
const QString ButtonText = QStringLiteral("Обновить ПО CAN-процессора");
// Status bar messages that f.status() is compared with, one for each way a press can end.
const QString Downloaded = QStringLiteral("Обновление ПО CAN-процессора загружено");
const QString ServerError = QStringLiteral("Ошибка подключения к серверу RUV-EZU");
const QString Cancelled = QStringLiteral("Обновление ПО CAN-процессора отменено");
const QString AuthError = QStringLiteral("Ошибка авторизации, неправильный логин или пароль");
const QString IdError = QStringLiteral("Ошибка ID CAN-процессора");
const QString MemoryError = QStringLiteral("Ошибка памяти во время обновления");
// Title of the text prompt that asks for host:port. ScriptedPrompts records each one shown in
// textTitles, so the count of these titles tells how often the server was asked for.
const QString ServerPrompt = QStringLiteral("Сервер ПО CAN-процессора");

// What the first press of a password test meets; the next one meets the
// server as scripted.
enum FirstPress {
    Served,
    RefusedAtLogin, // a wrong digest answered without a session
    Unreachable,    // five closed connections
    ShortKey,       // an authorisation key of 39 characters
    LongServerName, // a request too long for the request buffer
};

// Keeps each failing attempt short, so the tests that run up to five attempts finish quickly.
Can_loader::Timeouts shortTimeouts()
{
    Can_loader::Timeouts t;
    t.connectMs = 3000;
    t.sendMs = 3000;
    t.readMs = 1500;
    t.attemptMs = 8000;
    return t;
}

// Reads the first argument of each recorded irqCommands emission as an int, so the result can be
// compared with a plain QList<int>. This relies on the metatype being registered in initTestCase.
QList<int> irqLevels(const QSignalSpy &spy)
{
    QList<int> levels;
    for (const QList<QVariant> &args : spy)
        levels << int(args.at(0).value<CmdIrqPermitLevel_t>());
    return levels;
}

// Encodes the text as big-endian UTF-16, high byte first. For example, 'A' (0x0041) becomes the
// bytes 0x00 0x41. This lets a byte search of the preferences file find strings saved in that
// form.
QByteArray utf16(const QString &text)
{
    QByteArray b;
    for (const QChar c : text) {
        b.append(char(c.unicode() >> 8));
        b.append(char(c.unicode() & 0xFF));
    }
    return b;
}

// Builds one window over shared system data, with a running simulated server, scripted prompts and
// an in-memory key store. Tests change script and then call press(), which installs the script on
// the server.
struct Fixture : WorkingFolder {
    // With withAccount false, host and login stay empty, so the first press has to ask for them.
    // The server is started before open() so that its port is known when the account is filled in.
    explicit Fixture(bool withAccount = true)
    {
        // Clears the whole boot info, then copies exactly 36 bytes from the demo value, so that
        // value must hold at least 36 bytes.
        std::memset(&System.state.can.can_boot_inf, 0, sizeof(TCan_boot_inf));
        const QByteArray info = DemoValues::demoCanBootInfo();
        std::memcpy(System.state.can.can_boot_inf.data, info.constData(), 36);
        // qFatal stops the whole run, because no test can work without a listening server.
        if (!server.start())
            qFatal("no firmware server");
        // Starts from the server's own default script, so each test edits only the fields it cares
        // about.
        script = server.script();
        open();
        if (withAccount) {
            // Points the account at the simulated server on the loopback address and the port it
            // actually listens on.
            account().setServer(QStringLiteral("127.0.0.1"), server.port());
            account().setLogin(Login);
        }
    }
    // Also used after close() to imitate the next program start. The new window reads the saved
    // preferences, and the button and short timing are set up again because the old ones went away
    // with the old window.
    void open()
    {
        w = std::make_unique<MainWindow>(&System, &data);
        // Parented to the window, so it is destroyed together with each window that close()
        // resets.
        button = new QPushButton(ButtonText, w.get());
        QObject::connect(button, &QPushButton::clicked, w.get(), &MainWindow::update_can_fw);
        MainWindowTestAccess::setCanFwButton(*w, button);
        MainWindowTestAccess::setCanFwTiming(*w, shortTimeouts(), 60000);
    }
    // Saves the preferences as the program does when it ends.
    void close() { w.reset(); }
    CanFwAccount &account() { return MainWindowTestAccess::account(*w); }
    // Reinstalls script first, so edits made since the last press take effect. The tests read the
    // outcome as soon as click() returns, so a press carries the whole fetch through before
    // returning.
    void press()
    {
        server.setScript(script);
        button->click();
    }
    QString status() const { return w->statusBar()->currentMessage(); }
    // Returns the login query value of the first request the server recorded, or an empty array if
    // there were no requests.
    QByteArray seenLogin() const
    {
        const QList<QByteArray> seen = server.requests();
        return seen.isEmpty() ? QByteArray() : SimulatedFirmwareServer::queryValue(seen[0], "login");
    }

    // Counts reads and writes. Tests set answers to false to make it refuse to keep a password.
    MemoryKeyStore keys;
    SimulatedFirmwareServer server;
    FirmwareServerScript script;
    CSystemDataObj data;
    // Queues answers for the server and account prompts and records what was shown. An empty queue
    // answers a prompt by cancelling it, as the outcomes test expects.
    ScriptedPrompts prompts;
    // Declared after the objects it uses, so it is destroyed first. Its preferences are then saved
    // while the server, prompts and key store still exist.
    std::unique_ptr<MainWindow> w;
    QPushButton *button = nullptr;
};

} // namespace

class TstMainWindowCanfw : public QObject {
    Q_OBJECT
private slots:
    // QSignalSpy can only store arguments of a registered type, and irqLevels needs the level
    // argument of irqCommands.
    void initTestCase() { qRegisterMetaType<CmdIrqPermitLevel_t>("CmdIrqPermitLevel_t"); }

    // The window is not connected, so the press only warns. The 50 ms wait gives any queued
    // connection attempt time to show up before the connection count is checked.
    void refusedWithoutATerminal()
    {
        Fixture f;
        QSignalSpy upload(f.w.get(), &MainWindow::update_can_firmware);
        f.press();
        QCOMPARE(f.prompts.messages.size(), 1);
        QCOMPARE(f.prompts.messages[0].icon, QMessageBox::Warning);
        QCOMPARE(f.prompts.messages[0].title, QStringLiteral("Загрузка невозможна"));
        QCOMPARE(f.prompts.messages[0].text, QStringLiteral("Для загрузки ПО необходимо подключить устройство"));
        QTest::qWait(50);
        QCOMPARE(f.server.connectionCount(), 0);
        QCOMPARE(upload.count(), 0);
    }

    // The window is connected but its controls are locked. The press emits irqCommands once with
    // level 1 and never contacts the server.
    void busyInterrupts()
    {
        Fixture f;
        MainWindowTestAccess::setConnected(*f.w, true);
        MainWindowTestAccess::lock(*f.w);
        QSignalSpy irq(f.w.get(), &MainWindow::irqCommands);
        f.w->update_can_fw();
        QCOMPARE(irqLevels(irq), QList<int>{1});
        QTest::qWait(50);
        QCOMPARE(f.server.connectionCount(), 0);
    }

    // closedConnections is how many connections the server drops before it serves one. With 4
    // drops, the fifth attempt gets the image. With 5 drops, all five attempts are used up. A
    // wrong server password ends the press after one connection.
    void outcomes_data()
    {
        QTest::addColumn<int>("closedConnections");
        QTest::addColumn<QByteArray>("serverPassword");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("connections");
        QTest::addColumn<bool>("offeredAgain");
        QTest::newRow("four failures, then the image") << 4 << QByteArray("Hp4Rx2nB") << Downloaded << 5 << false;
        QTest::newRow("five failures") << 5 << QByteArray("Hp4Rx2nB") << ServerError << 5 << true;
        QTest::newRow("refused account") << 0 << QByteArray("other-password") << AuthError << 1 << true;
    }
    // After a success the upload is only signalled, and no terminal takes it. The window therefore
    // stays busy, and the button offers "Прервать". In every row irqCommands is emitted once, with
    // level 0.
    void outcomes()
    {
        QFETCH(int, closedConnections);
        QFETCH(QByteArray, serverPassword);
        QFETCH(QString, status);
        QFETCH(int, connections);
        QFETCH(bool, offeredAgain);
        Fixture f;
        MainWindowTestAccess::setConnected(*f.w, true);
        f.script.closedConnections = closedConnections;
        f.script.password = serverPassword;
        f.script.firmware = SimulatedFirmwareServer::firmwareOfSize(6000);
        QSignalSpy upload(f.w.get(), &MainWindow::update_can_firmware);
        QSignalSpy irq(f.w.get(), &MainWindow::irqCommands);
        f.press();
        QCOMPARE(f.status(), status);
        QCOMPARE(f.server.connectionCount(), connections);
        const bool success = status == Downloaded;
        QCOMPARE(upload.count(), success ? 1 : 0);
        if (success)
            QCOMPARE(upload[0][0].toByteArray(), f.script.firmware);
        QCOMPARE(irqLevels(irq), QList<int>{0});
        QCOMPARE(MainWindowTestAccess::idle(*f.w), !success);
        if (success)
            QCOMPARE(f.button->text(), QStringLiteral("Прервать"));
        // Offered again filled in; cancelled, so nothing changes.
        QCOMPARE(f.prompts.textTitles, offeredAgain ? QStringList{ServerPrompt} : QStringList());
        if (offeredAgain)
            QCOMPARE(f.prompts.textInitials, QStringList{"127.0.0.1:" + QString::number(f.server.port())});
        // The account keeps its login and host whatever the outcome, because the offered prompt is
        // cancelled.
        QCOMPARE(f.account().login(), Login);
        QCOMPARE(f.account().host(), QStringLiteral("127.0.0.1"));
    }

    // A stalled server: the window keeps running its timers, and the dialog's
    // Cancel, a second press or the overall deadline end the fetch and the
    // attempts.
    void stalledFetch_data()
    {
        // how selects what ends the stall, and status is the message the test expects for it.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("status");
        QTest::newRow("dialog Cancel") << "cancel" << Cancelled;
        QTest::newRow("second press") << "press" << Cancelled;
        QTest::newRow("overall deadline") << "deadline" << ServerError;
    }
    // The server goes silent at its third request. Read and attempt timeouts of one and two
    // minutes leave only Cancel, a second press or the 800 ms deadline to end the fetch well
    // before that.
    void stalledFetch()
    {
        QFETCH(QString, how);
        QFETCH(QString, status);
        Fixture f;
        MainWindowTestAccess::setConnected(*f.w, true);
        Can_loader::Timeouts t = shortTimeouts();
        t.readMs = 60000;
        t.attemptMs = 120000;
        MainWindowTestAccess::setCanFwTiming(*f.w, t, how == QLatin1String("deadline") ? 800 : 120000);
        f.script.stall = FirmwareServerScript::Silent;
        f.script.stallStep = 3;

        // A 50 ms ticker checks that timers keep firing during the press. It records the dialog's
        // label and modality while the dialog is visible, and at tick 8 (about 400 ms) it either
        // cancels or presses again.
        int ticks = 0;
        QString label;
        bool modal = false;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] {
            ++ticks;
            auto *progress = f.w->findChild<QProgressDialog *>();
            if (progress && progress->isVisible()) {
                label = progress->labelText();
                modal = progress->windowModality() == Qt::WindowModal;
            }
            // In the deadline row nothing is done at tick 8. The 800 ms deadline ends the fetch
            // without help.
            if (ticks != 8 || !progress)
                return;
            if (how == QLatin1String("cancel"))
                progress->findChild<QPushButton *>()->click();
            else if (how == QLatin1String("press"))
                f.w->update_can_fw();
        });
        ticker.start(50);
        QSignalSpy upload(f.w.get(), &MainWindow::update_can_firmware);
        f.press();
        // At least 8 ticks during the press shows that the event loop ran, and that the cancel or
        // second press happened while the fetch was still pending.
        QVERIFY(ticks >= 8);
        // The label reads attempt 1 of 5, so the stall ends the first attempt and no further
        // attempts are made, which matches the single connection.
        QCOMPARE(label, QStringLiteral("Загрузка ПО CAN-процессора с сервера, попытка 1 из 5"));
        QVERIFY(modal);
        QCOMPARE(f.status(), status);
        QCOMPARE(f.server.connectionCount(), 1);
        QCOMPARE(f.server.requests().size(), 3);
        QCOMPARE(upload.count(), 0);
        QVERIFY(MainWindowTestAccess::idle(*f.w));
        // The progress dialog no longer exists once the press returns, not merely hidden.
        QVERIFY(!f.w->findChild<QProgressDialog *>());
    }

    // Without a server or login the press asks first; the login is a
    // preference, the password goes to the key store only.
    void askedFirst()
    {
        // There is no account, so the press opens the server prompt with an empty initial value,
        // then the account prompt with no login offered, and both are answered from the queues.
        Fixture f(false);
        MainWindowTestAccess::setConnected(*f.w, true);
        f.script.password = "S3cret-Pw";
        f.prompts.texts.enqueue({"127.0.0.1:" + QString::number(f.server.port()), true});
        f.prompts.accounts.enqueue({QStringLiteral("new.user@example.com"), QStringLiteral("S3cret-Pw"), true});
        QSignalSpy upload(f.w.get(), &MainWindow::update_can_firmware);
        f.press();
        QCOMPARE(f.prompts.textTitles, QStringList{ServerPrompt});
        QCOMPARE(f.prompts.textInitials, QStringList{QString()});
        QCOMPARE(f.prompts.offeredLogins, QStringList{QString()});
        QCOMPARE(upload.count(), 1);
        QCOMPARE(f.seenLogin(), QByteArray("new.user@example.com"));
        // The typed password lands in the key store under PasswordKey.
        QCOMPARE(f.keys.secrets.value(CanFwAccount::PasswordKey), QStringLiteral("S3cret-Pw"));

        f.close();
        // The password must not appear in the preferences in either UTF-16 or plain bytes, while
        // the login, the host key and their names must appear there.
        const QByteArray cfg = readFile(f.preferencesFile());
        QVERIFY(cfg.contains(utf16(QStringLiteral("canFwLogin"))));
        QVERIFY(cfg.contains(utf16(QStringLiteral("new.user@example.com"))));
        QVERIFY(cfg.contains(utf16(QStringLiteral("canFwHost"))));
        QVERIFY(!cfg.contains(utf16(QStringLiteral("S3cret-Pw"))));
        QVERIFY(!cfg.contains("S3cret-Pw"));

        // The next start has the server and login; the password comes from
        // the key store at the first fetch.
        f.open();
        QCOMPARE(f.account().login(), QStringLiteral("new.user@example.com"));
        QCOMPARE(f.account().port(), f.server.port());
        // Records the read count so that only the reads made by the next fetch are counted.
        const int reads = f.keys.reads;
        MainWindowTestAccess::setConnected(*f.w, true);
        f.server.clearRequests();
        QSignalSpy again(f.w.get(), &MainWindow::update_can_firmware);
        f.press();
        QCOMPARE(again.count(), 1);
        QCOMPARE(f.keys.reads, reads + 1);
        // No new server prompt is shown: the title list still holds only the one from the first
        // press.
        QCOMPARE(f.prompts.textTitles.size(), 1);
    }

    // No key store takes the password: it lasts this session, and the next
    // start is back at the default.
    void passwordForTheSessionOnly()
    {
        // The key store refuses to answer, so a typed password cannot be kept beyond the window's
        // life.
        Fixture f;
        f.keys.answers = false;
        MainWindowTestAccess::setConnected(*f.w, true);
        f.script.password = "Session-Pw";
        f.prompts.texts.enqueue({"127.0.0.1:" + QString::number(f.server.port()), true});
        f.prompts.accounts.enqueue({Login, QStringLiteral("Session-Pw"), true});
        QSignalSpy upload(f.w.get(), &MainWindow::update_can_firmware);
        // The first press uses the default password, which the server refuses. The re-offered
        // prompts then take the queued Session-Pw, which the second press uses successfully.
        f.press();
        QCOMPARE(f.status(), AuthError);
        f.press();
        QCOMPARE(upload.count(), 1);
        QVERIFY(f.account().passwordForSessionOnly());
        QVERIFY(f.keys.secrets.isEmpty());

        f.close();
        QVERIFY(!readFile(f.preferencesFile()).contains("Session-Pw"));
        f.open();
        MainWindowTestAccess::setConnected(*f.w, true);
        // With no queued answers, the re-offered prompt is cancelled. The third press runs with
        // the default password again, and the server refuses it once more.
        f.prompts.texts.clear();
        f.press();
        QCOMPARE(f.status(), AuthError);
    }

    // A typed password is tried, and goes to the key store only once the
    // server took it: one refused at the login or under its session leaves
    // the kept password in use and in the store, and one the server never
    // judged is tried again.
    void typedPasswordKeptOnceAccepted_data()
    {
        // stored is what the key store holds before the press (empty means nothing is stored).
        // typed is the password entered at the first press. storedAtEnd is what the store must
        // hold after the second press succeeds.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("serverPassword");
        QTest::addColumn<int>("firstPress");
        QTest::addColumn<QString>("firstStatus");
        QTest::addColumn<bool>("offeredAgain");
        QTest::addColumn<QString>("storedAtEnd");
        QTest::newRow("typo, the default kept")
            << QString() << "Hp4Rx2nb" << QByteArray("Hp4Rx2nB") << int(Served) << AuthError << true << QString();
        QTest::newRow("typo, the stored password kept")
            << "Kept-Pw-9" << "Kept-Pw-8" << QByteArray("Kept-Pw-9") << int(Served) << AuthError << true
            << "Kept-Pw-9";
        QTest::newRow("typo answered without a session, the stored password kept")
            << "Kept-Pw-9" << "Kept-Pw-8" << QByteArray("Kept-Pw-9") << int(RefusedAtLogin) << IdError << true
            << "Kept-Pw-9";
        QTest::newRow("server unreachable, the typed one tried again")
            << QString() << "New-Pw-5" << QByteArray("New-Pw-5") << int(Unreachable) << ServerError << true
            << "New-Pw-5";
        QTest::newRow("key of the wrong length, the typed one tried again")
            << "Kept-Pw-9" << "New-Pw-6" << QByteArray("New-Pw-6") << int(ShortKey) << AuthError << true
            << "New-Pw-6";
        QTest::newRow("memory error, the typed one tried again")
            << QString() << "New-Pw-7" << QByteArray("New-Pw-7") << int(LongServerName) << MemoryError << false
            << "New-Pw-7";
    }
    // Worked row: stored Kept-Pw-9, typed Kept-Pw-8, server wants Kept-Pw-9. The first press fails
    // with AuthError and writes nothing. The re-offered prompt leaves the password empty, the
    // second press uses Kept-Pw-9, and the write count stays 0.
    void typedPasswordKeptOnceAccepted()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QByteArray, serverPassword);
        QFETCH(int, firstPress);
        QFETCH(QString, firstStatus);
        QFETCH(bool, offeredAgain);
        QFETCH(QString, storedAtEnd);
        Fixture f(false);
        if (!stored.isEmpty())
            f.keys.secrets.insert(CanFwAccount::PasswordKey, stored);
        const QMap<QString, QString> before = f.keys.secrets;
        MainWindowTestAccess::setConnected(*f.w, true);
        const QString server = "127.0.0.1:" + QString::number(f.server.port());
        // A host of RequestBufferSize characters cannot fit in the request buffer together with
        // the rest of the request. The first press therefore ends with MemoryError before any
        // answer is judged.
        f.prompts.texts.enqueue({firstPress == LongServerName ? QString(Can_loader::RequestBufferSize, 'h') : server,
                                 true});
        f.prompts.accounts.enqueue({Login, typed, true});
        // Each rejection re-offers the prompts, and these answers keep the login and leave the
        // password empty.
        if (offeredAgain) {
            // The password left empty.
            f.prompts.texts.enqueue({server, true});
            f.prompts.accounts.enqueue({Login, QString(), true});
        }
        f.script.password = serverPassword;
        f.script.firmware = SimulatedFirmwareServer::firmwareOfSize(3000);
        // Copied before the changes for the first press, so the second press meets an unchanged
        // server.
        const FirmwareServerScript served = f.script;
        if (firstPress == RefusedAtLogin)
            f.script.refusedLogin = "denied";
        if (firstPress == Unreachable)
            f.script.closedConnections = 5;
        // Drops the last character of the key the server hands out, so the key the window receives
        // is one character short.
        if (firstPress == ShortKey)
            f.script.authKey.chop(1);
        f.press();
        QCOMPARE(f.status(), firstStatus);
        QCOMPARE(f.keys.writes, 0);
        QCOMPARE(f.keys.secrets, before);
        // One server prompt comes from the missing account, and a second one comes when the
        // failure offers the prompts again.
        QCOMPARE(f.prompts.textTitles.size(), offeredAgain ? 2 : 1);
        QVERIFY(f.prompts.accounts.isEmpty());

        if (firstPress == LongServerName)
            f.account().setServer(QStringLiteral("127.0.0.1"), f.server.port());
        f.server.clearRequests();
        f.script = served;
        QSignalSpy upload(f.w.get(), &MainWindow::update_can_firmware);
        f.press();
        QCOMPARE(f.status(), Downloaded);
        QCOMPARE(upload.count(), 1);
        const QList<QByteArray> seen = f.server.requests();
        QVERIFY(seen.size() >= 2);
        // The expected digest is the hex SHA-1 of login, server key and password concatenated.
        // Matching it in the second request proves which password the second press sent.
        const QByteArray auth = QCryptographicHash::hash(Login.toLatin1() + f.script.authKey + serverPassword,
                                                         QCryptographicHash::Sha1).toHex();
        QCOMPARE(SimulatedFirmwareServer::queryValue(seen[1], "auth"), auth);
        QCOMPARE(f.keys.secrets.value(CanFwAccount::PasswordKey), storedAtEnd);
        // One write happens only when the accepted password differs from the one stored before. A
        // kept password is not written again.
        QCOMPARE(f.keys.writes, storedAtEnd == stored ? 0 : 1);
    }

    // A login the server answers without a session is corrected in the
    // prompts that open again: a stored password the server no longer takes,
    // or a login mistyped at the first press.
    void correctedAfterALoginWithoutASession_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("firstLogin");
        QTest::addColumn<QString>("password");
        QTest::newRow("stored password changed on the server") << "Old-Pw-3" << QString() << "New-Pw-4";
        QTest::newRow("login mistyped at the first press") << QString() << "sevrice.team@example.com" << "S3cret-Pw";
    }
    void correctedAfterALoginWithoutASession()
    {
        QFETCH(QString, stored);
        QFETCH(QString, firstLogin);
        QFETCH(QString, password);
        // A first login in the row means the Fixture starts without an account, so the first press
        // asks for the login before it meets the server.
        const bool askedFirst = !firstLogin.isEmpty();
        Fixture f(!askedFirst);
        if (!stored.isEmpty())
            f.keys.secrets.insert(CanFwAccount::PasswordKey, stored);
        MainWindowTestAccess::setConnected(*f.w, true);
        const QString server = "127.0.0.1:" + QString::number(f.server.port());
        if (askedFirst) {
            f.prompts.texts.enqueue({server, true});
            f.prompts.accounts.enqueue({firstLogin, password, true});
        }
        f.prompts.texts.enqueue({server, true});
        f.prompts.accounts.enqueue({Login, password, true});
        f.script.login = Login.toLatin1();
        f.script.password = password.toLatin1();
        // The server answers the login without a session, which the window reports as IdError
        // after a single connection.
        f.script.refusedLogin = "denied";
        f.script.firmware = SimulatedFirmwareServer::firmwareOfSize(3000);
        QSignalSpy upload(f.w.get(), &MainWindow::update_can_firmware);
        f.press();
        QCOMPARE(f.status(), IdError);
        QCOMPARE(f.server.connectionCount(), 1);
        QCOMPARE(upload.count(), 0);
        const QStringList asked = askedFirst ? QStringList{ServerPrompt, ServerPrompt} : QStringList{ServerPrompt};
        QCOMPARE(f.prompts.textTitles, asked);
        // The re-offered prompt is filled in with the current host:port and with the login that
        // was just refused.
        QCOMPARE(f.prompts.textInitials.last(), server);
        QCOMPARE(f.prompts.offeredLogins.last(), askedFirst ? firstLogin : Login);
        QVERIFY(f.prompts.accounts.isEmpty());
        QCOMPARE(f.keys.writes, 0);

        f.server.clearRequests();
        f.press();
        QCOMPARE(f.status(), Downloaded);
        QCOMPARE(upload.count(), 1);
        QCOMPARE(f.seenLogin(), Login.toLatin1());
        // The second press succeeds without opening any prompt, and the corrected password is
        // written once.
        QCOMPARE(f.prompts.textTitles, asked);
        QCOMPARE(f.keys.secrets.value(CanFwAccount::PasswordKey), password);
        QCOMPARE(f.keys.writes, 1);

        f.close();
        const QByteArray cfg = readFile(f.preferencesFile());
        QVERIFY(cfg.contains(utf16(Login)));
        if (askedFirst)
            QVERIFY(!cfg.contains(utf16(firstLogin)));
    }

    void refusedEntries_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        // Each row breaks one rule of the entries: a port outside 1..65535, a line break or
        // control character, an empty server, a login of 200 bytes or a password of 100 bytes.
        // acceptedEntries shows that 199 and 99 bytes pass.
        QTest::newRow("port 0") << "127.0.0.1:0" << Login << "pw";
        QTest::newRow("port 65536") << "127.0.0.1:65536" << Login << "pw";
        QTest::newRow("line break in the server") << "host\r\nX: 1" << Login << "pw";
        QTest::newRow("empty server") << "" << Login << "pw";
        QTest::newRow("control character in the login") << "127.0.0.1" << "a\tb" << "pw";
        QTest::newRow("login of 200 bytes") << "127.0.0.1" << QString(200, 'l') << "pw";
        QTest::newRow("password of 100 bytes") << "127.0.0.1" << Login << QString(100, 'p');
        QTest::newRow("line break in the password") << "127.0.0.1" << Login << "p\nw";
    }
    // A refused entry shows one error and leaves the account empty. Nothing is written to the key
    // store, and no connection is made even after a short wait.
    void refusedEntries()
    {
        QFETCH(QString, server);
        QFETCH(QString, login);
        QFETCH(QString, password);
        Fixture f(false);
        MainWindowTestAccess::setConnected(*f.w, true);
        f.prompts.texts.enqueue({server, true});
        f.prompts.accounts.enqueue({login, password, true});
        f.press();
        QCOMPARE(f.prompts.messages.size(), 1);
        QCOMPARE(f.prompts.messages[0].title, QStringLiteral("Ошибка"));
        QCOMPARE(f.prompts.messages[0].text, QStringLiteral("Недопустимый адрес сервера или учётная запись"));
        QCOMPARE(f.account().host(), QString());
        QCOMPARE(f.account().login(), QString());
        QCOMPARE(f.keys.writes, 0);
        QTest::qWait(50);
        QCOMPARE(f.server.connectionCount(), 0);
    }

    // The longest login and password that the refusedEntries limits still allow reach the server
    // unchanged.
    void acceptedEntries()
    {
        Fixture f(false);
        MainWindowTestAccess::setConnected(*f.w, true);
        f.prompts.texts.enqueue({"127.0.0.1:" + QString::number(f.server.port()), true});
        f.prompts.accounts.enqueue({QString(199, 'l'), QString(99, 'p'), true});
        f.script.password = QByteArray(99, 'p');
        QSignalSpy upload(f.w.get(), &MainWindow::update_can_firmware);
        f.press();
        QCOMPARE(upload.count(), 1);
        QCOMPARE(f.seenLogin(), QByteArray(199, 'l'));
    }

    void secretsStayOutOfTheLog_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("success");
        QTest::newRow("default password") << QByteArray("Hp4Rx2nB") << true;
        QTest::newRow("changed password, failed fetch") << QByteArray("Chg-Pw-77") << false;
    }
    // A password that is not the default is put in the key store, so the window sends it. In the
    // failing row the server closes the connection mid-answer, and the window reports a server
    // error.
    void secretsStayOutOfTheLog()
    {
        QFETCH(QByteArray, password);
        QFETCH(bool, success);
        Fixture f;
        if (password != "Hp4Rx2nB")
            f.keys.secrets.insert(CanFwAccount::PasswordKey, QString::fromLatin1(password));
        MainWindowTestAccess::setConnected(*f.w, true);
        f.script.password = password;
        f.script.sessionId = "S3ss10nZ";
        if (!success)
            f.script.stall = FirmwareServerScript::CloseMidAnswer;
        LogCapture log;
        f.press();
        QCOMPARE(f.status(), success ? Downloaded : ServerError);
        const QByteArray key = f.script.authKey;
        const QByteArray auth = QCryptographicHash::hash(Login.toLatin1() + key + password, QCryptographicHash::Sha1)
                                        .toHex();
        const QString all = log.lines.join(QLatin1Char('\n'));
        // Finding this line shows that the capture really collected the window's log, so the
        // absence checks below mean something.
        QVERIFY(all.contains(QStringLiteral("curr inf:")));
        // Neither the password, the server key, the auth digest nor the session id may appear in
        // any logged line, whether the fetch succeeds or fails.
        for (const QByteArray &secret : {password, key, auth, QByteArray("S3ss10nZ")})
            QVERIFY2(!all.contains(QString::fromLatin1(secret)), secret.constData());
    }

    // The whole path: a type 36 terminal on the pseudo-terminal, four failed
    // attempts and the image, uploaded as CANPRO until the CAN processor
    // reports 100 %.
    void uploadedToTheTerminal()
    {
        // The simulated terminal reports type 36, carries CAN firmware data, and answers a CAN
        // update step of 100.
        Fixture f;
        SimulatedTerminal terminal;
        terminal.loadSampleDevice();
        terminal.setState(1, QByteArray(1, char(36)));
        DemoValues::fillCanFw(terminal, 36);
        terminal.setCanUpdateStep(100.0f);
        TerminalOnPty pty(&terminal);
        // The test stops here if no pseudo-terminal could be opened.
        QVERIFY(pty.isValid());
        TerminalPort lister(pty.path());
        // Connects the same way a user does: open the connection window, choose USB, and press
        // connect.
        auto *connectButton = f.w->findChild<QPushButton *>(QStringLiteral("connectToDeviceBttn"));
        connectButton->click();
        auto *cw = f.w->findChild<connection_window *>();
        cw->findChild<QRadioButton *>(QStringLiteral("radioButton_usb_connect"))->click();
        cw->findChild<QCommandLinkButton *>(QStringLiteral("commandLinkButton_connect"))->click();
        // The button's text changes once the link is up. The CAN info and the idle state then
        // arrive from the terminal's answers.
        QTRY_COMPARE_WITH_TIMEOUT(connectButton->text(), QStringLiteral("Отключиться"), waitRoom(15000));
        QTRY_VERIFY_WITH_TIMEOUT(MainWindowTestAccess::canInfoText(*f.w).contains(QStringLiteral("X01-0a-12")), waitRoom(10000));
        QTRY_VERIFY_WITH_TIMEOUT(MainWindowTestAccess::idle(*f.w), waitRoom(10000));

        // Four dropped connections, then the image, so five connections in all.
        f.script.closedConnections = 4;
        f.script.firmware = SimulatedFirmwareServer::firmwareOfSize(5000);
        QSignalSpy upload(f.w.get(), &MainWindow::update_can_firmware);
        f.press();
        QCOMPARE(f.status(), Downloaded);
        QCOMPARE(upload.count(), 1);
        QCOMPARE(f.server.connectionCount(), 5);
        // The server was asked for this processor.
        QVERIFY(f.server.requests().value(2).contains("&hdw=001&opt=0A&"));
        QVERIFY(f.server.requests().value(3).contains("&soft=12&"));
        // The image sent to the terminal is the server firmware wrapped by CanproImage::build. The
        // window turns idle again once the CAN processor reports 100 percent.
        QTRY_COMPARE_WITH_TIMEOUT(terminal.uploadCount("CANPRO"), 1, waitRoom(20000));
        QCOMPARE(terminal.uploadedFile("CANPRO"), CanproImage::build(f.script.firmware));
        QTRY_VERIFY_WITH_TIMEOUT(MainWindowTestAccess::idle(*f.w), waitRoom(20000));
        QVERIFY(MainWindowTestAccess::canInfoText(*f.w).contains(QStringLiteral("Процент обновления ПО CAN процессора: 100")));
        // After the upload the button returns from "Прервать" to its idle text.
        QCOMPARE(f.button->text(), ButtonText);
    }
};

// Creates the application and runs every private slot as a test. The moc include is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstMainWindowCanfw)
#include "tst_mainwindow_canfw.moc"
