/*
 * Drives the remote windows through the main window's own menu actions and through a pick in the
 * machine list, then checks what the user would see. These tests build a whole main window on a
 * temporary home, scripted prompts and a fake clock. The last test needs none of that: it asks a
 * static function, on bare widgets, which active window counts as another window of the program.
 */
#include "core/settings.h"
#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/mainstatusbar.h"
#include "remote/ui/frmremote.h"
#include "remote/ui/frmremotediag.h"
#include "remote/ui/frmremotewindows.h"
#include "support/fakeclock.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(RemoteWindows, TheMenuItemsOpenOneWindowOfEachKind)
{
    // Declared before the main window, so these helpers are destroyed after it.
    TempHome home;
    ScriptedPrompts prompts;
    FakeClock clock;
    // The main window wires its "&Remote" and "&Remote Diag" items itself.
    frmMain main(false);
    ASSERT_TRUE(main.mnuRemote->isEnabled());
    ASSERT_TRUE(main.mnuRemoteDiag->isEnabled());

    main.mnuRemote->trigger();
    main.mnuRemote->trigger();
    // The search covers descendants only, so the window must be a child of the main window and
    // still be a window of its own.
    const QList<frmRemote *> remotes = main.findChildren<frmRemote *>();
    ASSERT_EQ(1, remotes.size());
    EXPECT_TRUE(remotes.at(0)->isVisible());
    EXPECT_TRUE(remotes.at(0)->isWindow());

    main.mnuRemoteDiag->trigger();
    main.mnuRemoteDiag->trigger();
    ASSERT_EQ(1, main.findChildren<frmRemoteDiag *>().size());
    for (QWidget *w : std::initializer_list<QWidget *> { remotes.at(0), main.findChildren<frmRemoteDiag *>().at(0) })
        w->close();
}

TEST(RemoteWindows, PickingAMachineUpdatesTheConnectionPanel)
{
    TempHome home;
    ScriptedPrompts prompts;
    FakeClock clock;
    modMain::WriteSetting(QStringLiteral("Settings"), QStringLiteral("ComPort"), QStringLiteral("5"));
    modMain::WriteSetting(QStringLiteral("Machines"), QStringLiteral("m1"), QStringLiteral("10.0.0.1"));
    modMain::WriteSetting(QStringLiteral("Machines"), QStringLiteral("m2"), QStringLiteral("10.0.0.2"));
    frmMain main(false);
    main.mnuRemote->trigger();
    frmRemote *remote = main.findChild<frmRemote *>();
    ASSERT_NE(nullptr, remote);
    remote->Timer1->stop();
    // Emitted by hand because setting the index from code does not raise this signal. Index 1 is
    // the second machine, m2.
    emit remote->cmbNetwork->activated(1);
    EXPECT_EQ(QStringLiteral("10.0.0.2"), main.sbStatusBar->panelText(3));
    remote->Timer1->stop();
    remote->close();
}

TEST(RemoteWindows, OnlyOtherWindowsOfTheProgramTakeTheLink)
{
    QWidget self;
    QWidget child(&self);
    QWidget other;
    QDialog dialog;
    QMessageBox box;
    EXPECT_FALSE(RemoteWindows::isOtherProgramWindow(nullptr, &self)) << "another program is active";
    EXPECT_FALSE(RemoteWindows::isOtherProgramWindow(&self, &self));
    EXPECT_FALSE(RemoteWindows::isOtherProgramWindow(&child, &self));
    // The box has no parent, so its type alone rules it out; a plain dialog still counts.
    EXPECT_FALSE(RemoteWindows::isOtherProgramWindow(&box, &self)) << "a message box over the window";
    EXPECT_TRUE(RemoteWindows::isOtherProgramWindow(&dialog, &self)) << "a dialog may reach the controller";
    EXPECT_TRUE(RemoteWindows::isOtherProgramWindow(&other, &self));
}

} // namespace
