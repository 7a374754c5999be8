// AboutDialog: the program's name, the support contacts, the version and
// the build date.
#pragma once

#include <QDialog>

namespace Ui {
class AboutDialog;
}

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(quint8 language, QWidget* parent = nullptr);
    ~AboutDialog() override;

    // Texts from the catalogue installed now; the number is not otherwise used.
    void updateTexts(quint8 language);

    static const char SupportPhone1[];
    static const char SupportPhone2[];
    static const char SupportEmail[];

private:
    Ui::AboutDialog* ui;
};
