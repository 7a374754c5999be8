// The scenario action dialog, built without running it: its groups by the device's features and counts,
// the bound editors on their record bytes, and the CAN actions stored by "Ok" only.
#include "csystem.h"
#include "csystemdataobj.h"
#include "settings/action_dialog.h"
#include "settings/check_edit_widget.h"
#include "settings/combo_widget.h"
#include "settings/line_edit_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTextCodec>
#include <QTranslator>
#include <QtTest>

#include <cstring>

namespace {

// One device profile for a test row: three feature flags and the output and phone counts that
// decide which groups the dialog builds.
struct Device {
    bool voice;
    bool camera;
    bool can;
    uint8_t digitalOuts;
    uint8_t extOuts;
    uint8_t phones;
};

// Writes a profile into the global System: voice, camera and CAN into feature bits 17, 4 and 9,
// and the three counts into their capability fields. It changes shared state that init() puts back
// before each test.
void apply(const Device &d)
{
    System.features.set(17, d.voice);
    System.features.set(4, d.camera);
    System.features.set(9, d.can);
    System.counts.digitalOutCount = d.digitalOuts;
    System.counts.extBoardOutCount = d.extOuts;
    System.counts.authPhoneCount = d.phones;
}

// No features and zero counts, for which the dialog shows nothing but Ok.
const Device Bare{false, false, false, 0, 0, 0};

// The 26 CAN row labels in the order the dialog lists them; canBitsByRow_data names its rows from
// this list and pairs each index with a bit, so the order must match the dialog's.
QStringList canTexts()
{
    return {"Вспышка поворотников", "Закрыть все двери", "Открыть все двери", "Открыть дверь водителя",
            "Подать сигнал клаксона", "Открыть багажник", "Запустить двигатель", "Остановить двигатель",
            "Запустить webasto", "Остановить webasto", "Эмуляция открытия двери водителя",
            "Вспышка поворотникоов и клаксон", "Закрытие окон 3 секунды", "Закрытие окон 7 секунд",
            "Закрытие окон 11 секунд", "Закрытие окон 15 секунд", "Закрытие окон 19 секунд",
            "Закрытие окон 23 секунды", "Закрытие окон 29 секунд", "Открытие окон 3 секунды",
            "Открытие окон 7 секунд", "Открытие окон 11 секунд", "Открытие окон 15 секунд",
            "Открытие окон 19 секунд", "Открытие окон 23 секунды", "Открытие окон 29 секунд"};
}

// The widget in the dialog's scroll area that holds the groups.
QWidget *groupsOf(action_dialog &d)
{
    return d.findChild<QWidget *>(QStringLiteral("groups"));
}

// The plain CAN check boxes (those of the check editors sit inside the editors).
QList<QCheckBox *> canBoxes(action_dialog &d)
{
    // Tests index this list by CAN row, so it is taken in the rows' order.
    return groupsOf(d)->findChildren<QCheckBox *>(QString(), Qt::FindDirectChildrenOnly);
}

// The check editors, in the order groups() compares their labels and spin maxima.
QList<check_edit_widget *> editors(action_dialog &d)
{
    return groupsOf(d)->findChildren<check_edit_widget *>(QString(), Qt::FindDirectChildrenOnly);
}

QString labelOf(check_edit_widget *e)
{
    // The first label inside the editor, or an empty string when it has none.
    QLabel *l = e->findChild<QLabel *>();
    return l ? l->text() : QString();
}

} // namespace

// Lets Device serve as a QTest data column.
Q_DECLARE_METATYPE(Device)

class TstActionDialog : public QObject {
    Q_OBJECT

    CSystemDataObj *model = nullptr;
    // Handed to every dialog built here.
    QMutex mutex;
    // The profile's counts and features, restored before every test that changes them.
    DeviceCapabilityCounts counts{};
    // The flags of the same snapshot as counts, taken once after the type is loaded.
    DeviceFeatureFlags features{};
    // Scenario record 3 of the global settings, the one every dialog built for index 3 edits;
    // init() zeroes it and points here again.
    uint8_t *rec = nullptr;

private slots:
    void initTestCase()
    {
        model = new CSystemDataObj(this);
        model->setDevTypeAndLanguage(36, 0);
        // Snapshot taken right after type 36 is loaded, so init() can undo what apply() or another
        // type changed.
        counts = System.counts;
        features = System.features;
    }

