#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// The controller's character display as it streams after "REMOTEON": plain characters written
// at a moving position of a 4 x 20 grid, and two escapes, ESC "[" row ";" column "f" (move) and
// ESC "[" n "t" (cursor shown when n is 4). The stream has no lines of its own; text may stop
// in the middle of an escape and go on with the next chunk.
class RemoteDisplayStream
{
public:
    static constexpr int Rows = 4;
    static constexpr int Columns = 20;
    static constexpr char Esc = 27;
    // An escape whose "f" or "t" has not come within this many characters is not one: the
    // ESC is written as a character, so a broken stream is still drawn.
    static constexpr int MaxEscapeLength = 16;

    // Takes the next chunk. True when everything pending was read and the screen is to be
    // drawn; false when nothing came or the chunk ends inside an escape (kept for the next
    // call; what came before it is in the grid already, but not drawn yet).
    bool feed(const QByteArray &chunk);

    // The cell's character; "" when nothing was ever written there.
    QString cell(int row, int column) const { return m_cells[row][column]; }
    // Write position, from 0.
    int row() const { return m_row; }
    int column() const { return m_column; }
    bool cursorOn() const { return m_cursorOn; }
    // Text not yet read (an unfinished escape).
    QString pending() const { return m_pending; }

    // The four rows of twenty cells, a blank for a cell never written, each row followed by
    // CR LF (4 x 22 characters).
    QString screenText() const;
    // The cursor's place in screenText() (row x 22 + column); -1 when the cursor is hidden.
    int cursorPosition() const;

    // Back to the top left with the cursor hidden; the cells keep their characters, as the
    // controller redraws them after a reconnection.
    void home();
    // Drops an unfinished escape.
    void clearPending() { m_pending.clear(); }

private:
    void write(QChar c);
    void escape(const QString &body, QChar end);

    std::array<std::array<QString, Columns>, Rows> m_cells;
    int m_row = 0;
    int m_column = 0;
    bool m_cursorOn = false;
    QString m_pending;
};
