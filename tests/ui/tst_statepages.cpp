// The navigation, inputs and outputs, GSM network, CAN and expansion block state pages, each built on its own
// per device profile and with counts set in the block: rows, cells, values and command buttons.
#include "csystemdataobj.h"
#include "pagefixture.h"
#include "state/canstatepage.h"
#include "state/extblockstatepage.h"
#include "state/gsmstatepage.h"
#include "state/iostatepage.h"
#include "state/navstatepage.h"
#include "state/state_item.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QMutex>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTextCodec>
#include <QTreeView>
#include <QtTest>

#include <cstring>
#include <functional>
#include <tuple>

// Stands in for the command handler: records which slot each click reached.
class FakeHandler : public QObject {
    Q_OBJECT
public:
    // Slot names reached, appended in call order. clickAll clears the list before each click so
    // every entry belongs to one click.
    QStringList calls;

public slots:
// Each use defines a slot that appends its own name through the # stringizing operator. The macro
// is undefined after the list.
#define REC(name)                                                                                                     \
    void name() { calls << QStringLiteral(#name); }
    // The list covers the three counter resets, four traffic resets, twelve set and reset pairs
    // for the device's outputs and fifteen for the expansion block, the largest counts the tests
    // build.
    REC(on_reset_odo)
    REC(on_reset_tripcounter)
    REC(on_reset_motohours)
    REC(on_reset_traffic1)
    REC(on_reset_traffic2)
    REC(on_reset_traffic3)
    REC(on_reset_traffic4)
    REC(on_set_digital_output_1)
    REC(on_set_digital_output_2)
    REC(on_set_digital_output_3)
    REC(on_set_digital_output_4)
    REC(on_set_digital_output_5)
    REC(on_set_digital_output_6)
    REC(on_set_digital_output_7)
    REC(on_set_digital_output_8)
    REC(on_set_digital_output_9)
    REC(on_set_digital_output_10)
    REC(on_set_digital_output_11)
    REC(on_set_digital_output_12)
    REC(on_reset_digital_output_1)
    REC(on_reset_digital_output_2)
    REC(on_reset_digital_output_3)
    REC(on_reset_digital_output_4)
    REC(on_reset_digital_output_5)
    REC(on_reset_digital_output_6)
    REC(on_reset_digital_output_7)
    REC(on_reset_digital_output_8)
    REC(on_reset_digital_output_9)
    REC(on_reset_digital_output_10)
    REC(on_reset_digital_output_11)
    REC(on_reset_digital_output_12)
    REC(on_set_ext_digital_output_1)
    REC(on_set_ext_digital_output_2)
    REC(on_set_ext_digital_output_3)
    REC(on_set_ext_digital_output_4)
    REC(on_set_ext_digital_output_5)
    REC(on_set_ext_digital_output_6)
    REC(on_set_ext_digital_output_7)
    REC(on_set_ext_digital_output_8)
    REC(on_set_ext_digital_output_9)
    REC(on_set_ext_digital_output_10)
    REC(on_set_ext_digital_output_11)
    REC(on_set_ext_digital_output_12)
    REC(on_set_ext_digital_output_13)
    REC(on_set_ext_digital_output_14)
    REC(on_set_ext_digital_output_15)
    REC(on_reset_ext_digital_output_1)
    REC(on_reset_ext_digital_output_2)
    REC(on_reset_ext_digital_output_3)
    REC(on_reset_ext_digital_output_4)
    REC(on_reset_ext_digital_output_5)
    REC(on_reset_ext_digital_output_6)
    REC(on_reset_ext_digital_output_7)
    REC(on_reset_ext_digital_output_8)
    REC(on_reset_ext_digital_output_9)
    REC(on_reset_ext_digital_output_10)
    REC(on_reset_ext_digital_output_11)
    REC(on_reset_ext_digital_output_12)
    REC(on_reset_ext_digital_output_13)
    REC(on_reset_ext_digital_output_14)
    REC(on_reset_ext_digital_output_15)
#undef REC
};

// Stands in for the main window's refresh signals.
class FakeWindow : public QObject {
    Q_OBJECT
signals:
    void state_updated();
    // Carries a changed range and roles in the shape of a model's dataChanged.
    void state_upd(QModelIndex tl, QModelIndex br, QVector<int> roles);
};

namespace {

using Titles = QStringList;

// Returns the column-0 display texts of the parent's rows in order, at the top level by default. A
// parent without rows gives an empty list.
QStringList childTitles(const QAbstractItemModel *m, const QModelIndex &parent = QModelIndex())
{
    QStringList titles;
    for (int r = 0; r < m->rowCount(parent); ++r)
        titles << m->index(r, 0, parent).data().toString();
    return titles;
}

// Returns the first row whose column-0 text equals the title, or an invalid index. In the cell
// lambdas, an invalid index gives row -1 and therefore invalid data, so a missing row fails the
// compare.
QModelIndex rowNamed(const QAbstractItemModel *m, const QString &title, const QModelIndex &parent = QModelIndex())
{
    for (int r = 0; r < m->rowCount(parent); ++r) {
        if (m->index(r, 0, parent).data().toString() == title)
            return m->index(r, 0, parent);
    }
    return QModelIndex();
}

// Appends the number and a colon with two spaces: numbered("Цифровой вход ", 3) gives "Цифровой
// вход 3:  ".
QString numbered(const QString &prefix, int n)
{
    return prefix + QString::number(n) + QStringLiteral(":  ");
}

// Gives the byte width of each number data type, the same widths State_item reads. Other types,
// such as text 5 and hex 6, give 0, so a comparison with a real storage size fails for them.
int numberWidth(uint8_t type)
{
    switch (type) {
    case 1:
    case 7:
        return 1;
    case 2:
        return 2;
    case 3:
    case 4:
        return 4;
    case 8:
        return 8;
    default:
        return 0;
    }
}

// Every value cell of the model, depth first.
QList<const State_item *> valueCells(const QStandardItemModel *m)
{
    // The recursive walk goes through a std::function so the lambda can call itself. It checks
    // every column of every row and descends only through the column-0 item. dynamic_cast drops
    // plain items, and cells with no bound value, such as titles, are skipped.
    QList<const State_item *> cells;
    std::function<void(const QStandardItem *)> walk = [&](const QStandardItem *parent) {
        for (int r = 0; r < parent->rowCount(); ++r) {
            for (int c = 0; c < parent->columnCount(); ++c) {
                const auto *cell = dynamic_cast<const State_item *>(parent->child(r, c));
                if (cell && cell->descr().value)
                    cells << cell;
            }
            if (parent->child(r, 0))
                walk(parent->child(r, 0));
        }
    };
    walk(m->invisibleRootItem());
    return cells;
}

} // namespace

// One CSystemDataObj serves every test. Each test picks a device profile, may overwrite counts,
// features and state in the global System, and then builds a page into a fresh Page.
class TstStatePages : public QObject {
    Q_OBJECT

    CSystemDataObj *model = nullptr;
    // The mutex is given to every page built. The connected byte's address must reach every bound
    // cell, as everyCellBoundAtTheMaximum checks.
    QMutex mutex;
    uint8_t connected = 0;
    // Every page context gets this codec as its name codec.
    QTextCodec *codec = QTextCodec::codecForName("Windows-1251");

    // Holds everything one build needs. The page's view, models and widgets come from PageHolders.
    // Buttons are kept in registration order, along with the fake receivers, the tabs added and
    // the context. The context points into the same Page, so prepare must run on the Page that is
    // then built.
    struct Page : PageHolders {
        QList<QAbstractButton *> registered;
        FakeHandler handler;
        FakeWindow window;
        // Tabs the page added: page, title, group.
        QList<std::tuple<QWidget *, QString, EStateType>> tabs;
        PageBuildContext ctx;

        // Returns the tree view inside the first added tab, or nullptr when the page added no tab.
        QTreeView *tabView() const
        {
            return tabs.isEmpty() ? nullptr : std::get<0>(tabs.first())->findChild<QTreeView *>();
        }
    };

    // Fills the Page's context. The language defaults to 0, the value the Russian rows use.
    void prepare(Page &page, uint8_t language = 0)
    {
        PageBuildContext &ctx = page.ctx;
        // This assignment replaces the whole context, so it has to come before the field overrides
        // below or they would be lost.
        ctx = page.context(&mutex);
        ctx.connected = &connected;
        ctx.handler = &page.handler;
        ctx.window = &page.window;
        // Both callbacks capture the Page by reference and record in call order, which is the
        // order clickAll and the index checks rely on.
        ctx.registerButton = [&page](QAbstractButton *b) { page.registered << b; };
        ctx.exchange = model;
        ctx.language = language;
        ctx.nameCodec = codec;
        ctx.addStateTab = [&page](QWidget *w, const QString &title, EStateType group) {
            page.tabs.append(std::make_tuple(w, title, group));
        };
    }

    // Clicks each registered button and returns the handler slots reached, in order.
    QStringList clickAll(Page &page)
    {
        // Each button yields the slots it reached. A slot reached during click() itself adds
        // "direct call" first, so the odometer button on a direct connection would give ["direct
        // call", "on_reset_odo"] and fail the compare.
        QStringList reached;
        for (QAbstractButton *b : page.registered) {
            page.handler.calls.clear();
            b->click();
            // Queued: nothing reaches the handler before the event loop runs.
            if (!page.handler.calls.isEmpty())
                reached << QStringLiteral("direct call");
            // Delivers the queued call, which is only then recorded.
            QCoreApplication::processEvents();
            reached << page.handler.calls;
        }
        return reached;
    }

    // Gives fifteen fixed rows in page order, then appends the jamming, spoofing and receiver rows
    // in that order. Callers pass the same flag for all three.
    QStringList navExpected(bool jamming, bool spoofing, bool receiver)
    {
        QStringList t{"Широта:", "Долгота:", "Скорость:", "Курс:", "Высота:", "HDOP:", "PDOP:", "VDOP:",
                      "Видимых спутников GPS:", "Видимых спутников ГЛОНАСС:", "Используемых спутников:",
                      "Одометр GPS:", "Датчик движения GPS:", "Счетчик поездок:", "Геозоны:"};
        if (jamming)
            t << "Датчик глушения GPS:";
        if (spoofing)
            t << "Датчик подмены GPS сигнала:";
        if (receiver)
            t << "Приёмник активен:";
        return t;
    }

private slots:
    // Created once and parented to the test object, so it lives through every test.
    void initTestCase() { model = new CSystemDataObj(this); }

    // The profile of a type afresh, also when the model was last switched to it.
    void profile(uint8_t type, uint8_t language = 0)
    {
        // Switches first to a different type (51 before 60, otherwise 60), so the second call
        // always changes the type and counts left in System by an earlier test are replaced.
        model->setDevTypeAndLanguage(type == 60 ? 51 : 60, language);
        model->setDevTypeAndLanguage(type, language);
    }

    // --------------------------------------------------------------- navigation

    void navigationPerProfile_data()
    {
        QTest::addColumn<int>("devType");
        // With -1, the profile's own geozone count stays. Both profiles show 50 geozones, and a
        // count of 60 is cut to 50 with a warning.
        QTest::addColumn<int>("geozones");   // -1: the profile's
        QTest::addColumn<int>("shownGeozones");
        QTest::addColumn<bool>("gpsSensors");
        QTest::newRow("36: no jamming, spoofing or receiver rows") << 36 << -1 << 50 << false;
        QTest::newRow("57: jamming, spoofing, receiver") << 57 << -1 << 50 << true;
        QTest::newRow("no geozones") << 36 << 0 << 0 << false;
        QTest::newRow("geozones past the parameters") << 57 << 60 << 50 << true;
    }

    void navigationPerProfile()
    {
        QFETCH(int, devType);
        QFETCH(int, geozones);
        QFETCH(int, shownGeozones);
        QFETCH(bool, gpsSensors);
        profile(uint8_t(devType), 0);
        // Written after profile() so it overrides the profile's value for this build only.
        if (geozones >= 0)
            System.counts.geozoneCount = uint8_t(geozones);
        // The expected warning is declared before build emits it. QtTest fails the row if a
        // declared message never arrives, and also if an undeclared warning appears.
        if (geozones > NavStatePage::MAX_GEOZONES)
            QTest::ignoreMessage(QtWarningMsg, "navigation page, geozones: count 60 cut to 50");

        Page page;
        prepare(page);
        NavStatePage::build(page.ctx, &page.view);
        const QAbstractItemModel *m = page.view.model();
        // The page's model is parented to page.models, so it dies with the Page.
        QCOMPARE(m->parent(), &page.models);
        QCOMPARE(childTitles(m), navExpected(gpsSensors, gpsSensors, gpsSensors));

        const QModelIndex group = rowNamed(m, QStringLiteral("Геозоны:"));
        // Geozone rows are titled from 1 upward: row n-1 is "Геозона n".
        QCOMPARE(m->rowCount(group), shownGeozones);
        for (int n = 1; n <= shownGeozones; ++n)
            QCOMPARE(m->index(n - 1, 0, group).data().toString(), QStringLiteral("Геозона %1").arg(n));
        // The last geozone row binds the last geozone, nothing past it.
        if (shownGeozones == 50) {
            // Takes column 1 of geozone row 49 through the standard model. Its value pointer must
            // be the address of the fiftieth geozone element.
            const auto *cell = static_cast<QStandardItemModel const *>(m)->itemFromIndex(m->index(49, 1, group));
            QCOMPARE(static_cast<const State_item *>(cell)->descr().value, &System.state.geozone[49]);
        }

        // The two reset buttons in the fourth cell of the odometer and trip counter rows.
        QCOMPARE(page.registered.size(), 2);
        // These are the top-level row numbers whose fourth column must hold registered[0] and
        // registered[1] respectively.
        const int rows[] = {rowNamed(m, QStringLiteral("Одометр GPS:")).row(),
                            rowNamed(m, QStringLiteral("Счетчик поездок:")).row()};
        for (int i = 0; i < 2; ++i) {
            QAbstractButton *b = page.registered[i];
            QCOMPARE(page.view.indexWidget(m->index(rows[i], 3)), b);
            QCOMPARE(b->text(), QStringLiteral("Сбросить"));
            // Reset buttons fill their own background, unlike the on and off buttons of the
            // device's outputs.
            QVERIFY(b->autoFillBackground());
            QVERIFY(!b->isHidden());
        }
        QCOMPARE(clickAll(page), (QStringList{"on_reset_odo", "on_reset_tripcounter"}));
    }

    // State is written before the build, and cells read the same storage later. -150 gives
    // "ошибка", a zero float gives int 0, the u32 maximum comes back as uint, geozone value 3
    // reads "внутри" and 0 reads "снаружи".
    void navigationCells()
    {
        profile(57, 0);
        System.state.altitude = -150.0f;
        System.state.speed = 0.0f;
        System.state.direction = 271.5f;
        System.state.geozone[1] = 3;
        System.state.geozone[2] = 0;
        System.state.gps_movesensor = 1;
        System.state.trip_counter = 4294967295u;
        System.state.gps_spoof = 3;
        System.state.gps_isact = 0;
        System.state.gps_jammed = 1;
        Page page;
        prepare(page);
        NavStatePage::build(page.ctx, &page.view);
        const QAbstractItemModel *m = page.view.model();
        // Finds a top-level row by title and returns column 1 (value) or column 2 (unit).
        auto cell = [&](const char *title, int column) {
            return m->index(rowNamed(m, QString::fromUtf8(title)).row(), column).data();
        };
        QCOMPARE(cell("Высота:", 1).toString(), QStringLiteral("ошибка"));
        QCOMPARE(cell("Высота:", 2).toString(), QStringLiteral("м."));
        QCOMPARE(cell("Скорость:", 1), QVariant(0));
        QCOMPARE(cell("Курс:", 1).toFloat(), 271.5f);
        QCOMPARE(cell("Курс:", 2).toString(), QStringLiteral("°"));
        QCOMPARE(cell("Датчик движения GPS:", 1).toString(), QStringLiteral("движение"));
        QCOMPARE(cell("Счетчик поездок:", 1), QVariant(uint(4294967295u)));
        QCOMPARE(cell("Счетчик поездок:", 2).toString(), QStringLiteral("шт."));
        QCOMPARE(cell("Датчик подмены GPS сигнала:", 1).toString(), QStringLiteral("множественная подмена"));
        QCOMPARE(cell("Приёмник активен:", 1).toString(), QStringLiteral("нет"));
        QCOMPARE(cell("Датчик глушения GPS:", 1).toString(), QStringLiteral("глушение"));
        const QModelIndex group = rowNamed(m, QStringLiteral("Геозоны:"));
        QCOMPARE(m->index(1, 1, group).data().toString(), QStringLiteral("внутри"));
        QCOMPARE(m->index(2, 1, group).data().toString(), QStringLiteral("снаружи"));
        // The first row's three cells are enabled only, neither selectable nor editable.
        for (int c = 0; c < 3; ++c)
            QCOMPARE(m->flags(m->index(0, c)), Qt::ItemFlags(Qt::ItemIsEnabled));
    }

    // --------------------------------------------------------------- inputs and outputs

    void ioPerProfile_data()
    {
        QTest::addColumn<int>("devType");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("outputs");

        // Builds numbered rows in page order: analogue in, digital in, digital out, pulse in,
        // frequency in, frequency out. inputs(2, 2, 2, 2, 2, 1) gives eleven rows.
        auto inputs = [](int ai, int di, int dout, int pi, int fi, int fo) {
            QStringList t;
            for (int n = 1; n <= ai; ++n)
                t << numbered(QStringLiteral("Аналоговый вход "), n);
            for (int n = 1; n <= di; ++n)
                t << numbered(QStringLiteral("Цифровой вход "), n);
            for (int n = 1; n <= dout; ++n)
                t << numbered(QStringLiteral("Цифровой выход "), n);
            for (int n = 1; n <= pi; ++n)
                t << numbered(QStringLiteral("Импульсный вход "), n);
            for (int n = 1; n <= fi; ++n)
                t << numbered(QStringLiteral("Частотный вход "), n);
            for (int n = 1; n <= fo; ++n)
                t << numbered(QStringLiteral("Частотный выход "), n);
            return t;
        };
        const QStringList accelerometer{"Ось акселерометра Х:", "Ось акселерометра Y:", "Ось акселерометра Z:",
                                        "Датчик движения акселерометра:"};
        // 57: multifunction inputs 5, ten outputs, no key reader, two tamper sensors, no driver authorisation.
        QTest::newRow("57") << 57
                            << (inputs(5, 5, 10, 5, 5, 1)
                                << "Датчики уровня топлива:" << "Датчики вскрытия корпуса:" << "Зажигание:"
                                << accelerometer << "Датчик температуры внутренний:" << "Тревожная кнопка:"
                                << "Напряжение бортовой сети:" << "Напряжение встроенного аккумулятора:"
                                << "Моточасы:")
                            << 10;
        QTest::newRow("59") << 59
                            << (inputs(5, 5, 12, 5, 5, 1)
                                << "Датчики уровня топлива:" << "Датчики вскрытия корпуса:" << "Зажигание:"
                                << accelerometer << "Датчик температуры внутренний:" << "Тревожная кнопка:"
                                << "Напряжение бортовой сети:" << "Напряжение встроенного аккумулятора:"
                                << "Моточасы:")
                            << 12;
        // 58: no inputs or outputs, no fuel or 1-Wire sensors, no driver authorisation.
        QTest::newRow("58") << 58
                            << (QStringList() << "Датчики вскрытия корпуса:" << "Зажигание:" << accelerometer
                                              << "Датчик температуры внутренний:" << "Тревожная кнопка:"
                                              << "Напряжение бортовой сети:" << "Напряжение встроенного аккумулятора:"
                                              << "Моточасы:")
                            << 0;
        // Profile 36 adds the 1-Wire temperature group, the current key row and the two
        // authorisation rows, with the accelerometer block after the key row.
        QTest::newRow("36") << 36
                            << (inputs(2, 2, 2, 2, 2, 1)
                                << "Датчики уровня топлива:" << "Датчики температуры 1-Wire:" << "Зажигание:"
                                << "Текущий ключ 1-Wire:" << accelerometer << "Датчик температуры внутренний:"
                                << "Тревожная кнопка:" << "Напряжение бортовой сети:"
                                << "Напряжение встроенного аккумулятора:" << "Датчик авторизации:"
                                << "Текущий авторизованный ключ:" << "Моточасы:")
                            << 2;
    }

    void ioPerProfile()
    {
        QFETCH(int, devType);
        QFETCH(QStringList, expected);
        QFETCH(int, outputs);
        profile(uint8_t(devType), 0);
        Page page;
        prepare(page);
        IoStatePage::build(page.ctx, &page.view);
        const QAbstractItemModel *m = page.view.model();
        QCOMPARE(childTitles(m), expected);

        // Each output's pair in the fourth cell, then the machine-hours reset.
        QStringList expectedSlots;
        // For two outputs the expected order is set 1, reset 1, set 2, reset 2, then the
        // machine-hours reset. So output n's buttons sit at registered[2(n-1)] and
        // registered[2(n-1)+1].
        for (int n = 1; n <= outputs; ++n)
            expectedSlots << QStringLiteral("on_set_digital_output_%1").arg(n)
                          << QStringLiteral("on_reset_digital_output_%1").arg(n);
        expectedSlots << "on_reset_motohours";
        QCOMPARE(page.registered.size(), expectedSlots.size());
        for (int n = 1; n <= outputs; ++n) {
            const QModelIndex row = rowNamed(m, numbered(QStringLiteral("Цифровой выход "), n));
            // The pair widget in the fourth column is the parent of both of the output's buttons.
            QWidget *pair = page.view.indexWidget(m->index(row.row(), 3));
            QVERIFY(pair);
            auto *on = page.registered[2 * (n - 1)];
            auto *off = page.registered[2 * (n - 1) + 1];
            QCOMPARE(on->parentWidget(), pair);
            QCOMPARE(off->parentWidget(), pair);
            QCOMPARE(on->text(), QStringLiteral("Вкл."));
            QCOMPARE(off->text(), QStringLiteral("Выкл."));
            QVERIFY(!on->autoFillBackground() && !off->autoFillBackground());
            // Left-to-right order is only checked once the pair is visible. An unshown pair passes
            // this line.
            QVERIFY(on->geometry().x() < off->geometry().x() || !pair->isVisible());
            // Output rows have an empty unit column.
            QCOMPARE(m->index(row.row(), 2).data().toString(), QString());
        }
        QAbstractButton *reset = page.registered.last();
        QCOMPARE(page.view.indexWidget(m->index(rowNamed(m, QStringLiteral("Моточасы:")).row(), 3)), reset);
        QCOMPARE(reset->text(), QStringLiteral("Сбросить"));
        QVERIFY(reset->autoFillBackground());
        QCOMPARE(clickAll(page), expectedSlots);
    }

    // Counts set in the block where no profile reaches, and the example device of the page's description.
    void ioCountsInTheBlock_data()
    {
        // Ten bytes in the order AI AO DI DO PI FI FO FL T TP. In the first row, 00 00 04 02 means
        // four digital inputs and two outputs. The features column lists flag numbers set to 1,
        // and every other flag is 0.
        QTest::addColumn<QByteArray>("counts");   // AI AO DI DO PI FI FO FL T TP
        QTest::addColumn<QList<int>>("features");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("warning");
        QTest::newRow("four inputs, two outputs, accelerometer and alarm button")
                << QByteArray::fromHex("00000402000000000000") << QList<int>{2, 5}
                << QStringList{numbered("Цифровой вход ", 1), numbered("Цифровой вход ", 2),
                               numbered("Цифровой вход ", 3), numbered("Цифровой вход ", 4),
                               numbered("Цифровой выход ", 1), numbered("Цифровой выход ", 2), "Зажигание:",
                               "Ось акселерометра Х:", "Ось акселерометра Y:", "Ось акселерометра Z:",
                               "Датчик движения акселерометра:", "Датчик температуры внутренний:",
                               "Тревожная кнопка:", "Напряжение бортовой сети:"}
                << QString();
        QTest::newRow("analogue outputs") << QByteArray::fromHex("00020000000000000000") << QList<int>{}
                                          << QStringList{numbered("Аналоговый выход ", 1),
                                                         numbered("Аналоговый выход ", 2), "Зажигание:",
                                                         "Датчик температуры внутренний:", "Напряжение бортовой сети:"}
                                          << QString();
        QTest::newRow("digital outputs past the slots")
                << QByteArray::fromHex("0000000e000000000000") << QList<int>{}
                << (QStringList() << numbered("Цифровой выход ", 1) << numbered("Цифровой выход ", 2)
                                  << numbered("Цифровой выход ", 3) << numbered("Цифровой выход ", 4)
                                  << numbered("Цифровой выход ", 5) << numbered("Цифровой выход ", 6)
                                  << numbered("Цифровой выход ", 7) << numbered("Цифровой выход ", 8)
                                  << numbered("Цифровой выход ", 9) << numbered("Цифровой выход ", 10)
                                  << numbered("Цифровой выход ", 11) << numbered("Цифровой выход ", 12)
                                  << "Зажигание:" << "Датчик температуры внутренний:" << "Напряжение бортовой сети:")
                << QStringLiteral("I/O page, digital outputs: count 14 cut to 12");
        QTest::newRow("temperature sensors past the parameters")
                << QByteArray::fromHex("00000000000000000c00") << QList<int>{}
                << QStringList{"Датчики температуры 1-Wire:", "Зажигание:", "Датчик температуры внутренний:",
                               "Напряжение бортовой сети:"}
                << QStringLiteral("I/O page, 1-Wire temperature sensors: count 12 cut to 10");
    }

    void ioCountsInTheBlock()
    {
        QFETCH(QByteArray, counts);
        QFETCH(QList<int>, features);
        QFETCH(QStringList, expected);
        QFETCH(QString, warning);
        profile(36, 0);
        DeviceCapabilityCounts &c = System.counts;
        // A pointer-to-member table in the same order as the hex bytes, so byte i is written into
        // fields[i].
        uint8_t DeviceCapabilityCounts::*fields[] = {
            &DeviceCapabilityCounts::analogInCount, &DeviceCapabilityCounts::analogOutCount,
            &DeviceCapabilityCounts::digitalInCount, &DeviceCapabilityCounts::digitalOutCount,
            &DeviceCapabilityCounts::pulseInCount, &DeviceCapabilityCounts::freqInCount,
            &DeviceCapabilityCounts::freqOutCount, &DeviceCapabilityCounts::fuelSensorCount,
            &DeviceCapabilityCounts::extTempSensorCount, &DeviceCapabilityCounts::tamperSensorCount};
        for (int i = 0; i < 10; ++i)
            c.*fields[i] = uint8_t(counts.at(i));
        // The key reader is off in every row, so no key rows appear.
        c.keyReader = 0;
        // Flags are numbered from 1 to COUNT inclusive. Flags 2 and 5 in the first row bring in
        // the accelerometer rows and the alarm button.
        for (int k = 1; k <= DeviceFeatureFlags::COUNT; ++k)
            System.features.set(k, features.contains(k) ? 1 : 0);
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));

        Page page;
        prepare(page);
        IoStatePage::build(page.ctx, &page.view);
        const QAbstractItemModel *m = page.view.model();
        QCOMPARE(childTitles(m), expected);
        const QModelIndex temps = rowNamed(m, QStringLiteral("Датчики температуры 1-Wire:"));
        if (temps.isValid()) {
            // When the 1-Wire group exists it has ten children even for a count of 12. The tenth
            // is "Датчик температуры 10:  " with unit "°C".
            QCOMPARE(m->rowCount(temps), 10);
            QCOMPARE(m->index(9, 0, temps).data().toString(), numbered(QStringLiteral("Датчик температуры "), 10));
            QCOMPARE(m->index(9, 2, temps).data().toString(), QStringLiteral("°C"));
        }
        // Every output row has its pair, every pair button a command.
        const int outputs = expected.filter(QStringLiteral("Цифровой выход")).size();
        // Each output row registers two buttons and nothing else is registered, since no
        // machine-hours row appears in these rows.
        QCOMPARE(page.registered.size(), 2 * outputs);
        const QStringList reached = clickAll(page);
        // One entry per click means each button reached exactly one slot and none was called
        // directly.
        QCOMPARE(reached.size(), page.registered.size());
    }

