#pragma once

class frmMain;

// Connects Data Server > Configure to the data-server configuration window.
void connectDsConfigMenus(frmMain &main);
