#pragma once

#include <QString>

#include <vector>

// The lines of the open job that the editor acts on: line indices (0 for the first line) in
// the order they were added. It keeps no reference to the job and survives loading another.
// The empty selection stands for line 0.
class LineSelection
{
public:
    // toggle false: the line alone becomes the selection; true: added, or taken out when in it.
    void ToggleLineSelection(int index, bool toggle);
    // -1 when several lines are selected, else the selected line.
    int GetSelectedLine() const;
    bool IsMultiSelection() const;
    bool IsLineSelected(int index) const;
    // The indices joined by ",", for example "3,0,7"; "" is the empty selection.
    const QString &strSelectedLines() const { return m_lines; }

    // The whole number of the text; 0 when it is empty, no number or outside 16 bits.
    static int ParseLineIndex(const QString &text);

private:
    // The indices of m_lines, sorted, read again whenever it changes: a redraw of a long job asks
    // about every line several times.
    void readIndexes();

    QString m_lines = QStringLiteral("0");
    std::vector<int> m_indexes { 0 };
};
