// Result codes: the source texts, their English in the embedded catalogue and
// the mapping of the terminal's command result byte.
#include "usberrors.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QtTest>

class TstUsbErrors : public QObject {
    Q_OBJECT
private slots:
    // Row 14 keeps two spaces and row 18 keeps embedded quotes, so the lookup must match source
    // texts exactly. Row 19 reads the same in both languages. Codes 37 and 0xFFFF have no text and
    // must give an empty string.
    void texts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        QTest::newRow("0") << 0 << QStringLiteral("Нет ошибки") << QStringLiteral("No error");
        QTest::newRow("13") << 13 << QStringLiteral("Ошибка CRC в ответе") << QStringLiteral("CRC error in response");
        QTest::newRow("14 two blanks") << 14 << QStringLiteral("Принят ответ с неизвестным  файлом")
                                       << QStringLiteral("A response was received with an unknown file");
        QTest::newRow("18 quotes") << 18 << QStringLiteral("Принят ответ с сообщением \"Файл занят\"")
                                   << QStringLiteral("A response was received with the message \"The file is busy\"");
        QTest::newRow("19") << 19 << QStringLiteral("RecvGetFileOutData") << QStringLiteral("RecvGetFileOutData");
        QTest::newRow("23") << 23 << QStringLiteral("Таймаут ожидания ответа") << QStringLiteral("Waiting time for response");
        QTest::newRow("27") << 27 << QStringLiteral("Недостаточно байт в ответе") << QStringLiteral("Insufficient bytes in response");
        QTest::newRow("30") << 30 << QStringLiteral("Нет ответа") << QStringLiteral("No answer");
        QTest::newRow("36") << 36 << QStringLiteral("Неизвестный результат выполнения команды")
                            << QStringLiteral("Unknown command result");
        QTest::newRow("no text") << 37 << QString() << QString();
        QTest::newRow("far out") << 0xFFFF << QString() << QString();
    }

    void texts()
    {
        QFETCH(int, code);
        QFETCH(QString, russian);
        QFETCH(QString, english);
        QCOMPARE(usbErrorText(uint16_t(code)), russian);

        // The catalogue is loaded from resources and installed only around the second call, which
        // shows that usbErrorText translates at call time. Removing it before comparing keeps it
        // from leaking into later rows even when the comparison fails and the function returns
        // early.
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/QtLanguage_en.qm")));
        QVERIFY(QCoreApplication::installTranslator(&translator));
        const QString translated = usbErrorText(uint16_t(code));
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(translated, english);
    }

    // The table holds 37 unique keys, with 0 first and 36 last, so it covers exactly 0 through 36
    // with no gaps. The translator is only queried directly here, never installed.
    void everyCodeHasATranslatedText()
    {
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/QtLanguage_en.qm")));
        const QMap<uint16_t, QString> russian = usbErrorTexts();
        QCOMPARE(russian.size(), 37);
        QCOMPARE(russian.firstKey(), uint16_t(0));
        QCOMPARE(russian.lastKey(), uint16_t(36));
        // translate returns an empty string for a missing entry in the "usb_handler" context. The
        // failure message names the code whose text has no translation.
        for (auto it = russian.cbegin(); it != russian.cend(); ++it)
            QVERIFY2(!translator.translate("usb_handler", it.value().toUtf8().constData()).isEmpty(),
                     qPrintable(QString::number(it.key())));
    }

    // Result bytes 1 to 3 all count as success, and 4 to 6 map to specific device errors. 0, 7 and
    // 255 all fall to UnknownCommandResult, so 0 is not treated as success.
    void commandResult_data()
    {
        QTest::addColumn<int>("resultByte");
        QTest::addColumn<int>("code");
        QTest::newRow("0 is not success") << 0 << int(UnknownCommandResult);
        QTest::newRow("1") << 1 << int(NoError);
        QTest::newRow("2") << 2 << int(NoError);
        QTest::newRow("3") << 3 << int(NoError);
        QTest::newRow("4") << 4 << int(DeviceUnknownCommand);
        QTest::newRow("5") << 5 << int(DeviceUnknownArgument);
        QTest::newRow("6") << 6 << int(DeviceBusy);
        QTest::newRow("7") << 7 << int(UnknownCommandResult);
        QTest::newRow("255") << 255 << int(UnknownCommandResult);
    }

    void commandResult()
    {
        QFETCH(int, resultByte);
        QFETCH(int, code);
        // The int column is cast to uint8_t to match the single result byte the terminal sends, so
        // 255 stays in range.
        QCOMPARE(int(commandResultToUsbError(uint8_t(resultByte))), code);
    }
};

QTEST_GUILESS_MAIN(TstUsbErrors)
#include "tst_usberrors.moc"
