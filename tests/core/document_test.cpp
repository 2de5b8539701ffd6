#include "core/document.h"
#include "core/recorddocument.h"

#include "support/filesizelimit.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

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
        contentChanged();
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
    doc.edit("3");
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

TEST_F(DocumentTest, SaveAsOverAFileTheDialogDidNotShowAsksFirst)
{
    // Browsed elsewhere, or typed in other letter case: the file written is the installation
    // folder's, which the save dialog never showed.
    const struct
    {
        const char *chosen;
        Prompts::Answer answer;
        bool replaced;
    } rows[] = {
        { "sub/MIX.FIL", Prompts::Answer::No, false },
        { "mix.fil", Prompts::Answer::No, false },
        { "sub/MIX.FIL", Prompts::Answer::Yes, true },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.chosen);
        home.write("MIX.FIL", "theirs\r\n");
        LinesDocument mine(prompts);
        mine.load(Document::newName());
        mine.edit("3");
        prompts.clear();
        prompts.chooseFile(home.file(row.chosen));
        prompts.answer(row.answer);
        EXPECT_EQ(row.replaced, mine.save().ok());
        ASSERT_EQ(2, prompts.shown().size());
        const ScriptedPrompts::Shown &asked = prompts.shown().at(1);
        EXPECT_EQ("MIX.FIL already exists. Do you want to replace it?", asked.text);
        EXPECT_EQ(Prompts::Answer::No, asked.defaultButton);
        EXPECT_EQ(Prompts::Answer::No, asked.escapeButton);
        EXPECT_EQ(row.replaced ? QByteArray("0\r\n3\r\n") : QByteArray("theirs\r\n"), home.read("MIX.FIL"));
        EXPECT_EQ(!row.replaced, mine.changed());
    }
    // Its own file, or one the dialog showed, asks nothing more.
    prompts.clear();
    prompts.chooseFile(home.file("MIX.FIL"));
    LinesDocument own(prompts);
    own.load("MIX.FIL");
    own.edit("4");
    ASSERT_TRUE(own.saveAs());
    EXPECT_EQ(1, prompts.shown().size());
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
        if (!c.messages.isEmpty()) {
            EXPECT_EQ(c.messages, prompts.messages()) << c.what;
        }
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

    Status result;
    {
        const FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.set());
        result = download();
    }

    EXPECT_FALSE(result);
    EXPECT_TRUE(sent.isEmpty()) << "a failed save sends nothing";
    EXPECT_TRUE(doc.changed());
    EXPECT_EQ("old\r\n", home.read("BIG.FIL"));
    EXPECT_EQ(1, prompts.messages().size());
    EXPECT_EQ(QStringList({ "BIG.FIL" }), QDir(home.path()).entryList(QDir::Files | QDir::NoDotAndDotDot))
        << "no half-written file is left beside it";

    // The next try asks where to save, offering the same name; the operator keeps it.
    prompts.chooseFile(home.file("BIG.FIL"));
    ASSERT_TRUE(download());
    EXPECT_EQ("BIG.FIL", prompts.shown().last().request.fileName);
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

// What each answer to the save question does to changed work about to be replaced or closed.
struct DiscardCase
{
    const char *name;
    std::optional<Prompts::Answer> answer; // nothing: no edits, no question
    const char *chosenName; // the save dialog's answer ("" cancels it), for a new document
    bool existing; // the document has a file, Q.FIL
    bool overflow; // the writer refuses the content
    bool goesOn;
    QByteArray onDisk; // Q.FIL afterwards ("" when it must not exist)
    bool changedAfter;
};

class MayDiscard : public DocumentTest, public ::testing::WithParamInterface<DiscardCase>
{
};

TEST_P(MayDiscard, AsksYesNoCancelAndKeepsTheEditsUnlessTheyAreSavedOrDropped)
{
    const DiscardCase &c = GetParam();
    if (c.existing)
        home.write("Q.FIL", "1\r\n");
    doc.load(c.existing ? QStringLiteral("Q.FIL") : Document::newName());
    if (c.answer) {
        doc.edit(c.overflow ? "overflow" : "2");
        prompts.answer(*c.answer);
    }
    if (!c.existing && QByteArray(c.chosenName).size())
        prompts.chooseFile(home.file(c.chosenName));
    const QStringList before = doc.values;

    EXPECT_EQ(c.goesOn, doc.mayDiscard());

    if (c.answer) {
        ASSERT_FALSE(prompts.shown().isEmpty());
        EXPECT_EQ("Do you want to save this fill?", prompts.shown().at(0).text);
        EXPECT_EQ(Prompts::Buttons::YesNoCancel, prompts.shown().at(0).buttons);
    } else {
        EXPECT_TRUE(prompts.shown().isEmpty()) << "no edits, no question";
    }
    EXPECT_EQ(before, doc.values) << "the content is never touched by the question";
    EXPECT_EQ(c.changedAfter, doc.changed()) << "No leaves the mark to what replaces the content";
    if (c.onDisk.isEmpty())
        EXPECT_FALSE(home.exists("Q.FIL"));
    else
        EXPECT_EQ(c.onDisk, home.read("Q.FIL"));
}

