// The whole window against the simulated terminal seeded with a valid settings set: the settings read,
// one value edited on each of the power saving, security, geozone, CAN, radio tag and LoRa sensor pages
// (and a key deleted), written back and the whole upload checked item by item. And a valid set left byte
// for byte as it was by building the pages in both languages and reloading them.
#include "programfixture.h"

#include "csystem.h"
#include "settings/check_edit_widget.h"
#include "settings/combo_widget.h"
#include "settings/line_edit_widget.h"
#include "settings/settingfield.h"
#include "settingsimage.h"
#include "settingsitems.h"
#include "settingssaver.h"
#include "simulatedterminal.h"
#include "terminalonpty.h"
#include "terminalport.h"
#include "valuebytes.h"

#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeView>
#include <QtEndian>
#include <QtTest>

#include <cstring>

namespace {

using ValueBytes::text;

// Packs two floats and a 32-bit radius little-endian into 12 bytes, the layout of one 3301 item.
// For example, floats(56.5f, 37.625f, 500) is geozone 1 as expected after its edit.
QByteArray floats(float a, float b, quint32 radius)
{
    QByteArray out(12, '\0');
    qToLittleEndian(a, out.data());
    qToLittleEndian(b, out.data() + 4);
    qToLittleEndian(radius, out.data() + 8);
    return out;
}

using Item = QPair<uint16_t, uint16_t>;

// Values every page shows as they are: in range, flags 0 or 1, texts that fit.
QMap<Item, QByteArray> validSet()
{
    // Keys are (setting id, index), with indices repeating an id: 5039 has ten entries, 0 to 9.
    // Values are raw item bytes, as the terminal serves them and as the pages must write them
    // back.
    return {
        {{3101, 0}, QByteArray::fromHex("3c00e80314")},
        {{3201, 0}, QByteArray::fromHex("050a00000001013c00")},
        {{3202, 0}, QByteArray::fromHex("01")},
        {{3251, 0}, text("5807", 5)},
        {{3252, 0}, QByteArray::fromHex("01")},
        {{3253, 0}, text("+79001234567", 13)},
        {{3253, 1}, text("+79007654321", 13)},
        {{3254, 0}, QByteArray::fromHex("0102030405060708")},
        {{3254, 1}, QByteArray::fromHex("1112131415161718")},
        {{3301, 0}, floats(55.75f, 37.625f, 500)},
        {{3301, 1}, floats(10.5f, -20.25f, 65535)},
        {{3370, 0}, QByteArray::fromHex("460005")},
        {{5034, 0}, QByteArray::fromHex("01")},
        {{5035, 0}, QByteArray::fromHex("0d0c0b0a")},
        {{5035, 1}, QByteArray::fromHex("44332211")},
        {{5038, 0}, QByteArray::fromHex("02")},
        {{5039, 0}, QByteArray::fromHex("0f010203041e0a03")},
        {{5039, 1}, QByteArray::fromHex("aabbccddee3c1405")},
        {{5039, 2}, QByteArray::fromHex("2122232425010201")},
        {{5039, 3}, QByteArray::fromHex("3132333435020302")},
        {{5039, 4}, QByteArray::fromHex("4142434445030403")},
        {{5039, 5}, QByteArray::fromHex("5152535455040504")},
        {{5039, 6}, QByteArray::fromHex("6162636465050605")},
        {{5039, 7}, QByteArray::fromHex("7172737475060701")},
        {{5039, 8}, QByteArray::fromHex("8182838485070802")},
        {{5039, 9}, QByteArray::fromHex("9192939495ff1405")},
        // Spin boxes that start above zero: the stop times from 10 s, the scales address from 1.
        {{3359, 0}, QByteArray::fromHex("1e00")},
        {{3360, 0}, QByteArray::fromHex("3c00")},
        {{5037, 0}, QByteArray::fromHex("05")},
    };
}

// Fixture whose constructor clears the shared System settings and sets device type 36 before the
// window starts.
struct Program : ProgramFixture {
    Program()
    {
        // System is process-wide, so zeroing its settings keeps values from an earlier test in the
        // same run out of this one.
        std::memset(&System.settings, 0, sizeof(System.settings));
        {
            SettingsSaver s(preferencesFile(), nullptr);
            // devType 36 in the preferences makes the window build the pages of that type at
            // start.
            s.setValue(QStringLiteral("devType"), 36);
            s.save();
        }
        start();
    }

    QWidget *settingsTab(const QString &title) const
    {
        // Returns the first tab of sysSettingsTabs whose title matches exactly, or nullptr, which
        // callers check with QVERIFY.
        auto *tabs = get<QTabWidget>("sysSettingsTabs");
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == title)
                return tabs->widget(i);
        }
        return nullptr;
    }

    QWidget *cell(const char *view, int row, int column, int parentRow = -1) const
    {
        auto *v = get<QTreeView>(view);
        const QAbstractItemModel *m = v->model();
        // A parentRow of -1 addresses a top-level row; otherwise `row` counts among the children
        // of top-level row parentRow. The result is the widget set on that cell, or null before
        // the page fills it.
        const QModelIndex parent = parentRow < 0 ? QModelIndex() : m->index(parentRow, 0);
        return v->indexWidget(m->index(row, column, parent));
    }
};

