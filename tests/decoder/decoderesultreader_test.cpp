// The decode window's reading of the decoder's result file.

#include "decoder/decodedisplay.h"
#include "decoder/decoderesultfile.h"
#include "decoder/decoderesultreader.h"

#include <gtest/gtest.h>

namespace {

QStringList texts(const DecodeResultReader::Parsed &parsed)
{
    QStringList out;
    for (const auto &r : parsed.records)
        if (r.kind == DecodeResultReader::Record::Data)
            out << DecodeResultReader::listLine(r);
    return out;
}

} // namespace

TEST(DecodeResultReader, ReadsRegionsAndTextsInFileOrder)
{
    const QByteArray file = "REGION1=10,20,110,20,110,120,10,120\r\n"
                            "DATA1=\"first\"\r\n"
                            "REGION2=1.5,2,3,4,5,6,7,8\r\n"
                            "DATA2=\"tab\there\r\nCR LF \x01\x02\"\r\n";
    const DecodeResultReader::Parsed parsed = DecodeResultReader::read(file);
    ASSERT_TRUE(parsed.ok()) << parsed.error.toStdString();
    ASSERT_EQ(parsed.records.size(), 4);
    EXPECT_EQ(parsed.records.at(0).corners[2], QPointF(110, 120));
    EXPECT_EQ(parsed.records.at(2).corners[0], QPointF(1.5, 2));
    EXPECT_EQ(texts(parsed), QStringList({ "DATA1=first", "DATA2=tab[09]here[LF]CR LF [01][02]" }));
}

// The decoder writes every LF of a symbol as CR LF; the list shows the symbol's own line ends.
TEST(DecodeResultReader, ListsTheSymbolsOwnLineEnds)
{
    DecodedSymbol symbol;
    symbol.data = "A\r\nB\nC\tD\r";
    const DecodeResultReader::Parsed parsed = DecodeResultReader::read(DecodeResultFile::format({ symbol }));
    ASSERT_TRUE(parsed.ok()) << parsed.error.toStdString();
    EXPECT_EQ(texts(parsed), QStringList({ "DATA1=A[CR][LF]B[LF]C[09]D[CR]" }));
}

TEST(DecodeResultReader, ATextRunsToTheLastQuoteBeforeTheNextRecord)
{
    struct Case
    {
        QByteArray file;
        QStringList texts;
        int regions;
    } cases[] = {
        // A quote inside the data is kept.
        { "REGION1=0,0,1,0,1,1,0,1\r\nDATA1=\"He said \"go\", then \"stop\"\"\r\n"
          "REGION2=0,0,1,0,1,1,0,1\r\nDATA2=\"x\"\r\n",
            { "DATA1=He said \"go\", then \"stop\"", "DATA2=x" }, 2 },
        // The words of the records inside a text are listed and draw nothing.
        { "REGION1=0,0,1,0,1,1,0,1\r\nDATA1=\"DATA REGION DATA9=\"\r\n", { "DATA1=DATA REGION DATA9=" }, 1 },
        // A text that ends the file without its line end.
        { "REGION1=0,0,1,0,1,1,0,1\r\nDATA1=\"a\"b\"", { "DATA1=a\"b" }, 1 },
        { "DATA1=\"\"\r\n", { "DATA1=" }, 0 },
    };
    for (const Case &c : cases) {
        const DecodeResultReader::Parsed parsed = DecodeResultReader::read(c.file);
        EXPECT_TRUE(parsed.ok()) << c.file.toStdString();
        EXPECT_EQ(texts(parsed), c.texts) << c.file.toStdString();
        int regions = 0;
        for (const auto &r : parsed.records)
            regions += r.kind == DecodeResultReader::Record::Region;
        EXPECT_EQ(regions, c.regions) << c.file.toStdString();
    }
}

TEST(DecodeResultReader, MalformedRecordsStopTheWalkKeepingWhatCameBefore)
{
    // A record before the malformed one: a text there would run on to the last quote.
    const QByteArray good = "REGION1=0,0,1,0,1,1,0,1\r\n";
    const QByteArray bad[] = {
        "REGION2=0,0,1,0,1,1,0,1",
        "REGION2=0,0,1,0,1,x,0,1\r\n",
        "REGION2=0,0,1,0,1,1,0\r\n",
        "REGION2=0,0,1,0,1,1,0,1,5\r\n",
        "DATA2\"none\"\r\n",
        "DATAx=\"t\"\r\n",
        "DATA2=\"no closing quote\r\n",
    };
    for (const QByteArray &tail : bad) {
        const DecodeResultReader::Parsed parsed = DecodeResultReader::read(good + tail);
        EXPECT_FALSE(parsed.ok()) << tail.toStdString();
        EXPECT_EQ(parsed.records.size(), 1) << tail.toStdString();
    }
}

TEST(DecodeDisplay, FittingTakesTheWidthOfWideImagesAndTheHeightOfTallOnes)
{
    EXPECT_EQ(DecodeDisplay::fit(QSize(400, 100), QSize(200, 100)), QSize(200, 50));
    EXPECT_EQ(DecodeDisplay::fit(QSize(100, 400), QSize(200, 100)), QSize(25, 100));
    // Exactly the display's proportions: fitted by width.
    EXPECT_EQ(DecodeDisplay::fit(QSize(20, 10), QSize(200, 100)), QSize(200, 100));
    // Halves go to the even neighbour: 200 / (400 / 3) = 1.5 -> 2; 100 * 0.25 / 1 ...
    EXPECT_EQ(DecodeDisplay::fit(QSize(400, 3), QSize(200, 100)), QSize(200, 2));
    EXPECT_EQ(DecodeDisplay::fit(QSize(5, 200), QSize(200, 100)), QSize(2, 100)); // 2.5 -> 2
    EXPECT_TRUE(DecodeDisplay::fit(QSize(), QSize(200, 100)).isEmpty());
}

TEST(DecodeDisplay, StatusTextsAfterARunAndOnALayoutPass)
{
    // No result file: nothing decoded after a run; a layout pass keeps the list.
    EXPECT_EQ(*DecodeDisplay::show(std::nullopt, 1, 1, true).text, "No Data Matrix found");
    EXPECT_FALSE(DecodeDisplay::show(std::nullopt, 1, 1, false).text.has_value());
    EXPECT_EQ(*DecodeDisplay::show(QByteArray("garbage\r\n"), 1, 1, true).text, "No Data Matrix found");

    const QByteArray broken = "REGION1=10,20,30,20,30,40,10,40\r\nDATA1=\"a\"\r\nREGION2=1,2\r\n";
    const DecodeDisplay::Shown afterRun = DecodeDisplay::show(broken, 2, 4, true);
    EXPECT_EQ(*afterRun.text, "Error updating data matrix info");
    ASSERT_EQ(afterRun.outlines.size(), 1); // outlines drawn before the error stay
    EXPECT_EQ(afterRun.outlines.first()[2], QPointF(15, 10));
    EXPECT_EQ(*DecodeDisplay::show(broken, 2, 4, false).text, "DATA1=a");
}
