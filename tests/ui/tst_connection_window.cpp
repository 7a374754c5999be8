// The connection window: only the terminal's serial ports are offered, the
// list follows plug-in and removal while shown, and the choice is handed on.
#include "connection_window.h"
#include "scriptedprompts.h"
#include "serialportlister.h"

#include <QComboBox>
#include <QCommandLinkButton>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTranslator>
#include <QtTest>

namespace {

// Registers itself as the current lister on construction and clears that on destruction, so each
// test declares it before the window; the window's scans return whatever list holds at that
// moment.
class FakePorts : public SerialPortLister {
public:
    FakePorts() { SerialPortLister::setCurrent(this); }
    ~FakePorts() override { SerialPortLister::setCurrent(nullptr); }
    QList<SerialPortEntry> ports() const override { return list; }

    // The entry has the same last three fields as the terminal entries in
    // onlyTerminalPortsAreListed_data.
    void addTerminal(const QString& name) { list.append({name, true, 0x0483, 0x5740}); }
    QList<SerialPortEntry> list;
};

// Members are initialised in declaration order, so w exists before the findChild lookups; each
// lookup depends on the form's object names.
struct Window {
    connection_window w;
    QComboBox* ports = w.findChild<QComboBox*>(QStringLiteral("combobox_comport"));
    QCommandLinkButton* connectButton = w.findChild<QCommandLinkButton*>(QStringLiteral("commandLinkButton_connect"));
    QRadioButton* usb = w.findChild<QRadioButton*>(QStringLiteral("radioButton_usb_connect"));
    QRadioButton* tcp = w.findChild<QRadioButton*>(QStringLiteral("radioButton_tcp_connect"));
    QLineEdit* address = w.findChild<QLineEdit*>(QStringLiteral("lineEdit_address"));
    QSpinBox* port = w.findChild<QSpinBox*>(QStringLiteral("spinBox_port"));

    QStringList items() const
    {
        QStringList l;
        for (int i = 0; i < ports->count(); ++i)
            l << ports->itemText(i);
        return l;
    }
};

} // namespace

// Lets QTest::addColumn and QFETCH carry lists of port entries.
Q_DECLARE_METATYPE(QList<SerialPortEntry>)

class TstConnectionWindow : public QObject {
    Q_OBJECT
private slots:
    // Defaults: USB mode is checked, the address and port fields are disabled, the port goes up to
    // 65535 and the window is window-modal.
    void formHasItsWidgets()
    {
        FakePorts fake;
        Window win;
        QVERIFY(win.ports && win.connectButton && win.usb && win.tcp && win.address && win.port);
        QCOMPARE(win.w.windowTitle(), QStringLiteral("Выбор соединения"));
        QCOMPARE(win.port->maximum(), 65535);
        QVERIFY(win.usb->isChecked());
        QVERIFY(!win.address->isEnabled());
        QVERIFY(!win.port->isEnabled());
        QVERIFY(win.w.windowModality() == Qt::WindowModal);
    }

    // Each decoy differs from a terminal in one respect: otherVendor in the third field,
    // otherProduct in the fourth, noIds in the flag; builtIn has all three off. Listed terminals
    // keep the lister's order.
    void onlyTerminalPortsAreListed_data()
    {
        QTest::addColumn<QList<SerialPortEntry>>("ports");
        QTest::addColumn<QStringList>("listed");
        const SerialPortEntry term1{QStringLiteral("ttyACM0"), true, 0x0483, 0x5740};
        const SerialPortEntry term2{QStringLiteral("ttyACM3"), true, 0x0483, 0x5740};
        const SerialPortEntry otherVendor{QStringLiteral("ttyUSB0"), true, 0x0403, 0x5740};
        const SerialPortEntry otherProduct{QStringLiteral("ttyACM1"), true, 0x0483, 0x5741};
        const SerialPortEntry noIds{QStringLiteral("pts/4"), false, 0x0483, 0x5740};
        const SerialPortEntry builtIn{QStringLiteral("ttyS0"), false, 0, 0};
        QTest::newRow("none") << QList<SerialPortEntry>{} << QStringList{};
        QTest::newRow("one terminal") << QList<SerialPortEntry>{term1} << QStringList{"ttyACM0"};
        QTest::newRow("decoys only") << QList<SerialPortEntry>{otherVendor, otherProduct, noIds, builtIn}
                                     << QStringList{};
        QTest::newRow("terminals among decoys, order kept")
            << QList<SerialPortEntry>{builtIn, term2, otherVendor, term1, noIds}
            << QStringList{"ttyACM3", "ttyACM0"};
    }

