/*
 * Runs the editor of named files, which keeps a list of local files with a "<NEW>" entry on top,
 * against a simulated controller and a temporary home folder. Most behaviour is held in a table of
 * cases: files are laid out, both editors are opened, a step acts on one of them, and then the
 * commands, messages, list and selection are compared. The pressure editor serves the cases about
 * real files and transfers. The fill editor works on a plain text document whose writer can be
 * made to fail, for the cases about unsaved edits. Two separate tests cover a transfer started
 * during another and the loading of a selected name.
 */
#include "configtest.h"
#include "core/namedfileeditor.h"
#include "process/processdocuments.h"

#include <functional>

namespace {

// What a new profile looks like when saved: a first line of 60, five empty lines and two points.
const QByteArray NewPressure("60\r\n\r\n\r\n\r\n\r\n\r\n0,10\r\n60,10\r\n");

// A profile file in which only the first line varies, so a test can tell by maxTime or by the
// bytes which file it is looking at.
QByteArray profileBytes(const char *maxTime)
{
    return QByteArray(maxTime) + "\r\n\r\n\r\n\r\n\r\n\r\n1,2\r\n3,4\r\n";
}

// A document of one text whose writer refuses "fail", with the fill editor's declaration, so
// the save question and a failing writer can be shown on the shape itself.
using TextDocument = RecordDocument<QString>;
std::unique_ptr<TextDocument> textDocument(Prompts &prompts)
{
    return std::make_unique<TextDocument>(
        prompts, ConfigKinds::fill().documentKind(), QStringLiteral("fresh"),
        [](const QByteArray &bytes, const QString &) {
            return Loaded<QString> { QString::fromLatin1(bytes), {} };
        },
        [](const QString &text) {
            // Failure is switched on by the record itself: a test sets the text to "fail" and any
            // save from then on is refused.
            if (text == QLatin1String("fail"))
                return Result<QByteArray>::failure(QStringLiteral("The writer refused it"), ErrorKind::Refused);
            return Result<QByteArray>(text.toLatin1());
        });
}

class NamedEditor : public ConfigEditorTest
{
public:
    // The table's steps act on the fixture from outside it.
    using ConfigEditorTest::home;
    using ConfigEditorTest::listNames;
    using ConfigEditorTest::localFiles;
    using ConfigEditorTest::prompts;
    using ConfigEditorTest::screens;
    using ConfigEditorTest::silentFor;
    using ConfigEditorTest::sim;

