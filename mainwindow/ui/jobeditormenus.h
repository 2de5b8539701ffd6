#pragma once

#include <QString>

class frmMain;
class frmGraphicEdit;
class Shell;

// The G-code job editor's entries: its opener in the editor registry (so the text-job editor
// opens ".JOB" objects in it) and the Graphic menu's Edit Code, New Code, Jog and Teach Viewer,
// Open TEXTJOB.JOB and Upload TEXTJOB.JOB.
void connectJobEditorMenus(frmMain &main);

// A new job editor on path (shown); the jog-and-teach viewer when jogAndTeach.
frmGraphicEdit *openJobEditor(Shell &shell, const QString &path, bool jogAndTeach = false);

// The first name "NEW<n>.JOB" (n from 1) that no file of folder has.
QString firstFreeNewJobName(const QString &folder);
