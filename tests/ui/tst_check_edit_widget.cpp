// The check editor: what each shape shows and the exact bytes it leaves in its storage.
#include "settings/check_edit_widget.h"

#include "guardedstorage.h"
#include "valuebytes.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QMutex>
#include <QSpinBox>
#include <QtTest>

#include <cmath>

namespace {

// Passed to descr, which turns it into has_check_box and has_spin_box.
enum Shape { CheckAndSpin, CheckOnly, SpinOnly };

using ValueBytes::le;
using ValueBytes::leFloat;

// Byte width of the storage per data type: type 2 takes 2 bytes, types 3 and 4 take 4, and every
// other type takes 1. For example, storesLowBits allocates 4 zero bytes for type 3.
int widthOf(int dataType)
{
    return dataType == 2 ? 2 : (dataType == 3 || dataType == 4) ? 4 : 1;
}

// Both CheckAndSpin and CheckOnly get a check box, and both CheckAndSpin and SpinOnly get a spin
// box; the label and tooltip are checked in layout.
CheckEditDescr_t descr(Shape shape, int dataType, int min, int max, uint8_t *value)
{
    CheckEditDescr_t d;
    d.label = QStringLiteral("Row:");
    d.value = value;
    d.data_type = static_cast<uint8_t>(dataType);
    d.min = min;
    d.max = max;
    d.tooltip = QStringLiteral("tip");
    d.has_check_box = shape != SpinOnly;
    d.has_spin_box = shape != CheckOnly;
    return d;
}

} // namespace

// Needed so that QTest::addColumn<Shape> and QFETCH can carry the enum.
Q_DECLARE_METATYPE(Shape)

class TstCheckEditWidget : public QObject {
    Q_OBJECT
private slots:
    // What a freshly built editor shows and how it normalises the storage.
    void firstLoad_data()
    {
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<int>("dataType");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<QByteArray>("initial");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("spinText");
        QTest::addColumn<QByteArray>("stored");

        // A stored 0 means unticked, and the disabled spin box shows no text.
        QTest::newRow("check+spin zero stays off") << CheckAndSpin << 2 << 1 << 65535 << le(0, 2) << false << QString()
                                                   << le(0, 2);
        // A stored 500 above max 300 is clamped, shown and written back as 300.
        QTest::newRow("check+spin above max clamped") << CheckAndSpin << 2 << 1 << 300 << le(500, 2) << true
                                                      << "300" << le(300, 2);
        QTest::newRow("check+spin in range") << CheckAndSpin << 1 << 1 << 255 << le(200, 1) << true << "200"
                                             << le(200, 1);
        // Without a spin box, any nonzero byte becomes 1 on load.
        QTest::newRow("check only becomes one") << CheckOnly << 1 << 0 << 1 << le(5, 1) << true << QString() << le(1, 1);
        QTest::newRow("check only zero") << CheckOnly << 7 << 0 << 1 << le(0, 1) << false << QString() << le(0, 1);
        // A stored 0 below min 10 is raised to 10 and written back.
        QTest::newRow("spin only raised to min") << SpinOnly << 1 << 10 << 20 << le(0, 1) << false << "10" << le(10, 1);
        QTest::newRow("spin only u32") << SpinOnly << 3 << 0 << 2147483647 << le(123456789, 4) << false << "123456789"
                                       << le(123456789, 4);
        // 2147483648 does not fit an int, so it is shown and stored as 2147483647.
        QTest::newRow("spin only u32 beyond int") << SpinOnly << 3 << 7 << 2147483647 << le(2147483648u, 4) << false
                                                  << "2147483647" << le(2147483647, 4);
        // 0xFFFFFFFF ends up at max 65535 in both the spin box and the storage.
        QTest::newRow("largest u32 becomes max") << SpinOnly << 3 << 0 << 65535 << le(0xFFFFFFFFu, 4) << false
                                                 << "65535" << le(65535, 4);
        // Floats outside int range show min or max, but the float bytes are left as they were.
        QTest::newRow("float below int gives min") << SpinOnly << 4 << -5 << 5 << leFloat(-1e10f) << false << "-5"
                                                   << leFloat(-1e10f);
        QTest::newRow("float above int gives max") << SpinOnly << 4 << -5 << 5 << leFloat(1e10f) << false << "5"
                                                   << leFloat(1e10f);
        // -12.75 is truncated toward zero to -12 for display; the storage keeps -12.75.
        QTest::newRow("float truncated, never written") << SpinOnly << 4 << -100 << 100 << leFloat(-12.75f) << false
                                                        << "-12" << leFloat(-12.75f);
        // NaN is taken as nonzero, so the box is ticked and the spin box shows min 3.
        QTest::newRow("float NaN counts as set") << CheckAndSpin << 4 << 3 << 100 << leFloat(std::nanf("")) << true
                                                 << "3" << leFloat(std::nanf(""));
        // Type 9 is read as 0, so the spin box shows min 4, and the byte 0x11 is not touched.
        QTest::newRow("unknown type reads 0, writes nothing") << SpinOnly << 9 << 4 << 100 << le(0x11, 1) << false
                                                              << "4" << le(0x11, 1);
    }

