// Logging category of label composition and printing: debug lines are off in the program
// unless QT_LOGGING_RULES turns them on; warnings and critical lines always show.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcLabels)
