/*
 * Holds the shared scaffolding of the tree-view state pages. bound and analogOut make descriptors
 * that point into the device block. The row makers wrap those descriptors in State_item cells, or
 * produce plain items for command rows. After the page sets its model, placeButton and placeWidget
 * put widgets over cells, and finishView applies the Fusion style and sizes the columns.
 */
#include "staterows.h"

#include "csystem.h"
#include "pagestyle.h"
#include "state_item.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>

namespace {

// With only the enabled flag, the cells can be neither selected nor edited.
QList<QStandardItem *> enabledOnly(QList<QStandardItem *> cells)
{
    for (QStandardItem *cell : cells)
        cell->setFlags(Qt::ItemIsEnabled);
    return cells;
}

} // namespace

StateItemDescr_t StateRows::bound(CSystem &block, uint16_t id, int32_t kind, uint8_t dataType,
                                  uint8_t *connected, int16_t length)
{
    StateItemDescr_t d;
    d.kind = kind;
    d.connected = connected;
    d.text3 = QStringLiteral("---");
    d.data_type = dataType;
    uint8_t *storage = nullptr;
    // The dictionary lookup gives the storage size and a pointer into the block. A size of zero or
    // a null pointer leaves the descriptor unbound, showing nothing but text3.
    const uint8_t size = block.Get_sensor_info_rus(id, nullptr, &storage, nullptr, nullptr);
    if (size == 0 || !storage)
        return d;
    d.value = storage;
    d.storage_size = size;
    // For example, a requested length of 49 over 32 bytes of storage gives 32; the default of 0
    // stays 0.
    d.length = static_cast<int16_t>(std::min<int>(length, size));
    return d;
}

StateItemDescr_t StateRows::analogOut(CSystem &block, uint8_t index, uint8_t *connected)
{
    StateItemDescr_t d;
    d.kind = StateItemDescr_t::KindNumber;
    d.connected = connected;
    d.text3 = QStringLiteral("---");
    d.data_type = 4;
    float *storage = block.Analog_out_value(index);
    if (!storage)
        return d;
    d.value = reinterpret_cast<uint8_t *>(storage);
    // There is no dictionary entry to give a size, so the size is the size of a float.
    d.storage_size = sizeof(float);
    return d;
}

int StateRows::clampCount(int count, int max, const char *what)
{
    if (count <= max)
        return count;
    // For example, clampCount(60, 50, "x") logs "x: count 60 cut to 50" and returns 50.
    qWarning("%s: count %d cut to %d", what, count, max);
    return max;
}

QList<QStandardItem *> StateRows::valueRow(const QString &title, const StateItemDescr_t &descr,
                                           const QString &unit, QMutex *mutex)
{
    return enabledOnly({new State_item(title), new State_item(descr, mutex), new State_item(unit)});
}

QList<QStandardItem *> StateRows::valueGroupRow(const QString &title)
{
    return enabledOnly({new State_item(title), new State_item(QString()), new State_item(QString())});
}

QList<QStandardItem *> StateRows::commandGroupRow(const QString &title)
{
    return {new QStandardItem(title), new QStandardItem(), new QStandardItem()};
}

QList<QStandardItem *> StateRows::buttonRow()
{
    return {new QStandardItem(), new QStandardItem(), new QStandardItem()};
}

QPushButton *StateRows::commandButton(const QString &text, QWidget *pageHolder)
{
    // The button stays parented to the page holder until setIndexWidget moves it into the view.
    auto *button = new QPushButton(text, pageHolder);
    button->setAutoFillBackground(true);
    return button;
}

QWidget *StateRows::buttonPair(QWidget *pageHolder, bool autoFill, QPushButton **on, QPushButton **off)
{
    auto *pair = new QWidget(pageHolder);
    auto *layout = new QHBoxLayout(pair);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    *on = new QPushButton(QCoreApplication::translate("MainWindow", "Вкл."), pageHolder);
    *off = new QPushButton(QCoreApplication::translate("MainWindow", "Выкл."), pageHolder);
    // Both buttons are created under the page holder; adding them to the layout reparents them
    // into the pair widget.
    for (QPushButton *b : {*on, *off}) {
        b->setAutoFillBackground(autoFill);
        layout->addWidget(b);
    }
    return pair;
}

void StateRows::placeButton(QTreeView *view, QPushButton *button, QStandardItem *cell)
{
    // A cell whose row was never appended has no model and so no index to place the button over.
    if (!cell->model()) {
        button->hide();
        return;
    }
    placeWidget(view, button, cell);
}

void StateRows::placeWidget(QTreeView *view, QWidget *widget, QStandardItem *cell)
{
    // The view sizes a column to an index widget's hint without the row's
    // indentation; the cell asking for the widget's size keeps it unclipped.
    cell->setData(widget->sizeHint(), Qt::SizeHintRole);
    view->setIndexWidget(cell->index(), widget);
}

void StateRows::finishView(QTreeView *view, int sections)
{
    view->setStyle(PageStyle::fusion());
    // A page may lack its last column (no row with a fourth cell); the header
    // must not be given a section it does not have.
    const int present = std::min(sections, view->header()->count());
    for (int s = 0; s < present; ++s)
        view->header()->setSectionResizeMode(s, QHeaderView::ResizeToContents);
    // The sections are sized once now, in addition to the resize mode that tracks later content.
    view->header()->resizeSections(QHeaderView::ResizeToContents);
    view->setAnimated(true);
    // Disabling the pressed button moves the focus to the next one; the view
    // must not scroll to that cell under the pointer.
    view->setAutoScroll(false);
}
