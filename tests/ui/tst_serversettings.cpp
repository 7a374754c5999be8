// The server and network settings: one server widget (protocol, address, period, id, PIN use), the page
// with its server rows, SIM card blocks and the transmission widget, and what a rebuild leaves behind.
#include "csystemdataobj.h"
#include "pagefixture.h"
#include "settings/check_edit_widget.h"
#include "settings/combo_widget.h"
#include "settings/line_edit_widget.h"
#include "settings/serversettingspage.h"
#include "settings/serversettingswidget.h"
#include "settings/translationsettingswidget.h"
#include "treeviewcheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTreeView>
#include <QValidator>
#include <QtTest>

#include <cstring>

namespace {

// Returns the raw bytes of server n's record in the global settings. The tests below use bytes 0
// to 30 for the address, byte 31 as a byte the address must not touch, bytes 32-33 for the
// little-endian period and byte 34 for the protocol.
uint8_t *serverRecord(int n)
{
    return System.settings.server_addr[n];
}

// Gives the first QLineEdit at any depth under w, or null when w is null, so a missing row yields
// a null edit instead of failing in this lookup.
QLineEdit *editOf(QWidget *w)
{
    return w ? w->findChild<QLineEdit *>() : nullptr;
}

// The widgets of one server block, top to bottom.
struct ServerRows {
    // Rows are told apart by type and order among direct children: the first line_edit_widget is
    // the address and the second the PIN, the first check_edit_widget the period and the second
    // the id. QList::value gives null for a missing one, which the titles test catches. Only the
    // protocol combo is searched at any depth.
    explicit ServerRows(ServerSettingsWidget *w)
    {
        title = w->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
        protocol = w->findChild<combo_widget *>();
        const auto lines = w->findChildren<line_edit_widget *>(QString(), Qt::FindDirectChildrenOnly);
        address = lines.value(0);
        pin = lines.value(1);
        const auto checks = w->findChildren<check_edit_widget *>(QString(), Qt::FindDirectChildrenOnly);
        period = checks.value(0);
        id = checks.value(1);
        pinBox = w->findChild<QCheckBox *>(QString(), Qt::FindDirectChildrenOnly);
    }
    // Each pointer is null when its row was not found.
    QLabel *title;
    combo_widget *protocol;
    line_edit_widget *address;
    line_edit_widget *pin;
    check_edit_widget *period;
    check_edit_widget *id;
    QCheckBox *pinBox;
};

} // namespace

// Every slot runs in one process against the global System settings, so each test writes the bytes
// it reads before it builds a widget.
class TstServerSettings : public QObject {
    Q_OBJECT

    CSystemDataObj *model = nullptr;
    // Handed to every widget and page built here.
    QMutex mutex;

    // The page with the scroll area its transmission widget goes into.
    struct Page : SettingsPage<> {
        // build puts the page's transmission widget into this area, and the page and rebuild tests
        // read it back through area.widget().
        QScrollArea area;
    };

    // Builds the whole server page into page.view and page.area from a context made of this test's
    // mutex and model; rebuild calls this twice on one page.
    void build(Page &page) { ServerSettingsPage::build(page.context(&mutex, model), &page.view, &page.area); }

    // Top-level rows of the page's tree: 0 is the server group and 1 the network group.
    static QModelIndex group(QTreeView &view, int row) { return view.model()->index(row, 0); }

private slots:
    // One model serves the whole run and is owned by the test object.
    void initTestCase() { model = new CSystemDataObj(this); }
    // Each test starts from type 60 with language 0, because page and simTexts switch the type and
    // the row counts depend on it.
    void init() { model->setDevTypeAndLanguage(60, 0); }

    // One row for each of servers 0 to 3, the same four that the page test finds in the server
    // group.
    void titles_data()
    {
        QTest::addColumn<int>("server");
        for (int n = 0; n < 4; ++n)
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }

