// SettngsConfiguratorWidget: edits how many state parameters the command
// handler may request from the terminal at once.
#pragma once

#include "configuratorsettings_t.h"

#include <QWidget>

namespace Ui {
class SettngsConfiguratorWidget;
}

class SettngsConfiguratorWidget : public QWidget {
    Q_OBJECT
public:
    explicit SettngsConfiguratorWidget(QWidget* parent = nullptr);
    ~SettngsConfiguratorWidget() override;

    void retranslateUi();

signals:
    void setSettings(ConfiguratorSettings_t value);

public slots:
    void getSettings(ConfiguratorSettings_t value);

private slots:
    void on_pushButton_clicked();

private:
    Ui::SettngsConfiguratorWidget* ui;
};
