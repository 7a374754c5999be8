// LabelPrinter: composes a terminal's label images (picture, QR code, IMEI,
// date) and sends each one to the label printer as a print job of its own.
#pragma once

#include "labelprintersettings_t.h"

#include <QDate>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>

class QPrinter;

class LabelPrinter : public QObject {
    Q_OBJECT
public:
    // Gets each job's printer before it is painted on; tests send the jobs
    // to PDF files this way. Production sets none.
    using OutputHook = std::function<void(QPrinter&)>;

    explicit LabelPrinter(const LabelPrinterSettings_t& settings, QObject* parent = nullptr);

    // Null images when the QR text cannot be encoded.
    QImage composeFrontLabel(QString imei, QString qrText, int dpi, int modelIndex, QString canText);
    QImage composeVarnoFunctionLabel(QString imei, QString iccid, QString qrText, int dpi);
    QImage composeVarnoAskLabel(QString imei, QString iccid, QString qrText, int dpi);

    // One job each; false when nothing was printed.
    bool printFrontLabel(QString imei, QString qrText, int dpi, int modelIndex, QString canText);
    bool printVarnoFunctionLabel(QString imei, QString iccid, QString qrText, int dpi);
    bool printVarnoAskLabel(QString imei, QString iccid, QString qrText, int dpi);
    static bool printImage(const LabelPrinterSettings_t& settings, const QImage& image);

    static void setOutputHook(OutputHook hook);

    // The label texts for a date of composition.
    static QString monthName(const QDate& date);
    static QString frontDateText(const QDate& date);
    static QString frontImeiText(const QString& imei);
    static QString functionTitleText();
    static QString functionBodyText(const QString& imei, const QString& iccid, const QDate& date);
    static QString askTitleText();
    static QString askIdentityText(const QString& imei, const QString& iccid);
    static QString askFooterText(const QDate& date);

    // Layout of the front label by model index.
    static bool isLargeFrontLabel(int modelIndex);
    static QString frontPicture(int modelIndex);
    struct FrontBoxes {
        QRect qr;
        QRect imei;
        QRect date;
        QRect can;  // empty where the model has no CAN line
        int dateFont;
        int imeiFont;
        QSize label;
    };
    static FrontBoxes frontBoxes(int modelIndex, int dpi);

    // The QR code as a 1-bit image with a one-module white border; null
    // when the text cannot be encoded.
    static QImage qrImage(const QString& text);

private:
    LabelPrinterSettings_t m_settings;
};
