/*
 * Reads a text job, finds its variable-text lines and swaps their texts while the other columns
 * stay as they stand. The indices from variableLines() are the ones setText() takes, and they hold
 * because no line is added or removed after read(). WriteJobFile() then gives the bytes; nothing
 * here touches the disk.
 */
#include "dataserver/dsjob.h"

#include "core/textfile.h"
#include "textjob/jobline.h"
#include "textjob/textjob.h"

Result<DsJob> DsJob::read(const QByteArray &bytes)
{
    const TjbContent content = ReadTjb(bytes);
    if (content.truncated)
        return Result<DsJob>::failure(
            QStringLiteral("The job holds more than %1 object lines.").arg(TextJob::MaxLines));
    DsJob job;
    job.m_comment = content.comment;
    job.m_lines = content.lines;
    return job;
}

int DsJob::GetJobRecord(const QString &line)
{
    return ParseJobLine(line).Type;
}

QList<int> DsJob::variableLines() const
{
    QList<int> out;
    for (int i = 0; i < m_lines.size(); ++i)
        if (GetJobRecord(m_lines.at(i)) == JobVariable)
            out << i;
    return out;
}

bool DsJob::holdsVariableText(const QByteArray &bytes)
{
    for (const QString &line : SplitTextLines(bytes))
        if (!line.startsWith(QLatin1String("COMMENT,")) && !line.isEmpty() && GetJobRecord(line) == JobVariable)
            return true;
    return false;
}

QString DsJob::FormatJobRecord(const QString &line, const QString &text)
{
    static const QString textEnd = QStringLiteral("@@,");
    qsizetype ninth = -1;
    int commas = 0;
    for (qsizetype i = 0; i < line.size() && commas < 9; ++i) {
        if (line.at(i) == QLatin1Char(',')) {
            ++commas;
            ninth = i;
        }
    }
    // A short line is padded to nine commas: "8,a" has one, so eight more go in before the text.
    if (commas < 9)
        return line + QString(9 - commas, QLatin1Char(',')) + text + textEnd;
    const QString head = line.left(ninth + 1);
    // The old text ends at "@@," rather than at a comma, so a text holding commas is replaced
    // whole.
    const qsizetype end = line.indexOf(textEnd, ninth + 1);
    if (end < 0)
        return head + text + textEnd;
    return head + text + line.mid(end);
}

void DsJob::setText(int index, const QString &text)
{
    // An index outside the job is ignored.
    if (index >= 0 && index < m_lines.size())
        m_lines[index] = FormatJobRecord(m_lines.at(index), text);
}

QByteArray DsJob::WriteJobFile() const
{
    return WriteTjb(m_comment, m_lines);
}