    void titles()
    {
        QFETCH(int, server);
        ServerSettingsWidget w(&mutex, uint8_t(server));
        ServerRows rows(&w);
        QVERIFY(rows.title && rows.protocol && rows.address && rows.pin && rows.period && rows.id && rows.pinBox);
        // Titles count from 1, so server 0 shows "Настройки сервера 1".
        QCOMPARE(rows.title->text(), QString("<b>Настройки сервера %1</b>").arg(server + 1));
        QCOMPARE(rows.protocol->findChild<QLabel *>()->text(), QStringLiteral("Протокол обмена данными с сервером"));
        QCOMPARE(rows.address->findChild<QLabel *>()->text(), QStringLiteral("Адрес сервера:"));
        QVERIFY(rows.address->findChild<QLabel *>()->toolTip().endsWith(QStringLiteral("example.com:5555")));
        QCOMPARE(rows.period->findChild<QLabel *>()->text(), QStringLiteral("Выходить на связь с периодом, мин."));
        QVERIFY(rows.period->findChild<QLabel *>()->toolTip().contains(QStringLiteral("в секундах")));
        QCOMPARE(rows.id->findChild<QLabel *>()->text(), QStringLiteral("Идентификатор терминала на сервере"));
        QCOMPARE(rows.pin->findChild<QLabel *>()->text(), QStringLiteral("Использовать PIN для этого сервера:"));
    }

    void protocol()
    {
        // Byte 34 holds the protocol; stored 3 shows as KELM, and picking item 0 below writes 0,
        // so the item index is the stored byte.
        serverRecord(2)[34] = 3;
        ServerSettingsWidget w(&mutex, 2);
        QComboBox *box = ServerRows(&w).protocol->findChild<QComboBox *>();
        QCOMPARE(box->count(), 8);
        QCOMPARE(box->itemText(0), QStringLiteral("Выключен"));
        QCOMPARE(box->itemText(7), QStringLiteral("NAVIS-TRACK"));
        QCOMPARE(box->currentText(), QStringLiteral("KELM"));
        // Picking an item writes the record at once, with no reload.
        box->setCurrentIndex(0);
        QCOMPARE(int(serverRecord(2)[34]), 0);
        // A protocol the list does not know stays as the terminal has it.
        serverRecord(2)[34] = 9;
        // Get_data reloads from the record. Stored 9 is past the last index 7, so the combo shows
        // nothing (-1), and that empty selection must not be written back over the 9.
        w.Get_data();
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(int(serverRecord(2)[34]), 9);
    }

    // The PIN box shows the stored flag from the start, with no reload needed.
    void pinUse_data()
    {
        // Flags 0 and 1 show an unticked box, and 2 shows a ticked one; 5 checks that a value
        // above 2 also shows ticked.
        QTest::addColumn<int>("flag");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << false;
        QTest::newRow("2") << 2 << true;
        QTest::newRow("5") << 5 << true;
    }

    void pinUse()
    {
        QFETCH(int, flag);
        QFETCH(bool, ticked);
        System.settings.server_auth[1].use_auth[0] = uint8_t(flag);
        ServerSettingsWidget w(&mutex, 1);
        ServerRows rows(&w);
        QCOMPARE(rows.pinBox->isChecked(), ticked);
        QCOMPARE(rows.pin->isEnabled(), ticked);
        // Building writes 2 for a ticked flag and leaves an unticked one as stored: flag 5 becomes
        // 2, while flag 0 stays 0.
        QCOMPARE(int(System.settings.server_auth[1].use_auth[0]), ticked ? 2 : flag);
        // A reload must keep the state already shown at construction.
        w.Get_data();
        QCOMPARE(rows.pinBox->isChecked(), ticked);
        QCOMPARE(rows.pin->isEnabled(), ticked);

        // Toggling writes 1 for off and 2 for on, so flag 0 ticked and then unticked ends as 1,
        // not 0.
        rows.pinBox->setChecked(!ticked);
        QCOMPARE(int(System.settings.server_auth[1].use_auth[0]), ticked ? 1 : 2);
        QCOMPARE(rows.pin->isEnabled(), !ticked);
        rows.pinBox->setChecked(ticked);
        QCOMPARE(int(System.settings.server_auth[1].use_auth[0]), ticked ? 2 : 1);
    }

    void period()
    {
        // A stored period of 0 means the period box starts unticked.
        qToLittleEndian<quint16>(0, serverRecord(0) + 32);
        ServerSettingsWidget w(&mutex, 0);
        check_edit_widget *period = ServerRows(&w).period;
        QSpinBox *spin = period->findChild<QSpinBox *>();
        // The spin runs from 1 to 65000, so 0 can only be stored by unticking.
        QCOMPARE(spin->minimum(), 1);
        QCOMPARE(spin->maximum(), 65000);
        QVERIFY(!period->findChild<QCheckBox *>()->isChecked());
        period->findChild<QCheckBox *>()->setChecked(true);
        // With the box ticked, each spin change is written at once as a little-endian u16 at bytes
        // 32-33.
        spin->setValue(600);
        QCOMPARE(qFromLittleEndian<quint16>(serverRecord(0) + 32), quint16(600));
        // Unticking stores 0 even though the spin still holds 600.
        period->findChild<QCheckBox *>()->setChecked(false);
        QCOMPARE(qFromLittleEndian<quint16>(serverRecord(0) + 32), quint16(0));
    }

