// The scenario settings page: one numbered row with a framed editor per scenario, the lists in the build's
// language, reloads on the window's signal, and valid records that survive building and reloading unchanged.
#include "csystem.h"
#include "csystemdataobj.h"
#include "pagefixture.h"
#include "settings/scenario_widget.h"
#include "settings/scenariosettingspage.h"
#include "scenariotrigger.h"
#include "settingsimage.h"
#include "state/pagestyle.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMutex>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Writes the trigger's bytes over the start of record n. The rest of the record is untouched.
void writeTrigger(int n, uint16_t s1, float v1, uint8_t c1, uint8_t andFlag, uint16_t s2, float v2, uint8_t c2)
{
    const QByteArray t = trigger(s1, v1, c1, andFlag, s2, v2, c2);
    std::memcpy(System.settings.scenarios[n], t.constData(), size_t(t.size()));
}

} // namespace

class TstScenarioSettingsPage : public QObject {
    Q_OBJECT

    CSystemDataObj *model = nullptr;
    QMutex mutex;
    // The profile's counts and features, restored before every test that changes them.
    DeviceCapabilityCounts counts{};
    DeviceFeatureFlags features{};

    using Page = SettingsPage<>;

    // Builds the page into the fixture's tree view, using this test's mutex, the model and the
    // given language.
    void build(Page &page, uint8_t language)
    {
        ScenarioSettingsPage::build(page.context(&mutex, model, language), &page.view);
    }

    // Column 1 of each row holds the frame into which the row's editor moved its controls. Null if
    // the row has none.
    static QFrame *frame(Page &page, int row)
    {
        return qobject_cast<QFrame *>(page.view.indexWidget(page.view.model()->index(row, 1)));
    }

    // The controls of row `row`'s editor, now inside its frame: sensor 1, sensor 2, condition 1, condition 2.
    static QList<QComboBox *> lists(Page &page, int row)
    {
        QList<QComboBox *> l;
        for (const char *name : {"sensor1", "sensor2", "condition1", "condition2"})
            l << frame(page, row)->findChild<QComboBox *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
        return l;
    }

    static QList<QDoubleSpinBox *> values(Page &page, int row)
    {
        QList<QDoubleSpinBox *> l;
        for (const char *name : {"value1", "value2"})
            l << frame(page, row)->findChild<QDoubleSpinBox *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
        return l;
    }

private slots:
    void initTestCase()
    {
        model = new CSystemDataObj(this);
        model->setDevTypeAndLanguage(36, 0);
        counts = System.counts;
        features = System.features;
    }

    void init()
    {
        model->setDevTypeAndLanguage(36, 0);
        System.counts = counts;
        System.features = features;
        // Zeroes every record, so rows that are not written show sensor 0.
        std::memset(System.settings.scenarios, 0, sizeof System.settings.scenarios);
    }

    void rows()
    {
        // Device type 36 has 25 scenarios, one row each.
        QCOMPARE(int(System.counts.scenarioCount), 25);
        Page page;
        build(page, 0);
        QCOMPARE(page.view.model()->parent(), &page.models);
        QCOMPARE(page.view.model()->rowCount(), 25);
        QCOMPARE(page.view.style(), PageStyle::fusion());
        QCOMPARE(page.view.header()->sectionSize(0), 50);
        const auto editors = page.widgets.findChildren<scenario_widget *>();
        QCOMPARE(editors.size(), 25);
        // One reload connection per editor.
        QCOMPARE(page.window.reloadReceivers(), 25);
        for (int r = 0; r < 25; ++r) {
            auto *number = qobject_cast<QLabel *>(page.view.indexWidget(page.view.model()->index(r, 0)));
            QVERIFY(number);
            // The row number is bold and counts from 1.
            QCOMPARE(number->text(), QStringLiteral("<b>%1</b>").arg(r + 1));
            QFrame *f = frame(page, r);
            QVERIFY(f);
            QCOMPARE(f->frameShape(), QFrame::Box);
            QCOMPARE(f->frameShadow(), QFrame::Sunken);
            QVERIFY(!lists(page, r).contains(nullptr));
            QVERIFY(!values(page, r).contains(nullptr));
            // Exactly four lists are direct children of the frame: two sensor lists and two
            // condition lists.
            QCOMPARE(f->findChildren<QComboBox *>(QString(), Qt::FindDirectChildrenOnly).size(), 4);
            QVERIFY(f->findChild<QPushButton *>());
            QVERIFY(f->layout());
        }
        // The editors stay behind without controls of their own.
        for (scenario_widget *e : editors) {
            // The editor objects stay parented to page.widgets, with no layout and no child
            // widgets.
            QCOMPARE(e->parent(), &page.widgets);
            QVERIFY(!e->layout());
            QVERIFY(e->findChildren<QWidget *>().isEmpty());
        }
    }

    void noScenarios()
    {
        System.counts.scenarioCount = 0;
        Page page;
        build(page, 0);
        QCOMPARE(page.view.model()->rowCount(), 0);
        QVERIFY(page.widgets.findChildren<scenario_widget *>().isEmpty());
    }

