// MainWindow's builders of the widget state pages: radio tags, wireless
// temperature sensors and the radio relay.
#include "mainwindow.h"

#include "state/intnrfstatewidget.h"
#include "state/lorasensstatewidget.h"
#include "state/nrfbeaconsstatewidget.h"
#include "ui_mainwindow.h"
#include "usb_handler.h"

#include <QScrollArea>

namespace {

QScrollArea *stateScrollArea(QWidget *content, QWidget *pageHolder)
{
    content->setMinimumWidth(640);
    auto *area = new QScrollArea(pageHolder);
    area->setBackgroundRole(QPalette::Light);
    area->setFrameStyle(0);
    // The texts grow after the first refresh (serials, fault texts): the page
    // follows its layout rather than keeping the size of its first texts, and
    // stays at its own height at the top of a taller tab.
    area->setWidgetResizable(true);
    content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    area->setWidget(content);
    return area;
}

} // namespace

void MainWindow::buildRadioTagStatePage()
{
    auto *widget = new NRFBeaconsStateWidget(&m_dataMutex, m_dataBlock, m_pageWidgetHolder);
    QScrollArea *area = stateScrollArea(widget, m_pageWidgetHolder);
    connect(this, qOverload<EStateType>(&MainWindow::state_updated), widget, &NRFBeaconsStateWidget::dataChanged,
            Qt::DirectConnection);
    addDeviceTab(ui->sysStateTabs, area, tr("Радиометки"), StateRadioTags);
}

void MainWindow::buildLoraStatePage()
{
    auto *widget = new lorasensstatewidget(&m_dataMutex, m_dataBlock, true);
    m_loraStateWidget = widget;
    connect(widget, &lorasensstatewidget::ResetAlarmsCmd, m_usbHandler, &usb_handler::on_reset_lorasens_alarms,
            Qt::QueuedConnection);
    connect(widget, &lorasensstatewidget::ResetAlarmsCmd, this, [this] { ++m_alarmResetsOpen; });
    QScrollArea *area = stateScrollArea(widget, m_pageWidgetHolder);
    connect(this, qOverload<EStateType>(&MainWindow::state_updated), widget, &lorasensstatewidget::dataChanged,
            Qt::DirectConnection);
    addDeviceTab(ui->sysStateTabs, area, tr("Беспроводные термодатчики"), StateLoraSensors);
}

void MainWindow::buildRadioRelayStatePage()
{
    auto *widget = new IntNrfStateWidget(
        &m_dataMutex, m_dataBlock, [this](QAbstractButton *button) { connectCntrlBttnToBlocker(button); },
        m_pageWidgetHolder);
    QScrollArea *area = stateScrollArea(widget, m_pageWidgetHolder);

    connect(this, qOverload<EStateType>(&MainWindow::state_updated), widget, &IntNrfStateWidget::dataChanged,
            Qt::DirectConnection);
    connect(widget, &IntNrfStateWidget::addInternalReley, this, &MainWindow::confirmAddRadioRele,
            Qt::DirectConnection);
    connect(widget, &IntNrfStateWidget::removeInternalReley, this, &MainWindow::confirmRemoveRadioRele,
            Qt::DirectConnection);
    connect(widget, &IntNrfStateWidget::addBeacon, this, &MainWindow::confirmAddRadiomarks, Qt::DirectConnection);
    connect(widget, &IntNrfStateWidget::removeBeacon, this, &MainWindow::confirmRemoveRadiomarks,
            Qt::DirectConnection);
    // The window's own signals outlive the page: linked once, so one
    // confirmation queues one command whatever the number of rebuilds.
    const auto once = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
    connect(this, &MainWindow::addInternalReley, m_usbHandler, &usb_handler::onAddInternalReleyCommand, once);
    connect(this, &MainWindow::removeInternalReley, m_usbHandler, &usb_handler::onRemoveInternalReleyCommand, once);
    connect(this, &MainWindow::addBeacon, m_usbHandler, &usb_handler::onAddInternalRadioMarkCommand, once);
    connect(this, &MainWindow::removeBeacon, m_usbHandler, &usb_handler::onRemoveInternalRadioMarkCommand, once);
    connect(widget, &IntNrfStateWidget::releyEnable, m_usbHandler, &usb_handler::onSetInternalReleyCommand,
            Qt::QueuedConnection);
    connect(widget, &IntNrfStateWidget::relayDisable, m_usbHandler, &usb_handler::onResetInternalReleyCommand,
            Qt::QueuedConnection);

    addDeviceTab(ui->sysStateTabs, area, tr("Радио- реле и метки"), StateRadioRelays);
}
