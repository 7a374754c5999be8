// PageBuildContext: what a page builder takes from the main window.
#pragma once

#include <functional>
#include <cstdint>

#include "estatetype.h"

struct CSystem;
class IObjDataExchange;
class QAbstractButton;
class QMutex;
class QObject;
class QString;
class QTextCodec;
class QWidget;

struct PageBuildContext {
    CSystem *block = nullptr;
    QMutex *mutex = nullptr;
    // The window's device-connected flag, handed to every value cell.
    uint8_t *connected = nullptr;
    // Receiver of the command buttons' queued connections (the command handler).
    QObject *handler = nullptr;
    // Parent of the page's models, and of its widgets until a view or layout takes them.
    QObject *modelHolder = nullptr;
    QWidget *widgetHolder = nullptr;
    // Sender of update_set_views(), on which settings editors reload.
    QObject *window = nullptr;
    // Registers a command button with the window's control blocker.
    std::function<void(QAbstractButton *)> registerButton;
    // Unlocks the controls a command button locked when no command follows.
    std::function<void()> releaseControls;
    // The data model's exchange interface (lookups, features, settings data).
    IObjDataExchange *exchange = nullptr;
    // Language of the build under way: 0 Russian, 1 English.
    uint8_t language = 0;
    // Decodes the dictionary's Windows-1251 names.
    QTextCodec *nameCodec = nullptr;
    // Adds a device-specific tab to the state tabs, mapped to its state group.
    std::function<void(QWidget *, const QString &, EStateType)> addStateTab;
};
