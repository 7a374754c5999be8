// The main window's label printing: the printer choice and the label button.
#include "mainwindow.h"

#include "csystem.h"
#include "labelprinter.h"
#include "prompts.h"
#include "ui_mainwindow.h"
#include "uilog.h"

#include <QMutexLocker>
#include <QPrinter>

namespace {

// The identity fields are zero-terminated within their fixed size.
QString fieldText(const uint8_t* field, int size)
{
    // The count stops at the first zero byte or at size. For example, a 16-byte field holding
    // "12345" followed by zeros gives a length of 5, and a field with no zero uses all 16 bytes.
    int length = 0;
    while (length < size && field[length] != 0)
        ++length;
    return QString::fromLatin1(reinterpret_cast<const char*>(field), length);
}

void refuse(QWidget* parent, const QString& text)
{
    // The title is a fixed literal, not passed through tr like the message text.
    Prompts::show(parent, QMessageBox::Critical, QStringLiteral("Ошибка"), text);
}

} // namespace

QSizeF MainWindow::labelPageSize(uint8_t devType)
{
    // '2', '9' and ';' share the 48 by 29 page, and '0' gets 41 by 19. Any other byte falls back
    // to 29 by 19.
    switch (devType) {
    case '2':
    case '9':
    case ';':
        return QSizeF(48, 29);
    case '0':
        return QSizeF(41, 19);
    default:
        return QSizeF(29, 19);
    }
}

int MainWindow::labelModelIndex(uint8_t devType)
{
    // Any byte not listed maps to 0. For example, '%' gives 7 and '0' gives 0.
    switch (devType) {
    case '5': return 1;
    case '4': return 2;
    case '3': return 3;
    case '2': return 4;
    case '9': return 5;
    case ';': return 6;
    case '%': return 7;
    default: return 0;
    }
}

QString MainWindow::labelCanLine(const TCan_boot_inf& boot)
{
    // A zero in data[11] yields the absent line. Otherwise data[11] is printed in decimal after
    // "X0", and data[12] and data[13] each as two-digit lowercase hex padded with '0'.
    if (boot.data[11] == 0)
        return QStringLiteral("CAN: отсутствует");
    return QStringLiteral("CAN: X0%1-%2-%3\n")
        .arg(QString::number(boot.data[11]), QStringLiteral("%1").arg(boot.data[12], 2, 16, QLatin1Char('0')),
             QStringLiteral("%1").arg(boot.data[13], 2, 16, QLatin1Char('0')));
}

void MainWindow::on_PrinterSettingsBtn_clicked()
{
    QPrinter printer(QPrinter::ScreenResolution);
    // Cancelling the chooser leaves the stored settings unchanged. Otherwise the page follows the
    // current device type and all margins are zeroed.
    if (!Prompts::current().choosePrinter(nullptr, &printer))
        return;
    m_labelPrinterSettings.printerName = Prompts::current().chosenPrinterName(&printer);
    m_labelPrinterSettings.pageSize = labelPageSize(devTypeByte());
    m_labelPrinterSettings.topMargin = 0;
    m_labelPrinterSettings.bottomMargin = 0;
    m_labelPrinterSettings.leftMargin = 0;
    m_labelPrinterSettings.rightMargin = 0;
}

void MainWindow::on_LabelButton_clicked()
{
    if (m_labelPrinterSettings.printerName.isEmpty()) {
        qCCritical(lcUi, "Big printer settings empty");
        refuse(this, tr("Не заданы настройки принтера для печати больших этикеток"));
        return;
    }
    if (!m_connected) {
        qCCritical(lcUi, "Device not connected");
        refuse(this, tr("Устройство не подключено"));
        return;
    }
    // The identity fields and type are copied under m_dataMutex, so the checks and the printing
    // below work on copies without holding the lock.
    QString imei, iccid1, iccid2;
    uint8_t type;
    {
        QMutexLocker lock(&m_dataMutex);
        imei = fieldText(m_dataBlock->state.imei, sizeof m_dataBlock->state.imei);
        iccid1 = fieldText(m_dataBlock->state.sim_iccid, sizeof m_dataBlock->state.sim_iccid);
        iccid2 = fieldText(m_dataBlock->state.sim2_iccid, sizeof m_dataBlock->state.sim2_iccid);
        type = m_dataBlock->dev_type;
    }
    if (imei.isEmpty()) {
        qCCritical(lcUi, "IMEI not readed");
        refuse(this, tr("Дождитесь пока будет считан IMEI"));
        return;
    }
    // Only type ';' needs both ICCIDs, because its QR text is "RE-32R IRO;" followed by IMEI,
    // ICCID1 and ICCID2 separated by ';'. For any other type the QR text is the IMEI alone.
    if (type == ';' && iccid1.isEmpty()) {
        qCCritical(lcUi, "ICCID1 not readed");
        refuse(this, tr("Дождитесь пока будет считан ICCID1"));
        return;
    }
    if (type == ';' && iccid2.isEmpty()) {
        refuse(this, tr("Дождитесь пока будет считан ICCID2"));
        return;
    }

    const QString qrText = type == ';' ? QStringLiteral("RE-32R IRO;") + imei + QLatin1Char(';') + iccid1
                                             + QLatin1Char(';') + iccid2
                                       : imei;
    // The page always matches the layout of the terminal printed for.
    LabelPrinterSettings_t settings = m_labelPrinterSettings;
    settings.pageSize = labelPageSize(type);
    LabelPrinter printer(settings);
    bool printed = true;
    // Types '0' and '1' print one label of their own layout. Every other type prints the front
    // label three times, stopping at the first failure, and only '$' and '2' add the CAN line.
    if (type == '0') {
        printed = printer.printVarnoFunctionLabel(imei, iccid1, qrText, 600);
    } else if (type == '1') {
        printed = printer.printVarnoAskLabel(imei, iccid1, qrText, 600);
    } else {
        const QString canLine = type == '$' || type == '2' ? labelCanLine(m_canBootInf) : QString();
        for (int i = 0; i < 3 && printed; ++i)
            printed = printer.printFrontLabel(imei, qrText, 600, labelModelIndex(type), canLine);
    }
    // One message covers a failure of any of the print calls above.
    if (!printed) {
        qCCritical(lcUi, "Label printing failed");
        refuse(this, tr("Не удалось напечатать этикетку"));
    }
}