const DiscardCase discardCases[] = {
    { "NoEdits", std::nullopt, "", true, false, true, "1\r\n", false },
    { "YesSaves", Prompts::Answer::Yes, "", true, false, true, "1\r\n2\r\n", false },
    { "NoDropsNothingYet", Prompts::Answer::No, "", true, false, true, "1\r\n", true },
    { "CancelKeeps", Prompts::Answer::Cancel, "", true, false, false, "1\r\n", true },
    { "YesWithAFailedSaveKeeps", Prompts::Answer::Yes, "", true, true, false, "1\r\n", true },
    { "YesWithACancelledNameKeeps", Prompts::Answer::Yes, "", false, false, false, "", true },
    { "YesWithANameSavesThere", Prompts::Answer::Yes, "Q.FIL", false, false, true, "0\r\n2\r\n", false },
};

INSTANTIATE_TEST_SUITE_P(Document, MayDiscard, ::testing::ValuesIn(discardCases),
    [](const ::testing::TestParamInfo<DiscardCase> &info) { return std::string(info.param.name); });

TEST_F(DocumentTest, AfterAFailedLoadSaveAsksWhereToSave)
{
    home.write("BAD.FIL", "1\r\nbad\r\n");
    EXPECT_FALSE(doc.load("BAD.FIL"));
    EXPECT_TRUE(doc.needsName());
    doc.edit("2");
    prompts.clear();
    // The name dialog is cancelled: the file that failed to read is not written over.
    EXPECT_EQ(ErrorKind::Cancelled, doc.save().kind());
    EXPECT_EQ("1\r\nbad\r\n", home.read("BAD.FIL"));
    ASSERT_EQ(1, prompts.shown().size());
    EXPECT_EQ("save", prompts.shown().at(0).kind);
    EXPECT_TRUE(doc.changed());
    prompts.chooseFile(home.file("GOOD.FIL"));
    ASSERT_TRUE(doc.save());
    EXPECT_EQ("GOOD.FIL", doc.name());
    EXPECT_FALSE(doc.needsName());
}

