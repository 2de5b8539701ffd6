// The configuration's Save without a window: its order around the running server, the switches
// written exactly and the question before a file the server has advanced is overwritten.
#include "core/settings.h"
#include "dataserver/dsconfigsave.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

using DsConfigFile::Mode;

// Stands for the running server: records its calls and lets a test look at the files the
// moment it is stopped or restarted.
class FakeSwitch : public DsServerSwitch
{
public:
    bool stop() override
    {
        // The call is recorded before the hook runs and before the result is given back, so a
        // refused stop still shows up in calls and the order can be compared as a plain list.
        calls << "stop";
        // Calling an empty std::function throws, and tests that only look at the calls leave the
        // hooks unset.
        if (onStop)
            onStop();
        return stopResult;
    }
    void restart() override
    {
        calls << "restart";
        if (onRestart)
            onRestart();
    }

    QStringList calls;
    bool stopResult = true;
    // The hooks run inside save(), so an expectation placed in one sees the disk exactly between
    // two steps of the save.
    std::function<void()> onStop;
    std::function<void()> onRestart;
};

// Every test gets an installation folder and a configuration folder of its own, so the startup
// entry never lands among the user's real autostart entries.
class DsConfigSaveTest : public ::testing::Test
{
protected:
    // Members are initialised before this body runs, so m_oldConfig holds the value from before
    // the variable is pointed at the temporary folder.
    DsConfigSaveTest()
        : m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }
    // This body runs before the members are destroyed, so the variable no longer names the
    // temporary folder when that folder is removed.
    ~DsConfigSaveTest() override { qputenv("XDG_CONFIG_HOME", m_oldConfig); }

    // The default job P.TJB makes P.csv the variable-text file whenever global is false; startup
    // keeps its own default and is set by the tests that need it.
    static DsConfigChoice choice(bool global, Mode mode, bool count, const QString &job = "P.TJB")
    {
        DsConfigChoice c;
        c.global = global;
        c.mode = mode;
        c.count = count;
        c.job = job;
        return c;
    }
    static DsConfigFile::Contents single(const std::array<QString, 4> &texts)
    {
        DsConfigFile::Contents c;
        c.single = texts;
        return c;
    }
    QString entry() const { return QDir(config.path()).filePath("autostart/TorvaneDS.desktop"); }

    TempHome home;
    QTemporaryDir config;
    ScriptedPrompts prompts;
    FakeSwitch server;
    // It is built from prompts and server, and members are initialised in the order of their
    // declaration, so it has to stay below both.
    DsConfigSave save { prompts, server };

private:
    QByteArray m_oldConfig;
};

} // namespace

TEST_F(DsConfigSaveTest, SettingsAreWrittenExactly)
{
    struct Case
    {
        bool global;
        Mode mode;
        bool count;
        QByteArray ini;
    };
    const Case cases[] = {
        { false, Mode::Single, false, "[Settings]\r\nGlobalDS=0\r\nMultipleDS=False\r\nIncludeCount=0\r\n" },
        { true, Mode::Single, true, "[Settings]\r\nGlobalDS=1\r\nMultipleDS=False\r\nIncludeCount=1\r\n" },
        { false, Mode::Multiple, true, "[Settings]\r\nGlobalDS=0\r\nMultipleDS=True\r\nIncludeCount=1\r\n" },
        { true, Mode::Multiple, false, "[Settings]\r\nGlobalDS=1\r\nMultipleDS=True\r\nIncludeCount=0\r\n" },
    };
    for (const Case &c : cases) {
        // Starting without a file makes the expected bytes the complete output: the section header
        // and the three keys in the order in which they are added to a new file.
        QFile::remove(home.file("Torvane.ini"));
        const DsConfigChoice chosen = choice(c.global, c.mode, c.count);
        EXPECT_EQ(DsConfigSave::Outcome::Saved, save.save(chosen, {}, "/opt/TorvaneDS"));
        EXPECT_EQ(c.ini, home.read("Torvane.ini")) << c.global << int(c.mode) << c.count;
        // Read back as the server reads them.
        const DsConfigChoice back = DsConfigSave::readChoice();
        EXPECT_EQ(c.global, back.global);
        EXPECT_EQ(c.mode, back.mode);
        EXPECT_EQ(c.count, back.count);
    }
    // Other entries of the file stay where they are; the three keys are replaced in place.
    home.write("Torvane.ini", "[Settings]\r\nPort=2\r\nmultipleds=yes\r\n[Machines]\r\nA=1\r\n");
    save.save(choice(false, Mode::Multiple, false), {}, "/opt/TorvaneDS");
    // The key is found without regard to case: multipleds=yes becomes MultipleDS=True on its own
    // line. GlobalDS and IncludeCount were absent, so they go to the end of their section, ahead
    // of [Machines], and Port keeps its place.
    EXPECT_EQ(
        QByteArray("[Settings]\r\nPort=2\r\nMultipleDS=True\r\nGlobalDS=0\r\nIncludeCount=0\r\n[Machines]\r\nA=1\r\n"),
        home.read("Torvane.ini"));
}

