// The sensor list state view through a small derived view of five groups:
// its grid, row names, unknown ids, shared records, refreshes by group and
// raw texts bounded by their record.
#include "state/basestatewidget.h"

#include "cbaseviewaproach.h"
#include "csystem.h"
#include "csystemdataobj.h"
#include "sensdatatype.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMutex>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// The dictionary's records, plus test records over buffers of the test's own.
class TestData : public CSystemDataObj {
public:
    // Looks an id up in extra first: a hit sets ok and copies the test record, whose storage
    // points at the test's own buffer. Any other id goes to the base lookup, so dictionary ids and
    // unknown ids behave as the base decides.
    void getSensData(uint16_t id, bool &ok, SensInfo_t &record) const override
    {
        const auto it = extra.constFind(id);
        if (it == extra.constEnd()) {
            CSystemDataObj::getSensData(id, ok, record);
            return;
        }
        ok = true;
        record = *it;
    }
    // Test records keyed by id that take precedence over the dictionary; initTestCase puts the
    // short text record here under ShortTextId.
    QMap<uint16_t, SensInfo_t> extra;
};

// Writes its name text and the number of records it was given, and notes
// whether the data mutex was held while it read them.
class CountingPresenter : public CBaseViewAproach {
public:
    // The mutex is only borrowed; the tests pass the same mutex that the view gets.
    explicit CountingPresenter(QMutex *mutex)
        : m_mutex(mutex)
    {
    }
    // The second list is ignored. A tryLock that succeeds means nobody held the mutex during the
    // call. A non-recursive QMutex also refuses a thread that already holds it, so calledUnlocked
    // stays false whenever the view calls under the lock. For rows {UptimeId, DevTypeId} the texts
    // are "2 records" and the two dictionary names joined as uptime+devtype, in the row's order.
    void getValueText(const QList<const SensInfo_t *> &values, const QList<const SensInfo_t *> &,
                      QString &valueText, QString &nameText) override
    {
        ++calls;
        if (m_mutex->tryLock()) {
            m_mutex->unlock();
            calledUnlocked = true;
        }
        QStringList ids;
        for (const SensInfo_t *v : values)
            ids << v->name;
        valueText = QStringLiteral("%1 records").arg(values.size());
        nameText = ids.join(QLatin1Char('+'));
    }
    // Expected to stay 0 after refreshes for other groups and to be exactly 1 after one
    // StateSystem refresh, since only group D's first row uses this presenter.
    int calls = 0;
    bool calledUnlocked = false;

private:
    QMutex *m_mutex;
};

// Constructed with StateSystem, so in these tests only dataChanged(StateSystem) refreshes it. The
// constructor body calls buildViews itself: by then m_declared is initialised and the object is a
// DeclaredView, so the virtual call reaches the override below.
class DeclaredView : public BaseStateWidget {
public:
    DeclaredView(QMutex *mutex, IObjDataExchange *data, QVector<SensViewGroup_t> declared)
        : BaseStateWidget(mutex, data, StateSystem, nullptr)
        , m_declared(std::move(declared))
    {
        buildViews(m_groups);
        buildLayout();
    }
    // Replaces whatever the vector holds with a copy of the declared groups; buildLayout then
    // fills in their boxes, layouts, labels and value maps.
    void buildViews(QVector<SensViewGroup_t> &groups) override { groups = m_declared; }
    // Gives the tests the built groups, so they can read labels, boxes, layouts and per-group
    // records.
    const QVector<SensViewGroup_t> &groups() const { return m_groups; }

private:
    QVector<SensViewGroup_t> m_declared;
};

// With the defaults the row has an empty name and no presenter, which makes it a raw row whose
// name comes from its first id.
SensViewRow_t row(QList<uint16_t> ids, const QString &name = QString(), CBaseViewAproach *presenter = nullptr)
{
    SensViewRow_t r;
    r.ids = ids;
    r.name = name;
    r.presenter = presenter;
    return r;
}

