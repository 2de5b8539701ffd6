/*
 * Looks up, rewrites and applies the pictures bound to jobs in a small text list. The functions in
 * LockImageFile work on the list's bytes and touch no list file, while LockImageList reads and
 * writes the file around them. A lookup goes from find through ReadWholeFile to
 * LockImageFile::find; a change reads the old list, lets update build the new one and writes it
 * only when the bytes differ. The only state kept between calls is the read error last shown.
 */
#include "textjob/lockimagelist.h"

#include "core/installfolder.h"
#include "core/numbers.h"
#include "core/prompts.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/text8.h"
#include "core/textfile.h"
#include "core/textutil.h"
#include "core/wholefile.h"
#include "textjob/previewsettings.h"
#include "textjob/textjob.h"

#include <QFileInfo>

namespace LockImageFile {

namespace {

QString firstField(const QString &line)
{
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    return comma < 0 ? line : line.left(comma);
}

} // namespace

QString formatLine(const LockImageEntry &e)
{
    const QChar c(QLatin1Char(','));
    return modMain::FileNamePart(e.job) + c + e.image + c + Numbers::general(e.x) + c + Numbers::general(e.y) + c
        + Numbers::general(e.width) + c + Numbers::general(e.height);
}

bool belongsTo(const QString &line, const QString &job)
{
    return modMain::FileNamePart(firstField(line)).toUpper() == modMain::FileNamePart(job).toUpper();
}

std::optional<LockImageEntry> find(const QByteArray &list, const QString &job)
{
    std::optional<LockImageEntry> found;
    for (const QString &line : SplitTextLines(list)) {
        if (!belongsTo(line, job))
            continue;
        modMain::Tokenizer t(line);
        bool last = false;
        LockImageEntry e;
        e.job = t.NextToken(QStringLiteral(","), last);
        e.image = t.NextToken(QStringLiteral(","), last);
        e.x = Numbers::leadingFloat(t.NextToken(QStringLiteral(","), last));
        e.y = Numbers::leadingFloat(t.NextToken(QStringLiteral(","), last));
        e.width = Numbers::leadingFloat(t.NextToken(QStringLiteral(","), last));
        e.height = Numbers::leadingFloat(t.NextToken(QString(), last));
        found = e;
    }
    return found;
}

std::optional<QByteArray> update(const std::optional<QByteArray> &list, const LockImageEntry &entry, bool remove)
{
    // UpdateLockedImage checked the new line; the others came from the list itself.
    const QByteArray newLine = Text8::encodeChecked(formatLine(entry)) + "\r\n";
    if (!list)
        return remove ? std::nullopt : std::optional<QByteArray>(newLine);
    QByteArray out;
    bool seen = false;
    for (const QString &line : SplitTextLines(*list)) {
        if (belongsTo(line, entry.job)) {
            // The new line takes the place of the job's first line, and later duplicates fall out:
            // with lines for A, B and again A, binding A leaves the new A line and then B.
            if (!seen && !remove)
                out += newLine;
            seen = true;
            continue;
        }
        out += Text8::encodeChecked(line) + "\r\n";
    }
    if (!seen && !remove)
        out += newLine;
    // Removing the last binding gives an empty list, not nullopt, so UpdateLockedImage still
    // writes the file and the old line is gone from disk.
    return out;
}

QStringList placementOf(const QString &picture)
{
    const QString value = modMain::ReadSetting(
        QString::fromLatin1(SettingKeys::Settings), picture, QString::fromLatin1(SettingKeys::Default::ImagePlacement));
    modMain::Tokenizer t(value);
    QStringList parts;
    // The fixed count gives four entries whatever the setting holds, so a caller can index 0 to 3:
    // "1,2" gives "1", "2", "" and "".
    for (int i = 0; i < 4; ++i)
        parts << t.NextToken(QStringLiteral(","));
    return parts;
}

QString buttonCaption(const QString &jobEntry, const std::optional<LockImageEntry> &binding)
{
    if (jobEntry == TextJob::newName() || !binding)
        return QStringLiteral("&Lock Image");
    return binding->image.isEmpty() ? QStringLiteral("&Empty Image") : binding->image;
}

} // namespace LockImageFile

