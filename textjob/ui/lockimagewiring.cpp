/*
 * Connects the lock list to the editor through callbacks that ask the list anew on each call. They
 * capture references and raw pointers, so prompts and owner, too, must live as long as the button
 * can be clicked.
 */
#include "textjob/ui/lockimagewiring.h"

#include "textjob/jobpreview.h"
#include "textjob/lockimagelist.h"
#include "textjob/textjob.h"
#include "textjob/ui/editorpanes.h"
#include "textjob/ui/frmedit.h"
#include "textjob/ui/frmlockimage.h"

#include <QComboBox>
#include <QPushButton>

void InstallLockImages(frmEdit &editor, LockImageList &locks, Prompts &prompts, QWidget *owner)
{
    editor.setLockedImages(&locks);
    frmEdit *e = &editor;
    editor.setLockImageHandlers(
        [e, &locks, &prompts, owner] {
            frmLockImage dialog(locks, prompts, e->job().fileName(), owner);
            dialog.exec();
            e->UpdateLockImageButton();
        },
        [&locks](QPushButton *button, const QString &job) { button->setText(locks.buttonCaption(job)); });
    // A pane of another class, such as PlainJobPreview, fails the cast and goes without bound
    // pictures.
    if (auto *pane = dynamic_cast<PreviewPane *>(&editor.preview())) {
        pane->preview().lockedImage
            = [&locks](const QString &job, PreviewSettings &s) { return locks.applyTo(job, s); };
    }
}
