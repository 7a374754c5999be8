/*
 * Edits the trigger of one scenario record: two sensors chosen from the device's dictionary, a
 * condition and a threshold for each, and a flag that requires both. The constructor finds record
 * n of setting 4001, shares or builds the sensor model, and loads the record through Get_data.
 * Every user change goes through the combo and checkbox slots, which refill the condition list and
 * value range for the chosen sensor. Each change ends in Update_setting, which writes the seven
 * trigger fields back little-endian under the mutex. Get_data sets m_loading so this cascade
 * cannot write while the widgets are only half loaded.
 */
#include "scenario_widget.h"

#include "action_dialog.h"
#include "csystem.h"
#include "iobjdataexchange.h"
#include "uilog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <QPushButton>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTextCodec>
#include <QVBoxLayout>
#include <QVector>
#include <QtEndian>

#include <cstring>

namespace {

// Offsets inside the 50-byte scenario record.
constexpr int Sensor1At = 0;
constexpr int Value1At = 2;
constexpr int Condition1At = 6;
constexpr int AndAt = 7;
constexpr int Sensor2At = 8;
constexpr int Value2At = 10;
constexpr int Condition2At = 14;
// The smallest size Find_setting must report for the editor to read and write the record.
constexpr int RecordSize = 50;

// Listed right after the dash row without the presence checks the table rows pass, and its name
// always comes from the Russian dictionary.
constexpr uint16_t OperModeId = 11;
// The condition whose threshold is unused: choosing it clears and disables the value box, and it
// is the only condition a string sensor gets.
constexpr int ChangedCondition = 2;
// A name with no NUL in its first 128 bytes is cut at 128.
constexpr int NameWidth = 128;
// Characters a sensor list is wide enough for.
constexpr int SensorListWidth = 22;

QString decodeName(const char *name)
{
    if (!name)
        return QString();
    // Looked up once and kept for every later call.
    static QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
    return codec->toUnicode(name, int(qstrnlen(name, NameWidth)));
}

// Reads the id stored at Qt::UserRole; the dash row and an empty selection (index -1) both give 0,
// which is what the record stores for no sensor.
uint16_t itemId(const QComboBox *list)
{
    const QVariant data = list->currentData();
    return data.isValid() ? uint16_t(data.toUInt()) : 0;
}

uint8_t conditionCode(const QComboBox *list)
{
    const QVariant data = list->currentData();
    return data.isValid() ? uint8_t(data.toUInt()) : 0;
}

constexpr double U32Max = 4294967295.0;

void setRangeFor(QDoubleSpinBox *box, uint8_t type)
{
    switch (type) {
    case SENS_U8:
        box->setRange(0, 255);
        break;
    case SENS_U16:
        box->setRange(0, 65535);
        break;
    case SENS_FLOAT:
        box->setRange(-U32Max, U32Max);
        break;
    case SENS_BOOL:
        box->setRange(0, 1);
        break;
    default:
        // u32 and every type without a range of its own (u64 above all): the widest integer range,
        // so a stored value is not clamped to the box's initial 0 to 99.99.
        box->setRange(0, U32Max);
        break;
    }
}

// A box is as wide as the widest range a sensor can give it needs, from the start: the
// range comes with the sensor, after the page has laid the row out.
void holdWidestRange(QDoubleSpinBox *box)
{
    // sizeHint measures the texts of the minimum and the maximum, so the box is sized for
    // -4294967295.00 before its own range is put back.
    const double lowest = box->minimum();
    const double highest = box->maximum();
    box->setRange(-U32Max, U32Max);
    box->setMinimumWidth(box->sizeHint().width());
    box->setRange(lowest, highest);
}

} // namespace

