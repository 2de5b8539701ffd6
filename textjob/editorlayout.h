#pragma once

#include <QRect>

// Where the job editor's controls go for a client area, all in twips: the preview on the left
// at the split ratio, the drag bar, and on the right the file panel, the property grid and
// the legend row at the bottom.
struct EditorLayoutInput
{
    int innerWidth = 0;
    int innerHeight = 0;
    double splitRatio = 0.68;
    // The heights the controls have of their own.
    int comboHeight = 315;
    int buttonHeight = 375;
    int labelHeight = 255;
};

struct EditorLayout
{
    double splitRatio = 0.68; // as held: 0.1 to 0.9
    int previewWidth = 0; // iPreviewWidth
    int panelWidth = 0; // iPanelWidth
    QRect splitter, pic, fraFile, fraLegend, grid;
    // Inside fraFile.
    QRect cmbFile, lblComments, txtComments, cmbLine;
    QRect buttons[6]; // Upload, Download, D/L and Run, New Line, Delete Line, Reorder
};

inline constexpr int SplitterWidth = 70;
inline constexpr int LegendHeight = 600;

// A ratio outside 0.1 to 0.9, or not a number, is held at the nearest end. Sizes that would be
// negative in a very small window come out as 0.
EditorLayout ComputeEditorLayout(const EditorLayoutInput &in);

// The split ratio after the bar was dragged x twips from its left edge.
double SplitRatioAfterDrag(int previewWidth, int x, int innerWidth);
