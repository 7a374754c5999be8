// Label print jobs, sent to PDF files through the printer hook and checked
// with pdfinfo and pdftoppm: page sizes, placement, the QR code on the page,
// and the jobs that must not happen.
#include "labelprinter.h"
#include "oracles.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString imei = QStringLiteral("357911131517192");
const QString iccid = QStringLiteral("8970101234567890123");

// The page size is in millimetres, as pageSizes compares it with pdfinfo's size. The printer name
// is set but unused while the output hook sends jobs to PDF; unknownPrinterFails removes the hook
// to test the name.
LabelPrinterSettings_t settingsFor(const QSizeF& page)
{
    LabelPrinterSettings_t s;
    s.pageSize = page;
    s.printerName = QStringLiteral("label printer");
    return s;
}

} // namespace

class TestLabelPrint : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pageSizes_data();
    void pageSizes();
    void imageFillsTopLeftKeepingProportions_data();
    void imageFillsTopLeftKeepingProportions();
    void qrDecodesFromPage_data();
    void qrDecodesFromPage();
    void nullImageGivesNoJob();
    void failedCompositionGivesNoJob();
    void unknownPrinterFails();

private:
    // Job i writes job-i.pdf in the current test's temporary directory.
    QString jobFile(int i) const { return m_dir->filePath(QStringLiteral("job-%1.pdf").arg(i)); }
    // Replacing the pointer in init() gives each test a new, empty directory and deletes the
    // previous one.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Counts the jobs the hook has redirected; tests check it to prove a job did or did not start.
    int m_jobs = 0;
};

void TestLabelPrint::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_jobs = 0;
    // The post-increment names the file before counting, so the first job writes job-0.pdf. The
    // lambda captures this, so cleanup() must clear the hook before the test object goes away.
    LabelPrinter::setOutputHook([this](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(jobFile(m_jobs++));
    });
}

void TestLabelPrint::cleanup()
{
    LabelPrinter::setOutputHook(nullptr);
}

void TestLabelPrint::pageSizes_data()
{
    // A front model index, or a negative code for the two varno labels, which pageSizes and
    // qrDecodesFromPage map to the print call.
    QTest::addColumn<int>("kind");  // front model index, or -1 function, -2 ASK
    QTest::addColumn<QSizeF>("page");
    QTest::newRow("'$' small front") << 0 << QSizeF(29, 19);
    QTest::newRow("';' large front") << 6 << QSizeF(48, 29);
    QTest::newRow("'0' function") << -1 << QSizeF(41, 19);
    QTest::newRow("'1' ASK") << -2 << QSizeF(29, 19);
}

void TestLabelPrint::pageSizes()
{
    QFETCH(int, kind);
    QFETCH(QSizeF, page);
    LabelPrinter printer(settingsFor(page));
    bool printed;
    if (kind == -1)
        printed = printer.printVarnoFunctionLabel(imei, iccid, imei, 600);
    else if (kind == -2)
        printed = printer.printVarnoAskLabel(imei, iccid, imei, 600);
    else
        printed = printer.printFrontLabel(imei, imei, 600, kind, QString());
    QVERIFY(printed);
    QCOMPARE(m_jobs, 1);
    QCOMPARE(Oracles::pdfPages(jobFile(0)), 1);
    const QSizeF size = Oracles::pdfPageSizeMm(jobFile(0));
    // A tolerance of 0.2 mm covers pdfinfo's rounding of the page size it reports.
    QVERIFY2(qAbs(size.width() - page.width()) < 0.2 && qAbs(size.height() - page.height()) < 0.2,
             qPrintable(QStringLiteral("%1 x %2 mm").arg(size.width()).arg(size.height())));
}

void TestLabelPrint::imageFillsTopLeftKeepingProportions_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<QSizeF>("filled");
    // The ASK label on the '1' page: scaled to the page height.
    QTest::newRow("ask on 29x19") << QSize(992, 661) << QSizeF(29, 19) << QSizeF(28.5, 19);
    // The function label on the '0' page: scaled to the page width.
    QTest::newRow("function on 41x19") << QSize(992, 330) << QSizeF(41, 19) << QSizeF(41, 13.6);
    // 1133 x 685 scaled to a 29 mm height is 47.97 mm wide, so the large label fills the whole 48
    // x 29 page. For the rows above, 992 x 661 at a 19 mm height is 28.5 mm wide, and 992 x 330 at
    // a 41 mm width is 13.6 mm high.
    QTest::newRow("large on 48x29") << QSize(1133, 685) << QSizeF(48, 29) << QSizeF(48, 29);
}

