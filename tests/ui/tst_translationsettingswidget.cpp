// The sensor transmission widget: which parameters get a row and which group titles show, the shapes of
// the three cells, the bytes of the 3004 record they store, failed lookups, and the data mutex.
#include "csystemdataobj.h"
#include "settings/check_edit_widget.h"
#include "settings/translationsettingswidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QMutex>
#include <QSet>
#include <QSpinBox>
#include <QtTest>

#include <cstring>

namespace {

// The real data model behind a checkpoint: every call must come with the data mutex held, and the
// lookups named in the sets fail.
class CheckedExchange : public IObjDataExchange {
public:
    // Wraps the real model without owning it or the mutex; both must outlive the wrapper.
    CheckedExchange(IObjDataExchange *real, QMutex *mutex) : m_real(real), m_mutex(mutex) {}

    // Sensor positions whose getSensId reports failure. The real call still runs first, so the id
    // is filled in even though ok comes back false.
    QSet<uint16_t> failIdAt;
    // Ids whose getSensData fails before reaching the real model, leaving the record untouched.
    QSet<uint16_t> failDataFor;
    // Applies only to lookups of setting 3004, keyed by the parameter id passed as index.
    QSet<uint16_t> failSettingFor;
    // Mutable because checked() is const and is reached from const overrides.
    mutable int callsWithoutMutex = 0;

    uint8_t getDevType() const override { return checked()->getDevType(); }
    void getSensId(uint16_t index, uint16_t &id, bool &ok) const override
    {
        checked()->getSensId(index, id, ok);
        if (failIdAt.contains(index))
            ok = false;
    }
    void setSensData(uint16_t id, bool &ok, const QByteArray &raw) override { checked()->setSensData(id, ok, raw); }
    void setSensStateFlags(uint16_t id, bool &ok, const SensInfo_t &record) override
    {
        checked()->setSensStateFlags(id, ok, record);
    }
    void getSensData(uint16_t id, bool &ok, SensInfo_t &record) const override
    {
        // The failure returns without calling checked(), so a failed lookup is never counted,
        // whether or not the mutex was held.
        if (failDataFor.contains(id)) {
            ok = false;
            return;
        }
        checked()->getSensData(id, ok, record);
    }
    void getSettingsGroup(uint16_t index, bool &ok, SensViewItem_t &item) const override
    {
        checked()->getSettingsGroup(index, ok, item);
    }
    void getGroupSensIds(const QStringList &path, QList<uint16_t> &ids) const override
    {
        checked()->getGroupSensIds(path, ids);
    }
    void setSettingData(uint16_t id, uint16_t index, bool &ok, const QByteArray &bytes) override
    {
        checked()->setSettingData(id, index, ok, bytes);
    }
    void getSettingInfo(uint16_t id, uint16_t index, bool &ok, SettingHandle_t &handle) const override
    {
        // Other setting ids and indexes outside the set pass straight through to the real model.
        if (id == 3004 && failSettingFor.contains(index)) {
            ok = false;
            return;
        }
        checked()->getSettingInfo(id, index, ok, handle);
    }
    void getSettingByIndex(uint16_t index, bool &ok, SettingHandle_t &handle) const override
    {
        checked()->getSettingByIndex(index, ok, handle);
    }
    uint16_t getSensCount() const override { return checked()->getSensCount(); }
    uint16_t getSettingsCount() const override { return checked()->getSettingsCount(); }
    void getStateGroupParams(StateGroupParams_t &record, EStateType type) const override
    {
        checked()->getStateGroupParams(record, type);
    }
    uint8_t getDevFeature(uint8_t index) const override { return checked()->getDevFeature(index); }
    void getInputTypeView(uint8_t kind, QString &text, QString &iconPath) const override
    {
        checked()->getInputTypeView(kind, text, iconPath);
    }
    void setDevTypeAndLanguage(uint8_t devType, uint8_t language) override
    {
        checked()->setDevTypeAndLanguage(devType, language);
    }
    void setSensExtraValue(uint16_t id, uint32_t value) override { checked()->setSensExtraValue(id, value); }

private:
    // Every forwarding goes through here. QMutex is not recursive, so tryLock fails whenever the
    // caller's thread or anyone else holds it. It succeeds only when nobody holds it, and then it
    // is released at once and counted as an unguarded call.
    IObjDataExchange *checked() const
    {
        if (m_mutex->tryLock()) {
            m_mutex->unlock();
            ++callsWithoutMutex;
        }
        return m_real;
    }