// Reading is more lenient than writing. A number other than 0 (2 or -1) and the word true in
// either case switch a key on; x, yes, no and an empty value leave it off. Old or hand-edited
// files depend on this.
TEST_F(DsConfigSaveTest, SwitchesReadAsTheServerReadsThem)
{
    struct Case
    {
        const char *ini;
        bool global;
        Mode mode;
        bool count;
    };
    const Case cases[] = {
        { "", false, Mode::Single, false },
        { "GlobalDS=1\r\nMultipleDS=True\r\nIncludeCount=1\r\n", true, Mode::Multiple, true },
        { "GlobalDS=2\r\nMultipleDS=true\r\nIncludeCount=-1\r\n", true, Mode::Multiple, true },
        { "GlobalDS=True\r\nMultipleDS=-1\r\nIncludeCount=0\r\n", true, Mode::Multiple, false },
        { "GlobalDS=x\r\nMultipleDS=yes\r\nIncludeCount=\r\n", false, Mode::Single, false },
        { "GlobalDS=0\r\nMultipleDS=False\r\nIncludeCount=no\r\n", false, Mode::Single, false },
    };
    for (const Case &c : cases) {
        // The first case adds nothing, so it shows what a section without any of the three keys
        // gives: not global, single-line mode and no count.
        home.write("Torvane.ini", QByteArray("[Settings]\r\n") + c.ini);
        const DsConfigChoice read = DsConfigSave::readChoice();
        EXPECT_EQ(c.global, read.global) << c.ini;
        EXPECT_EQ(c.mode, read.mode) << c.ini;
        EXPECT_EQ(c.count, read.count) << c.ini;
    }
}

