// CarrierWidget: an empty widget class; nothing constructs it.
#pragma once

#include <QWidget>

class CarrierWidget : public QWidget {
    Q_OBJECT
public:
    explicit CarrierWidget(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }
};