    IObjDataExchange *m_real;
    QMutex *m_mutex;
};

// Fails the test at once if any widget is created while the data mutex is held: an editor built then
// would lock it a second time from the same thread.
class WidgetsWithoutMutex : public QObject {
public:
    // Installs an application-wide filter for this object's lifetime, and the destructor removes
    // it, so the probe guards exactly the scope it lives in.
    explicit WidgetsWithoutMutex(QMutex *mutex) : m_mutex(mutex) { qApp->installEventFilter(this); }
    ~WidgetsWithoutMutex() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // ChildAdded fires whenever any QObject gains a parent, so child objects other than
        // widgets trip the check too.
        if (event->type() == QEvent::ChildAdded) {
            // qFatal ends the whole test run, not just the current test.
            if (!m_mutex->tryLock())
                qFatal("a widget was created under the data mutex");
            m_mutex->unlock();
        }
        // The event is never swallowed; the base result lets it continue.
        return QObject::eventFilter(watched, event);
    }

private:
    QMutex *m_mutex;
};

// One parameter row: column 0 holds the name, and columns 1 to 3 hold the track, period and change
// editors, each null when that cell holds no editor.
struct Cells {
    QLabel *name = nullptr;
    check_edit_widget *track = nullptr;
    check_edit_widget *period = nullptr;
    check_edit_widget *change = nullptr;
};

// Null both for an empty grid position and for a layout item that holds no widget.
QWidget *cell(QGridLayout *grid, int row, int column)
{
    QLayoutItem *item = grid->itemAtPosition(row, column);
    return item ? item->widget() : nullptr;
}

} // namespace

// Widgets for the structure tests are built once per type and cached. Tests that need failing
// lookups or that write data build their own widget over a fresh CheckedExchange.
class TstTranslationSettingsWidget : public QObject {
    Q_OBJECT

    CSystemDataObj *model = nullptr;
    QMutex mutex;

    // Reads the model directly, not through CheckedExchange, so it needs no mutex. It returns an
    // empty string on failure, which rows() rejects so a blank name cannot match a blank label.
    QString nameOf(uint16_t id)
    {
        bool ok = false;
        SensInfo_t info;
        model->getSensData(id, ok, info);
        return ok ? info.name : QString();
    }

    // Returns a pointer into the model's storage for setting 3004 of this id, so writes through it
    // change what the widget loads; null on failure.
    uint8_t *recordOf(uint16_t id)
    {
        bool ok = false;
        SettingHandle_t h;
        model->getSettingInfo(3004, id, ok, h);
        return ok ? h.storage : nullptr;
    }

    // Scans sensor positions in order and returns the first whose id matches, or -1. found is
    // reset each pass so a failed lookup never repeats the previous id. The expected log lines
    // print this position.
    int positionOf(uint16_t id)
    {
        for (uint16_t i = 0; i < model->getSensCount(); ++i) {
            uint16_t found = 0;
            bool ok = false;
            model->getSensId(i, found, ok);
            if (found == id)
                return i;
        }
        return -1;
    }

    // The rows whose name label reads as the parameter's name.
    static QList<Cells> rowsNamed(TranslationSettingsWidget &w, const QString &name)
    {
        auto *grid = qobject_cast<QGridLayout *>(w.layout());
        QList<Cells> rows;
        for (int r = 1; grid && r < grid->rowCount(); ++r) {
            auto *label = qobject_cast<QLabel *>(cell(grid, r, 0));
            if (!label || label->text() != name || !cell(grid, r, 1))
                continue;
            rows.append({label, qobject_cast<check_edit_widget *>(cell(grid, r, 1)),
                         qobject_cast<check_edit_widget *>(cell(grid, r, 2)),
                         qobject_cast<check_edit_widget *>(cell(grid, r, 3))});
        }
        return rows;
    }

    // The group titles in grid order.
    static QStringList titles(TranslationSettingsWidget &w)
    {
        auto *grid = qobject_cast<QGridLayout *>(w.layout());
        QStringList list;
        for (int r = 1; r < grid->rowCount(); ++r) {
            auto *label = qobject_cast<QLabel *>(cell(grid, r, 0));
            if (label && !cell(grid, r, 1))
                list << label->text();
        }
        return list;
    }

    // Counts rows with a widget in column 1, which means parameter rows only, since the header row
    // is skipped.
    static int parameterRows(TranslationSettingsWidget &w)
    {
        auto *grid = qobject_cast<QGridLayout *>(w.layout());
        int n = 0;
        for (int r = 1; r < grid->rowCount(); ++r)
            n += cell(grid, r, 1) ? 1 : 0;
        return n;
    }

