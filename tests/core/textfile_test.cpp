#include "core/textfile.h"

#include "support/temphome.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QStringList latin1(const QList<QByteArray> &lines)
{
    QStringList out;
    for (const QByteArray &line : lines)
        out << QString::fromLatin1(line);
    return out;
}

TEST(TextFile, TheTwoLineRules)
{
    const struct
    {
        QByteArray bytes;
        QList<QByteArray> anyEnd;
        QList<QByteArray> lfOnly;
    } cases[] = {
        { "", {}, {} },
        { "a", { "a" }, {} },
        { "a\r\n", { "a" }, { "a" } },
        { "a\r\n\r\n", { "a", "" }, { "a", "" } },
        { "a\nb\rc\r\nd", { "a", "b", "c", "d" }, { "a", "bc" } },
        { "x\ry\r\r\n", { "x", "y", "" }, { "xy" } },
        { "\xe9\xff\n", { "\xe9\xff" }, { "\xe9\xff" } },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(latin1(c.anyEnd), TextFile::splitLines(c.bytes)) << c.bytes.toStdString();
        EXPECT_EQ(latin1(c.lfOnly), TextFile::splitLfLines(c.bytes)) << c.bytes.toStdString();
    }
    EXPECT_EQ(QByteArray("a\r\n\xe9\r\n\r\n"), TextFile::joinCrLf({ "a", QString(QChar(0xe9)), "" }));
}

TEST(TextFile, ReadKinds)
{
    TempHome home;
    home.write("Data.TXT", "x");
    EXPECT_EQ(QByteArray("x"), TextFile::readBytes("data.txt").valueOr({}))
        << "a bare name is found without regard to case";
    EXPECT_EQ(ErrorKind::NotFound, TextFile::readBytes("none.txt").kind());
    home.write("folder/inner", "");
    EXPECT_EQ(ErrorKind::Io, TextFile::readBytes(home.file("folder")).kind());
}

TEST(TextFile, OwnerOnlyWriteLeavesNothingBehindOnFailure)
{
    TempHome home;
    EXPECT_FALSE(TextFile::writeBytesOwnerOnly(home.file("missing/x"), "secret").ok());
    EXPECT_FALSE(QFileInfo::exists(home.file("missing/x")));
    ASSERT_TRUE(TextFile::writeBytesOwnerOnly("s.sec", "secret").ok());
    EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner,
        QFileInfo(home.file("s.sec")).permissions()
            & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther
                | QFileDevice::WriteGroup | QFileDevice::WriteOther));
    EXPECT_EQ(QByteArray("secret"), home.read("s.sec"));
}

} // namespace
