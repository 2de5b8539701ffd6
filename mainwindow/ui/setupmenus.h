#pragma once

class frmMain;

// Setup > Modify: the machine setup window, one at a time.
void connectSetupMenus(frmMain &main);
