#pragma once

class frmEdit;
class LockImageList;
class Prompts;
class QWidget;

// Binds the editor to the lock list: the Lock Image button opens "Lock Image to Job" over
// owner and shows the binding of the job in its caption, File > Offset moves a bound picture
// with its job, and the preview draws the bound picture in place of the settings' background.
// The list must outlive the editor.
void InstallLockImages(frmEdit &editor, LockImageList &locks, Prompts &prompts, QWidget *owner);
