// check_edit_widget: edits one numeric setting in the device data block through a check box and/or a spin box.
#pragma once

#include "checkeditdescr_t.h"

#include <QWidget>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QMutex;
class QSpinBox;

class check_edit_widget : public QWidget {
    Q_OBJECT
public:
    // `mutex` guards the data block; null takes no lock.
    check_edit_widget(QMutex *mutex, const CheckEditDescr_t &descr, QWidget *parent = nullptr);

public slots:
    void Get_data();

private slots:
    void Set_checked(int checked);
    void Update_setting(int val);

private:
    double storedValue() const;
    int toSpinValue(double stored) const;

    QMutex *m_mutex;
    uint8_t *m_value;
    uint8_t m_dataType;
    int32_t m_min;
    int32_t m_max;
    QCheckBox *m_check = nullptr;
    QSpinBox *m_spin = nullptr;
    QLabel *m_label = nullptr;
    QHBoxLayout *m_layout = nullptr;
};
