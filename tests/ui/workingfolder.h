#pragma once

#include "csystem.h"

#include <QDir>
#include <QTemporaryDir>

// Where the program starts in a test: a working folder of its own, current while this lives (the window keeps
// its preferences, settings.cfg, there), and a data block that has seen no device yet.
struct WorkingFolder {
    WorkingFolder()
    {
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        System.dev_type = 0;
    }
    ~WorkingFolder() { QDir::setCurrent(previous); }
    WorkingFolder(const WorkingFolder &) = delete;
    WorkingFolder &operator=(const WorkingFolder &) = delete;

    QString preferencesFile() const { return dir.filePath(QStringLiteral("settings.cfg")); }

    QTemporaryDir dir;
    QString previous;
};
