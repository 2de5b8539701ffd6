/*
 * Checks how the decoder's arguments become an image path and an output path. split() cuts one
 * text into both by its quotes, while parse() accepts either two arguments or one such text and
 * gives a result only when both paths are there.
 */
#include "decoder/decodercommandline.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase
{
    const char *text;
    const char *image;
    const char *output;
};

TEST(DecoderCommandLine, SplitsOneArgumentText)
{
    const SplitCase cases[] = {
        { R"("/a/img.bmp" "/a/temp/out.txt")", "/a/img.bmp", "/a/temp/out.txt" },
        // Blanks inside the quotes belong to the paths.
        { R"("/my images/a b.jpg" "/x y/out.txt")", "/my images/a b.jpg", "/x y/out.txt" },
        // Without quotes the whole text is one path.
        { "/a/img.bmp /a/out.txt", "/a/img.bmp /a/out.txt", "" },
        // Two blanks between the paths: the second path is the one blank left over.
        { R"("/a/img.bmp"  "/a/out.txt")", "/a/img.bmp", " " },
        { R"("/a/img.bmp")", "/a/img.bmp", "" },
        { R"("/a/img.bmp" )", "/a/img.bmp", "" },
        { "", "", "" },
        { R"("")", "", "" },
    };
    for (const SplitCase &c : cases) {
        const DecoderPaths paths = DecoderCommandLine::split(QString::fromUtf8(c.text));
        EXPECT_EQ(QString::fromUtf8(c.image), paths.image) << c.text;
        EXPECT_EQ(QString::fromUtf8(c.output), paths.output) << c.text;
    }
}

TEST(DecoderCommandLine, BothFormsGiveTheSamePaths)
{
    const auto two = DecoderCommandLine::parse({ "/my images/a.bmp", "/t/out file.txt" });
    const auto one = DecoderCommandLine::parse({ R"("/my images/a.bmp" "/t/out file.txt")" });
    // Both results are optional, so they are checked before being dereferenced below.
    ASSERT_TRUE(two && one);
    EXPECT_EQ(two->image, one->image);
    EXPECT_EQ(two->output, one->output);
    EXPECT_EQ(QStringLiteral("/t/out file.txt"), one->output);
}

TEST(DecoderCommandLine, MissingPathGivesNothing)
{
    // A single text fails when split() finds no second path in it, as with the unquoted pair,
    // which counts as one path. An empty path on either side fails too, and so does a third
    // argument.
    const QStringList cases[] = {
        {},
        { "/a/img.bmp" },
        { "\"/a/img.bmp\"" },
        { "/a/img.bmp /a/out.txt" },
        { "/a/img.bmp", "" },
        { "", "/a/out.txt" },
        { "/a/img.bmp", "/a/out.txt", "/a/third" },
    };
    for (const QStringList &args : cases)
        EXPECT_FALSE(DecoderCommandLine::parse(args)) << args.join('|').toStdString();
}

} // namespace
