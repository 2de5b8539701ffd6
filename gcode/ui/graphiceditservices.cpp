/*
 * Supplies the editor's own dialogs and optimiser wherever a caller has given none. completed
 * takes the set by value, fills the empty functions and returns the result, leaving those already
 * given untouched. The stored functions build their dialogs anew on each call, so no dialog
 * outlives its use.
 */
#include "gcode/ui/graphiceditservices.h"

#include "core/text8.h"
#include "gcode/jobdocument.h"
#include "gcode/ui/frmeditarc.h"
#include "gcode/ui/frmgraphicedit.h"
#include "gcode/ui/frmoptimize.h"
#include "gcode/ui/frmvp.h"

#include <QEventLoop>

GraphicEditServices GraphicEditServices::completed(GraphicEditServices services, Prompts &prompts)
{
    if (!services.editVP)
        services.editVP = [](QWidget *owner, const QString &value) { return frmVP::ask(owner, value); };
    if (!services.editArc) {
        // Holds prompts by reference, so it must outlive the returned services.
        services.editArc = [&prompts](frmGraphicEdit &editor, const ArcDialogData &data) {
            frmEditArc dialog(prompts, &editor);
            dialog.arc.sa = data.start.x;
            dialog.arc.sb = data.start.y;
            dialog.arc.ea = data.end.x;
            dialog.arc.eb = data.end.y;
            dialog.arc.ca = data.centre.x;
            dialog.arc.cb = data.centre.y;
            dialog.arc.strCmd = data.strCmd;
            // Fixed before the dialog opens, so the text goes back to the line the arc came from
            // even if the editor's current line changes meanwhile.
            const qint32 line = editor.current();
            dialog.setLine = [&editor, line](const QString &text) {
                editor.SetGcodeLine(line, Text8::encodeChecked(text));
                editor.SetCurrentLine(line);
                editor.DrawFile();
            };
            dialog.ShowData();
            dialog.exec();
        };
    }
    if (!services.optimize) {
        services.optimize
            = [&prompts](const QString &source, const QString &target, EditPoint start, bool useEndpoints) {
                  return JobOptimise::optimiseFile(prompts, source, target, start, useEndpoints);
              };
    }
    if (!services.selectOptimise) {
        // The selection window is modeless so that a click in the drawing can give the start
        // point; the editor waits here until the window ends, one way or the other.
        services.selectOptimise = [](frmGraphicEdit &editor, bool &useEndpoints) {
            frmOptimizeSelect select(&editor);
            QEventLoop waiting;
            QObject::connect(&select, &frmOptimizeSelect::ended, &waiting, &QEventLoop::quit);
            QObject::connect(&editor, &frmGraphicEdit::startPointChosen, &select, &frmOptimizeSelect::takeStartPoint);
            select.show();
            // The window may already have ended during show. Its signal would then have come
            // before the loop ran, where quit has no effect, and waiting would not end.
            if (select.bSelectStartPoint)
                waiting.exec();
            // Both answers are read before select goes out of scope.
            useEndpoints = select.bUseEndpoints;
            return select.bOptimizeSelectOk;
        };
    }
    return services;
}
