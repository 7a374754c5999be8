// The whole window against the simulated terminal of a CAN device: the settings read, scenario 3's
// triggers edited on the scenario page and its SMS and CAN actions through the action dialog, written back,
// and the uploaded image checked item by item against what the terminal served.
#include "programfixture.h"

#include "csystem.h"
#include "settings/action_dialog.h"
#include "settings/combo_widget.h"
#include "settings/line_edit_widget.h"
#include "scenariotrigger.h"
#include "settingsimage.h"
#include "simulatedterminal.h"
#include "terminalonpty.h"
#include "terminalport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCodec>
#include <QTimer>
#include <QTreeView>
#include <QtEndian>
#include <QtTest>

namespace {

using Key = QPair<int, int>;

// The items of a SETTINGS image by setting id and index, in image order.
QList<QPair<Key, QByteArray>> imageItems(const QByteArray &image)
{
    QList<QPair<Key, QByteArray>> items;
    // Items follow the image head back to back, each a head holding the setting id at offset 0,
    // its index at 2 and its data size at 4, all little-endian. A 5-byte item at offset at moves
    // the next read to at + ITEM_HEAD_SIZE + 5. Reading stops once too few bytes remain for
    // another item head.
    int at = SettingsImage::HEAD_SIZE;
    while (at + SettingsImage::ITEM_HEAD_SIZE <= image.size()) {
        const auto *p = reinterpret_cast<const uchar *>(image.constData() + at);
        const int size = qFromLittleEndian<quint16>(p + 4);
        items.append({{qFromLittleEndian<quint16>(p), qFromLittleEndian<quint16>(p + 2)},
                      image.mid(at + SettingsImage::ITEM_HEAD_SIZE, size)});
        at += SettingsImage::ITEM_HEAD_SIZE + size;
    }
    return items;
}

// Written into state 1 before start() and looked up as item data in DevtypeCombo, so both sides
// agree on the device type.
constexpr uint8_t CanType = 36;

struct Program : ProgramFixture {
    Program()
    {
        terminal.loadSampleDevice();
        terminal.setState(1, QByteArray(1, char(CanType)));
        terminal.setPin(QStringLiteral("5807"));
        start();
    }

    // The frame holding scenario n's controls (n from 0).
    QFrame *scenario(int n) const
    {
        auto *view = get<QTreeView>("SetScenariesView");
        // Null while the view has no model yet or fewer than n + 1 rows, which lets QTRY_VERIFY
        // poll until the scenario page is built.
        if (!view->model() || view->model()->rowCount() <= n)
            return nullptr;
        return qobject_cast<QFrame *>(view->indexWidget(view->model()->index(n, 1)));
    }
    // Sensor 1, sensor 2, condition 1 and condition 2 of scenario n.
    QList<QComboBox *> lists(int n) const
    {
        // scenario(n) is dereferenced unchecked, so callers must first make sure scenario n
        // exists.
        QList<QComboBox *> l;
        for (const char *name : {"sensor1", "sensor2", "condition1", "condition2"})
            l << scenario(n)->findChild<QComboBox *>(QLatin1String(name));
        return l;
    }

    SimulatedTerminal terminal;
};

} // namespace

