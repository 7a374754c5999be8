#pragma once

#include <QScrollArea>
#include <QStringList>
#include <QTabWidget>

// The titles of the tabs, from tab `from` on.
inline QStringList tabTitles(const QTabWidget *tabs, int from = 0)
{
    QStringList titles;
    for (int i = from; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

// The widget that the tab titled `title` scrolls, as a T; null when there is none.
template <typename T>
T *scrolledPage(const QTabWidget *tabs, const QString &title)
{
    const int i = tabTitles(tabs).indexOf(title);
    auto *area = i >= 0 ? qobject_cast<QScrollArea *>(tabs->widget(i)) : nullptr;
    return area ? qobject_cast<T *>(area->widget()) : nullptr;
}
