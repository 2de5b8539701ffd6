/*
 * Checks the history and detailed history windows at two levels. The first tests pass text or a
 * file straight to the History functions and compare the CSV, print, text and view forms that come
 * back. The later ones drive the real windows: a test puts a file into the simulated controller,
 * the menu handler fetches it over the link, and the window's text, the recorded requests and the
 * recorded prompts are compared. File choices and modal bodies have to be prepared before the
 * click or call that needs them, because they are used while it is still running.
 */
#include "historyfixture.h"

#include "core/tempfolder.h"
#include "history/history.h"
#include "history/ui/frmdetail.h"
#include "history/ui/frmhistory.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A detail line in its fixed columns: date 1-8, time 10-14, fixture 16-28, job 29-41,
// run 42-46, G 48, T 50, C 52-53, data from 55.
QString detailLine(const QString &fixture, const QString &job, const QString &c, const QString &data)
{
    // This prefix is 15 characters long, so the fixture starts in column 16. leftJustified pads to
    // 13 but does not cut, so a longer fixture or job name would push the later columns to the
    // right.
    QString line = QStringLiteral("12/14/26 09:30 ");
    line += fixture.leftJustified(13, QLatin1Char(' '));
    line += job.leftJustified(13, QLatin1Char(' '));
    line += QStringLiteral("00:42 P 1 ") + c.leftJustified(2, QLatin1Char(' '));
    // Null and empty data differ here: a null string leaves the line ending in column 53 after C,
    // while an empty one would still add the blank in column 54.
    if (!data.isNull())
        line += QLatin1Char(' ') + data;
    return line;
}

struct CsvCase
{
    const char *why;
    QString line;
    QString csv;
};

} // namespace