    // Stored ids above 2000000000 show as the spin's maximum; 3000000000 and 0xffffffff also lie
    // beyond int.
    void terminalId_data()
    {
        QTest::addColumn<quint32>("stored");
        QTest::addColumn<quint32>("shown");
        QTest::newRow("0") << 0u << 0u;
        QTest::newRow("in range") << 123456u << 123456u;
        QTest::newRow("2000000000") << 2000000000u << 2000000000u;
        QTest::newRow("2000000001") << 2000000001u << 2000000000u;
        QTest::newRow("beyond int") << 3000000000u << 2000000000u;
        QTest::newRow("all ones") << 0xffffffffu << 2000000000u;
    }

    void terminalId()
    {
        QFETCH(quint32, stored);
        QFETCH(quint32, shown);
        qToLittleEndian<quint32>(stored, System.settings.server_serial[3]);
        // Server 2's id is set to 77 so that a write landing on the neighbouring record shows up.
        qToLittleEndian<quint32>(77, System.settings.server_serial[2]);
        ServerSettingsWidget w(&mutex, 3);
        QSpinBox *spin = ServerRows(&w).id->findChild<QSpinBox *>();
        // Unlike the period, the id row has no check box.
        QVERIFY(!ServerRows(&w).id->findChild<QCheckBox *>());
        QCOMPARE(quint32(spin->value()), shown);
        // Building alone writes the clipped value back: stored 3000000000 becomes 2000000000 in
        // the record.
        QCOMPARE(qFromLittleEndian<quint32>(System.settings.server_serial[3]), shown);
        QCOMPARE(qFromLittleEndian<quint32>(System.settings.server_serial[2]), 77u);
    }

    // The address writes bytes 0 to 30 at most; byte 31 and the period after it are not its own.
    void address()
    {
        uint8_t *r = serverRecord(1);
        // Clears bytes 0 to 31; the lines after put a marker in byte 31 and values in the period
        // and protocol bytes, so any overrun shows.
        std::memset(r, 0, 32);
        r[31] = 0xa5;
        qToLittleEndian<quint16>(300, r + 32);
        r[34] = 2;
        ServerSettingsWidget w(&mutex, 1);
        QLineEdit *edit = editOf(ServerRows(&w).address);
        // With maxLength 31, typing 40 keys leaves 31 characters.
        QCOMPARE(edit->maxLength(), 31);
        QTest::keyClicks(edit, QString(40, QLatin1Char('a')));
        QCOMPARE(edit->text(), QString(31, QLatin1Char('a')));
        QCOMPARE(QByteArray(reinterpret_cast<char *>(r), 31), QByteArray(31, 'a'));
        QCOMPARE(int(r[31]), 0xa5);
        QCOMPARE(qFromLittleEndian<quint16>(r + 32), quint16(300));
        QCOMPARE(int(r[34]), 2);
        // A shorter text is padded with zeros up to byte 30: 19 characters, then 12 zero bytes,
        // while byte 31 keeps 0xa5.
        edit->setText(QStringLiteral("gw.example.org:5555"));
        QCOMPARE(QByteArray(reinterpret_cast<char *>(r), 31), QByteArray("gw.example.org:5555").leftJustified(31, '\0'));
        QCOMPARE(int(r[31]), 0xa5);
    }

