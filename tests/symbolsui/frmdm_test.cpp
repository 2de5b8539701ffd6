// The Data Matrix editor with the installed generator, and its transfers against the
// controller simulator.

#include "core/files.h"
#include "core/settings.h"
#include "support/dmshell.h"
#include "support/simulatedcontroller.h"
#include "support/testpaths.h"
#include "support/typetext.h"
#include "symbols/ui/frmdm.h"
#include "symbols/ui/symbolpicture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Set during static initialisation, before main runs, so TestPaths::install has to work without an
// application object.
const QString Gemlar = TestPaths::install("/Gemlar");

// Joins the editor to the simulated controller: the shell made here passes the base class's link,
// prompts and clock to each window, so tests script the dialogs and read the traffic on the same
// objects.
class DataMatrixEditor : public SimulatedController
{
protected:
    // The base class is constructed before the shell, so the objects handed over here already
    // exist.
    DataMatrixEditor()
        : shell(link, prompts, clock)
    { }

    // The installed generator in place of the one the installation folder would hold;
    // every command line is recorded.
    ProgramRunner gemlar()
    {
        // Both lists grow with every run, including the one a window makes on loading, so tests
        // look at the last entry or compare sizes. The lambda keeps a pointer to the fixture and
        // must not outlive it.
        return [this](const QString &program, const QStringList &arguments) {
            programs << QFileInfo(program).fileName();
            commandLines << arguments;
            // The path the window asked for is recorded but not used. The arguments go through
            // unchanged.
            return modMain::RunAndWait(Gemlar, arguments, true);
        };
    }

    // Loads a window without showing it; tests that need focus, visibility or real key presses
    // call show() themselves. An empty file name opens a new symbol, and an empty runner selects
    // the installed generator.
    std::unique_ptr<frmDM> open(const QString &file, ProgramRunner run = {})
    {
        auto window = std::make_unique<frmDM>(shell, run ? run : gemlar());
        window->Form_Load(file);
        return window;
    }

    DmShell shell;
    QStringList programs;
    QList<QStringList> commandLines;
};

// dmtxread's bytes from an image file.
QByteArray dmtxread(const QString &image)
{
    QProcess p;
    // With -N1 the reader stops after the first symbol it finds.
    p.start(QStringLiteral("dmtxread"), { QStringLiteral("-N1"), image });
    // Waits up to a minute. A reader that fails or finds nothing gives no bytes, so the caller's
    // comparison fails.
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

// Joined from pieces because a C++ hex escape takes in every hex digit that follows: "\x1dABC" in
// one literal would be a single oversized escape and not a separator followed by ABC.
const QByteArray Message = QByteArray("[)>\x1e") + "12\x1d" + "ABC\x1d" + "123\x1e\x04";

} // namespace

TEST_F(DataMatrixEditor, AFileLoadsIntoTheWindowAndOkWritesItBackByteForByte)
{
    // The layout is size, reverse flag, spacing and delay, five empty lines, then the data up to
    // @ENDDM@. The data mixes CRLF with a bare LF and holds bytes above 0x7F, so tidied line ends
    // or another encoding would show up in the comparison.
    const QByteArray bytes = "24x24\r\n1\r\n0.02\r\n5\r\n\r\n\r\n\r\n\r\n\r\nPart \xE9\xFF\r\nline two\nthree@ENDDM@";
    home.write("LABEL.DM", bytes);
    auto w = open(home.file("LABEL.DM"));
    EXPECT_EQ(w->windowTitle(), "Edit Data Matrix - " + home.file("LABEL.DM"));
    EXPECT_EQ(w->cmbDensity->currentText(), "24x24");
    EXPECT_TRUE(w->chkReverse->isChecked());
    EXPECT_EQ(w->txtSpacing->text(), "0.02");
    EXPECT_EQ(w->txtDelay->text(), "5");
    EXPECT_EQ(w->inputText(), QString::fromLatin1("Part \xE9\xFF\r\nline two\nthree"));
    EXPECT_EQ(w->moduleRows().size(), 24);

    // Spoils the file on disk, so the match below proves that OK wrote it from the window's
    // contents.
    home.write("LABEL.DM", "changed");
    QTest::mouseClick(w->cmdOk, Qt::LeftButton);
    EXPECT_EQ(home.read("LABEL.DM"), bytes);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
}

