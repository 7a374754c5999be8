// The whole window against the demo terminal of a device type: its settings read and written back with
// no edit reach the terminal exactly as it served them, item by item, and a second read and write after
// that changes nothing either.
#include "programfixture.h"

#include "demoterminal.h"
#include "settingsimage.h"
#include "simulatedterminal.h"
#include "terminalonpty.h"
#include "terminalport.h"

#include <QMap>
#include <QPushButton>
#include <QtEndian>
#include <QtTest>

namespace {

using Key = QPair<int, int>;
using Items = QMap<Key, QByteArray>;

// The items of a settings file from `at` on, by setting id and index.
Items items(const QByteArray &file, int at)
{
    // Reads consecutive items from offset at. Each head holds three little-endian 16-bit values:
    // the id at 0, the index at 2 and the payload size at 4. The size bytes of payload follow the
    // head. For example, an item with size 5 puts the next head ITEM_HEAD_SIZE + 5 bytes further
    // on. The loop ends once fewer than a head's bytes remain. A repeated id and index keeps the
    // last payload.
    Items found;
    while (at + SettingsImage::ITEM_HEAD_SIZE <= file.size()) {
        const auto *p = reinterpret_cast<const uchar *>(file.constData() + at);
        const int size = qFromLittleEndian<quint16>(p + 4);
        found.insert({qFromLittleEndian<quint16>(p), qFromLittleEndian<quint16>(p + 2)},
                     file.mid(at + SettingsImage::ITEM_HEAD_SIZE, size));
        at += SettingsImage::ITEM_HEAD_SIZE + size;
    }
    return found;
}

// Every item that differs between what the terminal served and what it got back.
QStringList differences(const Items &served, const Items &uploaded)
{
    // Compares in both directions. The first loop lists items that were served but are missing or
    // different, showing the uploaded bytes in hex and then the served bytes. The second loop
    // lists items that were written but never served.
    QStringList out;
    for (auto it = served.constBegin(); it != served.constEnd(); ++it) {
        if (!uploaded.contains(it.key()))
            out << QStringLiteral("%1/%2 not written").arg(it.key().first).arg(it.key().second);
        else if (uploaded.value(it.key()) != it.value())
            out << QStringLiteral("%1/%2: %3 instead of %4")
                            .arg(it.key().first)
                            .arg(it.key().second)
                            .arg(QString::fromLatin1(uploaded.value(it.key()).toHex()),
                                 QString::fromLatin1(it.value().toHex()));
    }
    for (auto it = uploaded.constBegin(); it != uploaded.constEnd(); ++it) {
        if (!served.contains(it.key()))
            out << QStringLiteral("%1/%2 written but never served").arg(it.key().first).arg(it.key().second);
    }
    return out;
}

struct Program : ProgramFixture {
    Program() { start(); }

    // The read button must become enabled, and the connect button must be disabled right after the
    // click. Its re-enabling is taken as the end of the read.
    void readSettings()
    {
        QTRY_VERIFY_WITH_TIMEOUT(get<QPushButton>("DownloadSettings")->isEnabled(), 15000);
        get<QPushButton>("DownloadSettings")->click();
        QVERIFY(!connectButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(connectButton()->isEnabled(), 30000);
    }

    // uploads is the total number of SETTINGS uploads the terminal has received so far, which is
    // why the second round passes 2.
    void writeSettings(SimulatedTerminal &t, int uploads)
    {
        QTRY_VERIFY_WITH_TIMEOUT(get<QPushButton>("UploadSettings")->isEnabled(), 15000);
        get<QPushButton>("UploadSettings")->click();
        QTRY_COMPARE_WITH_TIMEOUT(t.uploadCount("SETTINGS"), uploads, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(connectButton()->isEnabled(), 15000);
    }
};

} // namespace

class TstE2eDemoRoundTrip : public QObject {
    Q_OBJECT
private slots:
    void readAndWriteChangeNothing_data()
    {
        QTest::addColumn<int>("type");
        for (int type : {36, 50, 55, 57, 59})
            QTest::addRow("type %d", type) << type;
    }

    void readAndWriteChangeNothing()
    {
        QFETCH(int, type);
        SimulatedTerminal terminal;
        // The demo terminal fills terminal for the given type and IMEI. Its base file is parsed
        // from offset 0, while the uploads are parsed past SettingsImage::HEAD_SIZE bytes.
        DemoTerminal demo(&terminal, uint8_t(type), QByteArray("861230040000011"));
        const Items served = items(terminal.baseFile(), 0);
        // Requiring more than 100 items keeps a nearly empty base file from passing the comparison
        // with nothing to compare.
        QVERIFY(served.size() > 100);
        TerminalOnPty pty(&terminal);
        QVERIFY(pty.isValid());
        TerminalPort lister(pty.path());

        Program p;
        p.connectUsb();
        // The global device type must match before the read, which shows the connection has
        // identified the terminal.
        QTRY_COMPARE_WITH_TIMEOUT(int(System.dev_type), type, 15000);
        p.readSettings();
        p.writeSettings(terminal, 1);
        // A QVERIFY failing inside a helper returns only from that helper. The failure is
        // therefore checked here, before an upload that may not exist is parsed.
        if (QTest::currentTestFailed())
            return;
        const QStringList first = differences(served, items(terminal.uploadedFile("SETTINGS"), SettingsImage::HEAD_SIZE));
        QVERIFY2(first.isEmpty(), qPrintable(first.join(QLatin1Char('\n'))));

        // Read back what was written, and write it once more.
        p.readSettings();
        p.writeSettings(terminal, 2);
        if (QTest::currentTestFailed())
            return;
        // The second upload is compared with what was served at the start, not with the first
        // upload, so a change that builds up over two rounds is still caught.
        const QStringList second = differences(served, items(terminal.uploadedFile("SETTINGS"), SettingsImage::HEAD_SIZE));
        QVERIFY2(second.isEmpty(), qPrintable(second.join(QLatin1Char('\n'))));
        QStringList told;
        for (const Prompts::Message &m : p.prompts.messages)
            told << m.text;
        // Each round must produce exactly one "loaded" box and one "transferred" box, in that
        // order.
        const QStringList done{QStringLiteral("Настройки загружены"), QStringLiteral("Настройки переданы")};
        QCOMPARE(told, done + done);

        p.connectButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(p.connectButton()->text(), Disconnected, 10000);
    }
};

QTEST_MAIN(TstE2eDemoRoundTrip)
#include "tst_e2e_demoroundtrip.moc"
