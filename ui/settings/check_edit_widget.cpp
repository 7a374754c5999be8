/*
 * Binds one number in a shared settings byte block to a row made of an optional check box, an
 * optional label and an optional spin box, and keeps the widgets and the stored bytes in step.
 * Reads go through storedValue, which decodes the bytes under the mutex according to the data
 * type. Writes go through Update_setting, which encodes an int back. Get_data reloads the widgets
 * from the block. The check box stands for a non-zero value: unchecking it stores 0 and clears the
 * spin box, and checking it stores the spin value, or 1 when there is no spin box.
 */
#include "check_edit_widget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <QSpinBox>
#include <QtEndian>

#include <cmath>
#include <limits>

check_edit_widget::check_edit_widget(QMutex *mutex, const CheckEditDescr_t &descr, QWidget *parent)
    : QWidget(parent), m_mutex(mutex), m_value(descr.value), m_dataType(descr.data_type), m_min(descr.min),
      m_max(descr.max)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setSpacing(4);
    m_layout->setContentsMargins(5, 0, 5, 0);
    if (descr.has_check_box) {
        m_check = new QCheckBox(this);
        m_check->setToolTip(descr.tooltip);
    }
    if (descr.has_spin_box) {
        m_spin = new QSpinBox(this);
        m_spin->setRange(descr.min, descr.max);
        m_spin->setToolTip(descr.tooltip);
        m_spin->setMinimumWidth(50);
    }
    if (!descr.label.isEmpty()) {
        m_label = new QLabel(descr.label, this);
        m_label->setToolTip(descr.tooltip);
    }
    // The row reads check box, label, stretch, spin box; without a label the stretch goes after
    // the spin box, so the spin box stays at the left.
    if (m_check)
        m_layout->addWidget(m_check);
    if (m_label) {
        m_layout->addWidget(m_label);
        m_layout->addStretch();
    }
    if (m_spin) {
        m_layout->addWidget(m_spin);
        if (!m_label)
            m_layout->addStretch();
    }

    if (m_check)
        connect(m_check, &QCheckBox::stateChanged, this, &check_edit_widget::Set_checked);
    if (m_spin)
        connect(m_spin, QOverload<int>::of(&QSpinBox::valueChanged), this, &check_edit_widget::Update_setting);
    setContentsMargins(5, 0, 5, 0);

    // Runs after the connections, so the first load already passes through Set_checked and
    // Update_setting.
    Get_data();
    if (m_spin && !m_check)
        Update_setting(m_spin->value());
}

double check_edit_widget::storedValue() const
{
    if (!m_value)
        return 0;
    QMutexLocker lock(m_mutex);
    // Each type is read little-endian from the start of the storage: 1 and 7 as one byte, 2 as 16
    // bits, 3 as 32 bits and 4 as a float; any other type reads as 0.
    switch (m_dataType) {
    case 1:
    case 7:
        return m_value[0];
    case 2:
        return qFromLittleEndian<quint16>(m_value);
    case 3:
        return qFromLittleEndian<quint32>(m_value);
    case 4:
        return qFromLittleEndian<float>(m_value);
    default:
        return 0;
    }
}

int check_edit_widget::toSpinValue(double stored) const
{
    // trunc drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
    const double t = std::trunc(stored);
    // A large u32 is a large value, not a small one: it goes to the top of the range.
    if (t > std::numeric_limits<int>::max())
        return m_max;
    // The negated comparison also sends NaN, which fails every comparison, to m_min.
    if (!(t >= std::numeric_limits<int>::min()))
        return m_min;
    return static_cast<int>(t);
}

void check_edit_widget::Get_data()
{
    const double v = storedValue();
    // Any non-zero stored value counts as checked; Set_checked then reads the value again itself.
    Set_checked(v != 0 ? 1 : 0);
}

void check_edit_widget::Set_checked(int checked)
{
    const double v = storedValue();
    // QSpinBox clamps into its range, so a stored 0 with range 1..5 shows 1; setValue may already
    // fire valueChanged and store that, and the writes below settle the final bytes.
    if (m_spin)
        m_spin->setValue(toSpinValue(v));
    if (!m_check) {
        // With no check box the spin value is written straight back: a stored 5 with range
        // 10..65535 is shown and stored as 10.
        if (m_spin)
            Update_setting(m_spin->value());
        return;
    }
    if (checked) {
        // setChecked re-enters this slot through stateChanged only when the state changes, and
        // then with the same value, so the second pass ends the same way.
        m_check->setChecked(true);
        if (m_spin) {
            m_spin->setEnabled(true);
            Update_setting(m_spin->value());
        } else {
            Update_setting(1);
        }
        return;
    }
    m_check->setChecked(false);
    // When unchecked, the spin box is emptied and disabled and 0 is stored, so 0 is the off value.
    if (m_spin) {
        m_spin->setEnabled(false);
        m_spin->clear();
    }
    Update_setting(0);
}

void check_edit_widget::Update_setting(int val)
{
    if (!m_value)
        return;
    QMutexLocker lock(m_mutex);
    // Types 4 and unknown types are left unchanged here; the value is cast down to the storage
    // width.
    switch (m_dataType) {
    case 1:
    case 7:
        m_value[0] = static_cast<uint8_t>(val);
        break;
    case 2:
        qToLittleEndian<quint16>(static_cast<quint16>(val), m_value);
        break;
    case 3:
        qToLittleEndian<quint32>(static_cast<quint32>(val), m_value);
        break;
    default:
        break;
    }
}
