#pragma once

#include "textjob/lockedimages.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class Prompts;
struct PreviewSettings;

// The text of LockImages.txt: one line a job, "job,image,x,y,width,height", lines ended by
// CR LF, numbers in the general form of a float. A line belongs to a job when the file-name
// parts of its first field and of the job's path match without regard to case, so jobs of
// one file name in different folders share a binding.
namespace LockImageFile {

// The line of an entry, without its end: the job's file-name part, the image and the four
// numbers.
QString formatLine(const LockImageEntry &entry);
// Whether the line belongs to the job (a path or a name).
bool belongsTo(const QString &line, const QString &job);
// The binding of the job: the fields of the last line that belongs to it. Numbers read
// leniently (0 when a field holds none); the height is the rest of the line after the fifth
// comma.
std::optional<LockImageEntry> find(const QByteArray &list, const QString &job);
// The list after binding entry.job to the entry (remove false) or dropping its binding
// (remove true). The job's first line is replaced in place (or dropped), its other lines
// dropped, every other line kept in its order; a job without a line gets the new line at the
// end. list is nullopt when there is no list yet: a binding then makes a list of one line,
// a removal gives nullopt (nothing to write).
std::optional<QByteArray> update(const std::optional<QByteArray> &list, const LockImageEntry &entry, bool remove);

// The placement the settings propose for a picture of the installation folder: the setting of
// section Settings named after the picture (default "0,0,4,4") split at ",", x, y, width and
// height as text; a missing part is "".
QStringList placementOf(const QString &picture);

// The caption of the editor's Lock Image button for the job entry ("<NEW>" for a new job):
// the bound image, "&Empty Image" for a binding to no picture, else "&Lock Image".
QString buttonCaption(const QString &jobEntry, const std::optional<LockImageEntry> &binding);

} // namespace LockImageFile

// The bindings in the file LockImages.txt of the installation folder, read anew at every call.
// The file is rewritten whole or not at all: a failed write leaves the old list and says why.
class LockImageList : public LockedImages
{
public:
    // path "" is LockImages.txt in the installation folder. Read errors other than a missing
    // list are shown through prompts.
    explicit LockImageList(Prompts &prompts, QString path = QString());

    static QString defaultPath();

    bool FindLockedImage(LockImageEntry &entry) override;
    Status UpdateLockedImage(const LockImageEntry &entry, bool remove) override;

    // The job's binding, or nullopt.
    std::optional<LockImageEntry> find(const QString &job);
    // Puts the job's bound picture and placement in place of the settings' background; false,
    // with the settings as they were, for a job without a binding or a new job.
    bool applyTo(const QString &job, PreviewSettings &settings);
    // The caption UpdateLockImageButton gives the button for the job entry.
    QString buttonCaption(const QString &jobEntry);

private:
    QString path() const;

    Prompts &m_prompts;
    QString m_path;
    QString m_reported; // the read error last shown
};
