/*
 * Shows a state group as group boxes of name/value rows. buildLayout() first runs
 * buildSensorList(), which copies each row's records into its group's values under the mutex and
 * names the rows. It then places one box per group, two boxes to a grid row. dataChanged()
 * refreshes the labels only for this widget's state group, formatting values through a row's
 * presenter or as the first record's raw value.
 */
#include "basestatewidget.h"

#include "cbaseviewaproach.h"
#include "uilog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutexLocker>
#include <QVBoxLayout>

BaseStateWidget::BaseStateWidget(QMutex *mutex, IObjDataExchange *exchange, EStateType stateGroup, QWidget *parent)
    : QWidget(parent)
    , m_exchange(exchange)
    , m_mutex(mutex)
    , m_stateGroup(stateGroup)
{
}

void BaseStateWidget::buildViews(QVector<SensViewGroup_t> &groups)
{
    // The base view declares no groups, so buildLayout() on it builds an empty grid.
    Q_UNUSED(groups)
}

void BaseStateWidget::buildLayout()
{
    buildSensorList();
    m_grid = new QGridLayout;
    // Group index i goes to column i % 2, row i / 2; the third group (i = 2) lands in column 0,
    // row 1.
    for (int i = 0; i < m_groups.size(); ++i)
        addSensorRow(m_groups[i], m_grid, i % 2, i / 2);
    setLayout(m_grid);
}

void BaseStateWidget::buildSensorList()
{
    for (SensViewGroup_t &group : m_groups) {
        for (SensViewRow_t &row : group.rows) {
            QString firstName;
            // An id that cannot be read is logged and skipped; the row keeps its other ids.
            for (int k = 0; k < row.ids.size(); ++k) {
                const uint16_t id = row.ids.at(k);
                bool ok = false;
                SensInfo_t record;
                {
                    QMutexLocker lock(m_mutex);
                    m_exchange->getSensData(id, ok, record);
                }
                if (!ok) {
                    qCCritical(lcUi).noquote()
                        << QStringLiteral("Ошибка! Указанный ID = %1 Датчика не был найден").arg(id);
                    continue;
                }
                // Only the first id names the row, so when that id fails the name stays empty even
                // if later ids are found.
                if (k == 0)
                    firstName = record.name;
                // An id already held by the group keeps its first record, so ids shared between
                // rows are stored once.
                if (!group.values.contains(id))
                    group.values.insert(id, record);
            }
            if (row.name.isEmpty())
                row.name = firstName;
            // The colon is added here, so names given by buildViews() are written without one.
            row.name += QLatin1Char(':');
        }
    }
}

void BaseStateWidget::addSensorRow(SensViewGroup_t &group, QGridLayout *grid, int column, int row)
{
    // The box and layout pointers are kept in the group so dataChanged() can update them.
    group.box = new QGroupBox(this);
    group.layout = new QVBoxLayout;
    for (SensViewRow_t &line : group.rows) {
        auto *h = new QHBoxLayout;
        line.nameLabel = new QLabel(line.name, group.box);
        // Shows "---" until the first update for this group arrives.
        line.valueLabel = new QLabel(QStringLiteral("---"), group.box);
        h->addWidget(line.nameLabel);
        h->addWidget(line.valueLabel);
        group.layout->addLayout(h);
    }
    group.box->setLayout(group.layout);
    group.box->setTitle(group.title);
    // The stretch after the rows keeps them at the top of a taller box.
    group.layout->addStretch();
    grid->addWidget(group.box, row, column);
}

void BaseStateWidget::dataChanged(EStateType state)
{
    if (state != m_stateGroup)
        return;
    for (SensViewGroup_t &group : m_groups) {
        for (SensViewRow_t &row : group.rows) {
            QString name = row.name;
            QString value;
            bool keep = false;
            {
                QMutexLocker lock(m_mutex);
                QList<const SensInfo_t *> records;
                for (uint16_t id : qAsConst(row.ids)) {
                    // Only ids that buildSensorList() found have records; the record pointers are
                    // used only while the lock is held.
                    const auto it = group.values.constFind(id);
                    if (it != group.values.constEnd())
                        records.append(&it.value());
                }
                if (row.ids.isEmpty()) {
                    qCCritical(lcUi, "size of sensors list must be no menee :) 1");
                } else if (row.presenter) {
                    // A presenter reads its records unchecked: it needs them all.
                    if (records.size() == row.ids.size())
                        row.presenter->getValueText(records, QList<const SensInfo_t *>(), value, name);
                    else
                        keep = true;
                } else if (!records.isEmpty() && group.values.contains(row.ids.first())) {
                    const SensInfo_t *first = records.first();
                    rawValueToString(first->storage, first->dataType, first->size, value);
                }
            }
            if (keep)
                continue;
            // Set outside the lock; the presenter may have changed `name` too.
            row.valueLabel->setText(value);
            row.nameLabel->setText(name);
        }
        group.layout->update();
    }
    // Null until buildLayout() has run.
    if (m_grid)
        m_grid->update();
}

void BaseStateWidget::onResetAlarmsButtonClicked()
{
    emit resetAlarmsCmd();
}
