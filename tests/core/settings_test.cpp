/*
 * Checks the settings kept in Torvane.ini: the value, default or section list a caller gets back,
 * and in places the exact bytes left on disk. Each test makes a TempHome before it touches a
 * setting, and the reads, writes and deletes then work on the Torvane.ini inside it. The import
 * tests add a second store, a QSettings INI file in a folder of their own, and ScriptedPrompts,
 * which collects the messages shown. They run an import and then look at the file, at the messages
 * and often at what is left in the store; the Imported entry in the file is what makes a later
 * import leave the store alone.
 */
#include "core/settings.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace modMain;

namespace {

using Entries = QList<QPair<QString, QString>>;

QString repeat(char c, int n)
{
    return QString(n, QLatin1Char(c));
}

} // namespace

// The order matters: the reads and the delete run while there is no file, so the check that none
// exists covers them all before the first write makes one.
TEST(Settings, MissingFileGivesEveryDefaultAndTheFirstWriteCreatesIt)
{
    TempHome home;
    EXPECT_EQ("1", ReadSetting("Settings", "ComPort", "1"));
    EXPECT_EQ("in", ReadSetting("Settings", "Units", "in"));
    EXPECT_EQ("", ReadSetting("Machines", "Line1"));
    EXPECT_TRUE(ReadSettingSection("Machines").isEmpty());
    // Deleting a key that is not there counts as success, even with no file at all.
    EXPECT_TRUE(DeleteSetting("Settings", "ComPort"));
    EXPECT_FALSE(home.exists("Torvane.ini")) << "reads and deletes must not create the file";

    EXPECT_TRUE(WriteSetting("Settings", "ComPort", "5"));
    EXPECT_EQ(QByteArray("[Settings]\r\nComPort=5\r\n"), home.read("Torvane.ini"));
    EXPECT_EQ("5", ReadSetting("Settings", "ComPort", "1"));
}

// The cut belongs to reading, not writing: 300 characters go in, 254 come back, and a default of
// 300 is cut the same way.
TEST(Settings, ValuesAndDefaultsComeBackCutTo254Characters)
{
    TempHome home;
    ASSERT_TRUE(WriteSetting("Settings", "Long", repeat('x', 300)));
    EXPECT_EQ(repeat('x', 254), ReadSetting("Settings", "Long", "d"));
    EXPECT_EQ(repeat('d', 254), ReadSetting("Settings", "Missing", repeat('d', 300)));
    // The file itself keeps the whole value.
    EXPECT_TRUE(home.read("Torvane.ini").contains(repeat('x', 300).toLatin1()));
}

TEST(Settings, SectionsAndKeysIgnoreCase)
{
    TempHome home;
    ASSERT_TRUE(WriteSetting("Settings", "Fixture", "PLATE.FIX"));
    EXPECT_EQ("PLATE.FIX", ReadSetting("settings", "fixture", ""));
    EXPECT_EQ("PLATE.FIX", ReadSetting("SETTINGS", "FIXTURE", ""));
    // Writing under another spelling replaces the entry rather than adding a second one.
    ASSERT_TRUE(WriteSetting("SETTINGS", "fixture", "BASE.FIX"));
    EXPECT_EQ("BASE.FIX", ReadSetting("Settings", "Fixture", ""));
    // Counting the entries catches a duplicate that a lookup by name could hide.
    EXPECT_EQ(1, ReadSettingSection("Settings").size());
}

// The default stands in for a missing key only: a key present with nothing after its equals sign
// gives the empty string, not 10.0.0.1.
TEST(Settings, AnEmptyValueIsAValue)
{
    TempHome home;
    ASSERT_TRUE(WriteSetting("Settings", "IP", ""));
    EXPECT_EQ("", ReadSetting("Settings", "IP", "10.0.0.1"));
}

