/*
 * Prepares the process, creates the application and hands StartUp the arguments after the program
 * name; its result is the exit code.
 */
#include "core/processmemory.h"
#include "mainwindow/ui/startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    ProcessMemory::keepFreedBlocks();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torvane"));
    StartUp startUp;
    return startUp.run(QApplication::arguments().mid(1));
}
