// The track settings page: its rows, shapes and ranges, and the normalising first load.
#include "csystemdataobj.h"
#include "pagefixture.h"
#include "settings/check_edit_widget.h"
#include "settings/tracksettingspage.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMutex>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

namespace {

// One expected editor on the page: its label text, whether it has a spin box, and that spin box's
// range, which is checked only when spin is true, so checkbox-only rows carry 0 and 0.
struct Row {
    QString label;
    bool spin;
    int min;
    int max;
};

// The editors in on-screen order. Index 5 is the inertial navigation row, which rows() drops when
// feature 18 is off, so later entries must stay in the page's layout order.
const QList<Row> allRows{
    {"Записывать трек по времени, сек:", true, 1, 65535},
    {"Записывать трек по расстоянию, м:", true, 1, 65535},
    {"Записывать трек по курсу, °:", true, 1, 255},
    {"Фильтровать трек при остановках", false, 0, 0},
    {"Фильтровать трек по HDOP:", true, 1, 255},
    {"Использовать инерциальную навигацию", false, 0, 0},
    {"Сбрасывать одометр на стоянках", false, 0, 0},
    {"Считать пробег только при включенном зажигании", false, 0, 0},
    {"Запоминать последние координаты", false, 0, 0},
};

} // namespace

class TstTrackSettingsPage : public QObject {
    Q_OBJECT

    CSystemDataObj *model = nullptr;
    // Handed to the page through its context. reloadOnSignal checks it is free afterwards, so a
    // reload that leaves it locked fails there.
    QMutex mutex;

    using Page = SettingsPage<>;

    // The page puts all its rows into one index widget at row 0, column 0. This returns null if
    // the build placed nothing there, and rows() checks for that.
    QWidget *build(Page &page)
    {
        TrackSettingsPage::build(page.context(&mutex), &page.view);
        return page.view.indexWidget(page.view.model()->index(0, 0));
    }

    // Casts each layout item's widget in order. A spacer or a widget that is not an editor yields
    // a null entry instead of being skipped, so indexes stay positional and rows() catches it with
    // QVERIFY(e).
    static QList<check_edit_widget *> editors(QWidget *container)
    {
        QList<check_edit_widget *> list;
        for (int i = 0; i < container->layout()->count(); ++i)
            list << qobject_cast<check_edit_widget *>(container->layout()->itemAt(i)->widget());
        return list;
    }

private slots:
    void initTestCase() { model = new CSystemDataObj(this); }

    void rows_data()
    {
        QTest::addColumn<bool>("inertial");
        QTest::newRow("with inertial navigation") << true;
        QTest::newRow("without inertial navigation") << false;
    }

    void rows()
    {
        QFETCH(bool, inertial);
        // Each test sets type 36 and then writes its own values into the shared System block
        // before building a fresh page.
        model->setDevTypeAndLanguage(36, 0);
        System.features.set(18, inertial ? 1 : 0);
        // 7 is nonzero but not 1, so the final check can tell a normalised flag from one left
        // untouched.
        System.settings.track_inertial_nav[0] = 7;

        Page page;
        QWidget *container = build(page);
        QVERIFY(container);
        // The fixture's models object owns the view's model, so it is freed with the page.
        QCOMPARE(page.view.model()->parent(), &page.models);
        QCOMPARE(page.view.model()->rowCount(), 1);
        QVERIFY(page.view.header()->isHidden());
        QCOMPARE(page.view.header()->sectionSize(0), 700);

        QList<Row> expected = allRows;
        // With the feature off, every row after the inertial one moves up by one index.
        if (!inertial)
            expected.removeAt(5);
        const QList<check_edit_widget *> shown = editors(container);
        QCOMPARE(shown.size(), expected.size());
        for (int i = 0; i < shown.size(); ++i) {
            check_edit_widget *e = shown[i];
            QVERIFY(e);
            QCOMPARE(e->findChild<QLabel *>()->text(), expected[i].label);
            QVERIFY(e->findChild<QCheckBox *>());
            QSpinBox *spin = e->findChild<QSpinBox *>();
            QCOMPARE(spin != nullptr, expected[i].spin);
            if (spin) {
                QCOMPARE(spin->minimum(), expected[i].min);
                QCOMPARE(spin->maximum(), expected[i].max);
            }
            // Every row's checkbox must carry a tooltip, including the rows that have no spin box.
            QVERIFY(!e->findChild<QCheckBox *>()->toolTip().isEmpty());
        }
        // The inertial flag is normalised by its editor's first load either way.
        QCOMPARE(int(System.settings.track_inertial_nav[0]), 1);
    }

