#pragma once

#include <QByteArray>
#include <QString>

// The controller's key codes as the remote display and the remote diagnostics send them
// ("KEY=" code, then "KEY=0" for the release), without the controller prefix.
namespace RemoteKeys {

// The keypad of the remote display: 4 x 4 cells, index row x 4 + column from the top left.
inline constexpr int KeypadCells = 16;
// The function-key column F3 to F8, cell 0 at the top.
inline constexpr int FunctionCells = 6;

// The code of keypad cell index; "0" for any other index.
QString keypadCode(int index);
// What the keypad picture shows on cell index ("ENTER", "ESC", ...); arrows are drawn.
QString keypadMark(int index);
// The code of function-key cell index (F3 "3d00" ... F8 "4200"); "0" for any other cell.
QString functionKeyCode(int cell);

// A PC key without a character of its own (F1-F9, arrows, Delete, Insert, Home, End, Page up,
// Page down), as a Qt::Key: its scan code in the high byte, four lower-case hex digits. ""
// for any other key.
QString pcKeyCode(int qtKey);
// A key that produces a character: its 8-bit code in upper-case hex without leading zeros
// ("A" gives "41", Enter "D"). "" for a character outside 8 bits.
QString characterCode(QChar c);

// "KEY=" code CR LF.
QByteArray keyLine(const QString &code);
// A press and its release in one write: "KEY=" code CR LF "KEY=0" CR LF.
QByteArray keyStroke(const QString &code);

// The remote diagnostics keypad, cmdKey(0..12): its code, "" for any other index.
QString diagKeyCode(int index);

} // namespace RemoteKeys