    // The spin box is enabled only without a check box or when ticked. After construction, the
    // test expects the mutex to be free and the guard bytes intact.
    void firstLoad()
    {
        QFETCH(Shape, shape);
        QFETCH(int, dataType);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(QByteArray, initial);
        QFETCH(bool, ticked);
        QFETCH(QString, spinText);
        QFETCH(QByteArray, stored);

        GuardedStorage storage(initial);
        QMutex mutex;
        // Building the editor already loads and normalises the storage; no Get_data call comes
        // before the checks.
        check_edit_widget editor(&mutex, descr(shape, dataType, min, max, storage.value()), nullptr);

        auto *check = editor.findChild<QCheckBox *>();
        auto *spin = editor.findChild<QSpinBox *>();
        QCOMPARE(check != nullptr, shape != SpinOnly);
        QCOMPARE(spin != nullptr, shape != CheckOnly);
        if (check)
            QCOMPARE(check->isChecked(), ticked);
        if (spin) {
            QCOMPARE(spin->text(), spinText);
            QCOMPARE(spin->isEnabled(), shape == SpinOnly || ticked);
        }
        QCOMPARE(storage.stored().toHex(), stored.toHex());
        QVERIFY(storage.guardsIntact());
        QVERIFY(mutex.tryLock());
        mutex.unlock();
    }

    // User actions: tick, untick, edit, and a reload after the storage changed outside.
    void actions()
    {
        GuardedStorage storage(le(0, 2));
        check_edit_widget editor(nullptr, descr(CheckAndSpin, 2, 1, 65535, storage.value()), nullptr);
        auto *check = editor.findChild<QCheckBox *>();
        auto *spin = editor.findChild<QSpinBox *>();

        check->setChecked(true);
        QVERIFY(spin->isEnabled());
        QCOMPARE(spin->value(), 1);
        QCOMPARE(storage.stored(), le(1, 2));

        spin->setValue(40000);
        QCOMPARE(storage.stored(), le(40000, 2));

        check->setChecked(false);
        QCOMPARE(storage.stored(), le(0, 2));
        QVERIFY(!spin->isEnabled());
        QCOMPARE(spin->text(), QString());

        // 777 is written from outside; Get_data reloads it, a nonzero value ticks the box, and the
        // value is stored back unchanged.
        qToLittleEndian<quint16>(777, storage.value());
        editor.Get_data();
        QVERIFY(check->isChecked());
        QCOMPARE(spin->text(), QStringLiteral("777"));
        QCOMPARE(storage.stored(), le(777, 2));
        QVERIFY(storage.guardsIntact());
    }

    // Ticking a row whose minimum is 0 stores 0, so the next load shows it unticked.
    void tickWithMinimumZero()
    {
        GuardedStorage storage(le(0, 1));
        check_edit_widget editor(nullptr, descr(CheckAndSpin, 1, 0, 10, storage.value()), nullptr);
        auto *check = editor.findChild<QCheckBox *>();
        check->setChecked(true);
        QCOMPARE(storage.stored(), le(0, 1));
        editor.Get_data();
        QVERIFY(!check->isChecked());
    }

    // Typed values keep only the low bytes of the storage width: 0x1FF in u8 leaves 0xFF, and
    // 0x12345 in u16 leaves 0x2345.
    void storesLowBits_data()
    {
        QTest::addColumn<int>("dataType");
        QTest::addColumn<int>("typed");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("u8") << 1 << 0x1FF << le(0xFF, 1);
        QTest::newRow("u16") << 2 << 0x12345 << le(0x2345, 2);
        QTest::newRow("u32") << 3 << 0x7FFFFFFF << le(0x7FFFFFFF, 4);
    }

    void storesLowBits()
    {
        QFETCH(int, dataType);
        QFETCH(int, typed);
        QFETCH(QByteArray, stored);
        // The storage is sized by widthOf, so a byte written past the width would show up outside
        // the value.
        GuardedStorage storage(QByteArray(widthOf(dataType), '\0'));
        check_edit_widget editor(nullptr, descr(SpinOnly, dataType, 0, 2147483647, storage.value()), nullptr);
        editor.findChild<QSpinBox *>()->setValue(typed);
        QCOMPARE(storage.stored().toHex(), stored.toHex());
        QVERIFY(storage.guardsIntact());
    }

    void layout_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("spinBeforeStretch");
        QTest::newRow("with label the spin box goes right") << "Row:" << false;
        QTest::newRow("without label packed left") << QString() << true;
    }

    // The QLabel exists only for a non-empty label. With a label, the last layout item is not a
    // spacer; without one, a stretch follows the spin box.
    void layout()
    {
        QFETCH(QString, label);
        QFETCH(bool, spinBeforeStretch);
        GuardedStorage storage(le(3, 1));
        CheckEditDescr_t d = descr(CheckAndSpin, 1, 1, 9, storage.value());
        d.label = label;
        check_edit_widget editor(nullptr, d, nullptr);
        QCOMPARE(editor.findChild<QLabel *>() != nullptr, !label.isEmpty());
        QLayout *l = editor.layout();
        QCOMPARE(l->spacing(), 4);
        QCOMPARE(l->contentsMargins(), QMargins(5, 0, 5, 0));
        const int last = l->count() - 1;
        QCOMPARE(l->itemAt(last)->spacerItem() != nullptr, spinBeforeStretch);
        QCOMPARE(editor.findChild<QSpinBox *>()->minimumWidth(), 50);
        QCOMPARE(editor.findChild<QCheckBox *>()->toolTip(), QStringLiteral("tip"));
    }
};

QTEST_MAIN(TstCheckEditWidget)
#include "tst_check_edit_widget.moc"