    void pin()
    {
        ServerAuth_t &auth = System.settings.server_auth[0];
        // The PIN "12" ends at the first zero, and byte 4 holds the marker 0x5a.
        std::memcpy(auth.auth_pin, "12\0\0\x5a", 5);
        auth.use_auth[0] = 2;
        ServerSettingsWidget w(&mutex, 0);
        QLineEdit *edit = editOf(ServerRows(&w).pin);
        QCOMPARE(edit->text(), QStringLiteral("12"));
        // PasswordEchoOnEdit masks the PIN while it is not being edited, so the display differs
        // from the text but keeps its length of 2.
        QCOMPARE(edit->echoMode(), QLineEdit::PasswordEchoOnEdit);
        QVERIFY(edit->displayText() != edit->text());
        QCOMPARE(edit->displayText().size(), 2);
        const QValidator *v = edit->validator();
        QVERIFY(v);
        // The validator accepts one to four digits, leading zeros included.
        for (const QString &ok : {QStringLiteral("1"), QStringLiteral("0042"), QStringLiteral("9999")}) {
            QString s = ok;
            int pos = 0;
            QCOMPARE(int(v->validate(s, pos)), int(QValidator::Acceptable));
        }
        // Five digits, a letter or a sign are rejected.
        for (const QString &bad : {QStringLiteral("12345"), QStringLiteral("12a"), QStringLiteral("-1")}) {
            QString s = bad;
            int pos = 0;
            QCOMPARE(int(v->validate(s, pos)), int(QValidator::Invalid));
        }
        edit->setText(QStringLiteral("4321"));
        // Four digits fill bytes 0 to 3 with no terminator, and byte 4 keeps 0x5a.
        QCOMPARE(QByteArray(reinterpret_cast<char *>(auth.auth_pin), 5), QByteArray("4321\x5a", 5));
    }

    void page_data()
    {
        // Type 36 gives one SIM block and type 60 two.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("sims");
        QTest::newRow("one SIM") << 36 << 1;
        QTest::newRow("two SIMs") << 60 << 2;
    }

