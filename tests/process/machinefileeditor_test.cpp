/*
 * Runs the editor of a single machine table against a simulated controller and a temporary home
 * folder, with scripted answers in place of dialogs. A fetch brings the controller's file into a
 * scratch copy under Temp and from there into the document; a download writes the document to the
 * scratch copy and then sends it. The tests compare the document, the files on both sides, the
 * commands received and the messages shown. Most of them concern failures: what must stay
 * untouched when a fetch, a read or a write goes wrong.
 */
#include "configtest.h"
#include "core/machinefileeditor.h"
#include "process/processdocuments.h"

namespace {

const QByteArray CapBytes("Cap A,5,0.5,0.1,3,100\r\nCap B,7,1,0.2,4,90\r\n");

class MachineEditor : public ConfigEditorTest
{
protected:
    QByteArray scratch(const QString &name) const { return home.read(QStringLiteral("Temp/") + name); }

    // Members are built in the order they are declared and destroyed in reverse, so a document
    // must stand above the editor that is given a reference to it.
    std::unique_ptr<TableDocument> caps = ProcessDocuments::caps(prompts);
    MachineFileEditor capEditor { ConfigKinds::caps(), *caps, link, screens, prompts };
    std::unique_ptr<TableDocument> pumps = ProcessDocuments::pumps(prompts);
    MachineFileEditor pumpEditor { ConfigKinds::pumps(), *pumps, link, screens, prompts };
};

TEST_F(MachineEditor, OpeningFetchesTheTableQuietly)
{
    sim.putFile("Default.cap", CapBytes);
    EXPECT_TRUE(capEditor.open());
    // The history is compared whole, so this also shows that opening sends nothing besides the one
    // request.
    EXPECT_EQ(QStringList { "ZX9100FILE Default.cap" }, sim.history());
    EXPECT_EQ(QStringList { "Uploading Caps" }, screens.waits);
    EXPECT_FALSE(screens.shown);
    EXPECT_TRUE(prompts.messages().isEmpty()) << "no \"Upload Complete\" while the window opens";
    ASSERT_EQ(2, caps->rowCount());
    EXPECT_EQ("Cap B", caps->cell(1, 0));
    EXPECT_EQ("Cap", capEditor.caption()) << "the cap editor's caption never names a source";

    EXPECT_TRUE(capEditor.UploadMachineFile());
    EXPECT_EQ(QStringList { "Upload Complete" }, prompts.messages()) << "but the button's upload says so";
}

TEST_F(MachineEditor, AFailedFetchOnOpeningShowsAnEmptyTableNotAStaleCopy)
{
    // A readable copy from an earlier session lies ready, so an editor that fell back on it would
    // show two rows instead of none.
    home.write("Temp/temp.cap", CapBytes);
    silentFor("Default.cap");
    EXPECT_FALSE(capEditor.open());
    EXPECT_TRUE(caps->rows().isEmpty());
    EXPECT_EQ(CapBytes, scratch("temp.cap")) << "the link replaces the copy only on success";
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_TRUE(prompts.messages()[0].startsWith("Timeout waiting for controller"));
}

TEST_F(MachineEditor, AFailedFetchLaterKeepsTheFieldsAndTheLocalTable)
{
    // The local table is enough to open on. Nothing has been put on the simulator, and its history
    // must stay empty.
    home.write("Default.pmp", "P1,cc,2500\r\n");
    EXPECT_TRUE(pumpEditor.open());
    EXPECT_TRUE(sim.history().isEmpty()) << "the pump editor opens on the local table";
    ASSERT_EQ(1, pumps->rowCount());
    // An edit that is not saved: the document now says 10 while the file still says 2500. The
    // failed fetch below must leave both as they are.
    pumps->setCell(0, 2, "10");
    silentFor("Default.pmp");
    EXPECT_FALSE(pumpEditor.UploadMachineFile());
    EXPECT_EQ("10", pumps->cell(0, 2));
    EXPECT_EQ("P1,cc,2500\r\n", home.read("Default.pmp"));
}

TEST_F(MachineEditor, DownloadWritesTheCopyAndSendsIt)
{
    sim.putFile("Default.cap", CapBytes);
    ASSERT_TRUE(capEditor.open());
    caps->setCell(0, 1, "9");
    EXPECT_TRUE(capEditor.DownloadMachineFile());
    const QByteArray sent("Cap A,9,0.5,0.1,3,100\r\nCap B,7,1,0.2,4,90\r\n");
    // The scratch copy and the controller's file must hold the same bytes, with only the edited 5
    // turned into 9.
    EXPECT_EQ(sent, scratch("temp.cap"));
    EXPECT_EQ(sent, sim.file("Default.cap"));
    EXPECT_EQ((QStringList { "ZX9100FILE Default.cap", "ZX9100DFILE Default.cap" }), sim.history());
    EXPECT_EQ(QStringList { "Download Complete" }, prompts.messages());
}

TEST_F(MachineEditor, ACommaInAFieldStopsTheDownloadWithAMessage)
{
    sim.putFile("Default.cap", CapBytes);
    ASSERT_TRUE(capEditor.open());
    // The comma separates the fields of a record, so this name would read back as two fields and
    // shift the rest of the line by one.
    caps->setCell(0, 0, "Cap, A");
    EXPECT_FALSE(capEditor.DownloadMachineFile());
    // The sentinel is a command of its own that passes through the simulator. Once it has arrived,
    // a count of zero means the download was not sent, not that it is still on its way.
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(0, commands("ZX9100DFILE Default.cap"));
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_FALSE(prompts.messages()[0].contains("Complete"));
    EXPECT_EQ(CapBytes, scratch("temp.cap")) << "the scratch copy is not touched";
}

TEST_F(MachineEditor, ATableThatFailedToReadIsSavedOverOnlyWhenTheOperatorSaysSo)
{
    // The second record's 99999 is out of range and stops the read. The third is good but lies
    // behind it, so only P1 reaches the document.
    const QByteArray bad("P1,cc,2500\r\nP2,cc,99999\r\nP3,cc,1\r\n");
    home.write("Default.pmp", bad);
    EXPECT_FALSE(pumpEditor.open());
    ASSERT_EQ(1, pumps->rowCount()) << "the records before the bad line";

    prompts.answer(Prompts::Answer::No);
    EXPECT_FALSE(pumpEditor.saveToLocalCopy());
    EXPECT_EQ(bad, home.read("Default.pmp"));
    // A download would replace the controller's table with the shortened one, so it asks the same
    // question, and each attempt needs its own answer.
    prompts.answer(Prompts::Answer::No);
    EXPECT_FALSE(pumpEditor.DownloadMachineFile());
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(0, commands("ZX9100DFILE Default.pmp"));

    prompts.answer(Prompts::Answer::Yes);
    EXPECT_TRUE(pumpEditor.saveToLocalCopy());
    // Saying yes really does lose P2 and P3, which is what the question protects against.
    EXPECT_EQ("P1,cc,2500\r\n", home.read("Default.pmp"));
}

TEST_F(MachineEditor, CaptionNamesTheSourceWhereTheKindSaysSo)
{
    using Text = RecordDocument<QString>;
    // Reader and writer pass the text through unchanged, so the record can be compared directly
    // with a file's content.
    Text tools(
        prompts, ConfigKinds::tools().documentKind(), QString(),
        [](const QByteArray &b, const QString &) {
            return Loaded<QString> { QString::fromLatin1(b), {} };
        },
        [](const QString &t) { return Result<QByteArray>(t.toLatin1()); });
    MachineFileEditor editor(ConfigKinds::tools(), tools, link, screens, prompts);
    sim.putFile("DEFAULT.TOL", "tools\r\n");
    ASSERT_TRUE(editor.open());
    EXPECT_EQ("Tool Setup - Default", editor.caption());
    home.write("mine.tol", "mine");
    // Scripts the answer of the file dialog that the next call opens.
    prompts.chooseFile(home.file("mine.tol"));
    ASSERT_TRUE(editor.openLocalCopy());
    EXPECT_EQ("mine", tools.record());
    // A local file is named by its full path, while the table fetched from the controller was
    // named just Default.
    EXPECT_EQ("Tool Setup - " + home.file("mine.tol"), editor.caption());
    prompts.chooseFile(home.file("copy"));
    ASSERT_TRUE(editor.saveLocalCopy());
    EXPECT_EQ("mine", home.read("copy.tol")) << "the default extension is added";
    EXPECT_EQ("Tool Setup - " + home.file("copy.tol"), editor.caption());
}

} // namespace
