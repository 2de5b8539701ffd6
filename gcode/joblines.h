#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

// The job editor's text as bytes with the start of every line, kept in step with each edit.
// Lines end only at a CR LF pair (a lone CR or LF is a character of its line), as in
// gcode/jobtext.h; positions count bytes, line indexes count from 0. A position between the CR
// and the LF of a pair is no caret position.
class JobLines
{
public:
    JobLines() = default;
    explicit JobLines(QByteArray text) { setText(std::move(text)); }

    void setText(QByteArray text);
    const QByteArray &text() const { return m_text; }
    qsizetype size() const { return m_text.size(); }

    // The CR LF pairs plus one.
    qint32 count() const { return qint32(m_starts.size()); }
    // Where line index starts; -1 when there is no such line.
    qsizetype start(qint32 index) const;
    // Where its body ends: at its CR LF, or at the end of the text for the last line.
    qsizetype end(qint32 index) const;
    QByteArrayView body(qint32 index) const;
    // The line holding pos (a position past the end is on the last line, one before 0 on the first).
    qint32 lineAt(qsizetype pos) const;
    // The most bytes any line's body holds.
    qsizetype longestBody() const;

    // pos moved back to the start of its CR LF pair when it stands between the CR and the LF,
    // and into 0 .. size().
    qsizetype caretPosition(qsizetype pos) const;

    // Replaces length bytes at pos by with; the line starts follow. A pair the edit makes or
    // breaks (at either edge too) starts or ends a line at once.
    void replace(qsizetype pos, qsizetype length, QByteArrayView with);

    // The one replace that turns now into next: the bytes both share at the front and at the
    // back are kept.
    struct Change
    {
        qsizetype pos = 0;
        qsizetype length = 0;
        QByteArray with;
    };
    static Change difference(QByteArrayView now, QByteArrayView next);

    // The bytes of text typed or pasted into the job: each line break (CR LF, a lone CR or LF,
    // U+2028, U+2029) becomes CR LF, the shown CR and LF marks their bytes, every other
    // character its 8-bit byte. A character the job's file cannot hold refuses the whole text.
    static Result<QByteArray> fromTyped(const QString &text);

private:
    QByteArray m_text;
    std::vector<qsizetype> m_starts { 0 };
    mutable qsizetype m_longest = -1;
};
