// Every editor of the server and network, radio tag, LoRa sensor and scenario pages bound to its own bytes: the
// block seeded with a value of its own in every field, each row shows its field's value, and an edit through
// each editor changes that field and nothing else in the data block.
#include "bindingtable.h"
#include "csystemdataobj.h"
#include "pagefixture.h"
#include "settings/lorasenssettingswidget.h"
#include "settings/nrfbeaconssettingswidget.h"
#include "settings/scenario_widget.h"
#include "settings/scenariosettingspage.h"
#include "settings/serversettingspage.h"
#include "settings/serversettingswidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMutex>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtEndian>
#include <QtTest>

#include <cstring>

using namespace bindings;

namespace {

// The rows of monitoring server n's settings widget; the PIN use box has no label of its own.
Table serverRows(uint16_t n)
{
    return {
        {"Протокол обмена данными с сервером", 3001, n, 34, 1, Shape::Combo, 0, 7},
        {"Адрес сервера:", 3001, n, 0, 31, Shape::Text},
        {"Выходить на связь с периодом, мин.", 3001, n, 32, 2, Shape::Both, 1, 65000},
        {"Идентификатор терминала на сервере", 3005, n, 0, 4, Shape::Spin, 0, 2000000000},
        {"Использовать PIN для этого сервера:", 3007, n, 0, 4, Shape::Digits},
        {"", 3006, n, 0, 1, Shape::PinUse},
    };
}

// SIM card i: the mobile network texts of its record.
Table simRows(uint16_t i)
{
    return {
        {"APN:", 3002, i, 0, 29, Shape::Text},
        {"Имя пользователя:", 3002, i, 30, 15, Shape::Text},
        {"Пароль:", 3002, i, 46, 15, Shape::Text},
    };
}

// The transmission rows of a few state parameters, by the name in their first column: sent with every track
// point (byte 0), with a period (bytes 1-2), on a change by more than a threshold (byte 3; uptime has none).
const Table transmissionRows = {
    {"Время работы устройства", 3004, 9, 0, 1, Shape::Check},
    {"Время работы устройства", 3004, 9, 1, 2, Shape::Both, 1, 65535},
    {"Аналоговый вход 1", 3004, 1001, 0, 1, Shape::Check},
    {"Аналоговый вход 1", 3004, 1001, 1, 2, Shape::Both, 1, 65535},
    {"Аналоговый вход 1", 3004, 1001, 3, 1, Shape::Both, 1, 255},
    {"Код страны (MCC)", 3004, 2001, 0, 1, Shape::Check},
    {"Код страны (MCC)", 3004, 2001, 1, 2, Shape::Both, 1, 65535},
    {"Код страны (MCC)", 3004, 2001, 3, 1, Shape::Both, 1, 255},
    {"Код сети (MNC)", 3004, 2002, 0, 1, Shape::Check},
    {"Код сети (MNC)", 3004, 2002, 1, 2, Shape::Both, 1, 65535},
    {"Код сети (MNC)", 3004, 2002, 3, 1, Shape::Both, 1, 255},
};

// The editor in the transmission grid's row of that name, in the column of the row's byte, titled by the name.
Shown transmissionEditor(QWidget *widget, const Binding &b)
{
    auto *grid = widget ? qobject_cast<QGridLayout *>(widget->layout()) : nullptr;
    const int column = b.offset == 0 ? 1 : b.offset == 1 ? 2 : 3;
    for (int r = 1; grid && r < grid->rowCount(); ++r) {
        QLayoutItem *name = grid->itemAtPosition(r, 0);
        auto *label = name ? qobject_cast<QLabel *>(name->widget()) : nullptr;
        if (label && label->text() == b.title) {
            QLayoutItem *cell = grid->itemAtPosition(r, column);
            return {label->text(), cell ? cell->widget() : nullptr};
        }
    }
    return {QString(), nullptr};
}

Table radioTagRows(int tags)
{
    Table t{{"Интерфейс подключения считывателя радиометок", 5034, 0, 0, 1, Shape::Combo, 0, 2}};
    for (int k = 0; k < tags; ++k)
        t << Binding{QStringLiteral("Радиометка %1").arg(k + 1), 5035, uint16_t(k), 0, 4, Shape::Hex};
    return t;
}

// The interface row, then each LoRa sensor's row after the heading "<b>Датчик i + 1:</b> Адрес": five address
// bytes without labels, then three spin boxes.
Table loraRows(int sensors)
{
    Table t{{"Интерфейс подключения считывателя датчиков температуры", 5038, 0, 0, 1, Shape::Combo, 0, 2}};
    for (int i = 0; i < sensors; ++i) {
        const uint16_t n = uint16_t(i);
        for (int j = 0; j < 5; ++j)
            t << Binding{QString(), 5039, n, j, 1, Shape::Hex};
        t << Binding{"Период выхода на связь", 5039, n, 5, 1, Shape::Spin, 1, 255}
          << Binding{"Мощность передатчика", 5039, n, 6, 1, Shape::Spin, 2, 20}
          << Binding{"Чувствит. датчика отрыва", 5039, n, 7, 1, Shape::Spin, 1, 5};
    }
    return t;
}

// The editors of a LoRa sensor's row, left to right, found by the number in its heading.
QList<QWidget *> loraRow(QWidget *page, int sensor)
{
    const QString heading = QStringLiteral("<b>Датчик %1:</b> Адрес").arg(sensor);
    for (int i = 0; page && i < page->layout()->count(); ++i) {
        QLayout *row = page->layout()->itemAt(i)->layout();
        auto *title = row && row->count() ? qobject_cast<QLabel *>(row->itemAt(0)->widget()) : nullptr;
        if (!title || title->text() != heading)
            continue;
        QList<QWidget *> editors;
        for (int j = 1; j < row->count(); ++j)
            editors << row->itemAt(j)->widget();
        return editors;
    }
    return {};
}

// The trigger of scenario n: the editor's control of each field and the field's bytes in the record.
struct ScenarioField {
    const char *control;
    int offset;
    int width;
};
const ScenarioField sensor1 = {"sensor1", 0, 2};
const ScenarioField value1 = {"value1", 2, 4};
const ScenarioField condition1 = {"condition1", 6, 1};
const ScenarioField andCase = {"andCase", 7, 1};
const ScenarioField sensor2 = {"sensor2", 8, 2};
const ScenarioField value2 = {"value2", 10, 4};
const ScenarioField condition2 = {"condition2", 14, 1};
const ScenarioField scenarioFields[] = {sensor1, value1, condition1, andCase, sensor2, value2, condition2};

// A trigger field as a table row, which names the bytes a failure finds changed.
Binding scenarioRow(const ScenarioField &f, int n)
{
    return {f.control, 4001, uint16_t(n), f.offset, f.width, Shape::Spin};
}

template <typename T>
QByteArray le(T v)
{
    QByteArray b(int(sizeof(T)), '\0');
    qToLittleEndian(v, b.data());
    return b;
}

} // namespace

