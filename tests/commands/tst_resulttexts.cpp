// The handler's result texts: complete at construction, rebuilt in the new
// language by retranslate, and used for every later message.
#include "handlerrig.h"

#include <QTranslator>

// Builds a handler through HandlerRig and checks its per-code message table by code number and
// exact text.
class TstResultTexts : public QObject {
    Q_OBJECT
private slots:
    void everyCodeHasAText()
    {
        HandlerRig rig;
        // Codes 0 through 36 must each map to a text; 37, one past the table, must give an empty
        // string instead of failing.
        for (int code = 0; code <= 36; ++code)
            QVERIFY2(!rig.handler->errorText(UsbErrors_t(code)).isEmpty(), qPrintable(QString::number(code)));
        QCOMPARE(rig.handler->errorText(UsbErrors_t(37)), QString());
        QCOMPARE(rig.handler->errorText(AnswerTimeout), QStringLiteral("Таймаут ожидания ответа"));
    }

    void retranslateSwitchesLaterTexts()
    {
        HandlerRig rig;
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/QtLanguage_en.qm")));
        // Installing a translator alone changes nothing: the table was filled in Russian at
        // construction.
        QVERIFY(QCoreApplication::installTranslator(&english));
        // The table keeps its language until it is rebuilt.
        QCOMPARE(rig.handler->errorText(AnswerTimeout), QStringLiteral("Таймаут ожидания ответа"));
        // retranslate rebuilds the table under the translator that is now installed, so English
        // texts appear from here on.
        rig.handler->retranslate(1);
        QCOMPARE(rig.handler->errorText(AnswerTimeout), QStringLiteral("Waiting time for response"));
        QCOMPARE(rig.handler->errorText(NoError), QStringLiteral("No error"));

        rig.watch();
        // A later message from the handler, the device-lost status, must come from the rebuilt
        // table.
        rig.handler->on_device_lost();
        QCOMPARE(rig.log->events, QStringList{"status:Device disconnected"});
        rig.log->clear();
        rig.handler->handlingCmd(CMD_UPLOAD_SETTINGS, TransfData_t(), IRQ_BREAK_POLLING);
        QCOMPARE(rig.log->events, (QStringList{"discon", "unlock"}));

        // Removing the translator and rebuilding restores the Russian text.
        QCoreApplication::removeTranslator(&english);
        rig.handler->retranslate(0);
        QCOMPARE(rig.handler->errorText(AnswerTimeout), QStringLiteral("Таймаут ожидания ответа"));
    }
};

QTEST_GUILESS_MAIN(TstResultTexts)
#include "tst_resulttexts.moc"