SensViewGroup_t group(const QString &title, QVector<SensViewRow_t> rows)
{
    SensViewGroup_t g;
    g.title = title;
    g.rows = rows;
    return g;
}

// Holds every critical message; any other type goes on to the handler that was installed before
// capture, kept in testLogger.
QStringList criticals;
QtMessageHandler testLogger = nullptr;
void capture(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtCriticalMsg)
        criticals << text;
    else if (testLogger)
        testLogger(type, context, text);
}

const uint16_t DevTypeId = 1;
const uint16_t UptimeId = 9;
// Test text record: six bytes in the buffer, the record says four.
const uint16_t ShortTextId = 60000;
// Used as an id that neither extra nor, as the tests expect, the dictionary knows; it appears in
// the expected critical line.
const uint16_t UnknownId = 61000;
// The critical line each StateSystem refresh logs once for group E's row with no ids.
const QString EmptyListLine = QStringLiteral("size of sensors list must be no menee :) 1");

} // namespace

class TstBaseStateWidget : public QObject {
    Q_OBJECT
private slots:
    // Gives the view a raw text record over buffer that claims 4 of its 6 characters, then fetches
    // the uptime sensor's storage pointer into uptime. setUptime then writes the very bytes the
    // view reads, which is why refreshes show 4242 and 7.
    void initTestCase()
    {
        data.setDevTypeAndLanguage(55, 0);
        SensInfo_t text;
        text.storage = reinterpret_cast<uint8_t *>(buffer);
        text.size = 4;
        text.dataType = SENS_STRING;
        text.name = QStringLiteral("Short text");
        data.extra.insert(ShortTextId, text);
        QCOMPARE(System.Get_sensor_info_rus(UptimeId, nullptr, &uptime, nullptr, nullptr), uint8_t(4));
    }

    // A – C – E in the left column, B and D in the right one.
    void init()
    {
        // Uptime is zeroed before the build so each test starts from the same stored value.
        setUptime(0);
        presenter.reset(new CountingPresenter(&mutex));
        criticals.clear();
        // Installed before the view is built so that the build's critical lines are caught; the
        // returned previous handler is kept so that cleanup can restore it.
        testLogger = qInstallMessageHandler(capture);
        view.reset(new DeclaredView(
            &mutex, &data,
            {group("A", {row({DevTypeId}), row({UptimeId}, "Uptime"), row({UptimeId})}),
             group("B", {row({UnknownId}), row({UnknownId, UptimeId}, "", presenter.get())}),
             group("C", {row({ShortTextId})}),
             group("D", {row({UptimeId, DevTypeId}, "", presenter.get()), row({UnknownId}, "Gone")}),
             group("E", {row({})})}));
        // Build messages are moved aside so that a test's criticals list holds only what its own
        // refreshes log.
        buildCriticals = criticals;
        criticals.clear();
    }

    void cleanup()
    {
        // The view is destroyed before the presenter that its rows point to, and uptime is reset
        // because its storage outlives each test.
        qInstallMessageHandler(testLogger);
        view.reset();
        presenter.reset();
        setUptime(0);
    }