class TstSettingsBindingsServerRadioTagsLoraScenarios : public QObject {
    Q_OBJECT

    CSystemDataObj *model = nullptr;
    QMutex mutex;

    void useType(uint8_t type)
    {
        // The model applies a profile only on a change.
        model->setDevTypeAndLanguage(type, 1);
        model->setDevTypeAndLanguage(type, 0);
        System.dev_type = type;
        fill();
    }

    struct ServerPage : SettingsPage<> {
        QScrollArea area;
    };

private slots:
    void initTestCase() { model = new CSystemDataObj(this); }

    // Type 60: four servers, two SIM cards and the transmission tab.
    void serverAndNetwork()
    {
        useType(60);
        QCOMPARE(int(System.counts.serverCount), 4);
        QCOMPARE(int(System.counts.simCount), 2);
        // The transmission rows other than the table's take only their valid values.
        std::memset(System.settings.sens_transmit, 0, sizeof System.settings.sens_transmit);
        Table table;
        for (uint16_t n = 0; n < 4; ++n)
            table += serverRows(n);
        for (uint16_t i = 0; i < 2; ++i)
            table += simRows(i);
        table += transmissionRows;
        seed(table);
        if (QTest::currentTestFailed())
            return;
        const QByteArray seeded = blockBytes();

        ServerPage page;
        ServerSettingsPage::build(page.context(&mutex, model), &page.view, &page.area);
        // The PIN use boxes show the stored flags from the first reload on.
        emit page.window.update_set_views();
        const QAbstractItemModel *m = page.view.model();
        checkBindings(table, shownBy(table, [&](const Binding &b) -> Shown {
                          if (b.id == 3004)
                              return transmissionEditor(page.area.widget(), b);
                          const int group = b.id == 3002 ? 1 : 0;
                          QWidget *block = page.view.indexWidget(m->index(b.index, 0, m->index(group, 0)));
                          if (b.shape == Shape::PinUse)
                              return {QString(), block ? block->findChild<QCheckBox *>(QString(),
                                                                                       Qt::FindDirectChildrenOnly)
                                                       : nullptr};
                          return titled(block, b.title);
                      }),
                      seeded);
    }

