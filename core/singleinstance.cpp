#include "core/singleinstance.h"

#include "core/installfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockPath(const QString &programName)
{
    // Without a session's runtime folder (services, containers) the temporary folder serves.
    QString folder;
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QDir::tempPath();
    // Program names are matched without regard to case, as the installation's files are.
    const QByteArray key = QDir(InstallFolder::path()).canonicalPath().toUtf8() + '\n' + programName.toLower().toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24);
    return QDir(folder).filePath(QStringLiteral("torvane-") + QString::fromLatin1(hash) + QStringLiteral(".lock"));
}

bool SingleInstance::tryLock(const QString &programName)
{
    if (isLocked())
        return true;
    auto lock = std::make_unique<QLockFile>(lockPath(programName));
    // A lock is stale only when its process has died, however long the holder has run.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);
    return true;
}

bool SingleInstance::isLocked() const
{
    return m_lock && m_lock->isLocked();
}
