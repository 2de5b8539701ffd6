#pragma once

class frmMain;

// Connects View > Options to the options dialog, once, when start-up creates the window.
// frmMain itself serves its own items (view switches, Refresh, Exit, About, Data Server) and
// joins the subsystems' menus (transfers, remote, history) in connectSubsystemMenus().
void connectMainWindow(frmMain &main);

// The windows the main window shows when it has loaded: the text-job editor, first.
void showFirstWindows(frmMain &main);
