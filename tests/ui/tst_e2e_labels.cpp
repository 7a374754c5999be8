// Label printing from the whole window against the simulated terminal over
// the pseudo-terminal: the refusals in order, the printer choice, and the
// labels of '$', ';', '0' and '1' terminals printed to PDF files and read back.
#include "programfixture.h"

#include "labelprinter.h"
#include "oracles.h"
#include "simulatedterminal.h"
#include "terminalonpty.h"
#include "terminalport.h"

#include <QComboBox>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <cstring>
#include <memory>

// Reads MainWindow's private m_labelPrinterSettings and returns it by value, so later changes in
// the window do not alter a copy already taken.
class MainWindowTestAccess {
public:
    static LabelPrinterSettings_t labelSettings(MainWindow& w) { return w.m_labelPrinterSettings; }
};

namespace {

// The identity values expected in the decoded QR texts of the printed labels.
const char* const Imei = "861230040000011";
const char* const Iccid1 = "8970100000000000001";
const char* const Iccid2 = "8970100000000000002";

struct Program : ProgramFixture {
    // State 1 is set to the one-byte device type before start. The output hook sends every print
    // job to a PDF file numbered by jobs, which it then increments.
    explicit Program(uint8_t devType)
    {
        terminal.loadSampleDevice();
        terminal.setState(1, QByteArray(1, char(devType)));
        start();
        LabelPrinter::setOutputHook([this](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(outputFor(jobs++));
        });
    }
    // The hook is cleared first, so nothing captured by this object is called after it is
    // destroyed. The pty is released before the window.
    ~Program()
    {
        LabelPrinter::setOutputHook(nullptr);
        pty.reset();
        w.reset();
    }

    QString job(int i) const { return dir.filePath(QStringLiteral("job-%1.pdf").arg(i)); }
    // When unwritable is set, the job goes to a file in a directory that does not exist, so
    // printing fails.
    QString outputFor(int i) const { return unwritable ? QStringLiteral("/nonexistent/label.pdf") : job(i); }

    QPushButton* labelButton() const { return get<QPushButton>("LabelButton"); }

    void choosePrinter()
    {
        prompts.printerAccepted = true;
        prompts.printerName = QStringLiteral("label printer");
        get<QPushButton>("PrinterSettingsBtn")->click();
    }

    // Connects over the pseudo-terminal and waits until the system page
    // shows what the terminal reported.
    bool connect()
    {
        // The pty is created here rather than in the constructor, so tests that stay disconnected
        // never open one.
        pty = std::make_unique<TerminalOnPty>(&terminal);
        if (!pty->isValid())
            return false;
        lister = std::make_unique<TerminalPort>(pty->path());
        connectUsb();
        if (QTest::currentTestFailed())
            return false;
        // Returns false unless the system page shows the firmware version "ZK-SIM 1.0" within the
        // wait.
        return QTest::qWaitFor(
            [&] { return systemValue(QStringLiteral("Версия прошивки:")).toString() == QStringLiteral("ZK-SIM 1.0"); },
            waitRoom(10000));
    }

    QStringList boxTexts() const
    {
        QStringList t;
        for (const Prompts::Message& m : prompts.messages)
            t << m.title + QStringLiteral(": ") + m.text;
        return t;
    }

    SimulatedTerminal terminal;
    std::unique_ptr<TerminalOnPty> pty;
    std::unique_ptr<TerminalPort> lister;
    // Counts the print jobs begun; it is also the index of the next job's file.
    int jobs = 0;
    bool unwritable = false;
};

// The same label printed by LabelPrinter itself, rendered like the job.
QImage referencePage(const QSizeF& page, const QString& can, const QString& dir)
{
    const QString file = dir + QStringLiteral("/reference.pdf");
    // This replaces the hook of any Program alive at the time, so it is called only after that
    // Program's jobs have been counted and checked.
    LabelPrinter::setOutputHook([file](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(file);
    });
    LabelPrinterSettings_t settings;
    settings.pageSize = page;
    settings.printerName = QStringLiteral("label printer");
    LabelPrinter printer(settings);
    printer.printFrontLabel(QString::fromLatin1(Imei), QString::fromLatin1(Imei), 600, 0, can);
    // Rendered at 300 dpi, the same resolution used for the jobs it is compared with.
    return Oracles::renderPdf(file, 300);
}

const QString Error = QStringLiteral("Ошибка");

} // namespace

class TstE2eLabels : public QObject {
    Q_OBJECT
private slots:
    void printerChoice();
    void refusals_data();
    void refusals();
    void frontLabelsWithCanLine_data();
    void frontLabelsWithCanLine();
    void re32rQrText();
    void blockLabels_data();
    void blockLabels();
    void failedPrintShowsBox();
};

