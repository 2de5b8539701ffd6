#pragma once

#include <QString>

// The Temp folder of the installation folder (InstallFolder::tempPath()), the one place for
// scratch files: replies, working copies, files handed to the outside programs.
namespace Temp {

// Makes the Temp folder when it is missing; false when it cannot be made.
bool ensure();
// <Temp>/name, with the Temp folder made when missing, so the file can be written at once.
QString file(const QString &name);

} // namespace Temp
