#pragma once

class frmMain;
class QAction;

#include <QList>

// While an exchange with the controller runs, the menu items that would start another are
// disabled, so the operator is never shown a refusal in the middle of a transfer; they come
// back as they were when the exchange ends.
void connectBusyMenus(frmMain &main);

// The main window's items that reach the controller.
QList<QAction *> controllerMenuItems(frmMain &main);
