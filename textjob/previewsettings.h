#pragma once

#include <QString>
#include <QtGlobal>

// The view switches of the main window that the preview reads at the moment of use.
struct PreviewView
{
    bool toolPath = true; // View > Tool Path: travel lines
    bool gridLines = true; // View > Grid Lines
    bool referenceMarks = true; // View > Reference Marks: crosses and construction circles
    bool backgroundImage = true; // View > Background Image
    bool fixture = true; // View > Fixture: outline, clone replicas, extents, side offset

    bool operator==(const PreviewView &) const = default;
};

// The preview's settings (section Settings), read anew at every redraw so that a change made
// in the options shows at the next one. Colours are already 0xRRGGBB.
struct PreviewSettings
{
    quint32 lColor0 = 0x00ffff; // strokes of unselected objects
    quint32 lColor1 = 0xff0000; // selected objects
    quint32 lColor2 = 0x00ff00; // travel
    quint32 lColor3 = 0xffffff; // grid, fixture outline, clone replicas
    quint32 lColor4 = 0x000000; // work area
    quint32 lColor5 = 0xffff00; // reference crosses, construction circles
    QString strBackgroundImage;
    float sngBackgroundX = 0;
    float sngBackgroundY = 0;
    float sngBackgroundWidth = 2;
    float sngBackgroundHeight = 2;
    qint16 iLineWidth = 2;
    float sngReferenceLength = 0.02f;
    bool bZarnFonts = false;
    float gridSpacing = 1;
    bool useImageSize = false;
    float editorLeft = 0;
    float editorTop = 0;
    float editorWidth = 6;
    float editorHeight = 4;
    QString fixture;

    bool operator==(const PreviewSettings &) const = default;
};

PreviewSettings ReadPreviewSettings();

// A Windows colour number (red in the lowest byte) as 0xRRGGBB.
quint32 WindowsColourToRgb(qint64 colour);
