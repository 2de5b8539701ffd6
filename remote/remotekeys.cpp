/*
 * Maps keypad cells, PC keys and characters to code strings, and wraps a code into the lines to
 * send. The lookups return text only; keyLine() and keyStroke() turn it into bytes, so a caller
 * picks a code first and frames it afterwards. Nothing is stored between calls, and a press sent
 * through keyLine() needs its own release line.
 */
#include "remote/remotekeys.h"

#include "core/text8.h"

#include <Qt>

namespace RemoteKeys {

// The table runs row by row from the top left and shares its order with keypadMark(): cell 3 is
// "7F0E" here and "F1" there. Both must be reordered together, or a key sends something other than
// it shows.
QString keypadCode(int index)
{
    static const char *const codes[KeypadCells] = {
        "7F02",
        "7F03",
        "7F04",
        "7F0E",
        "7F05",
        "7F06",
        "7F07",
        "7F0f", // F2 ends in a lower-case f on the controller
        "7F08",
        "7F09",
        "7F0A",
        "7F11",
        "7F0B",
        "7F0C",
        "7F0D",
        "7F10",
    };
    // "0" is also the release code, so framing this result gives a release and presses no key.
    if (index < 0 || index >= KeypadCells)
        return QStringLiteral("0");
    return QString::fromLatin1(codes[index]);
}

QString keypadMark(int index)
{
    static const char *const marks[KeypadCells] = {
        "ENTER",
        "ESC",
        "START",
        "F1",
        "SCROLL",
        "",
        "STOP",
        "F2",
        "",
        "HOME",
        "",
        "UP",
        "SCROLL",
        "",
        "GO TO\nORIGIN",
        "DN",
    };
    // Cells drawn as arrows give "" too, so an empty mark does not prove that the index was out of
    // range.
    if (index < 0 || index >= KeypadCells)
        return {};
    return QString::fromLatin1(marks[index]);
}

QString functionKeyCode(int cell)
{
    // The same codes as pcKeyCode() gives for F3 to F8, so a click on cell 0 and the F3 key both
    // yield "3d00".
    static const char *const codes[FunctionCells] = { "3d00", "3e00", "3f00", "4000", "4100", "4200" };
    if (cell < 0 || cell >= FunctionCells)
        return QStringLiteral("0");
    return QString::fromLatin1(codes[cell]);
}

QString pcKeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_F1:
        return QStringLiteral("3b00");
    case Qt::Key_F2:
        return QStringLiteral("3c00");
    case Qt::Key_F3:
        return QStringLiteral("3d00");
    case Qt::Key_F4:
        return QStringLiteral("3e00");
    case Qt::Key_F5:
        return QStringLiteral("3f00");
    case Qt::Key_F6:
        return QStringLiteral("4000");
    case Qt::Key_F7:
        return QStringLiteral("4100");
    case Qt::Key_F8:
        return QStringLiteral("4200");
    case Qt::Key_F9:
        return QStringLiteral("4300");
    case Qt::Key_Up:
        return QStringLiteral("4800");
    case Qt::Key_Down:
        return QStringLiteral("5000");
    case Qt::Key_Left:
        return QStringLiteral("4b00");
    case Qt::Key_Right:
        return QStringLiteral("4d00");
    case Qt::Key_Delete:
        return QStringLiteral("5300");
    case Qt::Key_Insert:
        return QStringLiteral("5200");
    case Qt::Key_Home:
        return QStringLiteral("4700");
    case Qt::Key_End:
        return QStringLiteral("4f00");
    case Qt::Key_PageUp:
        return QStringLiteral("4900");
    case Qt::Key_PageDown:
        return QStringLiteral("5100");
    default:
        // The empty result tells the caller that this is no special key, which leaves
        // characterCode() for keys that type something.
        return {};
    }
}

QString characterCode(QChar c)
{
    const std::optional<uchar> byte = Text8::toByte(c);
    if (!byte)
        return {};
    // QString::number() writes hex digits in lower case, hence toUpper(): 'k' is 107 and gives
    // "6B". Codes below 16 have a single digit.
    return QString::number(*byte, 16).toUpper();
}

QByteArray keyLine(const QString &code)
{
    return "KEY=" + code.toLatin1() + "\r\n";
}

QByteArray keyStroke(const QString &code)
{
    // Both lines are in one array, so a single write carries the release along with the press.
    return keyLine(code) + keyLine(QStringLiteral("0"));
}

QString diagKeyCode(int index)
{
    // This order is its own and not the display keypad's: index 0 is "7F08", which is cell 8 in
    // keypadCode(). The bound below follows the table's length.
    static const char *const codes[]
        = { "7F08", "7F0A", "7F06", "7F0C", "7F11", "7F10", "7F12", "7F13", "7F14", "7F15", "7F16", "7F17", "7F09" };
    if (index < 0 || index >= int(std::size(codes)))
        return {};
    return QString::fromLatin1(codes[index]);
}

} // namespace RemoteKeys
