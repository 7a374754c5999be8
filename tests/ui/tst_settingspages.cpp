// The settings pages of power saving, security, geozones, CAN, radio tags and LoRa sensors:
// their rows per device type, the bytes they leave in the data block and their reloads.
#include "csystemdataobj.h"
#include "pagefixture.h"
#include "settings/cansettingspage.h"
#include "settings/check_edit_widget.h"
#include "settings/combo_widget.h"
#include "settings/geozonesettingspage.h"
#include "settings/line_edit_widget.h"
#include "settings/lorasenssettingswidget.h"
#include "settings/nrfbeaconssettingswidget.h"
#include "settings/securitysettingspage.h"
#include "treeviewcheck.h"
#include "settings/settingfield.h"
#include "settings/sleepsettingspage.h"
#include "settingsimage.h"
#include "valuebytes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTreeView>
#include <QValidator>
#include <QtEndian>
#include <QtTest>

#include <cstring>

// Stands in for the main window: the reload signal and the key enrolment slot.
class WindowStandIn : public ReloadSource {
    Q_OBJECT
public:
    // Counts the calls to add_key; securityRows expects exactly one after clicking the key list's
    // add button, which shows the page wires that button to this slot.
    int keyEnrolments = 0;

public slots:
    void add_key() { ++keyEnrolments; }
};

namespace {

// Resolves a setting's bytes in System through settingField; Q_ASSERT stops a debug build on a
// null pointer, so the copies below never run on one there, though release builds compile the
// check out.
uint8_t *field(uint16_t id, uint16_t index, int offset, int width)
{
    uint8_t *p = settingField(System, id, index, offset, width);
    Q_ASSERT(p);
    return p;
}

// Copies width bytes out of the block into a new QByteArray, so later edits by the page do not
// change a value already taken.
QByteArray bytes(uint16_t id, uint16_t index, int offset, int width)
{
    return QByteArray(reinterpret_cast<const char *>(field(id, index, offset, width)), width);
}

// The width is the value's own size, so a hex literal of nine bytes writes nine bytes from the
// offset onward and leaves the bytes past it alone.
void put(uint16_t id, uint16_t index, int offset, const QByteArray &value)
{
    std::memcpy(field(id, index, offset, value.size()), value.constData(), size_t(value.size()));
}

using ValueBytes::le32;
using ValueBytes::leFloat;

// The check editors laid out in a page's container, in page order.
QList<check_edit_widget *> laidOut(QWidget *container)
{
    // Walks the layout items in order and keeps only check editors; spacers and other widgets give
    // null from qobject_cast and are skipped, and a null container gives an empty list.
    QList<check_edit_widget *> list;
    for (int i = 0; container && i < container->layout()->count(); ++i) {
        if (auto *e = qobject_cast<check_edit_widget *>(container->layout()->itemAt(i)->widget()))
            list << e;
    }
    // The order is layout order, so index 0 is the topmost row; the tests rely on this when they
    // pick rows by position.
    return list;
}

// Takes the first QLabel found under the editor; a null editor or one without a label gives an
// empty string, so a missing row fails a comparison instead of crashing.
QString labelOf(QWidget *editor)
{
    auto *l = editor ? editor->findChild<QLabel *>() : nullptr;
    return l ? l->text() : QString();
}

} // namespace

// Each test builds a fresh page around a WindowStandIn, fills the shared System block first and
// reads it back after the page's widgets have been built or edited.
class TstSettingsPages : public QObject {
    Q_OBJECT

    CSystemDataObj *model = nullptr;
    // Handed to every page build and to SettingsImage; verifyMutexFree checks that no build, edit
    // or reload leaves it held.
    QMutex mutex;

    using Page = SettingsPage<WindowStandIn>;

    // Binds the page to this fixture's mutex, so all page code in a test locks the same object.
    PageBuildContext context(Page &page) { return page.context(&mutex); }

    // Zeroes the whole settings block first, so no bytes from an earlier test or row can reach the
    // page being built.
    void useType(uint8_t type)
    {
        std::memset(&System.settings, 0, sizeof(System.settings));
        // The model applies a profile only on a change; a detour makes a test's own edits of the counts go.
        model->setDevTypeAndLanguage(type, 1);
        // After the detour the profile of the requested type is applied again, so counts such as
        // geozoneCount and loraSensorCount come back to that type's values.
        model->setDevTypeAndLanguage(type, 0);
        System.dev_type = type;
    }

    // QMutex is not recursive here, so tryLock fails if any code left it locked, even on this
    // thread; the unlock hands it back free for the next test.
    void verifyMutexFree()
    {
        QVERIFY(mutex.tryLock());
        mutex.unlock();
    }

private slots:
    // Parented to the test object, so Qt deletes the model together with it.
    void initTestCase() { model = new CSystemDataObj(this); }

