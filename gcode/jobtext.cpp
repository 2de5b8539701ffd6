/*
 * Answers line questions on a plain byte text by searching for CR LF pairs from the front on each
 * call, with no table kept between calls. The functions that read, replace or colour a line take
 * the stretch between two lineStart results, for n - 1 and for n. toDisplay and fromDisplay
 * convert the whole text to the text box's characters and back.
 */
#include "gcode/jobtext.h"

#include "core/text8.h"
#include "core/textfile.h"
#include "core/textutil.h"

namespace JobText {

namespace {

using ByteView::left;
using ByteView::mid;

// Both directions rely on these two marks; if they differed, a lone CR or LF would not come back
// as itself.
constexpr char16_t ShownCr = 0x240D;
constexpr char16_t ShownLf = 0x240A;

} // namespace

qsizetype lineStart(QByteArrayView text, qint32 k)
{
    if (k < 0)
        return -1;
    qsizetype pos = 0;
    for (qint32 i = 0; i < k; ++i) {
        const qsizetype cr = TextFile::indexOfCrLf(text, pos);
        if (cr < 0)
            return -1;
        // For "A\r\nB\r\n" index 1 starts at 3 and index 2 at 6, the end of the text; index 3
        // gives -1.
        pos = cr + 2;
    }
    return pos;
}

qint32 lineIndexAt(QByteArrayView text, qsizetype pos)
{
    qint32 index = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype cr = TextFile::indexOfCrLf(text, from);
        // A pair counts only once pos is past its LF. In "A\r\nB" position 2 is still index 0,
        // position 3 is index 1.
        if (cr < 0 || cr + 2 > pos)
            return index;
        ++index;
        from = cr + 2;
    }
}

qint32 lineCount(QByteArrayView text)
{
    qint32 count = 1;
    qsizetype from = 0;
    for (qsizetype cr; (cr = TextFile::indexOfCrLf(text, from)) >= 0; from = cr + 2)
        ++count;
    return count;
}

QByteArray GetGcodeLine(QByteArrayView text, qint32 n)
{
    const qsizetype a = lineStart(text, n - 1);
    const qsizetype b = lineStart(text, n);
    // When line n is the last, b is -1 and the difference is negative, so this one test covers
    // both a missing line and a missing successor.
    if (a < 0 || b - a <= 0)
        return {};
    return mid(text, a, b - a).toByteArray();
}

QByteArray lineBody(QByteArrayView text, qint32 n)
{
    QByteArray line = GetGcodeLine(text, n);
    // A line from GetGcodeLine is either empty, where chop does nothing, or ends with its pair.
    line.chop(2);
    return line;
}

bool hasSuccessor(QByteArrayView text, qint32 n)
{
    return n >= 1 && lineStart(text, n) >= 0;
}

bool SetGcodeLine(QByteArray &text, qint32 n, QByteArrayView replacement)
{
    const qsizetype a = lineStart(text, n - 1);
    const qsizetype b = lineStart(text, n);
    if (a < 0 || b - a <= 0)
        return false;
    text.replace(a, b - a, replacement.toByteArray());
    return true;
}

qint32 FindCurrentLine(QByteArrayView text, qsizetype caretPos)
{
    return caretPos > 0 ? lineIndexAt(text, caretPos) + 1 : 1;
}

LastLine SetLastLine(QByteArrayView text)
{
    LastLine last;
    qsizetype from = 0;
    for (qsizetype cr; (cr = TextFile::indexOfCrLf(text, from)) >= 0; from = cr + 2) {
        // A pair that ends the text closes the last line rather than starting a new one.
        if (cr + 2 >= text.size())
            break;
        ++last.line;
        last.start = cr + 2;
    }
    return last;
}

Range currentLineRange(QByteArrayView text, qint32 n)
{
    const qsizetype a = lineStart(text, n - 1);
    const qsizetype b = lineStart(text, n);
    // A last line without a pair keeps its start with length 0; a line that does not exist gives 0
    // and 0.
    if (a < 0 || b - a <= 0)
        return { a < 0 ? 0 : a, 0 };
    return { a, b - a };
}

QString toDisplay(QByteArrayView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            // Two bytes become one character here, so display positions fall one further behind
            // with each pair.
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                out += QChar(u'\n');
                ++i;
            } else {
                out += QChar(ShownCr);
            }
        } else if (c == '\n') {
            out += QChar(ShownLf);
        } else {
            out += Text8::fromByte(uchar(c));
        }
    }
    return out;
}

QByteArray fromDisplay(const QString &display)
{
    QByteArray out;
    // Each line break grows from one character to two bytes, hence the extra sixteenth.
    out.reserve(display.size() + display.size() / 16);
    for (const QChar ch : display) {
        const char16_t u = ch.unicode();
        if (u == u'\n' || u == QChar::ParagraphSeparator || u == QChar::LineSeparator)
            out += "\r\n";
        else if (u == ShownCr)
            out += '\r';
        else if (u == ShownLf)
            out += '\n';
        else
            out += char(Text8::toByte(ch).value_or(uchar('?'))); // typed text is refused before (JobLines::fromTyped)
    }
    return out;
}

} // namespace JobText
