#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class QApplication;
class QShowEvent;
class QWidget;

// Where windows go on the screen, and captions wide enough for their text. Every window and
// dialog is kept inside the available area of its screen (the work area without panels), so
// that its title bar can always be reached, whatever the window asked for or grew to.
namespace Placement {

// frame moved, and shrunk where it is larger, so that it lies inside available.
QRect fitted(const QRect &frame, const QRect &available);
// A rectangle of size centred on over (a window's frame or a screen), then fitted.
QRect centred(const QSize &size, const QRect &over, const QRect &available);

// frame moved on by step both ways while its top-left corner is one of taken (where windows of
// the same kind already stand), so that a second window does not hide the first; kept inside
// available.
QRect cascaded(const QRect &frame, const QList<QPoint> &taken, int step, const QRect &available);

// How far a cascaded window of w's style moves on: the height of a title bar.
int cascadeStep(const QWidget *w);
// The width the window w needs for the window manager to show title whole in its title bar:
// the title in a bold face of w's font (title bars are commonly bold, and this face is no
// smaller than theirs) beside the frame's buttons (window menu, minimise, maximise, close: a
// title bar's height each) and their spacing; never more than the available area.
int titleBarWidth(const QWidget *w, const QString &title);

// The available area of the screen w is on (the primary screen when it is on none).
QRect availableArea(const QWidget *w);
// Puts the controls of the window w into a scroll area that fills it, so that the window may
// be smaller than they need; false when they are in one already.
bool scrollContents(QWidget *w);
// Moves the top-level window of w so that its frame, title bar included, lies inside the
// available area; a window of ours (not the main window) that cannot get that small scrolls
// its controls.
void keepOnScreen(QWidget *w);
// Centres the top-level window w on owner (on its screen without one), inside the available area.
void centre(QWidget *w, const QWidget *owner = nullptr);
// For a dialog's showEvent, after the base class's: each time the program shows the window w
// it stands in the middle of the available area of its screen (the primary screen when it is
// on none); a show by the window system (after a minimise) leaves it where it is.
void centreOnShow(QWidget *w, const QShowEvent *event);
// From now on every window and dialog of the program is kept on the screen when it is shown
// or grows. Installed once by each program with windows.
void install(QApplication &app);

// The width a caption needs to show text whole in w's font (with a check box's or radio
// button's indicator where w is one).
int captionWidth(const QWidget *w, const QString &text);
// Widens a label, check box or radio button placed at a fixed size so that its text shows
// whole; never narrows one. A right-aligned label keeps its right edge.
void fitCaption(QWidget *w);
// fitCaption for every such caption under root that no layout places.
void fitCaptions(QWidget *root);
// The width w needs to show its text whole: a caption's text, a button's caption, or a
// list's longest entry; 0 for any other control.
int neededWidth(const QWidget *w);
// For a form whose children sit at fixed places (no layout): when a caption, button or list among its
// children needs more room than it was given, every child's left edge and width and the form's
// width grow by the same factor, so that every caption shows whole and columns stay aligned.
// Returns the factor (1 when everything fitted).
double widenForCaptions(QWidget *form);

} // namespace Placement
