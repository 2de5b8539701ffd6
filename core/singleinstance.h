#pragma once

#include <QString>

#include <memory>

class QLockFile;

// Keeps a second copy of a program from running on the same installation folder. The lock
// lives in the user's runtime folder (the installation folder may be read-only), named from
// the installation folder and the program name; it is released when the object goes or the
// process dies.
class SingleInstance
{
public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this process now holds the lock for programName (or held it already).
    bool tryLock(const QString &programName);
    bool isLocked() const;

    // Where the lock for programName in the current installation folder lives.
    static QString lockPath(const QString &programName);

private:
    std::unique_ptr<QLockFile> m_lock;
};
