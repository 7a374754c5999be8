/*
 * Shows the About window: a read-only text with the program's name, the support phones and email,
 * the program version, and the date and time this file was compiled. The constructor builds the
 * form and fills the text once. updateTexts can be called again after the installed translation
 * changes to refill the text, since every phrase passes through tr().
 */
#include "aboutdialog.h"

#include "programversion.h"
#include "ui_aboutdialog.h"

const char AboutDialog::SupportPhone1[] = "+7 (000) 000-00-01";
const char AboutDialog::SupportPhone2[] = "+7 (000) 000-00-02";
const char AboutDialog::SupportEmail[] = "support@example.com";

AboutDialog::AboutDialog(quint8 language, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::AboutDialog)
{
    ui->setupUi(this);
    // Only a title and a close button are offered, and the fixed-size hint keeps the window from
    // being resized on Windows.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    updateTexts(language);
}

AboutDialog::~AboutDialog()
{
    delete ui;
}

void AboutDialog::updateTexts(quint8 language)
{
    Q_UNUSED(language)
    setWindowTitle(tr("О программе"));
    ui->plainTextEdit->clear();
    ui->plainTextEdit->setPlainText(tr("Kelm ZK-конфигуратор") + QStringLiteral(". ") + QStringLiteral("\n\n\n\n")
                                    + tr("Контакты технической поддержки") + QStringLiteral(": \n")
                                    + QLatin1String(SupportPhone1) + QStringLiteral(" \n")
                                    + QLatin1String(SupportPhone2) + QStringLiteral("\n")
                                    + QStringLiteral("Email: ") + QLatin1String(SupportEmail)
                                    + QStringLiteral("\n"));
    // appendPlainText starts a new paragraph after the contact block set just above, so the
    // version lines follow it.
    ui->plainTextEdit->appendPlainText(tr("Версия программы") + QStringLiteral(": ")
                                       + QLatin1String(ProgramVersion) + QStringLiteral("\n")
                                       + tr("Дата сборки программы") + QStringLiteral(": ")
                                       + QLatin1String(__DATE__) + QStringLiteral(" ") + tr("в")
                                       + QStringLiteral(" ") + QLatin1String(__TIME__));
}
