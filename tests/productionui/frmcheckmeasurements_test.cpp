// The Check Measurements window on the local copies of a job's files, with the tolerance and
// Clear History exchanged with the simulated controller.
#include "production/ui/frmcheckmeasurements.h"
#include "support/dmshell.h"
#include "support/simulatedcontroller.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

namespace {

// Compares a job's recorded runs with its reference values, as the window shows, prints and
// deletes them. The fixture writes the job, reference and history locally and gives the simulated
// controller a setup with the tolerance; open() then loads the window, and clickHistory() picks
// the run whose rows a test reads back. A G77 line names the axis that counts: RUN1's first triple
// 10.004, 20.1, 5.2 is judged on X, 0.004 from 10.000, and its 20.1 does no harm.
const QByteArray PartJob = "G90\r\nG77X1F100\r\nG77Y1\r\nG77Z1\r\nM30\r\n";
const QByteArray PartReference = "10.000,20.000,5.000\r\n10.000,20.000,5.000\r\n10.000,20.000,5.000\r\n";
const QByteArray PartHistory = "\"RUN1\",\"Operator A, shift 2\",10.004,20.1,5.2,10.3,19.994,5.1,10.2,20.3,5.008\r\n"
                               "\"RUN2\",\"B\",10.012,20,5,10,19.988,5,10,20,5.010\r\n"
                               "\"RUN3\",\"label only\"\r\n";

QByteArray setupWith(const QByteArray &tolerance)
{
    QByteArray bytes;
    for (int i = 1; i <= 606; ++i)
        bytes += (i == 373 ? tolerance : QByteArray("0")) + "\r\n";
    return bytes;
}

struct Row
{
    QString text;
    QColor background;

    bool operator==(const Row &) const = default;
};

void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.text.toStdString() << " on " << row.background.name().toStdString();
}

QList<Row> rows(const QListWidget *list)
{
    QList<Row> out;
    // An item whose background was never set yields black here, so a White row means that the
    // window painted it white itself.
    for (int i = 0; i < list->count(); ++i)
        out << Row { list->item(i)->text(), list->item(i)->background().color() };
    return out;
}

const QColor White(255, 255, 255);
const QColor Red(255, 0, 0);

class CheckWindow : public SimulatedController, public ::testing::WithParamInterface<QLocale::Language>
{
protected:
    CheckWindow()
    {
        // The members are built before this body runs, so shell is ready to be handed to the link,
        // and m_oldLocale already holds the default locale that the last line replaces.
        link.setWaitWindow(&shell);
        home.write("PART.JOB", PartJob);
        home.write("PART.pt", PartReference);
        home.write("PART.pt2", PartHistory);
        QLocale::setDefault(QLocale(GetParam()));
    }
    ~CheckWindow() override { QLocale::setDefault(m_oldLocale); }

    void SetUp() override
    {
        useTcp();
        sim.putFile(sim.setupName(), setupWith("0.010"));
    }

    frmCheckMeasurements *open()
    {
        window = std::make_unique<frmCheckMeasurements>(shell);
        // load() finds PART.pt and PART.pt2 through this name, so it has to be set first.
        window->sFileName = QStringLiteral("PART.JOB");
        window->load();
        window->show();
        return window.get();
    }
    void clickHistory(int row)
    {
        QListWidget *list = window->lstHistory;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    QLocale m_oldLocale;
    DmShell shell { link, prompts, clock };
    std::unique_ptr<frmCheckMeasurements> window;
};

TEST_P(CheckWindow, ShowsTheJudgedHistoryAndTheChosenRun)
{
    frmCheckMeasurements *w = open();
    EXPECT_EQ("Check Measurements - PART.JOB", w->windowTitle());
    EXPECT_EQ("Tolerance: 0.010", w->labTolerance->text());
    // RUN1 passes with 0.004, -0.006 and 0.008; RUN2 fails on 0.012; RUN3 has no values to judge
    // and stays white.
    EXPECT_EQ((QList<Row> { { "RUN1", White }, { "RUN2  FAILED", Red }, { "RUN3", White } }), rows(w->lstHistory));
    EXPECT_EQ(0x0000FF, w->lstHistory->item(1)->data(Qt::UserRole).toInt()) << "red in the lowest byte";
    EXPECT_EQ(0, w->lstHistory->currentRow());
    EXPECT_EQ("Operator A, shift 2", w->txtData->text());
    EXPECT_EQ(4, w->lstMeasure->count());
    EXPECT_EQ(QStringList { "Uploading Setup" }, shell.waits);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();

    clickHistory(1);
    EXPECT_EQ("B", w->txtData->text());
    // The last column is the part beyond the tolerance, with the sign of the difference: 0.012 -
    // 0.010 = 0.002 and -0.012 + 0.010 = -0.002. The Z value lies exactly on 0.010, which still
    // passes and leaves the column blank.
    EXPECT_EQ((QList<Row> {
                  { "NUM AXIS DIFFERENCE OUT OF TOL", White },
                  { "1   X1        0.012      0.002", Red },
                  { "2   Y1       -0.012     -0.002", Red },
                  { "3   Z1        0.010", White },
              }),
        rows(w->lstMeasure));

    // Print Selected takes the run data as the box holds it now.
    w->txtData->setText(QStringLiteral("B, checked"));
    ASSERT_TRUE(w->selectedPrintout());
    EXPECT_EQ("PART.JOB - Measurements\n\n"
              "RUN2  FAILED\n"
              "RunData = B, checked\n\n"
              " NUM AXIS DIFFERENCE OUT OF TOL\n"
              "*1   X1        0.012      0.002\n"
              "*2   Y1       -0.012     -0.002\n"
              " 3   Z1        0.010\n\n"
              "* = Failed Measurement\n",
        w->selectedPrintout()->text());

    // A run without values leaves just the heading, and its printout says SUCCESS because nothing
    // failed.
    clickHistory(2);
    EXPECT_EQ((QList<Row> { { "NUM AXIS DIFFERENCE OUT OF TOL", White } }), rows(w->lstMeasure));
    EXPECT_TRUE(w->selectedPrintout()->text().contains("RUN3 SUCCESS\n"));
}

TEST_P(CheckWindow, APrintoutReadsBackFromThePdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
    frmCheckMeasurements *w = open();
    clickHistory(1);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(home.file("run.pdf"));
    ASSERT_TRUE(w->printTo(printer));
    QProcess text;
    // -layout keeps the columns in their places, and the final dash sends the text to standard
    // output, where it is read below.
    text.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), home.file("run.pdf"), QStringLiteral("-") });
    ASSERT_TRUE(text.waitForFinished(30000));
    // The reader of the PDF guesses the width of blanks, so runs of them count as one.
    const QString read = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    for (const char *line : { "PART.JOB - Measurements", "RUN2  FAILED", "RunData = B",
             "*2   Y1       -0.012     -0.002", "* = Failed Measurement" })
        EXPECT_TRUE(read.contains(QString::fromLatin1(line).simplified())) << line << " in\n" << read.toStdString();
}

