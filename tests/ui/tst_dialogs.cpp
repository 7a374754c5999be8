// The small dialogs: device selection from the relay list, the CAN update
// choice, login and password, and the About text.
#include "aboutdialog.h"
#include "choose_canupd_dialog.h"
#include "login_password_dialog.h"
#include "select_device_dialog.h"
#include "settngsconfiguratorwidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTranslator>
#include <QtTest>

namespace {

// Collects the texts the dialog's list widget shows, in display order. Filter tests compare this
// visible list, not the list the dialog was built from; findChild takes the first QListWidget it
// finds.
QStringList shownRows(select_device_dialog& d)
{
    QStringList rows;
    auto* list = d.findChild<QListWidget*>();
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

// Matches the exact untranslated button text and returns nullptr when no button has it. Callers
// that click the result without a QVERIFY depend on the label being present.
QPushButton* buttonWithText(QWidget& w, const QString& text)
{
    const auto buttons = w.findChildren<QPushButton*>();
    for (QPushButton* b : buttons) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Sets only value and maximum, the two fields the round-trip test compares.
ConfiguratorSettings_t settings(uint16_t value, uint16_t maximum)
{
    ConfiguratorSettings_t s;
    s.value = value;
    s.maximum = maximum;
    return s;
}

// Each filter case separates these rows in one way. "Alpha" and "ALPHA" differ only in letter
// case. "22" occurs only after the colon of the second row. "o: 3" crosses the separator and so
// matches only "ALPHA two: 333".
const QStringList Rows{QStringLiteral("Alpha: 111"), QStringLiteral("beta: 222"),
                       QStringLiteral("ALPHA two: 333")};

} // namespace

class TstDialogs : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a filter text and the rows expected to stay visible, in input order. For
    // example, "aLpHa" keeps rows 0 and 2 and drops "beta: 222".
    void deviceFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("empty shows all") << QString() << Rows;
        QTest::newRow("letter case ignored") << QStringLiteral("aLpHa")
                                             << QStringList{Rows.at(0), Rows.at(2)};
        QTest::newRow("second text") << QStringLiteral("22") << QStringList{Rows.at(1)};
        QTest::newRow("separator") << QStringLiteral("o: 3") << QStringList{Rows.at(2)};
        QTest::newRow("no match") << QStringLiteral("gamma") << QStringList{};
    }