    // In USB mode the connect button is enabled only when at least one port is listed.
    void onlyTerminalPortsAreListed()
    {
        QFETCH(QList<SerialPortEntry>, ports);
        QFETCH(QStringList, listed);
        FakePorts fake;
        fake.list = ports;
        Window win;
        win.w.show();
        QCOMPARE(win.items(), listed);
        QCOMPARE(win.connectButton->isEnabled(), !listed.isEmpty());
    }

    // In TCP mode connect works without any port, and the port list is disabled; switching back to
    // USB disables connect again while the list is empty.
    void tcpModeNeedsNoPort()
    {
        FakePorts fake;
        Window win;
        win.w.show();
        QVERIFY(!win.connectButton->isEnabled());
        win.tcp->click();
        QVERIFY(win.connectButton->isEnabled());
        QVERIFY(win.address->isEnabled());
        QVERIFY(win.port->isEnabled());
        QVERIFY(!win.ports->isEnabled());
        win.usb->click();
        QVERIFY(!win.connectButton->isEnabled());
        QVERIFY(win.ports->isEnabled());
    }

    // A remembered port that is absent or empty leaves the first listed port selected.
    void rememberedPortIsSelected_data()
    {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("selected");
        QTest::newRow("present") << QStringLiteral("ttyACM2") << QStringLiteral("ttyACM2");
        QTest::newRow("absent") << QStringLiteral("ttyACM9") << QStringLiteral("ttyACM0");
        QTest::newRow("none") << QString() << QStringLiteral("ttyACM0");
    }

    void rememberedPortIsSelected()
    {
        QFETCH(QString, remembered);
        QFETCH(QString, selected);
        FakePorts fake;
        fake.addTerminal(QStringLiteral("ttyACM0"));
        fake.addTerminal(QStringLiteral("ttyACM1"));
        fake.addTerminal(QStringLiteral("ttyACM2"));
        Window win;
        win.w.setConnectionParams(QStringLiteral("10.0.0.1"), 7000, false, remembered);
        win.w.show();
        QCOMPARE(win.ports->currentText(), selected);
    }

