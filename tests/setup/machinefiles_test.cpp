// The setup family's machine files on the shared editor shape, against the simulator: a
// controller that holds no tool table or access file says so, and every copy of a file that
// carries the operator password, saved or fetched, is readable by its owner alone.
#include "core/installfolder.h"
#include "core/machinefileeditor.h"
#include "core/recorddocument.h"
#include "core/tempfolder.h"
#include "setup/scheduleeditor.h"
#include "setup/securityeditor.h"
#include "setup/tooleditor.h"
#include "support/fakescreens.h"
#include "support/simulatedcontroller.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

class MachineFiles : public SimulatedController
{
public:
    // For the rows' steps.
    using SimulatedController::link;
    using SimulatedController::prompts;

protected:
    void SetUp() override
    {
        use(Carrier::Tcp);
        Temp::ensure();
        link.setWaitWindow(&screens);
    }
    FakeScreens screens;
};

// What an Upload did to the editor: its outcome and a field set before it.
struct MachineOutcome
{
    Status status;
    QString marker;
};

struct MissingRow
{
    const char *name;
    const char *said;
    std::function<MachineOutcome(MachineFiles &, FakeScreens &, bool formLoading)> upload;
};

void PrintTo(const MissingRow &row, std::ostream *out)
{
    *out << row.name;
}

class ControllerWithoutTheFile : public MachineFiles, public ::testing::WithParamInterface<MissingRow>
{
};

// The simulator answers a file it does not hold with an empty reply: the link says so, and the
// editor keeps what it shows rather than reading an empty copy as a broken table.
TEST_P(ControllerWithoutTheFile, SaysSoAndKeepsWhatIsShown)
{
    for (const bool formLoading : { true, false }) {
        prompts.clear();
        const MachineOutcome outcome = GetParam().upload(*this, screens, formLoading);
        EXPECT_EQ(ErrorKind::Link, outcome.status.kind()) << formLoading;
        ASSERT_EQ(1, prompts.messages().size()) << prompts.messages().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(prompts.lastMessage().contains(QString::fromLatin1(GetParam().said)))
            << prompts.lastMessage().toStdString();
        EXPECT_EQ(QStringLiteral("kept"), outcome.marker);
        EXPECT_FALSE(screens.shown) << "the wait window is closed";
    }
}

INSTANTIATE_TEST_SUITE_P(SetupFamily, ControllerWithoutTheFile,
    ::testing::Values(MissingRow { "Tools", "The controller does not hold the file DEFAULT.TOL",
                          [](MachineFiles &f, FakeScreens &screens, bool formLoading) {
                              ToolTable table;
                              table[0][ToolFile::Name] = QStringLiteral("kept");
                              ToolEditor editor(f.prompts, f.link, screens, table);
                              const Status status = editor.Upload(formLoading);
                              return MachineOutcome { status, editor.cell(1, 1) };
                          } },
        MissingRow { "Security", "The controller does not hold the file DEFAULT.SEC",
            [](MachineFiles &f, FakeScreens &screens, bool formLoading) {
                SecurityEditor editor(f.prompts, f.link, screens);
                editor.edit([&](auto &r) { r.JobName = QStringLiteral("kept"); });
                const Status status = editor.Upload(formLoading);
                return MachineOutcome { status, editor.record().JobName };
            } }),
    [](const ::testing::TestParamInfo<MissingRow> &info) { return std::string(info.param.name); });

struct ShortRow
{
    const char *name;
    const char *controllerFile;
    QByteArray shortFile; // a copy that stops before its end
    const char *downloadCommand;
    // Upload, then Download with the editor's own questions answered Ok and Enter pressed at
    // the question about the table.
    std::function<void(MachineFiles &, FakeScreens &)> uploadThenDownload;
};

void PrintTo(const ShortRow &row, std::ostream *out)
{
    *out << row.name;
}

class TableNotReadWhole : public MachineFiles, public ::testing::WithParamInterface<ShortRow>
{
};

// A table shown only as far as its copy read must not go back to the controller over the whole
// one without a question: the defaults shown for the rest would replace what it holds.
TEST_P(TableNotReadWhole, IsNotSentBackUnlessTheOperatorSaysSo)
{
    sim.putFile(QString::fromLatin1(GetParam().controllerFile), GetParam().shortFile);
    GetParam().uploadThenDownload(*this, screens);
    EXPECT_FALSE(prompts.messages().contains(QStringLiteral("Upload Complete")));
    EXPECT_FALSE(prompts.messages().contains(QStringLiteral("Download Complete")));
    EXPECT_TRUE(prompts.lastMessage().startsWith(QStringLiteral("The table was not read whole")))
        << prompts.messages().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(0, commands(QString::fromLatin1(GetParam().downloadCommand)));
    EXPECT_EQ(GetParam().shortFile, sim.file(QString::fromLatin1(GetParam().controllerFile)));
}