    void init()
    {
        // The type and language are set again first, since fitsTheScreen switches both; the
        // snapshot then restores counts and features.
        model->setDevTypeAndLanguage(36, 0);
        System.counts = counts;
        System.features = features;
        // Every scenario record starts zeroed, so each test sets only the bytes it checks.
        std::memset(System.settings.scenarios, 0, sizeof System.settings.scenarios);
        rec = System.settings.scenarios[3];
    }

    // Each row gives a profile, the editor labels in order, each editor's spin maximum (-1 when it
    // has no spin box) and the number of CAN boxes. An output count becomes the maximum of its
    // output spin, e.g. four digital outputs give 4; time spins end at 255 and the voice spin at
    // 10.
    void groups_data()
    {
        QTest::addColumn<Device>("device");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<int>>("maxima");
        QTest::addColumn<int>("can");

        QTest::newRow("nothing but Ok") << Bare << QStringList() << QList<int>() << 0;
        QTest::newRow("voice") << Device{true, false, false, 0, 0, 0}
                               << QStringList{"Звонок на авторизованный номер"} << QList<int>{10} << 0;
        QTest::newRow("four digital outputs")
                << Device{false, false, false, 4, 0, 0}
                << QStringList{"Включить цифровой выход:", "На время, с:", "Выключить цифровой выход:", "На время, с:"}
                << QList<int>{4, 255, 4, 255} << 0;
        QTest::newRow("expansion outputs")
                << Device{false, false, false, 0, 15, 0}
                << QStringList{"Включить внешний цифровой выход:", "На время, с:",
                               "Выключить внешний цифровой выход:", "На время, с:"}
                << QList<int>{15, 255, 15, 255} << 0;
        QTest::newRow("camera") << Device{false, true, false, 0, 0, 0} << QStringList{"Сделать фото"}
                                << QList<int>{-1} << 0;
        QTest::newRow("CAN") << Device{false, false, true, 0, 0, 0} << QStringList() << QList<int>() << 26;
        // Phones add no editor; they add the SMS combo and text checked further down instead.
        QTest::newRow("phones only") << Device{false, false, false, 0, 0, 3} << QStringList() << QList<int>() << 0;
        // With zero phones even the full profile has no SMS row.
        QTest::newRow("everything")
                << Device{true, true, true, 2, 15, 0}
                << QStringList{"Звонок на авторизованный номер", "Включить цифровой выход:", "На время, с:",
                               "Выключить цифровой выход:", "На время, с:", "Включить внешний цифровой выход:",
                               "На время, с:", "Выключить внешний цифровой выход:", "На время, с:", "Сделать фото"}
                << QList<int>{10, 2, 255, 2, 255, 15, 255, 15, 255, -1} << 26;
    }

    void groups()
    {
        QFETCH(Device, device);
        QFETCH(QStringList, labels);
        QFETCH(QList<int>, maxima);
        QFETCH(int, can);
        apply(device);

        // Index 0 is shown to the user as scenario 1.
        action_dialog d(&mutex, &System, 0);
        QCOMPARE(d.windowTitle(), QStringLiteral("Настройки сценария 1"));
        QVERIFY(d.minimumWidth() >= 650);
        const QList<check_edit_widget *> rows = editors(d);
        QStringList shown;
        QList<int> max;
        for (check_edit_widget *e : rows) {
            shown << labelOf(e);
            QSpinBox *spin = e->findChild<QSpinBox *>();
            // -1 stands for an editor without a spin box, as the camera rows expect.
            max << (spin ? spin->maximum() : -1);
            // Every spin in every editor starts at 1.
            if (spin)
                QCOMPARE(spin->minimum(), 1);
        }
        QCOMPARE(shown, labels);
        QCOMPARE(max, maxima);

        const QList<QCheckBox *> boxes = canBoxes(d);
        QCOMPARE(boxes.size(), can);
        if (can) {
            QStringList texts;
            // The CAN labels are the groups widget's direct child labels, compared in order with
            // canTexts().
            for (QLabel *l : groupsOf(d)->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
                texts << l->text();
            QCOMPARE(texts, canTexts());
        }
        const auto sms = d.findChildren<combo_widget *>();
        // The SMS combo and text editor appear together and only when the profile has phones.
        QCOMPARE(sms.size(), device.phones ? 1 : 0);
        QCOMPARE(d.findChildren<line_edit_widget *>().size(), device.phones ? 1 : 0);
        const auto buttons = d.findChildren<QPushButton *>();
        // Ok is the dialog's only push button.
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons[0]->text(), QStringLiteral("Ok"));
    }

