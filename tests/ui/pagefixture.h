#pragma once

#include "csystem.h"
#include "state/pagebuildcontext.h"

#include <QObject>
#include <QTreeView>
#include <QWidget>

class QMutex;

// Stands in for the main window's reload signal, on which settings editors reload.
class ReloadSource : public QObject {
    Q_OBJECT
public:
    int reloadReceivers() const { return receivers(SIGNAL(update_set_views())); }

signals:
    void update_set_views();
};

// What a page builder fills in a page test: the holders of the page's models and widgets and its view, handed
// over on the global data block. A test adds the stand-ins its page connects to.
struct PageHolders {
    QObject models;
    QWidget widgets;
    QTreeView view;

    PageBuildContext context(QMutex *mutex);
};

// A settings page, whose editors reload on the window stand-in's signal. Window may add the slots the page's
// buttons reach.
template <class Window = ReloadSource>
struct SettingsPage : PageHolders {
    Window window;

    PageBuildContext context(QMutex *mutex, IObjDataExchange *exchange = nullptr, uint8_t language = 0)
    {
        PageBuildContext ctx = PageHolders::context(mutex);
        ctx.window = &window;
        ctx.exchange = exchange;
        ctx.language = language;
        return ctx;
    }
};
