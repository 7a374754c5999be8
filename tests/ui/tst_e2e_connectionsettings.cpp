// The whole window against the simulated terminal of a two-SIM type: the servers, the SIM cards, the
// transmission rows and the inputs and outputs read from the terminal, edited and written back item by
// item, and a language switch that keeps the PIN boxes and leaves one transmission widget.
#include "programfixture.h"

#include "demoterminal.h"
#include "settings/check_edit_widget.h"
#include "settings/combo_widget.h"
#include "settings/line_edit_widget.h"
#include "settings/serversettingswidget.h"
#include "settings/translationsettingswidget.h"
#include "settingsitems.h"
#include "simulatedterminal.h"
#include "terminalonpty.h"
#include "terminalport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

namespace {

using SettingsItems::Items;
using SettingsItems::Key;
using SettingsItems::itemsOf;
using SettingsItems::itemsOfBase;

// Truncates to size bytes and pads with zero bytes up to size. "apn2.demo" (9 bytes) with size 29
// gives 9 text bytes followed by 20 zeros.
QByteArray padded(const QByteArray &text, int size)
{
    QByteArray b = text.left(size);
    b.append(QByteArray(size - b.size(), '\0'));
    return b;
}

const uint8_t Type = 60;

struct Program : ProgramFixture {
    // The terminal is filled before start(). The sample device comes first, and its state 1 is
    // then overwritten with Type, so the demo connection and I/O values are those of Type. The PIN
    // is also stored in setting 3251 as a zero-ended 5-byte text.
    Program()
    {
        terminal.loadSampleDevice();
        terminal.setState(1, QByteArray(1, char(Type)));
        DemoValues::fillConnection(terminal, Type);
        DemoValues::fillIoSettings(terminal, Type);
        terminal.setPin(QStringLiteral("5807"));
        terminal.setSetting(3251, 0, QByteArray("5807\0", 5));
        start();
    }

    // Connected once the window knows the type and shows both SIM blocks.
    void connectUsb()
    {
        ProgramFixture::connectUsb();
        QTRY_COMPARE_WITH_TIMEOUT(int(System.dev_type), int(Type), waitRoom(10000));
        QTRY_COMPARE_WITH_TIMEOUT(simBlocks().size(), 2, waitRoom(10000));
    }

    // uploadCount is a running total, so callers pass 1 for the first write and 2 for the second.
    // Waiting for the connect button lets the next step start only after the exchange ends.
    void write(int uploads)
    {
        get<QPushButton>("UploadSettings")->click();
        QTRY_COMPARE_WITH_TIMEOUT(terminal.uploadCount("SETTINGS"), uploads, waitRoom(15000));
        QTRY_VERIFY_WITH_TIMEOUT(connectButton()->isEnabled(), waitRoom(10000));
    }

    QTreeView *connectionView() const { return get<QTreeView>("SetConnectionView"); }

    // Server widgets are index widgets of the children of row 0 in the connection view. The result
    // is null if that child holds another widget type.
    ServerSettingsWidget *server(int n) const
    {
        QAbstractItemModel *m = connectionView()->model();
        return qobject_cast<ServerSettingsWidget *>(connectionView()->indexWidget(m->index(n, 0, m->index(0, 0))));
    }

    // SIM blocks are the index widgets under row 1. The view check lets connectUsb poll this
    // before the pages exist.
    QList<QWidget *> simBlocks() const
    {
        QList<QWidget *> blocks;
        QAbstractItemModel *m = connectionView() ? connectionView()->model() : nullptr;
        for (int i = 0; m && i < m->rowCount(m->index(1, 0)); ++i)
            blocks << connectionView()->indexWidget(m->index(i, 0, m->index(1, 0)));
        return blocks;
    }

    TranslationSettingsWidget *transmission() const
    {
        return qobject_cast<TranslationSettingsWidget *>(get<QScrollArea>("TranslationScrollArea")->widget());
    }

    // The period editor of a transmission row, found by the parameter's name.
    check_edit_widget *transmissionPeriod(uint16_t id) const
    {
        bool ok = false;
        SensInfo_t info;
        data.getSensData(id, ok, info);
        auto *grid = qobject_cast<QGridLayout *>(transmission()->layout());
        for (int r = 1; grid && r < grid->rowCount(); ++r) {
            QLayoutItem *name = grid->itemAtPosition(r, 0);
            QLayoutItem *period = grid->itemAtPosition(r, 2);
            if (name && period && qobject_cast<QLabel *>(name->widget())->text() == info.name)
                return qobject_cast<check_edit_widget *>(period->widget());
        }
        return nullptr;
    }

