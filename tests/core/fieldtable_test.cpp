/*
 * Checks how declared fields turn typed text into stored text, and how tables of them are read
 * from and written to numbered lines or settings keys. Single values go through FieldTable::check,
 * which gives the text to store, perhaps with a message, or a refusal. Whole tables pass values as
 * string lists in the order the fields were declared. The settings test works on one file in a
 * temporary home, so its steps build on each other.
 */
#include "core/fieldtable.h"

#include "core/settings.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

namespace {

// Returns a new field by value, so limits set on one result do not reach another built here.
Field integerLine(int line)
{
    return Field::fileLine(line, FieldKind::Integer, "0", "Advance");
}

// What one typed value is stored as, for every kind; the configuration files and the settings
// file take these texts as they stand.
TEST(FieldCheck, TypedValuesBecomeTheStoredText)
{
    Field text = Field::fileLine(1, FieldKind::Text, "", "Job Name");
    // Longer text is cut, not refused: the first five characters stay, leading spaces included.
    text.maxLength = 5;
    Field general = Field::fileLine(2, FieldKind::Number, "0", "Volume");
    Field patterned = general;
    patterned.format = QStringLiteral("0.000");
    Field bounded = integerLine(3);
    bounded.minimum = 0;
    bounded.maximum = 255;
    Field choice = Field::fileLine(4, FieldKind::Choice, "1", "Port");
    choice.choices = QStringList { "1", "2" };
    Field extent = Field::setting("Settings", "EditorWidth", FieldKind::Text, "6", "Editor Width");
    // A number that does not exceed 0 is replaced by the fallback, with the message: "-2" is
    // stored as "1", and so is "abc", which has no leading number. "3abc" passes and stays as
    // typed, since the field is Text.
    extent.mustExceed = 0;
    extent.fallback = QStringLiteral("1");
    extent.fallbackMessage = QStringLiteral("The editor width must be greater than 0, setting to 1");

    struct Case
    {
        const Field *field;
        const char *typed;
        const char *stored; // nullptr: refused
        const char *message = "";
    };
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The range is that of a
    // signed 16-bit number: 32767 is stored, 32768 is refused.
    const Field integer = integerLine(6);
    const Field check = Field::fileLine(5, FieldKind::Check, "0");
    const Field boolean = Field::fileLine(11, FieldKind::Switch, "False");
    const Case cases[] = {
        { &text, "  as typed ", "  as " },
        { &text, "a\r\nb", nullptr },
        { &text, "\xe9t\xe9", "\xe9t\xe9" },
        { &integer, "2.5", "2" },
        { &integer, "3.5", "4" },
        { &integer, " -7abc", "-7" },
        { &integer, "", "0" },
        { &integer, "32767", "32767" },
        { &integer, "32768", nullptr },
        { &integer, "-32769", nullptr },
        { &bounded, "256", nullptr },
        { &bounded, "-1", nullptr },
        { &general, ".50", "0.5" },
        { &general, "1.25e1", "12.5" },
        { &general, "x", "0" },
        { &patterned, "1.23456", "1.235" },
        { &check, "1", "1" },
        { &check, "yes", "0" },
        { &boolean, "true", "True" },
        { &boolean, "", "False" },
        { &choice, "2", "2" },
        { &choice, "3", nullptr },
        { &extent, "3abc", "3abc" },
        { &extent, "-2", "1", "The editor width must be greater than 0, setting to 1" },
        { &extent, "abc", "1", "The editor width must be greater than 0, setting to 1" },
    };
    for (const Case &c : cases) {
        const Result<FieldCheck> checked = FieldTable::check(*c.field, QString::fromLatin1(c.typed));
        const QString what = c.field->where() + " <- " + QString::fromLatin1(c.typed);
        // A refused result holds no value to compare, so the loop moves on before reading one.
        if (!c.stored) {
            EXPECT_FALSE(checked) << what.toStdString();
            EXPECT_EQ(ErrorKind::Refused, checked.kind()) << what.toStdString();
            continue;
        }
        ASSERT_TRUE(checked) << what.toStdString() << ": " << checked.error().toStdString();
        EXPECT_EQ(QString::fromLatin1(c.stored), checked->stored) << what.toStdString();
        EXPECT_EQ(QString::fromLatin1(c.message), checked->message) << what.toStdString();
    }
}

// A configuration file declared as lines: a file that ends early keeps the defaults of the
// lines it lacks, and the writer puts each value back on its own line.
TEST(FieldTableLines, ReadAndWriteByLine)
{
    const FieldTable fill {
        Field::fileLine(1, FieldKind::Text, "", "Pump"),
        Field::fileLine(2, FieldKind::Number, "0", "Volume"),
        Field::fileLine(6, FieldKind::Integer, "0", "Advance"),
        Field::fileLine(11, FieldKind::Switch, "False", "Wait For Completion"),
    };
    EXPECT_EQ(QStringList({ "P1", "2.5", "0", "False" }), fill.readLines({ "P1", "2.5" }));
    const QStringList lines = fill.writeLines({ "P2", "1", "-3", "True" });
    ASSERT_EQ(11, lines.size());
    EXPECT_EQ("P2", lines.at(0));
    EXPECT_EQ("-3", lines.at(5));
    EXPECT_EQ("True", lines.at(10));
    EXPECT_EQ("", lines.at(2));
    EXPECT_EQ(QStringList({ "P2", "1", "-3", "True" }), fill.readLines(lines));
}

TEST(FieldTableSettings, ReadsDefaultsAndWritesEverythingOrNothing)
{
    TempHome home;
    const FieldTable table {
        Field::setting("Settings", "GridSpacing", FieldKind::Text, "1", "Grid Spacing", "txtGridSpacing"),
        Field::setting("Settings", "PromptMove", FieldKind::Check, "1", "Prompt to move item", "chkPromptMove"),
    };
    modMain::WriteSetting("settings", "gridspacing", "5");
    EXPECT_EQ(QStringList({ "5", "1" }), table.readSettings()) << "keys are found without regard to case";
    EXPECT_EQ(1, table.indexOf("chkPromptMove"));
    EXPECT_EQ(0, table.indexOf("GRIDSPACING"));

    const QByteArray before = home.read("Torvane.ini");
    // This only builds the list; the file changes when WriteSettings takes it, so a refused entry
    // can be added first.
    QList<modMain::SettingEntry> entries = table.settingEntries({ "8", "0" });
    entries.append({ "Settings", "bad=key", "x" });
    EXPECT_FALSE(modMain::WriteSettings(entries));
    EXPECT_EQ(before, home.read("Torvane.ini")) << "one refused entry writes none";

    entries.removeLast();
    ASSERT_TRUE(modMain::WriteSettings(entries));
    EXPECT_EQ(QStringList({ "8", "0" }), table.readSettings());
    // The section keeps the spelling of the first write, while the key takes the table's:
    // gridspacing=5 has become GridSpacing=8.
    EXPECT_EQ("[settings]\r\nGridSpacing=8\r\nPromptMove=0\r\n", home.read("Torvane.ini"));
}

} // namespace
