#include "process/fillfile.h"

#include "support/temphome.h"

#include <gtest/gtest.h>

namespace {

const QByteArray Full("Pump 1\r\n1.5\r\n0.25\r\n-1.25\r\n2\r\n-3\r\n40\r\nM7\r\nM9 P1\r\n1 2\r\nTrue\r\n");

TEST(FillFile, RoundTripIsByteExact)
{
    const Loaded<FillRecord> fill = FillFile::read(Full);
    ASSERT_TRUE(fill.ok()) << fill.status.error().toStdString();
    EXPECT_EQ("Pump 1", fill.value.PumpName);
    EXPECT_EQ(1.5f, fill.value.Volume);
    EXPECT_EQ(-1.25f, fill.value.StartDepth);
    EXPECT_EQ(-3, fill.value.Advance);
    EXPECT_EQ("M9 P1", fill.value.AfterCommand);
    EXPECT_TRUE(fill.value.Wait);
    EXPECT_EQ(Full, *FillFile::write(fill.value));
}

TEST(FillFile, DefaultRecordBytes)
{
    EXPECT_EQ(QByteArray("\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n\r\n\r\n\r\nFalse\r\n"), *FillFile::write({}));
}

TEST(FillFile, ShortFileKeepsDefaultsWithoutError)
{
    const Loaded<FillRecord> fill = FillFile::read("P\r\n2\r\n3");
    ASSERT_TRUE(fill.ok());
    FillRecord expected;
    expected.PumpName = "P";
    expected.Volume = 2;
    expected.Rate = 3;
    EXPECT_EQ(expected, fill.value);
    EXPECT_TRUE(FillFile::read("").ok());
}

TEST(FillFile, LastLineTable)
{
    const struct
    {
        const char *line;
        bool ok;
        bool wait;
    } cases[] = { { "True", true, true }, { "true", true, true }, { "FALSE", true, false }, { "1", true, true },
        { "-1", true, true }, { "0", true, false }, { "", false, false }, { "yes", false, false } };
    for (const auto &c : cases) {
        QByteArray file = Full;
        file.replace("True\r\n", QByteArray(c.line) + "\r\n");
        const Loaded<FillRecord> fill = FillFile::read(file);
        EXPECT_EQ(c.ok, fill.ok()) << c.line;
        EXPECT_EQ(c.wait, fill.value.Wait) << c.line;
        EXPECT_EQ("1 2", fill.value.PumpNumbers) << "lines before the bad one are kept: " << c.line;
    }
}

TEST(FillFile, WholeNumbersRoundHalvesToEvenAndOverflowStopsTheRead)
{
    EXPECT_EQ(2, FillFile::read("P\r\n0\r\n0\r\n0\r\n0\r\n2.5\r\n3.5\r\n").value.Advance);
    EXPECT_EQ(4, FillFile::read("P\r\n0\r\n0\r\n0\r\n0\r\n2.5\r\n3.5\r\n").value.Retract);
    const Loaded<FillRecord> bad = FillFile::read("P\r\n7\r\n0\r\n0\r\n0\r\n40000\r\n3\r\nB\r\n");
    EXPECT_FALSE(bad.ok());
    EXPECT_EQ(7.0f, bad.value.Volume);
    EXPECT_EQ(0, bad.value.Retract);
    EXPECT_EQ("", bad.value.BeforeCommand);
}

TEST(FillFile, FieldsFromTheWindow)
{
    const QStringList typed { "P", "1", "1.50", "0", "0", "2.5", "3.5", "B", "A", "", "1" };
    const Result<FillRecord> fill = FillFile::fromFields(typed);
    ASSERT_TRUE(fill.ok());
    EXPECT_EQ(1.0f, fill->Volume);
    EXPECT_EQ(2, fill->Advance);
    EXPECT_EQ(4, fill->Retract);
    EXPECT_TRUE(fill->Wait);
    EXPECT_EQ("1.5", FillFile::toFields(*fill)[2]) << "after Save, 1.50 shows as 1.5";

    QStringList tooBig = typed;
    tooBig[6] = "40000";
    EXPECT_EQ(ErrorKind::Refused, FillFile::fromFields(tooBig).kind());
    // Text that is no number is refused rather than saved as 0; a comma is no decimal point.
    for (const char *notANumber : { "1,5", "x" }) {
        QStringList refused = typed;
        refused[1] = QLatin1String(notANumber);
        EXPECT_EQ(ErrorKind::Refused, FillFile::fromFields(refused).kind()) << notANumber;
    }
}

TEST(FillFile, MissingFileAndFailedWriteAreReported)
{
    TempHome home;
    EXPECT_EQ(ErrorKind::NotFound, FillFile::ReadFillFile("NONE.FIL").status.kind());
    EXPECT_FALSE(FillFile::WriteFillFile(home.file("no/such/A.FIL"), {}).ok());
    ASSERT_TRUE(FillFile::WriteFillFile("A.FIL", FillFile::read(Full).value).ok());
    EXPECT_EQ(Full, home.read("A.FIL"));
}

TEST(FillFile, PumpListKeepsAPumpTheTableLacks)
{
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
        if (*c.pumpName) {
            EXPECT_EQ(c.pumpName, choices.entries[c.selected].name)
                << "Save writes the file's pump back: " << c.pumpName;
        }
    }
    EXPECT_EQ(1, FillFile::pumpChoices(pumps, "Alpha").entries[0].pumpIndex);
    const FillFile::PumpChoices none = FillFile::pumpChoices({}, "");
    EXPECT_TRUE(none.entries.isEmpty());
    EXPECT_EQ(-1, none.selected);
}

} // namespace
