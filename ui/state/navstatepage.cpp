/*
 * Builds the navigation tab's tree model from a table of value rows, then adds a motion sensor
 * row, a trip counter row and a geozone group whose size comes from the block. Rows for ids 116,
 * 218 and 219 are added only when the exchange reports the sensor as present. The odometer row and
 * the trip counter row each get a fourth empty cell. After the model is set on the view, a reset
 * button with a queued connection to the handler is placed over each of those cells.
 */
#include "navstatepage.h"

#include "csystem.h"
#include "iobjdataexchange.h"
#include "staterows.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

// Uses the "MainWindow" context, so the strings marked with QT_TRANSLATE_NOOP in that context find
// their entries.
QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

struct NavRow_t {
    const char *title;
    uint16_t id;
    uint8_t dataType;
    const char *unit;
    // Units written as they are, not translated.
    bool plainUnit;
};

// Each entry becomes one value row, in this order. Data type 4 is read by State_item as a 4-byte
// little-endian float and type 1 as one byte. Units with plainUnit set are taken as UTF-8 as they
// stand, such as the degree sign; the others go through tr().
const NavRow_t navRows[] = {
    {QT_TRANSLATE_NOOP("MainWindow", "Широта:"), 101, 4, "", true},
    {QT_TRANSLATE_NOOP("MainWindow", "Долгота:"), 102, 4, "", true},
    {QT_TRANSLATE_NOOP("MainWindow", "Скорость:"), 103, 4, "", true},
    {QT_TRANSLATE_NOOP("MainWindow", "Курс:"), 104, 4, "°", true},
    {QT_TRANSLATE_NOOP("MainWindow", "Высота:"), 105, 4, QT_TRANSLATE_NOOP("MainWindow", "м."), false},
    {QT_TRANSLATE_NOOP("MainWindow", "HDOP:"), 106, 4, "", true},
    {QT_TRANSLATE_NOOP("MainWindow", "PDOP:"), 107, 4, "", true},
    {QT_TRANSLATE_NOOP("MainWindow", "VDOP:"), 108, 4, "", true},
    {QT_TRANSLATE_NOOP("MainWindow", "Видимых спутников GPS:"), 109, 1, QT_TRANSLATE_NOOP("MainWindow", "шт."), false},
    {QT_TRANSLATE_NOOP("MainWindow", "Видимых спутников ГЛОНАСС:"), 110, 1, QT_TRANSLATE_NOOP("MainWindow", "шт."),
     false},
    {QT_TRANSLATE_NOOP("MainWindow", "Используемых спутников:"), 112, 1, QT_TRANSLATE_NOOP("MainWindow", "шт."), false},
    {QT_TRANSLATE_NOOP("MainWindow", "Одометр GPS:"), 113, 4, QT_TRANSLATE_NOOP("MainWindow", "км."), false},
};

} // namespace