void TstE2eLabels::printerChoice()
{
    Program p('7');
    const LabelPrinterSettings_t before = MainWindowTestAccess::labelSettings(*p.w);
    // Before any choice, the page size is (-1, -1) and there is no printer name.
    QCOMPARE(before.pageSize, QSizeF(-1, -1));
    QVERIFY(before.printerName.isEmpty());

    // The first dialog is not accepted, so printerDialogs counts it but nothing is stored.
    System.dev_type = '9';
    p.get<QPushButton>("PrinterSettingsBtn")->click();
    QCOMPARE(p.prompts.printerDialogs, 1);
    LabelPrinterSettings_t s = MainWindowTestAccess::labelSettings(*p.w);
    QCOMPARE(s.pageSize, QSizeF(-1, -1));
    QVERIFY(s.printerName.isEmpty());

    p.choosePrinter();
    s = MainWindowTestAccess::labelSettings(*p.w);
    QCOMPARE(s.printerName, QStringLiteral("label printer"));
    // With device type '9', the accepted choice stores a 48 x 29 page with all four margins at
    // zero.
    QCOMPARE(s.pageSize, QSizeF(48, 29));
    QCOMPARE(s.topMargin, 0.0);
    QCOMPARE(s.bottomMargin, 0.0);
    QCOMPARE(s.leftMargin, 0.0);
    QCOMPARE(s.rightMargin, 0.0);

    // A cancelled dialog keeps the earlier choice.
    System.dev_type = '0';
    p.prompts.printerAccepted = false;
    p.get<QPushButton>("PrinterSettingsBtn")->click();
    QCOMPARE(MainWindowTestAccess::labelSettings(*p.w).pageSize, QSizeF(48, 29));
    QCOMPARE(MainWindowTestAccess::labelSettings(*p.w).printerName, QStringLiteral("label printer"));
    QVERIFY(p.prompts.messages.isEmpty());
}

void TstE2eLabels::refusals_data()
{
    QTest::addColumn<int>("devType");
    QTest::addColumn<bool>("printer");
    QTest::addColumn<bool>("connect");
    QTest::addColumn<int>("emptied");  // state id of the identity text left empty, or 0
    QTest::addColumn<QString>("text");
    // The rows follow the order of the checks: printer before connection, then connection, then
    // each identity text. Without a printer, the printer refusal still comes first when connected.
    QTest::newRow("no printer, disconnected") << int('$') << false << false << 0
                                              << "Не заданы настройки принтера для печати больших этикеток";
    QTest::newRow("no printer, connected") << int('$') << false << true << 0
                                           << "Не заданы настройки принтера для печати больших этикеток";
    QTest::newRow("not connected") << int('$') << true << false << 0 << "Устройство не подключено";
    QTest::newRow("no IMEI") << int(';') << true << true << 5 << "Дождитесь пока будет считан IMEI";
    QTest::newRow("';' no ICCID1") << int(';') << true << true << 8 << "Дождитесь пока будет считан ICCID1";
    QTest::newRow("';' no ICCID2") << int(';') << true << true << 22 << "Дождитесь пока будет считан ICCID2";
}

void TstE2eLabels::refusals()
{
    QFETCH(int, devType);
    QFETCH(bool, printer);
    QFETCH(bool, connect);
    QFETCH(int, emptied);
    QFETCH(QString, text);
    Program p{uint8_t(devType)};
    if (emptied)
        p.terminal.setState(uint16_t(emptied), QByteArray(emptied == 5 ? 16 : 20, '\0'));
    if (printer)
        p.choosePrinter();
    if (connect)
        QVERIFY(p.connect());
    p.labelButton()->click();
    // Exactly one box, titled "Ошибка", and no print job.
    QCOMPARE(p.boxTexts(), QStringList{Error + QStringLiteral(": ") + text});
    QCOMPARE(p.prompts.messages.at(0).icon, QMessageBox::Critical);
    QCOMPARE(p.jobs, 0);
}

void TstE2eLabels::frontLabelsWithCanLine_data()
{
    QTest::addColumn<QByteArray>("canBytes");  // bytes 11, 12, 13
    QTest::addColumn<QString>("canLine");
    // A nonzero first byte gives "X" followed by the three bytes in hex; a zero first byte gives
    // "отсутствует".
    QTest::newRow("CAN present") << QByteArray("\x03\x0a\x1f", 3) << QStringLiteral("CAN: X03-0a-1f\n");
    QTest::newRow("CAN absent") << QByteArray("\x00\x0a\x1f", 3) << QStringLiteral("CAN: отсутствует");
}