TEST(Settings, SectionKeepsFileOrderAndSplitsAtTheFirstEquals)
{
    TempHome home;
    home.write("Torvane.ini",
        "[Settings]\r\nComPort=5\r\n\r\n[Machines]\r\nLine1=10.0.0.5\r\nBench=10.0.0.6\r\n"
        "a=b=c\r\nbare\r\n[QueueSettings]\r\nJob=A\r\n");
    // The line a=b=c splits at its first equals sign into a and b=c, and a line with no equals
    // sign still counts, as a name with an empty value.
    const Entries expected { { "Line1", "10.0.0.5" }, { "Bench", "10.0.0.6" }, { "a", "b=c" }, { "bare", "" } };
    EXPECT_EQ(expected, ReadSettingSection("machines"));
    EXPECT_TRUE(ReadSettingSection("FontEdit").isEmpty());

    ASSERT_TRUE(DeleteSetting("Machines", "Line1"));
    ASSERT_TRUE(DeleteSetting("Machines", "Bench"));
    ASSERT_TRUE(DeleteSetting("Machines", "a"));
    EXPECT_EQ("", ReadSetting("Machines", "Line1"));
    // Removing lines from one section must not reach into the section that follows it.
    EXPECT_EQ("A", ReadSetting("QueueSettings", "Job"));
}

TEST(Settings, SectionWithAllEntriesDeletedIsEmpty)
{
    TempHome home;
    ASSERT_TRUE(WriteSetting("Machines", "Line1", "10.0.0.5"));
    ASSERT_TRUE(WriteSetting("Machines", "Bench", "10.0.0.6"));
    ASSERT_TRUE(DeleteSetting("machines", "LINE1"));
    EXPECT_EQ((Entries { { "Bench", "10.0.0.6" } }), ReadSettingSection("Machines"));
    ASSERT_TRUE(DeleteSetting("Machines", "Bench"));
    EXPECT_TRUE(ReadSettingSection("Machines").isEmpty());
    // A default other than the empty string tells a deleted key from one left behind with no
    // value.
    EXPECT_EQ("gone", ReadSetting("Machines", "Bench", "gone"));
}

TEST(Settings, NewKeysJoinTheirOwnSectionAndOtherLinesSurvive)
{
    TempHome home;
    // Written by hand with bare LF line ends and an 8-bit character.
    home.write("Torvane.ini", "[Settings]\nComPort=2\n\n[Machines]\nLine1=10.0.0.5\n");
    ASSERT_TRUE(WriteSetting("Settings", "Units", QString::fromLatin1("\xb5m")));
    // The new key goes after the section's last entry and ahead of the blank line, not at the end
    // of the file. The write also turns every line end into CR LF, and the micro sign stays the
    // single byte B5.
    EXPECT_EQ(QByteArray("[Settings]\r\nComPort=2\r\nUnits=\xb5m\r\n\r\n[Machines]\r\nLine1=10.0.0.5\r\n"),
        home.read("Torvane.ini"));
    EXPECT_EQ(QString::fromLatin1("\xb5m"), ReadSetting("Settings", "Units"));
}

TEST(Settings, EveryReadGoesToTheFile)
{
    TempHome home;
    ASSERT_TRUE(WriteSetting("Settings", "GlobalDS", "0"));
    EXPECT_EQ("0", ReadSetting("Settings", "GlobalDS"));
    ASSERT_TRUE(WriteSetting("Settings", "GlobalDS", "1"));
    EXPECT_EQ("1", ReadSetting("Settings", "GlobalDS"));
    // Another program (the data server, an editor) changes the file behind our back.
    home.write("Torvane.ini", "[Settings]\r\nGlobalDS=7\r\n");
    // A value remembered from the last read or write would still give 1 here.
    EXPECT_EQ("7", ReadSetting("Settings", "GlobalDS"));
}

