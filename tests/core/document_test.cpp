#include "core/document.h"

#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

// The smallest document a configuration editor would build: one value a line. A line "bad"
// stands for what the kind's reader cannot read, a value "overflow" for a field that does not
// fit, so the shared steps can be driven without a real format.
class LinesDocument : public Document
{
public:
    explicit LinesDocument(Prompts &prompts, DocumentKind kind = fillKind())
        : Document(prompts, std::move(kind))
    { }

    static DocumentKind fillKind()
    {
        DocumentKind kind = DocumentKind::of(FileKind::Fill);
        kind.saveQuestion = QStringLiteral("Do you want to save this fill?");
        return kind;
    }

    QStringList values;
    void edit(const QString &value)
    {
        values << value;
        setChanged(true);
    }

protected:
    void resetContent() override { values = QStringList { QStringLiteral("0") }; }
    Status readContent(const QByteArray &bytes) override
    {
        values.clear();
        for (const QString &line : QString::fromLatin1(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            if (line == QLatin1String("bad"))
                return Status::failure(QStringLiteral("Type mismatch"), ErrorKind::Format);
            values << line;
        }
        return {};
    }
    Result<QByteArray> writeContent() const override
    {
        if (values.contains(QStringLiteral("overflow")))
            return Result<QByteArray>::failure(QStringLiteral("Overflow"), ErrorKind::Refused);
        QByteArray out;
        for (const QString &v : values)
            out += v.toLatin1() + "\r\n";
        return out;
    }
};

class DocumentTest : public ::testing::Test
{
protected:
    TempHome home;
    ScriptedPrompts prompts;
    LinesDocument doc { prompts };
};

TEST_F(DocumentTest, NewDocumentHoldsTheDefaultsUnchanged)
{
    doc.edit("5");
    ASSERT_TRUE(doc.load(Document::newName()));
    EXPECT_TRUE(doc.isNew());
    EXPECT_EQ(QStringList { "0" }, doc.values);
    EXPECT_FALSE(doc.changed());
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(DocumentTest, LoadFindsABareNameWithoutRegardToCaseAndClearsTheFlag)
{
    home.write("a.fil", "1\r\n2\r\n");
    doc.setChanged(true);
    ASSERT_TRUE(doc.load("A.FIL"));
    EXPECT_EQ("A.FIL", doc.name());
    EXPECT_EQ(QStringList({ "1", "2" }), doc.values);
    EXPECT_FALSE(doc.changed());
}

TEST_F(DocumentTest, AFailedLoadSaysWhyAndKeepsWhatWasRead)
{
    home.write("B.FIL", "7\r\nbad\r\n9\r\n");
    const Status loaded = doc.load("B.FIL");
    EXPECT_FALSE(loaded);
    EXPECT_EQ(ErrorKind::Format, loaded.kind());
    EXPECT_EQ(QStringList { "Type mismatch" }, prompts.messages()) << "configuration readers say why alone";
    EXPECT_EQ(QStringList { "7" }, doc.values);
    EXPECT_FALSE(doc.changed());

    prompts.clear();
    EXPECT_EQ(ErrorKind::NotFound, doc.load("NONE.FIL").kind());
    EXPECT_EQ(QStringList { "File not found" }, prompts.messages());
    EXPECT_EQ(QStringList { "0" }, doc.values) << "nothing read: the defaults";
}

TEST_F(DocumentTest, SavingNewAsksANameAndKeepsOnlyItsFileName)
{
    doc.load(Document::newName());
    doc.edit("3");
    prompts.chooseFile(home.file("sub/MIX")); // browsed elsewhere; named files live at home
    ASSERT_TRUE(doc.save());
    ASSERT_EQ(1, prompts.shown().size());
    const Prompts::FileRequest &asked = prompts.shown().at(0).request;
    EXPECT_EQ("Fill Files|*.FIL|All Files|*.*", asked.filter);
    EXPECT_EQ("fil", asked.defaultExt);
    EXPECT_EQ("", asked.fileName) << "<NEW> proposes no name";
    EXPECT_EQ(home.path(), asked.folder);
    EXPECT_EQ("MIX.fil", doc.name()) << "the default extension is added to a name without one";
    EXPECT_EQ("0\r\n3\r\n", home.read("MIX.fil"));
    EXPECT_FALSE(doc.changed());
}

TEST_F(DocumentTest, SaveAsAlwaysAsksAndProposesTheName)
{
    home.write("ONE.FIL", "1\r\n");
    doc.load("ONE.FIL");
    prompts.chooseFile(home.file("TWO.FIL"));
    ASSERT_TRUE(doc.saveAs());
    EXPECT_EQ("ONE.FIL", prompts.shown().at(0).request.fileName);
    EXPECT_EQ("TWO.FIL", doc.name());
    EXPECT_EQ("1\r\n", home.read("TWO.FIL"));
}

// Every way a save can fail, and what each leaves behind: the edits, the changed flag, the
// old file whole, the name as it was, and at most one message.
TEST_F(DocumentTest, AFailedSaveKeepsEditsFlagAndFile)
{
    struct Case
    {
        const char *what;
        const char *saveAs;
        std::function<void(LinesDocument &)> spoil;
        ErrorKind kind;
        QStringList messages; // empty: the platform's wording, not checked
    };
    const Case cases[] = {
        { "a value that does not fit", "KEEP.FIL", [](LinesDocument &d) { d.edit("overflow"); }, ErrorKind::Refused,
            { "Overflow" } },
        { "a folder where the file should be", "blocked",
            [this](LinesDocument &) { QDir(home.path()).mkdir("blocked"); }, ErrorKind::Failed, {} },
    };
    for (const Case &c : cases) {
        home.write("KEEP.FIL", "1\r\n");
        doc.load("KEEP.FIL");
        doc.edit("2");
        c.spoil(doc);
        prompts.clear();
        const Status saved = doc.saveUnder(c.saveAs);
        EXPECT_FALSE(saved) << c.what;
        EXPECT_EQ(c.kind, saved.kind()) << c.what;
        EXPECT_TRUE(doc.changed()) << c.what;
        EXPECT_EQ("KEEP.FIL", doc.name()) << c.what;
        EXPECT_EQ("1\r\n", home.read("KEEP.FIL")) << c.what;
        EXPECT_EQ(1, prompts.messages().size()) << c.what;
        if (!c.messages.isEmpty())
            EXPECT_EQ(c.messages, prompts.messages()) << c.what;
        EXPECT_TRUE(doc.values.contains("2")) << c.what;
    }
}

// Root ignores permissions, but not the file-size limit: the write itself fails half-way.
TEST_F(DocumentTest, AWriteCutShortLeavesTheOldFileAndStopsTheDownload)
{
    home.write("BIG.FIL", "old\r\n");
    doc.load("BIG.FIL");
    for (int i = 0; i < 300; ++i)
        doc.edit("a value long enough to pass the file-size limit");

    // A download step: save, and send only what was saved.
    QStringList sent;
    auto download = [&] {
        const Status saved = doc.saveForSending();
        if (saved)
            sent << doc.name();
        return saved;
    };

    rlimit before {};
    getrlimit(RLIMIT_FSIZE, &before);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 1024;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    const Status result = download();
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(result);
    EXPECT_TRUE(sent.isEmpty()) << "a failed save sends nothing";
    EXPECT_TRUE(doc.changed());
    EXPECT_EQ("old\r\n", home.read("BIG.FIL"));
    EXPECT_EQ(1, prompts.messages().size());
    EXPECT_EQ(QStringList({ "BIG.FIL" }), QDir(home.path()).entryList(QDir::Files | QDir::NoDotAndDotDot))
        << "no half-written file is left beside it";

    ASSERT_TRUE(download());
    EXPECT_EQ(QStringList { "BIG.FIL" }, sent);
}

TEST_F(DocumentTest, DownloadOfNewStopsWhenTheNameIsCancelled)
{
    doc.load(Document::newName());
    doc.edit("1");
    const Status result = doc.saveForSending();
    EXPECT_EQ(ErrorKind::Cancelled, result.kind());
    EXPECT_TRUE(prompts.messages().isEmpty()) << "a cancelled name is no error to report";
    EXPECT_TRUE(doc.changed());
    EXPECT_TRUE(doc.isNew());
}

TEST_F(DocumentTest, SaveQuestionYesSavesNoDropsTheEdits)
{
    home.write("Q.FIL", "1\r\n");
    doc.load("Q.FIL");
    EXPECT_TRUE(doc.promptSaveChanges());
    EXPECT_TRUE(prompts.shown().isEmpty()) << "no edits, no question";

    doc.edit("2");
    prompts.answer(Prompts::Answer::No);
    EXPECT_TRUE(doc.promptSaveChanges());
    EXPECT_EQ(QStringList { "Do you want to save this fill?" }, prompts.messages());
    EXPECT_EQ(Prompts::Buttons::YesNo, prompts.shown().at(0).buttons);
    EXPECT_FALSE(doc.changed());
    EXPECT_EQ("1\r\n", home.read("Q.FIL"));

    doc.edit("3");
    prompts.answer(Prompts::Answer::Yes);
    EXPECT_TRUE(doc.promptSaveChanges());
    EXPECT_EQ("1\r\n2\r\n3\r\n", home.read("Q.FIL"));
    EXPECT_FALSE(doc.changed());
}

TEST_F(DocumentTest, ACopyIsWrittenWithoutTakingItsName)
{
    home.write("M.FIL", "4\r\n");
    doc.load("M.FIL");
    doc.edit("5");
    ASSERT_TRUE(QDir(home.path()).mkpath("Temp"));
    ASSERT_TRUE(doc.writeCopy(home.file("Temp/temp.fil")));
    EXPECT_EQ("4\r\n5\r\n", home.read("Temp/temp.fil"));
    EXPECT_EQ("M.FIL", doc.name());
    EXPECT_TRUE(doc.changed()) << "the scratch copy is not the operator's file";
}

TEST_F(DocumentTest, KindsThatKeepPathsKeepTheChosenPath)
{
    DocumentKind kind = DocumentKind::of(FileKind::Tools);
    kind.bareNames = false;
    kind.saveFailed = QStringLiteral("SaveFile-%2");
    LinesDocument tools(prompts, kind);
    tools.load(Document::newName());
    prompts.chooseFile(home.file("copies/mine"));
    ASSERT_TRUE(QDir(home.path()).mkpath("copies"));
    ASSERT_TRUE(tools.saveAs());
    EXPECT_EQ(home.file("copies/mine.tol"), tools.name());
    EXPECT_EQ("Tool Files|*.tol|All Files|*.*", prompts.shown().at(0).request.filter);
    EXPECT_EQ("0\r\n", home.read("copies/mine.tol"));
}

} // namespace
