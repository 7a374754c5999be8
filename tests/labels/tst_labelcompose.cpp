// Label composition: sizes, the QR boxes read back by zbarimg, transparency,
// the pictures, the texts by date and language, and a failed QR code.
#include "../model/logcapture.h"
#include "labelprinter.h"
#include "oracles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {

// The 15 digits serve as the identity text on every composed label and as the default QR text
// passed by compose.
const QString imei = QStringLiteral("357911131517192");
const QString iccid = QStringLiteral("8970101234567890123");
// A longer QR text for the large front label; qrBoxes expects a 330-pixel box for it where the
// plain IMEI gets 236 on the small label.
const QString re32r = QStringLiteral("RE-32R IRO;357911131517192;8970101234567890123;8970109876543210987");

// Default-constructed settings; these tests only compose images and never print, so no printer
// fields are filled in.
LabelPrinterSettings_t noPrinter;

enum Kind { SmallFront, LargeFront, Function, Ask };

// A negative model picks each kind's default: 0 for the small front label, 4 for the large one.
// The model alone separates the two front kinds, and sizes expects 685x448 for model 0 and
// 1133x685 for model 4 at 600 dpi. Function and Ask ignore model and can.
QImage compose(Kind kind, int dpi, const QString& qr = imei, const QString& can = QString(), int model = -1)
{
    LabelPrinter printer(noPrinter);
    switch (kind) {
    case SmallFront: return printer.composeFrontLabel(imei, qr, dpi, model < 0 ? 0 : model, can);
    case LargeFront: return printer.composeFrontLabel(imei, qr, dpi, model < 0 ? 4 : model, can);
    case Function: return printer.composeVarnoFunctionLabel(imei, iccid, qr, dpi);
    default: return printer.composeVarnoAskLabel(imei, iccid, qr, dpi);
    }
}

// Pixels that differ between two images of the same size.
QRect differingArea(const QImage& a, const QImage& b)
{
    // A default QRect is empty, and uniting it with a one-pixel rect gives that rect, so the
    // result stays empty only when no pixel differs. The loops take their bounds from a alone, so
    // b must be at least as large.
    QRect area;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

} // namespace

// Registering Kind lets it serve as a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Kind)

class TestLabelCompose : public QObject {
    Q_OBJECT
private slots:
    void sizes_data();
    void sizes();
    void qrBoxes_data();
    void qrBoxes();
    void transparentWhereNothingIsDrawn();
    void noPictureForUnknownModels_data();
    void noPictureForUnknownModels();
    void canTextChangesOnlyItsBox_data();
    void canTextChangesOnlyItsBox();
    void texts_data();
    void texts();
    void placeholdersInArgumentsStayLiteral();
    void failedQrGivesNullImage_data();
    void failedQrGivesNullImage();
    void pictures_data();
    void pictures();
    void screenDpiDoesNotChangeLabels();
};

void TestLabelCompose::sizes_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("size");
    // The 300 dpi rows are half the 600 dpi ones, rounded down: 685 / 2 = 342.5 gives 342 and 661
    // / 2 = 330.5 gives 330.
    QTest::newRow("small 600") << SmallFront << 600 << QSize(685, 448);
    QTest::newRow("large 600") << LargeFront << 600 << QSize(1133, 685);
    QTest::newRow("function 600") << Function << 600 << QSize(992, 330);
    QTest::newRow("ask 600") << Ask << 600 << QSize(992, 661);
    QTest::newRow("small 300") << SmallFront << 300 << QSize(342, 224);
    QTest::newRow("large 300") << LargeFront << 300 << QSize(566, 342);
    QTest::newRow("function 300") << Function << 300 << QSize(496, 165);
    QTest::newRow("ask 300") << Ask << 300 << QSize(496, 330);
}

void TestLabelCompose::sizes()
{
    QFETCH(Kind, kind);
    QFETCH(int, dpi);
    QFETCH(QSize, size);
    const QImage label = compose(kind, dpi);
    QCOMPARE(label.size(), size);
    // ARGB32 is required because transparentWhereNothingIsDrawn reads alpha straight from these
    // pixels.
    QCOMPARE(label.format(), QImage::Format_ARGB32);
}

void TestLabelCompose::qrBoxes_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("box");
    QTest::newRow("small") << SmallFront << imei << QRect(11, 188, 236, 236);
    QTest::newRow("large re32r") << LargeFront << re32r << QRect(118, 283, 330, 330);
    QTest::newRow("function") << Function << imei << QRect(11, 11, 307, 307);
    QTest::newRow("ask") << Ask << imei << QRect(11, 307, 307, 307);
}