    void ioCells()
    {
        profile(36, 0);
        System.counts.analogOutCount = 2;
        System.state.analog_out[1] = 2.5f;
        System.state.freq_output_1 = 65535;
        // Both key buffers hold seventeen characters. The current-key cell shows sixteen of them
        // and the authorised-key cell shows all seventeen.
        std::memcpy(System.state.curr_key, "0123456789ABCDEFG", 17);
        std::memcpy(System.state.autorized_key, "0123456789ABCDEFG", 17);
        System.state.ext_voltage = -150.0f;
        System.state.digital_out[1] = 1;
        System.state.digital_in[0] = 0;
        System.state.acc_charge = 87;
        System.state.ext_temp[0] = 21.5f;
        Page page;
        prepare(page);
        IoStatePage::build(page.ctx, &page.view);
        const QAbstractItemModel *m = page.view.model();
        auto cell = [&](const QString &title, int column) {
            return m->index(rowNamed(m, title).row(), column).data();
        };
        // analog_out[1] is the second analogue output, and its unit is volts.
        QCOMPARE(cell(numbered("Аналоговый выход ", 2), 1).toFloat(), 2.5f);
        QCOMPARE(cell(numbered("Аналоговый выход ", 2), 2).toString(), QStringLiteral("В"));
        // A 16-bit frequency output of 65535 comes back as int.
        QCOMPARE(cell(numbered("Частотный выход ", 1), 1), QVariant(65535));
        QCOMPARE(cell(numbered("Частотный выход ", 1), 2).toString(), QStringLiteral("Гц"));
        QCOMPARE(cell("Текущий ключ 1-Wire:", 1).toString(), QStringLiteral("0123456789ABCDEF"));
        QCOMPARE(cell("Текущий авторизованный ключ:", 1).toString(), QStringLiteral("0123456789ABCDEFG"));
        QCOMPARE(cell("Напряжение бортовой сети:", 1).toString(), QStringLiteral("ошибка"));
        // digital_out[1] set to 1 shows "вкл." on the second output row, and digital_in[0] set to
        // 0 shows "выкл." on the first input row.
        QCOMPARE(cell(numbered("Цифровой выход ", 2), 1).toString(), QStringLiteral("вкл."));
        QCOMPARE(cell(numbered("Цифровой вход ", 1), 1).toString(), QStringLiteral("выкл."));
        QCOMPARE(cell("Моточасы:", 2).toString(), QStringLiteral("ч"));
        const QModelIndex temps = rowNamed(m, QStringLiteral("Датчики температуры 1-Wire:"));
        QCOMPARE(m->index(0, 1, temps).data().toFloat(), 21.5f);
        // A key of exactly the storage's size reads no byte past it.
        System.state.curr_key[16] = 'Z';
        QCOMPARE(cell("Текущий ключ 1-Wire:", 1).toString(), QStringLiteral("0123456789ABCDEF"));
    }

