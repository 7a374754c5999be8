/*
 * Shows the built-in radio relay and its ten tag slots. The constructor binds a StateValue to each
 * relay and tag parameter id and builds one row of labels and buttons per item. Every button
 * passes through makeButton, so it is registered with the window before its own connection. Relay
 * buttons re-emit as the widget's signals, and the tag buttons go through two QSignalMappers that
 * pass the slot index. dataChanged reacts only to StateRadioRelays: it copies all values under the
 * mutex and then rewrites the labels.
 */
#include "intnrfstatewidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMutexLocker>
#include <QPushButton>
#include <QSignalMapper>
#include <QVBoxLayout>

namespace {

const uint16_t ReadyId = 315;
const uint16_t SerialId = 300;
const uint16_t CommandedId = 301;
const uint16_t ActualId = 302;
const uint16_t InRangeId = 303;
const uint16_t LowBatteryId = 304;
// Slot j's tag serial is 305 + j.
const uint16_t FirstTagId = 305;

// Snapshot of all relay values, so the labels are set after the mutex is released rather than
// while it is held.
struct RelayValues {
    uint8_t ready = 0;
    uint32_t serial = 0;
    uint8_t commanded = 0;
    uint8_t actual = 0;
    uint32_t inRange = 0;
    uint32_t lowBattery = 0;
    uint32_t tags[IntNrfStateWidget::SlotCount] = {};
};

} // namespace

IntNrfStateWidget::IntNrfStateWidget(QMutex *mutex, CSystem *block,
                                     std::function<void(QAbstractButton *)> registerButton, QWidget *parent)
    : QWidget(parent)
    , m_registerButton(std::move(registerButton))
    , m_mutex(mutex)
    , m_block(block)
    , m_addMapper(new QSignalMapper(this))
    , m_removeMapper(new QSignalMapper(this))
{
    // The size argument matches the reader used later: 1 where dataChanged calls u8(), 4 where it
    // calls u32().
    m_readyValue = StateValue(m_block, ReadyId, 1);
    m_serialValue = StateValue(m_block, SerialId, 4);
    m_commandedValue = StateValue(m_block, CommandedId, 1);
    m_actualValue = StateValue(m_block, ActualId, 1);
    m_inRangeValue = StateValue(m_block, InRangeId, 4);
    m_lowBatteryValue = StateValue(m_block, LowBatteryId, 4);
    // Tag j reads id 305 + j, so slots 0..9 use 305..314, just below ReadyId (315).
    for (int j = 0; j < SlotCount; ++j)
        m_tagValues[j] = StateValue(m_block, uint16_t(FirstTagId + j), 4);

    auto *box = new QVBoxLayout;

    auto *relayRow = new QHBoxLayout;
    relayRow->addWidget(new QLabel(tr("С/Н реле") + QStringLiteral(": "), this));
    m_relaySerial = new QLabel(QStringLiteral("--------"), this);
    relayRow->addWidget(m_relaySerial);
    QPushButton *relayAdd = makeButton(tr("Добавить"));
    // Add and remove are queued, so the signal is emitted from the event loop after the click
    // returns. The on and off buttons below use direct connections and emit within the click.
    connect(relayAdd, &QAbstractButton::clicked, this, &IntNrfStateWidget::addInternalReley, Qt::QueuedConnection);
    relayRow->addWidget(relayAdd);
    QPushButton *relayRemove = makeButton(tr("Удалить"));
    connect(relayRemove, &QAbstractButton::clicked, this, &IntNrfStateWidget::removeInternalReley,
            Qt::QueuedConnection);
    relayRow->addWidget(relayRemove);
    box->addLayout(relayRow);

    auto *actualRow = new QHBoxLayout;
    actualRow->addWidget(new QLabel(tr("Текущее состояние реле") + tr(": "), this));
    m_actualState = new QLabel(QStringLiteral("---"), this);
    actualRow->addWidget(m_actualState);
    box->addLayout(actualRow);

    auto *commandedRow = new QHBoxLayout;
    commandedRow->addWidget(new QLabel(tr("Заданное состояние реле") + tr(": "), this));
    m_commandedState = new QLabel(tr("---"), this);
    commandedRow->addWidget(m_commandedState);
    QPushButton *on = makeButton(tr("Вкл."));
    connect(on, &QAbstractButton::clicked, this, &IntNrfStateWidget::releyEnable, Qt::DirectConnection);
    commandedRow->addWidget(on);
    QPushButton *off = makeButton(tr("Выкл."));
    connect(off, &QAbstractButton::clicked, this, &IntNrfStateWidget::relayDisable, Qt::DirectConnection);
    commandedRow->addWidget(off);
    box->addLayout(commandedRow);

    auto *readyRow = new QHBoxLayout;
    readyRow->addWidget(new QLabel(tr("Готовность к приему команд") + tr(": "), this));
    m_ready = new QLabel(tr("---"), this);
    readyRow->addWidget(m_ready);
    box->addLayout(readyRow);

    // The mappers emit the zero-based slot index j, so addBeacon and removeBeacon get 0..9, while
    // the titles number the slots from 1.
    connect(m_addMapper, &QSignalMapper::mappedInt, this, &IntNrfStateWidget::addBeacon, Qt::DirectConnection);
    connect(m_removeMapper, &QSignalMapper::mappedInt, this, &IntNrfStateWidget::removeBeacon,
            Qt::DirectConnection);
    for (int j = 0; j < SlotCount; ++j) {
        auto *row = new QHBoxLayout;
        m_tagTitles.append(new QLabel(tr("С/Н радиометки") + QStringLiteral(" %1 ").arg(j + 1), this));
        m_tagSerials.append(new QLabel(tr("--------"), this));
        m_tagInRange.append(new QLabel(tr("не в зоне видимости"), this));
        m_tagBattery.append(new QLabel(tr("батарея ок"), this));
        row->addWidget(m_tagTitles.last());
        row->addWidget(m_tagSerials.last());
        row->addWidget(m_tagInRange.last());
        row->addWidget(m_tagBattery.last());

        QPushButton *add = makeButton(tr("Добавить"));
        // qOverload<> selects the argument-less map(), which looks up the int set by setMapping
        // for the sender.
        connect(add, &QAbstractButton::clicked, m_addMapper, qOverload<>(&QSignalMapper::map));
        m_addMapper->setMapping(add, j);
        row->addWidget(add);
        QPushButton *remove = makeButton(tr("Удалить"));
        connect(remove, &QAbstractButton::clicked, m_removeMapper, qOverload<>(&QSignalMapper::map));
        m_removeMapper->setMapping(remove, j);
        row->addWidget(remove);
        box->addLayout(row);
    }
    setLayout(box);
}

