// StateRows: the common scaffold of the tree-view state pages (value, group and button rows).
#pragma once

#include "stateitemdescr_t.h"

#include <QList>
#include <QString>

struct CSystem;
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
    // A float descriptor over analogue output `index` (from 0), which has no
    // dictionary row; title-only past the room the block has for them.
    static StateItemDescr_t analogOut(CSystem &block, uint8_t index, uint8_t *connected);
    // `count` cut to `max`, with a warning naming `what`: rows past `max`
    // would bind ids of other parameters or buttons without a command.
    static int clampCount(int count, int max, const char *what);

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
    // "Вкл." and "Выкл." side by side in one widget under the page holder.
    static QWidget *buttonPair(QWidget *pageHolder, bool autoFill, QPushButton **on, QPushButton **off);
    // Puts the button over `cell`, or hides it when its row is not on the page.
    static void placeButton(QTreeView *view, QPushButton *button, QStandardItem *cell);
    // Puts a command widget over `cell`.
    static void placeWidget(QTreeView *view, QWidget *widget, QStandardItem *cell);
    // Fusion style, sections 0 .. sections-1 sized to contents, animation on.
    static void finishView(QTreeView *view, int sections);
};
