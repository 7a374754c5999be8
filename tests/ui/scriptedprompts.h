// Prompts that answer from a script and record what was asked, installed
// for the life of the object.
#pragma once

#include "prompts.h"

#include <QList>
#include <QQueue>
#include <QStringList>

// Each prompt records its arguments in the public lists below and answers from the head of its own
// queue; an empty queue falls back to Ok, an empty string or a refusal, so a test queues only the
// answers it cares about.
class ScriptedPrompts : public Prompts {
public:
    struct TextAnswer {
        QString text;
        bool ok;
    };
    struct AccountAnswer {
        QString login;
        QString password;
        bool ok;
    };

    ScriptedPrompts() { Prompts::setCurrent(this); }
    ~ScriptedPrompts() override { Prompts::setCurrent(nullptr); }

    QMessageBox::StandardButton message(QWidget*, const Message& message) override
    {
        messages.append(message);
        // Buttons are consumed one per message in call order; with none queued every message
        // answers Ok.
        return buttons.isEmpty() ? QMessageBox::Ok : buttons.dequeue();
    }
    QString getText(QWidget*, const QString& title, const QString&, QLineEdit::EchoMode echo,
                    const QString& text, bool* ok, Qt::InputMethodHints) override
    {
        textTitles.append(title);
        textInitials.append(text);
        lastEcho = echo;
        // With no text queued the answer is an empty text with ok false; ok is written only when
        // the caller passed one.
        const TextAnswer a = texts.isEmpty() ? TextAnswer{QString(), false} : texts.dequeue();
        if (ok)
            *ok = a.ok;
        return a.text;
    }
    QString getOpenFileName(QWidget*, const QString& caption, const QString&, const QString&) override
    {
        // Open and save dialogs share this caption list and one queue of file names, taken in call
        // order; an empty queue gives an empty name.
        fileCaptions.append(caption);
        return files.isEmpty() ? QString() : files.dequeue();
    }
    QString getSaveFileName(QWidget*, const QString& caption, const QString&, const QString&) override
    {
        fileCaptions.append(caption);
        return files.isEmpty() ? QString() : files.dequeue();
    }
    bool choosePrinter(QWidget*, QPrinter*) override
    {
        ++printerDialogs;
        return printerAccepted;
    }
    QString chosenPrinterName(const QPrinter* printer) override
    {
        // An empty printerName defers to the base class's answer for this printer.
        return printerName.isEmpty() ? Prompts::chosenPrinterName(printer) : printerName;
    }
    bool getAccount(QWidget*, QString* login, QString* password) override
    {
        // The offered login is recorded before any answer is taken, so a refused prompt still
        // shows what it offered.
        offeredLogins.append(*login);
        const AccountAnswer a = accounts.isEmpty() ? AccountAnswer{QString(), QString(), false} : accounts.dequeue();
        // On refusal login and password keep what the caller passed in.
        if (!a.ok)
            return false;
        *login = a.login;
        *password = a.password;
        return true;
    }

    // The titles of every message asked, in call order.
    QStringList titles() const
    {
        QStringList t;
        for (const Message& m : messages)
            t << m.title;
        return t;
    }

    QList<Message> messages;
    QQueue<QMessageBox::StandardButton> buttons;
    QQueue<TextAnswer> texts;
    QQueue<QString> files;
    QQueue<AccountAnswer> accounts;
    QStringList offeredLogins;
    QStringList textTitles;
    QStringList textInitials;
    QStringList fileCaptions;
    QLineEdit::EchoMode lastEcho = QLineEdit::Normal;
    bool printerAccepted = false;
    // The printer an accepted dialog chooses (none: the dialog's default).
    QString printerName;
    int printerDialogs = 0;
};