    // --------------------------------------------------------------- GSM network

    void gsmPerProfile_data()
    {
        QTest::addColumn<int>("devType");
        // With -1, the profile's four servers stay. A count of 6 is cut to 4 with a warning, and 0
        // leaves no traffic groups and no buttons.
        QTest::addColumn<int>("servers");   // -1: the profile's
        QTest::addColumn<int>("shownServers");
        QTest::addColumn<bool>("accessTech");
        QTest::newRow("36: no access technology") << 36 << -1 << 4 << false;
        QTest::newRow("59: access technology") << 59 << -1 << 4 << true;
        QTest::newRow("no servers") << 59 << 0 << 0 << true;
        QTest::newRow("servers past the parameters") << 36 << 6 << 4 << false;
    }

    void gsmPerProfile()
    {
        QFETCH(int, devType);
        QFETCH(int, servers);
        QFETCH(int, shownServers);
        QFETCH(bool, accessTech);
        profile(uint8_t(devType), 0);
        if (servers >= 0)
            System.counts.serverCount = uint8_t(servers);
        if (servers > GsmStatePage::MAX_SERVERS)
            QTest::ignoreMessage(QtWarningMsg, "GSM page, servers: count 6 cut to 4");
        Page page;
        prepare(page);
        GsmStatePage::build(page.ctx, &page.view);
        const QAbstractItemModel *m = page.view.model();
        // Six fixed rows come first, then one traffic group per server, then the access technology
        // row when the profile has it.
        QStringList expected{"MCC:", "MNC:", "LAC:", "CELLID:", "Уровень сигнала:", "serving_cells:"};
        QStringList expectedSlots;
        for (int s = 1; s <= shownServers; ++s) {
            expected << QStringLiteral("Трафик сервер %1:").arg(s);
            expectedSlots << QStringLiteral("on_reset_traffic%1").arg(s);
        }
        if (accessTech)
            expected << "Технология доступа:";
        QCOMPARE(childTitles(m), expected);

        QCOMPARE(page.registered.size(), shownServers);
        for (int s = 1; s <= shownServers; ++s) {
            const QModelIndex group = rowNamed(m, QStringLiteral("Трафик сервер %1:").arg(s));
            // Each traffic group has sent and received rows plus an untitled third row. Column 0
            // of that row holds the reset button, and all three of its cells are enabled only.
            QCOMPARE(childTitles(m, group), (QStringList{"Отправлено:", "Принято:", ""}));
            QCOMPARE(m->index(0, 2, group).data().toString(), QStringLiteral("кБ"));
            for (int c = 0; c < 3; ++c)
                QCOMPARE(m->flags(m->index(2, c, group)), Qt::ItemFlags(Qt::ItemIsEnabled));
            QAbstractButton *b = page.registered[s - 1];
            QCOMPARE(page.view.indexWidget(m->index(2, 0, group)), b);
            QCOMPARE(b->text(), QStringLiteral("Сбросить"));
            QVERIFY(b->autoFillBackground());
        }
        QCOMPARE(clickAll(page), expectedSlots);
    }

