/*
 * Builds the radio tag settings page: a combo for the reader's interface and one editor per
 * authorised tag identifier, each a four-byte value shown as eight hexadecimal digits. Pointers
 * into the data block are gathered under the mutex first, and the editors are then built from
 * them. A reload from the window reaches every editor's Get_data through GetData and
 * update_set_views.
 */
#include "nrfbeaconssettingswidget.h"

#include "combo_widget.h"
#include "csystem.h"
#include "line_edit_widget.h"
#include "settingfield.h"

#include <QMutexLocker>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVector>

NRFBeaconsSettingsWidget::NRFBeaconsSettingsWidget(QMutex *mutex, QWidget *parent) : QWidget(parent), m_mutex(mutex)
{
    auto *layout = new QVBoxLayout;

    uint8_t *readerInterface = nullptr;
    QVector<uint8_t *> tags;
    {
        // Held only for the lookups; the tag count is read once, so the page keeps this many rows.
        QMutexLocker lock(m_mutex);
        readerInterface = settingField(System, 5034, 0, 0, 1);
        for (int k = 0; k < System.counts.radioTagIdCount; ++k)
            tags << settingField(System, 5035, uint16_t(k), 0, 4);
    }

    ComboDescr_t c;
    c.label = tr("Интерфейс подключения считывателя радиометок");
    c.value = readerInterface;
    c.data_type = 1;
    c.items = QStringList{tr("Выключен"), QStringLiteral("RS-232"), QStringLiteral("RS-485")};
    auto *combo = new combo_widget(m_mutex, c, this);
    connect(this, &NRFBeaconsSettingsWidget::update_set_views, combo, &combo_widget::Get_data);
    layout->addWidget(combo);

    for (int k = 0; k < tags.size(); ++k) {
        LineEditDescr_t d;
        // Tags are numbered from 1: index k shows as k + 1.
        d.label = tr("Радиометка %1").arg(k + 1);
        d.value = tags[k];
        d.size = 4;
        // Kind 3 converts the four bytes as a u32; the mask takes eight upper-case hexadecimal
        // digits, two per byte.
        d.kind = 3;
        d.input_mask = QStringLiteral(">HHHHHHHH");
        auto *editor = new line_edit_widget(m_mutex, d, this);
        connect(this, &NRFBeaconsSettingsWidget::update_set_views, editor, &line_edit_widget::Get_data);
        layout->addWidget(editor);
    }
    setLayout(layout);
}

void NRFBeaconsSettingsWidget::GetData()
{
    emit update_set_views();
}

QScrollArea *NRFBeaconsSettingsWidget::buildPage(const PageBuildContext &ctx)
{
    auto *widget = new NRFBeaconsSettingsWidget(ctx.mutex, ctx.widgetHolder);
    widget->setMinimumWidth(640);
    auto *area = new QScrollArea(ctx.widgetHolder);
    area->setBackgroundRole(QPalette::Light);
    area->setFrameStyle(0);
    area->setWidget(widget);
    QObject::connect(ctx.window, SIGNAL(update_set_views()), widget, SLOT(GetData()));
    return area;
}
