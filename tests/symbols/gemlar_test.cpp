// Gemlar against Debian's dmtxwrite (dmtx-utils): the same data and size must give the same
// module map, module for module.

#include "core/installfolder.h"
#include "support/temphome.h"
#include "support/testpaths.h"
#include "symbols/symbolexchange.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Runs the generator and dmtxwrite on the same bytes and compares the two symbols as rows of text,
// '*' for a dark module and a blank for a light one. Data goes in through in.txt in a temporary
// folder, the size as the one argument, and the map or the failure message comes back through
// out.txt. The SymbolExchange tests start no process: they call its functions directly, with a
// lambda in place of the program run.
const char *const Sizes[] = { "10x10", "12x12", "14x14", "16x16", "18x18", "20x20", "22x22", "24x24", "26x26", "32x32",
    "36x36", "40x40", "44x44", "48x48", "52x52", "64x64", "72x72", "80x80", "88x88", "96x96", "104x104", "120x120",
    "132x132", "144x144", "8x18", "8x32", "12x26", "12x36", "16x36", "16x48" };

QString gemlar()
{
    return QDir(TestPaths::install()).filePath("Gemlar");
}

// Runs our Gemlar in folder on data; its exit code, and the map in rows.
int runGemlar(const QString &folder, const QByteArray &data, const QStringList &args, QStringList &rows,
    QByteArray *out = nullptr)
{
    QFile in(QDir(folder).filePath("in.txt"));
    in.open(QIODevice::WriteOnly);
    in.write(data);
    in.close();
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(gemlar(), args);
    p.waitForFinished(30000);
    QFile o(QDir(folder).filePath("out.txt"));
    o.open(QIODevice::ReadOnly);
    const QByteArray bytes = o.readAll();
    if (out)
        *out = bytes;
    rows = SymbolExchange::ReadModuleMap(bytes);
    return p.exitCode();
}

// dmtxwrite's symbol for the same input, read back module by module from its picture.
QStringList dmtxwriteMap(const QString &folder, const QByteArray &data, const QString &size)
{
    const QString png = QDir(folder).filePath("ref.png");
    QProcess p;
    // ASCII encodation, as Gemlar encodes.
    QStringList args = { "-e", "a", "-d", "4", "-m", "4", "-o", png };
    // For Automatic no -s is passed, which leaves the choice of size to dmtxwrite itself.
    if (size != "Automatic")
        args << "-s" << size;
    p.start("dmtxwrite", args);
    p.write(data);
    // dmtxwrite reads its input to the end; with the channel left open it would wait until the
    // timeout.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    const QImage img(png);
    QStringList rows;
    // One module of margin (4 pixels) around the symbol; sample every module's centre.
    for (int y = 6; y < img.height() - 4; y += 4) {
        // A 10x10 symbol gives a picture of 4 + 10 * 4 + 4 = 48 pixels, so y runs 6, 10, ... 42:
        // ten rows, each at pixel 2 of its four-pixel module.
        QString row;
        for (int x = 6; x < img.width() - 4; x += 4)
            row += qGray(img.pixel(x, y)) < 128 ? '*' : ' ';
        rows << row;
    }
    return rows;
}

class GemlarSizes : public ::testing::TestWithParam<const char *>
{
};

} // namespace

TEST_P(GemlarSizes, MapEqualsDmtxwrite)
{
    if (QStandardPaths::findExecutable("dmtxwrite").isEmpty())
        GTEST_SKIP() << "dmtx-utils is not installed";
    TempHome home;
    // In ASCII encodation this takes three codewords, A, B and the digit pair 12, which is just
    // what a 10x10 symbol holds; the larger sizes bring in the padding as well.
    const QByteArray data = "AB12";
    QStringList rows;
    ASSERT_EQ(0, runGemlar(home.path(), data, { GetParam() }, rows));
    const QStringList want = dmtxwriteMap(home.path(), data, GetParam());
    // An unreadable picture has height 0, so the sampling loop yields no rows; this stops the test
    // before two empty maps could compare equal.
    ASSERT_FALSE(want.isEmpty());
    EXPECT_EQ(want.join('\n').toStdString(), rows.join('\n').toStdString()) << GetParam();
    int r = 0, c = 0;
    ASSERT_TRUE(SymbolExchange::parseSize(GetParam(), r, c));
    EXPECT_EQ(r, rows.size());
    EXPECT_EQ(c, rows.last().size());
}

INSTANTIATE_TEST_SUITE_P(EverySize, GemlarSizes, ::testing::ValuesIn(Sizes));