void TestLabelCompose::qrBoxes()
{
    QFETCH(Kind, kind);
    QFETCH(QString, text);
    QFETCH(QRect, box);
    const QImage label = compose(kind, 600, text);
    // The bounds are inclusive, since QRect::bottom() and right() are the last pixel inside. Any
    // grey or coloured pixel, for example from smoothing while scaling, fails the test.
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = label.pixel(x, y);
            if (p != qRgb(0, 0, 0) && p != qRgb(255, 255, 255))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(p, 8, 16)));
        }
    }
    // The box edge is the white quiet zone, the finder's corner module next to it dark.
    const int modules = LabelPrinter::qrImage(text).width();
    QCOMPARE(label.pixel(box.topLeft()), qRgb(255, 255, 255));
    const int corner = box.width() * 3 / (2 * modules);
    QCOMPARE(label.pixel(box.left() + corner, box.top() + corner), qRgb(0, 0, 0));
    // Checking the tool first means a missing zbarimg fails here with its name, not later as a
    // null decode result.
    QVERIFY(!Oracles::tool(QStringLiteral("zbarimg")).isEmpty());
    // The crop holds only the box, so a 40-pixel white border is added around it before decoding.
    // zbar ends each symbol's text with a newline, so an exact match also proves that one symbol
    // was found.
    QCOMPARE(Oracles::zbar(Oracles::cropWithBorder(label, box, 40)), text.toLatin1() + "\n");
}

void TestLabelCompose::transparentWhereNothingIsDrawn()
{
    // The label must stay fully transparent wherever nothing is drawn, so that it can be laid over
    // other content.
    const QImage small = compose(SmallFront, 600);
    // Right of the QR box, below the date block and in the bottom-right corner.
    for (const QPoint& p : {QPoint(684, 447), QPoint(260, 440), QPoint(0, 447)})
        QCOMPARE(qAlpha(small.pixel(p)), 0);
    const QImage function = compose(Function, 600);
    QCOMPARE(qAlpha(function.pixel(991, 329)), 0);
    // Comparing the whole pixel with 0 also requires zero colour channels, which is stricter than
    // the alpha checks above.
    QCOMPARE(function.pixel(0, 0), 0u);
}

void TestLabelCompose::noPictureForUnknownModels_data()
{
    QTest::addColumn<int>("model");
    // Models 9 and 16 are expected to have no picture, and -1 is passed straight through with no
    // default applied, unlike in compose.
    QTest::newRow("9") << 9;
    QTest::newRow("16") << 16;
    QTest::newRow("-1") << -1;
}

void TestLabelCompose::noPictureForUnknownModels()
{
    QFETCH(int, model);
    LabelPrinter printer(noPrinter);
    const QImage bare = printer.composeFrontLabel(imei, imei, 600, model, QString());
    // Model 1 has a picture, so the two labels should differ only in the top band.
    const QImage pictured = printer.composeFrontLabel(imei, imei, 600, 1, QString());
    QCOMPARE(bare.size(), QSize(685, 448));
    const QRect qr(11, 188, 236, 236);
    // The same QR code and texts; only the picture is missing.
    QCOMPARE(bare.copy(qr), pictured.copy(qr));
    int opaqueBare = 0, opaquePictured = 0;
    // Rows 0 to 129 hold the picture on a pictured label. The bare label must have no opaque pixel
    // there, and the pictured one more than 1000, so a nearly empty picture still fails.
    for (int y = 0; y < 130; ++y) {
        for (int x = 0; x < 685; ++x) {
            opaqueBare += qAlpha(bare.pixel(x, y)) != 0;
            opaquePictured += qAlpha(pictured.pixel(x, y)) != 0;
        }
    }
    QCOMPARE(opaqueBare, 0);
    QVERIFY(opaquePictured > 1000);
}

void TestLabelCompose::canTextChangesOnlyItsBox_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QRect>("canBox");  // empty: no CAN line
    // Models 0 and 13 share the same CAN box. Models 4 and 14 use boxes of the same size at
    // different places.
    QTest::newRow("small 0") << 0 << QRect(283, 82, 425, 47);
    QTest::newRow("small 13") << 13 << QRect(283, 82, 425, 47);
    QTest::newRow("large 4") << 4 << QRect(224, 118, 425, 59);
    QTest::newRow("large 14") << 14 << QRect(425, 94, 425, 59);
    QTest::newRow("small 1") << 1 << QRect();
    QTest::newRow("large 5") << 5 << QRect();
}

