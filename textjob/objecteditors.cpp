/*
 * Maps a job object's type number to the file kind its editor opens, by a stateless switch; a type
 * with no case of its own gives an empty optional, so a caller must test the result before reading
 * the target.
 */
#include "textjob/objecteditors.h"

#include "textjob/jobline.h"

std::optional<ObjectEditorTarget> ObjectEditorFor(qint32 type)
{
    switch (type) {
    case JobGraphic:
    case JobImage:
    case JobClosedPath:
    case JobParkPath:
        return ObjectEditorTarget { FileKind::GcodeJob, false };
    case JobPanel:
        return ObjectEditorTarget { FileKind::Panel, false };
    case JobFill:
        return ObjectEditorTarget { FileKind::Fill, false };
    case JobPressure:
        return ObjectEditorTarget { FileKind::Pressure, false };
    case JobDataMatrix:
        return ObjectEditorTarget { FileKind::DataMatrix, false };
    case JobCap:
        return ObjectEditorTarget { FileKind::Cap, true };
    case JobScale:
        return ObjectEditorTarget { FileKind::Scale, true };
    default:
        return std::nullopt;
    }
}
