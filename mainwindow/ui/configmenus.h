#pragma once

class frmMain;

// Connects the configuration editors' menu items (Pressure > Modify, Fill > Edit Pumps,
// Cap > Modify, Scale > Modify) and registers the pressure, cap and scale editors, through
// which the text-job editor opens a job line's file or table entry.
void connectConfigMenus(frmMain &main);
