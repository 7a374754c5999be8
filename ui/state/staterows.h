// StateRows: the common scaffold of the tree-view state pages (value, group and button rows).
#pragma once

#include "stateitemdescr_t.h"

#include <QList>
#include <QString>

class CSystem;
class QMutex;
class QPushButton;
class QStandardItem;
class QTreeView;
class QWidget;

class StateRows {
public:
    // A descriptor bound to state parameter `id`; the value stays null (title-only
    // cell) when the dictionary lacks the id, and text lengths stop at the storage.
    static StateItemDescr_t bound(CSystem &block, uint16_t id, int32_t kind, uint8_t dataType,
                                  uint8_t *connected, int16_t length = 0);

    // Name, value and unit cells, each only enabled.
    static QList<QStandardItem *> valueRow(const QString &title, const StateItemDescr_t &descr,
                                           const QString &unit, QMutex *mutex);
    // A title and two empty cells of State_item, each only enabled.
    static QList<QStandardItem *> valueGroupRow(const QString &title);
    // A title and two empty plain items with their default flags.
    static QList<QStandardItem *> commandGroupRow(const QString &title);
    // Three empty plain items; the row's button is shown over one of them.
    static QList<QStandardItem *> buttonRow();

    static QPushButton *commandButton(const QString &text, QWidget *pageHolder);
    // Puts the button over `cell`, or hides it when its row is not on the page.
    static void placeButton(QTreeView *view, QPushButton *button, QStandardItem *cell);
    // Fusion style, sections 0 .. sections-1 sized to contents, animation on.
    static void finishView(QTreeView *view, int sections);
};
