/*
 * Builds a grid that sets, for each state parameter, how the terminal sends it: by track point, by
 * period, or on change. For each sensor position, walk() copies the id, the group title, the name,
 * the data type and a pointer into setting 3004's record into a Walked, all under the shared
 * mutex. The constructor adds a title label and a row of three check_edit_widget editors, and
 * every editor shares that mutex. GetData() emits update_set_views, which makes every editor
 * reread its value through Get_data.
 */
#include "translationsettingswidget.h"

#include "check_edit_widget.h"
#include "iobjdataexchange.h"

#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QMutexLocker>

namespace {

// Setting whose per-parameter record the three editors of a row point into.
constexpr uint16_t TransmissionSetting = 3004;

struct GroupTitle {
    uint16_t id;
    // Feature of the device that the group needs; 0 for none.
    uint8_t feature;
    const char *title;
};

// Listed out of id order: a title is added only when the walk reaches its id, so the grid follows
// the device's order.
const GroupTitle groupTitles[] = {
    {2, 0, QT_TRANSLATE_NOOP("TranslationSettingsWidget", "<b>Системные датчики</b>")},
    {300, 22, QT_TRANSLATE_NOOP("TranslationSettingsWidget", "<b>Радиореле и радиометки</b>")},
    {101, 0, QT_TRANSLATE_NOOP("TranslationSettingsWidget", "<b>Навигационные датчики</b>")},
    {1001, 0, QT_TRANSLATE_NOOP("TranslationSettingsWidget", "<b>Входы/выходы</b>")},
    {2001, 0, QT_TRANSLATE_NOOP("TranslationSettingsWidget", "<b>Датчики сотовой сети</b>")},
    {2101, 9, QT_TRANSLATE_NOOP("TranslationSettingsWidget", "<b>Датчики CAN-шины</b>")},
    {1520, 24, QT_TRANSLATE_NOOP("TranslationSettingsWidget", "<b>Беспроводные датчики</b>")},
    {1401, 20, QT_TRANSLATE_NOOP("TranslationSettingsWidget", "<b>Датчики Carrier DataCold</b>")},
    {1650, 21, QT_TRANSLATE_NOOP("TranslationSettingsWidget", "<b>Датчики Радиометок</b>")},
    {1670, 23, QT_TRANSLATE_NOOP("TranslationSettingsWidget", "<b>Датчики весов Тензо-М</b>")},
    {1600, 25, QT_TRANSLATE_NOOP("TranslationSettingsWidget", "<b>Датчики iQFreeze</b>")},
    {1699, 26, QT_TRANSLATE_NOOP("TranslationSettingsWidget", "<b>Датчики TOUCHPRINT</b>")},
    {1750, 27, QT_TRANSLATE_NOOP("TranslationSettingsWidget", "<b>Датчики i-Box</b>")},
};

// Linear search; returns the first entry with this id, or nullptr when no entry has it.
const GroupTitle *groupTitleAt(uint16_t id)
{
    for (const GroupTitle &g : groupTitles) {
        if (g.id == id)
            return &g;
    }
    return nullptr;
}

// Values the terminal sends on their own terms: coordinates, speed, course, altitude and a few more.
bool neverOffered(uint16_t id)
{
    return id == 23 || id == 116 || id == 218 || (id >= 101 && id <= 105);
}

// Counters and flags whose change is not worth a message of its own.
bool changeNotOffered(uint16_t id)
{
    return id == 9 || id == 10 || (id >= 13 && id <= 16);
}

// True means the change column gets no threshold spin box: data type 5, any id from
// changeNotOffered, ids 2994 to 2997, and ids 1650 to 1661.
bool changeWithoutThreshold(uint16_t id, uint8_t dataType)
{
    return dataType == 5 || changeNotOffered(id) || (id >= 2994 && id <= 2997) || (id >= 1650 && id <= 1661);
}

} // namespace

// What the walk learnt of one parameter, copied out under the data mutex.
struct TranslationSettingsWidget::Walked {
    // Stays 0 when the id could not be read; the constructor then adds nothing for this position,
    // not even a title.
    uint16_t id = 0;
    // Non-empty only when the id starts a group and the device has the group's feature.
    QString title;
    // False for hidden parameters, so a title can be shown without a row below it.
    bool hasRow = false;
    QString name;
    uint8_t dataType = 0;
    // Points into the setting's storage, which the editors write through; not owned.
    uint8_t *record = nullptr;
};

