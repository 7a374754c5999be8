// The combo editor: the item each stored number selects and the bytes it leaves in its storage.
#include "settings/combo_widget.h"

#include "guardedstorage.h"
#include "valuebytes.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMutex>
#include <QtEndian>
#include <QtTest>

#include <cmath>

namespace {

using ValueBytes::le;
using ValueBytes::leFloat;

// Gives n texts from "item 0" to "item n-1", so the index equals the number the item stands for.
QStringList items(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QStringLiteral("item %1").arg(i);
    return l;
}

ComboDescr_t descr(int dataType, int itemCount, uint8_t *value)
{
    ComboDescr_t d;
    d.label = QStringLiteral("Row:");
    d.value = value;
    d.data_type = static_cast<uint8_t>(dataType);
    d.tooltip = QStringLiteral("tip");
    d.items = items(itemCount);
    return d;
}

} // namespace

class TstComboWidget : public QObject {
    Q_OBJECT
private slots:
    // The item a stored number selects; a number the list cannot show is kept as it is.
    void firstLoad_data()
    {
        QTest::addColumn<int>("dataType");
        QTest::addColumn<int>("itemCount");
        QTest::addColumn<QByteArray>("initial");
        QTest::addColumn<int>("index");

        QTest::newRow("zero") << 1 << 3 << le(0, 1) << 0;
        QTest::newRow("third of four") << 1 << 4 << le(2, 1) << 2;
        QTest::newRow("flag byte") << 7 << 2 << le(1, 1) << 1;
        QTest::newRow("u16") << 2 << 3 << le(2, 2) << 2;
        QTest::newRow("u32") << 3 << 3 << le(1, 4) << 1;
        QTest::newRow("7 in three items kept") << 1 << 3 << le(7, 1) << -1;
        // 0x0101 is 257, beyond three items, so nothing is selected and the bytes stay.
        QTest::newRow("u16 beyond the list kept") << 2 << 3 << le(0x0101, 2) << -1;
        QTest::newRow("u32 at 2^31 kept") << 3 << 3 << le(0x80000000u, 4) << -1;
        QTest::newRow("empty list") << 1 << 0 << le(0, 1) << -1;
        // 2.9 is truncated to 2, which selects the third item.
        QTest::newRow("float truncated") << 4 << 4 << leFloat(2.9f) << 2;
        QTest::newRow("float NaN") << 4 << 3 << leFloat(std::nanf("")) << -1;
        QTest::newRow("float 1e10") << 4 << 3 << leFloat(1e10f) << -1;
        QTest::newRow("float -1e10") << 4 << 3 << leFloat(-1e10f) << -1;
        // -0.5 truncates to 0, so the first item is selected.
        QTest::newRow("float negative") << 4 << 3 << leFloat(-0.5f) << 0;
        QTest::newRow("float infinite") << 4 << 3 << leFloat(INFINITY) << -1;
        // Type 9 is read as 0 and selects item 0, although the storage byte holds 2.
        QTest::newRow("unknown type reads 0") << 9 << 3 << le(2, 1) << 0;
    }

    // Neither the first load nor a reload writes the storage, even for numbers the list cannot
    // show; afterwards the mutex must be free.
    void firstLoad()
    {
        QFETCH(int, dataType);
        QFETCH(int, itemCount);
        QFETCH(QByteArray, initial);
        QFETCH(int, index);

        GuardedStorage storage(initial);
        QMutex mutex;
        combo_widget editor(&mutex, descr(dataType, itemCount, storage.value()), nullptr);
        auto *combo = editor.findChild<QComboBox *>();
        QCOMPARE(combo->count(), itemCount);
        QCOMPARE(combo->currentIndex(), index);
        QCOMPARE(storage.stored().toHex(), initial.toHex());
        QVERIFY(storage.guardsIntact());
        QVERIFY(mutex.tryLock());
        mutex.unlock();

        // A reload changes nothing either.
        editor.Get_data();
        QCOMPARE(combo->currentIndex(), index);
        QCOMPARE(storage.stored().toHex(), initial.toHex());
    }