TEST_F(DataMatrixEditor, TheSymbolDrawnCopiedAndSavedIsReadBackByDmtxread)
{
    if (QStandardPaths::findExecutable("dmtxread").isEmpty())
        GTEST_SKIP() << "dmtxread (dmtx-utils) is not installed";
    auto w = open(QString());
    // The doubled backslashes reach the window as typed escapes: \x1e is four characters here and
    // becomes one byte in data().
    w->setInputText("[)>\\x1e12\\x1dABC\\x1d123\\x1e\\x04");
    ASSERT_TRUE(w->UpdateDM());
    EXPECT_EQ(w->data().toLatin1(), Message);
    // About 50 twips a module (3.3 pixels at 96 dpi), every module 3 whole pixels, one module of
    // white margin around.
    const QSize n(w->moduleRows().last().size(), w->moduleRows().size());
    EXPECT_EQ(w->picDraw->size(), QSize((n.width() + 2) * 3, (n.height() + 2) * 3));

    QTest::mouseClick(w->cmdcopy, Qt::LeftButton);
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    // QImage's comparison also looks at the format, so both sides are brought to the same one
    // first.
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), w->picDraw->image().convertToFormat(QImage::Format_RGB32));
    // Read as copied, at its own size.
    const QString png = home.file("copied.png");
    ASSERT_TRUE(copied.save(png));
    EXPECT_EQ(dmtxread(png), Message);

    // The symbol has no file yet, so OK opens a save dialog, and its answer has to be scripted
    // before the click.
    prompts.chooseFile(home.file("SYMBOL.DM"));
    QTest::mouseClick(w->cmdOk, Qt::LeftButton);
    ASSERT_TRUE(home.exists("SYMBOL.DM"));
    // The file keeps the escapes as they were typed; only the data for the generator holds the
    // real control bytes.
    EXPECT_TRUE(home.read("SYMBOL.DM").endsWith("[)>\\x1e12\\x1dABC\\x1d123\\x1e\\x04@ENDDM@"));
}

