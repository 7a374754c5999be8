// The outside programs the label tests check against (zbarimg, pdfinfo,
// pdftoppm), run as black boxes; a missing one fails the test.
#pragma once

#include <QByteArray>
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
