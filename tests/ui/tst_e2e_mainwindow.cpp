// The whole window against the simulated terminal: connecting over the pseudo-terminal through the
// connection window (PIN refused, then given), the system state page filled by the poll, its command
// buttons reaching the terminal, the settings read, edited on the track page and written back, and
// connecting through the relay with a two-terminal list.
#include "programfixture.h"

#include "connection_window.h"
#include "csystem.h"
#include "select_device_dialog.h"
#include "simulatedrelay.h"
#include "settings/check_edit_widget.h"
#include "simulatedterminal.h"
#include "terminalonpty.h"
#include "terminalport.h"
#include "valuebytes.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QDateTime>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

namespace {

using ValueBytes::le32;

struct Program : ProgramFixture {
    Program()
    {
        terminal.loadSampleDevice();
        terminal.setPin(QStringLiteral("4321"));
        start();
    }

    connection_window *connectionWindow() const { return w->findChild<connection_window *>(); }

    // Value cell of server n (from 0) in a group of the system state page.
    QVariant serverValue(const QString &group, int n) const
    {
        const QAbstractItemModel *m = get<QTreeView>("StateSysView")->model();
        for (int r = 0; m && r < m->rowCount(); ++r) {
            const QModelIndex g = m->index(r, 0);
            if (g.data().toString() == group)
                return m->index(n, 1, g).data();
        }
        return QVariant();
    }

    // The check editors of the track page, in page order.
    QList<check_edit_widget *> trackRows() const
    {
        auto *view = get<QTreeView>("SetTrackView");
        QWidget *container = view->indexWidget(view->model()->index(0, 0));
        QList<check_edit_widget *> rows;
        for (int i = 0; container && i < container->layout()->count(); ++i)
            rows << qobject_cast<check_edit_widget *>(container->layout()->itemAt(i)->widget());
        return rows;
    }

    // Connects over USB, checking that the connection window offers the terminal's port.
    void connectUsb(const QString &path)
    {
        openConnectionWindow(false);
        auto *ports = connectionWindow()->findChild<QComboBox *>(QStringLiteral("combobox_comport"));
        QCOMPARE(ports->currentText(), path);
        connectionWindow()->findChild<QCommandLinkButton *>(QStringLiteral("commandLinkButton_connect"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(connectButton()->text(), Connected, waitRoom(15000));
    }

    void openConnectionWindow(bool tcp)
    {
        connectButton()->click();
        connection_window *cw = connectionWindow();
        QVERIFY(cw && cw->isVisible());
        if (tcp)
            cw->findChild<QRadioButton *>(QStringLiteral("radioButton_tcp_connect"))->click();
        else
            cw->findChild<QRadioButton *>(QStringLiteral("radioButton_usb_connect"))->click();
    }

    SimulatedTerminal terminal;
};

} // namespace

class TstE2eMainWindow : public QObject {
    Q_OBJECT
private slots:
    void overThePseudoTerminal()
    {
        Program p;
        TerminalOnPty pty(&p.terminal);
        QVERIFY(pty.isValid());
        TerminalPort lister(pty.path());
        p.prompts.texts.enqueue({QStringLiteral("4321"), true});
        for (uint16_t id = 13; id <= 16; ++id)
            p.terminal.setState(id, le32(id * 10u));
        for (uint16_t id = 17; id <= 20; ++id)
            p.terminal.setState(id, QByteArray(1, char(id == 18 ? 1 : 0)));

        p.openConnectionWindow(false);
        auto *ports = p.connectionWindow()->findChild<QComboBox *>(QStringLiteral("combobox_comport"));
        QCOMPARE(ports->count(), 1);
        QCOMPARE(ports->currentText(), pty.path());
        p.connectionWindow()->findChild<QCommandLinkButton *>(QStringLiteral("commandLinkButton_connect"))->click();

        // The factory PIN is refused; the one typed into the prompt is accepted.
        QTRY_COMPARE_WITH_TIMEOUT(p.connectButton()->text(), Connected, waitRoom(15000));
        QCOMPARE(p.prompts.textTitles, QStringList{"Введите pin-код"});
        QCOMPARE(p.prompts.lastEcho, QLineEdit::Password);
        QVERIFY(p.terminal.isAuthorised());

        // The poll fills the system page and keeps it current.
        QTRY_COMPARE_WITH_TIMEOUT(p.systemValue(QStringLiteral("IMEI:")).toString(),
                                  QStringLiteral("861230040000011"), waitRoom(10000));
        QCOMPARE(p.systemValue(QStringLiteral("Версия прошивки:")).toString(), QStringLiteral("ZK-SIM 1.0"));
        QTRY_COMPARE_WITH_TIMEOUT(p.serverValue(QStringLiteral("Количество записей в черных ящиках:"), 3),
                                  QVariant(uint(160)), waitRoom(5000));
        QTRY_COMPARE_WITH_TIMEOUT(p.serverValue(QStringLiteral("Состояние соединений:"), 1).toString(),
                                  QStringLiteral("на связи"), waitRoom(5000));
        QCOMPARE(p.serverValue(QStringLiteral("Состояние соединений:"), 0).toString(), QStringLiteral("нет соединения"));
        p.terminal.setState(9, le32(777777));
        QTRY_COMPARE_WITH_TIMEOUT(p.systemValue(QStringLiteral("Время с последней перезагрузки:")),
                                  QVariant(uint(777777)), waitRoom(10000));
        // The terminal's UTC seconds, split by the calendar routines of the model.
        p.terminal.setState(10, le32(1330473600u + 3723));
        QTRY_COMPARE_WITH_TIMEOUT(p.systemValue(QStringLiteral("Текущее время:")),
                                  QVariant(QDateTime(QDate(2012, 2, 29), QTime(1, 2, 3), Qt::LocalTime)), waitRoom(10000));

        p.connectButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(p.connectButton()->text(), Disconnected, waitRoom(10000));
        QVERIFY(p.connectButton()->isEnabled());
        QCOMPARE(p.prompts.titles(), QStringList());
    }

