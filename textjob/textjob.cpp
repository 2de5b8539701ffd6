#include "textjob/textjob.h"

#include "core/installfolder.h"
#include "core/prompts.h"
#include "core/wholefile.h"
#include "textjob/textfile.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kComment = QStringLiteral("COMMENT,");

QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

} // namespace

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

QByteArray WriteTjb(const QString &comment, const QStringList &lines)
{
    QByteArray out;
    out += kComment.toLatin1() + oneLine(comment).toLatin1() + "\r\n";
    for (const QString &line : lines)
        out += oneLine(line).toLatin1() + "\r\n";
    return out;
}

JobObject TextJob::GetJobObject(int index) const
{
    return ParseJobLine(index, m_lines);
}

bool TextJob::setLine(int index, const QString &line)
{
    if (index < 0 || index >= m_lines.size())
        return false;
    m_lines[index] = line;
    m_changed = true;
    return true;
}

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

bool TextJob::insertLine(int index, const QString &line)
{
    if (index < 0 || index > m_lines.size() || m_lines.size() >= MaxLines)
        return false;
    m_lines.insert(index, line);
    m_changed = true;
    return true;
}

bool TextJob::removeLine(int index)
{
    if (index < 0 || index >= m_lines.size())
        return false;
    m_lines.removeAt(index);
    m_changed = true;
    return true;
}

void TextJob::setLines(const QStringList &lines)
{
    m_lines = lines.mid(0, MaxLines);
    m_changed = true;
}

void TextJob::setComment(const QString &comment)
{
    if (comment == m_comment)
        return;
    m_comment = comment;
    m_changed = true;
}

void TextJob::clear()
{
    m_lines.clear();
    m_comment.clear();
    m_changed = false;
    m_truncated = false;
}

QString TextJob::resolvePath(const QString &name)
{
    return InstallFolder::filePath(name);
}

bool TextJob::LoadTjbFile(const QString &name)
{
    clear();
    m_fileName = name;
    if (name == newName())
        return true;

    auto fail = [&](const QString &why) {
        Prompts::current().message(
            QStringLiteral("Load(") + name + QStringLiteral(") ") + why, Prompts::Buttons::Ok, Prompts::Icon::Critical);
        return false;
    };

    const Result<QByteArray> bytes = ReadWholeFile(resolvePath(name));
    if (!bytes)
        return fail(bytes.error());

    const TjbContent content = ReadTjb(*bytes);
    m_lines = content.lines;
    m_comment = content.comment;
    m_truncated = content.truncated;
    if (m_truncated)
        return fail(QStringLiteral("The job holds more than %1 lines; only the first %1 were loaded.").arg(MaxLines));
    return true;
}

bool TextJob::SaveTjbFile(QString &name)
{
    if (name.isEmpty())
        name = m_fileName;
    if (name == newName()) {
        name = GetTjbSaveName();
        if (name.isEmpty())
            return false;
    }

    const QString path = resolvePath(name);
    // The lines beyond the first MaxLines are only in the file they came from.
    if (m_truncated && m_fileName != newName() && sameFile(path, resolvePath(m_fileName))) {
        const auto answer = Prompts::current().message(
            QStringLiteral("This job was loaded from %1 without the lines after the first %2.\n"
                           "Saving it there removes those lines from the file.\n\nSave anyway?")
                .arg(name)
                .arg(MaxLines),
            Prompts::Buttons::YesNo, Prompts::Icon::Warning);
        if (answer != Prompts::Answer::Yes)
            return false;
    }

    const Result<bool> written = WriteWholeFile(path, WriteTjb(m_comment, m_lines));
    if (!written) {
        Prompts::current().message(QStringLiteral("Save(") + name + QStringLiteral(") ") + written.error(),
            Prompts::Buttons::Ok, Prompts::Icon::Critical);
        return false;
    }

    m_fileName = name;
    m_changed = false;
    m_truncated = false;
    return true;
}

QString TextJob::GetTjbSaveName() const
{
    Prompts::FileRequest request;
    request.title = QStringLiteral("Save File As");
    request.filter = QStringLiteral("TJB Files|*.TJB|All Files|*.*");
    request.filterIndex = 1;
    request.folder = InstallFolder::path();
    request.fileName = m_fileName == newName() ? QString() : m_fileName;
    QString chosen = Prompts::current().saveFile(request);
    if (chosen.isEmpty())
        return {};
    if (!QFileInfo(InstallFolder::normalise(chosen)).fileName().contains(QLatin1Char('.')))
        chosen += QStringLiteral(".tjb");
    return chosen;
}
