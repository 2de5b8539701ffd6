#pragma once

class frmMain;

// Data Matrix > New, Edit and the hidden Decode, and the Data Matrix editor in the editor
// registry, so that the text-job editor opens a symbol's file in a window of its own.
// Download and Upload are the per-type transfers (transfermenus.cpp).
void connectDataMatrixMenus(frmMain &main);