    // On a CAN type the groups are taller than a small screen: they scroll, "Ok" stays in the dialog below
    // them, and the dialog is as wide as its editors need, the SMS list and text shown whole.
    void fitsTheScreen_data()
    {
        // Every listed type in both languages; each must have CAN, as the test itself requires.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("english");
        for (int type : {36, 45, 50, 56, 57, 59, 61}) {
            QTest::addRow("type %d Russian", type) << type << false;
            QTest::addRow("type %d English", type) << type << true;
        }
    }

    void fitsTheScreen()
    {
        QFETCH(int, type);
        QFETCH(bool, english);
        QTranslator translator;
        if (english) {
            // The test fails here when the English translation is missing from the resources.
            QVERIFY(translator.load(QStringLiteral(":/QtLanguage_en.qm")));
            QCoreApplication::installTranslator(&translator);
        }
        // The guard removes the translator on every exit, including a failed check and the early
        // return, so the next row starts untranslated.
        const auto removeTranslator = qScopeGuard([&translator]() { QCoreApplication::removeTranslator(&translator); });
        // Language 1 in the model matches the installed English translator.
        model->setDevTypeAndLanguage(uint8_t(type), english ? 1 : 0);
        // Requires CAN so that the tall case is the one being measured.
        QVERIFY(System.features.get(9));

        action_dialog d(&mutex, &System, 0);
        d.show();
        // Sizes are read only once the window is exposed, when layouts and the screen are settled.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QRect available = d.screen()->availableGeometry();
        // The frame height counts the window's decorations too.
        QVERIFY2(d.frameGeometry().height() <= available.height(),
                 qPrintable(QStringLiteral("%1 px tall on %2 px").arg(d.frameGeometry().height()).arg(available.height())));

        auto *scroll = d.findChild<QScrollArea *>();
        QVERIFY(scroll);
        QPushButton *ok = d.findChild<QPushButton *>();
        // Ok must not sit inside the scroll area, or it would scroll out of view; its top must
        // also lie at or below the scroll area's bottom edge.
        QVERIFY(!scroll->isAncestorOf(ok));
        // Ok's rectangle in dialog coordinates, to compare with the dialog's own rect.
        const QRect okRect(ok->mapTo(&d, QPoint(0, 0)), ok->size());
        QVERIFY2(d.rect().contains(okRect), "Ok lies outside the dialog");
        QVERIFY(okRect.top() >= scroll->geometry().bottom());

        // The last CAN row scrolls into view.
        QCheckBox *last = canBoxes(d).constLast();
        // After scrolling to the last CAN box some part of it must be visible.
        scroll->ensureWidgetVisible(last);
        QVERIFY(!last->visibleRegion().isEmpty());

        // Nothing of the groups is squeezed below its own minimum or cut at the side.
        QWidget *inside = groupsOf(d);
        // The groups may not be laid out narrower than their own minimum size hint.
        QVERIFY2(inside->width() >= inside->minimumSizeHint().width(),
                 qPrintable(QStringLiteral("%1 px for %2").arg(inside->width()).arg(inside->minimumSizeHint().width())));
        // A viewport narrower than the groups would cut them at the side.
        QVERIFY(scroll->viewport()->width() >= inside->width());
        QVERIFY(d.minimumWidth() >= 650);

        // The SMS checks apply only to types that have phones.
        if (!System.counts.authPhoneCount)
            return;
        // The combo's edit field must be wide enough for the widest item's text.
        auto *list = d.findChild<combo_widget *>()->findChild<QComboBox *>();
        QStyleOptionComboBox listOption;
        listOption.initFrom(list);
        const QRect listText =
                list->style()->subControlRect(QStyle::CC_ComboBox, &listOption, QStyle::SC_ComboBoxEditField, list);
        // Item 0, the "no SMS" entry, is taken as the longest; the others are phone numbers.
        const QString longest = list->itemText(0);
        QCOMPARE(longest, english ? QStringLiteral("Do not send") : QStringLiteral("Не отправлять"));
        QVERIFY2(listText.width() >= list->fontMetrics().horizontalAdvance(longest),
                 qPrintable(QStringLiteral("%1 px for %2 px").arg(listText.width()).arg(
                         list->fontMetrics().horizontalAdvance(longest))));

        auto *text = d.findChild<line_edit_widget *>()->findChild<QLineEdit *>();
        QStyleOptionFrame textOption;
        textOption.initFrom(text);
        // The frame width is set the way QLineEdit sets it, so the style returns the same contents
        // rect the widget itself uses.
        textOption.lineWidth = text->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &textOption, text);
        // QLineEdit keeps 2 px on each side of its text.
        const int room = text->style()->subElementRect(QStyle::SE_LineEditContents, &textOption, text).width() - 4;
        // Sample texts of at most 19 characters, the most the record holds, in Cyrillic and Latin
        // capitals; each must fit the field whole.
        for (const QString &sms : {QStringLiteral("Скорость выше нормы"), QStringLiteral("Превышение скорости"),
                                   QStringLiteral("ВНИМАНИЕ: ЭВАКУАЦИЯ"), QStringLiteral("WARNING: MAX SPEED!")}) {
            QVERIFY(sms.size() <= 19);
            QVERIFY2(room >= text->fontMetrics().horizontalAdvance(sms),
                     qPrintable(QStringLiteral("%1: %2 px for %3 px").arg(sms).arg(room).arg(
                             text->fontMetrics().horizontalAdvance(sms))));
        }
    }

    // The SMS row needs only the phone count: recipient "i" is phone i, the text fills at most bytes 21 to 39.
    void sms()
    {
        // Three phones and nothing else.
        apply(Device{false, false, false, 0, 0, 3});
        // Clearing feature bit 1 leaves the SMS row in place.
        System.features.set(1, 0);
        // Recipient byte 1 loads as combo index 1, phone 1.
        rec[20] = 1;
        // Bytes 40 and 41 lie just past the text and must survive every edit.
        rec[40] = 0x7E;
        rec[41] = 0x33;
        action_dialog d(&mutex, &System, 3);
        auto *recipient = d.findChild<combo_widget *>()->findChild<QComboBox *>();
        QStringList items;
        for (int i = 0; i < recipient->count(); ++i)
            items << recipient->itemText(i);
        // Index 0 means no SMS and index i is phone i, so three phones give four items.
        QCOMPARE(items, (QStringList{"Не отправлять", "1", "2", "3"}));
        QCOMPARE(recipient->currentIndex(), 1);
        QCOMPARE(d.findChild<combo_widget *>()->findChild<QLabel *>()->text(), QStringLiteral("Отправить СМС на номер"));
        // A new recipient is written to byte 20 at once, without Ok.
        recipient->setCurrentIndex(2);
        QCOMPARE(int(rec[20]), 2);

        auto *text = d.findChild<line_edit_widget *>()->findChild<QLineEdit *>();
        QCOMPARE(d.findChild<line_edit_widget *>()->findChild<QLabel *>()->text(), QStringLiteral("Текст СМС:"));
        const QString nineteen = QStringLiteral("Скорость выше нормы");
        QCOMPARE(nineteen.size(), 19);
        // 21 characters are cut to 19, stored in Windows-1251 at one byte per character.
        text->setText(nineteen + QStringLiteral("!!"));
        QCOMPARE(QByteArray(reinterpret_cast<char *>(rec + 21), 19),
                 QTextCodec::codecForName("Windows-1251")->fromUnicode(nineteen));
        QCOMPARE(int(rec[40]), 0x7E);
        // A shorter text zero-fills the rest of the 19 bytes: two letters give 2 bytes and 17
        // zeros.
        text->setText(QStringLiteral("Да"));
        QCOMPARE(QByteArray(reinterpret_cast<char *>(rec + 21), 19),
                 QTextCodec::codecForName("Windows-1251")->fromUnicode(QStringLiteral("Да")) + QByteArray(17, '\0'));
        QCOMPARE(int(rec[40]), 0x7E);
        QCOMPARE(int(rec[41]), 0x33);
        // Choosing no recipient stores 0.
        recipient->setCurrentIndex(0);
        QCOMPARE(int(rec[20]), 0);
    }

    // The engine pair runs against the bit order: start is bit 7, stop bit 6 of byte 46.
    void engineBits()
    {
        // Byte 46 with only bit 7 set loads as the start box, row 6, and checks no other box.
        apply(Device{false, false, true, 0, 0, 0});
        rec[46] = 0x80;
        action_dialog d(&mutex, &System, 3);
        const QList<QCheckBox *> boxes = canBoxes(d);
        QVERIFY(boxes[6]->isChecked());    // "Запустить двигатель"
        QVERIFY(!boxes[7]->isChecked());   // "Остановить двигатель"
        for (int i = 0; i < boxes.size(); ++i)
            QCOMPARE(boxes[i]->isChecked(), i == 6);
        // Toggling the boxes writes nothing yet: byte 46 keeps 0x80 until Ok.
        boxes[7]->setChecked(true);
        boxes[6]->setChecked(false);
        QCOMPARE(int(rec[46]), 0x80);
        d.findChild<QPushButton *>()->click();
        // Ok stores stop alone as bit 6, which is 0x40.
        QCOMPARE(int(rec[46]), 0x40);
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    // Every row has its own bit; "Ok" stores all 26 and leaves bits 2 to 7 of byte 49.
    void canBitsByRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("bit");
        // Byte and bit per CAN row: bytes 46 to 48 take eight rows each in bit order, except rows
        // 6 and 7, which hold bits 7 and 6; rows 24 and 25 are bits 0 and 1 of byte 49.
        const int bits[26][2] = {{46, 0}, {46, 1}, {46, 2}, {46, 3}, {46, 4}, {46, 5}, {46, 7}, {46, 6}, {47, 0},
                                 {47, 1}, {47, 2}, {47, 3}, {47, 4}, {47, 5}, {47, 6}, {47, 7}, {48, 0}, {48, 1},
                                 {48, 2}, {48, 3}, {48, 4}, {48, 5}, {48, 6}, {48, 7}, {49, 0}, {49, 1}};
        for (int r = 0; r < 26; ++r)
            QTest::addRow("%s", qPrintable(canTexts()[r])) << r << bits[r][0] << bits[r][1];
    }

    void canBitsByRow()
    {
        QFETCH(int, row);
        QFETCH(int, byte);
        QFETCH(int, bit);
        apply(Device{false, false, true, 0, 0, 0});
        // Byte 49's high bits are set so the test sees Ok keep them, and byte 45 is filled so it
        // sees Ok never touch it.
        rec[49] = 0xFC;
        rec[45] = 0x77;
        action_dialog d(&mutex, &System, 3);
        canBoxes(d)[row]->setChecked(true);
        d.findChild<QPushButton *>()->click();
        // Expected bytes 46 to 49: zeros with byte 49's kept 0xFC, plus the row's bit. Row 6 (byte
        // 46, bit 7) gives 800000fc; row 25 (byte 49, bit 1) gives 000000fe.
        QByteArray expected(4, '\0');
        expected[3] = char(0xFC);
        expected[byte - 46] = char(expected[byte - 46] | (1 << bit));
        QCOMPARE(QByteArray(reinterpret_cast<char *>(rec + 46), 4).toHex(), expected.toHex());
        QCOMPARE(int(rec[45]), 0x77);
    }

    void byte49HighBitsSurvive()
    {
        apply(Device{false, false, true, 0, 0, 0});
        rec[49] = 0xA6;   // bits 1, 2, 5, 7
        action_dialog d(&mutex, &System, 3);
        QList<QCheckBox *> boxes = canBoxes(d);
        QVERIFY(!boxes[24]->isChecked());
        QVERIFY(boxes[25]->isChecked());
        boxes[24]->setChecked(true);
        boxes[25]->setChecked(false);
        d.findChild<QPushButton *>()->click();
        // Row 24 sets bit 0 and row 25 clears bit 1 while bits 2 to 7 stay: 0xA6 becomes 0xA5.
        QCOMPARE(int(rec[49]), 0xA5);
    }

    // Closing any other way stores no CAN bit; the bound editors have stored theirs already.
    void closingWithoutOk()
    {
        // Without voice the first editor is the digital output switch, on byte 16.
        apply(Device{false, false, true, 4, 0, 0});
        // Byte 16 holds output 3 and byte 17 the value 10, both of which the bound editors load.
        rec[16] = 3;
        rec[17] = 10;
        rec[46] = 0x01;
        action_dialog d(&mutex, &System, 3);
        for (QCheckBox *b : canBoxes(d))
            b->setChecked(!b->isChecked());
        editors(d)[0]->findChild<QCheckBox *>()->setChecked(false);
        // Unchecking the editor writes 0 to byte 16 at once.
        QCOMPARE(int(rec[16]), 0);
        // Rejecting throws the CAN toggles away, so bytes 46 to 49 keep what they held before the
        // dialog.
        d.reject();
        QCOMPARE(int(rec[46]), 0x01);
        QCOMPARE(int(rec[47]), 0);
        QCOMPARE(int(rec[48]), 0);
        QCOMPARE(int(rec[49]), 0);
        // Byte 17 keeps 10 although the editor before it was switched off.
        QCOMPARE(int(rec[17]), 10);
    }

    // Loaded editors show the record and store each change at once; a device without CAN keeps bytes 46 to 49.
    void boundEditors()
    {
        // All editors, no CAN and no phones: ten editor rows.
        apply(Device{true, true, false, 2, 15, 0});
        rec[15] = 12;   // past the ten phones
        rec[18] = 2;
        rec[19] = 0;
        rec[41] = 7;
        rec[42] = 9;
        rec[46] = 0x5A;
        rec[49] = 0xFF;
        action_dialog d(&mutex, &System, 3);
        const QList<check_edit_widget *> rows = editors(d);
        QCOMPARE(rows.size(), 10);
        // Loading clamps 12 to the voice spin's maximum of 10 and stores the clamped value back.
        QCOMPARE(int(rec[15]), 10);
        // Any nonzero camera byte shows as checked and is stored back as 1.
        QCOMPARE(int(rec[41]), 1);
        // Row 3's spin shows byte 18.
        QCOMPARE(rows[3]->findChild<QSpinBox *>()->value(), 2);
        // A zero in byte 19 leaves row 4 unchecked.
        QVERIFY(!rows[4]->findChild<QCheckBox *>()->isChecked());
        QCOMPARE(rows[5]->findChild<QSpinBox *>()->value(), 9);
        rows[4]->findChild<QCheckBox *>()->setChecked(true);
        // Checking an editor stores its spin's value, which starts at the minimum of 1.
        QCOMPARE(int(rec[19]), 1);
        rows[4]->findChild<QSpinBox *>()->setValue(90);
        QCOMPARE(int(rec[19]), 90);
        rows[9]->findChild<QCheckBox *>()->setChecked(false);
        // Unchecking the camera row stores 0 in byte 41.
        QCOMPARE(int(rec[41]), 0);
        d.findChild<QPushButton *>()->click();
        // Without CAN, Ok leaves bytes 46 to 49 as they were.
        QCOMPARE(int(rec[46]), 0x5A);
        QCOMPARE(int(rec[49]), 0xFF);
    }

    // The dialog of one scenario touches no other record.
    void otherRecordsUntouched()
    {
        // Every feature and count at once, so every group is built.
        apply(Device{true, true, true, 4, 15, 10});
        // Every record but 3 is filled with 0xEE across 50 bytes, so any stray write shows.
        for (int n = 0; n < 50; ++n)
            std::memset(System.settings.scenarios[n], n == 3 ? 0 : 0xEE, 50);
        {
            // The dialog is destroyed at the end of the block, so writes made on destruction are
            // also caught by the checks below.
            action_dialog d(&mutex, &System, 3);
            for (QCheckBox *b : canBoxes(d))
                b->setChecked(true);
            for (check_edit_widget *e : editors(d))
                e->findChild<QCheckBox *>()->setChecked(true);
            d.findChild<QPushButton *>()->click();
        }
        for (int n = 0; n < 50; ++n) {
            if (n != 3)
                QCOMPARE(QByteArray(reinterpret_cast<char *>(System.settings.scenarios[n]), 50),
                         QByteArray(50, char(0xEE)));
        }
        // All 26 CAN bits of a zeroed record: three full bytes, then bits 0 and 1 of byte 49,
        // giving ffffff03.
        QCOMPARE(QByteArray(reinterpret_cast<char *>(rec + 46), 4).toHex(), QByteArray("ffffff03"));
    }
};

QTEST_MAIN(TstActionDialog)
#include "tst_action_dialog.moc"
