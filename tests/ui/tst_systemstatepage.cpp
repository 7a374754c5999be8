// The system state page per device profile: its rows, its cells and its 30 command buttons.
#include "csystemdataobj.h"
#include "pagefixture.h"
#include "scriptedprompts.h"
#include "state/state_item.h"
#include "state/systemstatepage.h"

#include <QAbstractButton>
#include <QMutex>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

#include <cstring>

// Stands in for the command handler: records which slot each click reached.
class FakeHandler : public QObject {
    Q_OBJECT
public:
    QStringList calls;
    QThread *callThread = nullptr;

public slots:
// Defines a slot that appends its own name, via #name, and records the thread that ran it.
#define SLOT_RECORDS(name)                                                                                            \
    void name()                                                                                                       \
    {                                                                                                                 \
        calls << QStringLiteral(#name);                                                                               \
        callThread = QThread::currentThread();                                                                        \
    }
    SLOT_RECORDS(on_reset_device)
    SLOT_RECORDS(on_clean_bb)
    SLOT_RECORDS(on_tofactory)
    SLOT_RECORDS(on_take_photo)
    SLOT_RECORDS(on_blinker_flash)
    SLOT_RECORDS(on_open_doors)
    SLOT_RECORDS(on_close_doors)
    SLOT_RECORDS(on_open_driverdoor)
    SLOT_RECORDS(on_HORN)
    SLOT_RECORDS(on_TRUNK)
    SLOT_RECORDS(on_STOP_ENGINE)
    SLOT_RECORDS(on_START_ENGINE)
    SLOT_RECORDS(on_START_WEBASTO)
    SLOT_RECORDS(on_STOP_WEBASTO)
    SLOT_RECORDS(on_EMULATE_DRIVER_DOOR)
    SLOT_RECORDS(on_HORN_AND_BLINK)
    SLOT_RECORDS(on_WINDOWS_CLOSING_3S)
    SLOT_RECORDS(on_WINDOWS_CLOSING_7S)
    SLOT_RECORDS(on_WINDOWS_CLOSING_11S)
    SLOT_RECORDS(on_WINDOWS_CLOSING_15S)
    SLOT_RECORDS(on_WINDOWS_CLOSING_19S)
    SLOT_RECORDS(on_WINDOWS_CLOSING_23S)
    SLOT_RECORDS(on_WINDOWS_CLOSING_29S)
    SLOT_RECORDS(on_WINDOWS_OPENING_3S)
    SLOT_RECORDS(on_WINDOWS_OPENING_7S)
    SLOT_RECORDS(on_WINDOWS_OPENING_11S)
    SLOT_RECORDS(on_WINDOWS_OPENING_15S)
    SLOT_RECORDS(on_WINDOWS_OPENING_19S)
    SLOT_RECORDS(on_WINDOWS_OPENING_23S)
    SLOT_RECORDS(on_WINDOWS_OPENING_29S)
#undef SLOT_RECORDS
};

namespace {

// Expected slot order when every placed button is clicked: the unit slots always, then the camera
// slot if the profile has a camera, then the CAN slots if it has CAN.
const QStringList unitSlots{"on_reset_device", "on_clean_bb", "on_tofactory"};
const QStringList cameraSlots{"on_take_photo"};
const QStringList canSlots{"on_blinker_flash", "on_open_doors", "on_close_doors", "on_open_driverdoor", "on_HORN",
                           "on_TRUNK", "on_STOP_ENGINE", "on_START_ENGINE", "on_START_WEBASTO", "on_STOP_WEBASTO",
                           "on_EMULATE_DRIVER_DOOR", "on_HORN_AND_BLINK", "on_WINDOWS_CLOSING_3S",
                           "on_WINDOWS_CLOSING_7S", "on_WINDOWS_CLOSING_11S", "on_WINDOWS_CLOSING_15S",
                           "on_WINDOWS_CLOSING_19S", "on_WINDOWS_CLOSING_23S", "on_WINDOWS_CLOSING_29S",
                           "on_WINDOWS_OPENING_3S", "on_WINDOWS_OPENING_7S", "on_WINDOWS_OPENING_11S",
                           "on_WINDOWS_OPENING_15S", "on_WINDOWS_OPENING_19S", "on_WINDOWS_OPENING_23S",
                           "on_WINDOWS_OPENING_29S"};

// Column-0 texts of the top-level rows only. Child rows of groups are not included.
QStringList topTitles(const QAbstractItemModel *m)
{
    QStringList titles;
    for (int r = 0; r < m->rowCount(); ++r)
        titles << m->index(r, 0).data().toString();
    return titles;
}

// First top-level row whose column 0 matches `title`. When none matches, it returns an invalid
// index, whose row() is -1, so value() in cellsShowTheBlock yields an invalid QVariant and the
// comparison fails.
QModelIndex rowNamed(const QAbstractItemModel *m, const QString &title)
{
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->index(r, 0).data().toString() == title)
            return m->index(r, 0);
    }
    return QModelIndex();
}

} // namespace

