/*
 * Both presenters only pass the parent to CBaseViewAproach, and their getValueText bodies are
 * empty. The texts come back as the caller passed them, and channelNumber is whatever
 * fillSensViews assigned after construction.
 */
#include "multifuncviewaproach.h"

MultifuncInputViewAproach::MultifuncInputViewAproach(QObject *parent)
    : CBaseViewAproach(parent)
{
}

void MultifuncInputViewAproach::getValueText(const QList<const SensInfo_t *> &, const QList<const SensInfo_t *> &,
                                             QString &, QString &)
{
}

MultifuncOutputViewAproach::MultifuncOutputViewAproach(QObject *parent)
    : CBaseViewAproach(parent)
{
}

void MultifuncOutputViewAproach::getValueText(const QList<const SensInfo_t *> &, const QList<const SensInfo_t *> &,
                                              QString &, QString &)
{
}