INSTANTIATE_TEST_SUITE_P(SetupFamily, TableNotReadWhole,
    ::testing::Values(ShortRow { "Tools", "DEFAULT.TOL", "Tool 1\r\n1\r\n2\r\n", "ZX9100DFILE DEFAULT.TOL",
                          [](MachineFiles &f, FakeScreens &screens) {
                              ToolTable table;
                              ToolEditor editor(f.prompts, f.link, screens, table);
                              EXPECT_FALSE(editor.Upload());
                              f.prompts.pressEnter();
                              EXPECT_FALSE(editor.Download());
                          } },
        ShortRow { "Security", "DEFAULT.SEC", "pw\r\n0\r\nJOB\r\n", "ZX9100DFILE DEFAULT.SEC",
            [](MachineFiles &f, FakeScreens &screens) {
                SecurityEditor editor(f.prompts, f.link, screens);
                EXPECT_FALSE(editor.Upload());
                f.prompts.answer(Prompts::Answer::Ok); // the overwrite question
                f.prompts.pressEnter();
                EXPECT_FALSE(editor.Download());
            } }),
    [](const ::testing::TestParamInfo<ShortRow> &info) { return std::string(info.param.name); });

// Mode bits a reader other than the owner would need.
constexpr QFileDevice::Permissions Others
    = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
constexpr QFileDevice::Permissions Readable
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

struct PasswordRow
{
    const char *name;
    const MachineFileKind &(*kind)();
    const char *controllerFile;
    QByteArray sample;
    // The editor's Save to the path the dialog gives.
    std::function<Status(MachineFiles &, FakeScreens &)> save;
};

void PrintTo(const PasswordRow &row, std::ostream *out)
{
    *out << row.name;
}

class PasswordCopies : public MachineFiles, public ::testing::WithParamInterface<PasswordRow>
{
protected:
    // A file others could read, as an older copy may be.
    void readableFile(const QString &path)
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old\r\n");
        old.close();
        ASSERT_TRUE(QFile::setPermissions(path, Readable));
    }
};

TEST_P(PasswordCopies, ASavedCopyIsOwnerOnlyAlsoOverAFileOthersCouldRead)
{
    const QString path = home.file(QStringLiteral("mine.") + GetParam().kind().defaultExt);
    for (const bool existed : { true, false }) {
        if (existed)
            readableFile(path);
        else
            QFile::remove(path);
        prompts.chooseFile(path);
        ASSERT_TRUE(GetParam().save(*this, screens)) << existed;
        EXPECT_EQ(QFileDevice::Permissions(), QFileInfo(path).permissions() & Others) << "mode 0600; " << existed;
        EXPECT_NE(QByteArray("old\r\n"), home.read(QFileInfo(path).fileName()));
    }
}

TEST_P(PasswordCopies, AFetchedCopyIsOwnerOnlyWhileItIsThereAndGoesAfterwards)
{
    const MachineFileKind &kind = GetParam().kind();
    sim.putFile(QString::fromLatin1(GetParam().controllerFile), GetParam().sample);
    const QString scratch = InstallFolder::filePath(kind.localCopy);
    // What the reader sees is what lies on disk while the copy is there.
    QFileDevice::Permissions seen = Readable;
    QByteArray read;
    RecordDocument<int> probe(
        prompts, kind.documentKind(), 0,
        [&](const QByteArray &bytes, const int &) {
            seen = QFileInfo(scratch).permissions();
            read = bytes;
            return Loaded<int> { 1, {} };
        },
        [](const int &) { return Result<QByteArray>(QByteArray()); });
    MachineFileEditor editor(kind, probe, link, screens, prompts);
    for (const bool existed : { true, false }) {
        if (existed)
            readableFile(scratch);
        seen = Readable;
        ASSERT_TRUE(editor.UploadMachineFile()) << existed;
        EXPECT_EQ(GetParam().sample, read);
        EXPECT_EQ(QFileDevice::Permissions(), seen & Others) << "mode 0600; " << existed;
        EXPECT_FALSE(QFile::exists(scratch)) << "the password does not stay on disk";
    }
}

INSTANTIATE_TEST_SUITE_P(SetupFamily, PasswordCopies,
    ::testing::Values(PasswordRow { "Security", &ConfigKinds::security, "DEFAULT.SEC",
                          "pw\r\n0\r\n\r\n\r\n1111111111111111\r\n*END\r\n*.*\r\n*.*\r\n",
                          [](MachineFiles &f, FakeScreens &screens) {
                              SecurityEditor editor(f.prompts, f.link, screens);
                              editor.edit([&](auto &r) { r.Password = QStringLiteral("pw"); });
                              return editor.Save();
                          } },
        PasswordRow { "Events", &ConfigKinds::events, "DEFAULT.EVT",
            " 1 \r\n\r\n\r\n\r\npw\r\n\r\n\r\n\r\n\r\n\r\n\r\n\"*.job\",\"A\"\r\n",
            [](MachineFiles &f, FakeScreens &screens) {
                ScheduleEditor editor(ScheduleEditor::Kind::Events, f.prompts, f.link, screens);
                editor.document().setField(EventFile::Password, QStringLiteral("pw"));
                return editor.Save();
            } }),
    [](const ::testing::TestParamInfo<PasswordRow> &info) { return std::string(info.param.name); });

} // namespace
