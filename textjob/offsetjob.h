#pragma once

#include "core/result.h"
#include "textjob/textjob.h"

class LockedImages;

// Shifts the open job by dX and dY and adds dDepth to the first depth of each line: the whole
// job when no more than one line is selected, else only the selected lines. A whole-job shift
// moves the background picture along: the job's bound picture when it has one (through
// locks; none when locks is null), else the picture of the setting BackgroundImage, whose
// ImagePlacement and BackgroundImageX/Y/Width/Height settings are rewritten. Every shifted
// line is rewritten in the standard form and the job is marked changed, also for an offset of
// 0. A line that cannot be written keeps its text and is named in the failure; a picture
// placement that cannot be stored is reported the same way after the lines have moved.
Status OffsetJob(TextJob &job, float dX, float dY, float dDepth, LockedImages *locks);