TEST_F(DataMatrixEditor, ReverseSwapsTheModulesAndKeepsTheMarginWhite)
{
    auto w = open(QString());
    w->setInputText("R");
    // Choosing a size makes the symbol again without a press on Update.
    w->cmbDensity->setCurrentText("10x10");
    // A deep copy, so the redraw for the reversed symbol cannot change the picture it is compared
    // with.
    const QImage plain = w->picDraw->image().copy();
    w->chkReverse->setChecked(true);
    const QImage reversed = w->picDraw->image();
    ASSERT_EQ(plain.size(), reversed.size());
    // Ten modules and a margin module on each side make 12 units, so a picture 36 pixels wide has
    // units of 3.
    const int unit = plain.width() / 12;
    EXPECT_EQ(reversed.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(plain.pixelColor(1, 1), QColor(Qt::white));
    // The solid left edge: dark in the plain symbol, light in the reversed one.
    const QPoint edge(unit + unit / 2, plain.height() / 2);
    EXPECT_EQ(plain.pixelColor(edge), QColor(Qt::black));
    EXPECT_EQ(reversed.pixelColor(edge), QColor(Qt::white));
}

TEST_F(DataMatrixEditor, TheSizeIsTheGeneratorsOnlyArgumentAndAutomaticGivesNone)
{
    // A new window runs the generator at once, on empty data, and says nothing of its refusal.
    auto w = open(QString());
    ASSERT_EQ(commandLines.size(), 1);
    EXPECT_EQ(programs.last(), "Gemlar");
    // Automatic is the first choice in a new window and is passed as no argument at all, not as a
    // word.
    EXPECT_TRUE(commandLines.last().isEmpty());
    EXPECT_TRUE(home.exists("in.txt"));
    EXPECT_TRUE(home.read("in.txt").isEmpty());
    EXPECT_TRUE(prompts.messages().isEmpty());
    w->setInputText("S");
    // The size reads rows first: 16x48 gives 16 rows of 48 modules.
    w->cmbDensity->setCurrentText("16x48");
    EXPECT_EQ(commandLines.last(), QStringList { "16x48" });
    EXPECT_EQ(w->moduleRows().size(), 16) << prompts.messages().join("|").toStdString();
    EXPECT_EQ(w->moduleRows().last().size(), 48);
    // The data travels in in.txt and never on the command line.
    EXPECT_EQ(home.read("in.txt"), "S");
}

TEST_F(DataMatrixEditor, WithoutASymbolOkAndDownloadSaveAndSendNothing)
{
    useTcp();
    struct Case
    {
        const char *name;
        ProgramRunner run;
        QString message;
    } cases[] = {
        { "missing", [](const QString &, const QStringList &) { return modMain::RunFailed; },
            QCoreApplication::applicationDirPath() + "/Gemlar not found" },
        { "failing",
            [this](const QString &, const QStringList &) {
                // The complaint is split at its comma, each part on a line of its own with its
                // leading space kept, as the expected message shows.
                home.write("out.txt", "Data too long, try a larger size");
                return 1;
            },
            "Error Generating Data Matrix:\r\nData too long\r\n try a larger size\r\n" },
    };
    for (const Case &c : cases) {
        home.write("KEEP.DM", "Automatic\r\n0\r\n.01\r\n1\r\n\r\n\r\n\r\n\r\n\r\nold@ENDDM@");
        prompts.clear();
        auto w = open(home.file("KEEP.DM"), c.run);
        // Opening a file already runs the generator, so the message is there before any button is
        // pressed.
        EXPECT_EQ(prompts.lastMessage(), c.message) << c.name;
        EXPECT_TRUE(w->moduleRows().isEmpty());
        w->setInputText("new");
        QTest::mouseClick(w->cmdOk, Qt::LeftButton);
        QTest::mouseClick(w->cmdDownload, Qt::LeftButton);
        // The data was changed to "new" before OK and Download, so "old" at the end of the file
        // means that neither of them saved.
        EXPECT_TRUE(home.read("KEEP.DM").endsWith("old@ENDDM@")) << c.name;
    }
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(sim.history().filter("DFILE").size(), 0);
}

// A text job opened in the symbol editor: the message names the file and the kind it expected.
TEST_F(DataMatrixEditor, AFileOfAnotherKindIsNamed)
{
    home.write("PART1.TJB", "COMMENT,label\r\n8,1,1,0,0,0,0,0,0,LOT@@,0\r\n");
    auto w = open(home.file("PART1.TJB"));
    // The whole list is compared: after the failed load no second box, such as one from the
    // generator, may follow.
    EXPECT_EQ(QStringList { "Load-Type mismatch\r\n\r\n" + home.file("PART1.TJB")
                  + " could not be read as a Data Matrix file (.DM)." },
        prompts.messages());
}

TEST_F(DataMatrixEditor, LoadFailuresKeepWhatWasFilledAndUnknownSizesKeepTheSelection)
{
    // Eight of the nine lines that come before the data: the file ends while its settings are
    // still being read.
    home.write("SHORT.DM", "20x20\r\n1\r\n.05\r\n\r\n\r\n\r\n\r\n\r\n");
    auto w = open(home.file("SHORT.DM"));
    EXPECT_EQ(prompts.messages().first(),
        "Load-Input past end of file\r\n\r\n" + home.file("SHORT.DM")
            + " could not be read as a Data Matrix file (.DM).");
    // Values are put in the window as they are read, so those from before the failure stay.
    EXPECT_EQ(w->cmbDensity->currentText(), "20x20");
    EXPECT_EQ(w->txtSpacing->text(), ".05");

    // Sizes are matched with regard to case: "automatic" is unknown and leaves 12x12 selected,
    // while "Automatic" below selects the first entry.
    home.write("ODD.DM", "automatic\r\n0\r\n.01\r\n1\r\n\r\n\r\n\r\n\r\n\r\nX@ENDDM@");
    w->cmbDensity->setCurrentText("12x12");
    w->LoadDmFile(home.file("ODD.DM"));
    EXPECT_EQ(w->cmbDensity->currentText(), "12x12");
    home.write("AUTO.DM", "Automatic\r\n0\r\n.01\r\n1\r\n\r\n\r\n\r\n\r\n\r\nX@ENDDM@");
    w->LoadDmFile(home.file("AUTO.DM"));
    EXPECT_EQ(w->cmbDensity->currentIndex(), 0);

    w->txtSpacing->clear();
    w->txtDelay->clear();
    // Update fills empty spacing and delay boxes with their defaults, .01 and 1.
    QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
    EXPECT_EQ(w->txtSpacing->text(), ".01");
    EXPECT_EQ(w->txtDelay->text(), "1");
}

TEST_F(DataMatrixEditor, TheCheckBoxShowsTheReportColoursTheBoxesAndIsKeptInTheSettings)
{
    auto w = std::make_unique<frmDM>(shell, gemlar());
    w->Form_Load();
    // Needed for the checks below, since isVisible() is false for the children of a window that
    // was not shown.
    w->show();
    w->setInputText("[)>\\x1e12\\x1dABC\\x1d123\\x1e\\x04");
    QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
    EXPECT_TRUE(w->txtValidate->toPlainText().isEmpty());
    EXPECT_FALSE(w->Frame1->isVisible());
    const int plainHeight = w->height();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. The strip below is 700
    // twips, at 15 twips a pixel 46.67, rounded to 47 pixels.
    EXPECT_EQ(plainHeight, w->picDraw->geometry().bottom() + 1 + qRound(700 / 15.0));

    // The report appears as soon as the box is checked, without another Update.
    w->chk15434->setChecked(true);
    EXPECT_TRUE(w->Frame1->isVisible());
    const QStringList report = w->txtValidate->toPlainText().split('\n', Qt::SkipEmptyParts);
    // One line for each part of the message: the indicator, RS, 12, GS, ABC, GS, 123, RS and EOT.
    ASSERT_EQ(report.size(), 9);
    EXPECT_EQ(report.first(), "[)>     Indicator  ok");
    EXPECT_EQ(report.last(), "\\x04    EOT        ok");
    EXPECT_EQ(w->height(), w->Frame1->geometry().bottom() + 1 + qRound(700 / 15.0));

    // The input box: "[)>" green, "\x1e" blue.
    const QList<QTextLayout::FormatRange> formats = w->txtInput->document()->firstBlock().layout()->formats();
    // The colours lie over the text in the layout and are not part of the document, so they are
    // looked up by position in the format ranges. A position that no range covers counts as black.
    const auto colourAt = [&](int pos) {
        for (const QTextLayout::FormatRange &r : formats)
            if (pos >= r.start && pos < r.start + r.length)
                return r.format.foreground().color();
        return QColor(Qt::black);
    };
    // "[)>" takes positions 0 to 2 and the four typed characters of \x1e take 3 to 6, so 7 is the
    // first of the plain "12".
    EXPECT_EQ(colourAt(0), QColor(0, 255, 0));
    EXPECT_EQ(colourAt(3), QColor(0, 0, 255));
    EXPECT_EQ(colourAt(7), QColor(Qt::black));

    w->chk15434->setChecked(false);
    EXPECT_FALSE(w->Frame1->isVisible());
    EXPECT_EQ(w->height(), plainHeight);
    w->chk15434->setChecked(true);
    // The choice is written to the settings on closing, so the checks come after this call.
    w->close();
    EXPECT_EQ(modMain::ReadSetting("Settings", "Validate15434"), "1");
    EXPECT_EQ(shell.refreshes, 1);

    auto again = open(QString());
    EXPECT_TRUE(again->chk15434->isChecked());
    again->chk15434->setChecked(false);
    again->close();
    EXPECT_EQ(modMain::ReadSetting("Settings", "Validate15434"), "0");
}

TEST_F(DataMatrixEditor, ANewSymbolIsNamedInTheSaveDialogAndDownloadedUnderItsFileName)
{
    useTcp();
    auto w = open(QString());
    w->setInputText("LOT 42");
    prompts.chooseFile(home.file("LOT42.DM"));
    QTest::mouseClick(w->cmdDownload, Qt::LeftButton);
    const auto &dialogs = prompts.shown();
    // The list also holds the message boxes, so the save dialog is searched for by its kind and
    // not taken by index.
    const auto save = std::find_if(dialogs.begin(), dialogs.end(), [](const auto &s) { return s.kind == "save"; });
    ASSERT_NE(save, dialogs.end());
    EXPECT_EQ(save->request.defaultExt, "dm");
    EXPECT_EQ(save->request.filter, "Data Matrix Files|*.DM|All Files|*.*");
    EXPECT_EQ(w->fileName(), home.file("LOT42.DM"));
    EXPECT_EQ(prompts.lastMessage(), "Download Complete");
    // The controller receives the bytes of the saved file, under the file's name without its
    // folder.
    EXPECT_EQ(sim.file("LOT42.DM"), home.read("LOT42.DM"));
    EXPECT_TRUE(sim.history().contains("ZX9100DFILE LOT42.DM"));
}

TEST_F(DataMatrixEditor, UploadFetchesEveryPickedFileAndOpensTheLastOnlyWhenItArrived)
{
    useTcp();
    sim.putFile("A.DM", "10x10\r\n0\r\n.01\r\n1\r\n\r\n\r\n\r\n\r\n\r\nfirst@ENDDM@");
    sim.putFile("B.DM", "12x12\r\n0\r\n.01\r\n1\r\n\r\n\r\n\r\n\r\n\r\nsecond@ENDDM@");
    sim.putFile("C.DM", "14x14\r\n1\r\n.02\r\n1\r\n\r\n\r\n\r\n\r\n\r\nthird@ENDDM@");
    auto w = open(QString());
    // The order matters: all three files are fetched, but the window opens the last in the list.
    shell.picks = { "A.DM", "B.DM", "C.DM" };
    QTest::mouseClick(w->cmdUpload, Qt::LeftButton);
    EXPECT_TRUE(home.exists("A.DM"));
    EXPECT_TRUE(home.exists("B.DM"));
    EXPECT_EQ(w->fileName(), home.file("C.DM"));
    EXPECT_EQ(w->inputText(), "third");
    EXPECT_EQ(w->cmbDensity->currentText(), "14x14");
    EXPECT_EQ(prompts.lastMessage(), "Upload Complete");

    // A name that is not a plain file name is refused, and the window keeps its file.
    prompts.clear();
    // A.DM arrives, yet the window does not fall back on it: only the last pick counts for
    // opening, and that one is refused.
    shell.picks = { "A.DM", "../EVIL.DM" };
    QTest::mouseClick(w->cmdUpload, Qt::LeftButton);
    EXPECT_EQ(w->fileName(), home.file("C.DM"));
    // Looks in the folder above the home, where the name would lead if it were joined to the path
    // as it stands.
    EXPECT_FALSE(QFile::exists(QDir(home.path()).filePath("../EVIL.DM")));
    EXPECT_EQ(prompts.lastMessage(), "Upload incomplete: 1 of 2 files failed");
}

// Not a check: with TORVANE_LOOK set to a number of seconds, shows the editor with a message,
// its symbol and its report for that long, to be looked at on a real display.
TEST_F(DataMatrixEditor, ShownForALook)
{
    // Gives 0 when the variable is unset or is no number, so an ordinary run skips the test.
    const int seconds = qEnvironmentVariableIntValue("TORVANE_LOOK");
    if (seconds <= 0)
        GTEST_SKIP() << "set TORVANE_LOOK=<seconds> to look at the window";
    home.write("PART.DM",
        "Automatic\r\n0\r\n.01\r\n1\r\n\r\n\r\n\r\n\r\n\r\n"
        "[)>\\x1e06\\x1dLOT\\x1d$$YYYY$$\\x1dA\rB\\x1e\\x04XY@ENDDM@");
    // Written before the window opens, because the window reads this setting while loading.
    modMain::WriteSetting("Settings", "Validate15434", "1");
    auto w = open(home.file("PART.DM"));
    w->show();
    // An escape the controller cannot take, typed after the symbol was drawn: marked, not drawn.
    w->setInputText(w->inputText() + "\\x1A");
    QTest::qWait(seconds * 1000);
}

TEST_F(DataMatrixEditor, AnUpdateAskedForWhileTheGeneratorRunsIsRefusedAndTouchesNoExchangeFile)
{
    // Stays null while open() makes its first run through the same lambda, so the nested update
    // happens only in later runs.
    frmDM *window = nullptr;
    // Starts as true so that the check below passes only if the nested call really ran and
    // returned false.
    bool nested = true;
    QByteArray inDuringRun;
    const ProgramRunner run = [&](const QString &program, const QStringList &arguments) {
        // Window events run while the generator works: the operator presses Update again.
        if (window) {
            window->setInputText("second");
            // Has to be refused before it reaches the runner; otherwise this lambda would call
            // itself without end.
            nested = window->UpdateDM();
            // Read after the refused update and before the real generator runs: "first" shows that
            // the nested text was not written over the input of the run in progress.
            inDuringRun = home.read("in.txt");
        }
        return gemlar()(program, arguments);
    };
    auto w = open(QString(), run);
    window = w.get();
    w->setInputText("first");
    // Drops what was said earlier, so the refusal must be the only message of this update.
    prompts.clear();
    EXPECT_TRUE(w->UpdateDM());
    EXPECT_FALSE(nested);
    EXPECT_EQ(inDuringRun, "first");
    EXPECT_EQ(prompts.messages(), QStringList { "Edit Data Matrix:The symbol generator is already running." });
}

// OK on a new symbol with no data yet names the file and saves it, like any other.
TEST_F(DataMatrixEditor, OkOnAnEmptyNewSymbolAsksForANameAndSaves)
{
    auto w = open(QString());
    prompts.chooseFile(home.file("EMPTY.DM"));
    // With no data there is no symbol, but that does not block saving here, unlike data for which
    // the generator failed.
    QTest::mouseClick(w->cmdOk, Qt::LeftButton);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
    const auto &dialogs = prompts.shown();
    EXPECT_TRUE(std::any_of(dialogs.begin(), dialogs.end(), [](const auto &s) { return s.kind == "save"; }));
    EXPECT_TRUE(home.read("EMPTY.DM").endsWith("@ENDDM@"));
}

// The separators of a message show by their names in the data box, in their report colours,
// whatever fonts the desktop has.
TEST_F(DataMatrixEditor, TheDataBoxNamesTheControlCodes)
{
    auto w = open(QString());
    w->show();
    w->chk15434->setChecked(true);
    w->setInputText("[)>\\x1e12\\x1dA\\x1e\\x04");
    QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
    // Each control code is spelt out as a name, so one byte takes four or five places in this box.
    EXPECT_EQ(w->txtDM->toPlainText(), "[)><RS>12<GS>A<RS><EOT>");
    // In this text <RS> is at 3 to 6, 12 at 7 and 8, <GS> at 9 to 12, A at 13, the second <RS> at
    // 14 to 17 and <EOT> at 18 to 22. The positions checked below follow from that.
    const QList<QTextLayout::FormatRange> formats = w->txtDM->document()->firstBlock().layout()->formats();
    const auto colourAt = [&](int pos) {
        for (const QTextLayout::FormatRange &r : formats)
            if (pos >= r.start && pos < r.start + r.length)
                return r.format.foreground().color();
        return QColor(Qt::black);
    };
    EXPECT_EQ(colourAt(3), QColor(0, 0, 255)) << "<RS>";
    EXPECT_EQ(colourAt(6), QColor(0, 0, 255));
    EXPECT_EQ(colourAt(9), QColor(255, 0, 255)) << "<GS>";
    EXPECT_EQ(colourAt(13), QColor(Qt::black)) << "A";
    EXPECT_EQ(colourAt(19), QColor(0, 255, 255)) << "<EOT>";
}

// An escape of a code the controller cannot take (NUL, ^Z) is marked while it is typed, in the
// data box and the report, without a box at each key; Update, OK and Download refuse it once
// each, and it never reaches the symbol, the file or the controller as its text.
TEST_F(DataMatrixEditor, ARefusedEscapeIsMarkedWhileTypedAndRefusedOnceByEachCommand)
{
    useTcp();
    // The last two are the same code in both letter cases, as the check must not depend on how the
    // hex digits are typed.
    for (const QString &escape : { QStringLiteral("\\x00"), QStringLiteral("\\x1A"), QStringLiteral("\\x1a") }) {
        auto w = open(QString());
        w->show();
        w->activateWindow();
        // Keys go to the application's focus widget, and there is none until the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->chk15434->setChecked(true);
        // Counted after opening, because a new window already runs the generator once.
        const qsizetype runs = commandLines.size();
        prompts.clear();
        w->txtInput->setFocus();
        ASSERT_EQ(w->txtInput, QApplication::focusWidget());
        typeText(QApplication::focusWidget(), "LOT" + escape + "7");
        EXPECT_TRUE(prompts.shown().isEmpty()) << "no box while typing";
        EXPECT_EQ(w->txtDM->toPlainText(), "LOT" + escape + "7");
        // LOT is at 0 to 2, the four characters of the escape at 3 to 6 and the 7 at position 7,
        // so exactly the escape is marked.
        for (int i = 0; i < w->txtDM->toPlainText().size(); ++i)
            EXPECT_EQ(w->dataMarkedAt(i), i >= 3 && i < 7) << i;
        EXPECT_EQ(w->txtDM->toolTip(), "Escape sequence code NULL(\\x00) and ^Z(\\x1A) are not supported.");
        EXPECT_TRUE(w->txtValidate->toPlainText().startsWith(escape.leftJustified(8) + "Escape     not supported\n"))
            << w->txtValidate->toPlainText().toStdString();

        const QString refusal = "Edit Data Matrix:Escape sequence code NULL(\\x00) and ^Z(\\x1A) are not supported.";
        // Alt+U, Alt+O and Alt+D stand for Update, OK and Download.
        for (const Qt::Key key : { Qt::Key_U, Qt::Key_O, Qt::Key_D }) {
            prompts.clear();
            // A button's key presses it as a click does, the release following a moment later.
            QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !prompts.shown().isEmpty(); })) << char(key);
            EXPECT_EQ(prompts.messages(), QStringList { refusal }) << char(key);
            // The prompt list includes message boxes, so a size of one means the refusal and
            // nothing else.
            EXPECT_EQ(prompts.shown().size(), 1) << "no save dialog either";
        }
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->moduleRows().isEmpty());
        EXPECT_EQ(commandLines.size(), runs) << "the generator never saw the escape";
        // The file may exist from the empty run made on opening; what counts is that no escape
        // text got into it.
        EXPECT_FALSE(home.exists("in.txt") && home.read("in.txt").contains("\\x")) << home.read("in.txt").constData();

        // Without it, the symbol is made again.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        // The five Backspaces removed the 7 and the four characters of the escape, leaving LOT.
        // Position 3 is now past the end, where nothing may be marked.
        EXPECT_FALSE(w->dataMarkedAt(3));
        prompts.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w->moduleRows().isEmpty(); }));
        EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.lastMessage().toStdString();
        // The text was changed, so closing asks whether to save it. The answer is queued before
        // the call.
        prompts.answer(Prompts::Answer::No); // the edits are not saved
        w->close();
    }
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(sim.history().filter("DFILE").size(), 0);
}

