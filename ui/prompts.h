// Prompts: the one door through which the windows ask the user something
// (message boxes, input, file and print dialogs), so that tests can answer.
#pragma once

#include <QLineEdit>
#include <QMessageBox>
#include <QString>

class QPrinter;
class QWidget;

class Prompts {
public:
    struct Message {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;
        QString informativeText;
        // No buttons: the box offers its default OK.
        QMessageBox::StandardButtons buttons = QMessageBox::NoButton;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };

    virtual ~Prompts() = default;

    // Modal box; returns the button that closed it.
    virtual QMessageBox::StandardButton message(QWidget* parent, const Message& message) = 0;
    virtual QString getText(QWidget* parent, const QString& title, const QString& label,
                            QLineEdit::EchoMode echo, const QString& text, bool* ok,
                            Qt::InputMethodHints hints) = 0;
    virtual QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter) = 0;
    virtual QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter) = 0;
    // True when the user accepted the print dialog for this printer.
    virtual bool choosePrinter(QWidget* parent, QPrinter* printer) = 0;
    // Login and password of a server account; the login comes filled in,
    // the password field empty. False when cancelled.
    virtual bool getAccount(QWidget* parent, QString* login, QString* password) = 0;
    // The name of the printer chosen in an accepted dialog (a test's printer
    // need not exist, and a printer keeps only names of existing ones).
    virtual QString chosenPrinterName(const QPrinter* printer);

    // The prompts in use: Qt's own dialogs unless a test installed others.
    static Prompts& current();
    // Installs prompts (not owned); nullptr goes back to Qt's dialogs.
    static void setCurrent(Prompts* prompts);

    // Shorthand for a box with a title, a text and the default OK.
    static QMessageBox::StandardButton show(QWidget* parent, QMessageBox::Icon icon,
                                            const QString& title, const QString& text);
};

// Qt's dialogs, unchanged.
class QtPrompts : public Prompts {
public:
    QMessageBox::StandardButton message(QWidget* parent, const Message& message) override;
    QString getText(QWidget* parent, const QString& title, const QString& label,
                    QLineEdit::EchoMode echo, const QString& text, bool* ok,
                    Qt::InputMethodHints hints) override;
    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                            const QString& filter) override;
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                            const QString& filter) override;
    bool choosePrinter(QWidget* parent, QPrinter* printer) override;
    bool getAccount(QWidget* parent, QString* login, QString* password) override;
};
