#include "setup/securityfile.h"

#include "support/temphome.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

QByteArray defaultBytes()
{
    QByteArray out = "\r\n0\r\n\r\n\r\n1111111111111111\r\n";
    for (const QString &f : SecurityFile::functionNames())
        out += f.toLatin1() + "\r\n";
    return out + "*END\r\n*.*\r\n*.*\r\n";
}

// Mode bits as the system's own tool shows them.
QString modeOf(const QString &path)
{
    // Needs a stat command that takes -c. If it fails to run, the result is an empty text and the
    // comparison with "600" fails.
    QProcess stat;
    stat.start("stat", { "-c", "%a", path });
    // The output is complete only once the process has ended.
    stat.waitForFinished();
    return QString::fromLatin1(stat.readAllStandardOutput()).trimmed();
}

TEST(SecurityFile, DefaultFileIsThirtyTwoLines)
{
    const QByteArray bytes = *SecurityFile::write(SecurityRecord {});
    EXPECT_EQ(defaultBytes(), bytes);
    EXPECT_EQ(32, bytes.count("\r\n"));
}

TEST(SecurityFile, RoundTripIsByteExact)
{
    // The byte \xe9 is outside ASCII and must survive unchanged. The mask already has a 1 at
    // position 11, so the forced key does not alter it, and the functions stand in list order.
    // Otherwise the bytes written could not match.
    const QByteArray file("s3cr\xe9t\r\n1\r\nJOB1\r\nFIX1\r\n1010101010111010\r\nRun "
                          "Job\r\nHistory\r\nSetup\r\n*END\r\n*.JOB\r\nF*.*\r\n");
    const Loaded<SecurityRecord> r = SecurityFile::read(file);
    ASSERT_TRUE(r.ok()) << r.status.error().toStdString();
    EXPECT_EQ(1, r.value.EnableStart);
    EXPECT_TRUE(r.value.FunctionAllowed[3]);
    EXPECT_FALSE(r.value.FunctionAllowed[0]);
    EXPECT_EQ(file, *SecurityFile::write(r.value));
}

TEST(SecurityFile, MaskTable)
{
    const struct
    {
        const char *mask;
        const char *written;
    } cases[] = {
        { "0000000000000000", "0000000000010000" }, // the ESC key stays allowed
        { "1111111111", "1111111111010000" }, // a short mask clears the keys it lacks
        { "1x11111111111111", "1011111111111111" },
        { "", "0000000000010000" },
        { "11111111111111110000", "1111111111111111" },
    };
    for (const auto &c : cases) {
        // An empty function list and both filters follow the mask, so the mask is the only thing
        // that varies.
        const QByteArray file = "\r\n0\r\n\r\n\r\n" + QByteArray(c.mask) + "\r\n*END\r\n*.*\r\n*.*\r\n";
        const Loaded<SecurityRecord> r = SecurityFile::read(file);
        ASSERT_TRUE(r.ok()) << c.mask;
        EXPECT_TRUE(r.value.KeyAllowed[SecurityRecord::AlwaysKey]) << c.mask;
        // Piece 4 is the fifth line. Splitting at the line feed leaves its carriage return, hence
        // the added '\r'.
        EXPECT_EQ(QByteArray(c.written) + '\r', SecurityFile::write(r.value)->split('\n')[4]) << c.mask;
    }
}

TEST(SecurityFile, FunctionLinesMatchExactlyAndAreWrittenInListOrder)
{
    // Of five function lines two count: "Setup" is there twice but allows one function, and "run
    // job" and "Nope" match no name.
    const QByteArray file("\r\n0\r\n\r\n\r\n1111111111111111\r\nSetup\r\nrun job\r\nRun "
                          "Queue\r\nSetup\r\nNope\r\n*END\r\n*.*\r\n*.*\r\n");
    const Loaded<SecurityRecord> r = SecurityFile::read(file);
    ASSERT_TRUE(r.ok());
    int allowed = 0;
    for (bool f : r.value.FunctionAllowed)
        allowed += f;
    EXPECT_EQ(2, allowed);
    EXPECT_FALSE(r.value.FunctionAllowed[3]) << "\"run job\" differs in case";
    // The first five lines are skipped. Setup came first in the input, but Run Queue precedes it
    // in the function list.
    EXPECT_EQ(
        QByteArray("Run Queue\r\nSetup\r\n*END\r"), SecurityFile::write(r.value)->split('\n').mid(5, 3).join('\n'));
}