class TstSystemStatePage : public QObject {
    Q_OBJECT

    CSystemDataObj *model = nullptr;
    // Handed to every built page. cellsShowTheBlock checks that it is left unlocked after the page
    // reads the block.
    QMutex mutex;
    uint8_t connected = 0;

    // Holds one built page together with everything the build hooks record: the registered buttons
    // in registration order, the fake handler and the number of releaseControls calls.
    struct Page : PageHolders {
        QList<QAbstractButton *> registered;
        FakeHandler handler;
        int releases = 0;
    };

    void build(Page &page)
    {
        PageBuildContext ctx = page.context(&mutex);
        ctx.connected = &connected;
        ctx.handler = &page.handler;
        // The hooks capture `page` by reference, so the Page must outlive the view built from it.
        // Each test keeps both in the same scope.
        ctx.registerButton = [&page](QAbstractButton *b) { page.registered << b; };
        ctx.releaseControls = [&page]() { ++page.releases; };
        SystemStatePage::build(ctx, &page.view);
    }

private slots:
    void initTestCase() { model = new CSystemDataObj(this); }

    void rowsAndButtonsPerProfile_data()
    {
        QTest::addColumn<int>("devType");
        QTest::addColumn<bool>("twoSims");
        QTest::addColumn<bool>("camera");
        QTest::addColumn<bool>("can");
        QTest::newRow("one SIM, camera, CAN") << 36 << false << true << true;
        QTest::newRow("two SIMs, camera, no CAN") << 60 << true << true << false;
        QTest::newRow("two SIMs, no camera, CAN") << 57 << true << false << true;
    }