QStandardItemModel *scenario_widget::sensorModel(QMutex *mutex, CSystem *block, IObjDataExchange *exchange,
                                                 uint8_t language, QObject *parent)
{
    // Built as a plain list first: rows are inserted at their dictionary row number.
    struct Entry {
        QString text;
        QVariant id;
    };
    QVector<Entry> entries;
    entries.append({QStringLiteral("---------------------------"), QVariant()});
    const char *operMode = nullptr;
    {
        QMutexLocker lock(mutex);
        block->Get_sensor_info_rus(OperModeId, &operMode);
    }
    entries.append({decodeName(operMode), int(OperModeId)});

    // Each table row is looked up under its own short lock rather than one lock for the whole
    // walk.
    for (int row = 0; row < CSystem::SENSOR_TABLE_SIZE; ++row) {
        const uint16_t id = CSystem::sensor_table[row].id;
        bool ok = false;
        bool present = false;
        SensInfo_t info;
        const char *name = nullptr;
        {
            QMutexLocker lock(mutex);
            exchange->getSensData(id, ok, info);
            present = block->Is_sensor_present(id);
            uint8_t *storage = nullptr;
            uint8_t type = 0;
            if (language == 0)
                block->Get_sensor_info_rus(id, &name);
            else
                block->Get_sensor_info_eng(id, &name, &storage, &type);
        }
        // An id the exchange does not know is logged and left out of the list.
        if (!ok) {
            qCCritical(lcUi).noquote() << QStringLiteral("Scenario sensor list: unknown id %1").arg(id);
            continue;
        }
        // Offered only when present in the block and flagged present, with none of locked,
        // readOnce or noTransmit set.
        if (!present || !info.present || info.locked || info.readOnce || info.noTransmit)
            continue;
        // Clamped to the list's end: with 4 entries, table row 2 goes in at index 2 and row 9 is
        // appended at index 4.
        entries.insert(qMin(row, entries.size()), {decodeName(name), int(id)});
    }

    auto *model = new QStandardItemModel(parent);
    QList<QStandardItem *> rows;
    rows.reserve(entries.size());
    for (const Entry &e : entries) {
        auto *item = new QStandardItem(e.text);
        // Only rows with an id get UserRole data, which is how the constructor finds the dash row.
        if (e.id.isValid())
            item->setData(e.id, Qt::UserRole);
        rows.append(item);
    }
    model->invisibleRootItem()->appendRows(rows);
    return model;
}

scenario_widget::scenario_widget(QMutex *mutex, CSystem *block, IObjDataExchange *exchange, uint8_t language,
                                 uint8_t n, QWidget *parent, QStandardItemModel *sensors)
    : QWidget(parent), m_mutex(mutex), m_block(block), m_n(n)
{
    {
        // Find_setting's result is compared with the record size: any result below 50, a negative
        // one included, counts as no record.
        QMutexLocker lock(m_mutex);
        // A scenario the device lacks keeps a null record: the editor then writes nothing.
        if (m_block->Find_setting(4001, n, &m_record) < RecordSize)
            m_record = nullptr;
    }

    // The model is parented to this editor only when it builds its own; a shared one stays with
    // the caller.
    if (!sensors)
        sensors = sensorModel(mutex, block, exchange, language, this);
    // The first row without an id is the dash row; if every row has one, row 0 stands in.
    for (int row = 0; row < sensors->rowCount(); ++row) {
        if (!sensors->index(row, 0).data(Qt::UserRole).isValid()) {
            m_noSensorRow = row;
            break;
        }
    }
    m_sensor1 = new QComboBox(this);
    m_sensor2 = new QComboBox(this);
    for (QComboBox *list : {m_sensor1, m_sensor2}) {
        // Sized by a fixed number of characters: measuring some four hundred names for
        // every list is what a page of fifty lists would spend its time on.
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(SensorListWidth);
        list->setModel(sensors);
        // Set before the slots are connected, so no cascade runs yet.
        list->setCurrentIndex(0);
    }

    m_condition1 = new QComboBox(this);
    m_condition1->setMinimumContentsLength(12);
    m_condition2 = new QComboBox(this);
    m_condition2->setMinimumContentsLength(12);
    m_value1 = new QDoubleSpinBox(this);
    m_value2 = new QDoubleSpinBox(this);
    holdWidestRange(m_value1);
    holdWidestRange(m_value2);
    m_and = new QCheckBox(this);
    m_action = new QPushButton(tr("Действие"), this);
    // Names that stay with the controls when the page moves them into its frame.
    m_sensor1->setObjectName(QStringLiteral("sensor1"));
    m_sensor2->setObjectName(QStringLiteral("sensor2"));
    m_condition1->setObjectName(QStringLiteral("condition1"));
    m_condition2->setObjectName(QStringLiteral("condition2"));
    m_value1->setObjectName(QStringLiteral("value1"));
    m_value2->setObjectName(QStringLiteral("value2"));
    m_and->setObjectName(QStringLiteral("andCase"));

    auto *main = new QHBoxLayout(this);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    column->setMargin(2);
    auto row = [column]() {
        auto *r = new QHBoxLayout;
        r->setSpacing(4);
        r->setMargin(2);
        column->addLayout(r);
        return r;
    };
    QHBoxLayout *first = row();
    first->addWidget(new QLabel(tr("Датчик 1:"), this));
    first->addWidget(m_sensor1);
    first->addWidget(new QLabel(tr("Показания:"), this));
    first->addWidget(m_condition1);
    first->addWidget(m_value1);
    QHBoxLayout *andRow = row();
    andRow->addWidget(m_and);
    andRow->addWidget(new QLabel(tr("И"), this));
    andRow->addStretch();
    andRow->setContentsMargins(2, 0, 2, 0);
    QHBoxLayout *second = row();
    second->addWidget(new QLabel(tr("Датчик 2:"), this));
    second->addWidget(m_sensor2);
    second->addWidget(new QLabel(tr("Показания:"), this));
    second->addWidget(m_condition2);
    second->addWidget(m_value2);
    main->addLayout(column);
    main->addWidget(m_action);

    // Sensor changes refill conditions and range, condition changes enable or disable the value,
    // and the value boxes write straight through; every path ends in Update_setting.
    connect(m_sensor1, qOverload<int>(&QComboBox::currentIndexChanged), this, &scenario_widget::update_events1);
    connect(m_sensor2, qOverload<int>(&QComboBox::currentIndexChanged), this, &scenario_widget::update_events2);
    connect(m_and, &QCheckBox::stateChanged, this, &scenario_widget::update_and_case);
    connect(m_condition1, qOverload<int>(&QComboBox::currentIndexChanged), this, &scenario_widget::update_values1);
    connect(m_condition2, qOverload<int>(&QComboBox::currentIndexChanged), this, &scenario_widget::update_values2);
    connect(m_value1, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &scenario_widget::Update_setting);
    connect(m_value2, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &scenario_widget::Update_setting);
    connect(m_action, &QPushButton::clicked, this, &scenario_widget::enable_action_dialog);

    // Runs after connecting, so loading goes through the same cascade that sets conditions and
    // ranges, with writes held back by m_loading.
    Get_data();
}

