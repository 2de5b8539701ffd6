// The queue columns and the QueueSettings keys: which columns the add window shows, the
// defaults of a fresh row, the Setup tab's load and save.
#include "production/queuesettings.h"

#include "core/settings.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace QueueSettings;

namespace {

// Turns column numbers into titles, so that a failed comparison prints names.
QStringList titles(const QList<int> &queueColumns)
{
    QStringList out;
    for (int c : queueColumns)
        out << title(c);
    return out;
}

} // namespace

TEST(QueueSettings, WithoutTheSectionEveryColumnIsShownWithAnEmptyDefault)
{
    TempHome home;
    home.write(QStringLiteral("Torvane.ini"), "[Settings]\r\nComPort=1\r\n");
    EXPECT_EQ(QList<int>({ Count, Fixture, Job, VText1, VText2, VText3, VText4, Before, After }), shownColumns());
    // In the order of the column numbers, Count first and After last.
    const int widths[] = { 600, 1500, 1500, 2400, 2400, 2400, 2400, 2400, 2400 };
    for (int c = 0; c < ColumnCount; ++c)
        EXPECT_EQ(widths[c], columns()[c].widthTwips) << title(c).toStdString();
    // The label may differ from the title: the settings keys use the title, Before, and not this
    // text.
    EXPECT_STREQ("Before GCode", columns()[Before].label);
    EXPECT_STREQ("After GCode", columns()[After].label);
    // With -1 no column is skipped, so all nine come back as pairs of grid column and default.
    const auto cells = defaultCells(-1);
    ASSERT_EQ(9, cells.size());
    for (int i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(i, cells[i].first);
        EXPECT_EQ(QString(), cells[i].second);
    }
}

// Grid columns are counted among the shown ones only. Count, Job, V Text #4 and Before are hidden
// here, so Fixture moves from 1 to 0 and After from 8 to 4, and each default is paired with the
// new number.
TEST(QueueSettings, DisabledColumnsLeaveTheGridAndTheOthersMoveLeft)
{
    TempHome home;
    home.write(QStringLiteral("Torvane.ini"),
        "[QueueSettings]\r\nDisableCount=1\r\nDisableJob=1\r\nFixture=FIX1.FIX\r\nJob=A.TJB\r\n"
        "V Text #2=two\r\nDisableV Text #4=\r\nDisableBefore=yes\r\nDisableAfter=0\r\n");
    EXPECT_EQ(QStringList({ "Fixture", "V Text #1", "V Text #2", "V Text #3", "After" }), titles(shownColumns()))
        << "only \"0\" shows a column; an empty or other value hides it";

    // Grid column 0 is Fixture now; skipping the current column leaves its cell alone.
    EXPECT_EQ((QList<QPair<int, QString>> { { 0, "FIX1.FIX" }, { 1, "" }, { 2, "two" }, { 3, "" }, { 4, "" } }),
        defaultCells(-1));
    // The argument is a grid column, 2 being V Text #2; the remaining pairs keep their numbers.
    EXPECT_EQ((QList<QPair<int, QString>> { { 0, "FIX1.FIX" }, { 1, "" }, { 3, "" }, { 4, "" } }), defaultCells(2));

    // The Setup tab reads the same keys by another rule: just "1" sets a switch, so V Text #4 and
    // Before, hidden in the grid, are not set here.
    const QueueSetup setup = loadSetup();
    EXPECT_TRUE(setup.disabled[Count]);
    EXPECT_TRUE(setup.disabled[Job]);
    EXPECT_FALSE(setup.disabled[VText4]) << "an empty value leaves the switch off";
    EXPECT_FALSE(setup.disabled[Before]);
    EXPECT_EQ(QStringLiteral("A.TJB"), setup.defaults[Job]) << "a disabled column keeps its default";
}

