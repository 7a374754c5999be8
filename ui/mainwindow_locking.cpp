// Control locking, the section switch and the status bar of MainWindow.
#include "mainwindow.h"

#include "cntrbttnsblocker.h"
#include "ui_mainwindow.h"

#include <QProgressBar>
#include <QStatusBar>

void MainWindow::lockControls(bool uninterruptible, QAbstractButton* busyButton)
{
    emit m_blocker->blockControls(true);
    m_idle = false;
    m_uninterruptible = uninterruptible;
    m_busyButton = busyButton;

    ui->UpdateFirmware->setEnabled(false);
    if (m_canFwButton)
        m_canFwButton->setEnabled(false);
    ui->DownloadSettings->setEnabled(false);
    ui->UploadSettings->setEnabled(false);
    ui->connectToDeviceBttn->setEnabled(false);
    ui->DevtypeCombo->setEnabled(false);
    ui->GetLOG->setEnabled(false);
    ui->SaveLOG->setEnabled(false);
    ui->ClearLOGOutput->setEnabled(false);
    ui->StartTestButton->setEnabled(false);
    ui->PrinterSettingsBtn->setEnabled(false);
    ui->LabelButton->setEnabled(false);
    ui->SettingsFromFile->setEnabled(false);
    ui->SettingsToFile->setEnabled(false);
    ui->LanguageCombo->setEnabled(false);

    if (m_busyButton) {
        m_savedBusyText = m_busyButton->text();
        m_busyButton->setText(tr("Прервать"));
        m_busyButton->setEnabled(true);
    }
}

void MainWindow::unlockControls()
{
    unlockWindowControls();
    onReleaseAllCntrButtons();
}

void MainWindow::unlockWindowControls()
{
    ui->SystemState->setEnabled(true);
    ui->SystemSettings->setEnabled(true);
    ui->SystemDiag->setEnabled(true);
    ui->UpdateFirmware->setEnabled(true);
    if (m_canFwButton)
        m_canFwButton->setEnabled(true);
    ui->DownloadSettings->setEnabled(true);
    ui->UploadSettings->setEnabled(true);
    ui->connectToDeviceBttn->setEnabled(true);
    ui->GetLOG->setEnabled(m_connected);
    ui->SaveLOG->setEnabled(true);
    ui->ClearLOGOutput->setEnabled(true);
    ui->StartTestButton->setEnabled(true);
    ui->PrinterSettingsBtn->setEnabled(true);
    ui->LabelButton->setEnabled(true);
    ui->SettingsFromFile->setEnabled(true);
    ui->SettingsToFile->setEnabled(true);
    ui->stackedWidget->setEnabled(true);
    ui->LanguageCombo->setEnabled(true);

    // The saved text is in the language of the lock; an unlock after a
    // language switch must not put it back.
    if (m_busyButton)
        m_busyButton->setText(m_savedBusyText);
    m_busyButton = nullptr;
    m_savedBusyText.clear();
    m_idle = true;
    m_uninterruptible = false;
    // A read that ended without settings leaves the origin as it was.
    m_settingsReadPending = false;
}

void MainWindow::onUnlockGui()
{
    updateSectionState();
    unlockControls();
}

void MainWindow::onReleaseCntrButton()
{
    // Commands end in the order they started, so the first release after a
    // reset's send is the reset's own (or of a command that ended before it).
    if (m_alarmResetsOpen > 0) {
        --m_alarmResetsOpen;
        return;
    }
    unlockControls();
}

void MainWindow::onReleaseAllCntrButtons()
{
    m_pageButtonsHeld = false;
    while (!m_disabledBttns.isEmpty()) {
        QWidget* w = m_disabledBttns.takeFirst();
        w->setEnabled(true);
    }
}

void MainWindow::onCntrlButtonPress(int index)
{
    if (index != BlockerIndex && index >= 0 && index < m_cntrBttns.size()) {
        m_pageButtonsHeld = true;
        QAbstractButton* pressed = m_cntrBttns.at(index);
        pressed->setEnabled(false);
        m_disabledBttns.append(pressed);
    }
    for (QAbstractButton* b : qAsConst(m_cntrBttns)) {
        if (b->isEnabled()) {
            b->setEnabled(false);
            m_disabledBttns.append(b);
        }
    }
}

void MainWindow::connectCntrlBttnToBlocker(QAbstractButton* bttn)
{
    // A page rebuilt while a command runs (the device type arrives during a
    // connect) must not offer buttons that the running command's lock holds.
    if (!m_idle || m_pageButtonsHeld) {
        bttn->setEnabled(false);
        m_disabledBttns.append(bttn);
    }
    m_cntrBttns.append(bttn);
    m_cntrBttnMapper.setMapping(bttn, m_cntrBttns.size() - 1);
    connect(bttn, &QAbstractButton::clicked, &m_cntrBttnMapper, qOverload<>(&QSignalMapper::map),
            Qt::DirectConnection);
}

void MainWindow::updateSectionState()
{
    ui->DownloadSettings->setVisible(m_connected);
    ui->UploadSettings->setVisible(m_connected);
    ui->UpdateFirmware->setVisible(m_connected);
    switch (ui->stackedWidget->currentIndex()) {
    case 0:
        m_pollHandler.start();
        break;
    case 1:
    case 2:
        m_pollHandler.stop();
        break;
    default:
        break;
    }
}

void MainWindow::on_SystemState_clicked()
{
    ui->stackedWidget->setCurrentIndex(0);
    emit irqCommands(IRQ_NO_BREAK);
    updateSectionState();
}

void MainWindow::on_SystemSettings_clicked()
{
    ui->stackedWidget->setCurrentIndex(1);
    emit irqCommands(IRQ_NO_BREAK);
    updateSectionState();
}

void MainWindow::on_SystemDiag_clicked()
{
    ui->stackedWidget->setCurrentIndex(2);
    emit irqCommands(IRQ_NO_BREAK);
    updateSectionState();
}

void MainWindow::if_status_bar_message(QString text)
{
    statusBar()->showMessage(text);
}

void MainWindow::if_bar_percentage(int percent)
{
    m_progressBar->setValue(percent);
}

bool MainWindow::isWindowOperation(DevCommandsId_t cmd)
{
    switch (cmd) {
    case CMD_CONNECT:
    case CMD_UPDATE_FIRMWARE:
    case CMD_DOWNLOAD_SETTINGS:
    case CMD_UPLOAD_SETTINGS:
    case CMD_DOWNLOAD_LOG:
    case CMD_UPLOAD_CAN_FW:
    case CMD_START_DIAG:
        return true;
    default:
        return false;
    }
}

void MainWindow::releaseRefusedLock(DevCommandsId_t cmd)
{
    // The refused command's start locked what its kind locks: the window
    // operations the window's controls, the page commands the page buttons.
    // Whatever another, still running command locked stays until it ends.
    if (isWindowOperation(cmd)) {
        if (m_pageButtonsHeld)
            unlockWindowControls();
        else
            unlockControls();
        return;
    }
    if (!m_idle)
        return;
    unlockControls();
}