    // Type 36: the interface row and 160 tags.
    void radioTags()
    {
        useType(36);
        QCOMPARE(int(System.counts.radioTagIdCount), 160);
        const Table table = radioTagRows(160);
        seed(table);
        if (QTest::currentTestFailed())
            return;
        const QByteArray seeded = blockBytes();

        SettingsPage<> page;
        QScrollArea *area = NRFBeaconsSettingsWidget::buildPage(page.context(&mutex));
        checkBindings(table, shownBy(table, [&](const Binding &b) { return titled(area->widget(), b.title); }),
                      seeded);
    }

    // Type 36 shows the interface row (types 55 and 56 do not) and ten sensors.
    void loraSensors()
    {
        useType(36);
        QCOMPARE(int(System.counts.loraSensorCount), 10);
        const Table table = loraRows(10);
        seed(table);
        if (QTest::currentTestFailed())
            return;
        const QByteArray seeded = blockBytes();

        SettingsPage<> page;
        QScrollArea *area = lorasenssettingswidget::buildPage(page.context(&mutex), 36);
        checkBindings(table, shownBy(table, [&](const Binding &b) -> Shown {
                          if (b.id == 5038)
                              return titled(area->widget(), b.title);
                          const QList<QWidget *> row = loraRow(area->widget(), b.index + 1);
                          if (b.offset < 5)
                              return {labelOf(row.value(b.offset)), row.value(b.offset)};
                          for (QWidget *w : row) {
                              if (labelOf(w) == b.title)
                                  return {b.title, w};
                          }
                          return {QString(), nullptr};
                      }),
                      seeded);
    }

