/*
 * Offers two CAN processor update choices in a fixed-size dialog, and its result tells them apart:
 * the first button accepts, the second rejects.
 */
#include "choose_canupd_dialog.h"

#include <QPushButton>
#include <QVBoxLayout>

choose_canupd_dialog::choose_canupd_dialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Варианты обновления"));
    auto* layout = new QVBoxLayout(this);
    auto* upgrade = new QPushButton(tr("Поднять версию ПО CAN-процессора"), this);
    auto* update = new QPushButton(tr("Обновить ПО CAN-процессора"), this);
    layout->addWidget(upgrade);
    layout->addWidget(update);
    connect(upgrade, &QPushButton::clicked, this, &QDialog::accept);
    // Closing the window also rejects, so it reads the same as choosing the plain update.
    connect(update, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    setFixedSize(size());
}