TranslationSettingsWidget::TranslationSettingsWidget(QMutex *mutex, IObjDataExchange *exchange, QWidget *parent)
    : QWidget(parent), m_mutex(mutex)
{
    auto *grid = new QGridLayout;
    const char *columnTitles[] = {
        QT_TR_NOOP("<b>Наименование датчика</b>"),
        QT_TR_NOOP("<b>Передача с треком</b>"),
        QT_TR_NOOP("<b>Передача с периодом</b>"),
        QT_TR_NOOP("<b>Передача при изменении</b>"),
    };
    // Row 0 holds the column titles, so the first title or parameter lands in row 1.
    for (int c = 0; c < 4; ++c)
        grid->addWidget(new QLabel(tr(columnTitles[c]), this), 0, c);

    uint16_t count = 0;
    {
        // The lock covers only the count; walk() takes the lock again for each position.
        QMutexLocker lock(m_mutex);
        count = exchange->getSensCount();
    }
    for (uint16_t i = 0; i < count; ++i) {
        const Walked p = walk(exchange, i);
        if (p.id == 0)
            continue;
        if (!p.title.isEmpty())
            addGroupTitle(grid, p.title);
        if (p.hasRow)
            addParameterRow(grid, p);
    }
    setLayout(grid);
}

TranslationSettingsWidget::Walked TranslationSettingsWidget::walk(IObjDataExchange *exchange,
                                                                  uint16_t position) const
{
    Walked p;
    QMutexLocker lock(m_mutex);
    bool ok = false;
    exchange->getSensId(position, p.id, ok);
    if (!ok) {
        qCritical().noquote() << QStringLiteral("What is that? Why I didn't can read my id for i = %1 ?").arg(position);
        p.id = 0;
        return p;
    }
    if (p.id == 0)
        return p;
    // After a failed read every flag is cleared, so present is 0 and the walk stops after the
    // group title step.
    SensInfo_t info;
    exchange->getSensData(p.id, ok, info);
    if (!ok) {
        qCritical().noquote() << QStringLiteral("What is that? Why I did't can read sensorData id = %1?").arg(p.id);
        info = SensInfo_t();
        info.present = 0;
        info.locked = 0;
        info.readOnce = 0;
        info.noTransmit = 0;
    }
    if (const GroupTitle *g = groupTitleAt(p.id)) {
        if (g->feature == 0 || exchange->getDevFeature(g->feature) != 0)
            p.title = tr(g->title);
    }
    // Hidden parameters still set their group title first, since the title is taken above this
    // check.
    if (!info.present || info.locked || info.readOnce || info.noTransmit || neverOffered(p.id))
        return p;
    SettingHandle_t handle;
    exchange->getSettingInfo(TransmissionSetting, p.id, ok, handle);
    // A missing record or a null storage pointer leaves hasRow false, so no editor points at a
    // null record.
    if (!ok || !handle.storage) {
        qCritical().noquote() << QStringLiteral("What is that? Why I did't can read my id for i = %1 ?").arg(position);
        return p;
    }
    p.hasRow = true;
    p.name = info.name;
    p.dataType = info.dataType;
    p.record = handle.storage;
    return p;
}

void TranslationSettingsWidget::addGroupTitle(QGridLayout *grid, const QString &title)
{
    // rowCount() is the next free row, because rows are only ever appended.
    grid->addWidget(new QLabel(title, this), grid->rowCount(), 0);
}

void TranslationSettingsWidget::addParameterRow(QGridLayout *grid, const Walked &p)
{
    // The three editors bind to offsets 0, 1 and 3 of the record: a 0/1 track flag, a period of 1
    // to 65535 seconds, and a change threshold of 1 to 255.
    CheckEditDescr_t track;
    track.value = p.record;
    track.data_type = 1;
    track.min = 0;
    track.max = 1;
    track.tooltip = tr("Если галочка установлена, показания датчика будут передаваться с каждой новой точкой трека");
    track.has_check_box = true;
    track.has_spin_box = false;

    CheckEditDescr_t period;
    period.value = p.record + 1;
    period.data_type = 2;
    period.min = 1;
    period.max = 65535;
    period.tooltip = tr("Если галочка установлена, показания датчика будут передаваться с фиксированным периодом, "
                        "в секундах");
    period.has_check_box = true;
    period.has_spin_box = true;

    CheckEditDescr_t change;
    change.value = p.record + 3;
    change.data_type = 1;
    change.min = 1;
    change.max = 255;
    change.tooltip = tr("Если галочка установлена, показания датчика будут передаваться при изменении более чем на "
                        "указанную величину");
    // For ids 9, 10 and 13 to 16 both flags are false, so the change cell has neither a check box
    // nor a spin box.
    change.has_check_box = !changeNotOffered(p.id);
    change.has_spin_box = !changeWithoutThreshold(p.id, p.dataType);

    // Taken before the name label is added, so the label and all three editors share one row.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(p.name, this), row, 0);
    int column = 1;
    for (const CheckEditDescr_t *d : {&track, &period, &change}) {
        auto *editor = new check_edit_widget(m_mutex, *d, this);
        // Every editor rereads its value whenever GetData() emits update_set_views.
        connect(this, &TranslationSettingsWidget::update_set_views, editor, &check_edit_widget::Get_data);
        grid->addWidget(editor, row, column++);
    }
    // Column 4 holds no widget, so it takes the spare width and columns 0 to 3 stay at their
    // content size.
    grid->setColumnStretch(4, 2);
}

void TranslationSettingsWidget::GetData()
{
    emit update_set_views();
}
