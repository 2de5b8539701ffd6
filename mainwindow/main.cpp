#include "core/ui/qtprompts.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torvane"));
    QtPrompts prompts;
    Prompts::install(&prompts);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Torvane Meridel V"));
    prompts.setMainWindow(&w);
    w.resize(1000, 533);
    w.show();
    return app.exec();
}
