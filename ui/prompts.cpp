/*
 * Routes every question to the user through Prompts::current(). It returns the Prompts a test
 * installed with setCurrent, and otherwise one QtPrompts held in a function-local static that is
 * created on first use. The installed pointer is only stored, never deleted, so whoever installs
 * it keeps it alive until it is reset with nullptr. QtPrompts forwards each call to the matching
 * modal Qt dialog, and show builds a Message for the common box with a title and a text.
 */
#include "prompts.h"

#include "login_password_dialog.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {
Prompts* installed = nullptr;
}

Prompts& Prompts::current()
{
    static QtPrompts qtPrompts;
    return installed ? *installed : qtPrompts;
}

void Prompts::setCurrent(Prompts* prompts)
{
    installed = prompts;
}

QMessageBox::StandardButton Prompts::show(QWidget* parent, QMessageBox::Icon icon,
                                          const QString& title, const QString& text)
{
    Message m;
    m.icon = icon;
    m.title = title;
    m.text = text;
    return current().message(parent, m);
}

QMessageBox::StandardButton QtPrompts::message(QWidget* parent, const Message& message)
{
    QMessageBox box(message.icon, message.title, message.text, message.buttons, parent);
    // Empty informative text and a NoButton default leave the box's own defaults in place.
    if (!message.informativeText.isEmpty())
        box.setInformativeText(message.informativeText);
    if (message.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(message.defaultButton);
    // exec returns the value of the standard button that was clicked, so the cast yields that
    // StandardButton.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString QtPrompts::getText(QWidget* parent, const QString& title, const QString& label,
                           QLineEdit::EchoMode echo, const QString& text, bool* ok,
                           Qt::InputMethodHints hints)
{
    return QInputDialog::getText(parent, title, label, echo, text, ok, Qt::WindowFlags(), hints);
}

QString QtPrompts::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                   const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString QtPrompts::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                   const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString Prompts::chosenPrinterName(const QPrinter* printer)
{
    return printer->printerName();
}

bool QtPrompts::choosePrinter(QWidget* parent, QPrinter* printer)
{
    QPrintDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrompts::getAccount(QWidget* parent, QString* login, QString* password)
{
    login_password_dialog dialog(parent);
    dialog.presetLogin(*login);
    // On cancel, login and password keep what the caller passed in.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *login = dialog.login();
    *password = dialog.password();
    return true;
}