TEST_P(CheckWindow, WithoutTheSetupNoRunIsJudged)
{
    // The silence has to begin before open(), because loading the window is what asks for the
    // setup.
    sim.faults().silent = true;
    frmCheckMeasurements *w = open();
    EXPECT_EQ("Tolerance: unavailable", w->labTolerance->text());
    EXPECT_EQ((QList<Row> { { "RUN1", White }, { "RUN2", White }, { "RUN3", White } }), rows(w->lstHistory))
        << "no run is marked failed against a tolerance of 0";
    clickHistory(1);
    // Item 0 is the heading, so item 2 is the Y measurement. Its difference, 19.988 - 20, comes
    // from the local files and is still shown, just without an excess.
    EXPECT_EQ("2   Y1       -0.012", w->lstMeasure->item(2)->text());
    EXPECT_EQ(White, w->lstMeasure->item(2)->background().color());
    EXPECT_EQ(1, prompts.messages().size()) << "the link's report of the failed fetch";
}

TEST_P(CheckWindow, ClearHistoryDeletesItAndClosesTheWindow)
{
    // Stored in capitals while the command names PART.pt2, so the delete has to match without
    // regard to case.
    sim.putFile("PART.PT2", PartHistory);
    frmCheckMeasurements *w = open();
    // Drops what loading recorded, such as the wait for the setup, so the checks below see the
    // deletion alone.
    prompts.clear();
    shell.waits.clear();
    prompts.answer(Prompts::Answer::Yes);
    QTest::mouseClick(w->cmdClearHistory, Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return sim.history().contains("ZX9100DELETE PART.pt2"); }));
    EXPECT_FALSE(sim.hasFile("PART.PT2"));
    EXPECT_FALSE(home.exists("PART.pt2"));
    EXPECT_EQ(QStringList { "Deleting PART.pt2" }, shell.waits);
    EXPECT_EQ(QStringLiteral("History Cleared"), prompts.lastMessage());
    EXPECT_FALSE(w->isVisible());
}

TEST_P(CheckWindow, AMissingHistoryEndsTheLoadWithItsName)
{
    QFile::remove(home.file("PART.pt2"));
    frmCheckMeasurements *w = open();
    EXPECT_EQ(0, w->lstHistory->count());
    EXPECT_EQ(QStringList { "PART.pt2: File not found" }, prompts.messages());
    EXPECT_FALSE(w->selectedPrintout());
}

TEST_P(CheckWindow, Paints)
{
    frmCheckMeasurements *w = open();
    clickHistory(1);
    EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
        << "no minimise or maximise button";
    EXPECT_FALSE(w->isModal());
    const QImage picture = w->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    if (const QString keep = qEnvironmentVariable("TORVANE_SHOT_DIR"); !keep.isEmpty())
        picture.save(keep + QStringLiteral("/checkmeasurements.png"));
    // For a look under a real display: the window stays up this many seconds.
    if (const int hold = qEnvironmentVariableIntValue("TORVANE_SHOT_HOLD"); hold > 0)
        idle(hold * 1000);
}

// German writes a decimal comma, yet the tests expect 0.012 and 0.010 under both locales, so a
// number read or formatted through the default locale would show up here. GoogleTest needs unique
// names, and a third locale would also be called German until this function tells it apart.
INSTANTIATE_TEST_SUITE_P(Locales, CheckWindow, ::testing::Values(QLocale::C, QLocale::German),
    [](const ::testing::TestParamInfo<QLocale::Language> &info) {
        return info.param == QLocale::C ? std::string("C") : std::string("German");
    });

} // namespace