TEST(DetailCsv, EachLineBecomesOneCsvLine)
{
    // The short line shows what missing columns become: the absent job is written as an empty pair
    // of quotes, while run, G, T and C leave nothing between their commas. Data is split at its
    // commas, so 1.2,,3.4 gives two quoted values.
    const CsvCase cases[] = {
        { "padded fixture and job lose their blanks", detailLine("FIX1", "PART7.JOB", "3", "1.2"),
            R"(12/14/26 09:30,"FIX1","PART7.JOB",00:42,P,1,3,"1.2")" },
        { "empty data values are dropped", detailLine("FIX1", "A.JOB", "12", "1.2,,3.4"),
            R"(12/14/26 09:30,"FIX1","A.JOB",00:42,P,1,12,"1.2","3.4")" },
        { "no data still ends with the comma after C", detailLine("FIX1", "A.JOB", "1", QString()),
            R"(12/14/26 09:30,"FIX1","A.JOB",00:42,P,1,1,)" },
        { "a quote inside a quoted field is doubled", detailLine("FIX\"2", "A.JOB", "1", "say \"hi\""),
            R"(12/14/26 09:30,"FIX""2","A.JOB",00:42,P,1,1,"say ""hi""")" },
        { "a line too short for the later columns", QStringLiteral("12/14/26 09:30 FIX1"),
            R"(12/14/26 09:30,"FIX1","",,,,,)" },
    };
    for (const CsvCase &c : cases)
        EXPECT_EQ(History::detailCsvLine(c.line), c.csv) << c.why;
}

TEST(DetailCsv, AnEmptyLineEndsTheExport)
{
    const QString text = detailLine("F1", "A.JOB", "1", "1") + "\n" + detailLine("F2", "B.JOB", "1", "2") + "\n\n"
        + detailLine("F3", "C.JOB", "1", "3") + "\n";
    const QByteArray csv = History::detailCsv(text);
    // Two line ends mean two rows and no heading row; the count would be higher if the export
    // began with the header line or went on to F3.
    EXPECT_EQ(csv.count("\r\n"), 2) << csv.constData();
    EXPECT_TRUE(csv.contains("\"F2\""));
    EXPECT_FALSE(csv.contains("\"F3\"")) << "lines after the empty one are not exported";
}

TEST(DetailText, PrintCarriesALastLineWithoutLineBreakAndTextEndsWithOne)
{
    // The printed form has an empty line between the header and the data, while the text form
    // below goes straight on to the first line.
    const QStringList lines = History::detailPrintLines(QStringLiteral("one\ntwo"));
    EXPECT_EQ(lines, (QStringList { History::detailHeaderLine(), QString(), "one", "two" }));
    EXPECT_EQ(
        History::detailText(QStringLiteral("one\ntwo")), History::detailHeaderLine().toLatin1() + "\r\none\r\ntwo\r\n");
}

// Gives these tests a suite name of their own; the TCP link, the scratch folder and onModal come
// from the base class.
class HistoryWindows : public WindowLinkTest
{
};

// What the two windows show of their files: line ends of every kind, 8-bit bytes kept as
// their characters, and the reason when the file cannot be read.
TEST(HistoryViewText, LineEndsAndBytesAsTheWindowsShowThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("h.txt"));
    struct Case
    {
        QByteArray bytes;
        QString history;
        QString detail;
    };
    // The two views part only at a last line without a line break: for a\rb\nc the history view
    // adds one after c and the detail view leaves it off. The byte 0xE9 becomes U+00E9, as in
    // Latin-1; read as UTF-8 it would be invalid.
    const Case cases[] = {
        { "a\r\nb\r\n", "a\nb\n", "a\nb\n" },
        { "a\rb\nc", "a\nb\nc\n", "a\nb\nc" },
        { "\xe9t\xe9\r\n", QStringLiteral("\u00e9t\u00e9\n"), QStringLiteral("\u00e9t\u00e9\n") },
        { "", "", "" },
    };
    for (const Case &c : cases) {
        QFile file(path);
        // Opened without the Text flag, so the line ends reach the disk exactly as the case gives
        // them.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        // Closing flushes the bytes before the two functions read the file by its path.
        file.close();
        EXPECT_EQ(History::historyViewText(path).value(), c.history) << c.bytes.toStdString();
        EXPECT_EQ(History::detailViewText(path).value(), c.detail) << c.bytes.toStdString();
    }
    const QString missing = dir.filePath(QStringLiteral("none.txt"));
    EXPECT_EQ(History::historyViewText(missing).error(), "File not found");
    EXPECT_EQ(History::detailViewText(missing).error(), "File not found");
}

TEST_F(HistoryWindows, HistoryShowsTheControllerTextAndCopyPutsTheHeaderFirst)
{
    sim.putFile("HISTORY.TXT", "12/14/26 09:30 PART1.JOB       5 00:10\r\n12/14/26 09:41 PART2.JOB       1 00:02\r\n");
    QString shown;
    QString copied;
    // Set up before the menu call, since that call blocks while the modal window is up. The body
    // runs inside it and has to close the window for the call to return.
    onModal([&](QWidget *w) {
        auto *box = w->findChild<QPlainTextEdit *>("txtHistory");
        shown = box ? box->toPlainText() : QString();
        QTest::mouseClick(w->findChild<QPushButton *>("cmdCopy"), Qt::LeftButton);
        copied = QGuiApplication::clipboard()->text();
        w->close();
    });
    mnuViewHistory_Click(shell);

    EXPECT_EQ(shown, "12/14/26 09:30 PART1.JOB       5 00:10\n12/14/26 09:41 PART2.JOB       1 00:02\n");
    EXPECT_FALSE(shown.contains(History::headerLine())) << "the window shows the heads as labels only";
    EXPECT_EQ(copied, History::headerLine() + "\n" + shown);
    // A single request shows that Copy works from the text already fetched.
    EXPECT_EQ(sim.history(), QStringList { "ZX9100HISTORY" });
}

TEST_F(HistoryWindows, NoDetailFileIsToldAfterOneRequest)
{
    // When the listing does not offer the file, the handler returns no window and sends no FILE
    // request after FILES.
    EXPECT_EQ(mnuViewDetailedHistory_Click(shell), nullptr);
    EXPECT_EQ(prompts.messages(), QStringList { "No Detailed History Available" });
    EXPECT_EQ(sim.history(), QStringList { "ZX9100FILES detail.txt" });
}

TEST_F(HistoryWindows, DetailIsShownSavedAsCsvAndDeleted)
{
    const QString line1 = detailLine("FIX1", "A.JOB", "2", "1.2,,3.4");
    const QString line2 = detailLine("FIX2", "B.JOB", "1", QString());
    // The second line has neither data nor a line end, so it covers both the break added on
    // receipt and the CSV row that ends in a comma.
    sim.putFile("DETAIL.TXT", (line1 + "\r\n" + line2).toLatin1());

    QPointer<FrmDetail> window = mnuViewDetailedHistory_Click(shell);
    ASSERT_TRUE(window);
    EXPECT_EQ(sim.history(), (QStringList { "ZX9100FILES detail.txt", "ZX9100FILE detail.txt" }));
    // The link ends every line it receives with a line break.
    EXPECT_EQ(window->txtHistory->toPlainText(), line1 + "\n" + line2 + "\n");
    EXPECT_EQ(window->headerText(), History::detailHeaderLine() + "\r\n");

    prompts.chooseFile(home.file("out.csv"));
    QTest::mouseClick(window->cmdSaveAsCSV, Qt::LeftButton);
    EXPECT_EQ(home.read("out.csv"),
        R"(12/14/26 09:30,"FIX1","A.JOB",00:42,P,1,2,"1.2","3.4")"
        "\r\n"
        R"(12/14/26 09:30,"FIX2","B.JOB",00:42,P,1,1,)"
        "\r\n");

    // A file that cannot be written is told once and nothing is left behind.
    prompts.clear();
    prompts.chooseFile(home.file("missing/out.txt"));
    QTest::mouseClick(window->cmdSaveAsText, Qt::LeftButton);
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_FALSE(home.exists("missing/out.txt"));

    QTest::mouseClick(window->cmdDelete, Qt::LeftButton);
    // The delete is waited for, so the request and the message are checked only once the simulator
    // has dropped the file.
    EXPECT_TRUE(settle([&] { return !sim.hasFile("DETAIL.TXT"); }));
    EXPECT_EQ(sim.history().last(), "ZX9100DELETE DETAIL.TXT");
    EXPECT_EQ(prompts.lastMessage(), "Delete Complete");
    EXPECT_EQ(window->txtHistory->toPlainText(), line1 + "\n" + line2 + "\n") << "the text shown stays";

    // Printing comes after the delete and so has to work from the text the window still holds. PDF
    // output needs no installed printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(home.file("detail.pdf"));
    EXPECT_TRUE(window->printTo(printer));
    EXPECT_GT(QFile(home.file("detail.pdf")).size(), 0);
    window->close();
}

TEST_F(HistoryWindows, AFailedDeleteIsNotReportedAsComplete)
{
    // Built directly, because the menu handler gives no window unless it finds a detail file.
    FrmDetail window(shell);
    // Nothing listens at this address any more.
    qputenv("TORVANE_CONTROLLER_PORT", "1");
    QTest::mouseClick(window.cmdDelete, Qt::LeftButton);
    EXPECT_FALSE(prompts.messages().contains("Delete Complete")) << prompts.messages().join(" | ").toStdString();
    EXPECT_FALSE(prompts.messages().isEmpty()) << "the link reports the failure";
}

// The detailed history over the serial line (a pseudo-terminal) and over TCP.
class DetailCarriers : public HistoryLinkTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        HistoryLinkTest::SetUp();
        // The carrier comes from the test parameter, true for TCP and false for serial, which is
        // why this class does not build on WindowLinkTest with its fixed TCP.
        use(GetParam() ? Carrier::Tcp : Carrier::Serial);
        Temp::ensure();
        ControllerLink::install(&link);
    }
    // The link belongs to the fixture, so the installed pointer has to be cleared before the
    // fixture is destroyed.
    void TearDown() override { ControllerLink::install(nullptr); }
};

TEST_P(DetailCarriers, DetailIsFetchedOrReportedMissing)
{
    EXPECT_EQ(mnuViewDetailedHistory_Click(shell), nullptr);
    EXPECT_EQ(prompts.messages(), QStringList { "No Detailed History Available" });
    // Only requests that name the file are compared, so anything else a carrier sends does not
    // count.
    EXPECT_EQ(sim.history().filter("detail.txt"), QStringList { "ZX9100FILES detail.txt" });

    // Adding the file now shows that the earlier miss is not remembered: the second call asks
    // again.
    sim.putFile("DETAIL.TXT", "12/14/26 09:30 FIX1         A.JOB        00:42 P 1 2  7\r\n");
    QPointer<FrmDetail> window = mnuViewDetailedHistory_Click(shell);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->txtHistory->toPlainText(), "12/14/26 09:30 FIX1         A.JOB        00:42 P 1 2  7\n");
    window->close();
}

INSTANTIATE_TEST_SUITE_P(Carriers, DetailCarriers, ::testing::Values(true, false),
    [](const auto &info) { return std::string(carrierName(info.param)); });