TEST(SecurityFile, ShortAndBadFiles)
{
    const struct
    {
        QByteArray file;
        const char *why;
        const char *jobFilter;
        const char *fixtureFilter;
        // 24 means the read stopped before the function list, which leaves all functions allowed.
        int functionsAllowed;
    } cases[] = {
        { "pw\r\n0\r\nJ\r\nF\r\n1111111111111111\r\nSetup\r\n*END\r\n", "ends after *END", "*.*", "*.*", 1 },
        { "pw\r\n0\r\nJ\r\nF\r\n1111111111111111\r\nSetup\r\n*END\r\nJF\r\nFF", "last line not ended", "JF", "*.*", 1 },
        { "pw\r\n0\r\nJ\r\n", "ends before the mask", "*.*", "*.*", 24 },
        { "pw\r\n3\r\nJ\r\nF\r\n0\r\n*END\r\n*.*\r\n*.*\r\n", "start flag 3", "*.*", "*.*", 24 },
        { "pw\r\nyes\r\n", "start flag no number", "*.*", "*.*", 24 },
        { "pw\r\n0\r\nJ\r\nF\r\n1\r\nSetup\r\nHistory\r\n", "no *END", "*.*", "*.*", 2 },
    };
    for (const auto &c : cases) {
        const Loaded<SecurityRecord> r = SecurityFile::read(c.file);
        EXPECT_FALSE(r.ok()) << c.why;
        EXPECT_EQ("pw", r.value.Password) << c.why;
        EXPECT_EQ(c.jobFilter, r.value.JobFilter) << c.why;
        EXPECT_EQ(c.fixtureFilter, r.value.FixtureFilter) << c.why;
        int allowed = 0;
        for (bool f : r.value.FunctionAllowed)
            allowed += f;
        EXPECT_EQ(c.functionsAllowed, allowed) << c.why;
        EXPECT_TRUE(r.value.KeyAllowed[SecurityRecord::AlwaysKey]) << c.why;
        EXPECT_FALSE(r.status.error().contains("pw")) << "the password never appears in a message";
    }
}

TEST(SecurityFile, LongTextsAreCutAndCarriageReturnsDropped)
{
    // The password has 25 letters and keeps 20, the fixture name has 17 characters and keeps 15.
    // Start flag 2 is still accepted, while 3 is refused.
    const QByteArray file(
        "abcdefghijklmnopqrstuvwxy\r\n2\r\nJ\rOB\r\n0123456789ABCDEFG\r\n1\r\n*END\r\n*.*\r\n*.*\r\n");
    const Loaded<SecurityRecord> r = SecurityFile::read(file);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ("abcdefghijklmnopqrst", r.value.Password);
    EXPECT_EQ(2, r.value.EnableStart);
    EXPECT_EQ("JOB", r.value.JobName);
    EXPECT_EQ("0123456789ABCDE", r.value.FixtureName);
}

TEST(SecurityFile, EveryCopyWrittenIsOwnerOnly)
{
    TempHome home;
    home.write("Temp/temp.sec", "old");
    // Starts from a copy that group and others may read, so keeping the old file's mode would
    // show.
    QFile::setPermissions(home.file("Temp/temp.sec"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther | QFileDevice::ReadGroup);
    SecurityRecord record;
    record.Password = "1234";
    ASSERT_TRUE(SecurityFile::SaveFile(home.file("Temp/temp.sec"), record).ok());
    EXPECT_EQ("600", modeOf(home.file("Temp/temp.sec"))) << "a replaced scratch copy";
    ASSERT_TRUE(SecurityFile::SaveFile(home.file("new.sec"), record).ok());
    EXPECT_EQ("600", modeOf(home.file("new.sec"))) << "a new local copy";
    EXPECT_EQ(QByteArray("1234\r\n"), home.read("new.sec").left(6));

    // Saving does not create missing folders.
    EXPECT_FALSE(SecurityFile::SaveFile(home.file("no/folder/x.sec"), record).ok());
    EXPECT_FALSE(QFileInfo::exists(home.file("no/folder/x.sec")));
}

TEST(SecurityFile, LineBreakInThePasswordIsRefusedWithoutShowingIt)
{
    SecurityRecord record;
    // Written as it is, the break would push each later line down by one, and the start flag would
    // be read from "cret".
    record.Password = "se\ncret";
    const Result<QByteArray> bytes = SecurityFile::write(record);
    EXPECT_FALSE(bytes.ok());
    EXPECT_FALSE(bytes.error().contains("cret"));
}

} // namespace
