/*
 * Shows the radio tag scanner's link, the authorised-tag flag and, for every tag, whether it is in
 * range and whether its battery is low. The constructor binds StateValue readers to fixed ids and
 * builds one label row per item. dataChanged refreshes the labels only for the radio tag state
 * group. Tag bits are packed 32 per 4-byte word, with the in-range and low-battery words
 * interleaved by id.
 */
#include "nrfbeaconsstatewidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMutexLocker>
#include <QVBoxLayout>

namespace {

const uint16_t LinkId = 1650;
const uint16_t AuthorisedId = 1651;
// Word g (from 0) of the in-range set is 1652 + 2g, of the low-battery set 1653 + 2g.
const uint16_t FirstInRangeId = 1652;

QHBoxLayout *labelRow(QLabel *first, QLabel *second, QLabel *third = nullptr)
{
    auto *row = new QHBoxLayout;
    row->addWidget(first);
    row->addWidget(second);
    if (third)
        row->addWidget(third);
    return row;
}

} // namespace

NRFBeaconsStateWidget::NRFBeaconsStateWidget(QMutex *mutex, CSystem *block, QWidget *parent)
    : QWidget(parent)
    , m_mutex(mutex)
    , m_block(block)
    , m_linkValue(block, LinkId, 1)
    , m_authorisedValue(block, AuthorisedId, 1)
{
    // For example, g = 2 reads in-range id 1656 and low-battery id 1657, each 4 bytes wide; an id
    // narrower than that stays unbound and reads 0.
    for (int g = 0; g < WordCount; ++g) {
        m_inRangeWords[g] = StateValue(m_block, uint16_t(FirstInRangeId + 2 * g), 4);
        m_lowBatteryWords[g] = StateValue(m_block, uint16_t(FirstInRangeId + 1 + 2 * g), 4);
    }

    auto *box = new QVBoxLayout;
    m_link = new QLabel(tr("Состояние неизвестно"), this);
    box->addLayout(labelRow(new QLabel(tr("Сканер меток: "), this), m_link));
    m_authorised = new QLabel(tr("Состояние неизвестно"), this);
    box->addLayout(labelRow(new QLabel(tr("В зоне видимости есть авторизованные метки: "), this), m_authorised));
    for (int k = 0; k < TagCount; ++k) {
        m_names[k] = new QLabel(tr("Радиометка %1 ").arg(k + 1), this);
        m_inRange[k] = new QLabel(tr("не в зоне видимости"), this);
        m_battery[k] = new QLabel(tr("батарея ок"), this);
        box->addLayout(labelRow(m_names[k], m_inRange[k], m_battery[k]));
    }
    setLayout(box);
}

void NRFBeaconsStateWidget::dataChanged(EStateType state)
{
    // Other state groups carry none of these ids, so nothing is refreshed for them.
    if (state != StateRadioTags)
        return;
    uint8_t link = 0;
    uint8_t authorised = 0;
    {
        QMutexLocker lock(m_mutex);
        link = m_linkValue.u8();
        authorised = m_authorisedValue.u8();
    }
    // Code 1 and code 2 have their own texts; any other value, including 0 from an unbound reader,
    // shows the third text.
    m_link->setText(link == 1 ? tr("на связи") : link == 2 ? tr("отключен в настройках") : tr("нет связи"));
    m_authorised->setText(authorised == 1 ? tr("да") : tr("нет"));

    for (int k = 0; k < TagCount; ++k) {
        // Tag k = 37 reads word 1, bit 5.
        const int word = k / 32;
        const uint32_t bit = uint32_t(1) << (k % 32);
        bool inRange = false;
        bool low = false;
        {
            // The lock covers only the two reads; the labels are set after it is released.
            QMutexLocker lock(m_mutex);
            inRange = (m_inRangeWords[word].u32() & bit) != 0;
            low = (m_lowBatteryWords[word].u32() & bit) != 0;
        }
        m_inRange[k]->setText(inRange ? tr("в зоне видимости") : tr("не в зоне видимости"));
        m_battery[k]->setText(low ? tr("батарея разряжена") : tr("батарея ок"));
    }
}