QLineEdit *lineOf(QWidget *w)
{
    // Null-safe, so callers can poll a cell that does not exist yet.
    return w ? w->findChild<QLineEdit *>() : nullptr;
}

} // namespace

class TstE2eSettingsPages : public QObject {
    Q_OBJECT
private slots:
    void readEditWrite()
    {
        Program p;
        SimulatedTerminal t;
        t.loadSampleDevice();
        t.setState(1, QByteArray(1, char(36)));
        t.setPin(QStringLiteral("5807"));
        // The terminal holds every item the window sends back for its type: zeros where the valid set has none.
        QMutex *none = nullptr;
        // Builds an image from the zeroed type-36 System only to learn which items, and of what
        // sizes, the window will send back.
        const SettingsItems::Items ofType = SettingsItems::itemsOf(SettingsImage::build(System, none));
        for (auto it = ofType.constBegin(); it != ofType.constEnd(); ++it)
            t.setSetting(it.key().first, it.key().second, QByteArray(it.value().size(), '\0'));
        // The valid set is laid over the zeros afterwards, so its values win where both name an
        // item.
        const QMap<Item, QByteArray> served = validSet();
        for (auto it = served.constBegin(); it != served.constEnd(); ++it)
            t.setSetting(it.key().first, it.key().second, it.value());
        // A snapshot of everything the terminal serves, taken before the window touches it. The
        // whole-upload check starts from it.
        const SettingsItems::Items everything = SettingsItems::itemsOfBase(t.baseFile());
        TerminalOnPty pty(&t);
        TerminalPort lister(pty.path());

        p.connectUsb();
        QTRY_VERIFY_WITH_TIMEOUT(p.get<QPushButton>("DownloadSettings")->isEnabled(), waitRoom(10000));
        p.get<QPushButton>("DownloadSettings")->click();
        // The download has reached the pages when geozone row 1, column 2 shows 37.625, the second
        // float of 3301/0. lineOf is called twice because the cell may not exist on earlier polls.
        QTRY_COMPARE_WITH_TIMEOUT(lineOf(p.cell("SetGeozoneView", 1, 2)) ? lineOf(p.cell("SetGeozoneView", 1, 2))->text()
                                                                           : QString(),
                                  QStringLiteral("37.625"), waitRoom(15000));
        // Edits start only once the connect button is enabled again.
        QTRY_VERIFY_WITH_TIMEOUT(p.connectButton()->isEnabled(), waitRoom(10000));

        // Every edit below is mirrored into `expected`, which starts from the served values.
        QMap<Item, QByteArray> expected = served;
        // Power saving: sleep 25 minutes after the ignition goes off.
        QWidget *power = p.cell("SetPowerView", 0, 0);
        qobject_cast<check_edit_widget *>(power->layout()->itemAt(0)->widget())->findChild<QSpinBox *>()->setValue(25);
        // Only byte 0 of 3201/0 changes: 05 becomes 25 (0x19), and the rest stays as served.
        expected[{3201, 0}][0] = char(25);
        // Security: the PIN, a phone, and key 1 deleted.
        lineOf(p.cell("SetSecurityView", 0, 0)->findChild<line_edit_widget *>())->setText(QStringLiteral("1357"));
        expected[{3251, 0}] = text("1357", 5);
        // Row 0 under top-level row 1 is the first phone, 3253/0.
        lineOf(p.cell("SetSecurityView", 0, 0, 1))->setText(QStringLiteral("+79005550000"));
        expected[{3253, 0}] = text("+79005550000", 13);
        // The button in row 0 under top-level row 2 deletes key 1. Its 8-byte item 3254/0 must be
        // written as all zeros, while 3254/1 stays as served.
        p.cell("SetSecurityView", 0, 0, 2)->findChild<QPushButton *>()->click();
        expected[{3254, 0}] = QByteArray(8, '\0');
        // Geozone 1's latitude.
        lineOf(p.cell("SetGeozoneView", 1, 1))->setText(QStringLiteral("56.5"));
        // Only the first float changes; 37.625 and the 500 radius stay.
        expected[{3301, 0}] = floats(56.5f, 37.625f, 500);
        // CAN program number.
        QWidget *can = p.settingsTab(QStringLiteral("CAN"));
        QVERIFY(can);
        // 1234 is 0x04d2, so the first two bytes become d2 04 little-endian. The third byte, 05,
        // stays from the served 460005.
        can->findChildren<check_edit_widget *>().first()->findChild<QSpinBox *>()->setValue(1234);
        expected[{3370, 0}] = QByteArray::fromHex("d20405");
        // Radio tag 1 and the reader interface.
        auto *tags = qobject_cast<QScrollArea *>(p.settingsTab(QStringLiteral("Радиометки")));
        QVERIFY(tags);
        // The tag's hex text is stored as a little-endian 32-bit value: CAFE0001 becomes 01 00 fe
        // ca.
        lineOf(tags->widget()->findChildren<line_edit_widget *>().first())->setText(QStringLiteral("CAFE0001"));
        expected[{5035, 0}] = QByteArray::fromHex("0100feca");
        // The first combo on the tags page is the reader interface; index 2 is stored as the byte
        // 02.
        tags->widget()->findChild<combo_widget *>()->findChild<QComboBox *>()->setCurrentIndex(2);
        expected[{5034, 0}] = QByteArray::fromHex("02");
        // LoRa sensor 1's period.
        auto *lora = qobject_cast<QScrollArea *>(p.settingsTab(QStringLiteral("Беспроводные термодатчики")));
        QVERIFY(lora);
        lora->widget()->findChildren<check_edit_widget *>().first()->findChild<QSpinBox *>()->setValue(45);
        // The period is byte 5 of 5039/0: the served 1e becomes 45 (0x2d).
        expected[{5039, 0}][5] = char(45);

        p.get<QPushButton>("UploadSettings")->click();
        QTRY_COMPARE_WITH_TIMEOUT(t.uploadCount("SETTINGS"), 1, waitRoom(15000));
        // First check: each edited or served item, read back from the terminal, with both values
        // shown in hex on a mismatch.
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
            const QByteArray held = t.setting(it.key().first, it.key().second);
            QVERIFY2(held == it.value(), qPrintable(QStringLiteral("%1/%2: %3 instead of %4")
                                                            .arg(it.key().first)
                                                            .arg(it.key().second)
                                                            .arg(QString::fromLatin1(held.toHex()),
                                                                 QString::fromLatin1(it.value().toHex()))));
        }
        // The whole upload: every item the terminal served, as served unless edited above; none added, none lost.
        SettingsItems::Items whole = everything;
        // Overlaying the expected values on the snapshot gives the full set the upload must equal.
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
            whole[it.key()] = it.value();
        const SettingsItems::Items uploaded = SettingsItems::itemsOf(t.uploadedFile("SETTINGS"));
        // Equal key lists mean no item was added or dropped; the loop below then checks each
        // value.
        QCOMPARE(uploaded.keys(), whole.keys());
        for (auto it = whole.constBegin(); it != whole.constEnd(); ++it) {
            const QByteArray sent = uploaded.value(it.key());
            QVERIFY2(sent == it.value(), qPrintable(QStringLiteral("item %1/%2 uploaded as %3 instead of %4")
                                                            .arg(it.key().first)
                                                            .arg(it.key().second)
                                                            .arg(QString::fromLatin1(sent.toHex()),
                                                                 QString::fromLatin1(it.value().toHex()))));
        }
        // Waits until the connect button is enabled after the upload, so the click that follows
        // disconnects.
        QTRY_VERIFY_WITH_TIMEOUT(p.connectButton()->isEnabled(), waitRoom(10000));
        p.connectButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(p.connectButton()->text(), Disconnected, waitRoom(10000));
    }

    // Building the pages and reloading them changes nothing in a valid set.
    void pagesLeaveAValidSetAlone()
    {
        // No terminal here: the valid set is put straight into System and the window is told to
        // reload.
        Program p;
        QMutex *none = nullptr;
        const QMap<Item, QByteArray> set = validSet();
        for (auto it = set.constBegin(); it != set.constEnd(); ++it) {
            // settingField gives a pointer into System for the item's bytes at offset 0 with the
            // given size. Null means no such field, which fails the test.
            uint8_t *at = settingField(System, it.key().first, it.key().second, 0, it.value().size());
            QVERIFY(at);
            std::memcpy(at, it.value().constData(), size_t(it.value().size()));
        }
        // The reference image is taken after one reload, so it already reflects the pages once.
        // The final loop checks that this round changed nothing either.
        p.w->if_Settings_updated();
        const QByteArray first = SettingsImage::build(System, none);
        // The radio tag bytes 0d0c0b0a being in the image shows the set went in.
        QVERIFY(first.contains(QByteArray::fromHex("0d0c0b0a")));

        // Switching the language rebuilds the pages: first to index 1, then back to 0, with a
        // reload after each.
        for (int language : {1, 0}) {
            p.get<QComboBox>("LanguageCombo")->setCurrentIndex(language);
            // Runs pending deferred deletions, so the widgets of the replaced pages are gone
            // before the reload.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            p.w->if_Settings_updated();
            // Each reload must give the very image taken first, compared as hex for readable
            // output.
            QCOMPARE(SettingsImage::build(System, none).toHex(), first.toHex());
        }
        for (auto it = set.constBegin(); it != set.constEnd(); ++it) {
            const uint8_t *at = settingField(System, it.key().first, it.key().second, 0, it.value().size());
            // Finally, every valid item is still in System byte for byte.
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(at), it.value().size()).toHex(), it.value().toHex());
        }
    }
};

QTEST_MAIN(TstE2eSettingsPages)
#include "tst_e2e_settingspages.moc"
