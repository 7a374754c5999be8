// Program entry: the application, the data object over the device data
// block, and the main window, destroyed in the reverse order.
#include "csystem.h"
#include "csystemdataobj.h"
#include "logrules.h"
#include "mainwindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    applyProgramLogRules();
    QApplication app(argc, argv);
    CSystemDataObj data(nullptr);
    int result = 0;
    {
        MainWindow window(&System, &data, nullptr);
        window.show();
        result = app.exec();
    }
    return result;
}
