/*
 * Lets the user set how many state parameters may be requested at once. getSettings() loads the
 * value and maximum into the spin box, and the button sends both back through setSettings and
 * hides the window.
 */
#include "settngsconfiguratorwidget.h"

#include "ui_settngsconfiguratorwidget.h"

SettngsConfiguratorWidget::SettngsConfiguratorWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::SettngsConfiguratorWidget)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    // The initial range is 1 to 30; getSettings() replaces only the maximum, so the minimum stays
    // 1.
    ui->paramNumberSpnBx->setRange(1, 30);
}

SettngsConfiguratorWidget::~SettngsConfiguratorWidget()
{
    delete ui;
}

void SettngsConfiguratorWidget::retranslateUi()
{
    ui->retranslateUi(this);
}

void SettngsConfiguratorWidget::getSettings(ConfiguratorSettings_t value)
{
    // The maximum first, so that a value above the old maximum is kept.
    ui->paramNumberSpnBx->setMaximum(value.maximum);
    // QSpinBox clamps the value, so a value of 0 is shown as 1.
    ui->paramNumberSpnBx->setValue(value.value);
}

void SettngsConfiguratorWidget::on_pushButton_clicked()
{
    ConfiguratorSettings_t settings;
    settings.value = static_cast<uint16_t>(ui->paramNumberSpnBx->value());
    // The maximum is sent back unchanged, so the receiver gets the same bound it supplied.
    settings.maximum = static_cast<uint16_t>(ui->paramNumberSpnBx->maximum());
    emit setSettings(settings);
    hide();
}
