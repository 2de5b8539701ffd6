/*
 * Checks the pressure profile: its file format, the edits made to its points and the rules for
 * typed values. The file has six header lines, of which the first is the maximum time, and then
 * one "time,pressure" line per point. A cell remembers whether its text was typed, and that
 * decides whether the checks look at it: texts read from a file pass as they are, typed ones must
 * be numbers. Reading starts from a given profile, which supplies whatever the file does not
 * reach.
 */
#include "process/pressurefile.h"

#include "support/temphome.h"

#include <gtest/gtest.h>

namespace {

// Makes an untyped text cell, which compares equal to a cell read from a file and is not checked
// as a number.
PressureCell T(const char *text)
{
    return PressureCell::text(QString::fromLatin1(text));
}

// Joins each point as "time|pressure", so a comparison covers the texts shown but not whether a
// cell was typed.
QStringList displays(const PressureProfile &profile)
{
    QStringList out;
    for (const PressurePoint &p : profile.points)
        out << p.time.display() + QLatin1Char('|') + p.pressure.display();
    return out;
}

PressureProfile profileOf(std::initializer_list<std::pair<const char *, const char *>> points)
{
    PressureProfile profile;
    // The maximum time becomes the first line when the profile is written, so the expected bytes
    // start with 60.
    profile.maxTime = QStringLiteral("60");
    for (const auto &[time, pressure] : points)
        profile.points.append({ T(time), T(pressure) });
    return profile;
}

TEST(PressureFile, NewProfileSavedWithoutEditsIsTheDefaultBytes)
{
    const Result<QByteArray> bytes = PressureFile::write(PressureProfile::newProfile());
    ASSERT_TRUE(bytes.ok()) << bytes.error().toStdString();
    EXPECT_EQ(QByteArray("60\r\n\r\n\r\n\r\n\r\n\r\n0,10\r\n60,10\r\n"), *bytes);
}

TEST(PressureFile, CanonicalFileRoundTripsByteForByte)
{
    // A line is split at its first comma only: "30,5,7" is time 30 with pressure "5,7" and is
    // written back the same.
    const QByteArray file("90\r\n\r\n\r\n\r\n\r\n\r\n0,10\r\n2.5,12.25\r\n30,5,7\r\n90,0\r\n");
    const PressureProfile profile = PressureFile::read(file, PressureProfile::newProfile());
    EXPECT_EQ("90", profile.maxTime);
    EXPECT_EQ((QStringList { "0|10", "2.5|12.25", "30|5,7", "90|0" }), displays(profile))
        << "further commas stay in the pressure";
    EXPECT_EQ(file, *PressureFile::write(profile));
}

TEST(PressureFile, PointLinesAreTrimmedSplitAndSorted)
{
    // The "x" is in the header and has no effect. Each point line is trimmed as a whole, so " 5 ,
    // 12 " keeps its inner spaces as "5 " and " 12". Blank lines and the tab line give no point,
    // and "30" without a comma gets an empty pressure.
    const PressureProfile profile
        = PressureFile::read(" 60 \r\nx\r\n\r\n\r\n\r\n\r\n 5 , 12 \r\n\r\n\t\r\n2,8\r\n30\r\n", {});
    EXPECT_EQ(" 60 ", profile.maxTime) << "the maximum time is kept unchanged";
    EXPECT_EQ((QStringList { "2|8", "5 | 12", "30|" }), displays(profile));
}

TEST(PressureFile, ShortFilesKeepWhatTheyDoNotReach)
{
    const PressureProfile before = PressureProfile::newProfile();
    EXPECT_EQ(before, PressureFile::read("", before)) << "an empty file changes nothing";

    // Three lines end within the header, so only the maximum time is replaced.
    const PressureProfile three = PressureFile::read("45\r\n\r\n\r\n", before);
    EXPECT_EQ("45", three.maxTime);
    EXPECT_EQ(before.points, three.points) << "a file ending in its header keeps the points";

    // Here the header is complete, so the earlier points are replaced, even though no point line
    // follows.
    const PressureProfile header = PressureFile::read("45\r\n\r\n\r\n\r\n\r\n\r\n", before);
    ASSERT_EQ(1, header.points.size()) << "six header lines give one empty point";
    EXPECT_TRUE(header.points[0].time.isEmpty());
    EXPECT_TRUE(header.points[0].pressure.isEmpty());
}

TEST(PressureFile, SortPutsEmptyAndNonNumericTimesLastInTheirOrder)
{
    struct Case
    {
        std::initializer_list<std::pair<const char *, const char *>> in;
        QStringList out;
    };
    // Times compare as numbers, so "1E1" is 10 and comes after 9.5. Equal times keep their order,
    // and so do the times that are no number, which come after even 99998.
    const Case cases[] = {
        { { { "10", "a" }, { "", "b" }, { "abc", "c" }, { "5", "d" } }, { "5|d", "10|a", "|b", "abc|c" } },
        { { { "3", "a" }, { "3", "b" }, { "1", "c" } }, { "1|c", "3|a", "3|b" } },
        { { { "1E1", "a" }, { "9.5", "b" }, { " 2 ", "c" } }, { " 2 |c", "9.5|b", "1E1|a" } },
        { { { "x", "a" }, { "", "b" }, { "99998", "c" } }, { "99998|c", "x|a", "|b" } },
    };
    for (const Case &c : cases) {
        PressureProfile profile = profileOf(c.in);
        profile.sortByTime();
        EXPECT_EQ(c.out, displays(profile)) << c.out.join(' ').toStdString();
    }
}

TEST(PressureFile, EmptyCellRefusesTheSaveAndLeavesTheFileAlone)
{
    TempHome home;
    home.write("A.PRE", "old");
    // The point line "30" has no comma, which leaves its pressure empty and makes the profile
    // impossible to save.
    PressureProfile profile = PressureFile::read("60\r\n\r\n\r\n\r\n\r\n\r\n30\r\n", {});
    const Status saved = PressureFile::save(home.file("A.PRE"), profile);
    EXPECT_FALSE(saved.ok());
    EXPECT_EQ("Please fill in empty rows prior to saving", saved.error());
    EXPECT_EQ(ErrorKind::Refused, saved.kind());
    // The refusal has to come before the old content is replaced, or it would be lost.
    EXPECT_EQ(QByteArray("old"), home.read("A.PRE"));
}

TEST(PressureFile, DeleteRules)
{
    // A new profile has two points, and with only two left no row can be deleted.
    PressureProfile two = PressureProfile::newProfile();
    const Status refused = two.deletePoint(0);
    EXPECT_EQ("You cannot delete the first or last row", refused.error());
    EXPECT_EQ(PressureProfile::newProfile(), two);

    // With three points any row can go, the first and last included.
    for (int row : { 0, 1, 2 }) {
        PressureProfile three = PressureProfile::newProfile();
        three.points.insert(1, { T("30"), T("12") });
        ASSERT_TRUE(three.deletePoint(row).ok()) << row;
        QStringList expected { "0|10", "30|12", "60|10" };
        expected.removeAt(row);
        EXPECT_EQ(expected, displays(three)) << "row " << row;
        // For rows 1 and 2 the first point left comes from the new profile, so this check also
        // reaches a cell that T() did not make.
        EXPECT_FALSE(three.points[0].time.isNumber()) << "the rows left hold the texts shown";
    }
}

TEST(PressureFile, AdjustAll)
{
    struct Case
    {
        const char *amount;
        QStringList out;
        bool ok;
    };
    // The amount is added to each pressure that is a number: 12.5 - 2 gives 10.5. Empty and
    // non-numeric pressures are skipped without an error, while an amount that is no number fails
    // and changes nothing.
    const Case cases[] = {
        { "1", { "0|11", "10|13.5", "20|", "30|abc" }, true },
        { "-2", { "0|8", "10|10.5", "20|", "30|abc" }, true },
        { "", { "0|10", "10|12.5", "20|", "30|abc" }, false },
        { "x", { "0|10", "10|12.5", "20|", "30|abc" }, false },
    };
    for (const Case &c : cases) {
        PressureProfile profile = profileOf({ { "0", "10" }, { "10", "12.5" }, { "20", "" }, { "30", "abc" } });
        EXPECT_EQ(c.ok, profile.adjustAll(QString::fromLatin1(c.amount)).ok()) << c.amount;
        EXPECT_EQ(c.out, displays(profile)) << c.amount;
    }
    PressureProfile profile = profileOf({ { "0", "10" }, { "10", "12.5" } });
    profile.adjustAll("1");
    EXPECT_EQ(QByteArray("60\r\n\r\n\r\n\r\n\r\n\r\n0,11\r\n10,13.5\r\n"), *PressureFile::write(profile));
}

// Only what the operator typed or the editor computed is checked: a file's own texts pass, and
// a typed text stays typed when a Delete turns every cell into the text it shows.
TEST(PressureFile, TypedCellsAreCheckedAndStayTypedThroughADelete)
{
    PressureProfile profile = PressureFile::read("abc\r\n\r\n\r\n\r\n\r\n\r\n1,x\r\n2,5,7\r\n3,4\r\n", {});
    EXPECT_TRUE(PressureFile::checkTyped(profile).ok());
    profile.points[2].pressure = PressureCell::typed("4..");
    // Deleting the first point moves the typed cell from index 2 to index 1. The message counts
    // points from 1 and therefore says "Point 2", while at.point counts from 0.
    ASSERT_TRUE(profile.deletePoint(0).ok());
    PressureFile::TypedCell at;
    const Status refused = PressureFile::checkTyped(profile, &at);
    EXPECT_EQ("Point 2 Pressure must be a number; \"4..\" is not.", refused.error());
    EXPECT_EQ(1, at.point);
    // Column 0 is the time and column 1 the pressure.
    EXPECT_EQ(1, at.column);

    profile.points[1].pressure = PressureCell::typed("4.5");
    profile.maxTime = "ninety";
    profile.maxTimeTyped = true;
    EXPECT_EQ(
        "Maximum Time (minutes) must be a number; \"ninety\" is not.", PressureFile::checkTyped(profile, &at).error());
    // Point -1 means that the maximum time was refused and not a cell of the table.
    EXPECT_EQ(-1, at.point);
    // maxTimeTyped is still set, so this passes because 90 is a number and not because the check
    // is skipped.
    profile.maxTime = "90";
    EXPECT_TRUE(PressureFile::checkTyped(profile).ok());
}

// The writer, like the window before it, checks only what was typed or computed: a file's own
// texts go back unchanged, a typed one the file cannot hold refuses the whole write.
TEST(PressureFile, TheWriterRefusesATypedValueTheFileCannotHold)
{
    const QByteArray file("abc\r\n\r\n\r\n\r\n\r\n\r\n1,x\r\n2,5,7\r\nz,4\r\n");
    const PressureProfile read = PressureFile::read(file, {});
    EXPECT_EQ(file, PressureFile::write(read).valueOr({})) << "what the file held goes back as it was";
    struct Case
    {
        int point, column;
        const char *typed;
        const char *refusal; // empty: written
    };
    // "4,5" is refused when typed although the file's own "5,7" passes, and "1e40" is refused
    // although it has the form of a number.
    const Case cases[] = {
        { 0, 0, "abc", "Time on line 1 must be a number; \"abc\" is not." },
        { 1, 1, "1e40", "Pressure on line 2 must be a number" },
        { 2, 1, "4,5", "Pressure on line 3 must be a number" },
        { -1, 0, "ninety", "Maximum Time (minutes) must be a number; \"ninety\" is not." },
        { 1, 1, "2.5", "" },
    };
    for (const Case &c : cases) {
        // Each case starts from a fresh copy, so a typed cell from one case cannot make the next
        // one fail.
        PressureProfile profile = read;
        if (c.point < 0) {
            profile.maxTime = c.typed;
            profile.maxTimeTyped = true;
        } else {
            PressurePoint &point = profile.points[c.point];
            (c.column == 0 ? point.time : point.pressure) = PressureCell::typed(c.typed);
        }
        const Result<QByteArray> written = PressureFile::write(profile);
        if (*c.refusal == 0) {
            EXPECT_TRUE(written.ok()) << c.typed << ": " << written.error().toStdString();
            continue;
        }
        EXPECT_EQ(ErrorKind::Refused, written.kind()) << c.typed;
        // The table gives only the start of some messages, so the comparison stops there.
        EXPECT_TRUE(written.error().startsWith(c.refusal)) << written.error().toStdString();
    }
}

TEST(PressureFile, AddAppendsAnEmptyPointThatSortsLast)
{
    PressureProfile profile = PressureProfile::newProfile();
    profile.addPoint();
    ASSERT_EQ(3, profile.points.size());
    EXPECT_TRUE(profile.points[2].time.isEmpty());
    // The new point still sorts last once it has a pressure, because only the time counts.
    profile.points[2].pressure = T("4");
    profile.sortByTime();
    EXPECT_EQ((QStringList { "0|10", "60|10", "|4" }), displays(profile));
}

TEST(PressureFile, MissingFileIsAnErrorAndKeepsTheTable)
{
    TempHome home;
    // When the load fails, the profile passed in is returned as the value, so the caller can go on
    // showing it.
    const Loaded<PressureProfile> loaded = PressureFile::load("NONE.PRE", PressureProfile::newProfile());
    EXPECT_EQ(ErrorKind::NotFound, loaded.status.kind());
    EXPECT_EQ(PressureProfile::newProfile(), loaded.value);
}

TEST(PressureFile, SaveWritesInTheInstallationFolderAndLoadsBack)
{
    TempHome home;
    PressureProfile profile = profileOf({ { "0", "5" }, { "12", "7.5" } });
    ASSERT_TRUE(PressureFile::save("P1.PRE", profile).ok());
    EXPECT_EQ(QByteArray("60\r\n\r\n\r\n\r\n\r\n\r\n0,5\r\n12,7.5\r\n"), home.read("P1.PRE"));
    // The file was saved as "P1.PRE"; a bare name is found in any letter case.
    const Loaded<PressureProfile> back = PressureFile::load("p1.pre", {});
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(profile, back.value);
}

TEST(PressureFile, AFailedWriteIsReported)
{
    TempHome home;
    // The folder does not exist and is not created by the save, which gives an Io error, unlike
    // the Refused kind for bad content.
    const Status saved = PressureFile::save(home.file("missing/folder/A.PRE"), PressureProfile::newProfile());
    EXPECT_FALSE(saved.ok());
    EXPECT_EQ(ErrorKind::Io, saved.kind());
}

} // namespace