    void page()
    {
        QFETCH(int, type);
        QFETCH(int, sims);
        // The type is set before the build, so the network group gets one row per SIM.
        model->setDevTypeAndLanguage(uint8_t(type), 0);
        Page p;
        build(p);
        QStandardItemModel *m = qobject_cast<QStandardItemModel *>(p.view.model());
        QVERIFY(m);
        // The model is parented to the fixture's models object, so it goes away with the page.
        QCOMPARE(m->parent(), &p.models);
        QCOMPARE(m->columnCount(), 4);
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(group(p.view, 0).data().toString(), QStringLiteral("Настройки серверов мониторинга"));
        QCOMPARE(group(p.view, 1).data().toString(), QStringLiteral("Настройки сети"));
        QVERIFY(everyGroupOpen(p.view));
        QCOMPARE(p.view.header()->sectionSize(0), 700);
        for (int c = 0; c < 4; ++c)
            QVERIFY(!p.view.isColumnHidden(c));

        QCOMPARE(m->rowCount(group(p.view, 0)), 4);
        for (int n = 0; n < 4; ++n) {
            // Each server widget is the index widget in column 0 of its row under group 0.
            auto *w = qobject_cast<ServerSettingsWidget *>(p.view.indexWidget(m->index(n, 0, group(p.view, 0))));
            QVERIFY(w);
            QCOMPARE(ServerRows(w).title->text(), QString("<b>Настройки сервера %1</b>").arg(n + 1));
        }
        QCOMPARE(m->rowCount(group(p.view, 1)), sims);
        for (int i = 0; i < sims; ++i) {
            QWidget *block = p.view.indexWidget(m->index(i, 0, group(p.view, 1)));
            QVERIFY(block);
            QCOMPARE(block->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly)->text(),
                     QString("<b>Настройки SIM-карты %1</b>").arg(i + 1));
            const auto editors = block->findChildren<line_edit_widget *>();
            QCOMPARE(editors.size(), 3);
            QStringList labels;
            for (line_edit_widget *e : editors)
                labels << e->findChild<QLabel *>()->text();
            QCOMPARE(labels, (QStringList{"APN:", "Имя пользователя:", "Пароль:"}));
            // The lengths 29, 15 and 15 match the byte spans that simTexts checks in the SIM
            // record.
            QCOMPARE(editOf(editors[0])->maxLength(), 29);
            QCOMPARE(editOf(editors[1])->maxLength(), 15);
            QCOMPARE(editOf(editors[2])->maxLength(), 15);
            QCOMPARE(editOf(editors[2])->echoMode(), QLineEdit::PasswordEchoOnEdit);
        }
        // Servers, SIM editors and the transmission widget all reload on the window's signal.
        QCOMPARE(p.window.reloadReceivers(), 4 + 3 * sims + 1);
        // For two SIMs the count above is 4 + 3 × 2 + 1 = 11 receivers. The transmission widget is
        // the scroll area's own widget, not a tree item.
        auto *transmission = qobject_cast<TranslationSettingsWidget *>(p.area.widget());
        QVERIFY(transmission);
        // The white sheet is in place by the time the widget is seen.
        p.area.show();
        QCOMPARE(transmission->styleSheet(), QStringLiteral("QWidget { background-color: white;}"));
    }

    // The SIM texts: the APN never reaches byte 29, an unterminated user name shows its 15 characters,
    // the password shows dots, and the second SIM edits the second record.
    void simTexts()
    {
        model->setDevTypeAndLanguage(60, 0);
        // SIM 2's record: APN in bytes 0-28, byte 29 a marker, user name from byte 30 and password
        // from byte 46.
        uint8_t *second = System.settings.apn[1];
        std::memset(second, 0, 62);
        // The APN edit below must leave this 0x5a in place.
        second[29] = 0x5a;
        // Writes 16 'u' over bytes 30 to 45 with no zero between; the editor shows only the first
        // 15.
        std::memset(second + 30, 'u', 16);
        std::memcpy(second + 46, "secret", 6);
        // SIM 1's record is zeroed, so any write to the wrong record shows.
        std::memset(System.settings.apn[0], 0, 62);
        Page p;
        build(p);
        // Row 1 of the network group is the second SIM.
        QWidget *block = p.view.indexWidget(p.view.model()->index(1, 0, group(p.view, 1)));
        const auto editors = block->findChildren<line_edit_widget *>();
        QLineEdit *apn = editOf(editors[0]);
        QCOMPARE(editOf(editors[1])->text(), QString(15, QLatin1Char('u')));
        QLineEdit *password = editOf(editors[2]);
        QCOMPARE(password->text(), QStringLiteral("secret"));
        QVERIFY(password->displayText() != QStringLiteral("secret"));

        // Thirty keys against maxLength 29 leave 29 characters, all written into bytes 0 to 28.
        QTest::keyClicks(apn, QString(30, QLatin1Char('x')));
        QCOMPARE(apn->text().size(), 29);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(second), 29), QByteArray(29, 'x'));
        QCOMPARE(int(second[29]), 0x5a);
        // All 16 user-name bytes, the 16th included, stay as seeded.
        QCOMPARE(QByteArray(reinterpret_cast<char *>(second + 30), 16), QByteArray(16, 'u'));
        QCOMPARE(QByteArray(reinterpret_cast<char *>(System.settings.apn[0]), 62), QByteArray(62, '\0'));
    }

    // A rebuild replaces the transmission widget at once: only the new one is left to reload, and the
    // PIN boxes of the new server widgets show the stored flags without a reload.
    void rebuild()
    {
        // Flags 2 and 1 should give a ticked box on server 2 and an unticked one on server 3.
        System.settings.server_auth[2].use_auth[0] = 2;
        System.settings.server_auth[3].use_auth[0] = 1;
        Page p;
        build(p);
        QPointer<QWidget> first = p.area.widget();
        QVERIFY(first);
        // The second build deletes the first transmission widget before returning, so the QPointer
        // is null with no event loop run.
        build(p);
        QVERIFY(!first);
        QCOMPARE(p.area.findChildren<TranslationSettingsWidget *>().size(), 1);
        auto *second = qobject_cast<TranslationSettingsWidget *>(p.area.widget());
        // With only the new widget connected, one signal from the window gives exactly one reload.
        QSignalSpy reloads(second, &TranslationSettingsWidget::update_set_views);
        emit p.window.update_set_views();
        QCOMPARE(reloads.count(), 1);

        QStandardItemModel *m = qobject_cast<QStandardItemModel *>(p.view.model());
        // Server widget n is the index widget of row n under group 0.
        auto server = [&](int n) {
            return qobject_cast<ServerSettingsWidget *>(p.view.indexWidget(m->index(n, 0, m->index(0, 0))));
        };
        QVERIFY(ServerRows(server(2)).pinBox->isChecked());
        QVERIFY(ServerRows(server(2)).pin->isEnabled());
        QVERIFY(!ServerRows(server(3)).pinBox->isChecked());
        QVERIFY(!ServerRows(server(3)).pin->isEnabled());
    }
};

// All slots run in order in one application, and System keeps its values from one test to the
// next.
QTEST_MAIN(TstServerSettings)
#include "tst_serversettings.moc"
