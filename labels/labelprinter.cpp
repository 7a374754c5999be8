/*
 * Lays out product labels as transparent ARGB images sized in millimetres at a given dpi, then
 * sends them to a named printer. Each compose method turns millimetre boxes into pixels through
 * Scale and may draw a background picture. It always draws a QR code from qrImage and text blocks
 * built by the translated text helpers. It returns a null image when the QR code cannot be
 * encoded. The print methods pass that image to printImage, which refuses a null image, sets up a
 * QPrinter from the settings, lets the shared output hook adjust it, and scales the image onto the
 * page with its aspect ratio kept.
 */
#include "labelprinter.h"

#include "labelslog.h"
#include "qrencoder.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QtGlobal>

#include <memory>

namespace {

// A function-local static, so one hook is shared by every LabelPrinter and is created on first
// use; an empty hook is skipped by printImage.
LabelPrinter::OutputHook& outputHook()
{
    static LabelPrinter::OutputHook hook;
    return hook;
}

// k is pixels per millimetre. At 300 dpi k is about 11.81, so 48 mm gives 566.9, truncated to 566
// pixels.
struct Scale {
    double k;
    explicit Scale(int dpi) : k(dpi / 25.4) {}
    int operator()(double mm) const { return int(mm * k); }
    QRect box(double x, double y, double w, double h) const { return QRect((*this)(x), (*this)(y), (*this)(w), (*this)(h)); }
    // The point size is the millimetre size converted to pixels at this dpi.
    QFont font(double f) const { return QFont(QStringLiteral("Arial"), (*this)(f)); }
};

// Point sizes must not grow with the PC's screen: the label is laid out at 96 dpi.
QImage newLabel(const QSize& size)
{
    // The image is filled with all-zero pixels, so the label starts fully transparent.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(0);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

void drawText(QPainter& painter, const QRect& box, const QString& text)
{
    // The text builders mix "\r\n" and "\n"; after this each line break is a single "\n" for
    // drawText.
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    painter.drawText(box, Qt::AlignLeft, lines);
}

QString quoted(const QString& imei)
{
    // Only used in log messages, which show the identifier in quotes followed by an ellipsis.
    return QStringLiteral("\"%1\" ...").arg(imei);
}

} // namespace

LabelPrinter::LabelPrinter(const LabelPrinterSettings_t& settings, QObject* parent)
    : QObject(parent), m_settings(settings)
{
}

void LabelPrinter::setOutputHook(OutputHook hook)
{
    outputHook() = std::move(hook);
}

QString LabelPrinter::monthName(const QDate& date)
{
    // QDate::month() is 0 for an invalid date, which falls to the empty default.
    switch (date.month()) {
    case 1: return tr("Январь");
    case 2: return tr("Февраль");
    case 3: return tr("Март");
    case 4: return tr("Апрель");
    case 5: return tr("Май");
    case 6: return tr("Июнь");
    case 7: return tr("Июль");
    case 8: return tr("Август");
    case 9: return tr("Сентябрь");
    case 10: return tr("Октябрь");
    case 11: return tr("Ноябрь");
    case 12: return tr("Декабрь");
    default: return QString();
    }
}

QString LabelPrinter::frontDateText(const QDate& date)
{
    // Two lines: the translated origin text, then the month name and the year.
    return (tr("Сделано в России") + QStringLiteral("\n%1 %2")).arg(monthName(date), QString::number(date.year()));
}

QString LabelPrinter::frontImeiText(const QString& imei)
{
    return (tr("IMEI") + QStringLiteral(": %1")).arg(imei);
}

QString LabelPrinter::functionTitleText()
{
    return tr("Блок функций А-6150");
}

QString LabelPrinter::functionBodyText(const QString& imei, const QString& iccid, const QDate& date)
{
    const QString pattern = QStringLiteral("S\\N: %1\r\nICCID: %2\r\n") + tr("Выпущено") + QStringLiteral(": %3 %4 %5\n")
                            + tr("Сделано в России");
    // The five arguments fill %1 to %5 in order: imei, iccid, day, month name and year.
    return pattern.arg(imei, iccid, QString::number(date.day()), monthName(date), QString::number(date.year()));
}

QString LabelPrinter::askTitleText()
{
    return tr("Блок АСК");
}

QString LabelPrinter::askIdentityText(const QString& imei, const QString& iccid)
{
    return QStringLiteral("S\\N: %1\r\nICCID: %2").arg(imei, iccid);
}

QString LabelPrinter::askFooterText(const QDate& date)
{
    const QString pattern = tr("Напряжение питания 12/24 В") + QStringLiteral("\r\n") + tr("Выпущено")
                            + QStringLiteral(": %1 %2\r\n") + tr("Сделано в России");
    return pattern.arg(monthName(date), QString::number(date.year()));
}

bool LabelPrinter::isLargeFrontLabel(int modelIndex)
{
    // These indexes use the 48 by 29 mm layout in frontBoxes; all others use 29 by 19 mm.
    return modelIndex == 4 || modelIndex == 5 || modelIndex == 6 || modelIndex == 8 || modelIndex == 14;
}

QString LabelPrinter::frontPicture(int modelIndex)
{
    static const char* const pictures[16] = {
        "ZK-24", "ZK-23", "ZK-22", "ZK-21", "ZK-25", "ZK-25K", "ZK-32K_LTE", "ZK-31",
        "ZK-32", nullptr, "DUMEK-E", "DUMEK-E2", "DUMEK-E3", "DUMEK-E4", "DUMEK-E5", "DUMEK-L"};
    // Index 9 has no picture, and indexes outside 0 to 15 are rejected before the table is read;
    // both give an empty name.
    if (modelIndex < 0 || modelIndex >= 16 || !pictures[modelIndex])
        return QString();
    // An index such as 0 gives a Qt resource path under :/labels/ ending in .png.
    return QStringLiteral(":/labels/%1.png").arg(QLatin1String(pictures[modelIndex]));
}

LabelPrinter::FrontBoxes LabelPrinter::frontBoxes(int modelIndex, int dpi)
{
    const Scale s(dpi);
    FrontBoxes b;
    if (isLargeFrontLabel(modelIndex)) {
        b.label = QSize(s(48), s(29));
        b.qr = s.box(5, 12, 14, 14);
        b.imei = s.box(1, 8, 46, 4);
        b.date = s.box(24, 22, 23, 5);
        // Only indexes 4 and 14 of the large layout, and 0 and 13 of the small one, get a box for
        // the extra text line. Elsewhere can stays an empty QRect and composeFrontLabel draws no
        // canText.
        if (modelIndex == 4)
            b.can = s.box(9.5, 5, 18, 2.5);
        else if (modelIndex == 14)
            b.can = s.box(18, 4, 18, 2.5);
        b.dateFont = s(1.5);
        b.imeiFont = s(2.5);
    } else {
        b.label = QSize(s(29), s(19));
        b.qr = s.box(0.5, 8, 10, 10);
        b.imei = s.box(0.8, 5.5, 28, 3);
        b.date = s.box(11.5, 15, 17, 3);
        if (modelIndex == 0 || modelIndex == 13)
            b.can = s.box(12, 3.5, 18, 2);
        b.dateFont = s(1.1);
        b.imeiFont = s(1.8);
    }
    return b;
}

QImage LabelPrinter::qrImage(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    auto qr = std::make_unique<QrEncoder>();
    // The text is passed as local 8-bit bytes; a failed encode gives a null image, which each
    // compose method treats as fatal.
    if (!qr->encode(1, 0, true, -1, reinterpret_cast<const uint8_t*>(bytes.constData()), 0))
        return QImage();
    const int n = qr->symbolSize;
    // One module of white border on each side; each module is a single pixel, and the painter
    // scales it into its box.
    QImage image(n + 2, n + 2, QImage::Format_Mono);
    image.setColorCount(2);
    image.setColor(0, qRgb(0, 0, 0));
    image.setColor(1, qRgb(255, 255, 255));
    // Colour index 1 is white and index 0 is black, so filling with 1 clears the symbol; dark
    // modules are then set to 0, shifted by the border.
    image.fill(1);
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            if (qr->modules[x][y])
                image.setPixel(x + 1, y + 1, 0);
        }
    }
    return image;
}