    void rowsAndButtonsPerProfile()
    {
        QFETCH(int, devType);
        QFETCH(bool, twoSims);
        QFETCH(bool, camera);
        QFETCH(bool, can);
        // Sets the global profile first. The three checks then confirm that the data row's claims
        // (SIM count, features 4 and 9) hold for that type, before the page is built from it.
        model->setDevTypeAndLanguage(uint8_t(devType), 0);
        QCOMPARE(System.counts.simCount > 1, twoSims);
        QCOMPARE(System.features.get(4) != 0, camera);
        QCOMPARE(System.features.get(9) != 0, can);

        Page page;
        build(page);
        const QAbstractItemModel *m = page.view.model();
        QVERIFY(m);
        // The item model is owned by the page's models holder.
        QCOMPARE(m->parent(), &page.models);

        QStringList expected{"IMEI:", "Версия прошивки:", "Версия прошивки модема:", "Версия прошивки GPS приемника:",
                             "ICCID SIM 1:"};
        if (twoSims)
            expected << "ICCID SIM 2:";
        expected << "Текущее время:" << "Время с последней перезагрузки:" << "Количество записей в черных ящиках:"
                 << "Состояние соединений:" << "Управление блоком:";
        if (camera)
            expected << "Управление фотокамерой:";
        if (can)
            expected << "Управление по CAN-шине:";
        QCOMPARE(topTitles(m), expected);

        // Both server groups have four children, titled "Сервер 1" to "Сервер 4".
        for (const char *group : {"Количество записей в черных ящиках:", "Состояние соединений:"}) {
            const QModelIndex g = rowNamed(m, QString::fromUtf8(group));
            QCOMPARE(m->rowCount(g), 4);
            for (int n = 0; n < 4; ++n)
                QCOMPARE(m->index(n, 0, g).data().toString(), QStringLiteral("Сервер %1").arg(n + 1));
        }

        // All BUTTON_COUNT buttons are registered whatever the profile. Those the profile does not
        // use stay hidden under page.widgets instead of moving into the view.
        QCOMPARE(page.registered.size(), SystemStatePage::BUTTON_COUNT);
        QStringList expectedSlots = unitSlots;
        if (camera)
            expectedSlots << cameraSlots;
        if (can)
            expectedSlots << canSlots;
        QStringList clicked;
        int shown = 0;
        ScriptedPrompts prompts;
        for (QAbstractButton *b : page.registered) {
            QVERIFY(b->autoFillBackground());
            // Placed buttons move into the view; the others stay hidden under the page holder.
            if (b->parent() == &page.widgets) {
                QVERIFY(b->isHidden());
                continue;
            }
            QCOMPARE(b->parent(), page.view.viewport());
            ++shown;
            page.handler.calls.clear();
            prompts.buttons.clear();
            // Yes is queued before each click, so the two erasing commands pass their confirmation
            // and every placed button reaches its slot.
            prompts.buttons.enqueue(QMessageBox::Yes);
            b->click();
            // Queued: nothing reaches the handler before the event loop runs.
            QVERIFY(page.handler.calls.isEmpty());
            // The click reaches the handler only through the event loop, and exactly one slot must
            // have run.
            QCoreApplication::processEvents();
            QCOMPARE(page.handler.calls.size(), 1);
            clicked << page.handler.calls;
        }
        QCOMPARE(shown, expectedSlots.size());
        QCOMPARE(clicked, expectedSlots);
        // Only the two commands that erase data asked first.
        QCOMPARE(prompts.titles(), (QStringList{"Очистка черного ящика", "Сброс к заводским настройкам"}));
    }

