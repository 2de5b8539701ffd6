#pragma once

#include "textjob/previewsettings.h"

#include <QPointF>
#include <QtGlobal>

#include <optional>

class QWidget;

// The places of the job editor that other parts fill. The editor puts each pane's widget into
// its place (the preview fills pic, the grid fills the grid area) and calls the pane for what
// the pane knows; the editor itself keeps the job-file list, the line list, the comment, the
// buttons, the mouse and the keys.

// The job drawn to scale on the editor's picture area.
class JobPreviewPane
{
public:
    virtual ~JobPreviewPane() = default;
    // The drawing surface; the editor puts it into pic and watches its mouse events.
    virtual QWidget *widget() = 0;
    // The size of pic changed: rescale to it.
    virtual void SetPreviewExtents() = 0;
    // Draws the open job with its selection. The editor refills its line list, comment and
    // legend itself after calling this.
    virtual void RedrawJobPreview() = 0;
    // The main window's View switches, handed over before every redraw (the plain drawing
    // has nothing they switch).
    virtual void setView(const PreviewView &view) { Q_UNUSED(view); }
    // Selects the line nearest to (x, y) in job units, alone or toggled (Ctrl).
    virtual void PickNearestObject(double x, double y, bool toggle) = 0;
    // A point of widget() in job units.
    virtual QPointF toJobUnits(QPointF pixel) const = 0;
    // The length of one side when View > Fixture is on and the preview shows an index
    // fixture; nullopt otherwise.
    virtual std::optional<double> indexFixtureFlat() const = 0;
};

// The property grid with its in-cell value editors.
class PropertyGridPane
{
public:
    virtual ~PropertyGridPane() = default;
    // The grid; the editor puts it into its grid area.
    virtual QWidget *widget() = 0;
    // The rows of the selected line or lines, after every redraw.
    virtual void FillPropertyGrid() = 0;
    // Empties the grid and hides its value editors (the editor empties its own lists).
    virtual void ClearPropertyEditor() = 0;
    // Hides an open value editor and gives the current cell its normal colour back.
    virtual void closeValueEditor() = 0;
    // Makes the first row current and opens its value editor (after New Line).
    virtual void openFirstRowEditor() = 0;
    // Opens the value editor of the current row (after a plain pick on the preview).
    virtual void openCurrentRowEditor() = 0;
    // Whether the preview shows an Index fixture, so that every object has a "Side" row;
    // handed over before every fill.
    virtual void setIndexFixtureShown(bool shown) = 0;
    // Writes a position picked on the preview into the selected line(s) through the grid.
    virtual void SetPositionFromClick(float x, float y, qint16 side) = 0;
    // Before the job is saved or sent: false when a value cell holds typed text its field
    // cannot take (the grid has said so and put the last good value back).
    virtual bool typedNumbersMayBeWritten() { return true; }
};