    // Rows by the accelerometer and the CAN processor; absent rows leave their bytes alone.
    void sleepRows_data()
    {
        // Device type code; 36 has a CAN processor, 55 does not.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("accelerometer");
        QTest::addColumn<QStringList>("labels");

        const QString ign = QStringLiteral("Засыпать после выключения зажигания через, мин:");
        const QString stop = QStringLiteral("Засыпать после остановки через, мин:");
        const QString wake = QStringLiteral("Засыпать после пробуждения через, мин:");
        const QString all = QStringLiteral("Засыпать при выполнении всех выбранных условий");
        const QString ignOn = QStringLiteral("Просыпаться по включению зажигания");
        const QString motion = QStringLiteral("Просыпаться по движению");
        const QString timer = QStringLiteral("Просыпаться по времени, мин:");
        const QString can = QStringLiteral("Просыпаться по активности на CAN-шине");
        // With an accelerometer all eight rows appear, the stop row and the motion wake row among
        // them.
        QTest::newRow("ZK-24 (CAN)") << 36 << true << QStringList{ign, stop, wake, all, ignOn, motion, timer, can};
        // Without an accelerometer the stop row and the motion wake row drop out, leaving six.
        QTest::newRow("ZK-24 without accelerometer") << 36 << false << QStringList{ign, wake, all, ignOn, timer, can};
        // Type 55 loses only the CAN activity wake row, the last one.
        QTest::newRow("ZK-33 (no CAN)") << 55 << true << QStringList{ign, stop, wake, all, ignOn, motion, timer};
        QTest::newRow("ZK-33 without accelerometer") << 55 << false << QStringList{ign, wake, all, ignOn, timer};
    }

    void sleepRows()
    {
        QFETCH(int, type);
        QFETCH(bool, accelerometer);
        QFETCH(QStringList, labels);
        useType(uint8_t(type));
        // Clearing feature 2 is how the test takes the accelerometer away; the expected labels
        // then lack the stop and motion rows.
        if (!accelerometer)
            System.features.set(2, 0);
        // Nine bytes of setting 3201: 0x05 in offsets 4 to 6 lets the test see check-only rows
        // rewrite them as 01, and 0xc8 at offset 1 must survive the build untouched.
        put(3201, 0, 0, QByteArray::fromHex("00c80000050505" "0000"));
        // The CAN wake byte starts at 9; it reads 1 after the build only when its row exists, and
        // keeps 9 otherwise.
        put(3202, 0, 0, QByteArray(1, 9));

        Page page;
        SleepSettingsPage::build(context(page), &page.view);
        // The whole sleep page sits in one index widget at row 0, column 0 of the tree.
        QWidget *container = page.view.indexWidget(page.view.model()->index(0, 0));
        const QList<check_edit_widget *> rows = laidOut(container);
        QStringList shown;
        for (check_edit_widget *e : rows)
            shown << labelOf(e);
        QCOMPARE(shown, labels);
        // Each built row connects once to the reload signal, so the receivers equal the number of
        // labels, 8, 6, 7 or 5.
        QCOMPARE(page.window.reloadReceivers(), labels.size());
        // The page sets the first column to 700 pixels.
        QCOMPARE(page.view.header()->sectionSize(0), 700);

        // Check-only rows store 0/1; rows that are not built keep what the block holds.
        QCOMPARE(bytes(3201, 0, 1, 1).toHex(), QByteArray("c8"));
        QCOMPARE(bytes(3201, 0, 4, 1).toHex(), QByteArray("01"));
        QCOMPARE(bytes(3201, 0, 5, 1).toHex(), QByteArray("01"));
        // Offset 6 goes with the motion wake row: it becomes 01 only when that row is built, and
        // keeps 05 without the accelerometer.
        QCOMPARE(bytes(3201, 0, 6, 1).toHex(), QByteArray(accelerometer ? "01" : "05"));
        // 1 when the CAN row was built and normalised the byte, 9 when no row touched it.
        QCOMPARE(int(bytes(3202, 0, 0, 1).at(0)), labels.contains(QStringLiteral("Просыпаться по активности на CAN-шине")) ? 1 : 9);
        verifyMutexFree();
    }

    void sleepEdits()
    {
        // Type 36 with its accelerometer gives all eight rows, so the indices below are fixed.
        useType(36);
        Page page;
        SleepSettingsPage::build(context(page), &page.view);
        const QList<check_edit_widget *> rows = laidOut(page.view.indexWidget(page.view.model()->index(0, 0)));
        QCOMPARE(rows.size(), 8);
        // A zeroed block shows the first row unchecked, and the build leaves its byte at 00.
        QVERIFY(!rows[0]->findChild<QCheckBox *>()->isChecked());
        QCOMPARE(bytes(3201, 0, 0, 1).toHex(), QByteArray("00"));
        // Checking the timer wake row writes 1 as a little-endian 16-bit word at offsets 7 and 8.
        rows[6]->findChild<QCheckBox *>()->setChecked(true);
        QCOMPARE(bytes(3201, 0, 7, 2).toHex(), QByteArray("0100"));
        rows[2]->findChild<QCheckBox *>()->setChecked(true);
        // 600 is 0x0258, stored little-endian at offsets 2 and 3 as 58 02.
        rows[2]->findChild<QSpinBox *>()->setValue(600);
        QCOMPARE(bytes(3201, 0, 2, 2).toHex(), QByteArray("5802"));
        // Editing the wake row leaves the timer word written a moment ago as it was.
        QCOMPARE(bytes(3201, 0, 7, 2).toHex(), QByteArray("0100"));

        // Writing 30 straight into the block and emitting the reload shows that rows reread their
        // bytes on update_set_views instead of keeping what they showed.
        put(3201, 0, 0, QByteArray(1, char(30)));
        emit page.window.update_set_views();
        QCOMPARE(rows[0]->findChild<QSpinBox *>()->value(), 30);
    }

