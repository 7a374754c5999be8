// State_item: a state page cell whose text is made from the device data block when the view asks.
#pragma once

#include "stateitemdescr_t.h"

#include <QStandardItem>

class QMutex;

class State_item : public QStandardItem {
public:
    explicit State_item(const QString &title);
    // `mutex` guards the block the descriptor points into; null takes no lock.
    State_item(const StateItemDescr_t &descr, QMutex *mutex);
    ~State_item() override = default;

    QVariant data(int role = Qt::UserRole + 1) const override;

    const StateItemDescr_t &descr() const { return m_descr; }

private:
    QVariant valueData() const;

    StateItemDescr_t m_descr;
    QString title;
    QMutex *m_mutex = nullptr;
};
