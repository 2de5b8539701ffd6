/*
 * Runs the schedule editor, as periodic events and as shifts, against the simulated controller.
 * Rows and fields are put into an editor's document, Download writes them to the simulator's file,
 * and Upload reads such a file back into an editor. The tests compare the exact bytes the
 * controller ends up with, the message shown last, and what stays on the local disk, since the
 * events file carries a password.
 */
#include "setup/scheduleeditor.h"

#include "core/installfolder.h"
#include "core/tempfolder.h"
#include "core/transfers.h"
#include "support/fakescreens.h"
#include "support/simulatedcontroller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The wait texts under the name these tests give them.
class ScheduleScreens : public FakeScreens
{
public:
    // Hides the base's flag of the same name: through this type, shown is the list of wait texts.
    // It is a reference, so it follows the base's list as that grows.
    const QStringList &shown = waits;
};

class ScheduleEditorTest : public SimulatedController
{
protected:
    void SetUp() override
    {
        use(Carrier::Tcp);
        Temp::ensure();
        link.setWaitWindow(&screens);
    }
    // Members are built in the order they are declared, so the screens must stand before the two
    // editors that are given them.
    ScheduleScreens screens;
    ScheduleEditor events { ScheduleEditor::Kind::Events, prompts, link, screens };
    ScheduleEditor shifts { ScheduleEditor::Kind::Shifts, prompts, link, screens };
};

TEST_F(ScheduleEditorTest, EventsGoToTheControllerAndBack)
{
    events.document().setField(EventFile::Enabled, QStringLiteral("1"));
    events.document().setField(EventFile::Password, QStringLiteral("pw"));
    // The middle row is empty in both cells and is dropped on writing, while the third stays
    // because of its "B". Three rows here therefore make two in the file and two after the Upload.
    events.document().setRows({ { QStringLiteral("*.job"), QStringLiteral("A") }, { QString(), QString() },
        { QString(), QStringLiteral("B") } });
    ASSERT_TRUE(events.Download());
    EXPECT_EQ(QStringLiteral("Download Complete"), prompts.lastMessage());
    EXPECT_EQ(QByteArray(" 1 \r\n\r\n\r\n\r\npw\r\n\r\n\r\n\r\n\r\n\r\n\r\n\"*.job\",\"A\"\r\n\"\",\"B\"\r\n"),
        sim.file(QStringLiteral("DEFAULT.EVT")));
    EXPECT_FALSE(QFile::exists(events.scratchPath())) << "the password does not stay on disk";

    // A second editor starts without this content, so what it shows after the Upload came from the
    // controller's file.
    ScheduleEditor fresh { ScheduleEditor::Kind::Events, prompts, link, screens };
    ASSERT_TRUE(fresh.Upload());
    EXPECT_EQ(QStringLiteral("Upload Complete"), prompts.lastMessage());
    EXPECT_EQ(QStringLiteral("Periodic Events"), fresh.caption());
    EXPECT_EQ(2, fresh.rows().size());
    EXPECT_EQ(QStringLiteral("pw"), fresh.fields()[EventFile::Password]);
    EXPECT_FALSE(QFile::exists(fresh.scratchPath()));
}

TEST_F(ScheduleEditorTest, ShortEventsFileKeepsNoRowsOfTheFileBefore)
{
    events.document().setRows({ { QStringLiteral("old"), QStringLiteral("rows") } });
    // Eight lines, three fewer than the eleven the editor writes, and no rows after them. The read
    // still succeeds, and the old row must go.
    sim.putFile(QStringLiteral("DEFAULT.EVT"), QByteArray(" 0 \r\nM1\r\nM2\r\n3\r\npw\r\n0800\r\n\r\n\r\n"));
    EXPECT_TRUE(events.Upload());
    EXPECT_EQ(QStringLiteral("M1"), events.fields()[EventFile::Message1]);
    EXPECT_TRUE(events.rows().isEmpty());
}

TEST_F(ScheduleEditorTest, EmptyShiftsGiveAnEmptyFileAndLocalCopiesAreOwnerOnly)
{
    shifts.document().setRows({ { QString(), QString(), QString() } });
    ASSERT_TRUE(shifts.Download());
    EXPECT_EQ(QByteArray(), sim.file(QStringLiteral("DEFAULT.SFT")));
    // The file is empty either way, so the command count is what shows that a Download took place.
    EXPECT_EQ(1, commands(shifts.downloadCommand()));

    const QString path = QDir(InstallFolder::path()).filePath(QStringLiteral("mine.evt"));
    events.document().setField(EventFile::Password, QStringLiteral("pw"));
    prompts.chooseFile(path);
    events.Save();
    EXPECT_EQ(QStringLiteral("Periodic Events - ") + path, events.caption());
    // Qt reports the rights of the owner and of the current user separately, and here they are the
    // same person, so both pairs are expected. Execute bits are masked out; any right for group or
    // others would still fail the comparison.
    EXPECT_EQ(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser,
        QFileInfo(path).permissions() & ~(QFile::ExeOwner | QFile::ExeUser));
}

} // namespace
