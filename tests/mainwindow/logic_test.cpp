// The main window's plain helpers: the version text and the general date.
#include "mainwindow/mainwindowsettings.h"
#include "mainwindow/programinfo.h"

#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Each case gives a window's stored rectangle and the one expected back. Only the position may
// change; the size is the same in every row.
TEST(PlacementTest, KeptOnTheAvailableScreen)
{
    const QRect screen(0, 0, 1920, 1050);
    struct Case
    {
        const char *what;
        QRect stored;
        QRect expected;
    };
    // QRect takes x, y, width and height. A window beyond the right edge is moved to end flush
    // with it: 1920 - 1000 gives x = 920. The row at x = 1890 shows only 30 pixels and is moved
    // too, while the one at 1500, 800 still shows 420 by 250 and stays. An oversized window goes
    // to 0, 0, so its top left corner can be reached.
    const Case cases[] = {
        { "on the screen stays", QRect(100, 100, 1000, 600), QRect(100, 100, 1000, 600) },
        { "mostly on the screen stays", QRect(1500, 800, 1000, 600), QRect(1500, 800, 1000, 600) },
        { "a monitor to the right, unplugged", QRect(2500, 200, 1000, 600), QRect(920, 200, 1000, 600) },
        { "above and left of the screen", QRect(-3000, -4000, 1000, 600), QRect(0, 0, 1000, 600) },
        { "a sliver left on the screen", QRect(1890, 100, 1000, 600), QRect(920, 100, 1000, 600) },
        { "larger than the screen keeps its size", QRect(5000, 50, 4000, 3000), QRect(0, 0, 4000, 3000) },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, MainWindowSettings::keptOnScreen(c.stored, screen)) << c.what;
    EXPECT_EQ(QRect(5000, 5000, 10, 10), MainWindowSettings::keptOnScreen(QRect(5000, 5000, 10, 10), QRect()))
        << "no screen known: left as it is";
}

TEST(ProgramInfoTest, CaptionAndVersion)
{
    EXPECT_EQ(ProgramInfo::title(), "Torvane");
    EXPECT_EQ(ProgramInfo::mainCaption(), "Torvane Meridel V" + ProgramInfo::versionText());
    EXPECT_TRUE(ProgramInfo::versionText().contains(QRegularExpression("^\\d+\\.\\d+\\.\\d+$")));
}

TEST(ProgramInfoTest, GeneralDateLeavesOutMidnight)
{
    const QDateTime midnight(QDate(2000, 12, 1), QTime(0, 0));
    EXPECT_EQ(ProgramInfo::generalDate(midnight), QLocale().toString(QDate(2000, 12, 1), QLocale::ShortFormat));
    const QDateTime afternoon(QDate(2026, 3, 4), QTime(15, 7, 9));
    const QString text = ProgramInfo::generalDate(afternoon);
    EXPECT_TRUE(text.startsWith(QLocale().toString(QDate(2026, 3, 4), QLocale::ShortFormat) + " "));
    // The minutes are the only source of "07" here, on a 12-hour or a 24-hour clock.
    EXPECT_TRUE(text.contains("07")) << text.toStdString();
}

} // namespace
