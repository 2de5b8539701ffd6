/*
 * Covers the fill record, a list of strings held in the order of a field table and stored one
 * value to a line. Reading turns bytes into values and a status, and a failed read still hands
 * back the values it got so far. Writing checks and normalises the values, and refuses the whole
 * record if one does not fit. The last test covers the pump choices offered for a fill, including
 * a pump that is no longer in the table.
 */
#include "process/fillfile.h"

#include <gtest/gtest.h>

namespace {

// Eleven lines, one for each field, already in the form the writer produces; the round trip could
// not be byte exact otherwise.
const QByteArray Full("Pump 1\r\n1.5\r\n0.25\r\n-1.25\r\n2\r\n-3\r\n40\r\nM7\r\nM9 P1\r\n1 2\r\nTrue\r\n");

// A fill's value by its control's name.
QString fillValue(const QStringList &values, const char *control)
{
    // Values carry no names, so the control's place in the field table serves as the index.
    // value() returns an empty string when the list is too short, where operator[] would be out of
    // bounds.
    return values.value(FillFile::table().indexOf(QLatin1String(control)));
}

Loaded<QStringList> readFill(const QByteArray &bytes)
{
    return FillFile::kind().read(bytes);
}

TEST(FillFile, RoundTripIsByteExact)
{
    const Loaded<QStringList> fill = readFill(Full);
    ASSERT_TRUE(fill.ok()) << fill.status.error().toStdString();
    EXPECT_EQ("Pump 1", fillValue(fill.value, "cmbPumps"));
    EXPECT_EQ("1.5", fillValue(fill.value, "txtQuantity"));
    EXPECT_EQ("-1.25", fillValue(fill.value, "txtStartingDepth"));
    EXPECT_EQ("-3", fillValue(fill.value, "txtAdvance"));
    EXPECT_EQ("M9 P1", fillValue(fill.value, "txtAfter"));
    EXPECT_EQ("True", fillValue(fill.value, "chkWait"));
    EXPECT_EQ(Full, *FillFile::kind().write(fill.value));
}

TEST(FillFile, DefaultRecordBytes)
{
    EXPECT_EQ(QByteArray("\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n\r\n\r\n\r\nFalse\r\n"),
        *FillFile::kind().write(FillFile::kind().defaults()));
}

TEST(FillFile, ShortFileKeepsDefaultsWithoutError)
{
    // The third line has no line break after it and still counts as a value.
    const Loaded<QStringList> fill = readFill("P\r\n2\r\n3");
    ASSERT_TRUE(fill.ok());
    QStringList expected = FillFile::kind().defaults();
    expected[0] = "P";
    expected[1] = "2";
    expected[2] = "3";
    EXPECT_EQ(expected, fill.value);
    EXPECT_TRUE(readFill("").ok());
}

TEST(FillFile, LastLineTable)
{
    // Accepted spellings are normalised to "True" or "False". An empty last line is an error,
    // unlike a last line that is absent, which just leaves the default.
    const struct
    {
        const char *line;
        bool ok;
        const char *wait;
    } cases[] = { { "True", true, "True" }, { "true", true, "True" }, { "FALSE", true, "False" }, { "1", true, "True" },
        { "-1", true, "True" }, { "0", true, "False" }, { "", false, "False" }, { "yes", false, "False" } };
    for (const auto &c : cases) {
        // "True" occurs once in Full, so the replacement touches only the last line.
        QByteArray file = Full;
        file.replace("True\r\n", QByteArray(c.line) + "\r\n");
        const Loaded<QStringList> fill = readFill(file);
        EXPECT_EQ(c.ok, fill.ok()) << c.line;
        EXPECT_EQ(c.wait, fillValue(fill.value, "chkWait")) << c.line;
        EXPECT_EQ("1 2", fillValue(fill.value, "txtPumpNumbers")) << "lines before the bad one are kept: " << c.line;
    }
}

TEST(FillFile, WholeNumbersRoundHalvesToEvenAndOverflowStopsTheRead)
{
    EXPECT_EQ("2", fillValue(readFill("P\r\n0\r\n0\r\n0\r\n0\r\n2.5\r\n3.5\r\n").value, "txtAdvance"));
    EXPECT_EQ("4", fillValue(readFill("P\r\n0\r\n0\r\n0\r\n0\r\n2.5\r\n3.5\r\n").value, "txtRetract"));
    const Loaded<QStringList> bad = readFill("P\r\n7\r\n0\r\n0\r\n0\r\n40000\r\n3\r\nB\r\n");
    EXPECT_FALSE(bad.ok());
    EXPECT_EQ("7", fillValue(bad.value, "txtQuantity"));
    EXPECT_EQ("0", fillValue(bad.value, "txtRetract"));
    EXPECT_EQ("", fillValue(bad.value, "txtBefore"));
}

TEST(FillFile, FieldsFromTheWindow)
{
    const QStringList typed { "P", "1", "1.50", "0", "0", "2.5", "3.5", "B", "A", "", "True" };
    const Result<QByteArray> fill = FillFile::kind().write(typed);
    ASSERT_TRUE(fill.ok()) << fill.error().toStdString();
    // After Save, 1.50 shows as 1.5; the whole numbers round halves to even.
    EXPECT_EQ(QByteArray("P\r\n1\r\n1.5\r\n0\r\n0\r\n2\r\n4\r\nB\r\nA\r\n\r\nTrue\r\n"), *fill);

    // Each bad list starts from the good one and changes a single field, so the refusal can only
    // come from that field.
    QStringList tooBig = typed;
    tooBig[6] = "40000";
    EXPECT_EQ(ErrorKind::Refused, FillFile::kind().write(tooBig).kind());
    // Text that is no number is refused rather than saved as 0; a comma is no decimal point.
    for (const char *notANumber : { "1,5", "x" }) {
        QStringList refused = typed;
        refused[1] = QLatin1String(notANumber);
        EXPECT_EQ(ErrorKind::Refused, FillFile::kind().write(refused).kind()) << notANumber;
    }
}

TEST(FillFile, PumpListKeepsAPumpTheTableLacks)
{
    // The table is deliberately out of order, because the choices are sorted ignoring case. Names
    // match exactly, though: "ALPHA" does not find "Alpha" and gets a "(missing)" entry right
    // after it. An empty name adds no entry and selects the first pump.
    const PumpList pumps { { "beta", "ml", 1 }, { "Alpha", "cc", 2 }, { "gamma", "cc", 3 } };
    const struct
    {
        const char *pumpName;
        QStringList labels;
        int selected;
    } cases[] = {
        { "gamma", { "Alpha", "beta", "gamma" }, 2 },
        { "Old Pump", { "Alpha", "beta", "gamma", "Old Pump (missing)" }, 3 },
        { "ALPHA", { "Alpha", "ALPHA (missing)", "beta", "gamma" }, 1 },
        { "", { "Alpha", "beta", "gamma" }, 0 },
    };
    for (const auto &c : cases) {
        const FillFile::PumpChoices choices = FillFile::pumpChoices(pumps, QString::fromLatin1(c.pumpName));
        QStringList labels;
        for (const FillFile::PumpChoice &e : choices.entries)
            labels << e.label();
        EXPECT_EQ(c.labels, labels) << c.pumpName;
        ASSERT_EQ(c.selected, choices.selected) << c.pumpName;
        // With an empty name the first pump is selected, so there is no name from the file to
        // compare.
        if (*c.pumpName) {
            EXPECT_EQ(c.pumpName, choices.entries[c.selected].name)
                << "Save writes the file's pump back: " << c.pumpName;
        }
    }
    // "Alpha" is the first choice but the second pump, so pumpIndex refers to the table's order
    // and not to the sorted one.
    EXPECT_EQ(1, FillFile::pumpChoices(pumps, "Alpha").entries[0].pumpIndex);
    const FillFile::PumpChoices none = FillFile::pumpChoices({}, "");
    EXPECT_TRUE(none.entries.isEmpty());
    EXPECT_EQ(-1, none.selected);
}

} // namespace
