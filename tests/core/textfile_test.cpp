// The shared text helpers below every editor: twips, the one line splitter and the one
// whole-file reader.
#include "core/textfile.h"
#include "core/twips.h"
#include "core/wholefile.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An inch has 1440 twips, so a pixel at 96 dpi is 1440 / 96 = 15 twips. 8000 / 15 = 533.3 gives
// 533 pixels, and 533 * 15 = 7995, so going to pixels and back may lose a few twips.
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
    // -1000 / 15 is -66.7, and the expected -67 shows rounding to the nearest pixel, where integer
    // division would cut to -66.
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
    // Under Any, CR LF is one line end while a lone CR or LF is one too, so "a\n\r" has two ends
    // and gives an empty second line. Under LfOnly a CR is dropped wherever it stands, which turns
    // "la\rst" into "last". A line end at the very end opens no further line, but bytes without an
    // end still make one: "\r" gives one empty line.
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
    // 0xE9 and 0xFF each become one character. Read as UTF-8 these bytes would be invalid and
    // would not survive.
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
    // The length is given because the literal holds a NUL, where a plain C string would end after
    // "a". The read below must return the NUL and the CR LF untouched.
    f.write(QByteArray("a\0\r\n", 4));
    // Closing flushes QFile's buffer, so the read that follows finds the bytes on disk.
    f.close();
    const Result<QByteArray> read = ReadWholeFile(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, QByteArray("a\0\r\n", 4));

    const Result<QByteArray> folder = ReadWholeFile(dir.path());
    EXPECT_FALSE(folder.ok()) << "a folder is no file";
}

TEST(TextFile, MachineFileLinesEndAtLineFeeds)
{
    // Only a line closed by LF counts here, unlike SplitLines with LfOnly: "a\r\nb" gives just
    // "a", and the unfinished "b" is left out. CRs are dropped anywhere, so "x\ry\r\r\n\r" gives
    // "xy" and nothing for the last CR.
    const struct
    {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        { "", {} },
        { "a", {} },
        { "a\r\nb", { "a" } },
        { "a\r\n\r\n", { "a", "" } },
        { "x\ry\r\r\n\r", { "xy" } },
        { "a\n\rb\n", { "a", "b" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.lines, TextFile::linesEndedByLf(c.bytes)) << c.bytes.toStdString();
    // Each line gets its CR LF, the last one too, so the empty third line shows up as a second CR
    // LF at the end. A failed join would give empty bytes through valueOr and not match.
    EXPECT_EQ(QByteArray("a\r\n\xe9\r\n\r\n"), TextFile::joinCrLf({ "a", QString(QChar(0xe9)), "" }).valueOr({}));
    const Result<QByteArray> refused = TextFile::joinCrLf({ "a", QStringLiteral("b\u03A9") });
    ASSERT_FALSE(refused.ok()) << "a character the 8-bit set cannot hold is never written as \"?\"";
    EXPECT_EQ(QStringLiteral("Line 2 holds \"\u03A9\", which the controller cannot store"), refused.error());
}

TEST(TextFile, BareNamesAreFoundInTheInstallationFolder)
{
    TempHome home;
    home.write("Data.TXT", "x");
    // The file was written as Data.TXT, so a bare name has to be found whatever the case of its
    // letters.
    EXPECT_EQ(QByteArray("x"), TextFile::readBytes("data.txt").valueOr({}));
    EXPECT_EQ(ErrorKind::NotFound, TextFile::readBytes("none.txt").kind());
    ASSERT_TRUE(TextFile::writeBytes("out.txt", "y").ok());
    EXPECT_EQ(QByteArray("y"), home.read("out.txt"));
}

TEST(TextFile, OwnerOnlyWriteLeavesNothingBehindOnFailure)
{
    TempHome home;
    EXPECT_FALSE(TextFile::writeBytesOwnerOnly(home.file("missing/x"), "secret").ok());
    EXPECT_FALSE(QFileInfo::exists(home.file("missing/x")));
    ASSERT_TRUE(TextFile::writeBytesOwnerOnly("s.sec", "secret").ok());
    // Qt can also report the rights of the current user and the execute bits. The mask keeps only
    // read and write for owner, group and others, so an extra flag cannot spoil the comparison.
    const QFileDevice::Permissions all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner, QFileInfo(home.file("s.sec")).permissions() & all);
    EXPECT_EQ(QByteArray("secret"), home.read("s.sec"));
}

} // namespace

