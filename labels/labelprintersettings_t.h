// LabelPrinterSettings_t: the label printer chosen in the print dialog and
// the page it prints on, kept by the main window for the whole run.
#pragma once

#include <QSizeF>
#include <QString>

struct LabelPrinterSettings_t {
    QSizeF pageSize{-1, -1};  // millimetres; (-1, -1) until a printer is chosen
    double topMargin = 0;
    double bottomMargin = 0;
    double leftMargin = 0;
    double rightMargin = 0;
    QString printerName;
};