TEST(Gemlar, ControlAndHighBytesEncodeLikeDmtxwrite)
{
    if (QStandardPaths::findExecutable("dmtxwrite").isEmpty())
        GTEST_SKIP() << "dmtx-utils is not installed";
    TempHome home;
    // The first literal is split after \x1e because a hex escape takes in every hex digit that
    // follows, and 06 would become part of it. The bytes from 0x80 up need an upper shift codeword
    // each; the forty digits pack into twenty codewords.
    const QByteArray texts[] = { QByteArray("[)>\x1e"
                                            "06\x1dP123\x1dS9\x1e\x04"),
        QByteArray("caf\xe9 \xff\x80\xa0"), QByteArray("0123456789012345678901234567890123456789") };
    for (const QByteArray &data : texts) {
        QStringList rows;
        ASSERT_EQ(0, runGemlar(home.path(), data, { "Automatic" }, rows));
        EXPECT_EQ(dmtxwriteMap(home.path(), data, "Automatic").join('\n').toStdString(), rows.join('\n').toStdString())
            << data.toHex().constData();
    }
}

TEST(Gemlar, OutFileHasCrLfBetweenRowsAndEveryRowStartsDark)
{
    TempHome home;
    QStringList rows;
    QByteArray out;
    ASSERT_EQ(0, runGemlar(home.path(), "X", { "10x10" }, rows, &out));
    EXPECT_EQ(9, out.count("\r\n"));
    EXPECT_FALSE(out.endsWith("\r\n"));
    for (const QString &row : rows)
        EXPECT_EQ('*', row.at(0));
    // Left column and bottom row are the solid sides of the finder pattern, dark whatever the
    // data.
    EXPECT_EQ(QString(10, '*'), rows.last());
}

TEST(Gemlar, FailuresWriteAMessageAndExitNonZero)
{
    TempHome home;
    QStringList rows;
    QByteArray out;
    EXPECT_NE(0, runGemlar(home.path(), QByteArray(100, 'A'), { "10x10" }, rows, &out)) << "too much for 10x10";
    EXPECT_FALSE(out.isEmpty());
    EXPECT_NE(0, runGemlar(home.path(), "A", { "11x11" }, rows, &out)) << "no such size";
    EXPECT_TRUE(out.contains("11x11"));
    // QProcess starts the program without a shell, so the whole text arrives as one argument and
    // is just an unknown size.
    EXPECT_NE(0, runGemlar(home.path(), "A", { "10x10; rm -rf /" }, rows, &out));
}

TEST(SymbolExchange, OnlySizeTextsReachTheGenerator)
{
    for (const char *ok : { "Automatic", "16x48", "10x10" })
        EXPECT_TRUE(SymbolExchange::isSizeText(ok)) << ok;
    for (const char *bad : { "automatic", "16X48", "16x", "x16", " 16x16", "16x16 ", "16x16 -o x", "-1x10", "" })
        EXPECT_FALSE(SymbolExchange::isSizeText(bad)) << bad;
}

TEST(SymbolExchange, GenerateRunsGemlarWithTheSizeAsOneArgument)
{
    TempHome home;
    QString program;
    QStringList arguments;
    QByteArray seen;
    // in.txt is read inside the call, which shows that Generate has written it before the program
    // is run.
    auto run = [&](const QString &p, const QStringList &a) {
        program = p;
        arguments = a;
        seen = home.read("in.txt");
        home.write("out.txt", "**\r\n* \r\n**");
        return 0;
    };
    // An old out.txt lies ready, so rows taken from it and not from the run would show up in the
    // comparison below.
    home.write("out.txt", "stale");
    const Result<SymbolExchange::Outcome> r = SymbolExchange::Generate("A\\x1D", "16x48", run);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(QDir(QCoreApplication::applicationDirPath()).filePath("Gemlar"), program)
        << "a program missing everywhere is named where it belongs, beside the running one";
    EXPECT_EQ(QStringList { "16x48" }, arguments);
    EXPECT_EQ(QByteArray("A\\x1D"), seen) << "raw bytes, no line end";
    EXPECT_EQ(QStringList({ "**", "* ", "**" }), r->rows);

    // The lambda would again return 0 with a good map, so this failure can come only from Generate
    // refusing the size.
    EXPECT_FALSE(SymbolExchange::Generate("A", "16x48 --evil", run).ok());
}

TEST(SymbolExchange, FailureMessageIsSplitAtCommas)
{
    // The comma is dropped and the blank after it kept; the last part gets a line end too.
    EXPECT_EQ("Too long\r\n for 10x10\r\n", SymbolExchange::ReadFailureMessage("Too long, for 10x10"));
}
