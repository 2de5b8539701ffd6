#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Drawings written by Debian's python3-ezdxf for a suite: one script of the tests' data folder
// run once, with a folder of its own as its one argument, and the files it wrote there read back.
// A suite makes one in SetUpTestSuite and skips its tests when made() is false (ezdxf is missing).
class EzdxfDrawings
{
public:
    // Runs tests/data<script> (a path beginning with "/") with python3, waiting at most
    // timeoutMs for it to end.
    EzdxfDrawings(const char *script, int timeoutMs);

    // The script ran to its end and said it succeeded.
    bool made() const { return m_made; }
    // The bytes of the drawing name in the folder; a file that cannot be read fails the test
    // that asked and gives nothing.
    QByteArray read(const QString &name) const;

private:
    QTemporaryDir m_folder;
    bool m_made = false;
};
