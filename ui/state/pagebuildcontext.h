// PageBuildContext: what a page builder takes from the main window.
#pragma once

#include <functional>
#include <cstdint>

class CSystem;
class QAbstractButton;
class QMutex;
class QObject;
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
};
