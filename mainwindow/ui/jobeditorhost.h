#pragma once

#include "textjob/lockimagelist.h"
#include "textjob/textjob.h"
#include "textjob/ui/frmedit.h"

#include <QObject>
#include <QPointer>

class frmMain;

// The main window's side of the text-job editor: the open job (which outlives the editor
// window, so File > Close and File > Edit keep its lines) and the File menu's job commands.
class JobEditorHost : public QObject
{
    Q_OBJECT
public:
    explicit JobEditorHost(frmMain &main);

    TextJob &job() { return m_job; }
    LockImageList &lockedImages() { return m_locks; }
    // The editor window, or nullptr while it is closed.
    frmEdit *editor() const { return m_editor; }
    // The editor when it is the main window's current child, else nullptr.
    frmEdit *activeEditor() const;

    void mnuFileOpen_Click();
    // Shows the editor, loading it when it was closed.
    void mnuFileEdit_Click();
    void mnuFileOffset_Click();
    void mnuFileClose_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();

private:
    frmMain &m_main;
    TextJob m_job;
    LockImageList m_locks;
    QPointer<frmEdit> m_editor;
};
