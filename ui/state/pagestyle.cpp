/*
 * Keeps one Fusion style in a QPointer: if the style is destroyed the pointer clears, and the next
 * call creates a new one.
 */
#include "pagestyle.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>

QStyle *PageStyle::fusion()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = QStyleFactory::create(QStringLiteral("fusion"));
        if (style)
            style->setParent(QCoreApplication::instance());
    }
    return style;
}
