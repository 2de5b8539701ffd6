// The data server's start-up entry in the XDG autostart folder of a test's own.
#include "dataserver/dsautostart.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test points XDG_CONFIG_HOME at a fresh temporary folder, lets DsAutostart write, find or
// remove its entry there, and then looks at the file on disk. The variable belongs to the whole
// process, so the fixture puts the old value back when the test ends. The quoting rules are
// checked without the fixture, on the text entryText returns.
class Autostart : public ::testing::Test
{
protected:
    Autostart()
        : m_old(qgetenv("XDG_CONFIG_HOME"))
    {
        // Both members are initialised before this body runs, so m_old already holds the earlier
        // value.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }
    ~Autostart() override { qputenv("XDG_CONFIG_HOME", m_old); }

    QString entry(const QString &name) const { return QDir(config.path()).filePath("autostart/" + name); }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened reads as empty, so the checks on its text fail.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir config;

private:
    QByteArray m_old;
};

TEST_F(Autostart, WritingCreatesTheEntryWithTheProgramPathAndRemovingDeletesIt)
{
    EXPECT_FALSE(DsAutostart::present());
    ASSERT_TRUE(DsAutostart::write("/opt/torvane/TorvaneDS"));
    EXPECT_TRUE(DsAutostart::present());
    const QByteArray text = read(entry("TorvaneDS.desktop"));
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n")) << text.toStdString();
    // The line breaks at both ends make this match a whole line, with nothing before or after the
    // quoted path.
    EXPECT_TRUE(text.contains("\nExec=\"/opt/torvane/TorvaneDS\"\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nType=Application\n"));

    // Saved again from another installation: the entry follows the new path.
    ASSERT_TRUE(DsAutostart::write("/srv/line 2/TorvaneDS"));
    EXPECT_TRUE(read(entry("TorvaneDS.desktop")).contains("\nExec=\"/srv/line 2/TorvaneDS\"\n"));

    ASSERT_TRUE(DsAutostart::remove());
    EXPECT_FALSE(DsAutostart::present());
    EXPECT_FALSE(QFile::exists(entry("TorvaneDS.desktop")));
    EXPECT_TRUE(DsAutostart::remove()) << "removing an entry that is not there is no error";
}

// With TORVANE_HOME naming the installation folder, the server started at log-in serves the same.
TEST_F(Autostart, TheEntryCarriesTheInstallationFolderTheProgramUses)
{
    EXPECT_EQ(1,
        DsAutostart::entryText("/opt/t/TorvaneDS", "/srv/line 2")
            .count("\nExec=env \"TORVANE_HOME=/srv/line 2\" \"/opt/t/TorvaneDS\"\n"));
    const QByteArray old = qgetenv("TORVANE_HOME");
    qputenv("TORVANE_HOME", "/srv/line 3");
    // write is given the program's path alone, so the folder in the entry can come only from the
    // environment.
    ASSERT_TRUE(DsAutostart::write("/opt/t/TorvaneDS"));
    qputenv("TORVANE_HOME", old);
    // qgetenv returns empty for an unset variable, and putting that back would leave it set but
    // empty.
    if (old.isEmpty())
        qunsetenv("TORVANE_HOME");
    EXPECT_TRUE(
        read(entry("TorvaneDS.desktop")).contains("\nExec=env \"TORVANE_HOME=/srv/line 3\" \"/opt/t/TorvaneDS\"\n"));
}

TEST_F(Autostart, AnEntryOfAnotherNameDoesNotCount)
{
    // An empty name gives the autostart folder itself. It must exist first, since QFile creates no
    // folders.
    QDir().mkpath(entry(""));
    for (const char *name : { "torvaneds.desktop", "TorvaneDS.desktop.bak", "Other.desktop" }) {
        QFile f(entry(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(DsAutostart::present());
    ASSERT_TRUE(DsAutostart::remove());
    EXPECT_TRUE(QFile::exists(entry("torvaneds.desktop"))) << "another entry is left alone";
}

TEST(AutostartText, PathsAreQuotedAsDesktopEntriesRequire)
{
    struct Case
    {
        const char *program;
        const char *exec;
    };
    // A dollar or quote sign gets two backslashes in the file, because the Exec quoting adds one
    // and the escaping of string values doubles it. A percent sign is doubled since a single one
    // starts a field code. The line break is dropped, so the rest of the path cannot become a key
    // of its own.
    const Case cases[] = {
        { "/a/TorvaneDS", "Exec=\"/a/TorvaneDS\"" },
        { "/a b/TorvaneDS", "Exec=\"/a b/TorvaneDS\"" },
        { "/a$b/T", "Exec=\"/a\\\\$b/T\"" },
        { "/a\"b/T", "Exec=\"/a\\\\\"b/T\"" },
        { "/100%/T", "Exec=\"/100%%/T\"" },
        { "/a\nExec=rm/T", "Exec=\"/aExec=rm/T\"" },
    };
    for (const Case &c : cases) {
        const QByteArray text = DsAutostart::entryText(QString::fromUtf8(c.program));
        EXPECT_TRUE(text.contains(QByteArray("\n") + c.exec + "\n")) << c.program << "\n" << text.toStdString();
        EXPECT_EQ(1, text.count("\nExec=")) << c.program << ": one Exec key";
    }
}

} // namespace
