// choose_canupd_dialog: asks whether to upgrade the CAN processor's version
// or only to update its firmware.
#pragma once

#include <QDialog>

class choose_canupd_dialog : public QDialog {
    Q_OBJECT
public:
    explicit choose_canupd_dialog(QWidget* parent = nullptr);
};