    void portChangesWhileShown_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::newRow("usb mode") << false;
        QTest::newRow("tcp mode") << true;
    }

    // With a 10 ms rescan, the remembered ttyACM5 is initially absent, so only ttyACM0 is listed.
    // Plugging it in refills the list, selects it and is expected to give one information box.
    void portChangesWhileShown()
    {
        QFETCH(bool, tcp);
        ScriptedPrompts prompts;
        FakePorts fake;
        fake.addTerminal(QStringLiteral("ttyACM0"));
        Window win;
        win.w.setRescanInterval(10);
        win.w.setConnectionParams(QStringLiteral("10.0.0.1"), 7000, tcp, QStringLiteral("ttyACM5"));
        win.w.show();
        QCOMPARE(win.items(), QStringList{"ttyACM0"});

        // The remembered terminal is plugged in: the list is refilled and it is selected.
        fake.list.prepend({QStringLiteral("ttyACM5"), true, 0x0483, 0x5740});
        QTRY_COMPARE(win.items(), (QStringList{"ttyACM5", "ttyACM0"}));
        QCOMPARE(win.ports->currentText(), QStringLiteral("ttyACM5"));
        QTRY_COMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages.at(0).title, QStringLiteral("Информация"));
        QCOMPARE(prompts.messages.at(0).text, QStringLiteral("Конфигурация устройств изменилась"));
        QCOMPARE(prompts.messages.at(0).icon, QMessageBox::Information);

        // Unchanged ports: no box, and the user's own choice stays.
        win.ports->setCurrentIndex(1);
        // Five rescan intervals with unchanged ports: no further box, and the user's choice of
        // index 1 stays.
        QTest::qWait(50);
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(win.ports->currentText(), QStringLiteral("ttyACM0"));

        // Removal of every terminal.
        fake.list.clear();
        // After the last terminal is removed, connect stays enabled only in TCP mode.
        QTRY_COMPARE(win.ports->count(), 0);
        QTRY_COMPARE(prompts.messages.size(), 2);
        QCOMPARE(win.connectButton->isEnabled(), tcp);
    }

    // After hide, six rescan intervals pass without a refill or a box, so scanning runs only while
    // the window is shown.
    void hiddenWindowDoesNotRescan()
    {
        ScriptedPrompts prompts;
        FakePorts fake;
        Window win;
        win.w.setRescanInterval(10);
        win.w.show();
        win.w.hide();
        fake.addTerminal(QStringLiteral("ttyACM0"));
        QTest::qWait(60);
        QCOMPARE(win.ports->count(), 0);
        QVERIFY(prompts.messages.isEmpty());
    }

    // setConnectionParams applies TCP mode at once, before any show: the address fields are
    // enabled and connect works.
    void tcpChoiceFromPreferencesAppliesAtOnce()
    {
        FakePorts fake;
        Window win;
        win.w.setConnectionParams(QStringLiteral("192.168.0.10"), 9000, true, QString());
        QVERIFY(win.address->isEnabled());
        QVERIFY(win.port->isEnabled());
        QVERIFY(!win.ports->isEnabled());
        QVERIFY(win.connectButton->isEnabled());
    }

    // Connection kind 1 stands for USB and 2 for TCP; both carry the chosen port and the address.
    void choiceIsHandedOn_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<int>("kind");
        QTest::newRow("usb") << false << 1;
        QTest::newRow("relay") << true << 2;
    }

    void choiceIsHandedOn()
    {
        QFETCH(bool, tcp);
        QFETCH(int, kind);
        FakePorts fake;
        fake.addTerminal(QStringLiteral("ttyACM0"));
        fake.addTerminal(QStringLiteral("ttyACM1"));
        Window win;
        win.w.setConnectionParams(QStringLiteral("203.0.113.7"), 4321, tcp, QString());
        win.w.show();
        win.ports->setCurrentIndex(1);
        // Clicking connect emits start_connection once with the chosen parameters, leaves the aux
        // fields and device info at their defaults, and hides the window.
        QSignalSpy spy(&win.w, &connection_window::start_connection);
        win.connectButton->click();
        QCOMPARE(spy.size(), 1);
        const auto p = spy.at(0).at(0).value<PortParameters_t>();
        QCOMPARE(int(p.connectionKind), kind);
        QCOMPARE(p.comPort, QStringLiteral("ttyACM1"));
        QCOMPARE(p.serverAddress, QStringLiteral("203.0.113.7"));
        QCOMPARE(int(p.serverPort), 4321);
        QVERIFY(p.auxText.isEmpty());
        QCOMPARE(int(p.auxValue1), 0);
        QCOMPARE(int(p.auxValue2), 0);
        QVERIFY(p.deviceInfo == TDeviceToConfigInfo());
        QVERIFY(!win.w.isVisible());

        QString ip;
        uint16_t port = 0;
        // Starts as the opposite of the expected value, so the check proves that
        // getConnectionParams writes it.
        bool tcpSelected = !tcp;
        QString comPort;
        win.w.getConnectionParams(ip, port, tcpSelected, comPort);
        QCOMPARE(ip, QStringLiteral("203.0.113.7"));
        QCOMPARE(int(port), 4321);
        QCOMPARE(tcpSelected, tcp);
        QCOMPARE(comPort, QStringLiteral("ttyACM1"));
    }

    // A remembered port missing from the list is still handed back, and the preset port 1 and tcp
    // true are overwritten from the parameters that were set.
    void rememberedPortIsKeptWhenAbsent()
    {
        FakePorts fake;
        Window win;
        win.w.setConnectionParams(QStringLiteral("255.255.255.255"), 0, false, QStringLiteral("ttyACM7"));
        win.w.show();
        QString ip;
        uint16_t port = 1;
        bool tcp = true;
        QString comPort;
        win.w.getConnectionParams(ip, port, tcp, comPort);
        QCOMPARE(comPort, QStringLiteral("ttyACM7"));
        QCOMPARE(ip, QStringLiteral("255.255.255.255"));
        QCOMPARE(int(port), 0);
        QVERIFY(!tcp);
    }

    // The address field refuses input that would make the text an invalid IPv4 address: the
    // trailing x and a last octet of 300 never appear.
    void addressAcceptsOnlyIpv4()
    {
        FakePorts fake;
        Window win;
        win.tcp->click();
        win.address->clear();
        QTest::keyClicks(win.address, QStringLiteral("10.1.2.300x"));
        QVERIFY(!win.address->text().contains(QLatin1Char('x')));
        QVERIFY(!win.address->text().endsWith(QStringLiteral("300")));
    }

    // Fixed at the form's size or what the texts need, whichever is larger,
    // again after each switch: the connect button was cut at the bottom.
    void sizeFitsTheTexts_data()
    {
        QTest::addColumn<QList<int>>("languages");
        QTest::newRow("Russian") << QList<int>{};
        QTest::newRow("English") << QList<int>{1};
        QTest::newRow("English and back") << QList<int>{1, 0};
    }

    // Each entry switches the language: 1 installs the English catalogue and 0 removes it, and
    // retranslate follows each switch. Posted events are sent and the layout activated so that the
    // geometry is settled before it is measured.
    void sizeFitsTheTexts()
    {
        QFETCH(QList<int>, languages);
        FakePorts fake;
        Window win;
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/QtLanguage_en.qm")));
        for (int language : languages) {
            if (language == 1)
                QCoreApplication::installTranslator(&english);
            else
                QCoreApplication::removeTranslator(&english);
            win.w.retranslate(uint8_t(language));
        }
        win.w.show();
        QCoreApplication::sendPostedEvents();
        win.w.layout()->activate();
        QCoreApplication::removeTranslator(&english);
        // The button lies inside the window at the height its text needs.
        const QRect button = win.connectButton->geometry();
        QVERIFY2(win.w.rect().contains(button), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                               .arg(button.x()).arg(button.y())
                                                               .arg(button.width()).arg(button.height())
                                                               .arg(win.w.width()).arg(win.w.height())));
        // The cast to QWidget reaches heightForWidth through QWidget's public declaration; virtual
        // dispatch still calls the button's own override.
        QVERIFY(button.height() >= static_cast<QWidget *>(win.connectButton)->heightForWidth(button.width()));
        // The size is fixed at 244x199 grown to the layout's size hint: a hint of 260x190 would
        // give 260x199.
        QCOMPARE(win.w.minimumSize(), win.w.maximumSize());
        QCOMPARE(win.w.size(), QSize(244, 199).expandedTo(win.w.layout()->totalSizeHint()));
    }

    // With the English catalogue installed, retranslate(1) gives English texts; after removing it,
    // retranslate(0) restores the original title.
    void retranslateFollowsTheInstalledCatalogue()
    {
        FakePorts fake;
        Window win;
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/QtLanguage_en.qm")));
        QCoreApplication::installTranslator(&english);
        win.w.retranslate(1);
        QCOMPARE(win.w.windowTitle(), QStringLiteral("Connection details"));
        QCOMPARE(win.connectButton->text(), QStringLiteral("Connect"));
        QCOMPARE(win.usb->text(), QStringLiteral("Connect through USB"));
        QCoreApplication::removeTranslator(&english);
        win.w.retranslate(0);
        QCOMPARE(win.w.windowTitle(), QStringLiteral("Выбор соединения"));
    }
};

QTEST_MAIN(TstConnectionWindow)
#include "tst_connection_window.moc"
