// Logs one debug and one warning line in each of the program's categories
// after applying the program's logging rules.
#include "canfwlog.h"
#include "commandslog.h"
#include "labelslog.h"
#include "linklog.h"
#include "logrules.h"
#include "modellog.h"
#include "uilog.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    applyProgramLogRules();
    QCoreApplication app(argc, argv);
    for (const QLoggingCategory *cat : {&lcLink(), &lcModel(), &lcCommands(), &lcUi(), &lcCanfw(), &lcLabels()}) {
        qCDebug((*cat)) << "probe debug" << cat->categoryName();
        qCWarning((*cat)) << "probe warning" << cat->categoryName();
    }
    return 0;
}