void TstE2eLabels::frontLabelsWithCanLine()
{
    QFETCH(QByteArray, canBytes);
    QFETCH(QString, canLine);
    TCan_boot_inf boot;
    // Filling the block with 0x11 makes every byte outside 11 to 13 nonzero, so only the three
    // test bytes decide the line.
    std::memset(&boot, 0x11, sizeof boot);
    std::memcpy(boot.data + 11, canBytes.constData(), 3);
    QCOMPARE(MainWindow::labelCanLine(boot), canLine);

    Program p('$');
    p.terminal.setCanBootInfo(QByteArray(reinterpret_cast<const char*>(boot.data), sizeof boot.data));
    // Chosen for a large-label type: the page still follows the terminal printed for.
    System.dev_type = '9';
    p.choosePrinter();
    QVERIFY(p.connect());
    TCan_state can;
    std::memset(&can, 0, sizeof can);
    can.can_boot_inf = boot;
    // The window is given the CAN state directly, with the same boot bytes the terminal holds.
    p.w->if_can_info(can);

    p.labelButton()->click();
    QCOMPARE(p.boxTexts(), QStringList());
    QCOMPARE(p.jobs, 3);
    QTemporaryDir refDir;
    const QImage expected = referencePage(QSizeF(29, 19), canLine, refDir.path());
    // A different CAN line must render differently; otherwise the pixel comparison would not test
    // the CAN line.
    const QImage otherCan = referencePage(QSizeF(29, 19), QStringLiteral("CAN: X09-09-09\n"), refDir.path());
    QVERIFY(!expected.isNull());
    QVERIFY(expected != otherCan);
    for (int i = 0; i < 3; ++i) {
        const QSizeF page = Oracles::pdfPageSizeMm(p.job(i));
        QVERIFY2(qAbs(page.width() - 29) < 0.2 && qAbs(page.height() - 19) < 0.2,
                 qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
        QVERIFY(Oracles::renderPdf(p.job(i), 300) == expected);
    }
    const QImage first = Oracles::renderPdf(p.job(0), 600);
    // The first job, rendered at 600 dpi and cropped with a 60-pixel border, decodes to the IMEI
    // followed by a newline.
    QCOMPARE(Oracles::zbar(Oracles::cropWithBorder(first, first.rect(), 60)), QByteArray(Imei) + "\n");
}

void TstE2eLabels::re32rQrText()
{
    Program p(';');
    p.choosePrinter();
    QVERIFY(p.connect());
    p.labelButton()->click();
    QCOMPARE(p.boxTexts(), QStringList());
    QCOMPARE(p.jobs, 3);
    // Only the third of the three jobs is checked; it must be 48 x 29 and carry the RE-32R text.
    const QSizeF page = Oracles::pdfPageSizeMm(p.job(2));
    QVERIFY(qAbs(page.width() - 48) < 0.2 && qAbs(page.height() - 29) < 0.2);
    const QImage rendered = Oracles::renderPdf(p.job(2), 600);
    QVERIFY(!rendered.isNull());
    QCOMPARE(Oracles::zbar(Oracles::cropWithBorder(rendered, rendered.rect(), 60)),
             QByteArray("RE-32R IRO;") + Imei + ";" + Iccid1 + ";" + Iccid2 + "\n");
}

void TstE2eLabels::blockLabels_data()
{
    QTest::addColumn<int>("devType");
    QTest::addColumn<QSizeF>("page");
    QTest::newRow("'0' function block") << int('0') << QSizeF(41, 19);
    QTest::newRow("'1' ASK block") << int('1') << QSizeF(29, 19);
}

void TstE2eLabels::blockLabels()
{
    QFETCH(int, devType);
    QFETCH(QSizeF, page);
    Program p{uint8_t(devType)};
    p.choosePrinter();
    QVERIFY(p.connect());
    // These block types are not in the device type table: the window warns
    // about the program type at connect, which is not the label button's.
    p.prompts.messages.clear();
    p.labelButton()->click();
    QCOMPARE(p.boxTexts(), QStringList());
    QCOMPARE(p.jobs, 1);
    const QSizeF size = Oracles::pdfPageSizeMm(p.job(0));
    QVERIFY2(qAbs(size.width() - page.width()) < 0.2 && qAbs(size.height() - page.height()) < 0.2,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    const QImage rendered = Oracles::renderPdf(p.job(0), 600);
    QCOMPARE(Oracles::zbar(Oracles::cropWithBorder(rendered, rendered.rect(), 60)), QByteArray(Imei) + "\n");
}

void TstE2eLabels::failedPrintShowsBox()
{
    Program p('$');
    p.choosePrinter();
    QVERIFY(p.connect());
    // Set after connecting, so that only the print job fails.
    p.unwritable = true;
    p.labelButton()->click();
    // The first failed job ends the run.
    QCOMPARE(p.jobs, 1);
    QCOMPARE(p.boxTexts(), QStringList{Error + QStringLiteral(": Не удалось напечатать этикетку")});
    QCOMPARE(p.prompts.messages.at(0).icon, QMessageBox::Critical);
}

QTEST_MAIN(TstE2eLabels)
#include "tst_e2e_labels.moc"