// Every key of the window's buttons and boxes opens one thing only.
TEST_F(DataMatrixEditor, EveryAltKeyIsTakenOnce)
{
    auto w = open(QString());
    QMap<int, QString> taken;
    // The search includes hidden buttons, such as those in a frame that is not shown, since their
    // keys would clash once they appear.
    for (const QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
        // Empty for a text without an ampersand, which claims no key.
        const QKeySequence key = QKeySequence::mnemonic(b->text());
        if (key.isEmpty())
            continue;
        EXPECT_FALSE(taken.contains(key[0].toCombined()))
            << b->text().toStdString() << " and " << taken.value(key[0].toCombined()).toStdString();
        taken.insert(key[0].toCombined(), b->text());
    }
    // Proves that the loop found keys at all; with an empty map the check for duplicates would
    // pass without testing anything.
    EXPECT_EQ(taken.value(QKeySequence::mnemonic("&U")[0].toCombined()), "&Update Data/Image");
}

TEST_F(DataMatrixEditor, WindowsCharactersRoundTripAndACharacterOutsideTheSetIsRefused)
{
    useTcp();
    // "Part €5 – A": the euro sign and the en dash are bytes 0x80 and 0x96 of the 8-bit set.
    const QByteArray bytes = "Automatic\r\n0\r\n.01\r\n1\r\n\r\n\r\n\r\n\r\n\r\nPart \x80"
                             "5 \x96 A@ENDDM@";
    // The literal above is broken after \x80 so that the digit 5 is not taken in as part of the
    // escape.
    home.write("LABEL.DM", bytes);
    auto w = open(home.file("LABEL.DM"));
    EXPECT_EQ(w->inputText(), QStringLiteral("Part \u20AC5 \u2013 A"));
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->txtInput->setFocus();
    // Loading does not leave the cursor at a place the test can count on, so it is moved to the
    // end before typing.
    w->txtInput->moveCursor(QTextCursor::End);
    ASSERT_EQ(w->txtInput, QApplication::focusWidget());
    // A space and an omega, which has no byte in the 8-bit set. Being two characters, they take
    // two Backspaces to remove further down.
    typeText(QApplication::focusWidget(), QStringLiteral(" \u03A9"));
    ASSERT_EQ(w->inputText(), QStringLiteral("Part \u20AC5 \u2013 A \u03A9"));
    const qsizetype runs = commandLines.size();
    prompts.clear();

    // Both commands have to refuse: Download before it saves or sends anything, OK before it saves
    // and closes.
    QTest::mouseClick(w->cmdDownload, Qt::LeftButton);
    QTest::mouseClick(w->cmdOk, Qt::LeftButton);
    EXPECT_EQ(prompts.lastMessage(), "Edit Data Matrix:Input Data holds \"\u03A9\", which the controller cannot store");
    EXPECT_FALSE(prompts.messages().contains("Download Complete"));
    EXPECT_EQ(home.read("LABEL.DM"), bytes) << "the file keeps what it held";
    EXPECT_EQ(commandLines.size(), runs) << "the generator never saw the text";
    EXPECT_TRUE(w->isVisible()) << "the window stays open with the edits";
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(sim.history().filter("DFILE").size(), 0);

    // Without the refused character the file goes back byte for byte.
    w->txtInput->setFocus();
    w->txtInput->moveCursor(QTextCursor::End);
    ASSERT_EQ(w->txtInput, QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    prompts.clear();
    // Download writes the file to disk before sending it, so both copies must hold the original
    // bytes again.
    QTest::mouseClick(w->cmdDownload, Qt::LeftButton);
    EXPECT_EQ(prompts.lastMessage(), "Download Complete");
    EXPECT_EQ(home.read("LABEL.DM"), bytes);
    EXPECT_EQ(sim.file("LABEL.DM"), bytes);
}

// What the window shows after a file failed to load, or failed to be written, is not that file:
// the caption drops its name, and the next OK asks where to save with no name offered.
struct ForgetCase
{
    // Also becomes the end of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char *name;
    // True cuts the file short so that opening fails; false lets it load and makes the later write
    // fail.
    bool failedLoad;
    // Only the start of the expected message, since the rest names the file or the system's
    // reason.
    QString message;
};

// Google Test finds this by the argument's type and prints the case's name in place of its raw
// bytes, which works only while it is in the same namespace as ForgetCase.
void PrintTo(const ForgetCase &c, std::ostream *os)
{
    *os << c.name;
}

// Takes only the parameter interface, because the fixture already derives from testing::Test;
// TestWithParam would bring in that base a second time.
class DataMatrixForgets : public DataMatrixEditor, public ::testing::WithParamInterface<ForgetCase>
{
};

TEST_P(DataMatrixForgets, TheFileAfterAFailureAndOkAsksWhere)
{
    const ForgetCase &c = GetParam();
    const QByteArray whole = "Automatic\r\n0\r\n.01\r\n1\r\n\r\n\r\n\r\n\r\n\r\nOLD@ENDDM@";
    home.write("A.DM", c.failedLoad ? QByteArray("20x20\r\n1\r\n.05\r\n") : whole);
    auto w = open(home.file("A.DM"));
    w->show();
    if (!c.failedLoad) {
        // A folder where the file was: the write fails.
        QFile::remove(home.file("A.DM"));
        // The file has to be removed first, as no folder can be made under a name that a file
        // still holds.
        QDir(home.path()).mkpath("A.DM");
        QTest::mouseClick(w->cmdOk, Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
    }
    const QStringList said = prompts.messages();
    // Searched for among all messages, since the failure need not be the only thing said while
    // opening or saving.
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&](const QString &m) { return m.startsWith(c.message); }))
        << said.join('|').toStdString();
    EXPECT_EQ(w->windowTitle(), "Edit Data Matrix");
    EXPECT_TRUE(w->fileName().isEmpty());

    prompts.clear();
    // Scripted after the clear and before OK. The answer has no extension, which the window has to
    // add.
    prompts.chooseFile(home.file("B"));
    QTest::mouseClick(w->cmdOk, Qt::LeftButton);
    const auto &dialogs = prompts.shown();
    const auto save = std::find_if(dialogs.begin(), dialogs.end(), [](const auto &s) { return s.kind == "save"; });
    ASSERT_NE(save, dialogs.end());
    // An old name offered here would let a quick confirmation overwrite the file that the window
    // no longer represents.
    EXPECT_TRUE(save->request.fileName.isEmpty()) << save->request.fileName.toStdString();
    // A name typed without an extension takes the kind's, as the save dialog gives it.
    EXPECT_TRUE(home.exists("B.dm"));
    // OK closes the window only when the save succeeded, in contrast to the failed write above.
    EXPECT_FALSE(w->isVisible());
}

