/*
 * Lends the options dialog a picture-sizing step and ties the contrast window to the background
 * image switch. The contrast window is held in a shared QPointer, which turns null once the window
 * is deleted, so switching on again makes a new one.
 */
#include "mainwindow/ui/picturewiring.h"

#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/frmoptions.h"
#include "textjob/ui/frmcontrast.h"
#include "textjob/ui/frmimage.h"

#include <QPointer>

void connectPictureWindows(frmMain &main)
{
    frmMain *m = &main;
    frmOptions::setImageSizer(
        [m](QWidget *owner, const QString &path, QString *error) -> std::optional<frmOptions::SizedImage> {
            frmImage sizer(m->prompts(), path, owner);
            if (!sizer.loaded()) {
                // Only a failed load sets error; a cancelled dialog also returns nullopt but
                // leaves it untouched.
                if (error)
                    *error = QStringLiteral("The picture %1 cannot be loaded.").arg(path);
                return std::nullopt;
            }
            sizer.exec();
            if (sizer.bCancelled)
                return std::nullopt;
            return frmOptions::SizedImage { sizer.newname, sizer.newwidth, sizer.newheight };
        });

    // Without an owner, so it stays where the operator put it; the main window closes it on
    // its way out with its other windows.
    auto contrast = std::make_shared<QPointer<frmContrast>>();
    QObject::connect(m, &frmMain::backgroundImageSwitched, m, [m, contrast](bool on) {
        if (on) {
            if (!*contrast) {
                *contrast = new frmContrast([m] { m->mnuViewRefresh_Click(); });
                (*contrast)->setAttribute(Qt::WA_DeleteOnClose);
            }
            (*contrast)->show();
            (*contrast)->raise();
        } else if (*contrast) {
            (*contrast)->close();
        }
    });
    // No parent deletes the contrast window, and its callback uses m, so it must not outlive the
    // main window.
    QObject::connect(m, &QObject::destroyed, [contrast] {
        if (*contrast)
            delete contrast->data();
    });
}
