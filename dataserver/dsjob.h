#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text job as the data server rewrites it: the comment and the object lines, of which
// only the Text column (column 10) of variable-text lines is ever changed.
class DsJob
{
public:
    // Reads the bytes of a job file; fails for a job of more than 1001 object lines, which
    // must never be written back shortened.
    static Result<DsJob> read(const QByteArray &bytes);

    const QString &strDsJobComment() const { return m_comment; }
    const QStringList &strDsJobLines() const { return m_lines; }
    int count() const { return int(m_lines.size()); }

    // Object type of a line (its first column's leading number, rounded).
    static int GetJobRecord(const QString &line);
    // Indices of the variable-text lines (type 8), in file order.
    QList<int> variableLines() const;
    // Whether any object line of the bytes, however many there are, is a variable-text line.
    static bool holdsVariableText(const QByteArray &bytes);

    // The line with its Text column replaced: up to the ninth "," as it stands, the text,
    // "@@," and whatever followed the old text's "@@,". Missing columns are added.
    static QString FormatJobRecord(const QString &line, const QString &text);
    void setText(int index, const QString &text);

    // "COMMENT," and the comment, then every object line, each ended by CR LF.
    QByteArray WriteJobFile() const;

private:
    QString m_comment;
    QStringList m_lines;
};