TEST_F(DsConfigSaveTest, TheServerIsStoppedBeforeAnythingIsWrittenAndRestartedAfter)
{
    home.write("P.csv", "\"old\",\"\",\"\",\"\"\r\n");
    home.write("Torvane.ini", "[Settings]\r\nGlobalDS=0\r\n");
    const DsConfigChoice chosen = choice(false, Mode::Multiple, true);
    // load() also remembers the bytes it found, and save() compares them with the disk later, so a
    // save that should pass without a question has to follow a load of the same file.
    DsConfigFile::Contents contents = save.load(chosen);
    ASSERT_EQ(1, contents.rows.size());
    // With the count layout the first field is the count, so the text of a four-field line lands
    // there even though it is no number.
    EXPECT_EQ("old", contents.rows[0].count) << "a four-field line read in the count layout";
    contents.rows[0].count = "5";
    // Nothing may have changed yet when the stop is requested: a server still running could
    // otherwise read new switches with an old file, or write over the new one.
    server.onStop = [&] {
        EXPECT_EQ("\"old\",\"\",\"\",\"\"\r\n", home.read("P.csv"));
        EXPECT_EQ("[Settings]\r\nGlobalDS=0\r\n", home.read("Torvane.ini"));
        EXPECT_FALSE(QFile::exists(entry()));
    };
    // By the restart all three results have to be on disk, since the server reads them when it
    // starts. The record now has six fields: the count, refno and four texts.
    server.onRestart = [&] {
        EXPECT_EQ("\"5\",\"\",\"\",\"\",\"\",\"\"\r\n", home.read("P.csv"));
        EXPECT_TRUE(home.read("Torvane.ini").contains("MultipleDS=True"));
        EXPECT_TRUE(QFile::exists(entry()));
    };
    // Only startup differs from the choice that was loaded; job, mode and count stay the same, so
    // the save meets the file and layout that load() remembered.
    DsConfigChoice withStartup = chosen;
    withStartup.startup = true;
    EXPECT_EQ(DsConfigSave::Outcome::Saved, save.save(withStartup, contents, "/opt/torvane/TorvaneDS"));
    EXPECT_EQ((QStringList { "stop", "restart" }), server.calls);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.lastMessage().toStdString();

    // Saved again, unchanged on disk since the last save: no question.
    server.onStop = server.onRestart = nullptr;
    contents.rows[0].refno = "R9";
    // The first save changed P.csv itself, so it has to take its own output as the new remembered
    // bytes. Comparing with the bytes of the original load would raise a question here.
    EXPECT_EQ(DsConfigSave::Outcome::Saved, save.save(withStartup, contents, "/opt/torvane/TorvaneDS"));
    EXPECT_EQ("\"5\",\"R9\",\"\",\"\",\"\",\"\"\r\n", home.read("P.csv"));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(DsConfigSaveTest, AFileTheServerAdvancedIsOverwrittenOnlyWhenTheOperatorSaysSo)
{
    home.write("P.csv", "\"SN %%0001.1%%\",\"\",\"\",\"\"\r\n");
    const DsConfigChoice chosen = choice(false, Mode::Single, false);
    DsConfigFile::Contents contents = save.load(chosen);
    EXPECT_EQ("SN %%0001.1%%", contents.single[0]);
    // The edit leaves the serial in the first text at 0001, so writing these contents over the
    // advanced file would set the number back from 0003.
    contents.single[1] = "LOT 7";
    // The server served twice meanwhile.
    const QByteArray advanced = "\"SN %%0003.1%%\",\"\",\"\",\"\"\r\n";
    home.write("P.csv", advanced);

    // The answer is queued ahead because save() asks while it runs and returns only afterwards.
    prompts.answer(Prompts::Answer::No);
    EXPECT_EQ(DsConfigSave::Outcome::Kept, save.save(chosen, contents, "/opt/TorvaneDS"));
    // This has to be an ASSERT, as the next line takes the first element.
    ASSERT_EQ(1, prompts.shown().size());
    EXPECT_EQ(Prompts::Buttons::YesNo, prompts.shown()[0].buttons);
    EXPECT_TRUE(prompts.lastMessage().startsWith("P.csv has changed since this window loaded it"))
        << prompts.lastMessage().toStdString();
    EXPECT_EQ(advanced, home.read("P.csv")) << "no served serial number comes back";
    // Kept concerns the variable-text file alone: the rest of the save is carried out, and the
    // stop is still paired with a restart.
    EXPECT_TRUE(home.read("Torvane.ini").contains("GlobalDS=0")) << "the switches are saved all the same";
    EXPECT_EQ((QStringList { "stop", "restart" }), server.calls) << "the server runs again";

    // Declined once, the next Save asks again; this time the operator means it.
    prompts.clear();
    prompts.answer(Prompts::Answer::Yes);
    // A No must not make the bytes on disk the remembered ones, or this second save would replace
    // the advanced file without asking.
    EXPECT_EQ(DsConfigSave::Outcome::Saved, save.save(chosen, contents, "/opt/TorvaneDS"));
    EXPECT_EQ(1, prompts.shown().size());
    // Yes writes the contents as loaded and edited, without merging: the serial goes back to 0001
    // and LOT 7 comes in.
    EXPECT_EQ("\"SN %%0001.1%%\",\"LOT 7\",\"\",\"\"\r\n", home.read("P.csv"));
}

TEST_F(DsConfigSaveTest, AMissingFileIsCreatedWithoutAQuestion)
{
    const DsConfigChoice chosen = choice(true, Mode::Multiple, false);
    DsConfigFile::Contents contents = save.load(chosen);
    EXPECT_TRUE(contents.rows.isEmpty());
    // An absent value means that no file was there, which is a different state from a file that
    // was read and found empty.
    EXPECT_FALSE(save.loadedBytes().has_value());
    VarTextFile::Record r;
    r.vtext = { "a", "", "", "" };
    // The second record is empty and still becomes a line of four empty fields, so the number of
    // rows survives a save.
    contents.rows = { r, VarTextFile::Record {} };
    EXPECT_EQ(DsConfigSave::Outcome::Saved, save.save(chosen, contents, "/opt/TorvaneDS"));
    EXPECT_EQ("\"a\",\"\",\"\",\"\"\r\n\"\",\"\",\"\",\"\"\r\n", home.read("Global.csv"));
    EXPECT_TRUE(prompts.messages().isEmpty());

    // A file that appeared after the window found none is somebody else's: ask.
    QFile::remove(home.file("Global.csv"));
    // Loading while the file is gone puts the remembered state back to none; otherwise it would
    // still hold the bytes of the save above.
    save.load(chosen);
    home.write("Global.csv", "\"theirs\"\r\n");
    prompts.answer(Prompts::Answer::No);
    EXPECT_EQ(DsConfigSave::Outcome::Kept, save.save(chosen, contents, "/opt/TorvaneDS"));
    EXPECT_EQ("\"theirs\"\r\n", home.read("Global.csv"));
}

TEST_F(DsConfigSaveTest, ACommaIsRefusedBeforeTheServerIsTouched)
{
    home.write("Torvane.ini", "[Settings]\r\nGlobalDS=0\r\n");
    home.write("Global.csv", "\"before\"\r\n");
    const DsConfigChoice chosen = choice(true, Mode::Single, false);
    save.load(chosen);
    // The texts are counted from 1 in the message, so the comma in the second element is reported
    // as #2. The check precedes the stop, which is why no call at all is recorded.
    EXPECT_EQ(DsConfigSave::Outcome::Refused, save.save(chosen, single({ "a", "1,5", "", "" }), "/opt/TorvaneDS"));
    EXPECT_TRUE(server.calls.isEmpty()) << "the server keeps serving";
    EXPECT_EQ("SaveFile-V Text #2 holds a comma, which the file cannot keep (it separates the fields); nothing "
              "was saved.",
        prompts.lastMessage());
    EXPECT_EQ("\"before\"\r\n", home.read("Global.csv"));
    EXPECT_EQ("[Settings]\r\nGlobalDS=0\r\n", home.read("Torvane.ini"));
}

// Single-line mode keeps one record, a layout without the count keeps four fields: a save
// that would drop the rest asks first, and No leaves everything as it was.
TEST_F(DsConfigSaveTest, ASaveThatWouldDropRecordsOrFieldsAsksFirst)
{
    struct Case
    {
        const char *what;
        QByteArray file;
        Mode mode;
        bool count;
        const char *lost; // nullptr: no question
    } cases[] = {
        { "two records in single-line mode", "\"a\",\"b\",\"c\",\"d\"\r\n\"e\",\"f\",\"g\",\"h\"\r\n", Mode::Single,
            false, "1 record(s) after the first line (single-line mode keeps one)" },
        { "six fields without the count", "\"1\",\"7\",\"a\",\"b\",\"c\",\"d\"\r\n", Mode::Multiple, false,
            "the fields after the 4th on 1 line(s) (this layout keeps 4)" },
        { "six fields with the count", "\"1\",\"7\",\"a\",\"b\",\"c\",\"d\"\r\n", Mode::Multiple, true, nullptr },
        { "one record, empty fields after it", "\"a\",\"\",\"\",\"\",\"\"\r\n\r\n", Mode::Single, false, nullptr },
    };
    // A question is due only when something with content would be lost. The last case has a fifth
    // field and a second line, but both are empty, so it is saved without one, while the first
    // would lose the record e to h.
    for (const Case &c : cases) {
        home.write("P.csv", c.file);
        // The fixture lives through all the cases, so messages and calls left by the case before
        // would otherwise be taken for this one's.
        prompts.clear();
        server.calls.clear();
        const DsConfigChoice chosen = choice(false, c.mode, c.count);
        // The loaded contents go back unedited, so whatever would be dropped comes from the mode
        // and layout and not from an edit.
        const DsConfigFile::Contents shown = save.load(chosen);
        if (c.lost)
            prompts.answer(Prompts::Answer::No);
        const DsConfigSave::Outcome outcome = save.save(chosen, shown, "/opt/TorvaneDS");
        if (!c.lost) {
            EXPECT_EQ(DsConfigSave::Outcome::Saved, outcome) << c.what;
            continue;
        }
        // A No to this question gives Refused and not Kept: it ends the whole save before the
        // server is stopped, with no switches written either.
        EXPECT_EQ(DsConfigSave::Outcome::Refused, outcome) << c.what;
        EXPECT_EQ(QString("Saving P.csv in this mode and layout would drop %1.\r\n\r\nSave anyway?").arg(c.lost),
            prompts.lastMessage())
            << c.what;
        EXPECT_EQ(c.file, home.read("P.csv")) << c.what;
        EXPECT_TRUE(server.calls.isEmpty()) << c.what;
    }

    // Yes writes what the window shows.
    home.write("P.csv", cases[0].file);
    const DsConfigChoice chosen = choice(false, Mode::Single, false);
    const DsConfigFile::Contents shown = save.load(chosen);
    prompts.answer(Prompts::Answer::Yes);
    EXPECT_EQ(DsConfigSave::Outcome::Saved, save.save(chosen, shown, "/opt/TorvaneDS"));
    EXPECT_EQ("\"a\",\"b\",\"c\",\"d\"\r\n", home.read("P.csv"));
}

TEST_F(DsConfigSaveTest, AServerThatCannotBeStoppedGetsNothingWritten)
{
    home.write("Global.csv", "\"before\"\r\n");
    const DsConfigChoice chosen = choice(true, Mode::Single, false);
    save.load(chosen);
    // With stop() failing, the list ends at "stop": a restart would be wrong for a server that
    // never ended. The switches are withheld too, so Torvane.ini is not even created.
    server.stopResult = false;
    EXPECT_EQ(DsConfigSave::Outcome::NotStopped, save.save(chosen, single({ "new", "", "", "" }), "/opt/TorvaneDS"));
    EXPECT_EQ((QStringList { "stop" }), server.calls);
    EXPECT_EQ("\"before\"\r\n", home.read("Global.csv"));
    EXPECT_FALSE(home.exists("Torvane.ini"));
    EXPECT_TRUE(prompts.lastMessage().startsWith("The data server is still running, so nothing was saved"));
}

TEST_F(DsConfigSaveTest, AFailedWriteKeepsTheOldFileAndTheServerStillRestarts)
{
    // A folder where the file should be: it cannot be replaced.
    QDir().mkpath(home.file("P.csv"));
    const DsConfigChoice chosen = choice(false, Mode::Single, false);
    save.load(chosen);
    // The switches and the variable-text file are written independently: the outcome reports the
    // failed file, yet GlobalDS=0 is on disk and the server is brought back.
    EXPECT_EQ(DsConfigSave::Outcome::FileFailed, save.save(chosen, single({ "x", "", "", "" }), "/opt/TorvaneDS"));
    EXPECT_TRUE(prompts.lastMessage().startsWith("SaveFile-")) << prompts.lastMessage().toStdString();
    EXPECT_TRUE(QFileInfo(home.file("P.csv")).isDir());
    EXPECT_TRUE(home.read("Torvane.ini").contains("GlobalDS=0"));
    EXPECT_EQ((QStringList { "stop", "restart" }), server.calls);
}

TEST_F(DsConfigSaveTest, TheStartupEntryFollowsTheBox)
{
    DsConfigChoice chosen = choice(true, Mode::Single, false);
    chosen.startup = true;
    save.save(chosen, {}, "/opt/torvane/TorvaneDS");
    QFile f(entry());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The server started at log-in serves this installation folder.
    EXPECT_TRUE(
        f.readAll().contains("\nExec=env \"TORVANE_HOME=" + home.path().toUtf8() + "\" \"/opt/torvane/TorvaneDS\"\n"));
    f.close();
    // The box reads back as ticked while the entry exists and as unticked once a save has removed
    // it.
    EXPECT_TRUE(DsConfigSave::readChoice().startup);

    chosen.startup = false;
    save.save(chosen, {}, "/opt/torvane/TorvaneDS");
    EXPECT_FALSE(QFile::exists(entry()));
    EXPECT_FALSE(DsConfigSave::readChoice().startup);
    // Unticked with no entry there: no message.
    save.save(chosen, {}, "/opt/torvane/TorvaneDS");
    // This covers all three saves of the test: creating the entry, removing it, and finding
    // nothing to remove.
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(DsConfigSaveTest, JobsAndFileNames)
{
    for (const char *name : { "b.tjb", "A.TJB", "PART7.TJB", "C.JOB", "Global.csv" })
        home.write(name, "");
    // The extension matches in either case and the order ignores case, which puts b.tjb between
    // A.TJB and PART7.TJB. C.JOB is no text job and is left out.
    EXPECT_EQ((QStringList { "A.TJB", "b.tjb", "PART7.TJB" }), DsConfigSave::jobs());
    EXPECT_EQ(home.file("PART7.csv"), DsConfigSave::varFilePath(choice(false, Mode::Single, false, "PART7.TJB")));
    // The name is cut at its first dot, so x.y.TJB leads to x.csv and not to x.y.csv. With global
    // set, the next line shows, the job has no influence.
    EXPECT_EQ(home.file("x.csv"), DsConfigSave::varFilePath(choice(false, Mode::Single, false, "x.y.TJB")));
    EXPECT_EQ(home.file("Global.csv"), DsConfigSave::varFilePath(choice(true, Mode::Single, false, "PART7.TJB")));
    // No job to name a file: nothing is loaded, and Save writes the switches but no file.
    const DsConfigChoice none = choice(false, Mode::Single, false, "");
    EXPECT_EQ(QString(), DsConfigSave::varFilePath(none));
    // The missing job costs only the variable-text file; the server is still stopped and restarted
    // around the writing of the switches.
    save.save(none, single({ "x", "", "", "" }), "/opt/TorvaneDS");
    EXPECT_EQ("No text job is chosen, so no variable-text file was written.", prompts.lastMessage());
    EXPECT_TRUE(home.exists("Torvane.ini"));
    EXPECT_EQ((QStringList { "stop", "restart" }), server.calls);
}
