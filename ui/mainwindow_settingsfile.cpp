// The window's settings file on the PC: the data block's settings saved to and loaded from a ".ksf" file.
#include "mainwindow.h"

#include "csystem.h"
#include "prompts.h"
#include "settingsfile.h"
#include "uilog.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

// Any result other than Ok, whatever its kind, gets the same log entry and error prompt.
void MainWindow::on_SettingsToFile_clicked()
{
    QString path = Prompts::current().getSaveFileName(this, tr("Укажите место сохранения"), QString(),
                                                      tr("Файлы настроек (*.ksf)"));
    if (path.isEmpty())
        return;
    // The open dialog's filter finds the file again only with its suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".ksf");
    // The data mutex is passed along with the block it guards.
    if (SettingsFile::save(path, *m_dataBlock, &m_dataMutex) == SettingsFile::Ok)
        return;
    qCCritical(lcUi, "Error file opening");
    Prompts::show(this, QMessageBox::Critical, tr("Ошибка"), tr("Не удается открыть файл"));
}

void MainWindow::on_SettingsFromFile_clicked()
{
    // The settings path is stored in the same member as the firmware choice and replaces it.
    m_lastFirmwareFile = Prompts::current().getOpenFileName(this, tr("Выберите файл настроек"), QString(),
                                                            tr("Файлы настроек (*.ksf)"));
    if (m_lastFirmwareFile.isEmpty())
        return;
    SettingsImage::ReadResult read;
    // Only Ok goes on. Non-regular and oversized files each get their own message, and every other
    // result gets the generic open error.
    switch (SettingsFile::load(m_lastFirmwareFile, *m_dataBlock, &m_dataMutex, &read)) {
    case SettingsFile::Ok:
        break;
    case SettingsFile::NotRegularFile:
        showNotRegularFile(m_lastFirmwareFile);
        return;
    case SettingsFile::TooLarge:
        qCWarning(lcUi).noquote() << "Settings file refused," << m_lastFirmwareFile << "is larger than"
                                  << SettingsFile::kMaxLoadSize << "bytes";
        Prompts::show(this, QMessageBox::Critical, tr("Ошибка"),
                      tr("Файл %1 слишком велик для файла настроек, он не загружен")
                              .arg(QDir::toNativeSeparators(m_lastFirmwareFile)));
        return;
    default:
        qCCritical(lcUi, "Error file opening");
        Prompts::show(this, QMessageBox::Critical, tr("Ошибка"), tr("Не удается открыть файл"));
        return;
    }
    // The origin records that the settings came from a file, with the number applied. The origin
    // check before uploading reads it.
    m_settingsOrigin.loadedFromFile(read.applied);
    // A cut last item was not taken either.
    const int skipped = read.skipped + (read.truncated ? 1 : 0);
    if_status_bar_message(tr("Из файла взято настроек: %1, пропущено: %2").arg(read.applied).arg(skipped));
    // With nothing applied a warning is shown, yet the views are still refreshed below.
    if (read.applied == 0)
        Prompts::show(this, QMessageBox::Warning, tr("Файл настроек"),
                      tr("Файл не содержит настроек для выбранного типа устройства"));
    emit update_set_views();
}

// Shared by the firmware choice and the settings load; it logs the path and shows it with native
// separators.
void MainWindow::showNotRegularFile(const QString &path)
{
    qCWarning(lcUi).noquote() << "File refused," << path << "is not a regular file";
    Prompts::show(this, QMessageBox::Critical, tr("Ошибка"),
                  tr("Не удается открыть файл %1: это не обычный файл").arg(QDir::toNativeSeparators(path)));
}
