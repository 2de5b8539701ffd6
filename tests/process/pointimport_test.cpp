/*
 * Runs the point import on a small plot file and on a file whose name has the wrong ending.
 */
#include "process/pointimport.h"

#include "support/temphome.h"

#include <gtest/gtest.h>

TEST(PointImport, HpglGivesItsPointsAndOtherTypesAreRefused)
{
    TempHome home;
    // Points come from pen-down moves of a selected pen; each line is "X,Y,pen".
    home.write("small.plt", "SP1;PU0,0;PD1000,0;PD1000,500;");
    ImportSettings settings;
    settings.mirrorY = true;
    const auto points = PointImport::importPoints(home.file("small.plt"), settings);
    ASSERT_TRUE(points) << points.error().toStdString();
    // PU0,0 gives no point and the two PD moves give one each, hence 2.
    EXPECT_EQ(2, points->size()) << QString::fromLatin1(home.read("fiximport.csv")).toStdString();
    EXPECT_FALSE(home.read("fiximport.csv").isEmpty());

    // The name contains .plt but does not end in it, which is refused.
    home.write("a.plt.b", "PU0,0;PD1000,0;");
    const auto refused = PointImport::importPoints(home.file("a.plt.b"), settings);
    ASSERT_FALSE(refused);
    EXPECT_EQ("Unknown File Format", refused.error());
}