TEST(Settings, LineBreaksAndUnreadableNamesAreRefusedBeforeAnythingIsWritten)
{
    struct Case
    {
        QString section;
        QString key;
        QString value;
    };
    // Each row has one part that the line format could not give back: a line break would start a
    // new line, an equals sign in a key would move the split, a bracket would end the section name
    // early, and an empty name could not be looked up.
    const Case cases[] = {
        { "Settings", "IP", "10.0.0.1\r\n[Settings]\r\nComPort=5" },
        { "Settings", "IP", "a\nb" },
        { "Settings", "IP", "a\rb" },
        { "Settings", "I\nP", "1" },
        { "Settings", "I\rP", "1" },
        { "Set\r\ntings", "IP", "1" },
        { "Settings", "a=b", "1" },
        { "Settings", "", "1" },
        { "", "IP", "1" },
        { "Set]tings", "IP", "1" },
        // Would come back as "?" from the 8-bit file.
        { "Settings", "BackgroundImage", QString::fromUtf8("\u5149.bmp") },
        { "Settings", QString::fromUtf8("\u5149.bmp"), "0,0,4,4" },
    };
    TempHome home;
    ASSERT_TRUE(WriteSetting("Settings", "IP", "10.0.0.9"));
    const QByteArray before = home.read("Torvane.ini");
    for (const Case &c : cases) {
        EXPECT_FALSE(WriteSetting(c.section, c.key, c.value))
            << qPrintable(c.section) << " / " << qPrintable(c.key) << " / " << qPrintable(c.value);
        // Compared after each row, so that a refusal that still touched the file is pinned to the
        // row that caused it.
        EXPECT_EQ(before, home.read("Torvane.ini")) << qPrintable(c.key);
    }
    EXPECT_EQ("5", ReadSetting("Settings", "ComPort", "5"));
}

TEST(Settings, WriteThatCannotReplaceTheFileChangesNothing)
{
    TempHome home;
    // A folder where the file should be stops the write even for root.
    ASSERT_TRUE(QDir(home.path()).mkdir("Torvane.ini"));
    EXPECT_FALSE(WriteSetting("Settings", "ComPort", "5"));
    EXPECT_FALSE(DeleteSetting("Settings", "ComPort"));
    // A path that cannot be read as a file behaves like a missing one: defaults come back and
    // sections are empty.
    EXPECT_EQ("1", ReadSetting("Settings", "ComPort", "1"));
    EXPECT_TRUE(ReadSettingSection("Settings").isEmpty());
    EXPECT_TRUE(QFileInfo(home.file("Torvane.ini")).isDir());
}

TEST(Settings, WriteIntoReadOnlyFolderChangesNothing)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    TempHome home;
    ASSERT_TRUE(WriteSetting("Settings", "ComPort", "2"));
    const QByteArray before = home.read("Torvane.ini");
    // Only the folder loses its write permission, not the file in it, so a writer that fell back
    // to overwriting the file in place would succeed and fail the checks below.
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(WriteSetting("Settings", "ComPort", "5"));
    EXPECT_FALSE(DeleteSetting("Settings", "ComPort"));
    // Given back before the test ends, because entries cannot be removed from a folder without
    // write permission on it.
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(before, home.read("Torvane.ini"));
    EXPECT_EQ("2", ReadSetting("Settings", "ComPort", "1"));
}

// Gives each import test an old store of its own. Each helper opens a QSettings on the same path
// and drops it on return, which writes pending changes out, so the next helper sees them.
class SettingsImport : public ::testing::Test
{
protected:
    // The old per-user store, kept in this test's own folder so the real one stays untouched.
    QTemporaryDir storeDir;
    QString storePath() const { return QDir(storeDir.path()).filePath("Torvane.conf"); }

    // The part of a key before the slash becomes the INI section. Values are added to what the
    // store already holds; nothing is cleared first.
    void fillStore(const QList<QPair<QString, QString>> &values)
    {
        QSettings store(storePath(), QSettings::IniFormat);
        for (const auto &[key, value] : values)
            store.setValue(key, value);
    }
    QStringList storeKeys()
    {
        QSettings store(storePath(), QSettings::IniFormat);
        return store.allKeys();
    }
    void import()
    {
        QSettings store(storePath(), QSettings::IniFormat);
        ImportRegistrySettings(store);
    }
};

