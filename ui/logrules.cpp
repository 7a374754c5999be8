#include "logrules.h"

#include <QLoggingCategory>

void applyProgramLogRules()
{
    // Rules from QT_LOGGING_RULES are applied after these, so they win.
    QLoggingCategory::setFilterRules(QStringLiteral("kelm.*.debug=false"));
}