    // One widget per device type, built once: only its structure is read.
    QMap<int, TranslationSettingsWidget *> built;

    // The first build for a type runs under the probe and the checking exchange and aborts the run
    // if any call was unguarded. The type is set again on every call because other tests change
    // the model's type and language, and the caller's nameOf must read the same type.
    TranslationSettingsWidget &builtFor(int type)
    {
        if (!built.contains(type)) {
            model->setDevTypeAndLanguage(uint8_t(type), 0);
            CheckedExchange exchange(model, &mutex);
            WidgetsWithoutMutex probe(&mutex);
            built.insert(type, new TranslationSettingsWidget(&mutex, &exchange));
            if (exchange.callsWithoutMutex != 0)
                qFatal("the data model was called without the data mutex");
        }
        model->setDevTypeAndLanguage(uint8_t(type), 0);
        return *built.value(type);
    }

private slots:
    void initTestCase() { model = new CSystemDataObj(this); }
    void cleanupTestCase() { qDeleteAll(built); }

    void columnTitles()
    {
        // Row 0 carries four bold headers, and column 4, past the editors, gets stretch 2.
        TranslationSettingsWidget &w = builtFor(36);
        auto *grid = qobject_cast<QGridLayout *>(w.layout());
        QVERIFY(grid);
        QStringList heads;
        for (int c = 0; c < 4; ++c)
            heads << qobject_cast<QLabel *>(cell(grid, 0, c))->text();
        QCOMPARE(heads, (QStringList{"<b>Наименование датчика</b>", "<b>Передача с треком</b>",
                                     "<b>Передача с периодом</b>", "<b>Передача при изменении</b>"}));
        QCOMPARE(grid->columnStretch(4), 2);
    }

