#pragma once

#include "core/numbers.h"
#include "core/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// What the drawing imports share: the settings of the import window, the lines an import
// gathers as numbers with their one writer, and the passes that mirror an imported job, move it
// to the origin and regroup it by tool.
struct ImportSettings
{
    bool mirrorX = false;
    bool mirrorY = false;
    bool mirrorXText = false; // DXF texts' strokes
    bool mirrorYText = false;
    bool allLayers = true; // DXF: every layer, else only layers 1 to 16
    int stepsPerUnit = 1000; // HPGL plotter steps per unit, 1 to 32767
    QString unitsFormat = QStringLiteral("0.000");
};

namespace ImportPasses {

// One line of an import's output as numbers.
struct ImportLine
{
    enum class Kind : std::uint8_t { Other, Move, Arc, Tool };
    double x = 0, y = 0, i = 0, j = 0;
    int tool = 0;
    Kind kind = Kind::Other;
    bool penDown = false;
    bool clockwise = false;
};

// Lines kept in blocks of a fixed size: growing moves nothing already held, and takes one
// allocation per block.
class ImportLineBlocks
{
public:
    static constexpr size_t BlockBits = 12;
    static constexpr size_t Block = size_t(1) << BlockBits;

    void push_back(const ImportLine &l)
    {
        if ((m_size & (Block - 1)) == 0)
            m_blocks.push_back(std::make_unique<ImportLine[]>(Block));
        m_blocks.back()[m_size & (Block - 1)] = l;
        ++m_size;
    }
    ImportLine &operator[](size_t k) { return m_blocks[k >> BlockBits][k & (Block - 1)]; }
    const ImportLine &operator[](size_t k) const { return m_blocks[k >> BlockBits][k & (Block - 1)]; }
    size_t size() const { return m_size; }

private:
    std::vector<std::unique_ptr<ImportLine[]>> m_blocks;
    size_t m_size = 0;
};

// An import's lines kept as numbers for the passes, in double precision until they are moved
// to the origin. Every stroke starts with a pen-up move to its first point (where the tool
// stands when the stroke's first drawing line comes first after the start or a tool change).
class ImportLines
{
public:
    explicit ImportLines(const QString &units);

    void toolChange(int tool);
    void move(bool penDown, double x, double y);
    void arc(bool clockwise, double x, double y, double i, double j);

    // The lines as written: "M06T" n for a tool; a straight move "G00X…Y…" (pen up) or
    // "G01X…Y…"; an arc "G02X…Y…I…J…" (clockwise) or "G03X…"; each ended by CR LF, the numbers
    // in the units format.
    QByteArray text() const;
    size_t size() const { return m_lines.size(); }
    // The passes, written as text() writes: the job mirrored as the settings ask (an arc turns
    // once for each mirror) and moved so that its smallest X and Y, over every point drawn (arcs
    // traced by whole degrees), become 0; a pen-up move to the origin that starts no stroke is
    // left out of the extents and not moved. Then a move home first and the lines regrouped by
    // tool, 1 to 16, each group under one "M06T" line, lines before the first tool change
    // belonging to tool 1, and a closing move home. The tools outside 1 to 16 whose lines were
    // dropped are named in dropped ("tool 20 (3 lines)"). Takes the lines: the object is empty
    // afterwards.
    Result<QByteArray> refactorAndSort(const ImportSettings &settings, QStringList *dropped = nullptr);

private:
    QString m_units;
    void startStroke();

    ImportLineBlocks m_lines;
    bool m_started = false; // a move since the start or the last tool change
    double m_x = 0, m_y = 0; // where the tool stands
};

// The checked steps of the import window: the leading number of the text, accepted when it is
// above 0, at most 32767 and rounds (halves to even) to 1 or more. The message otherwise.
Result<int> stepsFromText(const QString &text);

// Mirrors and moves a point list "x,y,tool" and orders it by tool and nearest point; lines
// "x,y". At most 10001 points. Points of tools outside 1 to 16 are left out and named in dropped
// ("tool 0 (3 points)").
Result<QByteArray> RefactorPoints(QByteArrayView list, const ImportSettings &settings, QStringList *dropped = nullptr);

// The text with its lines ended by CR LF: lines end at LF, CR is dropped, and one more CR LF
// ends it.
QByteArray UnixToWindowsText(QByteArrayView text);

} // namespace ImportPasses
