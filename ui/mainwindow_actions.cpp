// MainWindow's buttons that start or abort an operation, and its two small
// dialogs.
#include "mainwindow.h"

#include "aboutdialog.h"
#include "connection_window.h"
#include "settngsconfiguratorwidget.h"
#include "ui_mainwindow.h"

void MainWindow::on_connectToDeviceBttn_clicked()
{
    // While disconnected the press only opens the connection window. Once connected it
    // disconnects, and the button is disabled first so it cannot be pressed again before the
    // disconnect is handled.
    if (!m_connected) {
        m_connectionWindow->show();
        return;
    }
    ui->connectToDeviceBttn->setEnabled(false);
    m_pollHandler.stop();
    emit irqCommands(IRQ_BREAK_POLLING);
    emit Stop_device_connection();
}

void MainWindow::on_DownloadSettings_clicked()
{
    // lockControls keeps this button enabled as the busy button, so a press while an operation
    // runs sends the break request instead of starting a second read.
    if (!m_idle) {
        emit irqCommands(IRQ_BREAK_POLLING);
        return;
    }
    emit irqCommands(IRQ_NO_BREAK);
    // Set before the request is emitted; unlockWindowControls clears it again when the operation
    // ends.
    m_settingsReadPending = true;
    emit download_settings();
    lockControls(false, ui->DownloadSettings);
}

void MainWindow::on_GetLOG_clicked()
{
    if (!m_idle) {
        emit irqCommands(IRQ_BREAK_POLLING);
        return;
    }
    emit irqCommands(IRQ_NO_BREAK);
    emit download_log();
    lockControls(false, ui->GetLOG);
}

void MainWindow::on_ClearLOGOutput_clicked()
{
    // The form itself clears the pane.
}

void MainWindow::on_DevtypeCombo_currentIndexChanged(int index)
{
    // The device type is switched by change_device_type.
    Q_UNUSED(index)
}

void MainWindow::on_DevtypeCombo_currentIndexChanged(const QString& text)
{
    Q_UNUSED(text)
}

void MainWindow::on_commandLinkButton_clicked()
{
    // The dialog is created once as a child of the window; later presses only refresh its texts to
    // the language chosen now.
    if (!m_aboutDialog)
        m_aboutDialog = new AboutDialog(m_selectedLanguage, this);
    else
        m_aboutDialog->updateTexts(m_selectedLanguage);
    m_aboutDialog->show();
}

void MainWindow::on_settingsConfBttn_clicked()
{
    // The connection is made only when the dialog is created, so repeated presses never add
    // duplicate slots. Each press loads the current m_confSettings into it.
    if (!m_confDialog) {
        m_confDialog = new SettngsConfiguratorWidget(this);
        connect(m_confDialog, &SettngsConfiguratorWidget::setSettings, this, &MainWindow::onChangeConfSettings,
                Qt::DirectConnection);
    }
    m_confDialog->getSettings(m_confSettings);
    m_confDialog->show();
}