    // Which parameters get a row and what the change cell is made of.
    void rows_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("hasRow");
        QTest::addColumn<bool>("changeCheck");
        QTest::addColumn<bool>("changeSpin");
        // Columns: type, parameter id, whether it gets a row, and whether its change cell has a
        // checkbox or a spin box. Ids 9, 10, 13 and 16 get a change editor with neither; id 2101
        // gets a row on type 36 but none on 60.
        QTest::newRow("text parameter: on/off change") << 36 << 2 << true << true << false;
        QTest::newRow("uptime: empty change cell") << 36 << 9 << true << false << false;
        QTest::newRow("utc: empty change cell") << 36 << 10 << true << false << false;
        QTest::newRow("message counter 1") << 36 << 13 << true << false << false;
        QTest::newRow("message counter 4") << 36 << 16 << true << false << false;
        QTest::newRow("analogue input: threshold") << 36 << 1001 << true << true << true;
        QTest::newRow("CAN bit field: on/off change") << 36 << 2994 << true << true << false;
        QTest::newRow("radio tag scanner: on/off change") << 36 << 1650 << true << true << false;
        QTest::newRow("latitude") << 36 << 101 << false << false << false;
        QTest::newRow("altitude") << 36 << 105 << false << false << false;
        QTest::newRow("read-only parameter") << 36 << 12 << false << false << false;
        QTest::newRow("device type, read once") << 36 << 1 << false << false << false;
        QTest::newRow("not transmitted") << 36 << 111 << false << false << false;
        QTest::newRow("absent on the type") << 36 << 116 << false << false << false;
        QTest::newRow("CAN parameter without CAN") << 60 << 2101 << false << false << false;
        QTest::newRow("CAN parameter with CAN") << 36 << 2101 << true << true << true;
    }

    void rows()
    {
        QFETCH(int, type);
        QFETCH(int, id);
        QFETCH(bool, hasRow);
        QFETCH(bool, changeCheck);
        QFETCH(bool, changeSpin);
        TranslationSettingsWidget &w = builtFor(type);
        const QString name = nameOf(uint16_t(id));
        // A non-empty name keeps a missing row from passing by matching a blank label.
        QVERIFY(!name.isEmpty());

        const QList<Cells> found = rowsNamed(w, name);
        // Exactly one row: a parameter shown twice fails as well as one that is missing.
        QCOMPARE(found.size(), hasRow ? 1 : 0);
        if (!hasRow)
            return;
        const Cells &row = found.first();
        QVERIFY(row.track && row.period && row.change);
        QVERIFY(row.track->findChild<QCheckBox *>());
        // The track cell is a checkbox alone, and the period cell has both a checkbox and a spin
        // box ranged 1 to 65535.
        QVERIFY(!row.track->findChild<QSpinBox *>());
        QSpinBox *period = row.period->findChild<QSpinBox *>();
        QVERIFY(period && row.period->findChild<QCheckBox *>());
        QCOMPARE(period->minimum(), 1);
        QCOMPARE(period->maximum(), 65535);
        QCOMPARE(row.change->findChild<QCheckBox *>() != nullptr, changeCheck);
        QSpinBox *threshold = row.change->findChild<QSpinBox *>();
        QCOMPARE(threshold != nullptr, changeSpin);
        if (threshold) {
            QCOMPARE(threshold->minimum(), 1);
            QCOMPARE(threshold->maximum(), 255);
        }
        // The editors carry no labels of their own; the name lives only in column 0.
        for (check_edit_widget *e : {row.track, row.period, row.change})
            QVERIFY(!e->findChild<QLabel *>());
    }

    void groupTitles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("expected");
        // Types 36 and 60 differ only by the CAN title. Type 59 places the relay title after
        // navigation and lacks the LoRa, tag and scale titles.
        const QString sys = "<b>Системные датчики</b>", nav = "<b>Навигационные датчики</b>",
                      io = "<b>Входы/выходы</b>", lora = "<b>Беспроводные датчики</b>",
                      tags = "<b>Датчики Радиометок</b>", scales = "<b>Датчики весов Тензо-М</b>",
                      gsm = "<b>Датчики сотовой сети</b>", can = "<b>Датчики CAN-шины</b>",
                      relay = "<b>Радиореле и радиометки</b>";
        QTest::newRow("36, with CAN") << 36 << QStringList{sys, nav, io, lora, tags, scales, gsm, can};
        QTest::newRow("60, without CAN") << 60 << QStringList{sys, nav, io, lora, tags, scales, gsm};
        QTest::newRow("59, radio relay, no tags, LoRa or scales")
                << 59 << QStringList{sys, nav, relay, io, gsm, can};
    }

    void groupTitles()
    {
        QFETCH(int, type);
        QFETCH(QStringList, expected);
        QCOMPARE(titles(builtFor(type)), expected);
    }

    // The CAN title stands at id 2101: without that id the walk shows none, whatever the feature.
    void canTitleNeedsItsId()
    {
        model->setDevTypeAndLanguage(36, 0);
        // The position is needed twice: to make getSensId fail there, and to build the expected
        // log line.
        const int at = positionOf(2101);
        QVERIFY(at >= 0);
        CheckedExchange exchange(model, &mutex);
        exchange.failIdAt.insert(uint16_t(at));
        // Registered before construction because the line is written while the widget builds.
        QTest::ignoreMessage(QtCriticalMsg,
                             qPrintable(QString("What is that? Why I didn't can read my id for i = %1 ?").arg(at)));
        TranslationSettingsWidget w(&mutex, &exchange);
        QVERIFY(!titles(w).contains("<b>Датчики CAN-шины</b>"));
        QVERIFY(rowsNamed(w, nameOf(2101)).isEmpty());
        // The next CAN parameter keeps its row, so only the failed position is lost.
        QVERIFY(!rowsNamed(w, nameOf(2102)).isEmpty());
    }

    // Each failed lookup writes its line and costs that parameter its row, and only that one.
    void failedLookups_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("id");
        QTest::newRow("parameter record") << 1 << 1001;
        QTest::newRow("transmission record") << 2 << 1001;
        QTest::newRow("parameter record of a text") << 1 << 2;
        QTest::newRow("transmission record of a counter") << 2 << 13;
    }

    void failedLookups()
    {
        QFETCH(int, which);
        QFETCH(int, id);
        // The reference count comes from the cached, unfailed widget of the same type.
        const int reference = parameterRows(builtFor(36));
        CheckedExchange exchange(model, &mutex);
        // Case 1 fails the parameter record and logs the id. Case 2 fails the setting 3004 record
        // and logs the sensor position.
        if (which == 1) {
            exchange.failDataFor.insert(uint16_t(id));
            QTest::ignoreMessage(QtCriticalMsg,
                                 qPrintable(QString("What is that? Why I did't can read sensorData id = %1?").arg(id)));
        } else {
            exchange.failSettingFor.insert(uint16_t(id));
            QTest::ignoreMessage(
                    QtCriticalMsg,
                    qPrintable(QString("What is that? Why I did't can read my id for i = %1 ?").arg(positionOf(uint16_t(id)))));
        }
        TranslationSettingsWidget w(&mutex, &exchange);
        QVERIFY(rowsNamed(w, nameOf(uint16_t(id))).isEmpty());
        QCOMPARE(parameterRows(w), reference - 1);
        // Failures bypass checked(), so a zero count means the rest of the build called the model
        // under the mutex.
        QCOMPARE(exchange.callsWithoutMutex, 0);
    }

    // The bytes of the record each cell writes, and the ones it leaves alone.
    void stores()
    {
        // Each record of setting 3004 is 4 bytes: byte 0 is the track flag, bytes 1–2 are the
        // little-endian period, and byte 3 is the change value.
        model->setDevTypeAndLanguage(36, 0);
        uint8_t *uptime = recordOf(9);
        uint8_t *text = recordOf(2);
        uint8_t *analog = recordOf(1001);
        QVERIFY(uptime && text && analog);
        // Byte 3 holds a marker value that the widget must never overwrite.
        const uint8_t uptimeBefore[4] = {0, 0x2c, 0x01, 0x77};
        std::memcpy(uptime, uptimeBefore, 4);
        std::memset(text, 0, 4);
        // Flag 5 loads as checked and is stored back as 1. Bytes 0x10 and 0x0e read little-endian
        // as 0x0e10, which is 3600.
        const uint8_t analogBefore[4] = {5, 0x10, 0x0e, 0};
        std::memcpy(analog, analogBefore, 4);

        CheckedExchange exchange(model, &mutex);
        TranslationSettingsWidget w(&mutex, &exchange);
        // The counter's change byte is not the editor's: it survives the build and every reload.
        QCOMPARE(int(uptime[3]), 0x77);
        // A track flag above 1 is stored back as 1.
        QCOMPARE(int(analog[0]), 1);
        QCOMPARE(qFromLittleEndian<quint16>(analog + 1), quint16(3600));

        // value(0) returns an all-null Cells when no row exists, so the QVERIFY stops before any
        // dereference.
        const Cells t = rowsNamed(w, nameOf(2)).value(0);
        QVERIFY(t.change);
        QVERIFY(!t.change->findChild<QCheckBox *>()->isChecked());
        t.change->findChild<QCheckBox *>()->setChecked(true);
        QCOMPARE(int(text[3]), 1);
        t.track->findChild<QCheckBox *>()->setChecked(true);
        QCOMPARE(int(text[0]), 1);
        // The period bytes stay zero, so the record reads flag 1, period 0 and change 1.
        QCOMPARE(QByteArray(reinterpret_cast<char *>(text), 4), QByteArray::fromHex("01000001"));

        const Cells a = rowsNamed(w, nameOf(1001)).value(0);
        QVERIFY(a.period);
        QVERIFY(a.period->findChild<QCheckBox *>()->isChecked());
        // Unchecking the period zeroes bytes 1–2, leaving only the normalised flag.
        a.period->findChild<QCheckBox *>()->setChecked(false);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(analog), 4), QByteArray::fromHex("01000000"));
        a.change->findChild<QCheckBox *>()->setChecked(true);
        // With the change box checked, the spin value goes straight into byte 3.
        a.change->findChild<QSpinBox *>()->setValue(40);
        QCOMPARE(int(analog[3]), 40);

        // GetData reloads every cell from the block.
        QCOMPARE(w.findChildren<check_edit_widget *>().size(), 3 * parameterRows(w));
        // Both values change behind the widget: GetData must load period 700 as checked, and leave
        // the counter's byte as written.
        qToLittleEndian<quint16>(700, analog + 1);
        uptime[3] = 0x55;
        w.GetData();
        QVERIFY(a.period->findChild<QCheckBox *>()->isChecked());
        QCOMPARE(a.period->findChild<QSpinBox *>()->value(), 700);
        QCOMPARE(int(uptime[3]), 0x55);
        // GetData must release the mutex before returning.
        QVERIFY(mutex.tryLock());
        mutex.unlock();
    }

    // Names follow the language the model was set to.
    void englishNames()
    {
        // Language 1 is set before both the name lookup and the build, so the label must match the
        // name in that language.
        model->setDevTypeAndLanguage(36, 1);
        const QString name = nameOf(1001);
        CheckedExchange exchange(model, &mutex);
        TranslationSettingsWidget w(&mutex, &exchange);
        QCOMPARE(rowsNamed(w, name).size(), 1);
        // Switching back to 0 shows the names really differ, and resets the model for later tests.
        model->setDevTypeAndLanguage(36, 0);
        QVERIFY(nameOf(1001) != name);
    }
};

QTEST_MAIN(TstTranslationSettingsWidget)
#include "tst_translationsettingswidget.moc"
