#pragma once

class frmMain;

// Connects the configuration editors' menu items (Pressure, Fill, Edit Pumps, Panel, Target,
// Fixture, Pallet, Cap and Scale) and registers each kind's editor, through which the text-job
// editor opens a job line's file or table entry; both come from one row per kind.
void connectConfigMenus(frmMain &main);
