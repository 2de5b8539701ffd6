/*
 * Runs the security window's download, upload and save against a simulated controller, with
 * scripted answers in place of a user. The fixture joins prompts, link and wait screens to one
 * editor, and the tests then look at three places: the messages shown, the controller's
 * DEFAULT.SEC and the scratch copy on disk. Questions without a scripted answer let the download
 * go on, so only the cancel test queues answers.
 */
#include "setup/securityeditor.h"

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
class SecurityScreens : public FakeScreens
{
public:
    // A reference to the base class's list, not a copy, so it shows waits added later.
    const QStringList &shown = waits;
};

// The file a freshly opened window writes when the controller did not answer.
QByteArray defaultFile()
{
    // Empty password, start flag 0, empty job and fixture names, then a mask with all sixteen keys
    // allowed.
    QByteArray bytes = "\r\n0\r\n\r\n\r\n1111111111111111\r\n";
    for (const QString &f : SecurityFile::functionNames())
        bytes += f.toLatin1() + "\r\n";
    return bytes + "*END\r\n*.*\r\n*.*\r\n";
}

class SecurityEditorTest : public SimulatedController
{
protected:
    void SetUp() override
    {
        use(Carrier::Tcp);
        Temp::ensure();
        link.setWaitWindow(&screens);
    }
    // Must stay declared before the editor, which is constructed from it.
    SecurityScreens screens;
    SecurityEditor editor { prompts, link, screens };
};

TEST_F(SecurityEditorTest, EmptyPasswordAsksBothQuestionsAndCancelSendsNothing)
{
    const struct
    {
        std::vector<Prompts::Answer> answers;
        int questions;
    } cases[] = {
        { { Prompts::Answer::Cancel }, 1 },
        { { Prompts::Answer::Ok, Prompts::Answer::Cancel }, 2 },
    };
    for (const auto &c : cases) {
        prompts.clear();
        for (Prompts::Answer a : c.answers)
            prompts.answer(a);
        EXPECT_FALSE(editor.Download());
        EXPECT_EQ(c.questions, prompts.messages().size());
        EXPECT_EQ(SecurityEditor::emptyPasswordText(), prompts.messages().value(0));
        EXPECT_FALSE(QFile::exists(SecurityEditor::scratchPath()));
    }
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(0, commands(QString::fromLatin1(SecurityEditor::DownloadCommand)));
}

TEST_F(SecurityEditorTest, DefaultDownloadSendsTheThirtyTwoLineFileAndLeavesNoScratchCopy)
{
    ASSERT_TRUE(editor.Download());
    EXPECT_EQ(QStringList({ SecurityEditor::emptyPasswordText(), SecurityEditor::overwriteText(),
                  QStringLiteral("Download Complete") }),
        prompts.messages());
    EXPECT_EQ(defaultFile(), sim.file(QStringLiteral("DEFAULT.SEC")));
    // 5 leading lines, 24 function names and 3 closing lines make 32.
    EXPECT_EQ(32, sim.file(QStringLiteral("DEFAULT.SEC")).count('\n'));
    EXPECT_FALSE(QFile::exists(SecurityEditor::scratchPath())) << "the password does not stay on disk";
}

TEST_F(SecurityEditorTest, PasswordNeverAppearsInAMessage)
{
    editor.edit([&](auto &r) { r.Password = QStringLiteral("s3cret"); });
    ASSERT_TRUE(editor.Download());
    // Start flag 7 is out of range, so the upload fails after the password line was read.
    sim.putFile(QStringLiteral("DEFAULT.SEC"), QByteArray("s3cret\r\n7\r\n"));
    prompts.clear();
    EXPECT_FALSE(editor.Upload());
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(prompts.messages().isEmpty());
    for (const QString &m : prompts.messages())
        EXPECT_FALSE(m.contains(QStringLiteral("s3cret"))) << m.toStdString();
    EXPECT_FALSE(QFile::exists(SecurityEditor::scratchPath()));
}

TEST_F(SecurityEditorTest, UploadLoadsAndLocalCopiesAreOwnerOnly)
{
    QByteArray file = defaultFile();
    file.replace(0, 2, "pw\r\n");
    file.replace("1111111111111111", "0000000000000000");
    sim.putFile(QStringLiteral("DEFAULT.SEC"), file);
    ASSERT_TRUE(editor.Upload());
    EXPECT_EQ(QStringLiteral("pw"), editor.record().Password);
    // The mask just sent allows no key, yet key 11 comes back allowed.
    EXPECT_TRUE(editor.record().KeyAllowed[11]);
    EXPECT_FALSE(editor.record().KeyAllowed[10]);
    EXPECT_EQ(QStringLiteral("Upload Complete"), prompts.lastMessage());
    EXPECT_EQ(QStringList({ QStringLiteral("Uploading Security") }), screens.shown);

    const QString path = QDir(InstallFolder::path()).filePath(QStringLiteral("mine.sec"));
    prompts.chooseFile(path);
    editor.Save();
    EXPECT_EQ(QStringLiteral("Security - ") + path, editor.caption());
    // Qt reports owner and current user separately, so both pairs are expected. A group or other
    // bit would break the equality.
    EXPECT_EQ(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser,
        QFileInfo(path).permissions() & ~(QFile::ExeOwner | QFile::ExeUser))
        << "mode 0600";
    QFile back(path);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    // The saved file differs from the uploaded one only in the mask, where position 11, counted
    // from 0, is now 1.
    EXPECT_EQ(file.replace("0000000000000000", "0000000000010000"), back.readAll());
}

} // namespace