    // Finds the top-level row whose text equals section and returns the index widget of its child
    // at row. It returns nullptr when no section matches.
    QWidget *ioRow(const QString &section, int row) const
    {
        auto *view = get<QTreeView>("SetSensorsView");
        QAbstractItemModel *m = view->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->index(r, 0).data().toString() == section)
                return view->indexWidget(m->index(row, 0, m->index(r, 0)));
        }
        return nullptr;
    }

    SimulatedTerminal terminal;
};

QLineEdit *lineOf(line_edit_widget *e)
{
    return e->findChild<QLineEdit *>();
}

// Direct children only, so value(n) follows the server widget's own child order and skips widgets
// nested inside those children.
QList<line_edit_widget *> serverLines(ServerSettingsWidget *w)
{
    return w->findChildren<line_edit_widget *>(QString(), Qt::FindDirectChildrenOnly);
}

QList<check_edit_widget *> serverChecks(ServerSettingsWidget *w)
{
    return w->findChildren<check_edit_widget *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

class TstE2eConnectionSettings : public QObject {
    Q_OBJECT
private slots:
    // The order matters: a download shows the demo values, an unedited write must upload the
    // served items unchanged, and edits must change only the bytes expected. A later download
    // shows what the terminal holds, and the language switch must keep the PIN state.
    void readEditWrite()
    {
        Program p;
        TerminalOnPty pty(&p.terminal);
        TerminalPort lister(pty.path());
        p.connectUsb();
        // Taken before any download, this is the reference for the unedited first write.
        const Items served = itemsOfBase(p.terminal.baseFile());

        p.get<QPushButton>("DownloadSettings")->click();
        QTRY_COMPARE_WITH_TIMEOUT(lineOf(serverLines(p.server(0)).value(0))->text(),
                                  QStringLiteral("193.193.165.165:20629"), waitRoom(15000));
        QTRY_VERIFY_WITH_TIMEOUT(p.connectButton()->isEnabled(), waitRoom(10000));
        QVERIFY(p.server(0)->findChild<QCheckBox *>(QString(), Qt::FindDirectChildrenOnly)->isChecked());
        QCOMPARE(lineOf(serverLines(p.server(0)).value(1))->echoMode(), QLineEdit::PasswordEchoOnEdit);

        // Written back unedited, the demo values come back as they were served.
        p.write(1);
        const Items first = itemsOf(p.terminal.uploadedFile("SETTINGS"));
        for (auto it = served.constBegin(); it != served.constEnd(); ++it)
            QVERIFY2(first.value(it.key()) == it.value(),
                     qPrintable(QString("item %1/%2 changed").arg(it.key().first).arg(it.key().second)));

        // One edit per server, the second SIM's APN, a transmission row and an inputs and outputs row.
        p.server(0)->findChild<combo_widget *>()->findChild<QComboBox *>()->setCurrentIndex(4);
        serverChecks(p.server(1)).value(0)->findChild<QSpinBox *>()->setValue(900);
        lineOf(serverLines(p.server(2)).value(0))->setText(QStringLiteral("srv3.example.com:7000"));
        serverChecks(p.server(3)).value(1)->findChild<QSpinBox *>()->setValue(42);
        p.server(3)->findChild<QCheckBox *>(QString(), Qt::FindDirectChildrenOnly)->setChecked(true);
        lineOf(serverLines(p.server(3)).value(1))->setText(QStringLiteral("5678"));
        lineOf(p.simBlocks().value(1)->findChildren<line_edit_widget *>().value(0))->setText(QStringLiteral("apn2.demo"));
        check_edit_widget *uptime = p.transmissionPeriod(9);
        QVERIFY(uptime);
        QCOMPARE(uptime->findChild<QSpinBox *>()->value(), 300);
        uptime->findChild<QSpinBox *>()->setValue(120);
        auto *fuelAddress = qobject_cast<check_edit_widget *>(p.ioRow(QStringLiteral("Датчик уровня топлива 1"), 1));
        QVERIFY(fuelAddress);
        fuelAddress->findChild<QSpinBox *>()->setValue(7);

        // The expected items start from the first upload, and each edit replaces bytes at a fixed
        // offset. Spin 900 becomes little-endian 84 03, 42 becomes 2a000000, 120 becomes 7800,
        // combo index 4 becomes byte 4, and the texts are zero-padded.
        p.write(2);
        const Items second = itemsOf(p.terminal.uploadedFile("SETTINGS"));
        Items expected = first;
        auto edit = [&](uint16_t id, uint16_t index, int at, const QByteArray &bytes) {
            QByteArray &v = expected[Key(id, index)];
            v.replace(at, bytes.size(), bytes);
        };
        edit(3001, 0, 34, QByteArray(1, '\4'));
        edit(3001, 1, 32, QByteArray::fromHex("8403"));
        edit(3001, 2, 0, padded("srv3.example.com:7000", 31));
        edit(3005, 3, 0, QByteArray::fromHex("2a000000"));
        edit(3006, 3, 0, QByteArray(1, '\2'));
        edit(3007, 3, 0, QByteArray("5678"));
        edit(3002, 1, 0, padded("apn2.demo", 29));
        edit(3004, 9, 1, QByteArray::fromHex("7800"));
        edit(3354, 0, 1, QByteArray(1, '\7'));
        // Equal key lists mean the second write neither adds nor drops items.
        QCOMPARE(second.keys(), expected.keys());
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
            QVERIFY2(second.value(it.key()) == it.value(),
                     qPrintable(QString("item %1/%2: %3, expected %4")
                                        .arg(it.key().first)
                                        .arg(it.key().second)
                                        .arg(QString(second.value(it.key()).toHex()), QString(it.value().toHex()))));
        // The terminal itself must store the new APN followed by a zero byte, not just receive it
        // in the upload.
        QCOMPARE(p.terminal.setting(3002, 1).left(10), QByteArray("apn2.demo\0", 10));

        // Read back: the pages show what the terminal now holds.
        lineOf(serverLines(p.server(2)).value(0))->setText(QString());
        p.get<QPushButton>("DownloadSettings")->click();
        QTRY_COMPARE_WITH_TIMEOUT(lineOf(serverLines(p.server(2)).value(0))->text(),
                                  QStringLiteral("srv3.example.com:7000"), waitRoom(15000));
        QTRY_VERIFY_WITH_TIMEOUT(p.connectButton()->isEnabled(), waitRoom(10000));

        // The language switch rebuilds the pages: the PIN boxes keep the terminal's flags, and one
        // transmission widget is left to reload.
        QPointer<TranslationSettingsWidget> before = p.transmission();
        p.get<QComboBox>("LanguageCombo")->setCurrentIndex(1);
        QTRY_VERIFY_WITH_TIMEOUT(p.server(0) && serverLines(p.server(0)).value(0), waitRoom(10000));
        QVERIFY(!before);
        // Servers 0 and 3 must keep their PIN box checked with the second line enabled. Server 3's
        // box was checked by the edit above, while server 1's stays unchecked.
        for (int n : {0, 3}) {
            QVERIFY(p.server(n)->findChild<QCheckBox *>(QString(), Qt::FindDirectChildrenOnly)->isChecked());
            QVERIFY(serverLines(p.server(n)).value(1)->isEnabled());
        }
        QVERIFY(!p.server(1)->findChild<QCheckBox *>(QString(), Qt::FindDirectChildrenOnly)->isChecked());
        QCOMPARE(p.get<QScrollArea>("TranslationScrollArea")->findChildren<TranslationSettingsWidget *>().size(), 1);
        // The window's update_set_views must make the single remaining transmission widget emit
        // exactly once; a leftover widget would add emissions.
        QSignalSpy reloads(p.transmission(), &TranslationSettingsWidget::update_set_views);
        QMetaObject::invokeMethod(p.w.get(), "update_set_views");
        QCOMPARE(reloads.count(), 1);

        // Clicking the button again disconnects, and its label returns to "Connect".
        p.connectButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(p.connectButton()->text(), QStringLiteral("Connect"), waitRoom(10000));
    }
};

QTEST_MAIN(TstE2eConnectionSettings)
#include "tst_e2e_connectionsettings.moc"
