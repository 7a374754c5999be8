// Qt's own texts (standard buttons of message boxes and dialogs) follow the
// window's language: Russian from Qt's catalogue, English as Qt has them.
#include "mainwindow.h"

#include "csystem.h"
#include "csystemdataobj.h"
#include "workingfolder.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

class TstMainWindowLanguage : public QObject {
    Q_OBJECT
private slots:
    void standardButtonsFollowTheLanguage()
    {
        // The window keeps a pointer to data and is declared after it, so the window is destroyed
        // before data and folder when the inner block ends.
        WorkingFolder folder;
        CSystemDataObj data;
        {
            MainWindow w(&System, &data);
            // Builds a new box on each call, so the button texts come from whatever language is in
            // force at that moment.
            auto texts = []() {
                QMessageBox box;
                box.setStandardButtons(QMessageBox::Ok | QMessageBox::Yes | QMessageBox::Cancel);
                return QStringList {box.button(QMessageBox::Ok)->text(), box.button(QMessageBox::Yes)->text(),
                                    box.button(QMessageBox::Cancel)->text()};
            };
            QCOMPARE(texts(), (QStringList {"OK", "&Да", "Отмена"}));

            auto *language = w.findChild<QComboBox *>(QStringLiteral("LanguageCombo"));
            // Index 1 switches the window to English and index 0 switches back to Russian; "OK"
            // reads the same in both, so only Yes and Cancel show the change.
            language->setCurrentIndex(1);
            QCOMPARE(texts(), (QStringList {"OK", "&Yes", "Cancel"}));
            language->setCurrentIndex(0);
            QCOMPARE(texts(), (QStringList {"OK", "&Да", "Отмена"}));
        }
    }
};

QTEST_MAIN(TstMainWindowLanguage)
#include "tst_mainwindow_language.moc"