// The text is compared as it stands: " 1" with its leading blank does not check the box, nor does
// the word True.
TEST(QueueSettings, CheckBoxText)
{
    const struct
    {
        const char *text;
        bool checked;
    } cases[] = { { "1", true }, { "0", false }, { "", false }, { " 1", false }, { "True", false }, { "-1", false } };
    for (const auto &c : cases)
        EXPECT_EQ(c.checked, CheckFromString(QString::fromLatin1(c.text))) << c.text;
    EXPECT_EQ(QStringLiteral("1"), CheckToString(true));
    EXPECT_EQ(QStringLiteral("0"), CheckToString(false));
}

TEST(QueueSettings, SaveWritesTheSwitchesAndDefaultsAndKeepsTheRestOfTheFile)
{
    TempHome home;
    // Foreign keys stand before, among and behind the saved ones, to show that saving leaves them
    // as they are.
    const QByteArray before = "[Settings]\r\nComPort=5\r\nIP=10.0.0.7\r\n"
                              "[QueueSettings]\r\nPrintDate / Time=0\r\nAutoRefresh=1\r\nDisableCount=1\r\n"
                              "[Machines]\r\nM1=10.0.0.8\r\n";
    home.write(QStringLiteral("Torvane.ini"), before);

    QueueSetup setup = loadSetup();
    setup.disabled[Count] = false;
    setup.disabled[VText3] = true;
    setup.defaults[Count] = QString(); // an empty Count default is stored as such
    setup.defaults[Fixture] = QStringLiteral("FIX1.FIX");
    // Commas and quotes are written as they are, without escaping, and read back the same.
    setup.defaults[VText1] = QStringLiteral("a, \"b\"");
    ASSERT_TRUE(saveSetup(setup).ok());

    const QByteArray after = home.read(QStringLiteral("Torvane.ini"));
    // DisableCount keeps its place and only its value changes; the keys that were missing are
    // added behind it and before [Machines].
    EXPECT_TRUE(after.startsWith("[Settings]\r\nComPort=5\r\nIP=10.0.0.7\r\n[QueueSettings]\r\n"
                                 "PrintDate / Time=0\r\nAutoRefresh=1\r\nDisableCount=0\r\n"))
        << after.constData();
    EXPECT_TRUE(after.endsWith("[Machines]\r\nM1=10.0.0.8\r\n")) << after.constData();
    for (const char *line : { "DisableV Text #3=1\r\n", "DisableFixture=0\r\n", "Count=\r\n", "Fixture=FIX1.FIX\r\n",
             "V Text #1=a, \"b\"\r\n", "After=\r\n" })
        EXPECT_TRUE(after.contains(line)) << line;

    EXPECT_FALSE(shown(VText3));
    EXPECT_TRUE(shown(Count));
    // The fallback passed in is "1", so a 0 can come only from the file.
    EXPECT_EQ(QStringLiteral("0"), modMain::ReadSetting("QueueSettings", "PrintDate / Time", "1"));
    EXPECT_EQ(QString(), defaultValue(Count));
    EXPECT_EQ(QStringLiteral("a, \"b\""), defaultValue(VText1));
}

TEST(QueueSettings, SavedFixtureOrJobIsFoundOnlyWhenSpelledExactly)
{
    const QStringList jobs = { "", "A.TJB", "PART.JOB", "PART.JOB" };
    EXPECT_EQ(0, findExact(jobs, QString())) << "an empty value is the empty first item";
    // Two items are spelled alike and the first one, at 2, is taken; a value in other case gives
    // -1.
    EXPECT_EQ(2, findExact(jobs, QStringLiteral("PART.JOB")));
    EXPECT_EQ(-1, findExact(jobs, QStringLiteral("part.job")));
    EXPECT_EQ(QStringLiteral("Warning: Job [part.job] not found"), notFoundWarning(Job, QStringLiteral("part.job")));
    EXPECT_EQ(QStringLiteral("Warning: Fixture [X] not found"), notFoundWarning(Fixture, QStringLiteral("X")));
}
