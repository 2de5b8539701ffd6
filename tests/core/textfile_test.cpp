// The shared text helpers below every editor: twips, the one line splitter and the one
// whole-file reader.
#include "core/textfile.h"
#include "core/twips.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Twips, FifteenTwipsAPixelAtNinetySixDpi)
{
    EXPECT_EQ(Twips::toPixels(15000, 96), 1000);
    EXPECT_EQ(Twips::toPixels(8000, 96), 533);
    EXPECT_EQ(Twips::fromPixels(1000, 96), 15000);
    EXPECT_EQ(Twips::fromPixels(533, 96), 7995);
}

TEST(Twips, OtherResolutionsScale)
{
    // 1440 twips are one inch at whatever resolution the screen has.
    EXPECT_EQ(Twips::toPixels(1440, 120), 120);
    EXPECT_EQ(Twips::toPixels(15000, 144), 1500);
    EXPECT_EQ(Twips::fromPixels(1500, 144), 15000);
    EXPECT_EQ(Twips::toPixels(-1000, 96), -67) << "a window left of the screen keeps its sign";
    EXPECT_EQ(Twips::toPixels(1440, 0), 96) << "a screen that reports no resolution counts as 96 dpi";
}

TEST(SplitLines, LineEndsOfEitherRule)
{
    struct Case
    {
        QByteArray bytes;
        LineEnds ends;
        QList<QByteArray> lines;
    };
    const Case cases[] = {
        { "", LineEnds::Any, {} },
        { "a\r\nb\nc\rd", LineEnds::Any, { "a", "b", "c", "d" } },
        { "a\r\n", LineEnds::Any, { "a" } },
        { "a\r\n\r\nb", LineEnds::Any, { "a", "", "b" } },
        { "a\n\r", LineEnds::Any, { "a", "" } },
        { QByteArray("a\0b\n", 4), LineEnds::Any, { QByteArray("a\0b", 3) } },
        { "", LineEnds::LfOnly, {} },
        { "la\rst", LineEnds::LfOnly, { "last" } },
        { "a\r\nb\n\nc", LineEnds::LfOnly, { "a", "b", "", "c" } },
        { "\r", LineEnds::LfOnly, { "" } },
        { "a\n", LineEnds::LfOnly, { "a" } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitLines(c.bytes, c.ends), c.lines) << c.bytes.toStdString();
}

TEST(SplitLines, TextLinesAreLatin1)
{
    EXPECT_EQ(SplitTextLines("\xe9t\xe9\r\n\xff"),
        (QStringList { QString::fromLatin1("\xe9t\xe9"), QString::fromLatin1("\xff") }));
}

TEST(ReadWholeFile, BytesOrWhyNot)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.txt");
    const Result<QByteArray> missing = ReadWholeFile(path);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.kind(), ErrorKind::NotFound);
    EXPECT_EQ(missing.error(), "File not found");

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("a\0\r\n", 4));
    f.close();
    const Result<QByteArray> read = ReadWholeFile(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, QByteArray("a\0\r\n", 4));

    const Result<QByteArray> folder = ReadWholeFile(dir.path());
    EXPECT_FALSE(folder.ok()) << "a folder is no file";
}

} // namespace
