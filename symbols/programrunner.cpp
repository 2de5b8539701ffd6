/*
 * Supplies the default ProgramRunner, a lambda without state of its own, and leaves finding a
 * program's path to InstallFolder.
 */
#include "symbols/programrunner.h"

#include "core/files.h"
#include "core/installfolder.h"

#include <QDir>

ProgramRunner defaultProgramRunner()
{
    return [](const QString &program, const QStringList &arguments) {
        return modMain::RunAndWait(program, arguments, true);
    };
}

QString outsideProgramPath(const QString &name)
{
    return InstallFolder::programPath(name);
}
