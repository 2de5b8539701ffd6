#pragma once

#include <QString>

// The installation folder: the folder of the running executable, or the folder named by
// the environment variable TORVANE_HOME. The programs find one another, the settings file,
// jobs and replies there; its Temp folder is the one scratch folder.
namespace InstallFolder {

QString path();
// <installation folder>/Temp (not created here).
QString tempPath();
// The settings file, Torvane.ini (found without regard to case when it exists).
QString settingsPath();

// The folder of the running executable, whatever TORVANE_HOME says: the programs live there.
QString programFolder();
// One of our programs ("Gemlar", "TorvaneDS") as it is called on this system: beside the running
// program; else, for a test's stand-in, in the installation folder; the path beside the running
// program when it is in neither (so a message names where it belongs).
QString programPath(const QString &name);

// A name or relative path inside the installation folder; "\" and "/" both separate.
// A bare name is looked up without regard to case: the exact name first, then the one
// case-folded match; when neither exists the name is joined as given.
QString filePath(const QString &name);
// The same lookup inside any folder.
QString locateIn(const QString &folder, const QString &name);

// A controller, listing or job name usable as a local file: no "/" or "\", no ":",
// not empty, not "." or "..", no control characters.
bool isPlainName(const QString &name);

// "\" made "/", so a path written either way can be opened here.
QString normalise(const QString &path);

} // namespace InstallFolder
