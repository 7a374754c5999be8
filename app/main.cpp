// Program entry. The main window is not built yet: say so and stop.
#include <QTextStream>

int main()
{
    QTextStream(stderr) << "kelm-configurator: the main window is not available in this build yet\n";
    return 1;
}
