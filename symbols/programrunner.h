#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Starts one of the outside programs (Gemlar, Fenwold) in the installation folder and waits
// for its end, letting window events run; the exit code, or modMain::RunFailed when it could
// not be started. Tests hand in one that counts or stands in for the program.
using ProgramRunner = std::function<int(const QString &program, const QStringList &arguments)>;

// RunAndWait with waiting on.
ProgramRunner defaultProgramRunner();

// The path of an outside program beside ours (InstallFolder::programPath).
QString outsideProgramPath(const QString &name);
