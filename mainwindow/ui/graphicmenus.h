#pragma once

class frmMain;

// Connects and enables the Graphic menu's items whose windows exist: View (a job in a new
// tool viewer).
void connectGraphicMenus(frmMain &main);