    void gsmCells_data()
    {
        QTest::addColumn<int>("accessTech");
        QTest::addColumn<QString>("shown");
        // Access technology 7 reads "E-UTRAN", 0 reads "GSM", and 8, past the table, gives the
        // fallback "---".
        QTest::newRow("E-UTRAN") << 7 << QStringLiteral("E-UTRAN");
        QTest::newRow("GSM") << 0 << QStringLiteral("GSM");
        QTest::newRow("past the table") << 8 << QStringLiteral("---");
    }

    void gsmCells()
    {
        QFETCH(int, accessTech);
        QFETCH(QString, shown);
        profile(59, 0);
        System.state.gsm_act = uint8_t(accessTech);
        System.state.mcc = 250;
        System.state.cell_id = 4294967295u;
        System.state.serv3_tx = 12;
        System.state.serv3_rx = 34;
        // The whole buffer is filled with 'a' and no zero byte. The cell shows 251 characters, so
        // its length, not a terminator, ends the text.
        std::memset(System.state.gsm_scell_inf, 'a', sizeof System.state.gsm_scell_inf);
        Page page;
        prepare(page);
        GsmStatePage::build(page.ctx, &page.view);
        const QAbstractItemModel *m = page.view.model();
        auto cell = [&](const QString &title, int column) {
            return m->index(rowNamed(m, title).row(), column).data();
        };
        QCOMPARE(cell("Технология доступа:", 1).toString(), shown);
        QCOMPARE(cell("MCC:", 1), QVariant(250));
        QCOMPARE(cell("CELLID:", 1), QVariant(uint(4294967295u)));
        QCOMPARE(cell("serving_cells:", 1).toString(), QString(251, QLatin1Char('a')));
        const QModelIndex server3 = rowNamed(m, QStringLiteral("Трафик сервер 3:"));
        // Server 3's sent and received counters come back as uint.
        QCOMPARE(m->index(0, 1, server3).data(), QVariant(uint(12)));
        QCOMPARE(m->index(1, 1, server3).data(), QVariant(uint(34)));
    }

