/*
 * Checks, on texts in memory, how a csv of variable text is named, parsed, stepped and used up,
 * and how an option's value is read as true or false. A record holds four texts, preceded in count
 * mode by a count and a refno. The two ways of moving on differ: steppedContent() raises the
 * serials of the first record and keeps no other line, while consumedContent() lowers the count or
 * removes the first record and keeps what follows.
 */
#include "dataserver/dsconfig.h"
#include "dataserver/vartextfile.h"

#include <gtest/gtest.h>

using namespace VarTextFile;

TEST(VarTextFile, FileIsNamedAfterTheJobOrGlobal)
{
    // The name is cut at the first dot, not the last, so A.B.TJB gives A.csv. In global mode the
    // job's name plays no part.
    EXPECT_EQ("PART1.csv", fileNameFor("PART1.TJB", false));
    EXPECT_EQ("A.csv", fileNameFor("A.B.TJB", false));
    EXPECT_EQ("NODOT.csv", fileNameFor("NODOT", false));
    EXPECT_EQ("Global.csv", fileNameFor("PART1.TJB", true));
}

TEST(VarTextFile, FirstLineAndFields)
{
    // Empty content has no first line at all, which is different from a first line that is empty.
    EXPECT_FALSE(firstLine(""));
    EXPECT_EQ("", firstLine("\r\n\"x\""));
    EXPECT_EQ("last", firstLine("la\rst"));
    const Record r = parseRecord("\"A\",B\",\"C,\"D\"\"", false);
    // A comma is never protected by quotes: "C,"D"" gives "C and D".
    EXPECT_EQ((std::array<QString, 4> { "A", "B", "C", "D\"" }), r.vtext);
    const Record counted = parseRecord("\"3\",\"R1\",\"T1\"", true);
    EXPECT_EQ("3", counted.count);
    EXPECT_EQ("R1", counted.refno);
    EXPECT_EQ((std::array<QString, 4> { "T1", "", "", "" }), counted.vtext);
    EXPECT_EQ("\"3\",\"R1\",\"T1\",\"\",\"\",\"\"\r\n", formatRecord(counted, true));
}

TEST(VarTextFile, SerialTokensAreSteppedOnceEach)
{
    struct Case
    {
        const char *in;
        const char *out;
    };
    // The number after the dot is the step: "%%5.+05%%" becomes 5 + 5 = 10 with the step rewritten
    // as 5. Leading zeros keep the width until the number outgrows it, as 9999 does.
    const Case cases[] = {
        { "%%0009.1%%", "%%0010.1%%" },
        { "%%9999.1%%", "%%10000.1%%" },
        { "SN %%0001.1%% end", "SN %%0002.1%% end" },
        { "%%ABC%% stays", "%%ABC%% stays" },
        { "no token", "no token" },
        { "%%5.+05%%", "%%10.5%%" },
        { "%%1.1%% and %%1.1%%", "%%2.1%% and %%2.1%%" }, // equal tokens stay equal
        { "%%1.1%%%%7.2%%", "%%2.1%%%%9.2%%" }, // back to back
        { "%%99.1%% %%5.1%%", "%%100.1%% %%6.1%%" }, // a token gaining a digit
        { "%%half", "%%half" },
        { "%%-3.1%%", "%%-2.1%%" },
    };
    for (const Case &c : cases) {
        const Result<QString> r = incrementStringDateCode(c.in);
        ASSERT_TRUE(r.ok()) << c.in << ": " << r.error().toStdString();
        EXPECT_EQ(c.out, *r) << c.in;
    }
    // In turn: a number that is none, a step that is none, a sum beyond 32 bits and a second dot.
    for (const char *bad : { "%%A.1%%", "%%1.x%%", "%%2147483647.1%%", "%%1.5.1%%" })
        EXPECT_FALSE(incrementStringDateCode(bad).ok()) << bad;
    EXPECT_EQ("0012", zpad("12", 4));
    EXPECT_EQ("12345", zpad("12345", 4));
}

TEST(VarTextFile, SteppedContentIsTheOneLine)
{
    const Result<QByteArray> next = steppedContent("\"%%01.1%%\",\"b\"\r\n\"second\"\r\n");
    ASSERT_TRUE(next.ok());
    EXPECT_EQ("\"%%02.1%%\",\"b\",\"\",\"\"\r\n", *next);
    EXPECT_FALSE(steppedContent("").ok());
    EXPECT_FALSE(steppedContent("\"%%x.1%%\"\r\n").ok()) << "a record that cannot step is not written";
}

TEST(VarTextFile, ConsumingTheFirstRecord)
{
    struct Case
    {
        const char *in;
        bool countMode;
        const char *out;
    };
    // A count of 3 becomes 2 and the record stays; at 1 or less, or with no readable count, the
    // record is removed. 40000 shows that counts may exceed 16 bits.
    const Case cases[] = {
        { "\"a\"\r\n\"b\"\r\n", false, "\"b\"\r\n" },
        { "\"last\"", false, "" },
        { "", false, "" },
        { "\"3\",\"R\",\"a\"\r\nrest\r\n", true, "\"2\",\"R\",\"a\",\"\",\"\",\"\"\r\nrest\r\n" },
        { "\"2\",\"R\",\"a\"", true, "\"1\",\"R\",\"a\",\"\",\"\",\"\"\r\n" },
        { "\"1\",\"R\",\"a\"\r\nrest", true, "rest" },
        { "\"\",\"R\",\"a\"\r\nrest", true, "rest" },
        { "\"0\",\"R\",\"a\"\r\nrest", true, "rest" },
        { "\"-4\",\"R\",\"a\"\r\nrest", true, "rest" },
        { "\"lots\",\"R\",\"a\"\r\nrest", true, "rest" }, // not a number: served once
        { "\"40000\",\"R\",\"a\"\r\n", true, "\"39999\",\"R\",\"a\",\"\",\"\",\"\"\r\n" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(QByteArray(c.out), consumedContent(c.in, c.countMode)) << c.in;
}

TEST(DsConfig, TruthValues)
{
    struct Case
    {
        const char *value;
        bool fallback;
        bool expected;
    };
    // Apart from the empty values and "yes", each fallback is the opposite of the expected result,
    // so a pass cannot come from the fallback.
    const Case cases[] = {
        { "1", false, true },
        { "0", true, false },
        { "-1", false, true },
        { "2.5", false, true },
        { "True", false, true },
        { "tRUE", false, true },
        { "FALSE", true, false },
        { "", true, true },
        { "", false, false },
        { "yes", false, false },
        { " 1 ", false, true },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, readTruth(c.value, c.fallback)) << c.value;
}