QPushButton *IntNrfStateWidget::makeButton(const QString &text)
{
    auto *button = new QPushButton(text, this);
    // Registered first, so a press locks the window before its own path runs.
    if (m_registerButton)
        m_registerButton(button);
    return button;
}

QString IntNrfStateWidget::idToHex(uint32_t id)
{
    // Eight upper-case hex digits, zero padded; for example, 0x1A2B gives "00001A2B".
    return QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0')).toUpper();
}

void IntNrfStateWidget::dataChanged(EStateType eState)
{
    // Other state types change nothing here, so the labels keep their last texts.
    if (eState != StateRadioRelays)
        return;
    RelayValues v;
    {
        // All values are read under a single lock, so the labels show one consistent snapshot of
        // the relay.
        QMutexLocker lock(m_mutex);
        v.ready = m_readyValue.u8();
        v.serial = m_serialValue.u32();
        v.commanded = m_commandedValue.u8();
        v.actual = m_actualValue.u8();
        v.inRange = m_inRangeValue.u32();
        v.lowBattery = m_lowBatteryValue.u32();
        for (int j = 0; j < SlotCount; ++j)
            v.tags[j] = m_tagValues[j].u32();
    }

    m_commandedState->setText(v.commanded != 0 ? tr("включить") : tr("выключить"));
    // Values the relay does not define leave the last known state shown.
    switch (v.actual) {
    case 0:
        m_actualState->setText(tr("выключено"));
        break;
    case 1:
        m_actualState->setText(tr("включено"));
        break;
    case 255:
        m_actualState->setText(tr("неизвестно"));
        break;
    default:
        break;
    }
    // A zero serial means no relay is enrolled and is shown as dashes; tag serials below follow
    // the same rule.
    m_relaySerial->setText(v.serial != 0 ? idToHex(v.serial) : tr("--------"));
    m_ready->setText(v.ready != 0 ? tr("готово") : tr("занято"));

    for (int j = 0; j < SlotCount; ++j) {
        // Bit j of the in-range and low-battery masks belongs to slot j; for example, inRange =
        // 0x5 marks slots 0 and 2 (titled 1 and 3) as in range.
        const uint32_t bit = uint32_t(1) << j;
        m_tagSerials[j]->setText(v.tags[j] != 0 ? QStringLiteral("№ ") + idToHex(v.tags[j]) : tr("--------"));
        m_tagInRange[j]->setText((v.inRange & bit) ? tr("в зоне видимости") : tr("не в зоне видимости"));
        m_tagBattery[j]->setText((v.lowBattery & bit) ? tr("батарея разряжена") : tr("батарея ок"));
    }
}
