// The main window's plain helpers: the version text and the general date.
#include "mainwindow/programinfo.h"

#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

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
