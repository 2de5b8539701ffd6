#pragma once

#include <QString>
#include <QStringList>

// Where the data server's files are. Every file it changes is replaced whole or not at all
// (WriteWholeFile), so a crash or a full disk in the middle of a request leaves the old
// content readable; files are read with ReadWholeFile.
namespace DsFiles {

// The folder the server works in: the installation folder.
QString folder();
// A plain name in that folder, found without regard to case.
QString pathOf(const QString &name);

} // namespace DsFiles

namespace DsFiles {

// Removes what a save that was cut short (the program killed) left beside the server's files:
// "<job>.TJB.xxxxxx", "<name>.csv.xxxxxx" and "DSSUM.TXT.xxxxxx", where xxxxxx are six letters
// or digits. Gives the names removed.
QStringList removeSaveLeftovers();

} // namespace DsFiles
