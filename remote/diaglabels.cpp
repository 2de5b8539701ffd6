/*
 * Keeps the label file in memory as a list of lines and works out what has to be sent back.
 * Fetched bytes pass through parse() into the table, and changedFile() compares edited labels with
 * it. The result goes to writeFile() and, once delivered, to written(). Until that last call the
 * comparison still runs against the old lines, so a failed transfer can be tried again.
 */
#include "remote/diaglabels.h"

#include "core/text8.h"
#include "core/textutil.h"
#include "core/wholefile.h"

QStringList DiagLabelTable::parse(const QByteArray &bytes)
{
    QStringList lines;
    QByteArray line;
    for (const char c : bytes) {
        if (c == '\n') {
            lines << Text8::decode(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    // A file ending in LF adds no extra line here, while blank lines inside it were kept above, so
    // later labels hold their line numbers.
    if (!line.isEmpty())
        lines << Text8::decode(line);
    return lines;
}

QByteArray DiagLabelTable::compose(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += Text8::encodeChecked(line) + "\r\n";
    return bytes;
}

namespace {

DocumentKind labelsKind()
{
    DocumentKind kind;
    // With both texts empty the base document has no failure message of its own to show.
    kind.loadFailed.clear();
    kind.saveFailed.clear();
    return kind;
}

} // namespace

DiagLabelTable::DiagLabelTable()
    : DiagLabelTable(Prompts::current())
{ }

DiagLabelTable::DiagLabelTable(Prompts &prompts)
    : Document(prompts, labelsKind())
{ }

void DiagLabelTable::readFetched(const QString &path)
{
    setFetched(ReadWholeFile(path).valueOr(QByteArray()));
}

void DiagLabelTable::clear()
{
    resetContent();
    setUnchanged();
}

void DiagLabelTable::resetContent()
{
    m_lines.clear();
    m_fetched = false;
}

Status DiagLabelTable::readContent(const QByteArray &bytes)
{
    m_lines = parse(bytes);
    // Even empty bytes count as fetched, which is what sets this state apart from the one after
    // clear().
    m_fetched = true;
    return {};
}

Result<QByteArray> DiagLabelTable::writeContent() const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (Status held = Text8::check(m_lines.at(i), QStringLiteral("Label %1").arg(i + 1)); !held)
            return Result<QByteArray>::failure(held.error(), held.kind());
    }
    return compose(m_lines);
}

Status DiagLabelTable::writeFile(const QString &path, const QStringList &lines)
{
    // A temporary table carries the lines through the document's own writing, so m_lines here
    // stays as it was.
    DiagLabelTable copy(prompts());
    copy.m_lines = lines;
    return copy.writeCopy(path);
}

QString DiagLabelTable::label(int line) const
{
    return line >= 0 && line < m_lines.size() ? m_lines.at(line) : QString();
}

QString DiagLabelTable::paddedLabel(int line) const
{
    return modMain::PadRight(label(line), QStringLiteral(" "), 10);
}

std::optional<QStringList> DiagLabelTable::changedFile(const QStringList &labels) const
{
    if (!m_fetched)
        return std::nullopt;
    bool differs = false;
    QStringList file;
    for (int k = 0; k < Labels; ++k) {
        const QString now = k < labels.size() ? labels.at(k) : QString();
        if (now != label(k))
            differs = true;
        file << now;
    }
    if (!differs)
        return std::nullopt;
    for (int k = Labels; k < qMax<int>(Lines, int(m_lines.size())); ++k)
        file << label(k);
    return file;
}

void DiagLabelTable::written(const QStringList &lines)
{
    m_lines = lines;
    setUnchanged();
}