    // Choosing an item stores its position at once, in the storage's width.
    void choose_data()
    {
        QTest::addColumn<int>("dataType");
        QTest::addColumn<QByteArray>("initial");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QByteArray>("stored");

        QTest::newRow("u8") << 1 << le(2, 1) << 0 << le(0, 1);
        QTest::newRow("u8 from outside the list") << 1 << le(7, 1) << 1 << le(1, 1);
        QTest::newRow("u16") << 2 << le(0xFF00, 2) << 2 << le(2, 2);
        QTest::newRow("u32") << 3 << le(0xFFFFFF00u, 4) << 1 << le(1, 4);
        QTest::newRow("float is never written") << 4 << leFloat(2.9f) << 0 << leFloat(2.9f);
        QTest::newRow("unknown type is never written") << 9 << le(0x33, 1) << 2 << le(0x33, 1);
    }

    void choose()
    {
        QFETCH(int, dataType);
        QFETCH(QByteArray, initial);
        QFETCH(int, chosen);
        QFETCH(QByteArray, stored);

        GuardedStorage storage(initial);
        QMutex mutex;
        combo_widget editor(&mutex, descr(dataType, 3, storage.value()), nullptr);
        auto *combo = editor.findChild<QComboBox *>();
        bool mutexFree = true;
        // During the index-change signal, a mutex that tryLock cannot take marks mutexFree false.
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [&] {
            if (mutex.tryLock())
                mutex.unlock();
            else
                mutexFree = false;
        });
        combo->setCurrentIndex(chosen);
        QCOMPARE(storage.stored().toHex(), stored.toHex());
        QVERIFY(storage.guardsIntact());
        QVERIFY(mutexFree);
    }

    // A value from outside written later (a settings read) shows as no item and survives.
    void reloadOutsideTheList()
    {
        GuardedStorage storage(le(1, 1));
        combo_widget editor(nullptr, descr(1, 3, storage.value()), nullptr);
        auto *combo = editor.findChild<QComboBox *>();
        storage.value()[0] = 7;
        editor.Get_data();
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(storage.stored(), le(7, 1));
        storage.value()[0] = 2;
        editor.Get_data();
        QCOMPARE(combo->currentIndex(), 2);
        QCOMPARE(storage.stored(), le(2, 1));
    }

    // With a null value pointer nothing is selected, and Get_data sets the combo back to -1 even
    // after the user picked item 1.
    void nullStorage()
    {
        combo_widget editor(nullptr, descr(1, 3, nullptr), nullptr);
        auto *combo = editor.findChild<QComboBox *>();
        QCOMPARE(combo->currentIndex(), -1);
        combo->setCurrentIndex(1);
        editor.Get_data();
        QCOMPARE(combo->currentIndex(), -1);
    }

    // Even with a cleared label, a QLabel is still created, and item 1 of the layout is a spacer.
    void layout()
    {
        GuardedStorage storage(le(0, 1));
        ComboDescr_t d = descr(1, 2, storage.value());
        d.label.clear();
        combo_widget editor(nullptr, d, nullptr);
        QLayout *l = editor.layout();
        QCOMPARE(l->spacing(), 4);
        QCOMPARE(l->contentsMargins(), QMargins(5, 0, 5, 0));
        QVERIFY(editor.findChild<QLabel *>());
        QVERIFY(l->itemAt(1)->spacerItem());
        auto *combo = editor.findChild<QComboBox *>();
        QCOMPARE(combo->minimumWidth(), 100);
        QCOMPARE(combo->toolTip(), QStringLiteral("tip"));
        QCOMPARE(combo->itemText(1), QStringLiteral("item 1"));
    }
};

QTEST_MAIN(TstComboWidget)
#include "tst_combo_widget.moc"