TEST_F(SettingsImport, MovesOldValuesOnceAndNeverTheDeveloperSwitch)
{
    TempHome home;
    ScriptedPrompts prompts;
    fillStore({ { "Settings/ComPort", "5" }, { "Settings/IP", "10.0.0.5" }, { "Settings/Developer", "1" },
        { "Machines/Line1", "10.0.0.5" } });
    import();
    EXPECT_EQ("5", ReadSetting("Settings", "ComPort"));
    EXPECT_EQ("10.0.0.5", ReadSetting("Settings", "IP"));
    EXPECT_EQ("10.0.0.5", ReadSetting("Machines", "Line1"));
    EXPECT_EQ("", ReadSetting("Settings", "Developer", ""));
    EXPECT_EQ("1", ReadSetting("Settings", "Imported"));
    // Moved values are taken out of the store, while the developer switch is neither copied nor
    // removed.
    EXPECT_EQ(QStringList { "Settings/Developer" }, storeKeys());

    // A second start leaves the store alone, even with new values in it.
    fillStore({ { "Settings/ComPort", "3" } });
    import();
    // The store now says 3, but the Imported entry stops the second run, so the file keeps 5.
    EXPECT_EQ("5", ReadSetting("Settings", "ComPort"));
    EXPECT_TRUE(storeKeys().contains("Settings/ComPort"));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(SettingsImport, ValuesWithCommasComeOverWhole)
{
    TempHome home;
    ScriptedPrompts prompts;
    // Written by hand, as the store's own writer would not quote them.
    QFile f(storePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // QSettings reads an unquoted 0,0,4,4 as a list of four strings, and such a list gives an
    // empty string when converted plainly, so the import has to join the parts with commas again.
    f.write("[Settings]\nlogo.bmp=0,0,4,4\nUnits=in\n[Machines]\nLine1=10.0.0.5\n");
    f.close();
    import();
    EXPECT_EQ("0,0,4,4", ReadSetting("Settings", "logo.bmp"));
    EXPECT_EQ("in", ReadSetting("Settings", "Units"));
    EXPECT_EQ("10.0.0.5", ReadSetting("Machines", "Line1"));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(SettingsImport, AFailedImportKeepsTheOldValuesAndRunsAgain)
{
    TempHome home;
    ScriptedPrompts prompts;
    fillStore({ { "Settings/ComPort", "5" } });
    // A folder in the file's place makes every write fail.
    ASSERT_TRUE(QDir(home.path()).mkdir("Torvane.ini"));
    import();
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_TRUE(prompts.lastMessage().startsWith("Error importing settings from registry : "));
    EXPECT_TRUE(storeKeys().contains("Settings/ComPort")) << "a value the file could not take must stay in the store";

    // With the folder gone the file can be written. The failed run could not record Imported, so
    // this one is not held back, and the message count stays at one because success says nothing.
    ASSERT_TRUE(QDir(home.path()).rmdir("Torvane.ini"));
    import();
    EXPECT_EQ("5", ReadSetting("Settings", "ComPort"));
    EXPECT_EQ("1", ReadSetting("Settings", "Imported"));
    EXPECT_EQ(1, prompts.messages().size());
}

TEST_F(SettingsImport, AValueTheFileCannotHoldIsSkippedAndNamedOnce)
{
    TempHome home;
    ScriptedPrompts prompts;
    // The store can hold a line break, since QSettings escapes it, but the settings file refuses
    // one.
    fillStore({ { "Settings/ComPort", "5" }, { "Settings/Note", "two\nlines" }, { "Machines/Line1", "10.0.0.5" } });
    import();
    EXPECT_EQ("5", ReadSetting("Settings", "ComPort"));
    EXPECT_EQ("10.0.0.5", ReadSetting("Machines", "Line1"));
    EXPECT_EQ("", ReadSetting("Settings", "Note", ""));
    // Unlike a failed write, a skipped value does not hold back the record of the import;
    // otherwise the same message would return at each start.
    EXPECT_EQ("1", ReadSetting("Settings", "Imported"));
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_TRUE(prompts.lastMessage().contains("Settings/Note")) << prompts.lastMessage().toStdString();
    EXPECT_FALSE(prompts.lastMessage().contains("cannot write"));

    import();
    EXPECT_EQ(1, prompts.messages().size()) << "named once, not at every start";
}

TEST_F(SettingsImport, EmptyStoreOnlyRecordsTheImport)
{
    TempHome home;
    ScriptedPrompts prompts;
    // The no-argument form reads the native per-user store; point it at this test's folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, storeDir.path());
    ImportRegistrySettings();
    // The path applies to the whole process, so it is set back before a later test can open a
    // native store.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    // With nothing to move, the marker is the file's only entry.
    EXPECT_EQ(QByteArray("[Settings]\r\nImported=1\r\n"), home.read("Torvane.ini"));
    EXPECT_TRUE(prompts.messages().isEmpty());
}
