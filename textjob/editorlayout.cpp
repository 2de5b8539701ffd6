/*
 * Works out where the job editor's controls go from the client size and the split ratio. The
 * preview's width is settled first, the panel gets what the drag bar leaves, and the panel's rows
 * are then stacked downwards, each from the one above, so a taller control pushes down those below
 * it. Nothing is kept between calls.
 */
#include "textjob/editorlayout.h"

#include <algorithm>
#include <cmath>

namespace {

int roundEven(double v)
{
    return int(std::nearbyint(v)); // the default rounding mode takes halves to even
}

QRect box(int left, int top, int width, int height)
{
    return QRect(left, top, std::max(width, 0), std::max(height, 0));
}

} // namespace

EditorLayout ComputeEditorLayout(const EditorLayoutInput &in)
{
    EditorLayout out;
    double ratio = in.splitRatio;
    // Negated so that not a number, which fails this comparison, also ends at 0.1.
    if (!(ratio >= 0.1))
        ratio = 0.1;
    if (ratio > 0.9)
        ratio = 0.9;
    out.splitRatio = ratio;

    const int w = in.innerWidth;
    const int h = in.innerHeight;
    out.previewWidth = roundEven(w * ratio);
    out.panelWidth = roundEven(double(w) - out.previewWidth - SplitterWidth);
    out.splitter = box(out.previewWidth, 0, SplitterWidth, h);
    out.pic = box(0, 0, out.previewWidth, h);

    const int left = SplitterWidth + out.previewWidth;
    const int f = out.panelWidth;
    out.cmbFile = box(80, 40, f - 160, in.comboHeight);
    // A panel 3130 wide gives buttons of 950 at 80, 1110 and 2140.
    const int buttonWidth = (f - 160) / 3 - 40;
    const int row1 = in.comboHeight + 100;
    const int row2 = row1 + in.buttonHeight + 100;
    for (int r = 0; r < 2; ++r) {
        int x = 80;
        for (int c = 0; c < 3; ++c) {
            out.buttons[r * 3 + c] = box(x, r == 0 ? row1 : row2, buttonWidth, in.buttonHeight);
            x += std::max(buttonWidth, 0) + 80;
        }
    }
    out.lblComments = box(80, row2 + in.buttonHeight + 50, std::max(f - 160, 0), in.labelHeight);
    out.txtComments = box(80, out.lblComments.top() + in.labelHeight, f - 160, 500);
    out.cmbLine = box(80, out.txtComments.top() + 500 + 150, f - 160, in.comboHeight);
    const int frameHeight = out.cmbLine.top() + in.comboHeight + 100;
    out.fraFile = box(left, 0, f, frameHeight);

    out.fraLegend = box(left, h - LegendHeight, f, LegendHeight);

    const int rest = h - frameHeight - LegendHeight;
    // A rest of 1 to 49 makes this height negative, and box turns it into 0.
    out.grid = box(left + 80, frameHeight + 25, f - 80, rest > 0 ? rest - 50 : 0);
    return out;
}

double SplitRatioAfterDrag(int previewWidth, int x, int innerWidth)
{
    if (innerWidth <= 0)
        return 0.68;
    // Not limited here: a drag past either end is held when ComputeEditorLayout takes the ratio.
    return double(previewWidth + x) / innerWidth;
}