    void gridOfTwoColumns()
    {
        auto *grid = qobject_cast<QGridLayout *>(view->layout());
        QVERIFY(grid);
        // Group i lands at grid row i / 2, column i % 2: E, the fifth group (i = 4), goes to (2,
        // 0).
        const QList<QPair<int, int>> positions{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}};
        for (int i = 0; i < positions.size(); ++i) {
            int r = -1, c = -1, rs = 0, cs = 0;
            grid->getItemPosition(grid->indexOf(box(i)), &r, &c, &rs, &cs);
            QCOMPARE(qMakePair(r, c), positions[i]);
            QCOMPARE(box(i)->title(), QString(QChar('A' + i)));
        }
        // "---" is what every value label shows before any refresh.
        for (const SensViewGroup_t &each : view->groups()) {
            for (const SensViewRow_t &r : each.rows)
                QCOMPARE(r.valueLabel->text(), QStringLiteral("---"));
        }
    }

    // An empty row name falls back to the first id's dictionary name plus ":". An unknown or
    // missing first id leaves just ":", and an own name is kept even when its id is unknown.
    void rowNames_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::newRow("empty: first id's name") << 0 << 0 << dictionaryName(DevTypeId) + ":";
        QTest::newRow("own name") << 0 << 1 << "Uptime:";
        QTest::newRow("empty, same id again") << 0 << 2 << dictionaryName(UptimeId) + ":";
        QTest::newRow("empty, unknown id") << 1 << 0 << ":";
        QTest::newRow("empty, unknown first of two") << 1 << 1 << ":";
        QTest::newRow("test record") << 2 << 0 << "Short text:";
        QTest::newRow("own name, unknown id") << 3 << 1 << "Gone:";
        QTest::newRow("no ids") << 4 << 0 << ":";
    }

    void rowNames()
    {
        QFETCH(int, group);
        QFETCH(int, row);
        QFETCH(QString, name);
        // Without a non-empty uptime name, the "same id again" row would equal ":" and the check
        // could not tell the fallback from an unknown id.
        QVERIFY(!dictionaryName(UptimeId).isEmpty());
        QCOMPARE(view->groups()[group].rows[row].nameLabel->text(), name);
    }

    // One line per occurrence, and the build went on past them.
    void unknownIdsLoggedPerOccurrence()
    {
        // UnknownId occurs three times in the rows (B row 0, B row 1, D row 1), and each
        // occurrence logs one line, even twice within group B.
        const QString unknown = QStringLiteral("Ошибка! Указанный ID = 61000 Датчика не был найден");
        QCOMPARE(buildCriticals, (QStringList{unknown, unknown, unknown}));
        QCOMPARE(view->groups()[3].box->title(), QStringLiteral("D"));
    }

    // Rows of one group that show the same id hold one record.
    void recordsPerGroup()
    {
        // QMap keys come out ascending, so DevTypeId (1) precedes UptimeId (9) whatever the row
        // order. Group B holds only UptimeId because unknown ids get no record, and group E holds
        // nothing.
        const auto &g = view->groups();
        QCOMPARE(g[0].values.keys(), (QList<uint16_t>{DevTypeId, UptimeId}));
        QCOMPARE(g[1].values.keys(), (QList<uint16_t>{UptimeId}));
        QCOMPARE(g[3].values.keys(), (QList<uint16_t>{DevTypeId, UptimeId}));
        QVERIFY(g[4].values.isEmpty());
    }

    void otherGroupChangesNothing()
    {
        // The view is built for StateSystem, so refreshes for StateNavigation and StateRadioTags
        // leave every label at "---", make no presenter call and log nothing.
        setUptime(4242);
        view->dataChanged(StateNavigation);
        view->dataChanged(StateRadioTags);
        for (const SensViewGroup_t &each : view->groups()) {
            for (const SensViewRow_t &r : each.rows)
                QCOMPARE(r.valueLabel->text(), QStringLiteral("---"));
        }
        QCOMPARE(presenter->calls, 0);
        QVERIFY(criticals.isEmpty());
    }

    void refreshTexts()
    {
        // Rows 1 and 2 of group A share one record, so both show 4242. Row 0 shows the first
        // storage byte of the device type record as a number.
        setUptime(4242);
        view->dataChanged(StateSystem);
        const auto &g = view->groups();
        QCOMPARE(g[0].rows[1].valueLabel->text(), QStringLiteral("4242"));
        QCOMPARE(g[0].rows[2].valueLabel->text(), QStringLiteral("4242"));
        QCOMPARE(g[0].rows[0].valueLabel->text(), QString::number(*dictionaryRecord(DevTypeId).storage));
        // An unknown first id: the raw row is emptied, the presenter row keeps its texts.
        QCOMPARE(g[1].rows[0].valueLabel->text(), QString());
        // Group B's presenter row keeps both of its build-time texts because its first id is
        // unknown.
        QCOMPARE(g[1].rows[1].valueLabel->text(), QStringLiteral("---"));
        QCOMPARE(g[1].rows[1].nameLabel->text(), QStringLiteral(":"));
        // The raw row's value is emptied, but the name label keeps its own name "Gone".
        QCOMPARE(g[3].rows[1].valueLabel->text(), QString());
        QCOMPARE(g[3].rows[1].nameLabel->text(), QStringLiteral("Gone:"));
        // The presenter gets the records in the row's order, under the mutex, and may name the row.
        QCOMPARE(g[3].rows[0].valueLabel->text(), QStringLiteral("2 records"));
        // The name order follows the row (uptime, then device type), not the ascending key order
        // of the group's records.
        QCOMPARE(g[3].rows[0].nameLabel->text(), dictionaryName(UptimeId) + "+" + dictionaryName(DevTypeId));
        QCOMPARE(presenter->calls, 1);
        QVERIFY(!presenter->calledUnlocked);
        // A raw text stops at its record's size.
        QCOMPARE(g[2].rows[0].valueLabel->text(), QStringLiteral("ABCD"));
        // The row with no ids gets an empty value and logs EmptyListLine once.
        QCOMPARE(g[4].rows[0].valueLabel->text(), QString());
        QCOMPARE(criticals, QStringList{EmptyListLine});

        // The next refresh reads the values anew.
        setUptime(7);
        // The second refresh logs EmptyListLine again, so criticals grows to two identical lines.
        view->dataChanged(StateSystem);
        QCOMPARE(g[0].rows[1].valueLabel->text(), QStringLiteral("7"));
        QCOMPARE(g[0].rows[2].valueLabel->text(), QStringLiteral("7"));
        QCOMPARE(criticals, (QStringList{EmptyListLine, EmptyListLine}));
    }

    void refreshAddsNoLayoutItems()
    {
        // Per-group item counts are taken before three refreshes with uptime 1, 2 and 3. A has 3
        // rows plus the stretch, giving 4; B and D give 3; C and E give 2.
        QList<int> before;
        for (const SensViewGroup_t &each : view->groups())
            before << each.layout->count();
        const int gridItems = view->layout()->count();
        for (uint32_t v = 1; v <= 3; ++v) {
            setUptime(v);
            view->dataChanged(StateSystem);
        }
        QList<int> after;
        for (const SensViewGroup_t &each : view->groups())
            after << each.layout->count();
        QCOMPARE(after, before);
        // The rows, then the stretch.
        QCOMPARE(before, (QList<int>{4, 3, 2, 3, 2}));
        // The grid keeps its five group boxes; refreshing adds nothing to it.
        QCOMPARE(view->layout()->count(), gridItems);
    }

private:
    QGroupBox *box(int i) const { return view->groups()[i].box; }
    // Copies the four bytes of v in host byte order into the uptime sensor's storage.
    void setUptime(uint32_t v) { std::memcpy(uptime, &v, sizeof v); }
    // Goes through data.getSensData, so ids in extra resolve too; ok is not checked.
    SensInfo_t dictionaryRecord(uint16_t id) const
    {
        SensInfo_t record;
        bool ok = false;
        data.getSensData(id, ok, record);
        return record;
    }
    QString dictionaryName(uint16_t id) const { return dictionaryRecord(id).name; }

    TestData data;
    // Shared by the view and the presenter; the presenter probes it to see whether the view held
    // it.
    QMutex mutex;
    std::unique_ptr<CountingPresenter> presenter;
    std::unique_ptr<DeclaredView> view;
    QStringList buildCriticals;
    // Stays null until initTestCase points it into the uptime record's storage.
    uint8_t *uptime = nullptr;
    // Seven bytes: six characters and the terminator. The test record's size of 4 limits the shown
    // text to "ABCD".
    char buffer[7] = "ABCDEF";
};

QTEST_MAIN(TstBaseStateWidget)
#include "tst_basestatewidget.moc"