void TestLabelPrint::imageFillsTopLeftKeepingProportions()
{
    QFETCH(QSize, image);
    QFETCH(QSizeF, page);
    QFETCH(QSizeF, filled);
    // A solid black image makes darkArea exactly the painted area.
    QImage black(image, QImage::Format_ARGB32);
    black.fill(Qt::black);
    QVERIFY(LabelPrinter::printImage(settingsFor(page), black));
    QCOMPARE(m_jobs, 1);
    const QImage rendered = Oracles::renderPdf(jobFile(0), 600);
    QVERIFY(!rendered.isNull());
    const QRect area = Oracles::darkArea(rendered);
    // Pixels per millimetre at 600 dpi, about 23.6.
    const double mm = 600 / 25.4;
    // The image must start in the page's top-left corner, within one pixel.
    QVERIFY2(area.left() <= 1 && area.top() <= 1, qPrintable(QStringLiteral("at %1,%2").arg(area.x()).arg(area.y())));
    // The screen-resolution printer lays the page out on a 96 dpi grid.
    QVERIFY2(qAbs(area.width() / mm - filled.width()) < 0.5 && qAbs(area.height() / mm - filled.height()) < 0.5,
             qPrintable(QStringLiteral("%1 x %2 mm").arg(area.width() / mm).arg(area.height() / mm)));
}

void TestLabelPrint::qrDecodesFromPage_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<QString>("qr");
    QTest::newRow("small front") << 0 << QSizeF(29, 19) << imei;
    QTest::newRow("large front re32r") << 6 << QSizeF(48, 29)
                                       << QStringLiteral("RE-32R IRO;357911131517192;8970101234567890123;8970109876543210987");
    QTest::newRow("function") << -1 << QSizeF(41, 19) << imei;
    QTest::newRow("ask") << -2 << QSizeF(29, 19) << imei;
}

void TestLabelPrint::qrDecodesFromPage()
{
    QFETCH(int, kind);
    QFETCH(QSizeF, page);
    QFETCH(QString, qr);
    LabelPrinter printer(settingsFor(page));
    if (kind == -1)
        QVERIFY(printer.printVarnoFunctionLabel(imei, iccid, qr, 600));
    else if (kind == -2)
        QVERIFY(printer.printVarnoAskLabel(imei, iccid, qr, 600));
    else
        QVERIFY(printer.printFrontLabel(imei, qr, 600, kind, QStringLiteral("CAN: X03-0a-1f\n")));
    const QImage rendered = Oracles::renderPdf(jobFile(0), 600);
    QVERIFY(!rendered.isNull());
    // The page image is used whole, with a 60-pixel white border, because the rendered page has no
    // margin around the label to act as a quiet zone.
    QCOMPARE(Oracles::zbar(Oracles::cropWithBorder(rendered, rendered.rect(), 60)), qr.toLatin1() + "\n");
}

void TestLabelPrint::nullImageGivesNoJob()
{
    // A null image must be refused before a job starts, so no PDF file is created.
    QVERIFY(!LabelPrinter::printImage(settingsFor(QSizeF(29, 19)), QImage()));
    QCOMPARE(m_jobs, 0);
    QVERIFY(!QFile::exists(jobFile(0)));
}

void TestLabelPrint::failedCompositionGivesNoJob()
{
    LabelPrinter printer(settingsFor(QSizeF(29, 19)));
    // An empty QR text and an overlong one both fail composition, and neither must reach the
    // printer.
    QVERIFY(!printer.printFrontLabel(imei, QString(), 600, 0, QString()));
    QVERIFY(!printer.printVarnoAskLabel(imei, iccid, QString(3000, QLatin1Char('z')), 600));
    QCOMPARE(m_jobs, 0);
}

void TestLabelPrint::unknownPrinterFails()
{
    // Without the hook the job goes to the printer named in the settings, and an unknown name must
    // make printImage fail.
    LabelPrinter::setOutputHook(nullptr);
    LabelPrinterSettings_t settings = settingsFor(QSizeF(29, 19));
    settings.printerName = QStringLiteral("no such printer 7f3a");
    QImage black(100, 60, QImage::Format_ARGB32);
    black.fill(Qt::black);
    QVERIFY(!LabelPrinter::printImage(settings, black));
}

QTEST_MAIN(TestLabelPrint)
#include "tst_labelprint.moc"
