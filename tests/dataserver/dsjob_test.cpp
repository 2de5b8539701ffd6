/*
 * Checks the text-job rewriting and the request summary on bytes in memory, without a server or
 * files. Job lines go through the replacement of their text column and through a read and rewrite
 * of the whole job; summary bytes go through counting and then through the view shown to the
 * operator. Expected results are spelled out byte for byte.
 */
#include "dataserver/dsjob.h"
#include "dataserver/dssummary.h"

#include <gtest/gtest.h>

TEST(DsJob, OnlyTheTextColumnChanges)
{
    struct Case
    {
        const char *line;
        const char *text;
        const char *out;
    };
    const Case cases[] = {
        // All thirty columns: 1-9 and 11-30 stay byte for byte.
        { "8,1.5,2.25,0.2,1,SIMPLEX,0,0,0,old@@,1,1,0,0,0,P, q@@,1,1,0,0,0,0,0,0,0,1,0,0,0,0", "new",
            "8,1.5,2.25,0.2,1,SIMPLEX,0,0,0,new@@,1,1,0,0,0,P, q@@,1,1,0,0,0,0,0,0,0,1,0,0,0,0" },
        { "8,a,b,c,d,e,f,g,h,old, with, commas@@,x", "n,ew", "8,a,b,c,d,e,f,g,h,n,ew@@,x" },
        { "8,a,b,c,d,e,f,g,h,no terminator", "t", "8,a,b,c,d,e,f,g,h,t@@," },
        { "8,1,1", "t", "8,1,1,,,,,,,t@@," },
        { "8,a,b,c,d,e,f,g,h,", "", "8,a,b,c,d,e,f,g,h,@@," },
    };
    // The old text runs up to "@@," and not to the next comma, and without that mark it is the
    // rest of the line. Short lines are padded: "8,1,1" has three columns, so seven commas bring
    // the text to the tenth.
    for (const Case &c : cases)
        EXPECT_EQ(c.out, DsJob::FormatJobRecord(c.line, c.text)) << c.line;
}

TEST(DsJob, RewriteMovesTheCommentFirstAndDropsEmptyLines)
{
    const Result<DsJob> job = DsJob::read("0,a\r\n\r\nCOMMENT,c1\r\n8,x\r\n  8.4,y\r\n7.4,z\r\n");
    ASSERT_TRUE(job.ok());
    // Positions count from 0 without the comment and the empty line: 0,a is 0, 8,x is 1 and the
    // indented 8.4,y is 2. 7.4,z is not variable.
    EXPECT_EQ((QList<int> { 1, 2 }), job->variableLines());
    EXPECT_EQ("COMMENT,c1\r\n0,a\r\n8,x\r\n  8.4,y\r\n7.4,z\r\n", job->WriteJobFile());
    const Result<DsJob> bare = DsJob::read("0,a\n");
    ASSERT_TRUE(bare.ok());
    // A job without a comment gains an empty one, and a bare line feed is written back as CR LF.
    EXPECT_EQ("COMMENT,\r\n0,a\r\n", bare->WriteJobFile());
}

TEST(DsJob, AJobOfMoreThan1001LinesIsRefused)
{
    EXPECT_TRUE(DsJob::read(QByteArray("0,a\r\n").repeated(1001)).ok());
    EXPECT_FALSE(DsJob::read(QByteArray("0,a\r\n").repeated(1002)).ok());
}

TEST(DsSummary, CountsByAddressAndJob)
{
    struct Case
    {
        const char *before;
        const char *ip;
        const char *job;
        const char *after;
    };
    const Case cases[] = {
        { "", "10.0.0.5", "P.TJB", "10.0.0.5,P.TJB,1\r\n" },
        { "10.0.0.5,P.TJB,4\r\n", "10.0.0.5", "P.TJB", "10.0.0.5,P.TJB,5\r\n" },
        { "10.0.0.5,P.TJB,4\r\n", "10.0.0.5", "p.tjb", "10.0.0.5,P.TJB,4\r\n10.0.0.5,p.tjb,1\r\n" },
        { "a,J,1\r\nb,J,2\r\na,J,7\r\n", "a", "J", "a,J,2\r\nb,J,2\r\na,J,8\r\n" },
        { "a,J,1\r\n\r\nb,K,2\n", "b", "K", "a,J,1\r\nb,K,3\r\n" },
        // A job name holding "," is still one entry; a line that is no entry is carried over.
        { "a,x,y.TJB,2\r\nbroken line\r\nb,K,1\r\n", "a", "x,y.TJB", "a,x,y.TJB,3\r\nbroken line\r\nb,K,1\r\n" },
    };
    // Job names are compared with case. If a pair occurs twice, both lines go up (1 to 2 and 7 to
    // 8), and empty lines disappear.
    for (const Case &c : cases)
        EXPECT_EQ(QByteArray(c.after), DsSummary::updated(c.before, c.ip, c.job)) << c.before;
}

TEST(DsSummary, At501EntriesANewPairTakesTheLastLine)
{
    QByteArray full;
    for (int i = 0; i < 501; ++i)
        full += "10.0.0.1,J" + QByteArray::number(i) + ".TJB,1\r\n";
    // The loop made 501 entries, J0 to J500. A new pair is still added after them, but the next
    // one replaces that added line, so new,A is lost and the file stops growing.
    const QByteArray first = DsSummary::updated(full, "new", "A");
    EXPECT_EQ(full + "new,A,1\r\n", first);
    EXPECT_EQ(full + "other,B,1\r\n", DsSummary::updated(first, "other", "B"));
}

TEST(DsSummary, ViewIsPaddedAndSortedWithoutRegardToCase)
{
    const DsSummary::View v = DsSummary::viewOf("b,JOB,1\r\nA,job,2\r\n10.0.0.100.200.300,LONGJOBNAME1234.TJB,3\r\n");
    EXPECT_EQ("IP               JOB            COUNT", v.header);
    // An address or job longer than its column is not cut; it just runs into the next one.
    EXPECT_EQ((QStringList { "10.0.0.100.200.300LONGJOBNAME1234.TJB3", "A                job            2",
                  "b                JOB            1" }),
        v.lines);
    EXPECT_EQ(QStringList { "No summary data." }, DsSummary::viewOf("").lines);
    // Reading stops at a line that is no entry.
    EXPECT_EQ(
        QStringList { "a                J              1" }, DsSummary::viewOf("a,J,1\r\nbad\r\nb,K,2\r\n").lines);
}
