#pragma once

class frmMain;

// The Font menu's View, Edit and Create and the Raster menu's Import, and the font and raster
// editors in the editor registry, each from its editor's row.
void connectFontMenus(frmMain &main);