namespace {

// The temporary beside the file carries the program's own marker and is gone after the write;
// the file keeps its permissions, and a link keeps pointing at the file it names.
TEST(WriteWholeFile, ReplacesThroughAMarkedTemporaryAndKeepsThePermissions)
{
    TempHome home;
    home.write("P.TJB", "old");
    ASSERT_TRUE(QFile::setPermissions(home.file("P.TJB"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
            | QFileDevice::ReadGroup));
    // Read back instead of spelled out, since the file system may report other flags than the ones
    // just set.
    const QFileDevice::Permissions before = QFileInfo(home.file("P.TJB")).permissions();
    ASSERT_TRUE(QFile::link(home.file("P.TJB"), home.file("link.TJB")));
    // Writing goes through the link. Renaming the temporary over the link's own path would turn
    // the link into a plain file and leave P.TJB with "old"; the next checks rule out both.
    ASSERT_TRUE(WriteWholeFile(home.file("link.TJB"), "new"));
    EXPECT_EQ(QByteArray("new"), home.read("P.TJB"));
    EXPECT_TRUE(QFileInfo(home.file("link.TJB")).isSymLink());
    EXPECT_EQ(before, QFileInfo(home.file("P.TJB")).permissions());
    // Hidden files are listed too, because the temporary's name begins with a dot and a leftover
    // would otherwise go unseen.
    EXPECT_EQ(
        (QStringList { "P.TJB", "link.TJB" }), QDir(home.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name));

    // The accepted form is a dot, the file name, ".torvane-", a number, a dash and six characters.
    // The rejected names lack the marker, have "x" where the number belongs, or end in four
    // characters instead of six.
    EXPECT_TRUE(WholeFile::isTemporary(".P.TJB.torvane-4242-aB3xY9"));
    for (const char *name :
        { "P.TJB.aB3xY9", "Global.csv.backup", ".P.TJB.torvane-x-aB3xY9", ".P.TJB.torvane-42-aB3x" })
        EXPECT_FALSE(WholeFile::isTemporary(name)) << name;
}

TEST(WholeFileBuffer, PutInPlaceWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("reply.txt");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old\r\n");
    old.close();
    // Opens the file afresh at each call, so it shows what is on disk and not what the buffer
    // holds. The "<missing>" text keeps an absent file apart from an empty one.
    const auto content = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };

    {
        WholeFileBuffer out(path);
        ASSERT_TRUE(out.openForWriting());
        out.write("line 1\r\n");
        EXPECT_EQ(content(), "old\r\n") << "nothing reaches the file before commit";
        out.cancelWriting();
        EXPECT_FALSE(out.commit());
        EXPECT_EQ(content(), "old\r\n") << "a cancelled reply leaves the old file";
    }
    {
        WholeFileBuffer out(path);
        ASSERT_TRUE(out.openForWriting());
        out.write("line 1\r\n");
        out.write("line 2\r\n");
        EXPECT_TRUE(out.commit()) << out.errorString().toStdString();
        EXPECT_EQ(content(), "line 1\r\nline 2\r\n");
    }
    WholeFileBuffer nowhere(dir.filePath("missing/reply.txt"));
    EXPECT_FALSE(nowhere.openForWriting()) << "refused before anything is asked of the controller";
    EXPECT_FALSE(nowhere.errorString().isEmpty());
}

// A read-only installation folder whose Temp folder cannot be made: the write says the folder
// is read-only instead of that the file's folder is missing.
TEST(WholeFileBuffer, AReadOnlyFolderIsReportedAsSuch)
{
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    ASSERT_TRUE(QDir().mkdir(home));
    QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // QTemporaryDir cannot remove entries from a folder without write permission. The guard is
    // declared after dir and so runs before dir's destructor, also when the test skips or an
    // assertion returns early.
    const auto restore = qScopeGuard(
        [&] { QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); });
    if (QFileInfo(home).isWritable())
        GTEST_SKIP() << "permissions do not bind this user (root)";
    // The first path lies in a subfolder that would have to be created, the second directly in the
    // read-only folder. Both must lead to the same reason, from the buffer and from WriteWholeFile
    // alike.
    for (const QString &path : { home + "/Temp/tmp.lst", home + "/reply.txt" }) {
        WholeFileBuffer out(path);
        EXPECT_FALSE(out.openForWriting());
        EXPECT_TRUE(out.errorString().contains("read-only")) << out.errorString().toStdString();
        EXPECT_TRUE(out.errorString().contains(home)) << out.errorString().toStdString();
        const Status written = WriteWholeFile(path, "x");
        ASSERT_FALSE(written);
        EXPECT_TRUE(written.error().contains("read-only")) << written.error().toStdString();
    }
}

} // namespace