    void erasingCommandsAskFirst_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("sent");
        // For each erasing button (index 1 and index 2), three answers are tried. Only Yes sends
        // the command, while No and a closed prompt (Escape) send nothing.
        for (const auto &b : {qMakePair(1, QStringLiteral("on_clean_bb")), qMakePair(2, QStringLiteral("on_tofactory"))}) {
            QTest::newRow(qPrintable(b.second + " yes")) << b.first << b.second << int(QMessageBox::Yes) << true;
            QTest::newRow(qPrintable(b.second + " no")) << b.first << b.second << int(QMessageBox::No) << false;
            QTest::newRow(qPrintable(b.second + " closed")) << b.first << b.second << int(QMessageBox::Escape)
                                                            << false;
        }
    }

    void erasingCommandsAskFirst()
    {
        QFETCH(int, button);
        QFETCH(QString, slot);
        QFETCH(int, answer);
        QFETCH(bool, sent);
        model->setDevTypeAndLanguage(36, 0);
        Page page;
        build(page);
        ScriptedPrompts prompts;
        prompts.buttons.enqueue(QMessageBox::StandardButton(answer));
        page.registered.at(button)->click();
        QCoreApplication::processEvents();
        QCOMPARE(prompts.messages.size(), 1);
        const Prompts::Message &m = prompts.messages.first();
        QCOMPARE(m.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(m.defaultButton, QMessageBox::No);
        QVERIFY(m.text.endsWith(QStringLiteral("Продолжить?")));
        QCOMPARE(page.handler.calls, sent ? QStringList{slot} : QStringList());
        // A declined confirmation calls releaseControls once. A sent command calls it zero times
        // here.
        QCOMPARE(page.releases, sent ? 0 : 1);
    }

    // Each visible button sits over the first cell of its own button row.
    void buttonsOverTheirRows()
    {
        model->setDevTypeAndLanguage(36, 0);
        Page page;
        build(page);
        const QAbstractItemModel *m = page.view.model();
        QList<QAbstractButton *> placed;
        // For type 36, all three control groups are present. Each child row's column-0 cell holds
        // a button through indexWidget, and the order equals registration order.
        for (const char *group : {"Управление блоком:", "Управление фотокамерой:", "Управление по CAN-шине:"}) {
            const QModelIndex g = rowNamed(m, QString::fromUtf8(group));
            QVERIFY(g.isValid());
            // Group rows keep the flags of a default QStandardItem.
            QCOMPARE(m->flags(g), QStandardItem().flags());
            for (int r = 0; r < m->rowCount(g); ++r)
                placed << qobject_cast<QAbstractButton *>(page.view.indexWidget(m->index(r, 0, g)));
        }
        QCOMPARE(placed, page.registered);
        // Index 21 is 3 unit buttons plus 1 camera button plus CAN index 17, which is
        // WINDOWS_CLOSING_23S in canSlots.
        QCOMPARE(placed.at(21)->text(), QStringLiteral("Закрытие окон 23 секунды"));
    }

    void cellsShowTheBlock()
    {
        model->setDevTypeAndLanguage(60, 0);
        // 16 bytes of IMEI and 20 bytes of ICCID are written. The cells show the first 15 and 19
        // characters.
        std::memcpy(System.state.imei, "3520990012345678", 16);
        std::memcpy(System.state.sim2_iccid, "89701012345678901234", 20);
        // The largest 32-bit uptime must come through as an unsigned value, unchanged.
        System.state.uptime = 4294967295u;
        // A UTC time of 0 is shown as 1970-01-01 00:00, compared as local time, with "UTC" in the
        // unit column.
        System.state.utc = 0;
        // A link state of 2 reads "на связи" and 0 reads "нет соединения". Record count 17 for
        // server 4 comes with the unit "шт.".
        System.state.tcp_state[1] = 2;
        System.state.tcp_state[2] = 0;
        System.state.mess_count[3] = 17;
        Page page;
        build(page);
        const QAbstractItemModel *m = page.view.model();
        auto value = [&](const char *title, int col = 1) {
            return m->index(rowNamed(m, QString::fromUtf8(title)).row(), col).data();
        };
        QCOMPARE(value("IMEI:").toString(), QStringLiteral("352099001234567"));
        QCOMPARE(value("ICCID SIM 2:").toString(), QStringLiteral("8970101234567890123"));
        QCOMPARE(value("Время с последней перезагрузки:"), QVariant(uint(4294967295u)));
        QCOMPARE(value("Время с последней перезагрузки:", 2).toString(), QStringLiteral("сек."));
        QCOMPARE(value("Текущее время:").toDateTime(), QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime));
        QCOMPARE(value("Текущее время:", 2).toString(), QStringLiteral("UTC"));

        const QModelIndex links = rowNamed(m, QStringLiteral("Состояние соединений:"));
        QCOMPARE(m->index(1, 1, links).data().toString(), QStringLiteral("на связи"));
        QCOMPARE(m->index(2, 1, links).data().toString(), QStringLiteral("нет соединения"));
        const QModelIndex records = rowNamed(m, QStringLiteral("Количество записей в черных ящиках:"));
        QCOMPARE(m->index(3, 1, records).data(), QVariant(uint(17)));
        QCOMPARE(m->index(3, 2, records).data().toString(), QStringLiteral("шт."));

        // Values follow the block without a rebuild.
        System.state.uptime = 12;
        // The model reads the block when asked for data, so a changed field shows without building
        // the page again.
        QCOMPARE(value("Время с последней перезагрузки:"), QVariant(uint(12)));

        // Every cell of the value rows and value groups is enabled only.
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 3; ++c)
                QCOMPARE(m->flags(m->index(r, c)), Qt::ItemFlags(Qt::ItemIsEnabled));
        }
        for (int c = 0; c < 3; ++c)
            QCOMPARE(m->flags(m->index(0, c, links)), Qt::ItemFlags(Qt::ItemIsEnabled));
        // tryLock succeeds only if every read of the block released the mutex.
        QVERIFY(mutex.tryLock());
        mutex.unlock();
    }
};

QTEST_MAIN(TstSystemStatePage)
#include "tst_systemstatepage.moc"
