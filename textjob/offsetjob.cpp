/*
 * Shifts a job by parsing a line into an object, changing it and writing it back, after moving the
 * background picture when the whole job moves. The picture's offset goes either to the job's
 * locked image entry or to the settings, not to both. Failures are gathered rather than returned
 * at once, so a picture that cannot be stored does not keep the lines from moving.
 */
#include "textjob/offsetjob.h"

#include "core/numbers.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "textjob/jobediting.h"
#include "textjob/lockedimages.h"

#include <QStringList>

namespace {

namespace SK = SettingKeys;

QString setting(const char *key, const QString &fallback)
{
    return modMain::ReadSetting(QString::fromLatin1(SK::Settings), QString::fromLatin1(key), fallback);
}

bool writeSetting(const QString &key, const QString &value)
{
    return modMain::WriteSetting(QString::fromLatin1(SK::Settings), key, value);
}

// Moves the picture under the whole job; "" or why it could not be stored.
QString movePicture(const TextJob &job, float dX, float dY, LockedImages *locks)
{
    const QString background = setting(SK::BackgroundImage, QString());

    if (locks) {
        LockImageEntry entry;
        entry.job = modMain::FileNamePart(job.fileName());
        // Once an entry is found this branch returns, whether or not the update succeeds, so the
        // placement in the settings stays as it was.
        if (locks->FindLockedImage(entry)) {
            entry.x += dX;
            entry.y += dY;
            const Status written = locks->UpdateLockedImage(entry, false);
            return written ? QString() : written.error();
        }
    }
    if (background.isEmpty())
        return {};

    const QString placement
        = modMain::ReadSetting(QString::fromLatin1(SK::Settings), background, QStringLiteral("0,0,4,4"));
    const QStringList parts = placement.split(QLatin1Char(','));
    // A missing number reads as 0, so a stored "5,6" gives a width and height of 0. A picture
    // without a stored placement starts from 0,0,4,4, and a dX of 2 then makes it 2,0,4,4.
    auto part = [&](int i) { return i < parts.size() ? Numbers::leadingFloat(parts.at(i)) : 0.0f; };
    const float x = part(0) + dX;
    const float y = part(1) + dY;
    const float w = part(2);
    const float h = part(3);
    const QString g[] = { Numbers::general(x), Numbers::general(y), Numbers::general(w), Numbers::general(h) };
    bool ok = writeSetting(background, g[0] + "," + g[1] + "," + g[2] + "," + g[3]);
    // The write stands before "&& ok" so that it is still tried after an earlier one has failed.
    ok = writeSetting(QString::fromLatin1(SK::BackgroundImageX), g[0]) && ok;
    ok = writeSetting(QString::fromLatin1(SK::BackgroundImageY), g[1]) && ok;
    ok = writeSetting(QString::fromLatin1(SK::BackgroundImageWidth), g[2]) && ok;
    ok = writeSetting(QString::fromLatin1(SK::BackgroundImageHeight), g[3]) && ok;
    return ok ? QString() : QStringLiteral("The placement of %1 could not be stored in the settings.").arg(background);
}

} // namespace

Status OffsetJob(TextJob &job, float dX, float dY, float dDepth, LockedImages *locks)
{
    const LineSelection &sel = job.selection();
    const bool group = sel.IsMultiSelection();

    QString pictureProblem;
    if (!group)
        pictureProblem = movePicture(job, dX, dY, locks);

    QStringList notWritten;
    const int count = job.iJobLineCount();
    for (int i = 0; i < count; ++i) {
        if (group && !sel.IsLineSelected(i))
            continue;
        JobObject o = job.GetJobObject(i);
        o.XPos += dX;
        o.YPos += dY;
        o.Depth += dDepth;
        o.Font = JobEditing::CommitFontName(o.Font);
        const Result<bool> written = job.setObject(i, o);
        // The loop goes on after a failure, so the other lines still move. The message counts
        // lines from 1.
        if (!written)
            notWritten << QStringLiteral("Line %1: %2").arg(i + 1).arg(written.error());
    }

    QStringList problems = notWritten;
    if (!pictureProblem.isEmpty())
        problems << pictureProblem;
    if (!problems.isEmpty())
        return Status::failure(problems.join(QLatin1Char('\n')), ErrorKind::Io);
    return {};
}
