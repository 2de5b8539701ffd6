#pragma once

#include <QDateTime>
#include <QString>

// The program's name, version and copyright as the build gives them.
namespace ProgramInfo {

QString title();
// Major, minor and revision without leading zeros, as "4.0.133".
QString versionText();
// "Torvane Meridel V" and the version: the main window's caption.
QString mainCaption();
QString copyright();

// A date and time the way the operator's locale writes them, without the time of day when
// it is midnight (a date that stands for a day only).
QString generalDate(const QDateTime &when);

} // namespace ProgramInfo