TEST_F(DocumentTest, AfterAFailedWriteSaveAsksForAnotherName)
{
    home.write("M.FIL", "1\r\n");
    ASSERT_TRUE(doc.load("M.FIL"));
    // A folder now stands where the file was: every write there fails.
    ASSERT_TRUE(QFile::remove(home.file("M.FIL")));
    ASSERT_TRUE(QDir(home.path()).mkpath("M.FIL"));
    doc.edit("2");
    EXPECT_FALSE(doc.save());
    EXPECT_TRUE(doc.needsName());
    EXPECT_TRUE(doc.changed());
    prompts.clear();
    prompts.chooseFile(home.file("FREE.FIL"));
    ASSERT_TRUE(doc.save()) << prompts.messages().join("|").toStdString();
    EXPECT_EQ(1, prompts.shown().count()) << "the name dialog, not the same failure again";
    EXPECT_EQ("1\r\n2\r\n", home.read("FREE.FIL"));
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

// Mode bits a reader other than the owner would need.
constexpr QFileDevice::Permissions Others
    = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;

// Files of kinds that hold the operator password: every write, the name's save and a copy, is
// owner-only, also where it replaces a file that others could read.
class OwnerOnlyWrite : public ::testing::TestWithParam<const char *>
{
protected:
    TempHome home;
    ScriptedPrompts prompts;
};

TEST_P(OwnerOnlyWrite, EveryWriteIsOwnerOnlyAlsoOverAFileOthersCouldRead)
{
    DocumentKind kind = DocumentKind::of(FileKind::Security);
    kind.bareNames = false;
    kind.ownerOnly = true;
    LinesDocument doc(prompts, kind);
    doc.load(Document::newName());
    doc.edit("pw");
    const QString step = QString::fromLatin1(GetParam());
    const QString path = home.file("mine.sec");
    home.write("mine.sec", "old\r\n");
    ASSERT_TRUE(QFile::setPermissions(
        path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const Status written = step == QLatin1String("copy") ? doc.writeCopy(path) : doc.saveUnder(path);
    ASSERT_TRUE(written) << written.error().toStdString();
    EXPECT_EQ("0\r\npw\r\n", home.read("mine.sec"));
    EXPECT_EQ(QFileDevice::Permissions(), QFileInfo(path).permissions() & Others) << "mode 0600";
    QFile::remove(path);
    ASSERT_TRUE(step == QLatin1String("copy") ? doc.writeCopy(path) : doc.saveUnder(path));
    EXPECT_EQ(QFileDevice::Permissions(), QFileInfo(path).permissions() & Others) << "a new file: mode 0600";
}

INSTANTIATE_TEST_SUITE_P(Document, OwnerOnlyWrite, ::testing::Values("copy", "save"));

TEST_F(DocumentTest, AKindWhoseMissingFileChangesNothingKeepsWhatIsShown)
{
    DocumentKind kind = LinesDocument::fillKind();
    kind.missingChangesNothing = true;
    LinesDocument shown(prompts, kind);
    shown.edit("5");
    ASSERT_TRUE(shown.load(home.file("none.fil")));
    EXPECT_EQ(QStringList { "5" }, shown.values);
    EXPECT_TRUE(prompts.shown().isEmpty()) << "nothing to say";
    home.write("A.FIL", "bad\r\n");
    EXPECT_FALSE(shown.load("A.FIL")) << "a file that is there still reads as it is";
    EXPECT_EQ(QStringList { "Type mismatch" }, prompts.messages());
}

// A record document over a list of texts, one a line: what a configuration kind declares.
struct Record
{
    QStringList lines;
    bool operator==(const Record &) const = default;
};

RecordDocument<Record> recordDocument(Prompts &prompts)
{
    return RecordDocument<Record>(
        prompts, LinesDocument::fillKind(), Record { { QStringLiteral("0") } },
        [](const QByteArray &bytes, const Record &) {
            return Loaded<Record> {
                Record { QString::fromLatin1(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts) }, {}
            };
        },
        [](const Record &r) { return Result<QByteArray>(r.lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n"); });
}

// Every step on a record document against what its subscribers hear and the flag it leaves:
// an edit that changes the record is heard and marks it, one that leaves it as it was is
// neither, and the steps that make the record match its file again clear the flag.
TEST(RecordDocumentTest, SubscribersHearEveryChangeAndOnlyChanges)
{
    TempHome home;
    ScriptedPrompts prompts;
    home.write("A.FIL", "1\r\n2\r\n");
    RecordDocument<Record> doc = recordDocument(prompts);
    int heard = 0;
    doc.subscribe([&] { ++heard; });

    const struct
    {
        const char *step;
        std::function<void()> run;
        bool heard;
        bool changed;
    } steps[] = {
        { "load", [&] { doc.load(QStringLiteral("A.FIL")); }, true, false },
        { "same record",
            [&] {
                doc.setRecord(Record { { "1", "2" } });
            },
            false, false },
        { "edit writing back what is held", [&] { doc.edit([](Record &r) { r.lines[0] = QStringLiteral("1"); }); },
            false, false },
        { "insert", [&] { doc.edit([](Record &r) { r.lines.insert(1, QStringLiteral("9")); }); }, true, true },
        { "move", [&] { doc.edit([](Record &r) { r.lines.move(0, 2); }); }, true, true },
        { "save", [&] { doc.save(); }, true, false },
        { "delete", [&] { doc.edit([](Record &r) { r.lines.removeLast(); }); }, true, true },
        { "taken back whole", [&] { doc.setUnchanged(); }, true, false },
        { "replace the contents", [&] { doc.setRecord(Record { { "7" } }); }, true, true },
    };
    for (const auto &s : steps) {
        heard = 0;
        s.run();
        EXPECT_EQ(s.heard, heard > 0) << s.step;
        EXPECT_EQ(s.changed, doc.changed()) << s.step;
    }
    EXPECT_EQ("9\r\n2\r\n1\r\n", home.read("A.FIL")) << "the save wrote the moved lines";
    // What an edit returns comes back through the document.
    EXPECT_EQ(1, doc.edit([](Record &r) { return int(r.lines.size()); }));
}

} // namespace