QImage LabelPrinter::composeFrontLabel(QString imei, QString qrText, int dpi, int modelIndex, QString canText)
{
    qCCritical(lcLabels, "Composing front label for DevEUI: %s", qPrintable(quoted(imei)));
    const FrontBoxes b = frontBoxes(modelIndex, dpi);
    // The picture, if its resource loads, is stretched over the whole label before anything else,
    // so it lies underneath the QR code and the text.
    QImage label = newLabel(b.label);
    const QString pictureName = frontPicture(modelIndex);
    const QImage picture = pictureName.isEmpty() ? QImage() : QImage(pictureName);

    QPainter painter(&label);
    if (!picture.isNull())
        painter.drawImage(label.rect(), picture, picture.rect());
    const QImage qr = qrImage(qrText);
    // Returning here drops whatever was already painted; the painter is closed when it goes out of
    // scope.
    if (qr.isNull()) {
        qCCritical(lcLabels, "Can't encode QR code");
        return QImage();
    }
    painter.drawImage(b.qr, qr, qr.rect());
    // The date and the extra line share the date font; the IMEI line is drawn last in its own
    // larger font.
    painter.setFont(QFont(QStringLiteral("Arial"), b.dateFont));
    drawText(painter, b.date, frontDateText(QDate::currentDate()));
    if (!b.can.isEmpty())
        drawText(painter, b.can, canText);
    painter.setFont(QFont(QStringLiteral("Arial"), b.imeiFont));
    drawText(painter, b.imei, frontImeiText(imei));
    painter.end();
    qCCritical(lcLabels, "Composing finished");
    return label;
}

