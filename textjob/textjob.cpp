/*
 * Keeps a text job as a comment and a list of raw lines, and turns it into the bytes of a TJB file
 * and back. Lines are parsed into objects only when asked for, and an edited object is formatted
 * back into its line. Edits that take effect end in contentChanged. Loading and saving go through
 * Document, for which readContent, writeContent, confirmSave and saved do the job's own part. The
 * m_truncated flag ties them together: a load cut short sets it, and confirmSave asks because of
 * it.
 */
#include "textjob/textjob.h"

#include "core/prompts.h"
#include "core/text8.h"
#include "core/textfile.h"
#include "core/wholefile.h"

#include <QFileInfo>

namespace {

const QString kComment = QStringLiteral("COMMENT,");

// A line break inside a text would split it into two lines on the next load, so each CR and each
// LF becomes a blank; a CR LF pair gives two.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Canonical paths see through symbolic links, but are empty for a file that does not exist. Two
// missing files would then compare equal, so the absolute paths are used unless both exist.
bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

} // namespace

// The comment line may stand anywhere, and the last one wins if there are several. Empty lines are
// dropped and do not count towards MaxLines. Reading goes on past the limit, so a comment further
// down is still found.
TjbContent ReadTjb(const QByteArray &bytes)
{
    TjbContent content;
    for (const QString &line : SplitTextLines(bytes)) {
        if (line.startsWith(kComment)) {
            content.comment = line.mid(kComment.size());
        } else if (!line.isEmpty()) {
            if (content.lines.size() < TextJob::MaxLines)
                content.lines << line;
            else
                content.truncated = true;
        }
    }
    return content;
}

// The comment line is written first, even when the comment is empty. An empty job line is written
// as well, but ReadTjb skips it when the file is read again.
QByteArray WriteTjb(const QString &comment, const QStringList &lines)
{
    QByteArray out;
    out += Text8::encodeChecked(kComment + oneLine(comment)) + "\r\n";
    for (const QString &line : lines)
        out += Text8::encodeChecked(oneLine(line)) + "\r\n";
    return out;
}

// Stops at the first text that fails. Objects are numbered from 1 in the message, so lines.at(0)
// is "Object 1".
Status CheckTjb(const QString &comment, const QStringList &lines)
{
    if (Status s = Text8::check(comment, QStringLiteral("The comment")); !s)
        return s;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (Status s = Text8::check(lines.at(i), QStringLiteral("Object %1").arg(i + 1)); !s)
            return s;
    }
    return {};
}

DocumentKind TextJob::documentKind()
{
    DocumentKind kind = DocumentKind::of(FileKind::TextJob);
    // A job may be saved anywhere, so the chosen path is kept.
    kind.bareNames = false;
    kind.loadFailed = QStringLiteral("Load(%1) %2");
    kind.saveFailed = QStringLiteral("Save(%1) %2");
    return kind;
}

// Built on the first call and shared from then on; the filter and extension come from
// documentKind, so the two descriptions agree.
const NamedFileKind &TextJob::fileKind()
{
    static const NamedFileKind kind = [] {
        const DocumentKind document = documentKind();
        NamedFileKind k { FileKind::TextJob, QStringLiteral("Edit Job"), QStringLiteral("job"), QStringLiteral("*.TJB"),
            QStringLiteral("*.TJB"), document.filter, document.defaultExt };
        k.listsOtherNames = true;
        return k;
    }();
    return kind;
}

TextJob::TextJob()
    : TextJob(Prompts::current())
{ }

TextJob::TextJob(Prompts &prompts)
    : Document(prompts, documentKind())
{ }

JobObject TextJob::GetJobObject(int index) const
{
    return ParseJobLine(index, m_lines);
}

bool TextJob::setLine(int index, const QString &line)
{
    if (index < 0 || index >= m_lines.size())
        return false;
    m_lines[index] = line;
    contentChanged();
    return true;
}

