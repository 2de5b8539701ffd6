/*
 * Checks the target file, six lines that hold four coordinates and then two program numbers, kept
 * in memory as a list of six texts. Coordinates are read leniently, while programs must be
 * whole-text numbers that fit in 16 bits once halves are rounded to the even neighbour.
 */
#include "process/targetfile.h"

#include <gtest/gtest.h>

namespace {

Loaded<QStringList> readTarget(const QByteArray &bytes)
{
    return TargetFile::kind().read(bytes);
}

TEST(TargetFile, NewTargetSavedIsTheDefaultLines)
{
    EXPECT_EQ(QByteArray("1\r\n1\r\n2\r\n2\r\n0\r\n0\r\n"), *TargetFile::kind().write(TargetFile::newTarget()));
}

TEST(TargetFile, RoundTripIsByteExact)
{
    // "1E-05" must keep its exponent form for the bytes to match.
    const QByteArray file("0.5\r\n12\r\n-1.25\r\n1E-05\r\n3\r\n-7\r\n");
    const Loaded<QStringList> target = readTarget(file);
    ASSERT_TRUE(target.ok());
    EXPECT_EQ((QStringList { "0.5", "12", "-1.25", "1E-05", "3", "-7" }), target.value);
    EXPECT_EQ(file, *TargetFile::kind().write(target.value));
}

TEST(TargetFile, ProgramLinesAreStrict)
{
    const struct
    {
        // The text goes in as the first program. If it is bad, that program and the one after it
        // are both 0, so the 9 is not read.
        const char *fifth;
        bool ok;
        const char *program;
    } cases[] = { { "2.5", true, "2" }, { "3.5", true, "4" }, { " 12 ", true, "12" }, { "", false, "0" },
        { "abc", false, "0" }, { "12abc", false, "0" }, { "40000", false, "0" } };
    for (const auto &c : cases) {
        const Loaded<QStringList> t = readTarget(QByteArray("1\r\n2\r\n3\r\n4\r\n") + c.fifth + "\r\n9\r\n");
        EXPECT_EQ(c.ok, t.ok()) << c.fifth;
        EXPECT_EQ(c.program, t.value[4]) << c.fifth;
        EXPECT_EQ(c.ok ? "9" : "0", t.value[5]) << c.fifth;
        EXPECT_EQ("4", t.value[3]) << "the coordinates read before stay: " << c.fifth;
    }
}

TEST(TargetFile, FourLineFileLeavesProgramsZeroWithoutError)
{
    // The "x" becomes 0 without an error because it is a coordinate.
    const Loaded<QStringList> t = readTarget("1\r\n2\r\n3\r\nx\r\n");
    EXPECT_TRUE(t.ok());
    EXPECT_EQ((QStringList { "1", "2", "3", "0", "0", "0" }), t.value);
}

TEST(TargetFile, FieldsFromTheWindow)
{
    // Writing rounds like reading, so 2.5 is saved as 2.
    const Result<QByteArray> t = TargetFile::kind().write({ "1", "2", "3", "4", "2.5", "0" });
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(QByteArray("1\r\n2\r\n3\r\n4\r\n2\r\n0\r\n"), *t);
    EXPECT_FALSE(TargetFile::kind().write({ "1", "2", "3", "4", "2.5", "abc" }).ok())
        << "text without a number is refused, never saved as 0";
    const Result<QByteArray> big = TargetFile::kind().write({ "1", "1", "2", "2", "40000", "0" });
    EXPECT_FALSE(big.ok()) << "program 40000 must block Save and Download";
}

} // namespace