// The last argument builds readable test names that end in FailedLoad and FailedWrite instead of a
// running number.
INSTANTIATE_TEST_SUITE_P(DataMatrixEditor, DataMatrixForgets,
    ::testing::Values(
        ForgetCase { "FailedLoad", true, "Load-Input past end of file" }, ForgetCase { "FailedWrite", false, "Save-" }),
    [](const ::testing::TestParamInfo<ForgetCase> &info) { return std::string(info.param.name); });

// The question before edits are lost names the symbol, and Enter or Escape keeps them.
TEST_F(DataMatrixEditor, TheSaveQuestionNamesTheSymbolAndEnterKeepsTheEdits)
{
    home.write("A.DM", "Automatic\r\n0\r\n.01\r\n1\r\n\r\n\r\n\r\n\r\n\r\nOLD@ENDDM@");
    auto w = open(home.file("A.DM"));
    w->show();
    // Typed as a key, so the window notes the change as it would for an operator.
    QTest::keyClicks(w->txtInput, "Z");
    EXPECT_TRUE(w->changed());
    prompts.clear();
    prompts.pressEnter();
    // close() returns false when the window refuses the close event, which is what Cancel has to
    // bring about.
    EXPECT_FALSE(w->close());
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown().first().text, "Do you want to save this Data Matrix?");
    // Enter takes the default button and Escape the escape button. Both are Cancel, so neither key
    // can save or discard by accident.
    EXPECT_EQ(prompts.shown().first().defaultButton, Prompts::Answer::Cancel);
    EXPECT_EQ(prompts.shown().first().escapeButton, Prompts::Answer::Cancel);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->inputText().contains('Z'));
    EXPECT_TRUE(home.read("A.DM").endsWith("OLD@ENDDM@"));
}
