// MainWindow's slots that show the command handler's results and refusals.
#include "mainwindow.h"

#include "iobjdataexchange.h"
#include "prompts.h"
#include "ui_mainwindow.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMutexLocker>
#include <QTextCodec>
#include <QTreeView>

#include <cmath>
#include <cstring>

// Both overloads are emitted for every update. Only states 0 to 3 refresh a view, and the array
// order must match those values: state 2, for example, refreshes StateIOView. Higher states only
// emit the signals.
void MainWindow::if_State_updated(EStateType state)
{
    emit state_updated();
    emit state_updated(state);
    QTreeView* views[] = {ui->StateSysView, ui->StateNavView, ui->StateIOView, ui->StateNetView};
    if (state <= 3) {
        QTreeView* view = views[state];
        view->dataChanged(QModelIndex(), QModelIndex(), QVector<int>());
        view->header()->resizeSections(QHeaderView::ResizeToContents);
    }
    emit state_upd(QModelIndex(), QModelIndex(), QVector<int>());
}

void MainWindow::if_Settings_updated()
{
    // An enrolment also reports updated settings; only a read makes them the terminal's.
    if (m_settingsReadPending) {
        m_settingsReadPending = false;
        // The connection number is recorded only while connected; otherwise 0 is passed.
        m_settingsOrigin.readFrom(connectedIdentity(), m_connected ? m_connectionNumber : 0);
    }
    emit update_set_views();
}

// The text is decoded with m_logCodec and inserted at the start of the output, so the newest data
// is on top. The cursor is then moved to the end of the document.
void MainWindow::if_log_data(QByteArray data)
{
    const QString text = m_logCodec->toUnicode(data);
    QTextCursor cursor = ui->LOGOutput->textCursor();
    cursor.movePosition(QTextCursor::Start);
    ui->LOGOutput->setTextCursor(cursor);
    ui->LOGOutput->insertPlainText(text);
    cursor = ui->LOGOutput->textCursor();
    cursor.movePosition(QTextCursor::End);
    ui->LOGOutput->setTextCursor(cursor);
}

// Setting the source to Failed makes retranslateWindow re-word the missing-CAN text. The label
// exists only while a CAN settings page is built.
void MainWindow::if_can_upd_fail()
{
    m_canInfoSource = CanInfoSource::Failed;
    m_canInfoText = tr("Отсутствует");
    if (m_canInfoLabel)
        m_canInfoLabel->setText(tr("Информация о CAN-процессоре") + QStringLiteral(": \n") + m_canInfoText);
}

namespace {

// The terminal's float arrives unchecked: NaN or a value past the int range
// must not reach a plain conversion.
int wholePart(float value)
{
    if (!std::isfinite(value))
        return 0;
    // A NaN gives 0, 1e12 is clamped to 1000000000, and 42.7 is truncated to 42.
    return int(qBound(-1.0e9f, value, 1.0e9f));
}

} // namespace

// The boot bytes are copied on every report, but a device without feature 9 leaves the text and
// label as they were.
void MainWindow::if_can_info(TCan_state canState)
{
    std::memcpy(&m_canBootInf, &canState.can_boot_inf, sizeof(m_canBootInf));
    if (devFeature(9) == 0)
        return;
    m_canInfoSource = CanInfoSource::Read;
    m_canInfoRead = canState;
    m_canInfoText = canInfoText(canState);
    if (m_canInfoLabel)
        m_canInfoLabel->setText(tr("Информация о CAN-процессоре") + QStringLiteral(": \n") + m_canInfoText);
}

// The text is built from boot bytes 8 to 21. For example, b[11]=3, b[12]=0x1a and b[13]=5 give
// "X03-1a-05". The date prints bytes 10, 9 and 8 as two hex digits each. The serial is 8 bytes in
// upper-case hex, 16 characters long. Program and interval lines are left out when their value is
// zero.
QString MainWindow::canInfoText(const TCan_state& canState) const
{
    const uint8_t* b = canState.can_boot_inf.data;
    auto hex2 = [](uint8_t v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')); };
    QString text = tr("Версия процессора") + QStringLiteral(": X0%1-%2-%3\n").arg(int(b[11])).arg(hex2(b[12]), hex2(b[13]));
    text += tr("Дата прошивки") + QStringLiteral(": %1.%2.%3\n").arg(hex2(b[10]), hex2(b[9]), hex2(b[8]));
    QString serial;
    for (int i = 14; i <= 21; ++i)
        serial += hex2(b[i]).toUpper();
    text += tr("Серийный номер: ") + serial + QStringLiteral("\n");
    const uint16_t program = canState.prog_num;
    if (program != 0)
        text += tr("Текущий номер программы") + QStringLiteral(": %1\n").arg(int(program));
    const uint8_t interval = canState.frame_interval;
    if (interval != 0)
        text += tr("Текущий интервал между кадрами") + QStringLiteral(": %1\n").arg(int(interval));
    const float percent = canState.can_upd_pct;
    text += tr("Процент обновления ПО CAN процессора") + QStringLiteral(": %1\n").arg(wholePart(percent));
    return text;
}

void MainWindow::onUpdStateCmdDenied()
{
}

void MainWindow::onCmdBusyDenied(DevCommandsId_t cmd)
{
    // The alarm reset button locks nothing, so a refused reset holds no lock
    // of its own; the lock in force belongs to the operation still running.
    if (cmd != CMD_RESET_LORASENS_ALARMS)
        releaseRefusedLock(cmd);
    else if (m_alarmResetsOpen > 0)
        --m_alarmResetsOpen;
    Prompts::show(this, QMessageBox::Warning, tr("Не удалось выполнить команду"),
                  tr("Дождитесь окончания выполнения другой операции"));
}

void MainWindow::onCmdDisconDenied()
{
    Prompts::show(this, QMessageBox::Warning, tr("Не удалось выполнить команду"),
                  tr("Не выполнено соединение с устройством"));
}

void MainWindow::onImportantMessage(QString mes, QMessageBox::Icon icon)
{
    Prompts::show(this, icon, tr("Результат выполнения операции"), mes);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // When no uninterruptible operation is running, the event is left unignored and the window
    // closes. Otherwise the warning is shown and the close is refused.
    if (!m_uninterruptible)
        return;
    Prompts::show(this, QMessageBox::Warning, tr("Данную операцию нельзя прерывать"),
                  tr("Дождитесь окончания данной операции"));
    event->ignore();
}
