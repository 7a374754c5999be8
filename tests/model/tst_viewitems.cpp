// View items: what the two builders put into the data object, read back through
// the exchange interface, and that a data object only rebuilt keeps them empty.
#include "cmainviewaproach.h"
#include "csystemdataobj.h"
#include "devicetypetable.h"
#include "logcapture.h"
#include "multifuncviewaproach.h"

#include <QtTest>

namespace {

// One expected item: first state id, group path, name ("" = the record's), unit, presenter class.
struct Expected {
    int id;
    QStringList path;
    QString name;
    QString unit;
    QString presenter;
};

const QString io = QStringLiteral("Входы/выходы");

// Builds the items in the exact order the data object lists them, because the test compares them
// index by index. Only the first four groups depend on the device type. For the ZK-25 row, 4+4+1+4
// gives 13 counted items, plus 29 fixed ones, for 42 in all.
QList<Expected> expectedItems(int multifunc, int digitalOut, int freqOut, int fuel)
{
    QList<Expected> e;
    // The ids start at the offset plus one, so the first multifunction input is 1001 and the
    // fourth is 1004.
    for (int n = 1; n <= multifunc; ++n)
        e << Expected {1000 + n, {io, "Мультифункциональные входы"}, QString("Мультифункциональный вход %1").arg(n),
                       "", "MultifuncInputViewAproach"};
    for (int n = 1; n <= digitalOut; ++n)
        e << Expected {1060 + n, {io, "Цифровые выходы"}, QString("Цифровой выход %1").arg(n), "",
                       "MultifuncOutputViewAproach"};
    for (int n = 1; n <= freqOut; ++n)
        e << Expected {1120 + n, {io, "Частотные выходы"}, QString("Частотный выход %1").arg(n), "Гц", ""};
    for (int n = 1; n <= fuel; ++n)
        e << Expected {1140 + n, {io, "Датчики уровня топлива"}, QString("Датчик уровня топлива %1").arg(n),
                       "польз. код", ""};
    // 1259 sits between the fuel sensors and the 1-Wire sensors, and moving it would shift every
    // later index.
    e << Expected {1259, {io}, "", "", ""};
    for (int id = 1181; id <= 1190; ++id)
        e << Expected {id, {io, "Датчики температуры 1-Wire"}, "", "°C", ""};
    for (int id : {1201, 1202})
        e << Expected {id, {io, "Датчики вскрытия корпуса"}, "", "", "CMainViewAproachBool"};
    e << Expected {1241, {io}, "", "", "CMainViewAproachBool"};
    for (int id : {1243, 1244, 1245})
        e << Expected {id, {io, "Оси акселерометра"}, "", "g", ""};
    e << Expected {1246, {io}, "", "", ""};
    for (int id : {1247, 1248, 1249})
        e << Expected {id, {io}, "", "", "CMainViewAproachBool"};
    e << Expected {1250, {io}, "", "°C", ""};
    e << Expected {1251, {io}, "", "", "CMainViewAproachBool"};
    for (int id : {1252, 1253, 1255})
        e << Expected {id, {io}, "", "В", ""};
    e << Expected {1256, {io}, "", "", "CMainViewAproachBool"};
    e << Expected {1257, {io}, "", "", ""};
    e << Expected {1258, {io}, "", "ч", ""};
    return e;
}

// Asks for index 0, 1, 2 and so on, and stops at the first index the exchange reports as not ok.
// The count returned is therefore that first failing index.
QList<SensViewItem_t> readItems(const IObjDataExchange &exchange)
{
    QList<SensViewItem_t> items;
    for (uint16_t i = 0;; ++i) {
        bool ok = false;
        SensViewItem_t item;
        exchange.getSettingsGroup(i, ok, item);
        if (!ok)
            return items;
        items << item;
    }
}

} // namespace

