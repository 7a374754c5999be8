/*
 * Builds the power saving tab from a table of rows. Each row names a byte range in element 0 of
 * setting 3201 or 3202, the editor's type and range, and a feature it needs. Under one lock the
 * page checks each feature and resolves each row's bytes. It then builds a check editor for each
 * present row, stacks them in one container at row 0, and ties each editor to the window's
 * update_set_views signal.
 */
#include "sleepsettingspage.h"

#include "check_edit_widget.h"
#include "settingfield.h"
#include "state/pagestyle.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMutexLocker>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// offset is the row's first byte within element 0; a dataType of 2 means two bytes, and any other
// value means one.
struct SleepRow {
    uint16_t id;
    int offset;
    uint8_t dataType;
    int32_t min;
    int32_t max;
    bool spin;
    const char *label;
    const char *tooltip;
    // Feature the row needs, 0 for none.
    int feature;
};

// Example: the last 3201 row takes bytes 7..8, so an element shorter than 9 bytes leaves that
// row's field null while the earlier rows still resolve.
const SleepRow Rows[] = {
    {3201, 0, 1, 1, 255, true, QT_TRANSLATE_NOOP("MainWindow", "Засыпать после выключения зажигания через, мин:"),
     "", 0},
    {3201, 1, 1, 1, 255, true, QT_TRANSLATE_NOOP("MainWindow", "Засыпать после остановки через, мин:"), "", 2},
    {3201, 2, 2, 1, 65535, true, QT_TRANSLATE_NOOP("MainWindow", "Засыпать после пробуждения через, мин:"), "", 0},
    {3201, 4, 1, 0, 1, false, QT_TRANSLATE_NOOP("MainWindow", "Засыпать при выполнении всех выбранных условий"),
     QT_TRANSLATE_NOOP("MainWindow",
                       "Если галочка установлена, то устройство перейдет в спящий режим\nтолько при одновременном "
                       "выполнении всех выбранных выше условий.\nЕсли галочка сброшена, то срабатывание любого из "
                       "условий приведет к\nпереходу в спящий режим"),
     0},
    {3201, 5, 1, 0, 1, false, QT_TRANSLATE_NOOP("MainWindow", "Просыпаться по включению зажигания"),
     QT_TRANSLATE_NOOP("MainWindow", "Если галочка установлена, то устройство проснется при включени зажигания"), 0},
    {3201, 6, 1, 0, 1, false, QT_TRANSLATE_NOOP("MainWindow", "Просыпаться по движению"),
     QT_TRANSLATE_NOOP("MainWindow", "Если галочка установлена, то устройство проснется при наличии движения"), 2},
    {3201, 7, 2, 1, 65535, true, QT_TRANSLATE_NOOP("MainWindow", "Просыпаться по времени, мин:"),
     QT_TRANSLATE_NOOP("MainWindow",
                       "Если галочка установлена, то устройство проснется через заданное количество\nминут после "
                       "перехода в спящий режим, даже если отсутствует движение и зажигание выключено"),
     0},
    {3202, 0, 1, 0, 1, false, QT_TRANSLATE_NOOP("MainWindow", "Просыпаться по активности на CAN-шине"),
     QT_TRANSLATE_NOOP("MainWindow",
                       "Если галочка установлена, то устройство проснется при наличии активности на CAN-шине "
                       "автомобиля"),
     9},
};

} // namespace

void SleepSettingsPage::build(const PageBuildContext &ctx, QTreeView *view)
{
    // The arrays are sized to the table, so adding a row needs no other change here.
    constexpr int RowCount = int(sizeof(Rows) / sizeof(Rows[0]));
    bool present[RowCount] = {};
    uint8_t *fields[RowCount] = {};
    {
        QMutexLocker lock(ctx.mutex);
        for (int i = 0; i < RowCount; ++i) {
            const SleepRow &r = Rows[i];
            // A feature of 0 needs nothing; otherwise the row is present only when that feature
            // reads non-zero.
            present[i] = r.feature == 0 || ctx.block->features.get(r.feature) != 0;
            // Width follows dataType: 2 bytes for type 2, otherwise 1; settingField returns null
            // when the element is too short for them.
            fields[i] = settingField(*ctx.block, r.id, 0, r.offset, r.dataType == 2 ? 2 : 1);
        }
    }

    auto *model = new QStandardItemModel(ctx.modelHolder);
    view->setModel(model);
    auto *layout = new QVBoxLayout;
    for (int i = 0; i < RowCount; ++i) {
        // An absent row is never built, so its bytes are neither shown nor normalised.
        if (!present[i])
            continue;
        const SleepRow &r = Rows[i];
        CheckEditDescr_t d;
        d.label = tr(r.label);
        d.value = fields[i];
        d.data_type = r.dataType;
        d.min = r.min;
        d.max = r.max;
        // An empty tooltip text becomes an empty QString and is not passed through translation.
        d.tooltip = *r.tooltip ? tr(r.tooltip) : QString();
        d.has_check_box = true;
        d.has_spin_box = r.spin;
        auto *editor = new check_edit_widget(ctx.mutex, d, ctx.widgetHolder);
        QObject::connect(ctx.window, SIGNAL(update_set_views()), editor, SLOT(Get_data()));
        layout->addWidget(editor);
    }

    auto *container = new QWidget(ctx.widgetHolder);
    container->setLayout(layout);
    model->appendRow(new QStandardItem);
    view->setStyle(PageStyle::fusion());
    // All present rows share this one index widget.
    view->setIndexWidget(model->index(0, 0), container);
    view->header()->resizeSection(0, 700);
    // Only column 0 is used, set to 700 pixels wide; column 1 is hidden.
    view->setColumnHidden(1, true);
}
