/*
 * Drives the diagnostics window against a simulated controller and checks what it gathers for
 * support. SetUp fills the controller with small files of distinct content; a test then fills in
 * the window, clicks Send or Select, and compares the package folder, the commands the controller
 * received and the messages shown. PATH decides whether a mail program is found, so each test that
 * sends with the controller at hand replaces it before the click. The mail arguments and the
 * reading of job lines are also tested directly, without a window.
 */
#include "historyfixture.h"

#include "history/diagpackage.h"
#include "history/ui/frmdiag.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A text-job line of a graphic object (type 2) whose Text names a G-code job.
QByteArray graphicLine(const QByteArray &job)
{
    // The job name is the tenth field and ends at "@@". The type 1 line in SetUp has 0001 in that
    // place, which adds no file to the package.
    return "2,1,1,.125,1,,0,0,0," + job + "@@,0,1,1,0,0,0,@@,1,1,0,0,0,0,0,0,0,1,0,0,0";
}

// Puts a program of the given name first on PATH for the object's life.
class PathOverride
{
public:
    // With keepRest false the folder is the whole PATH, so a mail program installed on the test
    // machine cannot be found and started. The old value is saved before the body changes it, and
    // the object must live until the click has returned.
    explicit PathOverride(const QString &folder, bool keepRest = true)
        : m_old(qgetenv("PATH"))
    {
        qputenv("PATH", (folder + (keepRest ? ":" + QString::fromLocal8Bit(m_old) : QString())).toLocal8Bit());
    }
    ~PathOverride() { qputenv("PATH", m_old); }

private:
    QByteArray m_old;
};

} // namespace

class DiagPackageTest : public WindowLinkTest
{
protected:
    void SetUp() override
    {
        WindowLinkTest::SetUp();
        // The job names one picture in lower case and one in upper case, with an empty line
        // between them. Both have to arrive, x.job under the controller's name X.JOB.
        sim.putFile("A.TJB",
            "COMMENT,two pictures\r\n" + graphicLine("x.job") + "\r\n\r\n" + graphicLine("Y.JOB")
                + "\r\n1,0,0,.1,1,,0,0,0,0001@@,0,1,1,0,0,0,@@,1,1,0,0,0,0,0,0,0,1,0,0,0\r\n");
        sim.putFile("X.JOB", "G00X0Y0\r\n");
        sim.putFile("Y.JOB", "G00X1Y1\r\n");
        // The text differs from the current setup, so the test can tell whether the package took
        // the stored file or asked the machine.
        sim.putFile("S.SET", "stale setup file\r\n");
        sim.putFile("MACHINE.CFG", "current setup\r\n");
        sim.setSetupName("MACHINE.CFG");
        sim.putFile("P.PRE", "pressure\r\n");
        sim.putFile("Q.BIN", "not packaged\r\n");
        modMain::WriteSetting("Settings", "SupportAddress", "support@example.com");
    }

    // A diagnostics window with the description typed and A.TJB chosen.
    frmDiag *window()
    {
        // The window deletes itself when it closes, so tests that send do not own it. A test that
        // keeps it in a unique_ptr first turns that off, or it could be deleted twice.
        auto *w = new frmDiag(shell);
        w->txtPhone->setText("555-0100");
        w->txtProblem->setPlainText("It stops.\nAt line 2.");
        w->txtFile->setText("A.TJB");
        return w;
    }

