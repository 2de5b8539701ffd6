#pragma once

#include <QRect>
#include <QStringList>

class QWidget;

// Looks at a window as the operator sees it: every visible control inside the part of the
// window that shows (visible, in global coordinates: the screen's available area for a window
// of its own, the document area for a child window) or inside a scroll area; its caption or
// text, or a list's longest item, within the control's room; every button's middle on the
// button itself, not under another control. Each tab of the window is shown once. Returns
// "window / control: what is wrong" for every control that fails, none when all is well.
QStringList checkWindow(QWidget *window, const QRect &visible);
