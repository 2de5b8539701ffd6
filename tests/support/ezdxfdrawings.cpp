/*
 * Runs a Python script once, on construction, to fill a temporary folder with drawings that are
 * later read back by name.
 */
#include "support/ezdxfdrawings.h"

#include "support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

EzdxfDrawings::EzdxfDrawings(const char *script, int timeoutMs)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), { TestPaths::data(script), m_folder.path() });
    // The wait also fails when python3 cannot start; a crash ends it normally, hence the exit
    // status check.
    m_made = p.waitForFinished(timeoutMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QByteArray EzdxfDrawings::read(const QString &name) const
{
    QFile f(QDir(m_folder.path()).filePath(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}
