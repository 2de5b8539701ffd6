#pragma once

#include "core/result.h"

#include <QString>

// The data server's start-up entry: on this system the per-user XDG autostart folder
// ($XDG_CONFIG_HOME/autostart, else ~/.config/autostart) holds "TorvaneDS.desktop", which the
// desktop starts at log-on. The configuration window shows whether it is there and writes or
// deletes it on Save.
namespace DsAutostart {

// The entry's file name, matched exactly (letter case included).
inline constexpr const char *EntryName = "TorvaneDS.desktop";

QString folder();
QString entryPath();

// True when the folder holds an entry of exactly that name.
bool present();

// The entry's text: a desktop entry that runs program (the data server in the installation
// folder), with the path quoted as desktop entries require; with home, through env with
// TORVANE_HOME set to it, so the server serves that installation folder.
QByteArray entryText(const QString &program, const QString &home = {});

// Writes the entry for program, whole or not at all, making the folder when missing; an
// entry already there is rewritten with the current path. When TORVANE_HOME names the
// installation folder, the entry sets it for the server too.
Status write(const QString &program);
// Deletes the entry; one that is not there is no error.
Status remove();

} // namespace DsAutostart
