// The wait window of a long transfer shows how far it is once it has lasted a second.
#include "core/ui/frmwait.h"
#include "support/fakeclock.h"
#include "support/screenshot.h"

#include <QLabel>
#include <gtest/gtest.h>

TEST(WaitWindow, ShowsTheShareSentAfterTheFirstSecond)
{
    FakeClock clock;
    frmWait wait;
    wait.showWait(QStringLiteral("Downloading BIG.JOB"));
    wait.showProgress(100, 1700 * 1024);
    EXPECT_EQ(frmWait::waitText(QStringLiteral("Downloading BIG.JOB")), wait.Label1->text());
    clock.advance(1500);
    wait.showProgress(850 * 1024, 1700 * 1024);
    EXPECT_EQ("Downloading BIG.JOB\n\n850 of 1700 KB sent (50%)\nPlease Wait ...", wait.Label1->text());
    EXPECT_GE(wait.Label1->height(), wait.Label1->heightForWidth(wait.Label1->width())) << "every line shows";

    wait.closeWait();
    wait.showProgress(1700 * 1024, 1700 * 1024);
    EXPECT_FALSE(wait.isVisible()) << "progress after the wait ended shows nothing";
}

namespace {

// A long download with everything handed over, a second and a half into its wait.
void showLastStep(frmWait &wait, FakeClock &clock)
{
    wait.showWait(QStringLiteral("Downloading VERY-LONG-JOB-NAME.JOB"));
    clock.advance(1500);
    wait.showProgress(12 * 1024 * 1024, 20 * 1024 * 1024, true);
}

} // namespace

// Once everything is handed over, the last step waits for the controller to take it, and says so
// in full.
TEST(WaitWindow, TheLastStepSaysItWaitsForTheController)
{
    FakeClock clock;
    frmWait wait;
    showLastStep(wait, clock);
    EXPECT_EQ("Downloading VERY-LONG-JOB-NAME.JOB\n\n12.0 of 20.0 MB sent (60%), waiting for the controller to take "
              "it\nPlease Wait ...",
        wait.Label1->text());
    EXPECT_GE(wait.Label1->height(), wait.Label1->heightForWidth(wait.Label1->width())) << "every line shows";
    wait.showProgress(20 * 1024 * 1024, 20 * 1024 * 1024, false);
    EXPECT_EQ(
        "Downloading VERY-LONG-JOB-NAME.JOB\n\n20.0 of 20.0 MB sent (100%)\nPlease Wait ...", wait.Label1->text());
}

// Look only: the last step of a long download.
TEST(WaitWindow, DISABLED_ShowTheLastStep)
{
    FakeClock clock;
    frmWait wait;
    showLastStep(wait, clock);
    showForScreenshot(&wait);
}