    QStringList packageNames() const { return QDir(DiagPackage::folder()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir bin;
};

TEST_F(DiagPackageTest, PackageHoldsTheChosenJobItsGraphicsAndTheConfiguration)
{
    // An old package is emptied first.
    home.write("Diagnostics/OLD.TXT", "old");
    PathOverride path(bin.path(), false); // no mail program at all

    QPointer<frmDiag> w = window();
    QTest::mouseClick(w->cmdSend, Qt::LeftButton);

    // Q.BIN and MACHINE.CFG stay out, and OLD.TXT is gone. Capitals sort before small letters,
    // which puts problem.txt last.
    EXPECT_EQ(packageNames(), (QStringList { "A.TJB", "P.PRE", "S.SET", "X.JOB", "Y.JOB", "problem.txt" }));
    EXPECT_EQ(home.read("Diagnostics/S.SET"), "current setup\r\n") << "a setup file holds the machine's setup";
    EXPECT_TRUE(sim.history().contains("ZX9100UPLOAD"));
    EXPECT_EQ(home.read("Diagnostics/X.JOB"), "G00X0Y0\r\n");
    // Fields left empty are written as Unknown, and the line break typed in the description
    // becomes CR LF.
    EXPECT_EQ(home.read("Diagnostics/problem.txt"),
        "Company Name: Unknown\r\n"
        "Name:Unknown\r\n"
        "Phone: 555-0100\r\n"
        "File: A.TJB\r\n"
        "Problem: It stops.\r\nAt line 2.\r\n");
    EXPECT_EQ(prompts.lastMessage(),
        "Diagnostics files packaged for sending to Torvane\r\n\r\n"
        "Please email all files in the directory: "
            + DiagPackage::folder() + "\r\nto: support@example.com");
    // The window is deleted through the event loop, which does not run here, so the pending
    // deletion is carried out by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()) << "the window closes after the message";
}

TEST_F(DiagPackageTest, MailProgramGetsSubjectBodyAndOneAttachmentPerFile)
{
    const QString record = bin.filePath("args.txt");
    QFile script(bin.filePath("xdg-email"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record.toLocal8Bit() + "'\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    PathOverride path(bin.path());

    frmDiag *w = window();
    w->txtCompanyName->setText("Acme");
    w->txtName->setText("Pat");
    w->txtProblem->setPlainText("Stops");
    QTest::mouseClick(w->cmdSend, Qt::LeftButton);

    QFile recorded(record);
    // The record is read straight after the click, so sending has to wait until the mail program
    // has finished.
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly)) << "xdg-email was not run";
    const QStringList args = QString::fromLocal8Bit(recorded.readAll()).split('\n', Qt::SkipEmptyParts);
    const QString folder = QDir(DiagPackage::folder()).absolutePath() + "/";
    QStringList expected { "--utf8", "--subject", "Problem Report From Pat at Acme", "--body", "Stops" };
    // Each file has its own --attach with an absolute path, in the order of the names, and the
    // address comes last.
    for (const QString &name : packageNames())
        expected << "--attach" << folder + name;
    expected << "support@example.com";
    EXPECT_EQ(args, expected);
    EXPECT_EQ(args.count("--attach"), 6);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(" | ").toStdString();
}

TEST(DiagMail, AnEmptyDescriptionSendsNoBody)
{
    // An empty description leaves out --body as well as its value; otherwise the program would
    // take the next option for the body.
    EXPECT_EQ((QStringList { "--utf8", "--subject", "S", "--attach", "/a", "x@y" }),
        DiagPackage::mailArguments("S", "", { "/a" }, "x@y"));
    EXPECT_EQ((QStringList { "--utf8", "--subject", "S", "--body", "B", "x@y" }),
        DiagPackage::mailArguments("S", "B", {}, "x@y"));
}

TEST_F(DiagPackageTest, WithoutSupportAddressTheMessageSaysSoAndNothingIsMailed)
{
    modMain::WriteSetting("Settings", "SupportAddress", "");
    const QString record = bin.filePath("ran");
    QFile script(bin.filePath("xdg-email"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script only leaves a mark when it runs. It comes first on PATH, so a missing mark means
    // that no mail was attempted. The rest of PATH is kept because the script needs touch.
    script.write("#!/bin/sh\ntouch '" + record.toLocal8Bit() + "'\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    PathOverride path(bin.path());

    QTest::mouseClick(window()->cmdSend, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(record));
    EXPECT_TRUE(prompts.lastMessage().contains("no support address is set")) << prompts.lastMessage().toStdString();
}

TEST_F(DiagPackageTest, SelectFileOffersOnlyJobsTextJobsAndSymbols)
{
    sim.putFile("SYM.DM", "dm");
    QStringList offered;
    // The picker is shared by all windows and refers to a local list here, so it has to be taken
    // out again before the test ends.
    frmDiag::setFilePicker([&](QWidget *, const QStringList &names) {
        offered = names;
        return QStringLiteral("A.TJB X.JOB");
    });
    std::unique_ptr<frmDiag> w(window());
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->txtFile->clear();
    QTest::mouseClick(w->cmdSelect, Qt::LeftButton);
    frmDiag::setFilePicker(nullptr);

    // The pressure file, the setup files and Q.BIN are on the controller too but are not offered.
    EXPECT_EQ(offered, (QStringList { "A.TJB", "SYM.DM", "X.JOB", "Y.JOB" }));
    EXPECT_EQ(w->txtFile->text(), "A.TJB X.JOB");
}

TEST_F(DiagPackageTest, JobReferencesThatAreNotPlainNamesAreRefused)
{
    // One reference climbs out with a backslash and one names a subfolder. Each is refused with a
    // message of its own and never asked for, while the rest of the package is still built.
    sim.putFile("A.TJB", graphicLine("..\\EVIL.JOB") + "\r\n" + graphicLine("sub/X.JOB") + "\r\n");
    PathOverride path(bin.path(), false);
    QTest::mouseClick(window()->cmdSend, Qt::LeftButton);

    EXPECT_EQ(packageNames(), (QStringList { "A.TJB", "P.PRE", "S.SET", "problem.txt" }));
    for (const QString &command : sim.history())
        EXPECT_FALSE(command.contains("EVIL") || command.contains("SUB/")) << command.toStdString();
    const QStringList refused = prompts.messages().filter("not a plain file name");
    EXPECT_EQ(refused.size(), 2);
}

TEST_F(DiagPackageTest, AnUnlistableControllerStillGivesProblemTxt)
{
    // Nothing is expected to answer on this port, so the file list cannot be fetched. The
    // description must be packaged all the same.
    qputenv("TORVANE_CONTROLLER_PORT", "1");
    PathOverride path(bin.path(), false);
    QTest::mouseClick(window()->cmdSend, Qt::LeftButton);
    EXPECT_EQ(packageNames(), QStringList { "problem.txt" });
    EXPECT_TRUE(prompts.lastMessage().startsWith("Diagnostics files packaged for sending to Torvane"));
}

TEST_F(DiagPackageTest, SelectFileThroughTheControllerFilePicker)
{
    QStringList offered;
    // The click on Select does not return while the picker is open, so what to do in the picker is
    // set up beforehand.
    onModal([&](QWidget *picker) {
        auto *list = picker->findChild<QListWidget *>("List1");
        ASSERT_TRUE(list);
        for (int i = 0; i < list->count(); ++i) {
            offered << list->item(i)->text();
            list->item(i)->setSelected(list->item(i)->text() == "Y.JOB");
        }
        QTest::mouseClick(picker->findChild<QPushButton *>("cmdUpload"), Qt::LeftButton);
    });
    std::unique_ptr<frmDiag> w(window());
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    QTest::mouseClick(w->cmdSelect, Qt::LeftButton);

    EXPECT_EQ(offered, (QStringList { "A.TJB", "X.JOB", "Y.JOB" }));
    EXPECT_EQ(w->txtFile->text(), "Y.JOB");
}

TEST_F(DiagPackageTest, TwoPickedNamesMatchNoListedName)
{
    PathOverride path(bin.path(), false);
    frmDiag *w = window();
    w->txtFile->setText("A.TJB X.JOB");
    QTest::mouseClick(w->cmdSend, Qt::LeftButton);
    // The field is compared as one name, so "A.TJB X.JOB" matches neither file. The configuration
    // files do not depend on the choice and are still packaged.
    EXPECT_EQ(packageNames(), (QStringList { "P.PRE", "S.SET", "problem.txt" }));
    EXPECT_TRUE(home.read("Diagnostics/problem.txt").contains("File: A.TJB X.JOB\r\n"));
}

TEST(JobReferences, CommentAndEmptyLinesAreLeftOutAndAnOverlongJobIsReported)
{
    TempHome home;
    ScriptedPrompts prompts;
    ControllerLink link;
    DiagPackage::Fetcher fetcher(link);

    home.write("J.TJB", "COMMENT,c\r\none\r\n\r\ntwo\r\n");
    fetcher.UploadJobReferences(home.file("J.TJB"));
    EXPECT_EQ(fetcher.strJobLines, (QStringList { "one", "two" }));
    EXPECT_TRUE(prompts.messages().isEmpty());

    QByteArray big;
    // One line more than is kept: the first 1001 stay, and the 1002nd brings the message.
    for (int i = 0; i < 1002; ++i)
        big += "1,0,0\r\n";
    home.write("BIG.TJB", big);
    fetcher.UploadJobReferences(home.file("BIG.TJB"));
    EXPECT_EQ(fetcher.iJobLineCount(), 1001) << "the lines read so far stay";
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.lastMessage().startsWith("Load(" + home.file("BIG.TJB") + ") "));
}