    void loadsAndStores()
    {
        model->setDevTypeAndLanguage(36, 0);
        System.features.set(18, 1);
        // The first three rows share a 5-byte record: bytes 0–1 hold time and bytes 2–3 hold
        // distance, both little-endian, and byte 4 holds course.
        uint8_t *p = System.settings.track_params;
        // A zero time loads as an unchecked box with a disabled, empty spin box.
        qToLittleEndian<quint16>(0, p);          // time off
        qToLittleEndian<quint16>(1500, p + 2);   // every 1500 m
        p[4] = 200;                              // course
        System.settings.track_hdop_filter[0] = 0;
        // 5 is nonzero, and the build stores it back as 1.
        System.settings.track_odo_reset[0] = 5;

        Page page;
        const QList<check_edit_widget *> rows = editors(build(page));
        QCOMPARE(rows.size(), 9);
        QVERIFY(!rows[0]->findChild<QCheckBox *>()->isChecked());
        QVERIFY(!rows[0]->findChild<QSpinBox *>()->isEnabled());
        QCOMPARE(rows[0]->findChild<QSpinBox *>()->text(), QString());
        QCOMPARE(rows[1]->findChild<QSpinBox *>()->value(), 1500);
        QCOMPARE(rows[2]->findChild<QSpinBox *>()->value(), 200);
        QVERIFY(!rows[4]->findChild<QCheckBox *>()->isChecked());
        QCOMPARE(int(System.settings.track_odo_reset[0]), 1);

        // Checking the time row writes the spin box minimum, 1, into bytes 0–1.
        rows[0]->findChild<QCheckBox *>()->setChecked(true);
        QCOMPARE(qFromLittleEndian<quint16>(p), quint16(1));
        rows[4]->findChild<QCheckBox *>()->setChecked(true);
        QCOMPARE(int(System.settings.track_hdop_filter[0]), 1);
        // 300 is above the spin box maximum of 255, so it clamps to 255 before being stored in
        // byte 4.
        rows[2]->findChild<QSpinBox *>()->setValue(300);
        QCOMPARE(int(p[4]), 255);
        // Neighbouring bytes of the 5-byte record stay as they were.
        QCOMPARE(qFromLittleEndian<quint16>(p + 2), quint16(1500));
    }

    // After a settings read the window's signal reloads every shown row, and only those.
    void reloadOnSignal()
    {
        model->setDevTypeAndLanguage(36, 0);
        System.features.set(18, 0);
        Page page;
        const QList<check_edit_widget *> rows = editors(build(page));
        // With the feature off, 8 rows are shown and 8 connect to the window's reload signal, one
        // per shown editor and none for the hidden inertial row.
        QCOMPARE(rows.size(), 8);
        QCOMPARE(page.window.reloadReceivers(), 8);

        // The distance and last-coordinates values are changed behind the page's back, so only a
        // reload can show them.
        qToLittleEndian<quint16>(600, System.settings.track_params + 2);
        System.settings.track_last_valid[0] = 1;
        emit page.window.update_set_views();
        QCOMPARE(rows[1]->findChild<QSpinBox *>()->value(), 600);
        // A nonzero distance loads as checked.
        QVERIFY(rows[1]->findChild<QCheckBox *>()->isChecked());
        QVERIFY(rows[7]->findChild<QCheckBox *>()->isChecked());
        // Index 7 is the last-coordinates row only because the inertial row is absent, and this
        // check confirms that shift.
        QCOMPARE(rows[7]->findChild<QLabel *>()->text(), QStringLiteral("Запоминать последние координаты"));
        // tryLock succeeds only if no reload left the mutex held, and the unlock restores it for
        // later tests.
        QVERIFY(mutex.tryLock());
        mutex.unlock();
    }
};

QTEST_MAIN(TstTrackSettingsPage)
#include "tst_tracksettingspage.moc"
