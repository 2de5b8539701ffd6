#include "core/installfolder.h"
#include "core/tempfolder.h"
#include "support/temphome.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(InstallFolder, BareNamesAreFoundWithoutRegardToCase)
{
    TempHome home;
    home.write("part1.job", "x");
    EXPECT_EQ(home.file("part1.job"), InstallFolder::filePath("PART1.JOB"));
    // Both separators lead to the same file.
    home.write("Temp/tmp.lst", "y");
    EXPECT_EQ(InstallFolder::filePath("Temp\\tmp.lst"), InstallFolder::filePath("Temp/tmp.lst"));
    // A missing name is joined as given.
    EXPECT_EQ(home.file("NEW.TJB"), InstallFolder::filePath("NEW.TJB"));
}

TEST(InstallFolder, PlainNames)
{
    for (const char *ok : { "A.TJB", "Default.cap", "x y.job" })
        EXPECT_TRUE(InstallFolder::isPlainName(QString::fromLatin1(ok))) << ok;
    for (const char *bad : { "", ".", "..", "../x", "a/b", "a\\b", "C:x", "a\tb" })
        EXPECT_FALSE(InstallFolder::isPlainName(QString::fromLatin1(bad))) << bad;
}

TEST(InstallFolder, TempFilesCanBeWrittenInAFreshInstallation)
{
    // A fresh installation folder has no Temp folder: the first scratch file must still land.
    TempHome home;
    const QString scratch = Temp::file("fetch.part");
    EXPECT_EQ(home.file("Temp/fetch.part"), scratch);
    QFile file(scratch);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << "the Temp folder was not made";
}
