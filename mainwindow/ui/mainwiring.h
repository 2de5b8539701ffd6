#pragma once

class frmMain;

// Connects the main window's menu items to the option, history and diagnostics windows, once,
// when start-up creates the window. frmMain itself serves its own items (view switches,
// Refresh, Exit, About, Data Server) and joins the transfer and remote menus.
void connectMainWindow(frmMain &main);

// The windows the main window shows when it has loaded: the text-job editor, first.
void showFirstWindows(frmMain &main);
