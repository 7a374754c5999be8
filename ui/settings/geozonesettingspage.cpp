/*
 * Builds the geozone table. For each zone, the storage of setting element 3301 is located under
 * the mutex at bytes 0, 4 and 8. Each row gets latitude and longitude line editors and a radius
 * spin box bound to those bytes. The model and editors are owned by the context's holders, and
 * every editor is connected to the window's update_set_views signal so that a refresh reloads it.
 * The editor columns are then widened to fit.
 */
#include "geozonesettingspage.h"

#include "check_edit_widget.h"
#include "fieldwidth.h"
#include "line_edit_widget.h"
#include "settingfield.h"
#include "state/pagestyle.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMutexLocker>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVector>

#include <algorithm>

namespace {

QString tr(const char *text)
{
    // Uses the "MainWindow" context, so these strings share that window's translations.
    return QCoreApplication::translate("MainWindow", text);
}

struct Zone {
    uint8_t *latitude = nullptr;
    uint8_t *longitude = nullptr;
    uint8_t *radius = nullptr;
};

// Degrees up to 90 (a latitude) or 180 (a longitude), at most five decimals; leading zeros
// and a missing whole part stay allowed. Russian users type a decimal comma; the field
// reads it as the point.
const char LatitudePattern[] = "[-]?0*(90([\\.,]0{0,5})?|[1-8]?\\d([\\.,]\\d{0,5})?|[\\.,]\\d{0,5})?";
const char LongitudePattern[] =
        "[-]?0*(180([\\.,]0{0,5})?|(1[0-7]\\d|[1-9]?\\d)([\\.,]\\d{0,5})?|[\\.,]\\d{0,5})?";

LineEditDescr_t coordinate(uint8_t *value, const char *pattern)
{
    LineEditDescr_t d;
    d.value = value;
    // The float's own four bytes: a wider field would let Clear reach the neighbours.
    d.size = 4;
    // Kind 1 makes line_edit_widget read and write the bytes as a little-endian float.
    d.kind = 1;
    d.validator_regexp = QLatin1String(pattern);
    return d;
}

QStandardItem *titleItem(const QString &text, Qt::Alignment alignment)
{
    auto *item = new QStandardItem(text);
    item->setTextAlignment(alignment);
    return item;
}

} // namespace

void GeozoneSettingsPage::build(const PageBuildContext &ctx, QTreeView *view)
{
    QVector<Zone> zones;
    {
        QMutexLocker lock(ctx.mutex);
        // Only the pointers are gathered under the lock; the editors lock again on each read and
        // write.
        for (int i = 0; i < ctx.block->counts.geozoneCount; ++i) {
            Zone z;
            // The three four-byte parts of element i, at offsets 0, 4 and 8.
            z.latitude = settingField(*ctx.block, 3301, uint16_t(i), 0, 4);
            z.longitude = settingField(*ctx.block, 3301, uint16_t(i), 4, 4);
            z.radius = settingField(*ctx.block, 3301, uint16_t(i), 8, 4);
            zones << z;
        }
    }

    auto *model = new QStandardItemModel(ctx.modelHolder);
    view->setModel(model);
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    // The title row is row 0, so zone i goes in row i + 1.
    model->appendRow({titleItem(tr("Наименование геозоны"), Qt::AlignLeft), titleItem(tr("Широта"), centred),
                      titleItem(tr("Долгота"), centred), titleItem(tr("Радиус, м."), centred)});

    QWidget *columns[3] = {};
    for (int i = 0; i < zones.size(); ++i) {
        auto *latitude =
                new line_edit_widget(ctx.mutex, coordinate(zones[i].latitude, LatitudePattern), ctx.widgetHolder);
        auto *longitude =
                new line_edit_widget(ctx.mutex, coordinate(zones[i].longitude, LongitudePattern), ctx.widgetHolder);
        // Room for the longest coordinate the fields take.
        FieldWidth::hold(latitude, QStringLiteral("-180.00000"));
        FieldWidth::hold(longitude, QStringLiteral("-180.00000"));
        CheckEditDescr_t r;
        r.value = zones[i].radius;
        // The radius is read and written as 32 bits and limited to 0..65535; with no check box it
        // is shown and written back as the spin value.
        r.data_type = 3;
        r.min = 0;
        r.max = 65535;
        r.has_spin_box = true;
        auto *radius = new check_edit_widget(ctx.mutex, r, ctx.widgetHolder);
        // String-based connections are resolved by name when the program runs.
        QObject::connect(ctx.window, SIGNAL(update_set_views()), latitude, SLOT(Get_data()));
        QObject::connect(ctx.window, SIGNAL(update_set_views()), longitude, SLOT(Get_data()));
        QObject::connect(ctx.window, SIGNAL(update_set_views()), radius, SLOT(Get_data()));
        model->appendRow({new QStandardItem(tr("Геозона %1:").arg(i + 1)), new QStandardItem, new QStandardItem,
                          new QStandardItem});
        const int row = i + 1;
        view->setIndexWidget(model->index(row, 1), latitude);
        view->setIndexWidget(model->index(row, 2), longitude);
        view->setIndexWidget(model->index(row, 3), radius);
        // The last row's editors stand for their columns: every row is built alike, with the same
        // samples.
        columns[0] = latitude;
        columns[1] = longitude;
        columns[2] = radius;
    }

    view->setStyle(PageStyle::fusion());
    // The name column is fixed at 400 pixels.
    view->header()->resizeSection(0, 400);
    // The editors' columns as wide as the editors need: narrower, they are cut at the cell's edge.
    for (int c = 0; c < 3; ++c) {
        // With no zones the entries stay null and those columns keep their widths.
        if (columns[c]) {
            const int needed = columns[c]->minimumSizeHint().width();
            view->header()->resizeSection(c + 1, std::max(view->header()->sectionSize(c + 1), needed));
        }
    }
}
