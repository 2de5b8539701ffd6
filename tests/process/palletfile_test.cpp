#include "process/palletfile.h"

#include "support/temphome.h"

#include <gtest/gtest.h>

namespace {

QByteArray customFile(int points, const QByteArray &head = "True\r\nBP\r\nAP\r\nBQ\r\nAQ\r\n4\r\n")
{
    QByteArray file = head;
    for (int i = 0; i < points; ++i)
        file += QByteArray::number(i) + ",0.5\r\n";
    return file;
}

TEST(PalletFile, NewStandardPalletIsFifteenLines)
{
    EXPECT_EQ(QByteArray("False\r\n\r\n\r\n\r\n\r\n1\r\n1\r\n1\r\n1\r\n0\r\n0\r\n0\r\n\r\n1\r\n1\r\n"),
        *PalletFile::write({}));
}

TEST(PalletFile, StandardRoundTripIsByteExact)
{
    const QByteArray file(
        "False\r\nM1\r\nM2\r\nM3\r\nM4\r\n3\r\n0.5\r\n4\r\n1.25\r\n-2\r\n10\r\n5\r\n1,1;2,2\r\n2\r\n3\r\n");
    const Loaded<PalletRecord> p = PalletFile::read(file);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(3, p.value.Rows);
    EXPECT_EQ(1.25f, p.value.ColDist);
    EXPECT_EQ("1,1;2,2", p.value.SkipPositions);
    EXPECT_EQ(3, p.value.CurCol);
    EXPECT_EQ(file, *PalletFile::write(p.value));
}

TEST(PalletFile, CustomRoundTripAndPointLimits)
{
    const struct
    {
        int pointsInFile;
        int pointsRead;
    } cases[] = { { 0, 0 }, { 3, 3 }, { 8001, 8001 }, { 8005, 8001 } };
    for (const auto &c : cases) {
        const Loaded<PalletRecord> p = PalletFile::read(customFile(c.pointsInFile));
        ASSERT_TRUE(p.ok()) << c.pointsInFile;
        EXPECT_TRUE(p.value.Custom);
        EXPECT_EQ(4, p.value.CurrentPos);
        EXPECT_EQ(c.pointsRead, p.value.Points.size()) << c.pointsInFile;
        EXPECT_EQ(customFile(c.pointsRead), *PalletFile::write(p.value)) << c.pointsInFile;
    }
    EXPECT_EQ(9, PalletFile::write(PalletFile::read(customFile(3)).value)->count("\r\n"));
}

TEST(PalletFile, EmptyPointLineEndsThePath)
{
    const Loaded<PalletRecord> none = PalletFile::read(customFile(0) + "\r\n1,1\r\n2,2\r\n");
    EXPECT_TRUE(none.value.Points.isEmpty()) << "an empty seventh line means no points";

    PalletRecord gap;
    gap.Custom = true;
    gap.Points = QStringList { "0,0", "1,1", "2,2", "3,3", "4,4", "", "6,6", "7,7" };
    EXPECT_EQ(customFile(0, "True\r\n\r\n\r\n\r\n\r\n0\r\n") + "0,0\r\n1,1\r\n2,2\r\n3,3\r\n4,4\r\n",
        *PalletFile::write(gap));
}

TEST(PalletFile, FirstLineTable)
{
    const struct
    {
        const char *first;
        bool ok;
        bool custom;
    } cases[] = { { "true", true, true }, { "-1", true, true }, { "0", true, false }, { "FALSE", true, false },
        { "", false, false }, { "maybe", false, false } };
    for (const auto &c : cases) {
        const Loaded<PalletRecord> p = PalletFile::read(QByteArray(c.first) + "\r\nBP\r\n\r\n\r\n\r\n7\r\n");
        EXPECT_EQ(c.ok, p.ok()) << c.first;
        EXPECT_EQ(c.custom, p.value.Custom) << c.first;
        EXPECT_EQ(c.ok ? "BP" : "", p.value.BeforePallet) << "a bad first line leaves the defaults: " << c.first;
    }
}

TEST(PalletFile, TruncatedAndOutOfRangeFiles)
{
    const Loaded<PalletRecord> half = PalletFile::read("False\r\nA\r\nB\r\nC\r\nD\r\n2.5\r\n3\r\n");
    ASSERT_TRUE(half.ok());
    EXPECT_EQ(2, half.value.Rows) << "2.5 rows round to 2";
    EXPECT_EQ(3.0f, half.value.RowDist);
    EXPECT_EQ(1, half.value.Cols) << "fields past the end keep their defaults";
    EXPECT_TRUE(PalletFile::read("").ok());
    EXPECT_EQ(PalletRecord {}, PalletFile::read("").value);

    const Loaded<PalletRecord> big = PalletFile::read("False\r\n\r\n\r\n\r\n\r\n40000\r\n3\r\n");
    EXPECT_FALSE(big.ok());
    EXPECT_EQ(1, big.value.Rows);
    EXPECT_EQ(1.0f, big.value.RowDist) << "the read stops at the bad line";
}

TEST(PalletFile, MissingFileIsAnErrorAndSaveIsWhole)
{
    TempHome home;
    EXPECT_EQ(ErrorKind::NotFound, PalletFile::ReadPalletFile("P.PAL").status.kind());
    const Loaded<PalletRecord> p = PalletFile::read(customFile(3));
    ASSERT_TRUE(PalletFile::WritePalletFile("P.PAL", p.value).ok());
    EXPECT_EQ(customFile(3), home.read("P.PAL"));
    PalletRecord broken = p.value;
    broken.AfterPallet = "a\nb";
    EXPECT_EQ(ErrorKind::Refused, PalletFile::WritePalletFile("P.PAL", broken).kind());
    EXPECT_EQ(customFile(3), home.read("P.PAL"));
}

} // namespace