LockImageList::LockImageList(Prompts &prompts, QString path)
    : m_prompts(prompts)
    , m_path(std::move(path))
{ }

QString LockImageList::defaultPath()
{
    return InstallFolder::filePath(QStringLiteral("LockImages.txt"));
}

QString LockImageList::path() const
{
    return m_path.isEmpty() ? defaultPath() : m_path;
}

std::optional<LockImageEntry> LockImageList::find(const QString &job)
{
    const QString file = path();
    if (!QFileInfo::exists(file))
        return std::nullopt;
    const Result<QByteArray> bytes = ReadWholeFile(file);
    if (!bytes) {
        // The preview reads the list at every redraw: one message until the list reads again.
        if (bytes.error() != m_reported)
            m_prompts.show(bytes.error());
        m_reported = bytes.error();
        return std::nullopt;
    }
    // Forgetting the error after a good read lets the same error be shown again if it comes back
    // later.
    m_reported.clear();
    return LockImageFile::find(*bytes, job);
}

bool LockImageList::FindLockedImage(LockImageEntry &entry)
{
    const std::optional<LockImageEntry> found = find(entry.job);
    if (!found)
        return false;
    // The entry found carries the job name as the list spells it, which formatLine cut to its
    // file-name part and which may differ in case. The caller's own text, perhaps a full path, is
    // put back over it.
    const QString job = entry.job;
    entry = *found;
    entry.job = job;
    return true;
}

Status LockImageList::UpdateLockedImage(const LockImageEntry &entry, bool remove)
{
    const QString file = path();
    // A binding's texts are checked before the file is touched, because update returns only bytes
    // and cannot report a text that the list cannot hold. A removal adds no text to the list, so
    // it skips the checks.
    if (!remove) {
        if (Status held = Text8::check(entry.image, QStringLiteral("The image name")); !held)
            return held;
        if (Status held = Text8::check(entry.job, QStringLiteral("The job name")); !held)
            return held;
    }
    // Stays nullopt when there is no file, which update treats differently from a list that is
    // there but empty.
    std::optional<QByteArray> old;
    if (QFileInfo::exists(file)) {
        const Result<QByteArray> bytes = ReadWholeFile(file);
        // A list that cannot be read is not replaced by one that lost its other bindings.
        if (!bytes)
            return Status::failure(bytes.error(), bytes.kind());
        old = *bytes;
    }
    const std::optional<QByteArray> updated = LockImageFile::update(old, entry, remove);
    // Nullopt is a removal without a list; equal bytes mean that the list already says what was
    // asked. Both count as success and leave the file alone.
    if (!updated || updated == old)
        return {};
    const Status written = WriteWholeFile(file, *updated);
    if (!written)
        return Status::failure(written.error(), written.kind());
    return {};
}

bool LockImageList::applyTo(const QString &job, PreviewSettings &s)
{
    // An empty job name must stop here, as belongsTo would match it to a line whose first field is
    // empty.
    if (job.isEmpty() || job == TextJob::newName())
        return false;
    const std::optional<LockImageEntry> bound = find(job);
    if (!bound)
        return false;
    // A binding to no picture counts too: its empty name replaces the background picture in the
    // settings.
    s.strBackgroundImage = bound->image;
    s.sngBackgroundX = bound->x;
    s.sngBackgroundY = bound->y;
    s.sngBackgroundWidth = bound->width;
    s.sngBackgroundHeight = bound->height;
    return true;
}

QString LockImageList::buttonCaption(const QString &jobEntry)
{
    // A new job is answered without calling find, so the list is not read and no read error can
    // pop up.
    if (jobEntry == TextJob::newName())
        return LockImageFile::buttonCaption(jobEntry, std::nullopt);
    return LockImageFile::buttonCaption(jobEntry, find(jobEntry));
}
