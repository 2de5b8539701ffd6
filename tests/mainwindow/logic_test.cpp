// The main window's plain helpers: twips, the version text and the general date.
#include "mainwindow/programinfo.h"
#include "mainwindow/twips.h"

#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(Twips, FifteenTwipsAPixelAtNinetySixDpi)
{
    EXPECT_EQ(Twips::toPixels(15000, 96), 1000);
    EXPECT_EQ(Twips::toPixels(8000, 96), 533);
    EXPECT_EQ(Twips::fromPixels(1000, 96), 15000);
    EXPECT_EQ(Twips::fromPixels(533, 96), 7995);
}

TEST(Twips, OtherResolutionsScale)
{
    // 1440 twips are one inch at whatever resolution the screen has.
    EXPECT_EQ(Twips::toPixels(1440, 120), 120);
    EXPECT_EQ(Twips::toPixels(15000, 144), 1500);
    EXPECT_EQ(Twips::fromPixels(1500, 144), 15000);
    EXPECT_EQ(Twips::toPixels(-1000, 96), -67) << "a window left of the screen keeps its sign";
    EXPECT_EQ(Twips::toPixels(1440, 0), 96) << "a screen that reports no resolution counts as 96 dpi";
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
    EXPECT_TRUE(text.contains("07")) << text.toStdString();
}

} // namespace
