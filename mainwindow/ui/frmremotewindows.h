#pragma once

class QWidget;
class frmMain;

// What the two remote windows share with the rest of the program.
namespace RemoteWindows {

// True when active is another window of the program that takes the controller link's user
// away from self: a window other than self, not a popup and not a message box or dialog
// (those come and go inside a window's own work). Null means another program is active,
// which does not count.
bool isOtherProgramWindow(const QWidget *active, const QWidget *self);

// Enables the main window's "&Remote" and "&Remote Diag" items and opens the windows from
// them: one of each at a time, shown modeless, owned by the main window; the connection
// panel follows a machine picked in the remote display.
void connectRemoteMenus(frmMain &main);

} // namespace RemoteWindows
