#pragma once

class frmMain;

// Connects the configuration editors' menu items (Pressure > Modify, Fill > Modify, Fill >
// Edit Pumps, Target > Modify, Cap > Modify, Scale > Modify) and registers the pressure, fill,
// target, cap and scale editors, through which the text-job editor opens a job line's file or
// table entry.
void connectConfigMenus(frmMain &main);
