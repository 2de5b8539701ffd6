#pragma once

#include "core/filekind.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

class QWidget;
class Shell;

// The editor windows by file kind. Each editor registers itself once at start-up; windows
// open another kind's file through here and never include another editor's folder.
class EditorRegistry
{
public:
    // Opens path ("" or "<NEW>" for a new file) in a new or existing window of the kind's
    // editor and returns that window, or nullptr when it could not open.
    using Opener = std::function<QWidget *(Shell &shell, const QString &path)>;

    void registerEditor(FileKind kind, Opener opener) { m_openers[kind] = std::move(opener); }
    bool has(FileKind kind) const { return m_openers.count(kind) != 0; }
    // Every kind with an editor, for checks that walk them all.
    std::vector<FileKind> kinds() const
    {
        std::vector<FileKind> out;
        for (const auto &entry : m_openers)
            out.push_back(entry.first);
        return out;
    }

    // The kind's editor on path; without a registered editor the operator is told that the
    // editor is not available yet, and nullptr is returned.
    QWidget *open(Shell &shell, FileKind kind, const QString &path) const;

private:
    std::map<FileKind, Opener> m_openers;
};