    // Phones and keys only with authorisation and a count; the add button last.
    void securityRows_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("phones");
        QTest::addColumn<int>("keys");
        // Type 36 has ten phone slots and ten key slots.
        QTest::newRow("ZK-24") << 36 << 10 << 10;
        // Without authorisation only the PIN row is built, so the tree has a single top-level row.
        QTest::newRow("ZK-25K, no authorisation") << 57 << 0 << 0;
        QTest::newRow("NVR, no authorisation") << 45 << 0 << 0;
        // Type 49 keeps the phone group but has no key group.
        QTest::newRow("type 49, no key slots") << 49 << 10 << 0;
    }

    void securityRows()
    {
        QFETCH(int, type);
        QFETCH(int, phones);
        QFETCH(int, keys);
        useType(uint8_t(type));
        Page page;
        SecuritySettingsPage::build(context(page), &page.view);
        const QAbstractItemModel *m = page.view.model();
        // One PIN row plus one group row for each list that has slots.
        QCOMPARE(m->rowCount(), 1 + (phones ? 1 : 0) + (keys ? 1 : 0));
        QWidget *row0 = page.view.indexWidget(m->index(0, 0));
        QVERIFY(row0);
        // value(0) gives null on an empty list, and labelOf turns that into an empty string, so a
        // missing check editor fails the comparison.
        QCOMPARE(labelOf(laidOut(row0).value(0)),
                 QStringLiteral("Защитить устройство пин-кодом при использовании USB, Bluetooth, SMS-команд:"));
        QCOMPARE(labelOf(row0->findChild<line_edit_widget *>()), QStringLiteral("Пин-код доступа к устройству:"));
        // Tracks the next top-level row, since the phone group may be absent and the key group
        // then moves up.
        int top = 1;
        if (phones) {
            const QModelIndex p = m->index(top++, 0);
            QCOMPARE(p.data().toString(), QStringLiteral("Авторизованные телефоны"));
            QCOMPARE(m->rowCount(p), phones);
            // Phone rows are numbered from 1, so the last of ten is labelled 10.
            QCOMPARE(labelOf(page.view.indexWidget(m->index(phones - 1, 0, p))),
                     QStringLiteral("Номер телефона %1:").arg(phones));
        }
        if (keys) {
            const QModelIndex k = m->index(top++, 0);
            QCOMPARE(k.data().toString(), QStringLiteral("Авторизованные ключи"));
            // The key rows plus one more child for the add button.
            QCOMPARE(m->rowCount(k), keys + 1);
            // The add button is the child right after the last key, at index keys.
            auto *add = qobject_cast<QPushButton *>(page.view.indexWidget(m->index(keys, 0, k)));
            QVERIFY(add);
            QCOMPARE(add->text(), QStringLiteral("Добавить ключи"));
            add->click();
            // The click reaches WindowStandIn::add_key, so the page connects the button to the
            // window's slot.
            QCOMPARE(page.window.keyEnrolments, 1);
        }
        QCOMPARE(page.view.header()->sectionSize(0), 800);
        // Two receivers from the PIN row's check and line editors, then one per phone row and one
        // per key row; with no lists the count is 2.
        QCOMPARE(page.window.reloadReceivers(), 2 + phones + keys);
    }

    // The PIN: dots until edited, stored through its mask, the fifth byte never written.
    void securityPin()
    {
        useType(36);
        // Four PIN characters then 0x33 in the fifth byte, which no PIN edit may overwrite.
        put(3251, 0, 0, QByteArray("12\0\0\x33", 5));
        Page page;
        SecuritySettingsPage::build(context(page), &page.view);
        QWidget *row0 = page.view.indexWidget(page.view.model()->index(0, 0));
        auto *pin = row0->findChild<line_edit_widget *>()->findChild<QLineEdit *>();
        QCOMPARE(pin->echoMode(), QLineEdit::PasswordEchoOnEdit);
        // Four optional digits with '-' as the blank, so letters are refused and at most four
        // characters stay.
        QCOMPARE(pin->inputMask(), QStringLiteral("0000;-"));
        // The text stops at the first zero byte, so "12" followed by two zeros reads as 12.
        QCOMPARE(pin->text(), QStringLiteral("12"));
        QVERIFY(!pin->displayText().contains(QLatin1Char('1')));
        pin->setText(QStringLiteral("5807"));
        // Four digits fill bytes 0 to 3 and the fifth byte keeps 0x33.
        QCOMPARE(bytes(3251, 0, 0, 5), QByteArray("5807\x33", 5));
        pin->setText(QStringLiteral("9"));
        // A shorter PIN is zero-padded to four bytes, clearing the 8, 0 and 7 left from before.
        QCOMPARE(bytes(3251, 0, 0, 5), QByteArray("9\0\0\0\x33", 5));
        pin->setText(QStringLiteral("12ab"));
        // The mask drops the letters, leaving "12", stored with two zero bytes.
        QCOMPARE(bytes(3251, 0, 0, 5), QByteArray("12\0\0\x33", 5));
    }

    void securityPhonesAndKeys()
    {
        useType(36);
        // Byte 12 of phone 0 lies just past the 12 bytes its number may use; 0x44 there must
        // survive any edit.
        put(3253, 0, 12, QByteArray(1, char(0x44)));
        // Key 3 (index 2), eight bytes 01 to 08.
        put(3254, 2, 0, QByteArray::fromHex("0102030405060708"));
        Page page;
        SecuritySettingsPage::build(context(page), &page.view);
        const QAbstractItemModel *m = page.view.model();

        // The page opens every group, so the child rows have visible index widgets.
        QVERIFY(everyGroupOpen(page.view));
        // Phone 1 is the first child of the phone group at top-level row 1.
        auto *phone = page.view.indexWidget(m->index(0, 0, m->index(1, 0)))->findChild<QLineEdit *>();
        // Fifteen characters typed; the mask keeps the plus and eleven digits, the first 12 bytes.
        phone->setText(QStringLiteral("+79123456789012"));
        QCOMPARE(bytes(3253, 0, 0, 13), QByteArray("+79123456789\x44", 13));

        // Key 3 is child 2 of the key group at top-level row 2.
        QWidget *keyRow = page.view.indexWidget(m->index(2, 0, m->index(2, 0)));
        QVERIFY(keyRow);
        auto *key = keyRow->findChild<line_edit_widget *>();
        QCOMPARE(labelOf(key), QStringLiteral("Ключ 3"));
        // 320 pixels, or wider where the label and the 16 digits need it.
        QVERIFY2(key->width() >= 320, qPrintable(QString::number(key->width())));
        // The eight bytes are shown last first, in upper-case hex, so 01..08 reads
        // 0807060504030201.
        QCOMPARE(key->findChild<QLineEdit *>()->text(), QStringLiteral("0807060504030201"));
        auto *remove = keyRow->findChild<QPushButton *>();
        QCOMPARE(remove->text(), QStringLiteral("Удалить"));
        remove->click();
        // Remove zeroes all eight bytes of the key and the field shows sixteen zeros.
        QCOMPARE(bytes(3254, 2, 0, 8), QByteArray(8, '\0'));
        QCOMPARE(key->findChild<QLineEdit *>()->text(), QStringLiteral("0000000000000000"));
        QCOMPARE(keyRow->layout()->spacing(), 40);

        // An enrolment (keys written by the worker) shows after the reload.
        put(3254, 0, 0, QByteArray::fromHex("a1a2a3a4a5a6a7a8"));
        emit page.window.update_set_views();
        auto *first = page.view.indexWidget(m->index(0, 0, m->index(2, 0)))->findChild<QLineEdit *>();
        // The reload reads the block again, and a1..a8 shows reversed as A8A7A6A5A4A3A2A1.
        QCOMPARE(first->text(), QStringLiteral("A8A7A6A5A4A3A2A1"));
        verifyMutexFree();
    }

    // Select all and Delete in a masked text row stores an empty text, not
    // the mask's literals: the emptied phone kept its "+" as a number. The
    // field shows what is stored: the mask takes no digit past the 12 bytes.
    void securityMaskedRowsEmptied_data()
    {
        // -1 selects the PIN row; 0 and up select a phone by its index.
        QTest::addColumn<int>("phone");
        QTest::addColumn<QByteArray>("initial");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("stored");
        // The field's text(); an emptied phone's is the mask's plus alone.
        QTest::addColumn<QString>("shown");
        // Exactly 12 bytes: the plus and eleven digits, the whole phone field with no zero byte.
        const QByteArray number("+79001234567", 12);
        // An emptied PIN stores four zero bytes and shows an empty text.
        QTest::newRow("PIN emptied") << -1 << QByteArray("5807") << QString() << QByteArray(4, '\0') << QString();
        QTest::newRow("phone 1 emptied") << 0 << number << QString() << QByteArray(12, '\0') << "+";
        QTest::newRow("phone 10 emptied") << 9 << ValueBytes::text("+7912", 12) << QString() << QByteArray(12, '\0')
                                          << "+";
        QTest::newRow("phone emptied of a lone plus") << 4 << ValueBytes::text("+", 12) << QString()
                                                      << QByteArray(12, '\0') << "+";
        QTest::newRow("phone retyped") << 0 << ValueBytes::text("+7912", 12) << QStringLiteral("+79001234567")
                                       << number << "+79001234567";
        // The mask supplies the leading plus, so eleven digits typed without it store the same 12
        // bytes as number.
        QTest::newRow("phone retyped without plus") << 3 << QByteArray(12, '\0') << QStringLiteral("79001234567")
                                                    << number << "+79001234567";
        // One digit after the mask's plus gives "+5" followed by ten zero bytes.
        QTest::newRow("phone one digit") << 1 << number << QStringLiteral("5") << ValueBytes::text("+5", 12) << "+5";
        // Twelve digits typed, but the field holds only eleven after the plus, so the last 7 is
        // dropped.
        QTest::newRow("phone of 12 digits keeps 11") << 2 << QByteArray(12, '\0') << QStringLiteral("+380501234567")
                                                     << QByteArray("+38050123456", 12) << "+38050123456";
        // Twenty digits typed; only the first eleven stay, which equal the stored number, so phone
        // 10 keeps its bytes.
        QTest::newRow("phone 10 of 20 digits keeps 11") << 9 << number << QStringLiteral("79001234567012345678")
                                                        << number << "+79001234567";
    }

    void securityMaskedRowsEmptied()
    {
        QFETCH(int, phone);
        QFETCH(QByteArray, initial);
        QFETCH(QString, typed);
        QFETCH(QByteArray, stored);
        QFETCH(QString, shown);
        useType(36);
        // The PIN lives in setting 3251 at index 0, phones in setting 3253 at their own index.
        const uint16_t id = phone < 0 ? 3251 : 3253;
        const uint16_t index = uint16_t(qMax(phone, 0));
        put(id, index, 0, initial);
        Page page;
        SecuritySettingsPage::build(context(page), &page.view);
        // The view is shown so setFocus takes effect and the key clicks go through the line edit
        // as typed keys would.
        page.view.show();
        const QAbstractItemModel *m = page.view.model();
        QWidget *row = phone < 0 ? page.view.indexWidget(m->index(0, 0))
                                 : page.view.indexWidget(m->index(phone, 0, m->index(1, 0)));
        QVERIFY(row);
        // The PIN's editor sits in a container beside the protection check box.
        auto *editor = phone < 0 ? row->findChild<line_edit_widget *>() : row;
        QVERIFY(editor);
        auto *edit = editor->findChild<QLineEdit *>();
        QVERIFY(edit);
        edit->setFocus();
        // Select all, Delete, then the typed text: the same steps a user takes to empty and retype
        // the field.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        // Compares as many bytes as the seed, four for the PIN and twelve for a phone, so nothing
        // past the field is checked here.
        QCOMPARE(bytes(id, index, 0, initial.size()).toHex(), stored.toHex());
        QCOMPARE(edit->text(), shown);
        verifyMutexFree();
    }

    void geozoneRows_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("fifty") << 50;
        QTest::newRow("none") << 0;
    }

    void geozoneRows()
    {
        QFETCH(int, count);
        useType(36);
        // Set after useType, which would otherwise restore the profile's count.
        System.counts.geozoneCount = uint8_t(count);
        Page page;
        GeozoneSettingsPage::build(context(page), &page.view);
        const QAbstractItemModel *m = page.view.model();
        // One header row plus one row per zone, so a count of 0 leaves only the header.
        QCOMPARE(m->rowCount(), count + 1);
        // Name, latitude, longitude and radius columns.
        QCOMPARE(m->columnCount(), 4);
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("Наименование геозоны"));
        QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("Радиус, м."));
        // Header cells are centred both ways.
        QCOMPARE(m->index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));
        if (count)
            QCOMPARE(m->index(count, 0).data().toString(), QStringLiteral("Геозона %1:").arg(count));
        QCOMPARE(page.view.header()->sectionSize(0), 400);
        // Three editors per zone, latitude, longitude and radius, each connected once to the
        // reload.
        QCOMPARE(page.window.reloadReceivers(), 3 * count);
    }

    void geozoneValues()
    {
        useType(36);
        // Zone index 1 as a 12-byte record: latitude 0, longitude 37.5, then radius 70000 as a
        // little-endian 32-bit integer.
        put(3301, 1, 0, leFloat(0) + leFloat(37.5f) + le32(70000));
        // Only the latitude of zone index 2, -12.25.
        put(3301, 2, 0, leFloat(-12.25f));
        Page page;
        GeozoneSettingsPage::build(context(page), &page.view);
        QTreeView &v = page.view;
        const QAbstractItemModel *m = v.model();
        // Row 0 is the header, so row 2 shows zone index 1.
        auto *latitude = qobject_cast<line_edit_widget *>(v.indexWidget(m->index(2, 1)));
        auto *longitude = qobject_cast<line_edit_widget *>(v.indexWidget(m->index(2, 2)));
        auto *radius = qobject_cast<check_edit_widget *>(v.indexWidget(m->index(2, 3)));
        QVERIFY(latitude && longitude && radius);
        QCOMPARE(latitude->findChild<QLineEdit *>()->text(), QStringLiteral("0"));
        QCOMPARE(longitude->findChild<QLineEdit *>()->text(), QStringLiteral("37.5"));
        // 70000 is past the spin box's top, so it shows 65535, and the build writes 65535 back
        // into the block.
        QCOMPARE(radius->findChild<QSpinBox *>()->value(), 65535);
        QCOMPARE(bytes(3301, 1, 8, 4), le32(65535));

        latitude->findChild<QLineEdit *>()->setText(QStringLiteral("55.75"));
        // The typed text is stored as a little-endian float in the zone's first four bytes.
        QCOMPARE(bytes(3301, 1, 0, 4), leFloat(55.75f));
        // Clearing a coordinate zeroes its own float only.
        latitude->Clear();
        QCOMPARE(bytes(3301, 1, 0, 12), leFloat(0) + leFloat(37.5f) + le32(65535));
        // Row 3 is zone index 2, showing its seeded -12.25.
        QCOMPARE(qobject_cast<line_edit_widget *>(v.indexWidget(m->index(3, 1)))->findChild<QLineEdit *>()->text(),
                 QStringLiteral("-12.25"));
    }

    // Coordinates typed by keyboard: a decimal comma reads as the point, a
    // text that is no number leaves the stored float and shows it again, and
    // a key that would take the coordinate out of its range is refused.
    void geozoneTypedCoordinate_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<float>("stored");
        QTest::addColumn<QString>("shown");
        // A comma stores 55.75 like a point, while the field keeps the comma the user typed.
        QTest::newRow("comma") << 1 << QStringLiteral("55,75") << 55.75f << QStringLiteral("55,75");
        QTest::newRow("negative comma") << 1 << QStringLiteral("-37,12345") << -37.12345f
                                        << QStringLiteral("-37,12345");
        QTest::newRow("point") << 1 << QStringLiteral("55.75") << 55.75f << QStringLiteral("55.75");
        QTest::newRow("whole") << 1 << QStringLiteral("12") << 12.0f << QStringLiteral("12");
        // A lone minus is no number: the stored 37.5 stays and the field shows it again.
        QTest::newRow("lone minus") << 1 << QStringLiteral("-") << 37.5f << QStringLiteral("37.5");
        QTest::newRow("lone comma") << 1 << QStringLiteral(",") << 37.5f << QStringLiteral("37.5");
        QTest::newRow("emptied") << 1 << QString() << 37.5f << QStringLiteral("37.5");
        // The second and third 9 are refused.
        QTest::newRow("latitude 999.5") << 1 << QStringLiteral("999.5") << 9.5f << QStringLiteral("9.5");
        // The 5 after "-90," is refused, since -90.5 is below the range; "-90," stores -90.
        QTest::newRow("latitude past the pole") << 1 << QStringLiteral("-90,5") << -90.0f << QStringLiteral("-90,");
        // The final 0 is refused because -200 is below -180, so -20 is stored.
        QTest::newRow("longitude -200") << 2 << QStringLiteral("-200") << -20.0f << QStringLiteral("-20");
        // 180 lies on the boundary and is accepted whole.
        QTest::newRow("longitude 180") << 2 << QStringLiteral("180") << 180.0f << QStringLiteral("180");
        QTest::newRow("longitude comma") << 2 << QStringLiteral("-122,41942") << -122.41942f
                                         << QStringLiteral("-122,41942");
    }

    void geozoneTypedCoordinate()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(float, stored);
        QFETCH(QString, shown);
        useType(36);
        // Zone 0 has latitude 37.5 and longitude -1.5; the coordinate not typed into must keep its
        // value.
        put(3301, 0, 0, leFloat(37.5f) + leFloat(-1.5f));
        Page page;
        GeozoneSettingsPage::build(context(page), &page.view);
        page.view.show();
        const QAbstractItemModel *m = page.view.model();
        // Row 1 is zone 0; column 1 is its latitude, column 2 its longitude.
        auto *edit = page.view.indexWidget(m->index(1, column))->findChild<QLineEdit *>();
        QVERIFY(edit);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        // Return ends the editing before the bytes and the text are compared.
        QTest::keyClick(edit, Qt::Key_Return);
        // Expected eight bytes: the typed coordinate's float in its own slot, the other coordinate
        // as seeded.
        const QByteArray zone = column == 1 ? leFloat(stored) + leFloat(-1.5f) : leFloat(37.5f) + leFloat(stored);
        QCOMPARE(bytes(3301, 0, 0, 8).toHex(), zone.toHex());
        QCOMPARE(edit->text(), shown);
        verifyMutexFree();
    }

    // What each coordinate's validator lets stand: latitudes from -90 to 90,
    // longitudes from -180 to 180, at most five decimals, a point or a comma.
    void geozoneCoordinateRange_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        // Held as int so the data rows and the validate result compare as plain numbers.
        const int ok = QValidator::Acceptable;
        const int no = QValidator::Invalid;
        QTest::newRow("latitude 90") << 1 << "90" << ok;
        QTest::newRow("latitude -90.00000") << 1 << "-90.00000" << ok;
        QTest::newRow("latitude 89,99999") << 1 << "89,99999" << ok;
        QTest::newRow("latitude 0") << 1 << "0" << ok;
        // A leading zero does not count against the two whole digits of a latitude.
        QTest::newRow("latitude with a leading zero") << 1 << "055.75" << ok;
        // Whole degrees may be left out after the minus.
        QTest::newRow("latitude without whole degrees") << 1 << "-.5" << ok;
        QTest::newRow("latitude 90.00001") << 1 << "90.00001" << no;
        QTest::newRow("latitude 91") << 1 << "91" << no;
        QTest::newRow("latitude -100") << 1 << "-100" << no;
        QTest::newRow("latitude 999.5") << 1 << "999.5" << no;
        // Thirty digits are refused, so a long run cannot pass as an in-range number.
        QTest::newRow("latitude of 30 digits") << 1 << QString(30, QLatin1Char('1')) << no;
        // A sixth decimal is refused even when the degrees are in range.
        QTest::newRow("latitude sixth decimal") << 1 << "55.123456" << no;
        QTest::newRow("longitude 180") << 2 << "180" << ok;
        QTest::newRow("longitude -180,00000") << 2 << "-180,00000" << ok;
        QTest::newRow("longitude 179.99999") << 2 << "179.99999" << ok;
        // 91 is out of range for a latitude but valid for a longitude, so each column has its own
        // validator.
        QTest::newRow("longitude 91") << 2 << "91" << ok;
        QTest::newRow("longitude 109.5") << 2 << "109.5" << ok;
        QTest::newRow("longitude 180.1") << 2 << "180.1" << no;
        QTest::newRow("longitude 181") << 2 << "181" << no;
        QTest::newRow("longitude -200") << 2 << "-200" << no;
        QTest::newRow("longitude 1000") << 2 << "1000" << no;
        // A second decimal point makes the text invalid.
        QTest::newRow("longitude second point") << 2 << "12.3.4" << no;
    }

    void geozoneCoordinateRange()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(int, state);
        useType(36);
        Page page;
        GeozoneSettingsPage::build(context(page), &page.view);
        // Every zone's field, the last one's too.
        for (int row : {1, int(System.counts.geozoneCount)}) {
            auto *edit = page.view.indexWidget(page.view.model()->index(row, column))->findChild<QLineEdit *>();
            QVERIFY(edit && edit->validator());
            QString input = text;
            // The cursor at the end, as after typing the text.
            int pos = input.size();
            QCOMPARE(int(edit->validator()->validate(input, pos)), state);
        }
    }

    void canPage()
    {
        useType(36);
        // Setting 3370 starts with 0x46, which the first spin box shows as 70.
        put(3370, 0, 0, QByteArray::fromHex("460000"));
        Page page;
        // The firmware text is passed in and shown after the info label's caption and a newline.
        const CanSettingsPage::Built built = CanSettingsPage::build(context(page), QStringLiteral("v 1.2"));
        QVERIFY(built.page && built.firmwareButton && built.infoLabel);
        QCOMPARE(built.firmwareButton->text(), QStringLiteral("Обновить ПО CAN-процессора"));
        QCOMPARE(built.infoLabel->text(), QStringLiteral("Информация о CAN-процессоре: \nv 1.2"));
        const QList<check_edit_widget *> rows = laidOut(built.page);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(labelOf(rows[0]), QStringLiteral("Номер программы CAN:"));
        QCOMPARE(rows[0]->findChild<QSpinBox *>()->value(), 70);
        // The interval row shows 0 from the seeded zeros.
        QCOMPARE(rows[1]->findChild<QSpinBox *>()->value(), 0);
        QCOMPARE(rows[1]->findChild<QSpinBox *>()->toolTip(),
                 QStringLiteral("Данные с CAN-шины автомобиля будут выдаваться с этим интервалом"));
        rows[0]->findChild<QSpinBox *>()->setValue(1234);
        // 1234 is 0x04d2, stored little-endian as d2 04; the third byte stays 00.
        QCOMPARE(bytes(3370, 0, 0, 3), QByteArray::fromHex("d20400"));
        // The page ends with a spacer, so its rows sit at the top.
        QCOMPARE(built.page->layout()->itemAt(built.page->layout()->count() - 1)->spacerItem() != nullptr, true);
        // One reload receiver for each of the two rows.
        QCOMPARE(page.window.reloadReceivers(), 2);
    }

    void radioTagRows_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("160 tags") << 160;
        QTest::newRow("no tags") << 0;
    }

    void radioTagRows()
    {
        QFETCH(int, count);
        useType(36);
        // Set after useType, which would otherwise restore the profile's count.
        System.counts.radioTagIdCount = uint8_t(count);
        Page page;
        QScrollArea *area = NRFBeaconsSettingsWidget::buildPage(context(page));
        auto *widget = qobject_cast<NRFBeaconsSettingsWidget *>(area->widget());
        QVERIFY(widget);
        QCOMPARE(widget->minimumWidth(), 640);
        // Frameless scroll area on a light background.
        QCOMPARE(area->frameStyle(), 0);
        QCOMPARE(area->backgroundRole(), QPalette::Light);
        // A single combo for the reader's interface, whatever the tag count.
        QCOMPARE(widget->findChildren<combo_widget *>().size(), 1);
        const QList<line_edit_widget *> tags = widget->findChildren<line_edit_widget *>();
        // One line edit per tag: 160 or none.
        QCOMPARE(tags.size(), count);
        // The widget connects to the reload once as a whole, not per tag.
        QCOMPARE(page.window.reloadReceivers(), 1);
        if (count) {
            // Tag 160 is index 159; its four bytes are shown last first, 0d0c0b0a as 0A0B0C0D.
            put(5035, 159, 0, QByteArray::fromHex("0d0c0b0a"));
            emit page.window.update_set_views();
            QCOMPARE(labelOf(tags.last()), QStringLiteral("Радиометка 160"));
            QCOMPARE(tags.last()->findChild<QLineEdit *>()->text(), QStringLiteral("0A0B0C0D"));
            tags.last()->findChild<QLineEdit *>()->setText(QStringLiteral("1A"));
            // "1A" is stored as the 32-bit value 0x1a, little-endian, with three zero bytes after
            // it.
            QCOMPARE(bytes(5035, 159, 0, 4).toHex(), QByteArray("1a000000"));
        }
    }

    void radioTagInterface()
    {
        useType(36);
        // Stored value 2 shows as RS-485.
        put(5034, 0, 0, QByteArray(1, 2));
        Page page;
        QScrollArea *area = NRFBeaconsSettingsWidget::buildPage(context(page));
        auto *combo = area->widget()->findChild<combo_widget *>()->findChild<QComboBox *>();
        QCOMPARE(combo->currentText(), QStringLiteral("RS-485"));
        QCOMPARE(labelOf(area->widget()->findChild<combo_widget *>()),
                 QStringLiteral("Интерфейс подключения считывателя радиометок"));
        combo->setCurrentIndex(0);
        QCOMPARE(combo->currentText(), QStringLiteral("Выключен"));
        // Choosing the first entry, off, writes 0 into the byte.
        QCOMPARE(int(bytes(5034, 0, 0, 1).at(0)), 0);
    }

    // A number the list cannot show survives the build, a reload and the SETTINGS image.
    void comboValueOutsideTheListIsKept()
    {
        useType(36);
        // 7 matches no entry in the interface list.
        put(5034, 0, 0, QByteArray(1, 7));
        Page page;
        QScrollArea *area = NRFBeaconsSettingsWidget::buildPage(context(page));
        auto *combo = area->widget()->findChild<combo_widget *>()->findChild<QComboBox *>();
        // No entry is selected, and the build does not write a listed value over the 7.
        QCOMPARE(combo->currentIndex(), -1);
        emit page.window.update_set_views();
        QCOMPARE(combo->currentIndex(), -1);
        // A reload also leaves the 7 in place.
        QCOMPARE(int(bytes(5034, 0, 0, 1).at(0)), 7);

        // The image is taken while the byte holds 7; the byte is then zeroed so the read below has
        // something to restore.
        const QByteArray image = SettingsImage::build(System, &mutex);
        put(5034, 0, 0, QByteArray(1, 0));
        // Reads the items after the image's HEAD_SIZE header back into System as from a settings
        // file; the 7 returns.
        SettingsImage::readItems(System, image, SettingsImage::HEAD_SIZE, SettingsImage::Source::SettingsFile, &mutex);
        QCOMPARE(int(bytes(5034, 0, 0, 1).at(0)), 7);
    }

    void loraRows_data()
    {
        QTest::addColumn<int>("type");
        // Only types 36 and 58 build the interface combo.
        QTest::addColumn<bool>("interface");
        QTest::newRow("ZK-24") << 36 << true;
        QTest::newRow("ZK-33") << 55 << false;
        QTest::newRow("ZK-34") << 56 << false;
        QTest::newRow("TARVEN-COM") << 58 << true;
    }

    void loraRows()
    {
        QFETCH(int, type);
        QFETCH(bool, interface);
        useType(uint8_t(type));
        // 1 in setting 5038 shows as RS-232.
        put(5038, 0, 0, QByteArray(1, 1));
        // Sensor 10 (index 9): five address bytes 0f 01 02 03 04 and three zero bytes.
        put(5039, 9, 0, QByteArray::fromHex("0f0102030400" "0000"));
        Page page;
        // The device type is passed on, and it decides whether the combo is built.
        QScrollArea *area = lorasenssettingswidget::buildPage(context(page), uint8_t(type));
        QWidget *w = area->widget();
        QCOMPARE(w->minimumWidth(), 640);
        auto *combo = w->findChild<combo_widget *>();
        QCOMPARE(combo != nullptr, interface);
        if (combo)
            QCOMPARE(combo->findChild<QComboBox *>()->currentText(), QStringLiteral("RS-232"));
        const int count = System.counts.loraSensorCount;
        // The profile gives each of these types ten sensors.
        QCOMPARE(count, 10);
        // Five address fields per sensor, and three check editors per sensor below.
        QCOMPARE(w->findChildren<line_edit_widget *>().size(), 5 * count);
        QCOMPARE(w->findChildren<check_edit_widget *>().size(), 3 * count);

        // Sensor 10: its title, its address bytes, and the zeros raised to the ranges.
        QStringList titles;
        for (QLabel *l : w->findChildren<QLabel *>()) {
            if (l->text().startsWith(QStringLiteral("<b>")))
                titles << l->text();
        }
        QCOMPARE(titles.size(), count);
        QVERIFY(titles.contains(QStringLiteral("<b>Датчик 10:</b> Адрес")));
        // The three zero bytes become 01 02 01 when the build raises them to their ranges.
        QCOMPARE(bytes(5039, 9, 0, 8).toHex(), QByteArray("0f01020304010201"));
        const QList<line_edit_widget *> addresses = w->findChildren<line_edit_widget *>();
        // Fields come in blocks of five per sensor, so 5*9 is sensor 10's first address byte.
        QCOMPARE(addresses.at(5 * 9)->findChild<QLineEdit *>()->text(), QStringLiteral("0F"));
        QVERIFY(addresses.at(0)->findChild<QLineEdit *>()->maximumWidth() <= 35);
        // The fifth address byte of sensor 10 receives C3 and stores 0xc3 at offset 4.
        addresses.at(5 * 9 + 4)->findChild<QLineEdit *>()->setText(QStringLiteral("C3"));
        QCOMPARE(bytes(5039, 9, 0, 5).toHex(), QByteArray("0f010203c3"));
        // One reload receiver for the whole sensor widget.
        QCOMPARE(page.window.reloadReceivers(), 1);
    }

    // Pages of a type that lacks a setting build editors that show nothing and write nothing.
    void missingSettingsStayUntouched()
    {
        useType(55);   // no CAN processor: setting 3370 does not exist
        // 0x5a in every byte shows any write the page makes.
        std::memset(System.settings.can_settings, 0x5a, sizeof(System.settings.can_settings));
        Page page;
        const CanSettingsPage::Built built = CanSettingsPage::build(context(page), QString());
        const QList<check_edit_widget *> rows = laidOut(built.page);
        // Setting a value in an editor whose setting is absent must write nothing.
        rows[0]->findChild<QSpinBox *>()->setValue(9);
        // A reload also leaves the bytes alone.
        emit page.window.update_set_views();
        for (uint8_t b : System.settings.can_settings)
            QCOMPARE(int(b), 0x5a);
        // An empty firmware text leaves only the caption and the newline.
        QCOMPARE(built.infoLabel->text(), QStringLiteral("Информация о CAN-процессоре: \n"));
    }
};

// Creates the application object and runs each private slot, each _data slot feeding its test's
// rows.
QTEST_MAIN(TstSettingsPages)
#include "tst_settingspages.moc"
