#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The access summary DSSUM.TXT: one line per address and job, "ip,job,count", CR LF.
namespace DsSummary {

inline constexpr int MaxEntries = 501;

QString fileName();

// What the window shows: the column header and the list lines, sorted without regard to case.
struct View
{
    QString header;
    QStringList lines;
};

// The file's content after one more request of job from ip. Entries keep their order; every
// entry of that ip and job is raised; a new pair is added at the end. Lines that do not read
// as an entry are carried over as they stand; lines behind the 501st entry are dropped.
QByteArray updated(const QByteArray &old, const QString &ip, const QString &job);
// The view of the file's content; reading stops at a line that is no entry.
View viewOf(const QByteArray &bytes);

// Counts a request in the file (replaced whole); false when it could not be written.
bool UpdateSummary(const QString &sIP, const QString &sJob);
View LoadSummary();
// Deletes the file (a missing file is no error).
void Clear();

} // namespace DsSummary
