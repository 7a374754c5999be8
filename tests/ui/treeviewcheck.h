#pragma once

#include <QAbstractItemModel>
#include <QTreeView>

// True when every row of the view that has children is expanded.
inline bool everyGroupOpen(const QTreeView &view, const QModelIndex &parent = QModelIndex())
{
    const QAbstractItemModel *m = view.model();
    for (int r = 0; m && r < m->rowCount(parent); ++r) {
        const QModelIndex row = m->index(r, 0, parent);
        if (m->rowCount(row) > 0 && (!view.isExpanded(row) || !everyGroupOpen(view, row)))
            return false;
    }
    return true;
}
