#pragma once

#include "gcode/graphicedit.h"

#include <QString>

#include <functional>

class Prompts;
class QWidget;
class frmGraphicEdit;

// The dialogs and the optimiser the editor calls. Each left empty is the editor's own: the arc
// dialog frmEditArc, the VP dialog frmVP, the optimiser on the job's file, and, for the
// selection window, its warning and "Use Endpoints" asked as one question (the tool then starts
// at the origin). Tests put their own in.
struct GraphicEditServices
{
    // F1: the arc dialog over the editor for its current arc line; it rewrites the line with
    // SetGcodeLine and redraws with DrawFile.
    std::function<void(frmGraphicEdit &editor, const ArcDialogData &arc)> editArc;
    // F3: the VP dialog, shown modal with value; the new value, or "" for Cancel.
    std::function<QString(QWidget *owner, const QString &value)> editVP;
    // Optimise: the selection window, shown while the editor waits; true to optimise, with the
    // "Use Endpoints" choice. A start point clicked in the drawing ends it through
    // frmGraphicEdit::startPointChosen.
    std::function<bool(frmGraphicEdit &editor, bool &useEndpoints)> selectOptimise;
    // The optimiser: source job, target job, start point; false when it failed.
    std::function<bool(const QString &source, const QString &target, EditPoint start, bool useEndpoints)> optimize;

    // These services with every one left empty filled in with the editor's own; the dialogs
    // and the optimiser report through prompts.
    static GraphicEditServices completed(GraphicEditServices services, Prompts &prompts);
};
