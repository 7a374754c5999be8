// label-tool: composes one label as the program would and writes it as a
// PNG, or prints it through the label printer into a PDF file, for a person
// to look at and for the tests that run it as a child.
//
//   label-tool front|function|ask OUTPUT.png|OUTPUT.pdf [--model N] [--imei T]
//              [--iccid T] [--qr T] [--can B11,B12,B13] [--dpi N] [--english]
#include "labelprinter.h"
#include "mainwindow.h"
#include "tcanstate.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QPrinter>
#include <QTextStream>
#include <QTranslator>

#include <cstring>

int main(int argc, char** argv)
{
    // A QGuiApplication is needed because composing labels paints text and images.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("kind"), QStringLiteral("front, function or ask"));
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("a .png or .pdf file"));
    // Options with a default (model, imei, iccid, dpi) always yield a value, while qr and can do
    // so only when given.
    const QCommandLineOption model(QStringLiteral("model"), QStringLiteral("front label model index"),
                                   QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption imei(QStringLiteral("imei"), QStringLiteral("IMEI"), QStringLiteral("T"),
                                  QStringLiteral("357911131517192"));
    const QCommandLineOption iccid(QStringLiteral("iccid"), QStringLiteral("ICCID"), QStringLiteral("T"),
                                   QStringLiteral("8970101234567890123"));
    const QCommandLineOption qr(QStringLiteral("qr"), QStringLiteral("QR text (default: the IMEI)"),
                                QStringLiteral("T"));
    const QCommandLineOption can(QStringLiteral("can"), QStringLiteral("CAN processor bytes 11,12,13"),
                                 QStringLiteral("B11,B12,B13"));
    const QCommandLineOption dpi(QStringLiteral("dpi"), QStringLiteral("resolution"), QStringLiteral("N"),
                                 QStringLiteral("600"));
    const QCommandLineOption english(QStringLiteral("english"), QStringLiteral("English catalogue"));
    parser.addOptions({model, imei, iccid, qr, can, dpi, english});
    // process handles --help and unknown options itself, exiting before the checks below.
    parser.process(app);
    QTextStream err(stderr);
    const QStringList args = parser.positionalArguments();
    // Exit code 2 means bad usage, and 1 means a label that could not be composed or written.
    if (args.size() != 2) {
        err << "label-tool: kind and output file expected\n";
        return 2;
    }
    const QString kind = args[0];
    const QString output = args[1];

    QTranslator translator;
    // The English catalogue comes from the embedded resource, and it is installed only when
    // --english is given and the catalogue loads.
    if (parser.isSet(english) && translator.load(QStringLiteral(":/QtLanguage_en.qm")))
        app.installTranslator(&translator);

    QString canText;
    // The CAN line is built from a zeroed boot record with bytes 11, 12 and 13 taken from the
    // list. Missing values stay 0, extra ones are ignored, and a non-number gives 0. So "--can
    // 1,2" sets bytes 11 and 12 only.
    if (parser.isSet(can)) {
        const QStringList bytes = parser.value(can).split(QLatin1Char(','));
        TCan_boot_inf boot;
        std::memset(&boot, 0, sizeof boot);
        for (int i = 0; i < 3 && i < bytes.size(); ++i)
            boot.data[11 + i] = uint8_t(bytes[i].toUInt());
        canText = MainWindow::labelCanLine(boot);
    }
    // Without --qr, the QR text is the IMEI, which is the default IMEI if none is given.
    const QString qrText = parser.isSet(qr) ? parser.value(qr) : parser.value(imei);
    const int modelIndex = parser.value(model).toInt();

    LabelPrinterSettings_t settings;
    QImage image;
    LabelPrinter printer(settings);
    // Each kind composes its image and picks the page size that is later passed to printImage.
    // Front labels take the larger size only for models that isLargeFrontLabel accepts.
    if (kind == QLatin1String("front")) {
        image = printer.composeFrontLabel(parser.value(imei), qrText, parser.value(dpi).toInt(), modelIndex, canText);
        settings.pageSize = LabelPrinter::isLargeFrontLabel(modelIndex) ? QSizeF(48, 29) : QSizeF(29, 19);
    } else if (kind == QLatin1String("function")) {
        image = printer.composeVarnoFunctionLabel(parser.value(imei), parser.value(iccid), qrText,
                                                  parser.value(dpi).toInt());
        settings.pageSize = QSizeF(41, 19);
    } else if (kind == QLatin1String("ask")) {
        image = printer.composeVarnoAskLabel(parser.value(imei), parser.value(iccid), qrText,
                                             parser.value(dpi).toInt());
        settings.pageSize = QSizeF(29, 19);
    } else {
        err << "label-tool: unknown kind " << kind << '\n';
        return 2;
    }
    // A null image means composing failed, and nothing is written.
    if (image.isNull()) {
        err << "label-tool: the label could not be composed\n";
        return 1;
    }
    // A name ending in .pdf, in any letter case, routes the print job into that file through the
    // output hook. Any other name is saved by QImage, which picks the format from the suffix.
    if (output.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        LabelPrinter::setOutputHook([output](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(output);
        });
        return LabelPrinter::printImage(settings, image) ? 0 : 1;
    }
    return image.save(output) ? 0 : 1;
}
