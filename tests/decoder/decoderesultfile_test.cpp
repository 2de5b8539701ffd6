/*
 * Checks the text written for decoded symbols. format() gives each symbol a REGION line of eight
 * whole coordinates and a DATA line with its bytes in quotes, both numbered from 1, and write()
 * stores that text in a file.
 */
#include "decoder/decoderesultfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Corners left out are four points at 0,0, which is why such symbols show eight zeros in their
// REGION line.
DecodedSymbol symbol(QByteArray data, std::array<QPointF, 4> corners = {})
{
    DecodedSymbol s;
    s.data = std::move(data);
    s.corners = corners;
    return s;
}

struct TextCase
{
    const char *why;
    QByteArray data;
    QByteArray line;
};

TEST(DecodeResultFile, TextBytes)
{
    const TextCase cases[] = {
        { "quotes and commas unchanged", "say \"hi\", ok", "DATA1=\"say \"hi\", ok\"\r\n" },
        { "a line feed becomes CR LF", "a\nb", "DATA1=\"a\r\nb\"\r\n" },
        { "CR LF gains a second CR, as text mode writes it", "a\r\nb", "DATA1=\"a\r\r\nb\"\r\n" },
        { "a lone CR stays", "a\rb", "DATA1=\"a\rb\"\r\n" },
        { "a zero byte ends the text", QByteArray("ab\0cd\n", 6), "DATA1=\"ab\"\r\n" },
        { "bytes of 0x80 and above pass", "\x80\xa9\xe9\xff", "DATA1=\"\x80\xa9\xe9\xff\"\r\n" },
        { "empty text", "", "DATA1=\"\"\r\n" },
    };
    for (const TextCase &c : cases) {
        const QByteArray out = DecodeResultFile::format({ symbol(c.data) });
        // Skips the REGION line by cutting after the first CR LF; line breaks within the data come
        // later and are kept.
        EXPECT_EQ(c.line, out.mid(out.indexOf("\r\n") + 2)) << c.why;
    }
}

TEST(DecodeResultFile, CornerLineAndNumbering)
{
    // 8.5 goes to 8 and 9.5 to 10, each to the even neighbour, while -0.4 is written as 0.
    const QByteArray out = DecodeResultFile::format({
        symbol("one", { QPointF(8.5, 69), QPointF(69.49, 9.5), QPointF(-0.4, -1.6), QPointF(2592.7, 0) }),
        symbol("two", { QPointF(1, 2), QPointF(3, 4), QPointF(5, 6), QPointF(7, 8) }),
    });
    // Rounding as "%.0f" does it (half to even); nothing rounds to "-0".
    EXPECT_EQ(QByteArray("REGION1=8,69,69,10,0,-2,2593,0\r\nDATA1=\"one\"\r\n"
                         "REGION2=1,2,3,4,5,6,7,8\r\nDATA2=\"two\"\r\n"),
        out);
}

TEST(DecodeResultFile, WriteReplacesWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Longer than the new text, so any old bytes left behind would show.
    old.write(QByteArray(500, 'x'));
    old.close();

    ASSERT_TRUE(DecodeResultFile::write(path, { symbol("new") }));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("REGION1=0,0,0,0,0,0,0,0\r\nDATA1=\"new\"\r\n"), file.readAll());

    // A missing folder is not created; the write reports failure.
    EXPECT_FALSE(DecodeResultFile::write(dir.filePath(QStringLiteral("missing/out.txt")), { symbol("x") }));
}

} // namespace
