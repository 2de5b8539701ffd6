#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <functional>
#include <memory>

// How the bytes of a G-code job become lines. The windows that split a text they hold need the
// CR LF pair and never read the piece after the last one; the readers that take the file line
// by line end a line at a CR, with or without a following LF, and read a last line without an
// end too. A lone LF ends no line in either way.
namespace JobFile {

// The bytes of a file, or why they cannot be had ("File not found" for a missing file).
Result<QByteArray> readAll(const QString &path);

// Calls line for every piece of text before a CR LF; the piece after the last CR LF is not
// handed out. line returns false to stop; the result is false when it stopped.
bool forEachCrLfLine(QByteArrayView text, const std::function<bool(QByteArrayView)> &line);

// Calls line for every line of text split at CR (a following LF belongs to the line end); a
// last line without an end is handed out too, an empty tail is not.
bool forEachCrLine(QByteArrayView text, const std::function<bool(QByteArrayView)> &line);

// The lines of a text held whole, one at a time: split as forEachCrLfLine splits (crLf) or as
// forEachCrLine does. The lines are views into the text.
class TextLines
{
public:
    TextLines(QByteArrayView text, bool crLf)
        : m_text(text)
        , m_crLf(crLf)
    { }
    // The next line; false after the last.
    bool next(QByteArrayView &line);
    // Splitting a text cannot fail: always "".
    QString error() const { return {}; }

private:
    QByteArrayView m_text;
    bool m_crLf;
    qsizetype m_pos = 0;
};

// Reads a file line by line, as forEachCrLine splits, in blocks, so that a large job never
// sits in memory whole.
class LineReader
{
public:
    explicit LineReader(const QString &path);

    // False with error() set when the file cannot be opened.
    bool open();
    // The next line, valid until the next call; false at the end of the file or on a read
    // error (error() then says why).
    bool next(QByteArrayView &line);
    const QString &error() const { return m_error; }

private:
    bool fill();

    QFile m_file;
    // The bytes read and not yet handed out start at m_pos and end at m_size. The buffer is
    // allocated once (it grows only for a line longer than a block): a fresh block of memory for
    // every block read would cost its pages' first touch each time, with the reading threads
    // of a large drawing waiting meanwhile.
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_capacity = 0;
    qsizetype m_size = 0;
    qsizetype m_pos = 0;
    bool m_read = false; // a block was read
    bool m_eof = false;
    bool m_skipLf = false;
    QString m_error;
};

} // namespace JobFile