    // Every button of the system page sends its command with the terminal's code, in page order.
    void systemPageCommands()
    {
        Program p;
        p.terminal.setPin(QStringLiteral("5807"));
        p.terminal.setState(1, QByteArray(1, char(36)));   // one SIM, camera, CAN control
        // Restart, factory reset and clearing would end the link on success.
        for (uint8_t code : {1, 5, 6})
            p.terminal.setCommandResult(code, 4);
        TerminalOnPty pty(&p.terminal);
        TerminalPort lister(pty.path());
        p.connectUsb(pty.path());
        QTRY_COMPARE_WITH_TIMEOUT(int(System.features.get(9)), 1, waitRoom(10000));

        auto *view = p.get<QTreeView>("StateSysView");
        QList<QAbstractButton *> buttons;
        const QAbstractItemModel *m = view->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex g = m->index(r, 0);
            for (int c = 0; c < m->rowCount(g); ++c) {
                if (auto *b = qobject_cast<QAbstractButton *>(view->indexWidget(m->index(c, 0, g))))
                    buttons << b;
            }
        }
        QCOMPARE(buttons.size(), 30);

        p.terminal.clearRequests();
        for (QAbstractButton *b : buttons) {
            QTRY_VERIFY_WITH_TIMEOUT(b->isEnabled(), waitRoom(10000));
            // Clearing and factory reset ask first; the answer is Yes.
            p.prompts.buttons.clear();
            p.prompts.buttons.enqueue(QMessageBox::Yes);
            b->click();
        }
        QList<int> expected{1, 6, 5, 8, 9, 11, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20};
        for (int code = 21; code <= 34; ++code)
            expected << code;
        auto commands = [&p]() {
            QList<int> codes;
            for (const SimRequest &r : p.terminal.requestsOfType(1)) {
                if (r.op != 2 && r.op != 3)
                    codes << r.op;
            }
            return codes;
        };
        QTRY_COMPARE_WITH_TIMEOUT(commands(), expected, waitRoom(20000));
        for (const SimRequest &r : p.terminal.requestsOfType(1)) {
            if (r.op != 2 && r.op != 3)
                QVERIFY2(r.value.isEmpty(), qPrintable(QString::number(r.op)));
        }
        // The three refused unit commands were reported, nothing else.
        const QString result = QStringLiteral("Результат выполнения операции");
        const QStringList asked{QStringLiteral("Очистка черного ящика"), QStringLiteral("Сброс к заводским настройкам")};
        auto results = [&p, &asked]() {
            QStringList titles = p.prompts.titles();
            for (const QString &t : asked)
                titles.removeOne(t);
            return titles;
        };
        QTRY_COMPARE_WITH_TIMEOUT(results(), (QStringList{result, result, result}), waitRoom(5000));
        for (const QString &t : asked)
            QCOMPARE(p.prompts.titles().count(t), 1);
        QCOMPARE(p.connectButton()->text(), Connected);
    }

