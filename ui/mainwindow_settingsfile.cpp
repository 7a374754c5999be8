// The window's settings file on the PC: the data block's settings saved to and loaded from a ".ksf" file.
#include "mainwindow.h"

#include "csystem.h"
#include "prompts.h"
#include "settingsfile.h"
#include "uilog.h"

#include <QMessageBox>

void MainWindow::on_SettingsToFile_clicked()
{
    const QString path = Prompts::current().getSaveFileName(this, tr("Укажите место сохранения"), QString(),
                                                            tr("Файлы настроек (*.ksf)"));
    if (path.isEmpty())
        return;
    if (SettingsFile::save(path, *m_dataBlock, &m_dataMutex) == SettingsFile::Ok)
        return;
    qCCritical(lcUi, "Error file opening");
    Prompts::show(this, QMessageBox::Critical, tr("Ошибка"), tr("Не удается открыть файл"));
}

void MainWindow::on_SettingsFromFile_clicked()
{
    m_lastFirmwareFile = Prompts::current().getOpenFileName(this, tr("Выберите файл настроек"), QString(),
                                                            tr("Файлы настроек (*.ksf)"));
    if (m_lastFirmwareFile.isEmpty())
        return;
    if (SettingsFile::load(m_lastFirmwareFile, *m_dataBlock, &m_dataMutex) != SettingsFile::Ok) {
        qCCritical(lcUi, "Error file opening");
        Prompts::show(this, QMessageBox::Critical, tr("Ошибка"), tr("Не удается открыть файл"));
        return;
    }
    m_settingsOrigin.loadedFromFile();
    emit update_set_views();
}