class TstE2eScenarios : public QObject {
    Q_OBJECT
private slots:
    void editScenarioAndWrite()
    {
        Program p;
        // The pages of the CAN type, built before connecting, give a settings set the editors keep as it is.
        auto *types = p.get<QComboBox>("DevtypeCombo");
        // Picking the type before connecting builds the scenario pages, so the sensor list of
        // scenario 3 can be read offline.
        QVERIFY(types->findData(CanType) >= 0);
        types->setCurrentIndex(types->findData(CanType));
        QTRY_VERIFY(p.scenario(2));
        QVector<uint16_t> u8Sensors;
        for (int i = 0; i < p.lists(2)[0]->count(); ++i) {
            uint8_t type = 0;
            const uint16_t id = uint16_t(p.lists(2)[0]->itemData(i).toUInt());
            // Only nonzero ids of U8 sensors other than 11 are kept; the test needs three distinct
            // ones for the two triggers and the read-back.
            if (id && id != 11 && System.Get_sensor_info_rus(id, nullptr, nullptr, &type) && type == SENS_U8)
                u8Sensors << id;
        }
        QVERIFY(u8Sensors.size() >= 3);

        QByteArray served3(50, '\0');
        // Scenario 3 starts with a single trigger on the first U8 sensor, and every byte past the
        // trigger stays zero except the four set here.
        served3.replace(0, 15, trigger(u8Sensors[0], 12, 1, 0, 0, 0, 0));
        served3[16] = 1;
        served3[17] = 30;
        served3[46] = char(0x80);   // start the engine
        served3[49] = char(0xF0);   // bits the dialog leaves alone
        // The terminal serves the image of the settings set the client already holds, with only
        // scenario 3 and the PIN replaced. The upload can therefore differ from what was served in
        // scenario 3 alone.
        QList<QPair<Key, QByteArray>> served = imageItems(SettingsImage::build(System));
        QVERIFY(served.size() > 100);
        for (auto &item : served) {
            if (item.first == Key(4001, 2))
                item.second = served3;
            if (item.first == Key(3251, 0))
                item.second = QByteArray("5807\0", 5);
            p.terminal.setSetting(uint16_t(item.first.first), uint16_t(item.first.second), item.second);
        }

        TerminalOnPty pty(&p.terminal);
        QVERIFY(pty.isValid());
        TerminalPort lister(pty.path());
        p.connectUsb();
        p.get<QPushButton>("DownloadSettings")->click();
        // Sensor 1 of scenario 3 showing the served sensor marks the download as applied; the
        // re-enabled connect button then marks the unlock.
        QTRY_COMPARE_WITH_TIMEOUT(p.scenario(2) ? p.lists(2)[0]->currentData().toInt() : -1, int(u8Sensors[0]),
                                  waitRoom(15000));
        QTRY_VERIFY_WITH_TIMEOUT(p.connectButton()->isEnabled(), waitRoom(10000));

        // Two triggers with "И".
        QList<QComboBox *> lists = p.lists(2);
        QCheckBox *andBox = p.scenario(2)->findChild<QCheckBox *>(QStringLiteral("andCase"));
        const QList<QDoubleSpinBox *> values{p.scenario(2)->findChild<QDoubleSpinBox *>(QStringLiteral("value1")),
                                             p.scenario(2)->findChild<QDoubleSpinBox *>(QStringLiteral("value2"))};
        lists[0]->setCurrentIndex(lists[0]->findData(int(u8Sensors[1])));
        lists[2]->setCurrentIndex(lists[2]->findData(1));
        values[0]->setValue(42.5);
        andBox->setChecked(true);
        lists[1]->setCurrentIndex(lists[1]->findData(int(u8Sensors[2])));
        lists[3]->setCurrentIndex(lists[3]->findData(3));
        values[1]->setValue(7);

        // CAN actions through the dialog: stop instead of start, lock the doors.
        bool handled = false;
        // The zero timer fires inside the modal loop of the action dialog opened by the click
        // below. A failed QVERIFY here only leaves the lambda, so handled stays false and the
        // check after the click fails instead.
        QTimer::singleShot(0, this, [&]() {
            auto *d = qobject_cast<action_dialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            const auto boxes = d->findChild<QWidget *>(QStringLiteral("groups"))->findChildren<QCheckBox *>(QString(), Qt::FindDirectChildrenOnly);
            QCOMPARE(boxes.size(), 26);
            boxes[6]->setChecked(false);
            boxes[7]->setChecked(true);
            boxes[1]->setChecked(true);
            // An SMS to phone 2.
            auto *recipient = d->findChild<combo_widget *>()->findChild<QComboBox *>();
            recipient->setCurrentIndex(recipient->findText(QStringLiteral("2")));
            d->findChild<line_edit_widget *>()->findChild<QLineEdit *>()->setText(QStringLiteral("Двери закрыты"));
            for (QPushButton *b : d->findChildren<QPushButton *>()) {
                if (b->text() == QStringLiteral("Ok"))
                    b->click();
            }
            handled = true;
        });
        p.scenario(2)->findChild<QPushButton *>()->click();
        QVERIFY(handled);

        p.get<QPushButton>("UploadSettings")->click();
        QTRY_COMPARE_WITH_TIMEOUT(p.terminal.uploadCount("SETTINGS"), 1, waitRoom(15000));
        QTRY_VERIFY_WITH_TIMEOUT(p.connectButton()->isEnabled(), waitRoom(10000));

        QByteArray expected3 = served3;
        // The trigger arguments follow the edits above: first sensor, value 42.5, condition 1, the
        // "И" flag set, second sensor, value 7, condition 3.
        expected3.replace(0, 15, trigger(u8Sensors[1], 42.5f, 1, 1, u8Sensors[2], 7, 3));
        // Byte 46 goes from 0x80 to 0x42: the start bit is cleared by unchecking box 6, and boxes
        // 7 and 1 each add one bit. Byte 49 keeps its 0xF0 because expected3 is copied from
        // served3.
        expected3[46] = char(0x42);
        // Byte 20 holds the chosen phone, and the SMS text starts at byte 21. "Двери закрыты" is
        // 13 characters, one byte each in Windows-1251, so it fills bytes 21 to 33; the zeros
        // after it stay as they were.
        expected3[20] = 2;
        const QByteArray sms = QTextCodec::codecForName("Windows-1251")->fromUnicode(QStringLiteral("Двери закрыты"));
        expected3.replace(21, sms.size(), sms);
        const QList<QPair<Key, QByteArray>> uploaded = imageItems(p.terminal.uploadedFile("SETTINGS"));
        // Same count and order item by item; on a mismatch the message gives the setting id, the
        // index and both values in hex.
        QCOMPARE(uploaded.size(), served.size());
        for (int i = 0; i < served.size(); ++i) {
            const Key key = served[i].first;
            QCOMPARE(uploaded[i].first, key);
            const QByteArray want = key == Key(4001, 2) ? expected3 : served[i].second;
            QVERIFY2(uploaded[i].second == want,
                     qPrintable(QStringLiteral("%1/%2: %3 instead of %4")
                                        .arg(key.first)
                                        .arg(key.second)
                                        .arg(QString::fromLatin1(uploaded[i].second.toHex()),
                                             QString::fromLatin1(want.toHex()))));
        }

        // Read back: the page shows what the terminal now holds.
        lists[0]->setCurrentIndex(lists[0]->findData(int(u8Sensors[2])));
        // Sensor 1 was moved to a third sensor just before this, so the wait below can only pass
        // once the download has overwritten the page.
        p.get<QPushButton>("DownloadSettings")->click();
        QTRY_COMPARE_WITH_TIMEOUT(p.lists(2)[0]->currentData().toInt(), int(u8Sensors[1]), waitRoom(15000));
        QTRY_VERIFY_WITH_TIMEOUT(p.connectButton()->isEnabled(), waitRoom(10000));
        // andBox and values were found before the upload, so these checks hold only if the
        // download refills the same widgets.
        QCOMPARE(p.lists(2)[1]->currentData().toInt(), int(u8Sensors[2]));
        QVERIFY(andBox->isChecked());
        QCOMPARE(values[0]->value(), 42.5);

        // Disconnecting ends the session, and the button text confirms that the link went down.
        p.connectButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(p.connectButton()->text(), Disconnected, waitRoom(10000));
    }
};

QTEST_MAIN(TstE2eScenarios)
#include "tst_e2e_scenarios.moc"
