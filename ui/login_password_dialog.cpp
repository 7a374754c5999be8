/*
 * Asks for a login and a masked password in a fixed-size dialog, with Ok accepting and Cancel
 * rejecting. The set_login and set_pass slots copy the typed values into m_login and m_password,
 * which the caller reads through login() and password() after the dialog ends.
 */
#include "login_password_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

login_password_dialog::login_password_dialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Авторизация"));
    auto* layout = new QVBoxLayout(this);
    auto* loginEdit = new QLineEdit(this);
    m_loginEdit = loginEdit;
    loginEdit->setObjectName(QStringLiteral("login"));
    auto* passEdit = new QLineEdit(this);
    passEdit->setObjectName(QStringLiteral("password"));
    passEdit->setEchoMode(QLineEdit::Password);
    layout->addWidget(new QLabel(tr("Логин"), this));
    layout->addWidget(loginEdit);
    layout->addWidget(new QLabel(tr("Пароль"), this));
    layout->addWidget(passEdit);
    auto* buttons = new QHBoxLayout();
    auto* ok = new QPushButton(tr("Ok"), this);
    auto* cancel = new QPushButton(tr("Отмена"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // textEdited fires only for user edits, not for setText, so presetLogin must store the login
    // itself.
    connect(loginEdit, &QLineEdit::textEdited, this, &login_password_dialog::set_login);
    connect(passEdit, &QLineEdit::textEdited, this, &login_password_dialog::set_pass);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    setFixedSize(size());
}

void login_password_dialog::set_login(const QString& loginstring)
{
    m_login = loginstring;
}

void login_password_dialog::set_pass(const QString& passstring)
{
    // The password is never preset, so it stays empty unless the user types one.
    m_password = passstring;
}

void login_password_dialog::presetLogin(const QString& login)
{
    m_loginEdit->setText(login);
    m_login = login;
}