void TestLabelCompose::canTextChangesOnlyItsBox()
{
    QFETCH(int, model);
    QFETCH(QRect, canBox);
    LabelPrinter printer(noPrinter);
    const QImage without = printer.composeFrontLabel(imei, imei, 600, model, QString());
    // The CAN text ends with a newline, as the caller's text does in the print tests.
    const QImage with = printer.composeFrontLabel(imei, imei, 600, model, QStringLiteral("CAN: X03-0a-1f\n"));
    const QRect changed = differingArea(without, with);
    if (canBox.isEmpty()) {
        QVERIFY(changed.isEmpty());
        return;
    }
    QVERIFY(!changed.isEmpty());
    // contains() requires the bounding rect of every changed pixel to lie inside canBox; the
    // message prints that rect when it does not.
    QVERIFY2(canBox.contains(changed), qPrintable(QStringLiteral("changed %1,%2 %3x%4")
                                                      .arg(changed.x()).arg(changed.y())
                                                      .arg(changed.width()).arg(changed.height())));
}

void TestLabelCompose::texts_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("front");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("footer");
    const QDate march(2018, 3, 5), june(2018, 6, 14), july(2018, 7, 1);
    // The Russian rows run with no translator; the English rows load one. The front text has month
    // and year, and the body adds the day with no leading zero (5, 14, 1). Identity lines end in
    // \r\n, but the release line ends in \n.
    QTest::newRow("ru march") << false << march << QStringLiteral("Сделано в России\nМарт 2018")
                              << QStringLiteral("S\\N: 357911131517192\r\nICCID: 8970101234567890123\r\n"
                                                "Выпущено: 5 Март 2018\nСделано в России")
                              << QStringLiteral("Напряжение питания 12/24 В\r\nВыпущено: Март 2018\r\nСделано в России");
    QTest::newRow("ru june") << false << june << QStringLiteral("Сделано в России\nИюнь 2018")
                             << QStringLiteral("S\\N: 357911131517192\r\nICCID: 8970101234567890123\r\n"
                                               "Выпущено: 14 Июнь 2018\nСделано в России")
                             << QStringLiteral("Напряжение питания 12/24 В\r\nВыпущено: Июнь 2018\r\nСделано в России");
    QTest::newRow("en march") << true << march << QStringLiteral("Made in Russia\nMarch 2018")
                              << QStringLiteral("S\\N: 357911131517192\r\nICCID: 8970101234567890123\r\n"
                                                "Released: 5 March 2018\nMade in Russia")
                              << QStringLiteral("Supply voltage 12/24 V\r\nReleased: March 2018\r\nMade in Russia");
    QTest::newRow("en june") << true << june << QStringLiteral("Made in Russia\nJune 2018")
                             << QStringLiteral("S\\N: 357911131517192\r\nICCID: 8970101234567890123\r\n"
                                               "Released: 14 June 2018\nMade in Russia")
                             << QStringLiteral("Supply voltage 12/24 V\r\nReleased: June 2018\r\nMade in Russia");
    QTest::newRow("en july") << true << july << QStringLiteral("Made in Russia\nJuly 2018")
                             << QStringLiteral("S\\N: 357911131517192\r\nICCID: 8970101234567890123\r\n"
                                               "Released: 1 July 2018\nMade in Russia")
                             << QStringLiteral("Supply voltage 12/24 V\r\nReleased: July 2018\r\nMade in Russia");
}

void TestLabelCompose::texts()
{
    QFETCH(bool, english);
    QFETCH(QDate, date);
    QFETCH(QString, front);
    QFETCH(QString, body);
    QFETCH(QString, footer);
    // The translator lives only for one data row, and destroying a QTranslator uninstalls it, so
    // the Russian rows never see an English translator left from an earlier row.
    QTranslator translator;
    if (english) {
        // The compiled translation is read from the resource system, so it must be built into the
        // test binary.
        QVERIFY(translator.load(QStringLiteral(":/QtLanguage_en.qm")));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    QCOMPARE(LabelPrinter::frontDateText(date), front);
    QCOMPARE(LabelPrinter::functionBodyText(imei, iccid, date), body);
    QCOMPARE(LabelPrinter::askFooterText(date), footer);
    QCOMPARE(LabelPrinter::frontImeiText(imei), QStringLiteral("IMEI: 357911131517192"));
    QCOMPARE(LabelPrinter::askTitleText(), english ? QStringLiteral("Block ACK") : QStringLiteral("Блок АСК"));
    // The function-label title is expected in Russian even in the English rows.
    QCOMPARE(LabelPrinter::functionTitleText(), QStringLiteral("Блок функций А-6150"));
    // An invalid date gives an empty month name rather than a placeholder.
    QCOMPARE(LabelPrinter::monthName(QDate()), QString());
}

void TestLabelCompose::placeholdersInArgumentsStayLiteral()
{
    const QDate march(2018, 3, 5);
    // Arguments that contain %1 or %2 must reach the output unchanged, so a later substitution
    // step must not treat them as placeholders. Here 35%2 and 89%1 appear verbatim.
    QCOMPARE(LabelPrinter::functionBodyText(QStringLiteral("35%2"), QStringLiteral("89%1"), march),
             QStringLiteral("S\\N: 35%2\r\nICCID: 89%1\r\nВыпущено: 5 Март 2018\nСделано в России"));
    QCOMPARE(LabelPrinter::askIdentityText(QStringLiteral("%2%1"), QStringLiteral("x")),
             QStringLiteral("S\\N: %2%1\r\nICCID: x"));
    QCOMPARE(LabelPrinter::frontImeiText(QStringLiteral("%1")), QStringLiteral("IMEI: %1"));
}

void TestLabelCompose::failedQrGivesNullImage_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("qr");
    QTest::newRow("front empty") << SmallFront << QString();
    // 2400 bytes is expected to be too long to encode at the level the labels use, while an empty
    // text fails as well.
    QTest::newRow("front too long") << SmallFront << QString(2400, QLatin1Char('a'));
    QTest::newRow("function too long") << Function << QString(2400, QLatin1Char('a'));
    QTest::newRow("ask empty") << Ask << QString();
}