    // Clearing the line edit afterwards must bring back every row in its original order, so a
    // filter is fully undone rather than leaving rows out.
    void deviceFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        select_device_dialog d(Rows);
        d.findChild<QLineEdit*>()->setText(filter);
        QCOMPARE(shownRows(d), shown);
        d.findChild<QLineEdit*>()->clear();
        QCOMPARE(shownRows(d), Rows);
    }

    // Zero and twelve rows both use the same wording, so the count is placed into one fixed title
    // text.
    void titleCountsTheRows_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("twelve") << 12;
    }

    void titleCountsTheRows()
    {
        QFETCH(int, count);
        QStringList rows;
        for (int i = 0; i < count; ++i)
            rows << QStringLiteral("dev%1: x").arg(i);
        select_device_dialog d(rows);
        // The title is compared literally, so the untranslated Russian text is part of what is
        // checked.
        QCOMPARE(d.windowTitle(), QStringLiteral("Выберите устройство (найдено %1 устройств)").arg(count));
    }

    // With no current row, Ok leaves the dialog shown with result Rejected. Once row 1 is current,
    // chosenDevice returns that row's text, and Ok accepts and hides the dialog.
    void okNeedsAChosenRow()
    {
        select_device_dialog d(Rows);
        d.show();
        QPushButton* ok = buttonWithText(d, QStringLiteral("Ok"));
        QVERIFY(ok);
        ok->click();
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));

        d.findChild<QListWidget*>()->setCurrentRow(1);
        QCOMPARE(d.chosenDevice(), Rows.at(1));
        ok->click();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    // A row chosen and then filtered out of view no longer counts as a choice. chosenDevice is
    // empty, chosenRow is -1, and Ok keeps the dialog open.
    void filteringAwayTheChoiceEmptiesIt()
    {
        select_device_dialog d(Rows);
        d.show();
        d.findChild<QListWidget*>()->setCurrentRow(0);
        d.findChild<QLineEdit*>()->setText(QStringLiteral("nothing matches"));
        QVERIFY(d.chosenDevice().isEmpty());
        QCOMPARE(d.chosenRow(), -1);
        buttonWithText(d, QStringLiteral("Ok"))->click();
        QVERIFY(d.isVisible());
    }

    // Cancel rejects and hides the dialog even when a row is chosen.
    void cancelRejects()
    {
        select_device_dialog d(Rows);
        d.show();
        d.findChild<QListWidget*>()->setCurrentRow(0);
        buttonWithText(d, QStringLiteral("Отмена"))->click();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    // The filter "zk" shows input rows 0 and 2, so visible row 1 is input row 2. chosenRow reports
    // the input index, which tells two identical texts apart where chosenDevice cannot.
    void sameTextRowsAreToldApart()
    {
        const QStringList rows{QStringLiteral("zk: a"), QStringLiteral("other: b"), QStringLiteral("zk: a")};
        select_device_dialog d(rows);
        d.findChild<QLineEdit*>()->setText(QStringLiteral("zk"));
        d.findChild<QListWidget*>()->setCurrentRow(1);
        QCOMPARE(d.chosenDevice(), QStringLiteral("zk: a"));
        QCOMPARE(d.chosenRow(), 2);
    }

    // Each row names a button by its exact text and gives the dialog result that clicking it
    // should leave.
    void canUpdateChoice_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("upgrade accepts") << QStringLiteral("Поднять версию ПО CAN-процессора") << int(QDialog::Accepted);
        QTest::newRow("update rejects") << QStringLiteral("Обновить ПО CAN-процессора") << int(QDialog::Rejected);
    }

    void canUpdateChoice()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        choose_canupd_dialog d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Варианты обновления"));
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        d.show();
        QPushButton* b = buttonWithText(d, button);
        QVERIFY(b);
        b->click();
        QCOMPARE(d.result(), result);
    }

    // Typed text reaches login() and password() before the dialog is shown. The password field
    // must hide what is typed.
    void loginAndPassword()
    {
        login_password_dialog d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Авторизация"));
        auto* login = d.findChild<QLineEdit*>(QStringLiteral("login"));
        auto* pass = d.findChild<QLineEdit*>(QStringLiteral("password"));
        QVERIFY(login && pass);
        QCOMPARE(pass->echoMode(), QLineEdit::Password);
        QTest::keyClicks(login, QStringLiteral("user@example.com"));
        QTest::keyClicks(pass, QStringLiteral("s3cret"));
        QCOMPARE(d.login(), QStringLiteral("user@example.com"));
        QCOMPARE(d.password(), QStringLiteral("s3cret"));
        d.show();
        buttonWithText(d, QStringLiteral("Ok"))->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    // before is applied first and loaded second. typed -1 means the spin box is not touched. In
    // "small buffer caps the spin box", maximum 11 limits the spin box, so typing 20 emits value
    // 11. In "value above the old maximum", the earlier maximum 11 must not clamp the loaded 40,
    // and 40 with 60 is emitted.
    void configuratorSettingsRoundTrip_data()
    {
        QTest::addColumn<ConfiguratorSettings_t>("before");
        QTest::addColumn<ConfiguratorSettings_t>("loaded");
        QTest::addColumn<int>("typed");
        QTest::addColumn<ConfiguratorSettings_t>("emitted");
        QTest::newRow("unchanged") << settings(1, 30) << settings(5, 30) << -1 << settings(5, 30);
        QTest::newRow("small buffer caps the spin box") << settings(1, 30) << settings(1, 11) << 20 << settings(11, 11);
        QTest::newRow("value above the old maximum") << settings(1, 11) << settings(40, 60) << -1 << settings(40, 60);
        QTest::newRow("typed within the range") << settings(1, 30) << settings(3, 30) << 17 << settings(17, 30);
    }

    void configuratorSettingsRoundTrip()
    {
        QFETCH(ConfiguratorSettings_t, before);
        QFETCH(ConfiguratorSettings_t, loaded);
        QFETCH(int, typed);
        QFETCH(ConfiguratorSettings_t, emitted);
        SettngsConfiguratorWidget w;
        auto* spin = w.findChild<QSpinBox*>(QStringLiteral("paramNumberSpnBx"));
        QVERIFY(spin);
        // The spin box starts with the range 1 to 30, which every row's before setting repeats.
        QCOMPARE(spin->minimum(), 1);
        QCOMPARE(spin->maximum(), 30);
        w.getSettings(before);
        w.getSettings(loaded);
        w.show();
        if (typed >= 0)
            spin->setValue(typed);
        // The spy is attached after the edits, so only the button click's emission is counted.
        QSignalSpy spy(&w, &SettngsConfiguratorWidget::setSettings);
        w.findChild<QPushButton*>(QStringLiteral("pushButton"))->click();
        QCOMPARE(spy.size(), 1);
        const auto got = spy.at(0).at(0).value<ConfiguratorSettings_t>();
        QCOMPARE(int(got.value), int(emitted.value));
        QCOMPARE(int(got.maximum), int(emitted.maximum));
        QVERIFY(!w.isVisible());
    }

    // The translator is installed only around retranslateUi. The English texts must stay after it
    // is removed, so retranslateUi copies translated texts into the widgets at call time.
    void configuratorSettingsTextsFollowTheLanguage()
    {
        SettngsConfiguratorWidget w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Настройки конфигуратора"));
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/QtLanguage_en.qm")));
        QCoreApplication::installTranslator(&translator);
        w.retranslateUi();
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(w.windowTitle(), QStringLiteral("Configurator settings"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("label"))->text(),
                 QStringLiteral("Number of simultaneous parameters for downloading"));
    }

    // The Russian row runs without a translator and the English row with one. %1 and %2 in
    // dateLine stand for the build date and time stamps.
    void aboutTextHoldsVersionAndBuildDate_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("versionLine");
        QTest::addColumn<QString>("dateLine");
        QTest::newRow("russian") << false << QStringLiteral("О программе")
                                 << QStringLiteral("Версия программы: 1.24.1")
                                 << QStringLiteral("Дата сборки программы: %1 в %2");
        QTest::newRow("english") << true << QStringLiteral("About")
                                 << QStringLiteral("Program version: 1.24.1")
                                 << QStringLiteral("Build date: %1 at %2");
    }

    void aboutTextHoldsVersionAndBuildDate()
    {
        QFETCH(bool, english);
        QFETCH(QString, title);
        QFETCH(QString, versionLine);
        QFETCH(QString, dateLine);
        // The translation resource is loaded in both rows, so a missing file fails the Russian
        // case too.
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/QtLanguage_en.qm")));
        AboutDialog d(0);
        if (english)
            QCoreApplication::installTranslator(&translator);
        // updateTexts takes the language as a number, 1 for English and 0 for Russian, in step
        // with the translator that is installed.
        d.updateTexts(english ? 1 : 0);
        QCoreApplication::removeTranslator(&translator);

        QCOMPARE(d.windowTitle(), title);
        const QString text = d.findChild<QPlainTextEdit*>()->toPlainText();
        // The text must open with the program's title in the chosen language, and the support
        // contacts must appear whatever the language.
        QVERIFY2(text.startsWith(english ? QStringLiteral("KELM ZK-configurator. ") : QStringLiteral("Kelm ZK-конфигуратор. ")),
                 qPrintable(text));
        QVERIFY(text.contains(QLatin1String(AboutDialog::SupportEmail)));
        QVERIFY(text.contains(QLatin1String(AboutDialog::SupportPhone1)));
        const QStringList lines = text.split(QLatin1Char('\n'));
        QVERIFY2(lines.contains(versionLine), qPrintable(text));
        // The build stamps look like "Jun 15 2018" and "19:38:04".
        const QString pattern = QRegularExpression::escape(dateLine)
                                    .replace(QRegularExpression::escape(QStringLiteral("%1")),
                                             QStringLiteral("[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}"))
                                    .replace(QRegularExpression::escape(QStringLiteral("%2")),
                                             QStringLiteral("[0-9]{2}:[0-9]{2}:[0-9]{2}"));
        // The escaped dateLine has its escaped placeholders replaced by date and time patterns and
        // is anchored, so a whole line must match, e.g. "Build date: Jun 15 2018 at 19:38:04". "[
        // 0-9]" allows a space-padded day such as "Jun  5".
        const QRegularExpression stamp(QRegularExpression::anchoredPattern(pattern));
        bool found = false;
        for (const QString& line : lines)
            found = found || stamp.match(line).hasMatch();
        QVERIFY2(found, qPrintable(text));
    }
};

QTEST_MAIN(TstDialogs)
#include "tst_dialogs.moc"