void NavStatePage::build(const PageBuildContext &ctx, QTreeView *view)
{
    using K = StateItemDescr_t;
    uint8_t *connected = ctx.connected;
    auto *model = new QStandardItemModel(ctx.modelHolder);

    // Reads a one-byte value: any nonzero byte shows `on` and zero shows `off`.
    auto twoTexts = [&](uint16_t id, const char *on, const char *off) {
        StateItemDescr_t d = StateRows::bound(*ctx.block, id, K::KindTwoTexts, 1, connected);
        d.text1 = tr(on);
        d.text2 = tr(off);
        return d;
    };

    QStandardItem *odometerCell = nullptr;
    for (const NavRow_t &r : navRows) {
        const QString unit = r.plainUnit ? QString::fromUtf8(r.unit) : tr(r.unit);
        QList<QStandardItem *> row = StateRows::valueRow(
                tr(r.title), StateRows::bound(*ctx.block, r.id, K::KindNumber, r.dataType, connected), unit, ctx.mutex);
        // Only this row gets a fourth cell. It is kept so the odometer reset button can be placed
        // over it once the model is on the view.
        if (r.id == 113) {
            odometerCell = new QStandardItem();
            row.append(odometerCell);
        }
        model->appendRow(row);
    }
    model->appendRow(StateRows::valueRow(tr("Датчик движения GPS:"), twoTexts(114, "движение", "стоянка"), QString(),
                                         ctx.mutex));
    QList<QStandardItem *> trips = StateRows::valueRow(
            tr("Счетчик поездок:"), StateRows::bound(*ctx.block, 115, K::KindNumber, 3, connected), tr("шт."),
            ctx.mutex);
    QStandardItem *tripCell = new QStandardItem();
    trips.append(tripCell);
    model->appendRow(trips);

    QList<QStandardItem *> geozones = StateRows::valueGroupRow(tr("Геозоны:"));
    int geozoneCount = 0;
    {
        // The count lives in the shared block, so it is read under the data mutex.
        QMutexLocker lock(ctx.mutex);
        geozoneCount = ctx.block->counts.geozoneCount;
    }
    // For example, a count of 60 becomes 50 and logs a warning. Geozone n is bound to id 116 + n,
    // so geozones 1..50 read ids 117..166.
    geozoneCount = StateRows::clampCount(geozoneCount, MAX_GEOZONES, "navigation page, geozones");
    for (int n = 1; n <= geozoneCount; ++n) {
        geozones.first()->appendRow(StateRows::valueRow(tr("Геозона ") + QString::number(n),
                                                        twoTexts(uint16_t(116 + n), "внутри", "снаружи"), QString(),
                                                        ctx.mutex));
    }
    model->appendRow(geozones);

    // The sensor record is fetched under the mutex. A row is added only when the lookup succeeds
    // and the record's present field is nonzero.
    auto present = [&](uint16_t id) {
        bool ok = false;
        SensInfo_t record;
        QMutexLocker lock(ctx.mutex);
        ctx.exchange->getSensData(id, ok, record);
        return ok && record.present != 0;
    };
    if (present(116)) {
        model->appendRow(StateRows::valueRow(tr("Датчик глушения GPS:"), twoTexts(116, "глушение", "норма"), QString(),
                                             ctx.mutex));
    }
    if (present(218)) {
        model->appendRow(StateRows::valueRow(tr("Датчик подмены GPS сигнала:"),
                                             StateRows::bound(*ctx.block, 218, K::KindSubstitution, 1, connected),
                                             QString(), ctx.mutex));
    }
    if (present(219))
        model->appendRow(StateRows::valueRow(tr("Приёмник активен:"), twoTexts(219, "да", "нет"), QString(), ctx.mutex));

    // The model must be set before buttons are placed. placeButton hides a button whose cell has
    // no model, and an index widget needs the cell's index in this view.
    view->setModel(model);

    // Each entry pairs a fourth cell with its slot. Button i is placed over resets[i].cell, so the
    // order of the two loops must match.
    const struct {
        QStandardItem *cell;
        const char *slot;
    } resets[] = {{odometerCell, SLOT(on_reset_odo())}, {tripCell, SLOT(on_reset_tripcounter())}};
    QList<QPushButton *> buttons;
    for (const auto &r : resets) {
        QPushButton *button = StateRows::commandButton(tr("Сбросить"), ctx.widgetHolder);
        // Queued, so the handler's slot runs from the event loop and not inside the click.
        QObject::connect(button, SIGNAL(clicked(bool)), ctx.handler, r.slot, Qt::QueuedConnection);
        // The hook is optional; without it the button is not tied to the window's control blocker.
        if (ctx.registerButton)
            ctx.registerButton(button);
        buttons.append(button);
    }
    for (int i = 0; i < buttons.size(); ++i)
        StateRows::placeButton(view, buttons[i], resets[i].cell);
    // Four sections, because the odometer and trip rows carry a fourth (button) column.
    StateRows::finishView(view, 4);
}