class TstViewItems : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a device type code and that type's counts of multifunction inputs, digital
    // outputs, frequency outputs and fuel sensors.
    void items_data()
    {
        QTest::addColumn<int>("devType");
        QTest::addColumn<int>("multifunc");
        QTest::addColumn<int>("digitalOut");
        QTest::addColumn<int>("freqOut");
        QTest::addColumn<int>("fuel");
        QTest::newRow("ZK-25") << 50 << 4 << 4 << 1 << 4;
        QTest::newRow("ZK-24") << 36 << 2 << 2 << 1 << 4;
    }

    void items()
    {
        QFETCH(int, devType);
        QFETCH(int, multifunc);
        QFETCH(int, digitalOut);
        QFETCH(int, freqOut);
        QFETCH(int, fuel);

        CSystemDataObj obj;
        obj.setDevTypeAndLanguage(uint8_t(devType), 0);
        // The capture starts after the type is set, so only messages from building the views and
        // the group index must be absent.
        LogCapture log;
        obj.fillSensViews();
        obj.buildViewGroupIndex();
        QCOMPARE(log.lines, QStringList());

        const QList<Expected> expected = expectedItems(multifunc, digitalOut, freqOut, fuel);
        const QList<SensViewItem_t> items = readItems(obj);
        QCOMPARE(items.size(), expected.size());
        for (int i = 0; i < items.size(); ++i) {
            const SensViewItem_t &item = items.at(i);
            const Expected &e = expected.at(i);
            const QByteArray where = QByteArray::number(i) + " id " + QByteArray::number(e.id);
            // The emptiness check comes first, so first() is never reached on an empty list.
            QVERIFY2(!item.sensIds.isEmpty() && item.sensIds.first() == e.id, where);
            QVERIFY2(item.groupPath == e.path, where + ": " + item.groupPath.join('/').toUtf8());
            bool ok = false;
            SensInfo_t record;
            // Every item's first id must have a state record, even where the expected name is
            // given explicitly.
            obj.getSensData(uint16_t(e.id), ok, record);
            QVERIFY2(ok, where);
            // An empty expected name means the item must carry the record's own name, which itself
            // must not be empty.
            const QString name = e.name.isEmpty() ? record.name : e.name;
            QVERIFY2(!name.isEmpty() && item.name == name, where + ": " + item.name.toUtf8());
            QVERIFY2(item.unit == e.unit, where + ": " + item.unit.toUtf8());
            // A missing presenter becomes an empty class name, which matches the "" entries in the
            // expectations.
            const QString presenter = item.presenter ? item.presenter->metaObject()->className() : QString();
            QVERIFY2(presenter == e.presenter, where + ": " + presenter.toUtf8());
            // Presenters are parented to the data object, so they are deleted along with it.
            if (item.presenter)
                QVERIFY2(item.presenter->parent() == &obj, where);
        }
    }

    // The details of single items: the multifunction ids, settings and channels,
    // the output value entries and the two texts of the flag presenters.
    void itemDetails()
    {
        CSystemDataObj obj;
        obj.setDevTypeAndLanguage(50, 0);
        obj.fillSensViews();
        const QList<SensViewItem_t> items = readItems(obj);
        QCOMPARE(items.size(), 42);

        // Index 1 is the second multifunction input. Its ids step from 1002 by 40, 40 and 20, it
        // reads setting 3371 at zero-based index 1, and its presenter has channel 2.
        const SensViewItem_t &input2 = items.at(1);
        QCOMPARE(input2.sensIds, (QList<uint16_t> {1002, 1042, 1082, 1102}));
        QCOMPARE(input2.settings, (QList<QPair<uint16_t, uint16_t>> {{3371, 1}}));
        QCOMPARE(qobject_cast<MultifuncInputViewAproach *>(input2.presenter)->channelNumber, uint8_t(2));

        // Indexes 0 to 3 are the four inputs, so index 6 is the third digital output, with id
        // 1063.
        const SensViewItem_t &output3 = items.at(6);
        QCOMPARE(output3.sensIds, QList<uint16_t> {1063});
        QCOMPARE(output3.settings, (QList<QPair<uint16_t, uint16_t>> {{3353, 0}}));
        QCOMPARE(output3.values.size(), 2);
        QCOMPARE(output3.values.at(0).value, QByteArray(1, '\x01'));
        QCOMPARE(output3.values.at(0).text, QStringLiteral("Вкл."));
        QCOMPARE(output3.values.at(1).value, QByteArray(1, '\x00'));
        QCOMPARE(output3.values.at(1).text, QStringLiteral("Выкл."));
        QCOMPARE(output3.values.at(1).sensId, uint16_t(1063));
        QCOMPARE(qobject_cast<MultifuncOutputViewAproach *>(output3.presenter)->channelNumber, uint8_t(3));

        // Index 8 is the single frequency output, and it reads the same setting entry as the
        // digital outputs.
        QCOMPARE(items.at(8).settings, (QList<QPair<uint16_t, uint16_t>> {{3353, 0}}));

        // Finds the first item whose first id matches. If there is no such item, or its presenter
        // is not a flag presenter, the result is an empty list, so the comparison fails.
        const auto flagTexts = [&](int id) {
            for (const SensViewItem_t &item : items) {
                if (item.sensIds.first() == id) {
                    auto *p = qobject_cast<CMainViewAproachBool *>(item.presenter);
                    return p ? QStringList {p->textIfZero, p->textIfNonZero} : QStringList();
                }
            }
            return QStringList();
        };
        QCOMPARE(flagTexts(1201), (QStringList {"Корпус вскрыт!", "Корпус закрыт"}));
        QCOMPARE(flagTexts(1241), (QStringList {"Выкл.", "Вкл."}));
        QCOMPARE(flagTexts(1247), (QStringList {"Норма", "Авария"}));
        QCOMPARE(flagTexts(1248), (QStringList {"Норма", "Эвакуация"}));
        QCOMPARE(flagTexts(1249), (QStringList {"Стоянка", "Движение"}));
        QCOMPARE(flagTexts(1251), (QStringList {"Норма", "Тревога"}));
        QCOMPARE(flagTexts(1256), (QStringList {"Не пройдена", "Пройдена"}));

        // Per expectedItems, the last item is 1258, whose single value entry carries no bytes.
        const SensViewItem_t &motohours = items.last();
        QCOMPARE(motohours.values.size(), 1);
        QCOMPARE(motohours.values.at(0).sensId, uint16_t(1258));
        QVERIFY(motohours.values.at(0).value.isEmpty());
        QCOMPARE(motohours.values.at(0).text, QStringLiteral("Сбросить"));
    }

    void noCriticalForAnyDeviceType()
    {
        // One object is reused for every type, so each build also starts from the previous type's
        // views.
        CSystemDataObj obj;
        for (const DeviceTypeEntry_t &type : DeviceTypeTable) {
            obj.setDevTypeAndLanguage(uint8_t(type.id), 0);
            LogCapture log;
            obj.fillSensViews();
            obj.buildViewGroupIndex();
            QVERIFY2(log.lines.isEmpty(), qPrintable(type.name + ": " + log.lines.join('\n')));
        }
    }

    void groupIndex()
    {
        CSystemDataObj obj;
        obj.setDevTypeAndLanguage(50, 0);
        obj.fillSensViews();
        obj.buildViewGroupIndex();
        const QList<SensViewItem_t> items = readItems(obj);

        // Group lookups return item indexes, not state ids, so the root group lists 0 to 41.
        QList<uint16_t> all;
        for (int i = 0; i < items.size(); ++i)
            all << uint16_t(i);
        QList<uint16_t> ids;
        obj.getGroupSensIds({io}, ids);
        QCOMPARE(ids, all);
        obj.getGroupSensIds({io, "Цифровые выходы"}, ids);
        // Indexes 4 to 7 follow the four multifunction inputs.
        QCOMPARE(ids, (QList<uint16_t> {4, 5, 6, 7}));
        obj.getGroupSensIds({io, "Датчики вскрытия корпуса"}, ids);
        // The case sensors come after 0–3 inputs, 4–7 outputs, 8 frequency output, 9–12 fuel
        // sensors, 13 for 1259 and 14–23 for the ten 1-Wire sensors.
        QCOMPARE(ids, (QList<uint16_t> {24, 25}));
        // A path must start at the root group, so a subgroup name on its own finds nothing.
        obj.getGroupSensIds({"Цифровые выходы"}, ids);
        QVERIFY(ids.isEmpty());
    }

    void rebuildReplacesPresenters()
    {
        CSystemDataObj obj;
        obj.setDevTypeAndLanguage(50, 0);
        const int bare = obj.children().size();
        obj.fillSensViews();
        const int built = obj.children().size();
        QVERIFY(built > bare);
        obj.fillSensViews();
        // An equal child count after the second build shows the old presenters were removed, not
        // kept alongside the new ones.
        QCOMPARE(obj.children().size(), built);
        QCOMPARE(readItems(obj).size(), 42);
        obj.setDevTypeAndLanguage(36, 0);
        obj.fillSensViews();
        obj.buildViewGroupIndex();
        // Type 36 has 2+2+1+4 counted items plus the 29 fixed ones, giving 38.
        QCOMPARE(readItems(obj).size(), 38);
        QList<uint16_t> ids;
        obj.getGroupSensIds({io, "Цифровые выходы"}, ids);
        // With only two inputs, the digital outputs move to indexes 2 and 3.
        QCOMPARE(ids, (QList<uint16_t> {2, 3}));
    }

    void onlyRebuiltStaysEmpty()
    {
        CSystemDataObj obj;
        obj.setDevTypeAndLanguage(50, 0);
        // Setting the type again without building leaves no items, no group ids and no presenters
        // from the earlier type.
        obj.setDevTypeAndLanguage(36, 1);
        // ok starts true, so the test can see the call turn it false.
        bool ok = true;
        SensViewItem_t item;
        obj.getSettingsGroup(0, ok, item);
        QVERIFY(!ok);
        // The list starts non-empty to show that the lookup replaces its contents rather than
        // appending.
        QList<uint16_t> ids {1, 2};
        obj.getGroupSensIds({io}, ids);
        QVERIFY(ids.isEmpty());
        QVERIFY(obj.findChildren<CBaseViewAproach *>().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstViewItems)
#include "tst_viewitems.moc"
