/*
 * Builds the track tab. Under one lock it checks feature 18 and finds element 0 of setting 3101
 * and of settings 3102 to 3107, then builds nine check editors over those bytes. Only the editors
 * in the shown list are connected to the window's update_set_views signal and laid out. The
 * inertial navigation editor joins that list only when feature 18 is set; otherwise it is deleted.
 * The editors sit in one container at row 0 of a one-column view whose header is hidden.
 */
#include "tracksettingspage.h"

#include "check_edit_widget.h"
#include "csystem.h"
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

// Every row gets a check box; hasSpinBox decides whether the row also gets a value box.
CheckEditDescr_t trackRow(const QString &label, uint8_t *value, uint8_t dataType, int32_t min, int32_t max,
                          const QString &tooltip, bool hasSpinBox)
{
    CheckEditDescr_t d;
    d.label = label;
    d.value = value;
    d.data_type = dataType;
    d.min = min;
    d.max = max;
    d.tooltip = tooltip;
    d.has_check_box = true;
    d.has_spin_box = hasSpinBox;
    return d;
}

} // namespace

void TrackSettingsPage::build(const PageBuildContext &ctx, QTreeView *view)
{
    bool inertial = false;
    uint8_t *track = nullptr;
    uint8_t *flags[7] = {};
    {
        QMutexLocker lock(ctx.mutex);
        inertial = ctx.block->features.get(18) != 0;
        // A setting the device lacks stays null; its editor then reads 0 and writes nothing.
        if (ctx.block->Find_setting(3101, 0, &track) < 5)
            track = nullptr;
        // flags is indexed by id - 3101, so 3102 lands in flags[1] and 3107 in flags[6]; for
        // example, 3104 feeds the HDOP row.
        for (uint16_t id = 3102; id <= 3107; ++id) {
            if (ctx.block->Find_setting(id, 0, &flags[id - 3101]) == 0)
                flags[id - 3101] = nullptr;
        }
    }

    auto *model = new QStandardItemModel(ctx.modelHolder);
    view->setModel(model);

    auto editor = [&](const CheckEditDescr_t &d) { return new check_edit_widget(ctx.mutex, d, ctx.widgetHolder); };
    // The 3101 element holds three fields: time in bytes 0..1, distance in bytes 2..3 and course
    // in byte 4, so an element shorter than 5 bytes nulls the whole record.
    check_edit_widget *byTime = editor(trackRow(
            tr("Записывать трек по времени, сек:"), track, 2, 1, 65535,
            tr("Если галочка установлена, то точки трека будут\nзаписываться через заданный промежутокк времени"), true));
    check_edit_widget *byDistance = editor(trackRow(
            tr("Записывать трек по расстоянию, м:"), track ? track + 2 : nullptr, 2, 1, 65535,
            tr("Если галочка установлена, то точки трека будут\nзаписываться при прохождении заданного расстояния"),
            true));
    check_edit_widget *byCourse = editor(trackRow(
            tr("Записывать трек по курсу") + QStringLiteral(", °:"), track ? track + 4 : nullptr, 1, 1, 255,
            tr("Если галочка установлена, то точки трека будут\nзаписываться при изменении курса на заданную величину"),
            true));
    check_edit_widget *stopFilter = editor(trackRow(
            tr("Фильтровать трек при остановках"), flags[1], 1, 0, 1,
            tr("Если галочка установлена, то на остановках\nвыбросы трека будут игнорироваться"), false));
    check_edit_widget *inertialNav = editor(trackRow(
            tr("Использовать инерциальную навигацию"), flags[2], 1, 0, 1,
            tr("Если галочка установлена, то блок будет пытаться достроить трек даже при отсутствии спутников"),
            false));
    check_edit_widget *hdop = editor(trackRow(
            tr("Фильтровать трек по HDOP:"), flags[3], 1, 1, 255,
            tr("Если галочка установлена, то при превышени HDOP\nзаданного значения трек записываться не будет"), true));
    check_edit_widget *odoReset = editor(trackRow(
            tr("Сбрасывать одометр на стоянках"), flags[4], 1, 0, 1,
            tr("Если галочка установлена, то при фиксации остановки\nвстроенный одометр будет сброшен"), false));
    check_edit_widget *lastValid = editor(trackRow(
            tr("Запоминать последние координаты"), flags[5], 1, 0, 1,
            tr("Если галочка установлена, то при невозможности решения навигационной задачи будет использоваться "
               "последняя валидная координата"),
            false));
    check_edit_widget *ignitionOnly = editor(trackRow(
            tr("Считать пробег только при включенном зажигании"), flags[6], 1, 0, 1,
            tr("Если галочка установлена, то показания встроенного одометра будут увеличиваться только при "
               "подключенном зажигании"),
            false));

    // This list sets both the connections and the layout order, which differs from construction
    // order: the last-coordinates editor comes after the two odometer rows.
    QList<check_edit_widget *> shown = {byTime, byDistance, byCourse, stopFilter, hdop};
    if (inertial)
        shown.append(inertialNav);
    shown << odoReset << ignitionOnly << lastValid;
    for (check_edit_widget *e : shown)
        QObject::connect(ctx.window, SIGNAL(update_set_views()), e, SLOT(Get_data()));

    auto *layout = new QVBoxLayout;
    for (check_edit_widget *e : shown)
        layout->addWidget(e);
    // An unlisted inertial editor was never connected or laid out; deleteLater removes it once
    // control returns to the event loop.
    if (!inertial)
        inertialNav->deleteLater();

    auto *container = new QWidget(ctx.widgetHolder);
    container->setLayout(layout);
    model->appendRow(new QStandardItem);
    view->setStyle(PageStyle::fusion());
    view->setIndexWidget(model->index(0, 0), container);
    view->header()->resizeSection(0, 700);
    view->setColumnHidden(1, true);
    // Column 0 holds everything at 700 pixels wide; column 1 and the header are hidden.
    view->header()->hide();
}
