#pragma once

#include "core/result.h"

#include <QString>

// A background picture bound to a job, one line of LockImages.txt: the job's file name, the
// picture, and where the picture lies on the job in job units.
struct LockImageEntry
{
    QString job;
    QString image;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// The bindings of jobs to background pictures. The lock list implements it; the job offset
// moves a bound picture with its job through it, and tests give their own.
class LockedImages
{
public:
    virtual ~LockedImages() = default;
    // entry.job names the job; true fills the rest from the job's binding, false leaves it.
    virtual bool FindLockedImage(LockImageEntry &entry) = 0;
    // Binds entry.job to the entry's picture and placement (replacing its binding), or with
    // remove takes the job's binding away.
    virtual Status UpdateLockedImage(const LockImageEntry &entry, bool remove) = 0;
};
