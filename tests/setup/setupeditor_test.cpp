/*
 * Drives the setup window's editor against a simulated controller and checks what the user is
 * asked, what reaches DEFAULT.SET and what the record holds afterwards. A download first judges
 * the resolution, then asks about overwriting, then writes a scratch copy and sends it, and a
 * failure or cancel at one step must keep the later ones from happening. An upload goes the other
 * way and ends with a completion message and perhaps a version warning. Expected bytes come from
 * one canonical file, changed line by line where a test needs it.
 */
#include "setup/setupeditor.h"

#include "core/installfolder.h"
#include "core/tempfolder.h"
#include "core/transfers.h"
#include "support/fakescreens.h"
#include "support/qtprinters.h"
#include "support/simulatedcontroller.h"
#include "support/testpaths.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

namespace {

QByteArray canonical()
{
    QFile file(TestPaths::data("/setup/canonical.set"));
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function returns
    // bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QByteArray withLine(const QByteArray &bytes, int number, const QByteArray &text)
{
    // Line numbers count from 1 and the line must exist. The split removes only the line feed, so
    // the new text needs its own carriage return to keep the file's line ends.
    QList<QByteArray> lines = bytes.split('\n');
    lines[number - 1] = text + '\r';
    return lines.join('\n');
}

// The wait texts under the name these tests give them.
class RecordingScreens : public FakeScreens
{
public:
    const QStringList &shown = waits;
};

const QString Resolution = QStringLiteral("ucAdvanced1.g_txtSettings(0)");
const QString Overwrite = SetupChecks::overwriteQuestionText();

class SetupEditorTest : public SimulatedController
{
protected:
    void SetUp() override
    {
        use(Carrier::Tcp);
        Temp::ensure();
        link.setWaitWindow(&screens);
    }

    // A record that writes the canonical file.
    SetupRecord canonicalRecord() { return SetupFile::read(canonical(), SetupRecord::initial()).value; }

    // The editor is built from the screens, so they have to be declared first.
    RecordingScreens screens;
    SetupEditor editor { prompts, link, screens };
};

TEST(SetupChecks, VersionTable)
{
    // The version is the second piece between colons, and a number above 4.0 warns: "V:4.5:2024"
    // gives 4.5 and warns, "V:4.0" does not. Blanks around the number do not matter, and a text
    // that is no number stays silent.
    const struct
    {
        const char *version;
        bool warns;
    } cases[] = {
        { "V:3.9", false },
        { "V:4.0", false },
        { "V:4.01", true },
        { "V:4.5:2024", true },
        { "4.01", false }, // no second piece
        { "", false },
        { "V::4.01", false }, // an empty second piece ends the pieces
        { "V:abc", false },
        { "V: 5 ", true },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.warns, SetupChecks::versionWarns(QString::fromLatin1(c.version))) << c.version;
}

TEST(SetupChecks, UnitCaptions)
{
    const SetupChecks::UnitCaptions in = SetupChecks::unitCaptions(QStringLiteral("in"));
    EXPECT_EQ(QStringList({ "in", "in/second", "pixels/in", "steps/in", "pulses/in", "Low (in/sec)", "High (in/sec)",
                  "Acceleration (in/sec/sec)" }),
        QStringList({ in.dist, in.speed, in.pixels, in.steps, in.pulses, in.low, in.high, in.accel }));
    // With no unit the fixed parts remain, so "/second" stands without anything before it.
    const SetupChecks::UnitCaptions none = SetupChecks::unitCaptions(QString());
    EXPECT_EQ(QStringList({ "", "/second", "Low (/sec)" }), QStringList({ none.dist, none.speed, none.low }));
}

TEST_F(SetupEditorTest, ResolutionQuestionTable)
{
    // Cancel at the first question: whether it was asked shows in what was shown.
    const struct
    {
        const char *resolution;
        // The change lies between 0.4 and 0.6, and a negative value such as -0.5 asks too. An
        // empty text counts as zero here, unlike the single blank in the next test.
        bool asks;
    } cases[] = { { "", true }, { "0", true }, { "0.4", true }, { "-0.5", true }, { "0.6", false }, { "2000", false },
        { " 7 ", false } };
    for (const auto &c : cases) {
        prompts.clear();
        ASSERT_TRUE(editor.setField(Resolution, QString::fromLatin1(c.resolution)));
        prompts.answer(Prompts::Answer::Cancel);
        EXPECT_FALSE(editor.Download()) << c.resolution;
        // One entry proves that the cancel ended the download at once. A second entry would mean
        // that the overwrite question followed a cancelled resolution question.
        ASSERT_EQ(1, prompts.shown().size()) << c.resolution;
        EXPECT_EQ(c.asks ? SetupChecks::resolutionQuestionText() : Overwrite, prompts.shown()[0].text) << c.resolution;
        // The two titles differ only in case, which tells the questions apart as well as their
        // text does.
        EXPECT_EQ(c.asks ? QStringLiteral("WARNING !!!") : QStringLiteral("Warning !!!"), prompts.shown()[0].title);
        EXPECT_EQ(Prompts::Buttons::OkCancel, prompts.shown()[0].buttons);
    }
    EXPECT_FALSE(home.exists(QStringLiteral("Temp/temp.set")));
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(0, commands(SetupChecks::DownloadCommand));
}

TEST_F(SetupEditorTest, ResolutionThatIsNoNumberStopsTheDownload)
{
    // 40000 is a number but still too large to be taken, so it is reported just as "abc" is.
    for (const char *bad : { "abc", "40000", " " }) {
        prompts.clear();
        ASSERT_TRUE(editor.setField(Resolution, QString::fromLatin1(bad)));
        EXPECT_FALSE(editor.Download());
        // The single message is the error, so the overwrite question was not reached.
        ASSERT_EQ(1, prompts.messages().size()) << bad;
        EXPECT_TRUE(prompts.lastMessage().startsWith(QStringLiteral("Download-")))
            << prompts.lastMessage().toStdString();
    }
    EXPECT_FALSE(home.exists(QStringLiteral("Temp/temp.set")));
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(0, commands(SetupChecks::DownloadCommand));
}

TEST_F(SetupEditorTest, CancelAtTheSecondQuestionSendsNothing)
{
    ASSERT_TRUE(editor.setField(Resolution, QStringLiteral("0")));
    // Answers are used in the order they are queued: Ok goes to the resolution question, Cancel to
    // the overwrite question.
    prompts.answer(Prompts::Answer::Ok);
    prompts.answer(Prompts::Answer::Cancel);
    EXPECT_FALSE(editor.Download());
    EXPECT_EQ(QStringList({ SetupChecks::resolutionQuestionText(), Overwrite }), prompts.messages());
    EXPECT_FALSE(home.exists(QStringLiteral("Temp/temp.set")));
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(0, commands(SetupChecks::DownloadCommand));
}

TEST_F(SetupEditorTest, DownloadSendsTheSetupToTheController)
{
    ASSERT_TRUE(editor.LoadFile(TestPaths::data("/setup/canonical.set")));
    // A resolution of 2000 avoids the first question, which leaves the overwrite question and the
    // completion as the only messages.
    ASSERT_TRUE(editor.setField(Resolution, QStringLiteral("2000")));
    ASSERT_TRUE(editor.setField(QStringLiteral("txtProbeTolerance"), QStringLiteral("0.125")));
    ASSERT_TRUE(editor.Download());
    EXPECT_EQ(QStringList({ Overwrite, QStringLiteral("Download Complete") }), prompts.messages());
    // The whole file is compared, so a field that changed without being edited would show up too.
    const QByteArray expected = withLine(withLine(canonical(), 1, "2000"), SetupFile::ProbeToleranceLine, "0.125");
    EXPECT_EQ(expected, sim.file(QStringLiteral("DEFAULT.SET"))) << "the controller holds the edited setup";
    EXPECT_EQ(1, commands(SetupChecks::DownloadCommand));
    EXPECT_EQ(QStringList(), screens.shown) << "no wait window during a download";
}

TEST_F(SetupEditorTest, ScratchCopyThatCannotBeWrittenStopsTheDownload)
{
    // A folder where the scratch copy goes: the write fails, and the copy an earlier download
    // might have left must not be sent in its place.
    ASSERT_TRUE(QDir().mkpath(SetupEditor::scratchPath()));
    ASSERT_TRUE(editor.setField(Resolution, QStringLiteral("2000")));
    EXPECT_FALSE(editor.Download());
    // The overwrite question comes first and the failed save second. No completion message may
    // follow.
    ASSERT_EQ(2, prompts.messages().size());
    EXPECT_TRUE(prompts.lastMessage().startsWith(QStringLiteral("SaveFile-"))) << prompts.lastMessage().toStdString();
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(0, commands(SetupChecks::DownloadCommand));
}

TEST_F(SetupEditorTest, UploadLoadsTheControllersSetup)
{
    // The file must be on the controller before the upload asks for it.
    sim.putFile(QStringLiteral("DEFAULT.SET"), canonical());
    editor.Open(); // cancelled: nothing changes
    ASSERT_TRUE(editor.Upload());
    EXPECT_EQ(canonicalRecord(), editor.record());
    EXPECT_EQ(QStringLiteral("Upload Complete"), prompts.lastMessage());
    EXPECT_EQ(QStringLiteral("Setup - Default"), editor.caption());
    EXPECT_EQ(QStringList({ QStringLiteral("Uploading Setup") }), screens.shown);
    EXPECT_GE(screens.closed, 1);
    EXPECT_EQ(1, commands(SetupChecks::UploadCommand));
}

TEST_F(SetupEditorTest, UploadWhileTheWindowLoadsShowsNoCompletion)
{
    sim.putFile(QStringLiteral("DEFAULT.SET"), canonical());
    // The argument suppresses the completion message, but the record is loaded as in a plain
    // upload.
    ASSERT_TRUE(editor.Upload(true));
    EXPECT_EQ(canonicalRecord(), editor.record());
    EXPECT_EQ(QStringList(), prompts.messages());
}

TEST_F(SetupEditorTest, VersionWarningFollowsAnUpload)
{
    sim.putFile(QStringLiteral("DEFAULT.SET"), withLine(canonical(), 187, "V:4.01"));
    ASSERT_TRUE(editor.Upload());
    EXPECT_EQ(
        QStringList({ QStringLiteral("Upload Complete"), SetupChecks::versionWarningText() }), prompts.messages());
}

TEST_F(SetupEditorTest, SetupThatCannotBeReadIsNoCompletedUpload)
{
    sim.putFile(QStringLiteral("DEFAULT.SET"), withLine(withLine(canonical(), 187, "V:4.01"), 21, "yes"));
    EXPECT_FALSE(editor.Upload());
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_TRUE(prompts.lastMessage().startsWith(QStringLiteral("LoadFile-"))) << prompts.lastMessage().toStdString();
    // Lines 1 to 20 stay loaded.
    EXPECT_EQ(canonicalRecord().text(Resolution), editor.record().text(Resolution));
    EXPECT_EQ(canonicalRecord().text(QStringLiteral("ucCommands1.g_txtCommand(5)")),
        editor.record().text(QStringLiteral("ucCommands1.g_txtCommand(5)")));
}

TEST_F(SetupEditorTest, ParkTimeTable)
{
    const struct
    {
        const char *typed;
        // 60.5 is kept and 60.6 is not, so the limit is slightly above 60. Text that is no number
        // and negative values are left alone.
        const char *kept;
    } cases[] = { { "60", "60" }, { "60.5", "60.5" }, { "61", "" }, { "60.6", "" }, { "123456", "" }, { "abc", "abc" },
        { "-5", "-5" }, { "", "" } };
    int changes = 0;
    editor.setRecordChanged([&] { ++changes; });
    for (const auto &c : cases) {
        prompts.clear();
        // Setting the field must not count towards the next case, so the counter starts again for
        // each one.
        changes = 0;
        // Succeeds even when the value is then emptied: the check clears the box and does not
        // refuse the call.
        ASSERT_TRUE(editor.setField(QStringLiteral("txtParkTime"), QString::fromLatin1(c.typed)));
        EXPECT_EQ(QString::fromLatin1(c.kept), editor.record().text(QStringLiteral("txtParkTime"))) << c.typed;
        // A value was refused exactly when the kept text differs from the typed one. The empty
        // text equals itself, so it gives no message and no change.
        const bool refused = QByteArray(c.typed) != QByteArray(c.kept);
        EXPECT_EQ(refused ? QStringList({ SetupFile::ParkTimeMessage }) : QStringList(), prompts.messages()) << c.typed;
        EXPECT_EQ(refused ? 1 : 0, changes) << "the window shows the emptied box: " << c.typed;
    }
}

TEST_F(SetupEditorTest, ParkTimeFromAFileIsCheckedAndTheReadGoesOn)
{
    const QString path = home.file(QStringLiteral("park.set"));
    home.write(QStringLiteral("park.set"), withLine(canonical(), 393, "90"));
    ASSERT_TRUE(editor.LoadFile(path));
    EXPECT_EQ(QStringList({ SetupFile::ParkTimeMessage }), prompts.messages());
    EXPECT_EQ(QString(), editor.record().text(QStringLiteral("txtParkTime")));
    // This field comes from the last line, 606, so having its value shows that the read went on to
    // the end.
    EXPECT_EQ(
        canonicalRecord().text(QStringLiteral("txtNagMessage")), editor.record().text(QStringLiteral("txtNagMessage")));
}

TEST_F(SetupEditorTest, OpenAndSaveSetTheCaptionEvenWhenTheFileStepFails)
{
    const QString saved = home.file(QStringLiteral("copy.set"));
    ASSERT_TRUE(editor.LoadFile(TestPaths::data("/setup/canonical.set")));
    prompts.chooseFile(saved);
    editor.Save();
    EXPECT_EQ(QStringLiteral("Setup - ") + saved, editor.caption());
    EXPECT_EQ(canonical(), home.read(QStringLiteral("copy.set")));
    ASSERT_FALSE(prompts.shown().isEmpty());
    // The file dialog is still the last prompt, so a save that works shows no message after it.
    const Prompts::FileRequest request = prompts.shown().last().request;
    EXPECT_EQ(QStringLiteral("Setup Files|*.set|All Files|*.*"), request.filter);
    EXPECT_EQ(QStringLiteral("set"), request.defaultExt);

    const QString missing = home.file(QStringLiteral("missing.set"));
    prompts.chooseFile(missing);
    editor.Open();
    // The caption takes the chosen name although the load failed and nothing was read from that
    // file.
    EXPECT_EQ(QStringLiteral("Setup - ") + missing, editor.caption());
    EXPECT_TRUE(prompts.lastMessage().startsWith(QStringLiteral("LoadFile-")));
}

} // namespace