    // As members are built in this order, each document exists before the editor that refers to it
    // and outlives it. Both editors work in the same home folder but list different extensions,
    // PRE here and FIL for the fills.
    std::unique_ptr<PressureDocument> pressure = ProcessDocuments::pressure(prompts);
    NamedFileEditor editor { ConfigKinds::pressure(), *pressure, link, screens, prompts };
    std::unique_ptr<TextDocument> text = textDocument(prompts);
    NamedFileEditor fills { ConfigKinds::fill(), *text, link, screens, prompts };
};

// One row of the table. Rows are filled in by position, so a new member in the middle would shift
// the values of the existing ones.
struct Case
{
    const char *name;
    // Local files and controller files before the step.
    QList<std::pair<QString, QByteArray>> local;
    QList<std::pair<QString, QByteArray>> controller;
    // Acts and gives the editor whose list is checked.
    std::function<NamedFileEditor *(NamedEditor &)> step;
    // What the controller received, the messages shown (each begins with its text), the list
    // and its selection after it.
    QStringList commands;
    // The number of messages must match exactly, but each text is compared only by its beginning,
    // since some go on with a path that changes from run to run.
    QStringList messages;
    QStringList entries;
    QString selected;
    // May be left out of a row; an empty function tests as false and is skipped.
    std::function<void(NamedEditor &)> check = {};
};

// The fixture already derives from GoogleTest's Test class, so the parameter comes in through the
// interface alone. TestWithParam would bring in a second Test base.
class CommonSteps : public NamedEditor, public ::testing::WithParamInterface<Case>
{
};

TEST_P(CommonSteps, RunAgainstTheSimulator)
{
    const Case &c = GetParam();
    // The local files must be in place before the editors open, because opening is what fills
    // their lists.
    for (const auto &[name, bytes] : c.local)
        home.write(name, bytes);
    for (const auto &[name, bytes] : c.controller)
        sim.putFile(name, bytes);
    editor.open();
    fills.open();
    NamedFileEditor *shown = c.step(*this);
    // Waits for a marker command to pass through the simulator, so that a command sent too many is
    // seen as well. The marker is then taken out of the history before it is compared.
    ASSERT_TRUE(sentinel());
    QStringList received = sim.history();
    received.removeAll(QString::fromLatin1(kSentinel));
    EXPECT_EQ(c.commands, received) << "the commands the controller received, in order";
    const QStringList messages = prompts.messages();
    // An ASSERT and not an EXPECT, because the loop below uses one index for both lists.
    ASSERT_EQ(c.messages.size(), messages.size()) << messages.join(" | ").toStdString();
    for (int i = 0; i < messages.size(); ++i)
        EXPECT_TRUE(messages[i].startsWith(c.messages[i])) << messages[i].toStdString();
    EXPECT_EQ(c.entries, shown->entries());
    EXPECT_EQ(c.selected, shown->selected());
    EXPECT_FALSE(screens.shown) << "the wait window is closed after every step";
    if (c.check)
        c.check(*this);
}

const QList<Case> cases = {
    { "ListingIgnoresCaseAndSorts",
        { { "b.pre", profileBytes("7") }, { "A.PRE", profileBytes("8") }, { "c.PrE", profileBytes("9") },
            { "note.txt", "x" }, { ".hidden.PRE", profileBytes("1") } },
        {}, [](NamedEditor &t) { return &t.editor; }, {}, {}, { "<NEW>", "A.PRE", "b.pre", "c.PrE" }, "<NEW>",
        [](NamedEditor &t) {
            // Two of the five files must be missing from the list: note.txt for its extension, and
            // .hidden.PRE although its extension fits. The others keep the spelling they have on
            // disk.
            EXPECT_EQ(PressureProfile::newProfile(), t.pressure->record()) << "\"<NEW>\" shows the new profile";
        } },
    { "NewSavedUnderAnotherExtensionStaysOnNew", {}, {},
        [](NamedEditor &t) {
            // The save itself succeeds, but the list holds only PRE files. There is no entry for
            // other.txt to move to, so the selection stays where it was.
            t.prompts.chooseFile(t.home.file("other.txt"));
            EXPECT_TRUE(t.editor.Save());
            return &t.editor;
        },
        {}, {}, { "<NEW>" }, "<NEW>",
        [](NamedEditor &t) { EXPECT_EQ(NewPressure, t.home.read("other.txt")) << "written all the same"; } },
    { "CancelledNameWritesAndSendsNothing", {}, {},
        [](NamedEditor &t) {
            // No file name has been scripted, so the name dialog counts as cancelled. An unnamed
            // record must be saved before it can be sent, and so the download ends here with no
            // command.
            EXPECT_EQ(ErrorKind::Cancelled, t.editor.DownloadConfigFile().kind());
            EXPECT_TRUE(t.localFiles().isEmpty());
            return &t.editor;
        },
        {}, {}, { "<NEW>" }, "<NEW>" },
    { "DownloadSavesThenSendsUnderTheName", {}, {},
        [](NamedEditor &t) {
            // The name has no extension. The editor adds PRE, and the same full name is then used
            // for the local file, the command and the list entry.
            t.prompts.chooseFile(t.home.file("new"));
            EXPECT_TRUE(t.editor.DownloadConfigFile());
            EXPECT_EQ(QStringList { "Downloading new.PRE" }, t.screens.waits);
            EXPECT_EQ(NewPressure, t.sim.file("new.PRE"));
            return &t.editor;
        },
        { "ZX9100DFILE new.PRE" }, { "Download Complete" }, { "<NEW>", "new.PRE" }, "new.PRE" },
    { "UploadOfThreeSelectsTheLast", { { "B.PRE", profileBytes("old") } },
        { { "A.PRE", profileBytes("1") }, { "B.PRE", profileBytes("2") }, { "C.PRE", profileBytes("3") } },
        [](NamedEditor &t) {
            // The star picks the whole list the controller sent. The files are fetched one after
            // another with a wait text for each, yet there is one closing message for them all.
            t.screens.picks.enqueue({ "*" });
            EXPECT_TRUE(t.editor.UploadConfigFiles());
            EXPECT_EQ((QStringList { "Uploading A.PRE", "Uploading B.PRE", "Uploading C.PRE" }), t.screens.waits);
            EXPECT_EQ(profileBytes("2"), t.home.read("B.PRE")) << "a fetched file replaces the local one";
            return &t.editor;
        },
        { "ZX9100FILES *.PRE", "ZX9100FILE A.PRE", "ZX9100FILE B.PRE", "ZX9100FILE C.PRE" }, { "Upload Complete" },
        { "<NEW>", "A.PRE", "B.PRE", "C.PRE" }, "C.PRE",
        [](NamedEditor &t) { EXPECT_EQ("3", t.pressure->record().maxTime) << "the last fetched file is shown"; } },
    { "PickerCancelledFetchesNothing", {}, { { "A.PRE", profileBytes("1") } },
        [](NamedEditor &t) {
            // Nothing is queued for the picker, which counts as a cancel. The request for the list
            // has gone out by then, so it is the one command in the history.
            EXPECT_EQ(ErrorKind::Cancelled, t.editor.UploadConfigFiles().kind());
            return &t.editor;
        },
        { "ZX9100FILES *.PRE" }, {}, { "<NEW>" }, "<NEW>" },
    { "FailedFetchKeepsTheLocalFileAndIsNamed", { { "BAD.PRE", profileBytes("mine") } },
        { { "A.PRE", profileBytes("1") }, { "BAD.PRE", profileBytes("2") } },
        [](NamedEditor &t) {
            // The simulator does not answer for this file, so its fetch times out after A.PRE has
            // arrived. The result is a failure even though one file came through, and the
            // selection goes to A.PRE, the last one that succeeded.
            t.silentFor("BAD.PRE");
            t.screens.picks.enqueue({ "*" });
            EXPECT_FALSE(t.editor.UploadConfigFiles());
            EXPECT_EQ(profileBytes("mine"), t.home.read("BAD.PRE")) << "a failed fetch never replaces it";
            return &t.editor;
        },
        { "ZX9100FILES *.PRE", "ZX9100FILE A.PRE", "ZX9100FILE BAD.PRE" },
        { "Timeout waiting for controller\r\n\r\n" + QString() /* path follows */,
            "Upload incomplete: 1 of 2 files failed\r\n\r\nBAD.PRE" },
        { "<NEW>", "A.PRE", "BAD.PRE" }, "A.PRE" },
    { "NamesThatAreNoPlainFileNamesAreRefused", {}, { { "ok.PRE", profileBytes("1") } },
        [](NamedEditor &t) {
            // The controller offers two names that contain a path. They must be turned down before
            // anything is requested, so the history shows a fetch for ok.PRE alone. They still
            // count as failures in the closing message, 2 of 3, and do not stop the file after
            // them.
            t.listNames({ "../x.PRE", "a/b.PRE", "ok.PRE" });
            t.screens.picks.enqueue({ "*" });
            EXPECT_FALSE(t.editor.UploadConfigFiles());
            // Where the first name would have led: one folder above the home folder.
            EXPECT_FALSE(QFileInfo::exists(QDir(t.home.path()).filePath("../x.PRE")));
            return &t.editor;
        },
        { "ZX9100FILES *.PRE", "ZX9100FILE ok.PRE" },
        { "Refused controller file name \"../x.PRE\": not a plain file name",
            "Refused controller file name \"a/b.PRE\": not a plain file name",
            "Upload incomplete: 2 of 3 files failed\r\n\r\n../x.PRE\r\na/b.PRE" },
        { "<NEW>", "ok.PRE" }, "ok.PRE" },
    { "PromptSaveChangesYesSaves", {}, {},
        [](NamedEditor &t) {
            // Setting the record marks the document as changed, without which there would be no
            // question. The record is still unnamed, so Yes leads on to the name dialog and a file
            // has to be scripted too.
            t.text->setRecord("edited");
            t.prompts.answer(Prompts::Answer::Yes);
            t.prompts.chooseFile(t.home.file("one.FIL"));
            t.fills.PromptSaveChanges();
            EXPECT_EQ("edited", t.home.read("one.FIL"));
            EXPECT_FALSE(t.text->changed());
            return &t.fills;
        },
        {}, { "Do you want to save this fill?" }, { "<NEW>", "one.FIL" }, "one.FIL" },
    { "PromptSaveChangesNoGoesOnWithoutSaving", {}, {},
        [](NamedEditor &t) {
            t.text->setRecord("edited");
            t.prompts.answer(Prompts::Answer::No);
            // True means that the caller may go on, not that anything was saved.
            EXPECT_TRUE(t.fills.PromptSaveChanges());
            EXPECT_EQ("edited", t.text->record());
            EXPECT_TRUE(t.text->changed()) << "the edits are still there until something replaces them";
            EXPECT_TRUE(t.localFiles().isEmpty());
            return &t.fills;
        },
        {}, { "Do you want to save this fill?" }, { "<NEW>" }, "<NEW>" },
    { "PromptSaveChangesCancelKeepsEverything", {}, {},
        [](NamedEditor &t) {
            t.text->setRecord("edited");
            t.prompts.answer(Prompts::Answer::Cancel);
            // False tells the caller to stop what it was about to do, which sets Cancel apart from
            // No.
            EXPECT_FALSE(t.fills.PromptSaveChanges());
            EXPECT_TRUE(t.text->changed());
            EXPECT_TRUE(t.localFiles().isEmpty());
            return &t.fills;
        },
        {}, { "Do you want to save this fill?" }, { "<NEW>" }, "<NEW>" },
    { "FailingWriterKeepsEditsAndBlocksTheDownload", { { "one.FIL", "stored" } }, {},
        [](NamedEditor &t) {
            // The name is found without regard to case, and the list keeps the spelling on disk.
            // As the record now has a name, the download can save without a dialog.
            EXPECT_TRUE(t.fills.select("ONE.fil"));
            t.text->setRecord("fail");
            EXPECT_FALSE(t.fills.DownloadConfigFile());
            EXPECT_EQ("fail", t.text->record()) << "no refresh over the operator's edits";
            EXPECT_TRUE(t.text->changed());
            EXPECT_EQ("stored", t.home.read("one.FIL"));
            // The save comes before the transfer, so a refused save must end the download before
            // any wait window opens.
            EXPECT_TRUE(t.screens.waits.isEmpty());
            return &t.fills;
        },
        {}, { "The writer refused it" }, { "<NEW>", "one.FIL" }, "one.FIL" },
};

INSTANTIATE_TEST_SUITE_P(NamedFileEditor, CommonSteps, ::testing::ValuesIn(cases),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// The callback runs while the download is still in progress, which lets the test make the second
// call from inside the first without a thread or a timer.
TEST_F(NamedEditor, ASecondTransferWhileOneRunsIsRefused)
{
    editor.open();
    QStringList seen;
    editor.busyChanged = [&](bool busy) {
        seen << (busy ? "busy" : "idle");
        // Only the first signal starts the second transfer. If that one were let through and
        // signalled busy itself, the size check would keep the callback from calling itself
        // without end.
        if (busy && seen.size() == 1) {
            // What a second click would do while the first download waits on the link.
            EXPECT_EQ(ErrorKind::Refused, editor.UploadConfigFiles().kind());
        }
    };
    prompts.chooseFile(home.file("x.PRE"));
    EXPECT_TRUE(editor.DownloadConfigFile());
    // The refused call must not signal at all. An extra idle from it would release the window
    // while the download is still running.
    EXPECT_EQ((QStringList { "busy", "idle" }), seen);
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(1, commands("ZX9100DFILE x.PRE"));
    EXPECT_EQ(0, commands("ZX9100FILES *.PRE"));
}

TEST_F(NamedEditor, OpeningOnANameFromOutsideLoadsIt)
{
    home.write("Job.PRE", profileBytes("42"));
    editor.open();
    // While this is set, select still finds and selects the entry but does not load it, so the
    // document keeps the 60 of the new profile.
    editor.bLoading = true;
    EXPECT_TRUE(editor.select("JOB.PRE"));
    EXPECT_EQ("60", pressure->record().maxTime) << "nothing loads while bLoading is set";
    editor.bLoading = false;
    // With the flag cleared, the click handler loads whatever is selected, and the 42 of the file
    // appears.
    editor.cmbFile_click();
    EXPECT_EQ("Job.PRE", editor.selected());
    EXPECT_EQ("42", pressure->record().maxTime);
    // An unknown name is reported by the result and leaves the earlier selection alone.
    EXPECT_FALSE(editor.select("missing.PRE"));
    EXPECT_EQ("Job.PRE", editor.selected());
}

} // namespace
