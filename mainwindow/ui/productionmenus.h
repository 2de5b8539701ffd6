#pragma once

class frmMain;

// Connects Production > Select (also reached by a click on status-bar panel 2) and
// Production > Manage (the production editor, one window).
void connectProductionMenus(frmMain &main);

// Production > Select: the operator picks a product of the production file, whose job is
// opened: a G-code job in a new graphic editor, a text job in the text-job editor (when that is
// the active window) with the product's fixture and the selection in status-bar panel 2.
void mnuProductionSelect_Click(frmMain &main);
