#pragma once

class QWidget;
class Shell;
class TextJob;

// Opens the file (or table entry) that the selected line names in that kind's editor, a new
// window each time, through the shell's editor registry. Nothing opens while several lines are
// selected or for objects that name nothing. A file name that is not a plain name is refused
// with a message; a file that is not in the installation folder opens the editor on a new file
// and says that the name was not found. Returns the window opened, or nullptr.
QWidget *OpenObjectFileEditor(Shell &shell, const TextJob &job);
