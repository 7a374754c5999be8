// combo_widget: edits one enumerated setting in the device data block through a combo box of its items.
#pragma once

#include "combodescr_t.h"

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QMutex;

class combo_widget : public QWidget {
    Q_OBJECT
public:
    // `mutex` guards the data block; null takes no lock.
    combo_widget(QMutex *mutex, const ComboDescr_t &descr, QWidget *parent = nullptr);

public slots:
    void Get_data();

private slots:
    void Update_setting();

private:
    // The stored number as an item position, -1 when it is none.
    int storedIndex() const;

    QMutex *m_mutex;
    uint8_t *m_value;
    uint8_t m_dataType;
    QComboBox *m_combo = nullptr;
    QLabel *m_label = nullptr;
    QHBoxLayout *m_layout = nullptr;
};