void scenario_widget::selectSensor(QComboBox *list, uint16_t id)
{
    // An id the list lacks makes findData return -1, which leaves no selection that itemId later
    // reads as 0.
    list->setCurrentIndex(id == 0 ? m_noSensorRow : list->findData(int(id)));
}

bool scenario_widget::sensorType(uint16_t id, uint8_t &type) const
{
    QMutexLocker lock(m_mutex);
    // True when the lookup returns nonzero; type is only meaningful then.
    return m_block->Get_sensor_info_rus(id, nullptr, nullptr, &type) != 0;
}

void scenario_widget::addConditions(QComboBox *conditions, bool changedOnly)
{
    conditions->clear();
    if (changedOnly) {
        conditions->addItem(tr("Изменились"), ChangedCondition);
        return;
    }
    // Codes 0 to 3 are stored as the record's condition byte; code 2 equals ChangedCondition.
    conditions->addItem(tr("Стали меньше"), 0);
    conditions->addItem(tr("Стали больше"), 1);
    conditions->addItem(tr("Изменились"), 2);
    conditions->addItem(tr("Стали равны"), 3);
}

void scenario_widget::Get_data()
{
    uint16_t sensor1 = 0;
    uint16_t sensor2 = 0;
    float value1 = 0;
    float value2 = 0;
    uint8_t condition1 = 0;
    uint8_t condition2 = 0;
    uint8_t andFlag = 0;
    // With no record every field stays 0, so the widgets show the dash rows and zero values.
    if (m_record) {
        QMutexLocker lock(m_mutex);
        sensor1 = qFromLittleEndian<quint16>(m_record + Sensor1At);
        value1 = qFromLittleEndian<float>(m_record + Value1At);
        condition1 = m_record[Condition1At];
        andFlag = m_record[AndAt];
        sensor2 = qFromLittleEndian<quint16>(m_record + Sensor2At);
        value2 = qFromLittleEndian<float>(m_record + Value2At);
        condition2 = m_record[Condition2At];
    }

    // From here on, the slots fired by each change still update the widgets, but Update_setting
    // returns early.
    m_loading = true;
    // The checkbox goes first: its slot resets the second sensor to the dash row, which would undo
    // a selection made before it.
    if (andFlag) {
        m_and->setChecked(true);
        m_condition2->setEnabled(true);
        m_value2->setEnabled(true);
    } else {
        m_and->setChecked(false);
        m_sensor2->setEnabled(false);
        m_condition2->setEnabled(false);
        m_value2->setEnabled(false);
    }
    // Going through the dash row makes each stored sensor a change of index, so update_events
    // applies its range before setValue clamps to it.
    m_sensor1->setCurrentIndex(m_noSensorRow);
    m_sensor2->setCurrentIndex(m_noSensorRow);
    selectSensor(m_sensor1, sensor1);
    selectSensor(m_sensor2, sensor2);
    // setValue clamps to the range just set and rounds to the box's two decimals, so 1.2345 shows
    // as 1.23.
    m_value1->setValue(value1);
    m_value2->setValue(value2);
    // Refills the conditions from the stored sensor's type, then selects the stored code; a code
    // the list lacks gives index -1.
    loadConditions(sensor1, m_condition1, m_value1);
    m_condition1->setCurrentIndex(m_condition1->findData(int(condition1)));
    loadConditions(sensor2, m_condition2, m_value2);
    m_condition2->setCurrentIndex(m_condition2->findData(int(condition2)));
    m_loading = false;
    // Writes the loaded widgets straight back, so the record ends up as shown: 1.2345 becomes
    // 1.23, and an unlisted sensor id or a missing condition becomes 0.
    Update_setting();
}