// The object is formatted before the line is touched, so one that cannot be written as a line
// leaves the job unchanged.
Result<bool> TextJob::setObject(int index, const JobObject &object)
{
    if (index < 0 || index >= m_lines.size())
        return Result<bool>::failure(QStringLiteral("No line %1 in the job.").arg(index));
    const Result<QString> line = FormatJobLine(object);
    if (!line)
        return Result<bool>::failure(line.error());
    setLine(index, *line);
    return true;
}

// An index equal to the number of lines appends. A job that already holds MaxLines takes no more.
bool TextJob::insertLine(int index, const QString &line)
{
    if (index < 0 || index > m_lines.size() || m_lines.size() >= MaxLines)
        return false;
    m_lines.insert(index, line);
    contentChanged();
    return true;
}

bool TextJob::removeLine(int index)
{
    if (index < 0 || index >= m_lines.size())
        return false;
    m_lines.removeAt(index);
    contentChanged();
    return true;
}

void TextJob::setLines(const QStringList &lines)
{
    m_lines = lines.mid(0, MaxLines);
    contentChanged();
}

void TextJob::setComment(const QString &comment)
{
    if (comment == m_comment)
        return;
    m_comment = comment;
    contentChanged();
}

// resetContent only empties the fields; setUnchanged follows so that the emptied job does not
// count as edited.
void TextJob::clear()
{
    resetContent();
    setUnchanged();
}

void TextJob::resetContent()
{
    m_lines.clear();
    m_comment.clear();
    m_truncated = false;
}

// The fields are filled before the failure is reported, so a job that is too long still has its
// first MaxLines lines and the flag that guards its file.
Status TextJob::readContent(const QByteArray &bytes)
{
    const TjbContent content = ReadTjb(bytes);
    m_lines = content.lines;
    m_comment = content.comment;
    m_truncated = content.truncated;
    if (m_truncated)
        return Status::failure(
            QStringLiteral("The job holds more than %1 lines; only the first %1 were loaded.").arg(MaxLines),
            ErrorKind::Format);
    return {};
}

// The check comes before the encoding, so a text that fails it gives an error naming the comment
// or the object, and no bytes.
Result<QByteArray> TextJob::writeContent() const
{
    if (Status held = CheckTjb(m_comment, m_lines); !held)
        return Result<QByteArray>::failure(held.error(), held.kind());
    return WriteTjb(m_comment, m_lines);
}

// The question is asked only when a job cut short would go over the very file it came from. Saving
// it elsewhere leaves that file with all its lines. No is the preset answer, and anything but Yes
// gives Cancelled.
Status TextJob::confirmSave(const QString &name, const QString &path)
{
    // The lines beyond the first MaxLines are only in the file they came from.
    if (!m_truncated || isNew() || !sameFile(path, resolvePath(fileName())))
        return {};
    const auto answer
        = prompts().message(QStringLiteral("This job was loaded from %1 without the lines after the first %2.\n"
                                           "Saving it there removes those lines from the file.\n\nSave anyway?")
                                .arg(name)
                                .arg(MaxLines),
            Prompts::Buttons::YesNo, Prompts::Icon::Warning, {}, Prompts::Answer::No, Prompts::Answer::No);
    if (answer != Prompts::Answer::Yes)
        return Status::failure(QStringLiteral("Not saved."), ErrorKind::Cancelled);
    return {};
}

// After a save the file holds just what the job holds, so later saves need no question.
void TextJob::saved(const QString &)
{
    m_truncated = false;
}

bool TextJob::LoadTjbFile(const QString &name)
{
    return load(name).ok();
}

// The name goes both ways: an empty one is filled with the job's own, and one chosen in the dialog
// replaces it for the caller. Giving up the choice leaves it empty and returns false.
bool TextJob::SaveTjbFile(QString &name)
{
    if (name.isEmpty())
        name = fileName();
    // After a load that failed (not one cut short, which asks before it saves over its file)
    // or a failed write, the name is asked for again.
    if (name == newName() || (name == fileName() && needsName() && !m_truncated)) {
        name = GetTjbSaveName();
        if (name.isEmpty())
            return false;
    }
    return saveUnder(name).ok();
}
