#pragma once

#include "connection_window.h"
#include "csystem.h"
#include "csystemdataobj.h"
#include "mainwindow.h"
#include "scriptedprompts.h"
#include "waitroom.h"
#include "workingfolder.h"

#include <QAbstractItemModel>
#include <QCommandLinkButton>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QtTest>

#include <memory>

// The connect button's texts while connected and while not.
inline const QString Connected = QStringLiteral("Отключиться");
inline const QString Disconnected = QStringLiteral("Соединиться");

// The whole program in a working folder of its own: the data object, scripted prompts and the main window. A test
// puts its terminal and preferences in place, then start()s it.
struct ProgramFixture : WorkingFolder {
    void start()
    {
        w = std::make_unique<MainWindow>(&System, &data);
        w->show();
    }

    template <typename T>
    T *get(const char *name) const
    {
        return w->findChild<T *>(QLatin1String(name));
    }
    QPushButton *connectButton() const { return get<QPushButton>("connectToDeviceBttn"); }

    // Value cell of a top-level row of the system state page.
    QVariant systemValue(const QString &title) const
    {
        const QAbstractItemModel *m = get<QTreeView>("StateSysView")->model();
        for (int r = 0; m && r < m->rowCount(); ++r) {
            if (m->index(r, 0).data().toString() == title)
                return m->index(r, 1).data();
        }
        return QVariant();
    }

    // Connects over USB through the connection window to the port the test lists.
    void connectUsb()
    {
        connectButton()->click();
        connection_window *cw = w->findChild<connection_window *>();
        QVERIFY(cw && cw->isVisible());
        cw->findChild<QRadioButton *>(QStringLiteral("radioButton_usb_connect"))->click();
        cw->findChild<QCommandLinkButton *>(QStringLiteral("commandLinkButton_connect"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(connectButton()->text(), Connected, waitRoom(15000));
    }

    CSystemDataObj data;
    ScriptedPrompts prompts;
    std::unique_ptr<MainWindow> w;
};