    // English names in both lists, while item "Режим работы" stays Russian.
    void english()
    {
        model->setDevTypeAndLanguage(36, 1);
        // Record 7 gets sensor 109 in both halves, so both lists have a current sensor to compare.
        writeTrigger(7, 109, 3, 1, 1, 109, 4, 0);
        Page page;
        build(page, 1);
        const QList<QComboBox *> l = lists(page, 7);
        for (QComboBox *list : {l[0], l[1]}) {
            QCOMPARE(list->itemText(list->findData(11)), QStringLiteral("Режим работы"));
            QVERIFY(list->findText(QStringLiteral("Режим работы")) >= 0);
            int cyrillic = 0;
            for (int i = 0; i < list->count(); ++i) {
                // Counts items containing Cyrillic letters, skipping id 11. Any English build
                // should show none.
                if (list->itemData(i).toInt() != 11 && list->itemText(i).contains(QRegularExpression("[А-Яа-я]")))
                    ++cyrillic;
            }
            QCOMPARE(cyrillic, 0);
        }
        Page russian;
        model->setDevTypeAndLanguage(36, 0);
        build(russian, 0);
        const QList<QComboBox *> r = lists(russian, 7);
        // Both languages list the same ids in the same order, and both select the same sensors.
        // Only the text differs.
        QCOMPARE(r[0]->count(), l[0]->count());
        for (int i = 0; i < r[0]->count(); ++i)
            QCOMPARE(r[0]->itemData(i), l[0]->itemData(i));
        QCOMPARE(l[0]->currentData(), r[0]->currentData());
        QCOMPARE(l[1]->currentData(), r[1]->currentData());
        QVERIFY(l[0]->currentText() != r[0]->currentText());
    }

    // The window's signal reloads every row from the block.
    void reloadEveryRow()
    {
        Page page;
        build(page, 0);
        const QList<QComboBox *> first = lists(page, 0);
        QVector<int> offered;
        // Gathers up to 25 offered u8 sensors from row 0's first list.
        for (int i = 0; i < first[0]->count() && offered.size() < 25; ++i) {
            uint8_t type = 0;
            const int id = first[0]->itemData(i).toInt();
            if (id && System.Get_sensor_info_rus(uint16_t(id), nullptr, nullptr, &type) && type == SENS_U8)
                offered << id;
        }
        QVERIFY(offered.size() > 3);
        for (int n = 0; n < 25; ++n)
            writeTrigger(n, uint16_t(offered[n % offered.size()]), float(n), 3, 0, 0, 0, 0);
        // Emits the window's signal that the editors reload from.
        emit page.window.update_set_views();
        for (int n = 0; n < 25; ++n) {
            QCOMPARE(lists(page, n)[0]->currentData().toInt(), offered[n % offered.size()]);
            QCOMPARE(lists(page, n)[2]->currentData().toInt(), 3);
            QCOMPARE(values(page, n)[0]->value(), double(n));
        }
    }

    // Records as the editors write them come out of building and reloading, in either language, unchanged.
    void validRecordsIdempotent()
    {
        std::vector<uint16_t> ids;
        std::vector<uint8_t> types;
        {
            std::unique_ptr<scenario_widget> probe(new scenario_widget(&mutex, &System, model, 0, 0));
            const auto l = probe->findChildren<QComboBox *>(QString(), Qt::FindDirectChildrenOnly);
            for (int i = 0; i < l[0]->count(); ++i) {
                uint8_t type = 0;
                const uint16_t id = uint16_t(l[0]->itemData(i).toUInt());
                if (id && System.Get_sensor_info_rus(id, nullptr, nullptr, &type) && type != SENS_STRING) {
                    ids.push_back(id);
                    types.push_back(type);
                }
            }
        }
        QVERIFY(ids.size() > 50);
        // Flag sensors get 1, inside their 0 to 1 range. Others get n times 1.25, for example n =
        // 3 gives 3.75. The largest is 30, which has an exact float and needs at most two
        // decimals.
        auto valueFor = [&](size_t k, int n) { return types[k] == SENS_BOOL ? 1.0f : float(n) * 1.25f; };
        for (int n = 0; n < 25; ++n) {
            // Different strides spread the picks over the id list, for example n = 1 gives indexes
            // 13 and 34 modulo the list size.
            const size_t a = size_t(n * 13) % ids.size();
            const size_t b = size_t(n * 29 + 5) % ids.size();
            // Odd records tick И with a second sensor. Even ones leave the second half empty.
            // Conditions n % 4 cover all four.
            if (n % 2)
                writeTrigger(n, ids[a], valueFor(a, n), uint8_t(n % 4), 1, ids[b], valueFor(b, n + 1),
                             uint8_t((n + 1) % 4));
            else
                writeTrigger(n, ids[a], valueFor(a, n), uint8_t(n % 4), 0, 0, 0, 0);
            // Values of "Изменились" are kept as well, while their box is cleared.
            for (int k = 15; k < 50; ++k)
                System.settings.scenarios[n][k] = uint8_t(n + k);
        }
        // An image of the whole settings before any page exists. It must match after the build and
        // after the reload, in both languages.
        const QByteArray image = SettingsImage::build(System);
        for (uint8_t language : {uint8_t(0), uint8_t(1)}) {
            model->setDevTypeAndLanguage(36, language);
            Page page;
            build(page, language);
            QCOMPARE(SettingsImage::build(System).toHex(), image.toHex());
            emit page.window.update_set_views();
            QCOMPARE(SettingsImage::build(System).toHex(), image.toHex());
        }
    }
};

QTEST_MAIN(TstScenarioSettingsPage)
#include "tst_scenariosettingspage.moc"
