/*
 * Runs external command-line tools as independent checks on labels: a barcode reader for a QR
 * symbol drawn from an encoder's module grid, and PDF tools that report page count and size or
 * render a page to an image. run is the single gate to these tools: it finds the executable,
 * bounds its runtime and returns its standard output. A failure gives a null array, while a
 * successful run that printed nothing gives an empty non-null one. darkArea and cropWithBorder let
 * a test locate printed content in a rendered page and pad it with white before decoding.
 */
#include "oracles.h"

#include "qrencoder.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace Oracles {

QString tool(const QString& name)
{
    const QString path = QStandardPaths::findExecutable(name);
    // A missing tool is logged as critical and returned as an empty path, which run turns into a
    // failure.
    if (path.isEmpty())
        qCritical("Test oracle %s is not installed (scripts/deps.sh installs it)", qPrintable(name));
    return path;
}

QByteArray run(const QString& name, const QStringList& args, int* exitCode)
{
    const QString path = tool(name);
    if (path.isEmpty())
        return QByteArray();
    QProcess process;
    process.start(path, args);
    // A run longer than 60 s is killed and reaped before giving up.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return QByteArray();
    }
    // When given an exitCode pointer, the caller receives the code, and a nonzero exit still
    // returns the output. Without the pointer, a nonzero exit counts as failure. A crash fails
    // either way.
    if (exitCode)
        *exitCode = process.exitCode();
    if (process.exitStatus() != QProcess::NormalExit || (process.exitCode() != 0 && !exitCode))
        return QByteArray();
    QByteArray out = process.readAllStandardOutput();
    // Empty output becomes a non-null empty array, so callers can tell "ran and printed nothing"
    // apart from the null of a failure.
    if (out.isNull())
        out = QByteArray("");
    return out;
}

QImage symbolImage(const QrEncoder& qr, int scale, int border)
{
    // The border is counted in modules on each side. For example, 21 modules with border 4 and
    // scale 3 give a square of (21 + 8) * 3 = 87 pixels.
    const int side = (qr.symbolSize + 2 * border) * scale;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int x = 0; x < qr.symbolSize; ++x) {
        for (int y = 0; y < qr.symbolSize; ++y) {
            // modules is indexed column first, as [x][y].
            if (qr.modules[x][y])
                painter.fillRect((x + border) * scale, (y + border) * scale, scale, scale, Qt::black);
        }
    }
    return image;
}

QByteArray zbar(const QImage& image)
{
    // The temporary directory and the PNG in it are deleted when this function returns, after
    // zbarimg has read the file.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("symbol.png"));
    if (!image.save(file))
        return QByteArray();
    int code = -1;
    const QByteArray out = run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file}, &code);
    // A nonzero exit and an empty decode both count as no symbol found.
    if (code != 0 || out.isEmpty())
        return QByteArray();
    return out;
}

QImage cropWithBorder(const QImage& image, const QRect& area, int border)
{
    // The area is copied out and pasted onto white, leaving border pixels of white on every side.
    QImage out(area.width() + 2 * border, area.height() + 2 * border, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(QPoint(border, border), image.copy(area));
    return out;
}

} // namespace Oracles

namespace Oracles {

namespace {
QString pdfInfoField(const QString& pdf, const QString& field)
{
    // Each call runs the tool anew. A field matches at the start of a line as "Field:", and the
    // rest of that line is trimmed.
    const QByteArray out = run(QStringLiteral("pdfinfo"), {pdf});
    for (const QByteArray& line : out.split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (text.startsWith(field + QLatin1Char(':')))
            return text.mid(field.size() + 1).trimmed();
    }
    return QString();
}
} // namespace

QSizeF pdfPageSizeMm(const QString& pdf)
{
    // "82.2 x 53.86 pts"
    const QStringList parts = pdfInfoField(pdf, QStringLiteral("Page size")).split(QLatin1Char(' '));
    // parts[1] is the "x". Points convert at 25.4 / 72 mm each, so 82.2 x 53.86 pts gives about
    // 29.0 x 19.0 mm. Fewer than three parts give an empty size.
    if (parts.size() < 3)
        return QSizeF();
    return QSizeF(parts[0].toDouble() * 25.4 / 72, parts[2].toDouble() * 25.4 / 72);
}

int pdfPages(const QString& pdf)
{
    bool ok = false;
    const int pages = pdfInfoField(pdf, QStringLiteral("Pages")).toInt(&ok);
    // Returns -1 when the field is missing or is not a number.
    return ok ? pages : -1;
}

QImage renderPdf(const QString& pdf, int dpi)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    int code = -1;
    // -singlefile makes the tool write base + ".png", with no page number in the name.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base},
        &code);
    if (code != 0)
        return QImage();
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

QRect darkArea(const QImage& image)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        // Lines are read as QRgb, so the image must use 32 bits per pixel, as the RGB32 result of
        // renderPdf does.
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x) {
            // A pixel counts as dark below gray 128. Each row's span from its first to its last
            // dark pixel is united into the box, which stays null for an image with no dark
            // pixels.
            if (qGray(line[x]) < 128) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first >= 0)
            area |= QRect(first, y, last - first + 1, 1);
    }
    return area;
}

} // namespace Oracles