    // "Get settings" fills the track page; an edited value goes back to the terminal and stays there.
    void settingsReadEditWrite()
    {
        Program p;
        p.terminal.setPin(QStringLiteral("5807"));
        p.terminal.setSetting(3101, 0, QByteArray::fromHex("3c00e80314"));   // 60 s, 1000 m, 20 degrees
        p.terminal.setSetting(3105, 0, QByteArray(1, '\1'));
        p.terminal.setSetting(3251, 0, QByteArray("5807\0", 5));
        TerminalOnPty pty(&p.terminal);
        TerminalPort lister(pty.path());
        p.connectUsb(pty.path());

        p.get<QPushButton>("DownloadSettings")->click();
        QTRY_COMPARE_WITH_TIMEOUT(p.trackRows().value(0) ? p.trackRows()[0]->findChild<QSpinBox *>()->value() : -1, 60,
                                  waitRoom(15000));
        QList<check_edit_widget *> rows = p.trackRows();
        QCOMPARE(rows[1]->findChild<QSpinBox *>()->value(), 1000);
        QCOMPARE(rows[2]->findChild<QSpinBox *>()->value(), 20);
        // The busy button stays enabled as the abort button; the connect button comes back with the unlock.
        QTRY_VERIFY_WITH_TIMEOUT(p.connectButton()->isEnabled(), waitRoom(10000));

        rows[1]->findChild<QSpinBox *>()->setValue(1500);
        p.get<QPushButton>("UploadSettings")->click();
        QTRY_COMPARE_WITH_TIMEOUT(p.terminal.uploadCount("SETTINGS"), 1, waitRoom(15000));
        QCOMPARE(p.terminal.setting(3101, 0), QByteArray::fromHex("3c00dc0514"));
        QTRY_VERIFY_WITH_TIMEOUT(p.connectButton()->isEnabled(), waitRoom(10000));

        // The same settings kept on the PC: the file is the image the terminal was sent.
        const QString file = p.dir.filePath(QStringLiteral("truck.ksf"));
        p.prompts.files.enqueue(file);
        p.get<QPushButton>("SettingsToFile")->click();
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), p.terminal.uploadedFile("SETTINGS"));

        p.connectButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(p.connectButton()->text(), Disconnected, waitRoom(10000));
    }

    // Two terminals show the same row text; the second one chosen is the one connected.
    void throughTheRelay()
    {
        Program p;
        p.terminal.setPin(QStringLiteral("5807"));
        SimulatedRelay relay(&p.terminal);
        QVERIFY(relay.listen());
        const TDeviceToConfigInfo first = SimulatedRelay::makeDevice("KELM", "Truck 7", 1);
        const TDeviceToConfigInfo second = SimulatedRelay::makeDevice("KELM", "Truck 7", 2);
        relay.setDevices({first, second});
        TerminalPort lister(QStringLiteral("/dev/null-terminal"));

        p.openConnectionWindow(true);
        p.connectionWindow()->findChild<QLineEdit *>(QStringLiteral("lineEdit_address"))->setText("127.0.0.1");
        p.connectionWindow()->findChild<QSpinBox *>(QStringLiteral("spinBox_port"))->setValue(relay.port());

        QStringList shownRows;
        QTimer chooser;
        chooser.setInterval(20);
        connect(&chooser, &QTimer::timeout, this, [&]() {
            auto *dialog = qobject_cast<select_device_dialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            chooser.stop();
            auto *list = dialog->findChild<QListWidget *>();
            for (int i = 0; i < list->count(); ++i)
                shownRows << list->item(i)->text();
            list->setCurrentRow(1);
            for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
                if (b->text() == QStringLiteral("Ok"))
                    b->click();
            }
        });
        chooser.start();
        p.connectionWindow()->findChild<QCommandLinkButton *>(QStringLiteral("commandLinkButton_connect"))->click();

        QTRY_COMPARE_WITH_TIMEOUT(p.connectButton()->text(), Connected, waitRoom(15000));
        QCOMPARE(shownRows, (QStringList{"KELM: Truck 7", "KELM: Truck 7"}));
        QByteArray chosen;
        for (const SimulatedRelay::Received &r : relay.received()) {
            if (r.payload.size() == TDeviceToConfigInfo::kSize)
                chosen = r.payload;
        }
        QCOMPARE(chosen, second.toBytes());
        QVERIFY(p.w->windowTitle().endsWith(QStringLiteral(" - KELM: Truck 7")));
        QTRY_COMPARE_WITH_TIMEOUT(p.systemValue(QStringLiteral("IMEI:")).toString(),
                                  QStringLiteral("861230040000011"), waitRoom(10000));

        // A language switch while connected keeps the device's name in the title.
        auto *language = p.get<QComboBox>("LanguageCombo");
        language->setCurrentIndex(1);
        QCOMPARE(p.w->windowTitle(), QStringLiteral("Configurator 1.24.1 - KELM: Truck 7"));
        language->setCurrentIndex(0);
        QCOMPARE(p.w->windowTitle(), QStringLiteral("Конфигуратор 1.24.1 - KELM: Truck 7"));

        p.connectButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(p.connectButton()->text(), Disconnected, waitRoom(10000));
        QVERIFY(!p.w->windowTitle().contains(QStringLiteral("Truck")));
        language->setCurrentIndex(1);
        QCOMPARE(p.w->windowTitle(), QStringLiteral("Configurator 1.24.1"));
    }
};

QTEST_MAIN(TstE2eMainWindow)
#include "tst_e2e_mainwindow.moc"
