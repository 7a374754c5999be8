// The presenters of multifunction inputs and outputs: they leave both texts as
// the caller set them.
#pragma once

#include "cbaseviewaproach.h"

class MultifuncInputViewAproach : public CBaseViewAproach {
    Q_OBJECT
public:
    explicit MultifuncInputViewAproach(QObject *parent);
    void getValueText(const QList<const SensInfo_t *> &values, const QList<const SensInfo_t *> &extraValues,
                      QString &valueText, QString &nameText) override;

    uint8_t channelNumber = 0;
};

class MultifuncOutputViewAproach : public CBaseViewAproach {
    Q_OBJECT
public:
    explicit MultifuncOutputViewAproach(QObject *parent);
    void getValueText(const QList<const SensInfo_t *> &values, const QList<const SensInfo_t *> &extraValues,
                      QString &valueText, QString &nameText) override;

    uint8_t channelNumber = 0;
};
