#pragma once

class frmMain;

// Setup > Tools (and the other machine files the controller reads at start): one window each.
void connectMachineFileMenus(frmMain &main);
