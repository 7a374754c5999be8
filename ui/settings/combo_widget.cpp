/*
 * Binds one number in the shared settings block to a labelled combo box whose item positions are
 * the stored values. Get_data reads the bytes under the mutex and selects the matching item, or no
 * item when the number falls outside the list. The user's choice arrives through
 * currentIndexChanged, and Update_setting writes its position back.
 */
#include "combo_widget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <QtEndian>

#include <cmath>

combo_widget::combo_widget(QMutex *mutex, const ComboDescr_t &descr, QWidget *parent)
    : QWidget(parent), m_mutex(mutex), m_value(descr.value), m_dataType(descr.data_type)
{
    m_combo = new QComboBox(this);
    m_combo->setToolTip(descr.tooltip);
    m_combo->addItems(descr.items);
    m_combo->setCurrentIndex(0);
    m_combo->setMinimumWidth(100);
    m_label = new QLabel(descr.label, this);
    m_label->setToolTip(descr.tooltip);

    m_layout = new QHBoxLayout(this);
    m_layout->addWidget(m_label);
    m_layout->addStretch();
    m_layout->addWidget(m_combo);
    m_layout->setSpacing(4);
    m_layout->setContentsMargins(5, 0, 5, 0);
    setContentsMargins(5, 0, 5, 0);

    // Connected before Get_data, so the load's index change fires Update_setting and rewrites the
    // same number; an index of -1 writes nothing.
    connect(m_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &combo_widget::Update_setting);
    Get_data();
}

int combo_widget::storedIndex() const
{
    if (!m_value)
        return -1;
    // A double holds every width, the float included, before the range test.
    double stored = 0;
    {
        QMutexLocker lock(m_mutex);
        switch (m_dataType) {
        case 1:
        case 7:
            stored = m_value[0];
            break;
        case 2:
            stored = qFromLittleEndian<quint16>(m_value);
            break;
        case 3:
            stored = qFromLittleEndian<quint32>(m_value);
            break;
        case 4:
            stored = qFromLittleEndian<float>(m_value);
            break;
        default:
            break;
        }
    }
    const double t = std::trunc(stored);
    // The negated test also sends NaN to -1; for example, a stored 3 with three items gives -1 and
    // the combo shows empty.
    if (!(t >= 0 && t < m_combo->count()))
        return -1;
    return static_cast<int>(t);
}

void combo_widget::Get_data()
{
    m_combo->setCurrentIndex(storedIndex());
}

void combo_widget::Update_setting()
{
    const int index = m_combo->currentIndex();
    // No current item means the stored number is one the list cannot show: keep it.
    if (!m_value || index < 0)
        return;
    // Only the low byte of the position is stored, and the wider types are zero-extended from it;
    // type 4 and unknown types are not written.
    const uint8_t low = static_cast<uint8_t>(index & 0xff);
    QMutexLocker lock(m_mutex);
    switch (m_dataType) {
    case 1:
    case 7:
        m_value[0] = low;
        break;
    case 2:
        qToLittleEndian<quint16>(low, m_value);
        break;
    case 3:
        qToLittleEndian<quint32>(low, m_value);
        break;
    default:
        break;
    }
}
