#pragma once

#include <QString>
#include <QStringList>

// The desktop's system-information program, which the About window offers to start.
namespace SystemInfo {

// The programs looked for on PATH, in order of preference.
const QStringList &candidates();
// The first candidate found on PATH, as a full path; "" when none is installed.
QString program();
// Starts program() on its own (no waiting); false when none is installed or it cannot start.
bool start();

// What the About window shows when nothing can be started.
inline constexpr char UnavailableMessage[] = "System Information Is Unavailable At This Time";

} // namespace SystemInfo
