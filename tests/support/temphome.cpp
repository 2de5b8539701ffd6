/*
 * Points TORVANE_HOME at a temporary folder for the life of the object and restores the
 * environment afterwards, while the file helpers resolve their names below that folder.
 */
#include "support/temphome.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TempHome::TempHome()
    : m_oldHome(qgetenv("TORVANE_HOME"))
    , m_hadHome(qEnvironmentVariableIsSet("TORVANE_HOME"))
{
    qputenv("TORVANE_HOME", m_dir.path().toLocal8Bit());
}

TempHome::~TempHome()
{
    if (::testing::Test::HasFailure()) {
        m_dir.setAutoRemove(false);
        fprintf(stderr, "kept installation folder of the failed test: %s\n", qPrintable(m_dir.path()));
    }
    // A variable that was unset must be removed again, since set but empty is a different state.
    if (m_hadHome)
        qputenv("TORVANE_HOME", m_oldHome);
    else
        qunsetenv("TORVANE_HOME");
}

void TempHome::write(const QString &name, const QByteArray &bytes) const
{
    const QString p = file(name);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write " << p.toStdString();
    f.write(bytes);
}

QByteArray TempHome::read(const QString &name) const
{
    QFile f(file(name));
    // A file that cannot be opened reads as empty; exists() tells the two apart.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool TempHome::exists(const QString &name) const
{
    return QFileInfo::exists(file(name));
}