    // --------------------------------------------------------------- CAN

    void canPages_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("firstName");
        // Each of the four CAN kinds is checked in both languages. The tab title is the same in
        // both rows, while the first row's name follows the language. The dashboard rows leave the
        // name empty, which skips that check.
        for (int language : {0, 1}) {
            const char *lang = language ? "English" : "Russian";
            QTest::addRow("numeric, %s", lang) << 1 << language << QStringLiteral("CAN числовые") << int(StateCanNumeric)
                                               << 36
                                               << (language ? QStringLiteral("CAN engine hours")
                                                            : QStringLiteral("CAN: Время работы двигателя, ч"));
            QTest::addRow("dashboard, %s", lang) << 2 << language << QStringLiteral("CAN приборы") << int(StateCanDevices)
                                                 << 23 << QString();
            QTest::addRow("security, %s", lang) << 3 << language << QStringLiteral("CAN охрана") << int(StateCanSecurity)
                                                << 22
                                                << (language ? QStringLiteral("CAN key in ignition")
                                                             : QStringLiteral("CAN: Ключ в замке зажигания"));
            QTest::addRow("special machinery, %s", lang)
                    << 4 << language << QStringLiteral("CAN спецтехника") << int(StateCanSpecial) << 53
                    << (language ? QStringLiteral("CAN thresher on") : QStringLiteral("CAN: Молотилка включена"));
        }
    }

    void canPages()
    {
        QFETCH(int, kind);
        QFETCH(int, language);
        QFETCH(QString, title);
        QFETCH(int, group);
        QFETCH(int, rows);
        QFETCH(QString, firstName);
        profile(36, uint8_t(language));
        Page page;
        prepare(page, uint8_t(language));
        // The CAN build takes no view. It creates its own tab and hands it to addStateTab.
        CanStatePage::build(page.ctx, uint8_t(kind));
        QCOMPARE(page.tabs.size(), 1);
        QWidget *tab = std::get<0>(page.tabs.first());
        QCOMPARE(std::get<1>(page.tabs.first()), title);
        QCOMPARE(int(std::get<2>(page.tabs.first())), group);
        // The tab is parented to page.widgets and its model to page.models.
        QCOMPARE(tab->parent(), &page.widgets);
        QTreeView *view = page.tabView();
        QVERIFY(view);
        // The view has a hidden header, no selection and no frame.
        QVERIFY(view->header()->isHidden());
        QCOMPARE(view->selectionMode(), QAbstractItemView::NoSelection);
        QCOMPARE(view->frameShape(), QFrame::NoFrame);
        auto *m = qobject_cast<QStandardItemModel *>(view->model());
        QCOMPARE(m->parent(), &page.models);
        QCOMPARE(m->rowCount(), rows);
        QCOMPARE(m->columnCount(), 2);
        // CAN pages register no buttons.
        QVERIFY(page.registered.isEmpty());
        if (!firstName.isEmpty())
            QCOMPARE(m->index(0, 0).data().toString(), firstName);

        // Each value cell takes the dictionary's type and size, and reads its own storage.
        const CanStatePage::Kind_t *k = CanStatePage::kind(uint8_t(kind));
        int r = 0;
        for (uint32_t id = k->firstId; id <= k->lastId; ++id) {
            uint8_t *storage = nullptr;
            uint8_t type = 0;
            // The dictionary call fills in the storage pointer and data type and returns the
            // storage size.
            const uint8_t size = System.Get_sensor_info_rus(uint16_t(id), nullptr, &storage, &type, nullptr);
            if (size == 0)
                continue;
            const auto *cell = static_cast<const State_item *>(m->item(r, 1));
            QCOMPARE(cell->descr().value, storage);
            QCOMPARE(int(cell->descr().data_type), int(type));
            QCOMPARE(int(cell->descr().storage_size), int(size));
            // Every CAN value is a number type whose width equals its storage size.
            QCOMPARE(numberWidth(type), int(size));
            for (int c = 0; c < 2; ++c)
                QCOMPARE(m->flags(m->index(r, c)), Qt::ItemFlags(Qt::ItemIsEnabled));
            ++r;
        }
        QCOMPARE(r, rows);
    }

    // In English, the low-fuel and ESP indicators sit on consecutive rows 12 and 13. The
    // indicator's value text stays Russian, with 0 reading "Нет" and 2 reading "Да".
    void canDashboardSkipsTheMissingId()
    {
        profile(36, 1);
        Page page;
        prepare(page, 1);
        CanStatePage::build(page.ctx, 2);
        const QAbstractItemModel *m = page.tabView()->model();
        QCOMPARE(m->index(12, 0).data().toString(), QStringLiteral("CAN low fuel indicator"));
        QCOMPARE(m->index(13, 0).data().toString(), QStringLiteral("CAN ESP indicator"));
        System.state.can.fuel_level = 0;
        QCOMPARE(m->index(12, 1).data().toString(), QStringLiteral("Нет"));
        System.state.can.fuel_level = 2;
        QCOMPARE(m->index(12, 1).data().toString(), QStringLiteral("Да"));
    }

    // Row 9 is engine temperature: -150 reads "ошибка" and 0 reads int 0. Row 8, engine speed,
    // shows 2500 as int.
    void canRussianNamesAndNumbers()
    {
        profile(36, 0);
        Page page;
        prepare(page, 0);
        CanStatePage::build(page.ctx, 1);
        const QAbstractItemModel *m = page.tabView()->model();
        QCOMPARE(m->index(9, 0).data().toString(), QStringLiteral("CAN: Температура двигателя"));
        System.state.can.eng_temp = -150.0f;
        QCOMPARE(m->index(9, 1).data().toString(), QStringLiteral("ошибка"));
        System.state.can.eng_temp = 0.0f;
        QCOMPARE(m->index(9, 1).data(), QVariant(0));
        System.state.can.eng_rpm = 2500;
        QCOMPARE(m->index(8, 1).data(), QVariant(2500));
    }

    // Kinds 0 and 5 add no tab and create no model under page.models.
    void canKindOutsideTheTableBuildsNothing()
    {
        Page page;
        prepare(page);
        CanStatePage::build(page.ctx, 5);
        CanStatePage::build(page.ctx, 0);
        QVERIFY(page.tabs.isEmpty());
        QVERIFY(page.models.children().isEmpty());
    }

    // --------------------------------------------------------------- expansion block

    void expansionBlock_data()
    {
        QTest::addColumn<int>("inputs");
        QTest::addColumn<int>("outputs");
        QTest::addColumn<int>("rows");
        // The row count is 1 + 4 × inputs + outputs. 15/15 gives 1 + 60 + 15 = 76, and 20/16 is
        // cut to 15/15 and also gives 76.
        QTest::newRow("15/15") << 15 << 15 << 76;
        QTest::newRow("0/15") << 0 << 15 << 16;
        QTest::newRow("15/0") << 15 << 0 << 61;
        QTest::newRow("0/0") << 0 << 0 << 1;
        QTest::newRow("past the parameters") << 20 << 16 << 76;
    }

    void expansionBlock()
    {
        QFETCH(int, inputs);
        QFETCH(int, outputs);
        QFETCH(int, rows);
        profile(60, 0);
        System.counts.extBoardInCount = uint8_t(inputs);
        System.counts.extBoardOutCount = uint8_t(outputs);
        if (inputs > 15)
            QTest::ignoreMessage(QtWarningMsg, "expansion block page, inputs: count 20 cut to 15");
        if (outputs > 15)
            QTest::ignoreMessage(QtWarningMsg, "expansion block page, outputs: count 16 cut to 15");
        // Mirrors the page's cut to 15, which the expected titles and rows are built from.
        const int c = std::min(inputs, 15);
        const int o = std::min(outputs, 15);
        Page page;
        prepare(page);
        ExtBlockStatePage::build(page.ctx);
        QCOMPARE(page.tabs.size(), 1);
        QCOMPARE(std::get<1>(page.tabs.first()), QStringLiteral("Блок расширения"));
        QCOMPARE(std::get<2>(page.tabs.first()), StateExtBlock);
        QTreeView *view = page.tabView();
        QVERIFY(view->header()->isHidden());
        // The last header section does not stretch.
        QVERIFY(!view->header()->stretchLastSection());
        const QAbstractItemModel *m = view->model();
        QStringList expected{"Плата расширения:"};
        // Four input groups in this order, each numbered 1 to c. The pulse group's prefix is spelt
        // as the page titles it.
        const char *prefixes[] = {"Аналоговый вход ", "Цифровой вход ", "Импульсные вход ", "Частотный вход "};
        for (const char *p : prefixes) {
            for (int n = 1; n <= c; ++n)
                expected << numbered(QString::fromUtf8(p), n);
        }
        for (int n = 1; n <= o; ++n)
            expected << numbered(QStringLiteral("Цифровой выход "), n);
        QCOMPARE(m->rowCount(), rows);
        QCOMPARE(childTitles(m), expected);

        QCOMPARE(page.registered.size(), 2 * o);
        QStringList expectedSlots;
        for (int n = 1; n <= o; ++n) {
            expectedSlots << QStringLiteral("on_set_ext_digital_output_%1").arg(n)
                          << QStringLiteral("on_reset_ext_digital_output_%1").arg(n);
            // Output n's row follows the board row and the 4c input rows. With c = 15, output 1 is
            // row 61. Its pair sits in the third column, not the fourth as on the device's I/O
            // page.
            const int row = 1 + 4 * c + n - 1;
            QWidget *pair = view->indexWidget(m->index(row, 2));
            QVERIFY(pair);
            QCOMPARE(m->flags(m->index(row, 2)), Qt::ItemFlags(Qt::ItemIsEnabled));
            QAbstractButton *on = page.registered[2 * (n - 1)];
            QAbstractButton *off = page.registered[2 * (n - 1) + 1];
            QCOMPARE(on->parentWidget(), pair);
            QCOMPARE(off->parentWidget(), pair);
            QCOMPARE(on->text(), QStringLiteral("Вкл."));
            QCOMPARE(off->text(), QStringLiteral("Выкл."));
            // Here both pair buttons fill their background, unlike the device's output pairs.
            QVERIFY(on->autoFillBackground() && off->autoFillBackground());
        }
        QCOMPARE(clickAll(page), expectedSlots);
    }

    void expansionBlockCells_data()
    {
        QTest::addColumn<int>("board");
        QTest::addColumn<QString>("shown");
        // Board link 0, 1 and 2 read the three texts, and 3, past the table, gives "---".
        QTest::newRow("0") << 0 << QStringLiteral("нет связи");
        QTest::newRow("1") << 1 << QStringLiteral("на связи");
        QTest::newRow("2") << 2 << QStringLiteral("отключен(а) в настройках");
        QTest::newRow("3") << 3 << QStringLiteral("---");
    }

    void expansionBlockCells()
    {
        QFETCH(int, board);
        QFETCH(QString, shown);
        profile(60, 0);
        System.state.br_ok = uint8_t(board);
        // Array index i is input or output i+1. ex_an_in[2] is analogue input 3, ex_pulse_in[14]
        // is pulse input 15 (read as uint), and ex_dig_out[6] is output 7.
        System.state.ex_an_in[2] = 3.25f;
        System.state.ex_pulse_in[14] = 4000000000u;
        System.state.ex_dig_out[6] = 1;
        System.state.ex_dig_out[0] = 0;
        Page page;
        prepare(page);
        ExtBlockStatePage::build(page.ctx);
        const QAbstractItemModel *m = page.tabView()->model();
        auto cell = [&](const QString &title, int column) {
            return m->index(rowNamed(m, title).row(), column).data();
        };
        QCOMPARE(cell("Плата расширения:", 1).toString(), shown);
        QCOMPARE(cell(numbered("Аналоговый вход ", 3), 1).toFloat(), 3.25f);
        QCOMPARE(cell(numbered("Аналоговый вход ", 3), 2).toString(), QStringLiteral("В"));
        QCOMPARE(cell(numbered("Импульсные вход ", 15), 1), QVariant(uint(4000000000u)));
        QCOMPARE(cell(numbered("Импульсные вход ", 15), 2).toString(), QStringLiteral("имп."));
        QCOMPARE(cell(numbered("Частотный вход ", 1), 2).toString(), QStringLiteral("Гц"));
        QCOMPARE(cell(numbered("Цифровой выход ", 7), 1).toString(), QStringLiteral("вкл."));
        QCOMPARE(cell(numbered("Цифровой выход ", 1), 1).toString(), QStringLiteral("выкл."));
    }

    // --------------------------------------------------------------- all pages at once

    // With every count and feature at its maximum, every value cell is bound and reads as many bytes as its
    // parameter has.
    void everyCellBoundAtTheMaximum()
    {
        profile(36, 0);
        DeviceCapabilityCounts &c = System.counts;
        c.analogInCount = c.digitalInCount = c.pulseInCount = c.freqInCount = c.fuelSensorCount = 5;
        // Every count is raised to what the pages can show. The analogue outputs take the
        // storage's own room, and every feature flag is set.
        c.analogOutCount = StateArea_t::ANALOG_OUT_ROOM;
        c.digitalOutCount = 12;
        c.freqOutCount = 1;
        c.extTempSensorCount = 10;
        c.tamperSensorCount = 2;
        c.keyReader = 1;
        c.geozoneCount = 50;
        c.serverCount = 4;
        c.extBoardInCount = c.extBoardOutCount = 15;
        for (int k = 1; k <= DeviceFeatureFlags::COUNT; ++k)
            System.features.set(k, 1);

        Page page;
        prepare(page);
        // Three views on the stack for the pages that take one. The expansion block brings its own
        // tab view.
        QTreeView nav, io, gsm;
        NavStatePage::build(page.ctx, &nav);
        IoStatePage::build(page.ctx, &io);
        GsmStatePage::build(page.ctx, &gsm);
        ExtBlockStatePage::build(page.ctx);
        QList<const QStandardItemModel *> models{qobject_cast<QStandardItemModel *>(nav.model()),
                                                 qobject_cast<QStandardItemModel *>(io.model()),
                                                 qobject_cast<QStandardItemModel *>(gsm.model()),
                                                 qobject_cast<QStandardItemModel *>(page.tabView()->model())};
        // Rows with a value the page describes, the value cells of those that have one.
        const int expectedCells[] = {14 + 50, 5 + 20 + 5 + 12 + 5 + 5 + 1 + 5 + 10 + 2 + 1 + 1 + 4 + 1 + 1 + 1 + 1 + 1 + 2 + 1,
                                     6 + 4 * 2, 76};
        // Collects every bound address across all four pages, so no storage is bound by two cells.
        QSet<const uint8_t *> seen;
        for (int i = 0; i < models.size(); ++i) {
            const QList<const State_item *> cells = valueCells(models[i]);
            // Jamming, spoofing, receiver and access technology are not on this device type: their rows are out.
            QCOMPARE(cells.size(), expectedCells[i]);
            for (const State_item *cell : cells) {
                const StateItemDescr_t &d = cell->descr();
                QVERIFY(d.connected == &connected);
                QVERIFY2(!seen.contains(d.value), "two cells bind one value");
                seen.insert(d.value);
                // Number and two-text cells must have storage of their type's width. Text cells
                // need a length from 1 up to their storage size, and every other kind found here
                // must be a one-byte cell.
                switch (d.kind) {
                case StateItemDescr_t::KindNumber:
                case StateItemDescr_t::KindTwoTexts:
                    QCOMPARE(int(d.storage_size), numberWidth(d.data_type));
                    break;
                case StateItemDescr_t::KindText:
                    QVERIFY(d.length > 0 && d.length <= d.storage_size);
                    break;
                default:
                    QCOMPARE(int(d.storage_size), 1);
                    break;
                }
            }
        }
    }
};

QTEST_MAIN(TstStatePages)
#include "tst_statepages.moc"
