// The window's device operations beyond connecting: settings upload checks, LOG saving, firmware
// choice, diagnostics, Dallas enrolment and the radio relay and tag confirmations.
#include "mainwindow.h"

#include "csystem.h"
#include "iobjdataexchange.h"
#include "prompts.h"
#include "ui_mainwindow.h"
#include "uilog.h"
#include "usb_handler.h"

#include <QDebug>
#include <QFileInfo>
#include <QMessageBox>
#include <QMutexLocker>
#include <QtEndian>
#include <QPlainTextEdit>
#include <QSaveFile>

namespace {

// Builds an Ok/Cancel prompt with Cancel as the default button, so a plain Enter key does not
// confirm. It shows the prompt through the current Prompts implementation with no parent widget
// and returns the button it reports. The four radio confirmations below treat only Ok as consent.
QMessageBox::StandardButton confirm(const QString &text, const QString &question)
{
    Prompts::Message m;
    m.text = text;
    m.informativeText = question;
    m.buttons = QMessageBox::Ok | QMessageBox::Cancel;
    m.defaultButton = QMessageBox::Cancel;
    return Prompts::current().message(nullptr, m);
}

} // namespace

// The checks run in a fixed order: known device type, then non-empty settings, then an idle
// handler, then the settings' origin. Only when all four pass are IRQ_NO_BREAK and upload_settings
// emitted and the controls locked. Each refusal returns with nothing sent.
void MainWindow::on_UploadSettings_clicked()
{
    uint8_t pinFirst = 0;
    uint8_t devType = 0;
    {
        // Both values are copied out in this inner scope, so the data mutex is already released
        // before any prompt below is shown.
        QMutexLocker lock(&m_dataMutex);
        uint8_t *pin = nullptr;
        // A missing setting or a null storage pointer leaves pinFirst at 0, which the check below
        // treats as empty settings.
        if (m_dataBlock->Find_setting(3251, 0, &pin) != 0 && pin)
            pinFirst = pin[0];
        devType = m_dataBlock->dev_type;
    }
    // m_devTypeMap holds the device types this program serves, keyed by type byte.
    // fillDevTypeCombo uses it to pick the combo row.
    if (!m_devTypeMap.contains(devType)) {
        Prompts::show(this, QMessageBox::Critical, tr("Ошибка"),
                      tr("Данная операция не доступна для выбранного блока мониторинга из-за несоответствия его "
                         "типа. Для выбранного блока мониторинга используйте другой тип программы "
                         "\"Конфигуратор\"."));
        return;
    }
    if (pinFirst == 0) {
        Prompts::show(this, QMessageBox::Critical, tr("Ошибка"),
                      tr("Попытка передачи пустых настроек. Загрузите настройки, прежде чем их записывать."));
        return;
    }
    // A busy handler only gets the break request. The click is dropped, and the user has to press
    // again once the handler is idle.
    if (!m_idle) {
        emit irqCommands(IRQ_BREAK_POLLING);
        return;
    }
    // Settings read from one terminal never go to another.
    if (m_connected && !m_settingsOrigin.mayWriteTo(connectedIdentity(), m_connectionNumber)) {
        Prompts::show(this, QMessageBox::Critical, tr("Ошибка"),
                      tr("Настройки считаны с другого устройства. Считайте настройки этого устройства или загрузите "
                         "их из файла, прежде чем записывать."));
        return;
    }
    // The no-break level is emitted before the upload request itself.
    emit irqCommands(IRQ_NO_BREAK);
    emit upload_settings();
    lockControls(false, ui->UploadSettings);
}

// An empty path from the dialog means it was cancelled, and nothing is written.
void MainWindow::on_SaveLOG_clicked()
{
    const QString path =
            Prompts::current().getSaveFileName(this, tr("Укажите место сохранения"), QString(), tr("Файлы LOG (*.log)"));
    if (path.isEmpty())
        return;
    // A save file replaces the old one whole, and only once everything is written.
    QSaveFile file(path);
    const QByteArray text = ui->LOGOutput->toPlainText().toUtf8();
    // The conditions short-circuit, so a failed open skips the write and a short write skips the
    // commit. Any of the three failures falls through to the same log entry and error prompt.
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
        return;
    qCCritical(lcUi).noquote() << tr("Error file opening");
    Prompts::show(this, QMessageBox::Critical, tr("Ошибка"),
                  tr("Не удается открыть файл, возможно он открыт в другом приложении"));
}

// This follows the same gate as uploading settings: the device must be connected and the handler
// idle before a file is even asked for.
void MainWindow::on_UpdateFirmware_clicked()
{
    if (!m_connected) {
        Prompts::show(this, QMessageBox::Warning, tr("Загрузка невозможна"),
                      tr("Для загрузки ПО необходимо подключить устройство"));
        return;
    }
    if (!m_idle) {
        emit irqCommands(IRQ_BREAK_POLLING);
        return;
    }
    // The chosen path stays in m_lastFirmwareFile. The settings-file load also writes its path
    // into this member, so it always holds the last file picked by either dialog.
    m_lastFirmwareFile = Prompts::current().getOpenFileName(this, tr("Выберите файл прошивки"), QString(),
                                                    tr("Файлы прошивок Kelm (*.kbf)"));
    if (m_lastFirmwareFile.isEmpty())
        return;
    // A named pipe or a device would block the handler's open for ever.
    const QFileInfo chosen(m_lastFirmwareFile);
    // A path that does not exist passes this check and is handed on to the handler unchanged.
    if (chosen.exists() && !chosen.isFile()) {
        showNotRegularFile(m_lastFirmwareFile);
        return;
    }
    emit irqCommands(IRQ_NO_BREAK);
    emit Start_firmware_update(m_lastFirmwareFile);
    lockControls(false, ui->UpdateFirmware);
}

