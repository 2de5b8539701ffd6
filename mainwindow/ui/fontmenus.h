#pragma once

class EditorRegistry;
class frmMain;

// The Font menu's View, Edit and Create and the Raster menu's Import, and the font and raster
// editors in the editor registry.
void connectFontMenus(frmMain &main);
void registerFontEditors(EditorRegistry &editors);
