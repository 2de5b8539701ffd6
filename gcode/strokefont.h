#pragma once

#include "core/result.h"

#include <QList>
#include <QString>

#include <array>

// One stroke of a character, in units of the text height (x across the cell 0..1, y down).
struct FontSegment
{
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;

    bool operator==(const FontSegment &) const = default;
};

// A stroke font (.fnt): 255 lines, line k the character of code k as "k:" and segments
// "x1,y1,x2,y2" joined by ";". The table holds the lines as read, entry 0 unused.
class StrokeFont
{
public:
    static constexpr int TableSize = 256;
    // GetCharSegments returns at most this many segments.
    static constexpr int MaxSegments = 257;

    // Clears the table and reads up to 255 lines of the file into entries 1 on. strFontName
    // becomes the path, also after a failure; a failure shows "Font File Error: " and why
    // through Prompts and leaves the table empty, never another font's characters.
    bool LoadFont(const QString &path);
    // Writes entries 1 to 255, each ended by CR LF, whole or not at all; a failure shows why.
    bool SaveFont(const QString &path) const;

    // The strokes of one character, in drawing order or reversed (each stroke's ends swapped),
    // at most MaxSegments; with a fixed width other than 0 the x values are stretched over
    // the cell 0..1 (0.5 when they are all equal). Fails for a code outside 0..255 or an
    // entry whose code before ":" is no 16-bit number.
    Result<QList<FontSegment>> GetCharSegments(int code, bool forward, float fixedWidth) const;

    const std::array<QString, TableSize> &strFontTable() const { return m_table; }
    QString entry(int code) const;
    void setEntry(int code, const QString &text);
    // The path of the last font asked for ("" when none), read or not.
    const QString &strFontName() const { return m_name; }
    void clear();

private:
    std::array<QString, TableSize> m_table;
    QString m_name;
};

// Parses an entry's segments (the text behind ":"), forward, at most MaxSegments.
QList<FontSegment> ParseFontSegments(const QString &segments);

// The previous point of a font drawing walk; starts at (0, 0).
struct FontTrace
{
    double x = 0;
    double y = 0;
};

// One move of a font drawing: a pen-down move whose previous and new X both lie strictly
// inside the band code < x < code + 1 gives "x1,y1,x2,y2" (x relative to the band, numbers in
// the units format), anything else "". The trace always moves to (x, y).
QString FormatFontSegment(double x, double y, bool penDown, double code, FontTrace &trace);
QString FormatFontSegment(double x, double y, bool penDown, double code, FontTrace &trace, const QString &unitsFormat);

// The segments of character code drawn in a G-code job (lines "G00X..Y.." pen up, "G01X..Y.."
// pen down), joined by ";". An empty path gives "" and leaves count alone; otherwise count is
// the number of segments. A failure shows why through Prompts and returns what was gathered.
QString FontCharFromGcode(const QString &path, int code, int &count);

// The font file that Font > Create makes from a drawing: its name with the extension replaced
// by "fnt" (added when it has none), in the drawing's folder.
QString FontPathForDrawing(const QString &jobPath);

// Font > Create: fills entries 1 to 255 of the font from the drawing, warns through Prompts
// when a character has 256 segments or more, saves the font beside the drawing and loads it
// back. Returns the font's path, or "" when it could not be saved.
QString CreateFontFromGcode(StrokeFont &font, const QString &jobPath);
