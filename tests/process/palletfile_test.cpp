/*
 * Checks how a pallet file is read and written, as bytes in memory and, in the last test, through
 * the document that loads and saves it. The first line decides the layout: a standard pallet has
 * fifteen lines of fields, while a custom one has six lines followed by one point a line. The
 * sixth line therefore holds the rows in one layout and the current position in the other. Reading
 * gives a list of values, looked up here by control name, and a list of points, and writing turns
 * the two back into bytes.
 */
#include "process/palletfile.h"

#include "process/pointdocuments.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

namespace {

// The default head is the six lines of a custom pallet, ending in current position 4. The points
// after it are numbered, so customFile(2) ends in "0,0.5" and "1,0.5".
QByteArray customFile(int points, const QByteArray &head = "True\r\nBP\r\nAP\r\nBQ\r\nAQ\r\n4\r\n")
{
    QByteArray file = head;
    for (int i = 0; i < points; ++i)
        file += QByteArray::number(i) + ",0.5\r\n";
    return file;
}

// A pallet's value by its control's name.
QString palletValue(const FieldsAndPoints &pallet, const char *control)
{
    // QList::value gives an empty string for an index outside the list, so a name the table does
    // not hold compares as empty text instead of stopping the test.
    return pallet.values.value(PalletFile::table().indexOf(QLatin1String(control)));
}

// A pallet of the default values, custom or not, with points.
FieldsAndPoints newPallet(bool custom, QStringList points = {})
{
    QStringList values = PalletFile::kind().defaults();
    // The flag is stored as the word that stands on the file's first line.
    values[PalletFile::CustomField] = custom ? QStringLiteral("True") : QStringLiteral("False");
    return { values, points };
}

TEST(PalletFile, NewStandardPalletIsFifteenLines)
{
    EXPECT_EQ(QByteArray("False\r\n\r\n\r\n\r\n\r\n1\r\n1\r\n1\r\n1\r\n0\r\n0\r\n0\r\n\r\n1\r\n1\r\n"),
        *PalletFile::kind().write(PalletFile::kind().defaults()));
}

TEST(PalletFile, StandardRoundTripIsByteExact)
{
    // Neighbouring numbers differ, so two fields that changed places would be noticed.
    const QByteArray file(
        "False\r\nM1\r\nM2\r\nM3\r\nM4\r\n3\r\n0.5\r\n4\r\n1.25\r\n-2\r\n10\r\n5\r\n1,1;2,2\r\n2\r\n3\r\n");
    const Loaded<FieldsAndPoints> p = PalletFile::readFields(file);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ("3", palletValue(p.value, "txtRows"));
    EXPECT_EQ("1.25", palletValue(p.value, "txtColDist"));
    EXPECT_EQ("1,1;2,2", palletValue(p.value, "txtSkipPos"));
    EXPECT_EQ("3", palletValue(p.value, "txtCurCol"));
    // Both ways of writing must agree here, because a standard pallet has no points to add after
    // its fields.
    EXPECT_EQ(file, *PalletFile::writeFields(p.value));
    EXPECT_EQ(file, *PalletFile::kind().write(p.value.values)) << "a standard pallet is its kind's lines alone";
}

TEST(PalletFile, CustomRoundTripAndPointLimits)
{
    // A path holds at most 8001 points. Of 8005 in a file the last four are dropped, and the read
    // still counts as good, so writing the pallet back gives the shorter file.
    const struct
    {
        int pointsInFile;
        int pointsRead;
    } cases[] = { { 0, 0 }, { 3, 3 }, { 8001, 8001 }, { 8005, 8001 } };
    for (const auto &c : cases) {
        const Loaded<FieldsAndPoints> p = PalletFile::readFields(customFile(c.pointsInFile));
        ASSERT_TRUE(p.ok()) << c.pointsInFile;
        EXPECT_EQ("True", palletValue(p.value, "optCustom"));
        EXPECT_EQ("4", palletValue(p.value, "txtCurrentPos"));
        EXPECT_EQ(c.pointsRead, p.value.Points.size()) << c.pointsInFile;
        EXPECT_EQ(customFile(c.pointsRead), *PalletFile::writeFields(p.value)) << c.pointsInFile;
    }
    // Six lines of fields and three points.
    EXPECT_EQ(9, PalletFile::writeFields(PalletFile::readFields(customFile(3)).value)->count("\r\n"));
}

TEST(PalletFile, EmptyPointLineEndsThePath)
{
    // The head is complete and the next line is empty, so the path ends before it has begun and
    // the two points behind it are not read.
    const Loaded<FieldsAndPoints> none = PalletFile::readFields(customFile(0) + "\r\n1,1\r\n2,2\r\n");
    EXPECT_TRUE(none.value.Points.isEmpty()) << "an empty seventh line means no points";

    // The writer keeps the same rule as the reader: five points go out, and "6,6" and "7,7" after
    // the gap do not. Written out, they would be lost at the next read anyway.
    const FieldsAndPoints gap = newPallet(true, { "0,0", "1,1", "2,2", "3,3", "4,4", "", "6,6", "7,7" });
    EXPECT_EQ(customFile(0, "True\r\n\r\n\r\n\r\n\r\n0\r\n") + "0,0\r\n1,1\r\n2,2\r\n3,3\r\n4,4\r\n",
        *PalletFile::writeFields(gap));
}

TEST(PalletFile, FirstLineTable)
{
    const struct
    {
        // The flag may be a word in any of the cases shown here or a number. An empty first line
        // is an error, although a file with no bytes at all is a good one that gives the defaults.
        const char *first;
        bool ok;
        const char *custom;
    } cases[] = { { "true", true, "True" }, { "-1", true, "True" }, { "0", true, "False" }, { "FALSE", true, "False" },
        { "", false, "False" }, { "maybe", false, "False" } };
    for (const auto &c : cases) {
        const Loaded<FieldsAndPoints> p = PalletFile::readFields(QByteArray(c.first) + "\r\nBP\r\n\r\n\r\n\r\n7\r\n");
        EXPECT_EQ(c.ok, p.ok()) << c.first;
        EXPECT_EQ(c.custom, palletValue(p.value, "optCustom")) << c.first;
        EXPECT_EQ(c.ok ? "BP" : "", palletValue(p.value, "txtBefore"))
            << "a bad first line leaves the defaults: " << c.first;
    }
}

TEST(PalletFile, TruncatedAndOutOfRangeFiles)
{
    // The file stops after seven lines, which is no error.
    const Loaded<FieldsAndPoints> half = PalletFile::readFields("False\r\nA\r\nB\r\nC\r\nD\r\n2.5\r\n3\r\n");
    ASSERT_TRUE(half.ok());
    // Rounding halves upwards would give 3 here.
    EXPECT_EQ("2", palletValue(half.value, "txtRows")) << "2.5 rows round to 2";
    EXPECT_EQ("3", palletValue(half.value, "txtRowDist"));
    EXPECT_EQ("1", palletValue(half.value, "txtCols")) << "fields past the end keep their defaults";
    EXPECT_TRUE(PalletFile::readFields("").ok());
    EXPECT_EQ(newPallet(false), PalletFile::readFields("").value);

    // The 3 on the seventh line is valid, but it stands after the 40000 that is out of range.
    const Loaded<FieldsAndPoints> big = PalletFile::readFields("False\r\n\r\n\r\n\r\n\r\n40000\r\n3\r\n");
    EXPECT_FALSE(big.ok());
    EXPECT_EQ("1", palletValue(big.value, "txtRows"));
    EXPECT_EQ("1", palletValue(big.value, "txtRowDist")) << "the read stops at the bad line";
}

TEST(PalletFile, MissingFileIsAnErrorAndSaveIsWhole)
{
    TempHome home;
    ScriptedPrompts prompts;
    const std::unique_ptr<PalletDocument> pallet = PointDocuments::pallet(prompts);
    // A file that does not exist is reported, unlike an empty one, which would load as a new
    // pallet.
    EXPECT_EQ(ErrorKind::NotFound, pallet->load("P.PAL").kind());
    home.write("P.PAL", customFile(3));
    ASSERT_TRUE(pallet->load("P.PAL").ok());
    ASSERT_TRUE(pallet->saveUnder("Q.PAL").ok());
    EXPECT_EQ(customFile(3), home.read("Q.PAL"));
    // A line break inside a field would push the lines after it down by one, so the writer refuses
    // the value before the stored file is touched.
    pallet->edit([](FieldsAndPoints &p) { p.values[PalletFile::table().indexOf("txtAfter")] = "a\nb"; });
    EXPECT_EQ(ErrorKind::Refused, pallet->saveUnder("Q.PAL").kind());
    EXPECT_EQ(customFile(3), home.read("Q.PAL")) << "a refused save leaves the file as it was";
}

} // namespace
