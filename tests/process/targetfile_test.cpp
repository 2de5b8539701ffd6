#include "process/targetfile.h"

#include "support/temphome.h"

#include <gtest/gtest.h>

namespace {

TEST(TargetFile, NewTargetSavedIsTheDefaultLines)
{
    EXPECT_EQ(QByteArray("1\r\n1\r\n2\r\n2\r\n0\r\n0\r\n"), TargetFile::write(TargetRecord::newTarget()));
}

TEST(TargetFile, RoundTripIsByteExact)
{
    const QByteArray file("0.5\r\n12\r\n-1.25\r\n1E-05\r\n3\r\n-7\r\n");
    const Loaded<TargetRecord> target = TargetFile::read(file);
    ASSERT_TRUE(target.ok());
    EXPECT_EQ((TargetRecord { 0.5f, 12, -1.25f, 1e-5f, 3, -7 }), target.value);
    EXPECT_EQ(file, TargetFile::write(target.value));
}

TEST(TargetFile, ProgramLinesAreStrict)
{
    const struct
    {
        const char *fifth;
        bool ok;
        qint16 program;
    } cases[] = { { "2.5", true, 2 }, { "3.5", true, 4 }, { " 12 ", true, 12 }, { "", false, 0 }, { "abc", false, 0 },
        { "12abc", false, 0 }, { "40000", false, 0 } };
    for (const auto &c : cases) {
        const Loaded<TargetRecord> t = TargetFile::read(QByteArray("1\r\n2\r\n3\r\n4\r\n") + c.fifth + "\r\n9\r\n");
        EXPECT_EQ(c.ok, t.ok()) << c.fifth;
        EXPECT_EQ(c.program, t.value.Program1) << c.fifth;
        EXPECT_EQ(c.ok ? 9 : 0, t.value.Program2) << c.fifth;
        EXPECT_EQ(4.0f, t.value.Fid2Y) << "the coordinates read before stay: " << c.fifth;
    }
}

TEST(TargetFile, FourLineFileLeavesProgramsZeroWithoutError)
{
    const Loaded<TargetRecord> t = TargetFile::read("1\r\n2\r\n3\r\nx\r\n");
    EXPECT_TRUE(t.ok());
    EXPECT_EQ((TargetRecord { 1, 2, 3, 0, 0, 0 }), t.value);
}

TEST(TargetFile, FieldsFromTheWindow)
{
    const Result<TargetRecord> t = TargetFile::fromFields({ "1", "2", "3", "4", "2.5", "0" });
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(2, t->Program1);
    EXPECT_EQ(0, t->Program2);
    EXPECT_FALSE(TargetFile::fromFields({ "1", "2", "3", "4", "2.5", "abc" }).ok())
        << "text without a number is refused, never saved as 0";
    const Result<TargetRecord> big = TargetFile::fromFields({ "1", "1", "2", "2", "40000", "0" });
    EXPECT_FALSE(big.ok()) << "program 40000 must block Save and Download";
}

TEST(TargetFile, MissingFileIsAnErrorAndSaveGoesToTheInstallationFolder)
{
    TempHome home;
    EXPECT_EQ(ErrorKind::NotFound, TargetFile::LoadTargetFile("X.TGT").status.kind());
    ASSERT_TRUE(TargetFile::SaveTargetFile("X.TGT", TargetRecord::newTarget()).ok());
    EXPECT_EQ(QByteArray("1\r\n1\r\n2\r\n2\r\n0\r\n0\r\n"), home.read("X.TGT"));
    EXPECT_EQ(TargetRecord::newTarget(), TargetFile::LoadTargetFile("x.tgt").value);
}

} // namespace
