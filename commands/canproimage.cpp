/*
 * Builds the device image: a 16-byte head holding "CANPRO" and zeros, then the firmware, all
 * preceded by their TEA-MAC under the fixed key.
 */
#include "canproimage.h"

#include "tea.h"
#include "teamackey.h"

QByteArray CanproImage::build(const QByteArray &firmware)
{
    QByteArray signedPart(kHeadSize, '\0');
    signedPart.replace(0, 6, "CANPRO", 6);
    signedPart += firmware;
    const TeaMacKey::Words key = TeaMacKey::value();
    return tea_mac(signedPart, key.data()) + signedPart;
}