QImage LabelPrinter::composeVarnoFunctionLabel(QString imei, QString iccid, QString qrText, int dpi)
{
    qCCritical(lcLabels, "Composing varno front label for IMEI: %s", qPrintable(quoted(imei)));
    const Scale s(dpi);
    // 42 by 14 mm: QR code on the left, title and body text to its right from 14 mm on.
    QImage label = newLabel(QSize(s(42), s(14)));
    QPainter painter(&label);
    const QImage qr = qrImage(qrText);
    if (qr.isNull()) {
        qCCritical(lcLabels, "Can't encode QR code");
        return QImage();
    }
    painter.drawImage(QRect(s(0.5), s(0.5), s(13), s(13)), qr, qr.rect());
    painter.setFont(s.font(2));
    drawText(painter, s.box(14, 0.5, 28, 3), functionTitleText());
    painter.setFont(s.font(1.5));
    drawText(painter, s.box(14, 4, 28, 9.5), functionBodyText(imei, iccid, QDate::currentDate()));
    painter.end();
    qCCritical(lcLabels, "Composing finished");
    return label;
}

QImage LabelPrinter::composeVarnoAskLabel(QString imei, QString iccid, QString qrText, int dpi)
{
    qCCritical(lcLabels, "Composing varno front label for IMEI: %s", qPrintable(quoted(imei)));
    const Scale s(dpi);
    QImage label = newLabel(QSize(s(42), s(28)));
    // The mark is drawn at its own pixel size, not scaled to the dpi, with its top left corner
    // 14.2 mm across and 19.5 mm down.
    const QImage mark(tr(":/labels/rst2.png"));
    QPainter painter(&label);
    if (!mark.isNull())
        painter.drawImage(QPoint(s(14.2), s(19.5)), mark);
    const QImage qr = qrImage(qrText);
    if (qr.isNull()) {
        qCCritical(lcLabels, "Can't encode QR code");
        return QImage();
    }
    painter.drawImage(QRect(s(0.5), s(13), s(13), s(13)), qr, qr.rect());
    painter.setFont(s.font(3.5));
    drawText(painter, s.box(0.5, 0.5, 28, 5), askTitleText());
    painter.setFont(s.font(2.2));
    drawText(painter, s.box(0.5, 5.5, 40, 9.5), askIdentityText(imei, iccid));
    painter.setFont(s.font(1.5));
    drawText(painter, s.box(14, 12, 28, 9.5), askFooterText(QDate::currentDate()));
    painter.end();
    qCCritical(lcLabels, "Composing finished");
    return label;
}

bool LabelPrinter::printFrontLabel(QString imei, QString qrText, int dpi, int modelIndex, QString canText)
{
    // A compose failure returns a null image, which printImage turns into false.
    const QImage image = composeFrontLabel(imei, qrText, dpi, modelIndex, canText);
    return printImage(m_settings, image);
}

bool LabelPrinter::printVarnoFunctionLabel(QString imei, QString iccid, QString qrText, int dpi)
{
    const QImage image = composeVarnoFunctionLabel(imei, iccid, qrText, dpi);
    return printImage(m_settings, image);
}

bool LabelPrinter::printVarnoAskLabel(QString imei, QString iccid, QString qrText, int dpi)
{
    const QImage image = composeVarnoAskLabel(imei, iccid, qrText, dpi);
    return printImage(m_settings, image);
}

bool LabelPrinter::printImage(const LabelPrinterSettings_t& settings, const QImage& image)
{
    // A blank page would pass for a printed label.
    if (image.isNull()) {
        qCCritical(lcLabels, "No label image to print");
        return false;
    }
    // The page is set to exactly the configured size in millimetres, without snapping to a
    // standard size, with full-page painting and the configured margins.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPrinterName(settings.printerName);
    printer.setPageSize(QPageSize(settings.pageSize, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    printer.setFullPage(true);
    printer.setPageMargins(
        QMarginsF(settings.leftMargin, settings.topMargin, settings.rightMargin, settings.bottomMargin),
        QPageLayout::Millimeter);
    // Runs after all settings are applied and before the printer is checked or opened, so the hook
    // sees and may change the final setup.
    if (outputHook())
        outputHook()(printer);

    // The image is fitted to the paintable rectangle in device pixels while its aspect ratio is
    // kept.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QSize scaled = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    QPainter painter;
    if (!printer.isValid() || !painter.begin(&printer)) {
        qCCritical(lcLabels, "The printer \"%s\" could not be opened", qPrintable(settings.printerName));
        return false;
    }
    painter.resetTransform();
    // Viewport and window map image pixel coordinates onto the scaled rectangle, so drawing at 0,0
    // fills it whatever the image and printer resolutions are.
    painter.setViewport(QRect(page.topLeft(), scaled));
    painter.setWindow(image.rect());
    painter.drawImage(0, 0, image);
    // The result of end() reports whether painting, and so the print job, finished.
    return painter.end();
}
