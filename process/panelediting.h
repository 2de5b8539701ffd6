#pragma once

#include "core/result.h"
#include "process/panelfile.h"

#include <QString>
#include <QStringList>

#include <array>

using PanelLevels = std::array<qint16, 100>;

// The panel editor's level work, without a window: every window keeps its own levels and
// hands them in, so two panel editors never share a profile.
namespace PanelEditing {

// The last position the grid shows and the mouse picks: 99, or 50 while mirrored (half of 99
// rounded halves to even gives 51 rows, 0 to 50).
int positionLimit(bool mirror);
// For i = 0 to 50 in rising order L(99 - i) = L(i): position 50 ends equal to 49.
void mirrorCopy(PanelLevels &levels);

// A typed level: the leading number (0 without one) rounded halves to even. Outside 0 to 100
// the text becomes "0" or "100" and message says why.
struct TypedLevel
{
    qint16 level = 0;
    QString text; // the text to keep in the cell (the typed one when in range)
    QString message; // "" or "Power level must be between 0 and 100"
};
TypedLevel typedLevel(const QString &text);

// The level buttons over all 100 positions: Up lowers every level by 1 (not below 0), Down
// raises it (not above 100), Left and Right shift the profile by one position.
void up(PanelLevels &levels);
void down(PanelLevels &levels);
void left(PanelLevels &levels);
void right(PanelLevels &levels);

// The position under the mouse at x in the picture's scale (0 to 99 across): x rounded halves
// to even, its mirror position beyond the limit.
int PositionFromMouse(double x, bool mirror);

// The pieces of pasted text: trailing blanks and control characters dropped, cut at CR LF,
// LF or CR (text copied on Linux ends its lines with LF), up to the first empty piece.
QStringList pasteLines(const QString &clipboard);

// The generator: a straight ramp from start to end power, or a piece of a sine curve, over
// positions 0 to the limit (copied onto the other half while mirrored). A power outside 0 to
// 100 is refused with "Power Levels must be between 0 and 100" and the levels stay.
Status generateLinear(PanelLevels &levels, const QString &start, const QString &end, bool mirror);
Status generateSine(
    PanelLevels &levels, const QString &power, const QString &startAngle, const QString &endAngle, bool mirror);

} // namespace PanelEditing

class Canvas;

namespace PanelEditing {

// The profile picture on a surface of width by height pixels, scaled 0 to 99 across and 0 to
// 100 down: the white editable part (the left half while mirrored), the blue cursor lines at
// position (none below 0) and the red curve of all 100 levels.
void DrawProfile(Canvas &canvas, double width, double height, const PanelLevels &levels, bool mirror, int position,
    quint32 background);

} // namespace PanelEditing

namespace PanelEditing {

// The power bar beside the position: cleared to background, then, for a level above 0, a red
// bar from the left edge whose length is the level in hundredths of the width, full height.
void DrawPowerBar(Canvas &canvas, double width, double height, int level, quint32 background);

// The generator's two pictures, showing what each kind of profile looks like (power rising
// upwards): a straight ramp from low at the left to high at the right, and one full turn of a
// sine, 0 degrees at the left edge to 360 at the right, so that labels spaced evenly beneath
// the picture name the angles.
void DrawLinearPicture(Canvas &canvas, double width, double height);
void DrawSinePicture(Canvas &canvas, double width, double height);

} // namespace PanelEditing