void scenario_widget::loadConditions(uint16_t sensor, QComboBox *conditions, QDoubleSpinBox *value)
{
    uint8_t type = 0;
    // A sensor the dictionary does not know gets no conditions and a disabled value box.
    if (!sensorType(sensor, type)) {
        conditions->clear();
        value->setEnabled(false);
        return;
    }
    // Unlike updateEvents, this keeps the value range and selects no condition, because Get_data
    // picks the stored one next.
    addConditions(conditions, type == SENS_STRING);
    if (type == SENS_STRING) {
        value->clear();
        value->setEnabled(false);
    }
}

void scenario_widget::updateEvents(QComboBox *sensors, QComboBox *conditions, QDoubleSpinBox *value)
{
    uint8_t type = 0;
    // Runs on every sensor selection, whether by the user or by Get_data; the condition list
    // restarts at its first entry, code 0.
    if (!sensorType(itemId(sensors), type)) {
        conditions->clear();
        value->setEnabled(false);
        return;
    }
    if (type == SENS_STRING) {
        addConditions(conditions, true);
        value->clear();
        value->setEnabled(false);
        return;
    }
    addConditions(conditions, false);
    conditions->setCurrentIndex(0);
    // The range follows the sensor type, for example 0 to 255 for SENS_U8.
    setRangeFor(value, type);
    value->setEnabled(true);
}

void scenario_widget::updateValues(QComboBox *conditions, QDoubleSpinBox *value)
{
    // Code 2 disables the threshold; any other condition, or none selected, enables it.
    if (conditions->currentData().isValid() && conditions->currentData().toInt() == ChangedCondition) {
        value->clear();
        value->setEnabled(false);
        return;
    }
    value->setEnabled(true);
}

void scenario_widget::update_events1()
{
    updateEvents(m_sensor1, m_condition1, m_value1);
    Update_setting();
}

void scenario_widget::update_events2()
{
    updateEvents(m_sensor2, m_condition2, m_value2);
    Update_setting();
}

void scenario_widget::update_values1()
{
    updateValues(m_condition1, m_value1);
    Update_setting();
}

void scenario_widget::update_values2()
{
    updateValues(m_condition2, m_value2);
    Update_setting();
}

void scenario_widget::update_and_case()
{
    if (m_and->isChecked()) {
        m_sensor2->setEnabled(true);
        // Checking the AND box starts the second condition fresh, with the dash sensor and the
        // first condition.
        m_sensor2->setCurrentIndex(m_noSensorRow);
        m_condition2->setEnabled(true);
        if (m_condition2->count() > 0)
            m_condition2->setCurrentIndex(0);
        m_value2->setEnabled(true);
    } else {
        // Unchecking sets the second sensor back to the dash row, so the record stores id 0 for
        // it.
        m_sensor2->setCurrentIndex(m_noSensorRow);
        m_sensor2->setEnabled(false);
        m_condition2->setEnabled(false);
        m_value2->setEnabled(false);
        m_value2->clear();
    }
    Update_setting();
}

void scenario_widget::Update_setting()
{
    // Nothing is written while Get_data loads, or when the device has no such record.
    if (m_loading || !m_record)
        return;
    // Widget values are read before locking; only the stores into the record hold the mutex.
    const uint16_t sensor1 = itemId(m_sensor1);
    const uint16_t sensor2 = itemId(m_sensor2);
    const float value1 = float(m_value1->value());
    const float value2 = float(m_value2->value());
    const uint8_t condition1 = conditionCode(m_condition1);
    const uint8_t condition2 = conditionCode(m_condition2);
    const uint8_t andFlag = m_and->isChecked() ? 1 : 0;

    // Multi-byte fields are stored little-endian at their offsets; bytes 15 to 49 keep whatever
    // they held.
    QMutexLocker lock(m_mutex);
    qToLittleEndian<quint16>(sensor1, m_record + Sensor1At);
    qToLittleEndian<float>(value1, m_record + Value1At);
    m_record[Condition1At] = condition1;
    m_record[AndAt] = andFlag;
    qToLittleEndian<quint16>(sensor2, m_record + Sensor2At);
    qToLittleEndian<float>(value2, m_record + Value2At);
    m_record[Condition2At] = condition2;
}

void scenario_widget::enable_action_dialog()
{
    // Modal and without a parent; it gets the same mutex, block and scenario number, and is
    // deleted once exec returns.
    auto *dialog = new action_dialog(m_mutex, m_block, m_n, nullptr);
    dialog->exec();
    delete dialog;
}