void TestLabelCompose::failedQrGivesNullImage()
{
    QFETCH(Kind, kind);
    QFETCH(QString, qr);
    // LogCapture collects the messages logged while it lives. Each critical text and each category
    // is checked below.
    LogCapture log;
    QVERIFY(compose(kind, 600, qr).isNull());
    // The encoding failure must be logged, and the finish message must not be, so composition
    // stops at the failed QR step.
    QVERIFY(log.criticals.contains(QStringLiteral("Can't encode QR code")));
    QVERIFY(!log.criticals.contains(QStringLiteral("Composing finished")));
    // Function and Ask labels both log the varno start message; only the front label logs the
    // DevEUI one, with the IMEI as its value.
    const QString start = kind == SmallFront ? QStringLiteral("Composing front label for DevEUI: \"%1\" ...")
                                             : QStringLiteral("Composing varno front label for IMEI: \"%1\" ...");
    QCOMPARE(log.criticals.value(0), start.arg(imei));
    // The non-empty check keeps the loop below from passing when nothing was logged.
    QVERIFY(!log.categories.isEmpty());
    for (const QString &category : log.categories)
        QCOMPARE(category, QStringLiteral("kelm.labels"));
}

void TestLabelCompose::pictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // Model numbers 0 to 15 are probed. A model without a front picture returns an empty name and
    // gets no row, and the picture's path becomes the row name.
    for (int model = 0; model < 16; ++model) {
        const QString name = LabelPrinter::frontPicture(model);
        if (name.isEmpty())
            continue;
        QTest::newRow(qPrintable(name)) << name << (LabelPrinter::isLargeFrontLabel(model) ? QSize(1814, 1058)
                                                                                            : QSize(1134, 756));
    }
    // The mark picture is checked along with the front pictures.
    QTest::newRow("mark") << QStringLiteral(":/labels/rst2.png") << QSize(394, 187);
}

void TestLabelCompose::pictures()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QImage picture(name);
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), size);
    // The pictures must carry alpha and have transparent corners, so pasting one leaves the label
    // transparent there.
    QVERIFY(picture.hasAlphaChannel());
    const int w = size.width() - 1, h = size.height() - 1;
    for (const QPoint& p : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)})
        QCOMPARE(qAlpha(picture.pixel(p)), 0);
}

void TestLabelCompose::screenDpiDoesNotChangeLabels()
{
    // QT_FONT_DPI is read from the environment, which only a fresh process picks up, so each DPI
    // runs the label tool as its own process. The offscreen platform lets it run without a
    // display.
    QTemporaryDir dir;
    QImage images[2];
    const char* dpis[2] = {"96", "144"};
    for (int i = 0; i < 2; ++i) {
        const QString file = dir.filePath(QStringLiteral("label-%1.png").arg(i));
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_FONT_DPI"), QString::fromLatin1(dpis[i]));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        tool.setProcessEnvironment(env);
        // The tool is asked for a front label with a CAN list, writing a PNG to the temporary
        // directory.
        tool.start(QStringLiteral(LABEL_TOOL), {QStringLiteral("front"), file, QStringLiteral("--can"),
                                                QStringLiteral("3,10,31")});
        // Sixty seconds at most; a hang fails the test instead of blocking it.
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        // Both images are converted to one format before comparing, because QImage equality also
        // depends on the format the PNG loads in.
        images[i] = QImage(file).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(images[i].size(), QSize(685, 448));
    }
    // Pixel-exact equality: the font DPI must not change any pixel of the label.
    QVERIFY(images[0] == images[1]);
}

QTEST_MAIN(TestLabelCompose)
#include "tst_labelcompose.moc"