    // Type 36: 25 scenarios, each trigger field seeded with its own value, shown, and edited alone.
    void scenarios()
    {
        useType(36);
        const int count = System.counts.scenarioCount;
        QCOMPARE(count, 25);

        // Sensors whose values reach far enough for the seeds: u16, u32 and float readings.
        QObject holder;
        QStandardItemModel *offered = scenario_widget::sensorModel(&mutex, &System, model, 0, &holder);
        QVector<uint16_t> sensors;
        for (int r = 0; r < offered->rowCount(); ++r) {
            const QVariant id = offered->item(r)->data(Qt::UserRole);
            uint8_t type = 0;
            if (id.isValid() && System.Get_sensor_info_rus(uint16_t(id.toInt()), nullptr, nullptr, &type)
                && (type == 2 || type == 3 || type == 4))
                sensors << uint16_t(id.toInt());
        }
        QVERIFY(sensors.size() >= 2 * count + 2);

        Table rows;
        for (int n = 0; n < count; ++n) {
            for (const ScenarioField &f : scenarioFields)
                rows << scenarioRow(f, n);
            QByteArray t(15, '\0');
            auto *p = reinterpret_cast<uchar *>(t.data());
            qToLittleEndian<quint16>(sensors[2 * n], p + sensor1.offset);
            qToLittleEndian<float>(10.25f + n, p + value1.offset);
            p[condition1.offset] = n % 2 ? 3 : 1;
            p[andCase.offset] = 1;
            qToLittleEndian<quint16>(sensors[2 * n + 1], p + sensor2.offset);
            qToLittleEndian<float>(200.5f + n, p + value2.offset);
            p[condition2.offset] = n % 2 ? 1 : 3;
            std::memcpy(System.settings.scenarios[n], t.constData(), size_t(t.size()));
        }
        QByteArray expected = blockBytes();

        SettingsPage<> page;
        ScenarioSettingsPage::build(page.context(&mutex, model, 0), &page.view);
        QString changed = strayBytes(expected, blockBytes(), rows);
        QVERIFY2(changed.isEmpty(), qPrintable(QStringLiteral("building the page changed ") + changed));

        auto frame = [&](int n) { return page.view.indexWidget(page.view.model()->index(n, 1)); };
        auto combo = [&](int n, const ScenarioField &f) { return frame(n)->findChild<QComboBox *>(f.control); };
        auto box = [&](int n, const ScenarioField &f) { return frame(n)->findChild<QDoubleSpinBox *>(f.control); };
        auto at = [&](int n, const ScenarioField &f) { return blockOffset(scenarioRow(f, n)); };

        for (int n = 0; n < count; ++n) {
            const QString row = QStringLiteral("scenario %1: ").arg(n + 1);
            QCOMPARE(combo(n, sensor1)->currentData().toInt(), int(sensors[2 * n]));
            QCOMPARE(box(n, value1)->value(), 10.25 + n);
            QCOMPARE(combo(n, condition1)->currentData().toInt(), n % 2 ? 3 : 1);
            QVERIFY2(frame(n)->findChild<QCheckBox *>(andCase.control)->isChecked(), qPrintable(row + "И"));
            QCOMPARE(combo(n, sensor2)->currentData().toInt(), int(sensors[2 * n + 1]));
            QCOMPARE(box(n, value2)->value(), 200.5 + n);
            QCOMPARE(combo(n, condition2)->currentData().toInt(), n % 2 ? 1 : 3);
        }

        // Each edit and the bytes it must leave; every other byte of the block stays.
        auto check = [&](const QString &what) {
            const QString d = strayBytes(expected, blockBytes(), rows);
            return d.isEmpty() ? QString() : what + QStringLiteral(": ") + d;
        };
        for (int n = 0; n < count; ++n) {
            const QString row = QStringLiteral("scenario %1, ").arg(n + 1);
            QString wrong;
            box(n, value1)->setValue(40.75 + n);
            expected.replace(at(n, value1), 4, le(float(40.75 + n)));
            wrong = check(row + "value 1");
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

            // "Стали меньше" first, so that the sensor change after it, which selects that condition, adds nothing.
            combo(n, condition1)->setCurrentIndex(combo(n, condition1)->findData(0));
            expected[at(n, condition1)] = 0;
            wrong = check(row + "condition 1");
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

            combo(n, sensor1)->setCurrentIndex(combo(n, sensor1)->findData(int(sensors[2 * count])));
            expected.replace(at(n, sensor1), 2, le(sensors[2 * count]));
            wrong = check(row + "sensor 1");
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

            box(n, value2)->setValue(300.25 + n);
            expected.replace(at(n, value2), 4, le(float(300.25 + n)));
            wrong = check(row + "value 2");
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

            combo(n, condition2)->setCurrentIndex(combo(n, condition2)->findData(0));
            expected[at(n, condition2)] = 0;
            wrong = check(row + "condition 2");
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

            combo(n, sensor2)->setCurrentIndex(combo(n, sensor2)->findData(int(sensors[2 * count + 1])));
            expected.replace(at(n, sensor2), 2, le(sensors[2 * count + 1]));
            wrong = check(row + "sensor 2");
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

            // Unticking "И" also lets go of the second sensor.
            frame(n)->findChild<QCheckBox *>(andCase.control)->click();
            expected[at(n, andCase)] = 0;
            expected.replace(at(n, sensor2), 2, le(quint16(0)));
            wrong = check(row + "И");
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
    }
};

QTEST_MAIN(TstSettingsBindingsServerRadioTagsLoraScenarios)
#include "tst_settingsbindings_server_radiotags_lora_scenarios.moc"