// The levels here are the reverse of the upload paths. A busy handler gets IRQ_NO_BREAK and the
// click is dropped; an idle one gets IRQ_BREAK_POLLING before diagnostics start.
void MainWindow::on_StartTestButton_clicked()
{
    if (!m_idle) {
        emit irqCommands(IRQ_NO_BREAK);
        return;
    }
    emit irqCommands(IRQ_BREAK_POLLING);
    // A queued invocation makes on_StartDiag run from the handler object's own event loop, not
    // inside this click.
    QMetaObject::invokeMethod(m_usbHandler, "on_StartDiag", Qt::QueuedConnection);
    lockControls(false, ui->StartTestButton);
}

// The start and stop signals bracket the information prompt, so the enrolment mode lasts exactly
// as long as Prompts::show takes to return. The settings views are refreshed afterwards to show
// what was added.
void MainWindow::add_temp_sensor()
{
    if (!m_connected) {
        Prompts::show(this, QMessageBox::Critical, tr("Добавление невозможно"),
                      tr("Для добавления датчиков необходимо подключить устройство"));
        return;
    }
    emit start_add_dallas_temp();
    Prompts::show(this, QMessageBox::Information, tr("Режим добавления датчиков"),
                  tr("Включен режим добавления. Подключите новые датчики к устройству, затем нажмите ОК. Датчики "
                     "будут добавлены автоматически."));
    emit stop_add_dallas_temp();
    emit update_set_views();
}

// This is the same bracket as for temperature sensors: keys are enrolled between the start and
// stop signals around the prompt, then the views are refreshed.
void MainWindow::add_key()
{
    if (!m_connected) {
        Prompts::show(this, QMessageBox::Critical, tr("Добавление невозможно"),
                      tr("Для добавления ключей необходимо подключить устройство"));
        return;
    }
    emit start_add_dallas_keys();
    Prompts::show(this, QMessageBox::Information, tr("Режим добавления ключей"),
                  tr("Включен режим добавления. Подключите новые ключи к устройству по одному, затем нажмите ОК. "
                     "Ключи будут добавлены автоматически."));
    emit stop_add_dallas_keys();
    emit update_set_views();
}

// Ok forwards value to addInternalReley. Any other answer calls unlockControls instead, so the
// controls locked for this operation do not stay locked.
void MainWindow::confirmAddRadioRele(bool value)
{
    if (confirm(QStringLiteral("Для добавления реле, в течении 5ти секунд подайте на реле напряжение обратной "
                               "полярности, а затем нажмите \"OK\" и подайте на реле напряжение нормальной "
                               "полярности."),
                tr("Вы уверены, что хотите добавить реле?"))
        == QMessageBox::Ok)
        emit addInternalReley(value);
    else
        unlockControls();
}

// Ok forwards value to removeInternalReley; every other answer releases the controls.
void MainWindow::confirmRemoveRadioRele(bool value)
{
    if (confirm(QStringLiteral("Для повторного добавления реле потребуется подать на реле напряжение обратной "
                               "полярности в течении 5х секунд, а затем, после нажатия кнопки \"OK\", подать "
                               "напряжение нормальной полярности."),
                tr("Вы уверены, что хотите удалить реле?"))
        == QMessageBox::Ok)
        emit removeInternalReley(value);
    else
        unlockControls();
}

// Ok forwards the tag number n to addBeacon; every other answer releases the controls.
void MainWindow::confirmAddRadiomarks(int n)
{
    if (confirm(QStringLiteral("Для добавления метки, извлеките батарейку из метки, а затем нажмите \"OK\" и "
                               "вставьте батарейку в метку. "),
                tr("Вы уверены, что хотите добавить метку?"))
        == QMessageBox::Ok)
        emit addBeacon(n);
    else
        unlockControls();
}

// Ok forwards n to removeBeacon; every other answer releases the controls.
void MainWindow::confirmRemoveRadiomarks(int n)
{
    if (confirm(QStringLiteral("Для повторного добавления метки потребуется извлечь батарейку из метки, а затем, "
                               "после нажатия кнопки \"OK\", вставить батарейку обратно. "),
                tr("Вы уверены, что хотите удалить метку?"))
        == QMessageBox::Ok)
        emit removeBeacon(n);
    else
        unlockControls();
}

// Reads data entries 5 and 6 under the data mutex. Each field keeps its default unless its read
// reports ok, was received and has storage. The IMEI length is capped with qstrnlen at the size of
// the block's imei field, so text without a terminator is not read past it. The serial is four
// bytes taken little-endian: bytes 01 02 00 00 give 513.
SettingsOrigin::Identity MainWindow::connectedIdentity()
{
    SettingsOrigin::Identity identity;
    QMutexLocker lock(&m_dataMutex);
    bool ok = false;
    SensInfo_t info;
    m_dataExchange->getSensData(5, ok, info);
    if (ok && info.received && info.storage) {
        const char* text = reinterpret_cast<const char*>(info.storage);
        identity.imei = QString::fromLatin1(text, int(qstrnlen(text, sizeof(m_dataBlock->state.imei))));
    }
    m_dataExchange->getSensData(6, ok, info);
    if (ok && info.received && info.storage)
        identity.serial = qFromLittleEndian<quint32>(info.storage);
    return identity;
}
