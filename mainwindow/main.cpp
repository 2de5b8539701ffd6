#include "mainwindow/ui/startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torvane"));
    StartUp startUp;
    return startUp.run(QApplication::arguments().mid(1));
}
