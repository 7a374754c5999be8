// The outside programs the label tests check against (zbarimg, pdfinfo,
// pdftoppm), run as black boxes; a missing one fails the test.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QSizeF>
#include <QImage>
#include <QString>
#include <QStringList>

class QrEncoder;

namespace Oracles {
// Full path of the program, or empty after a failed check naming it.
QString tool(const QString& name);
// Runs a program; stdout, or a null array when it could not run or failed.
QByteArray run(const QString& name, const QStringList& args, int* exitCode = nullptr);
// Black on white, scale pixels a module, border modules of white around.
QImage symbolImage(const QrEncoder& qr, int scale, int border);
// What zbarimg --raw reads from the image (each symbol's text, newline
// after each), or a null array when it read nothing.
QByteArray zbar(const QImage& image);
// The image's area pasted onto white with a white border around it.
QImage cropWithBorder(const QImage& image, const QRect& area, int border);
} // namespace Oracles

namespace Oracles {
// Page size of a PDF in millimetres, from pdfinfo; invalid when unread.
QSizeF pdfPageSizeMm(const QString& pdf);
// Number of pages, from pdfinfo; -1 when unread.
int pdfPages(const QString& pdf);
// The first page rendered by pdftoppm at the resolution; null when unread.
QImage renderPdf(const QString& pdf, int dpi);
// Bounding box of the pixels darker than mid-grey; empty when none.
QRect darkArea(const QImage& image);
} // namespace Oracles
