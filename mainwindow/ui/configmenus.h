#pragma once

class frmMain;

// Connects the configuration editors' menu items (Pressure, Fill, Edit Pumps, Panel, Target,
// Cap and Scale) and registers the pressure, fill, panel, target, cap and scale editors,
// through which the text-job editor opens a job line's file or table entry.
void connectConfigMenus(frmMain &main);
