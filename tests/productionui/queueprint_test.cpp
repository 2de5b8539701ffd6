// The queue printout on a PDF printer, read back with poppler's tools.
#include "core/settings.h"
#include "queueviewtest.h"

#include <QCheckBox>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>

namespace {

// What poppler's pdfinfo says under key ("Pages", "Page size"); "" when it cannot say.
QString pdfInfo(const QString &path, const QString &key)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), { path });
    if (!info.waitForFinished(30000))
        return {};
    for (const QByteArray &line : info.readAllStandardOutput().split('\n')) {
        if (line.startsWith(key.toLatin1() + ':'))
            return QString::fromLatin1(line.mid(key.size() + 1)).trimmed();
    }
    return {};
}

// The text of the PDF with its layout kept, as poppler's pdftotext reads it.
QString pdfText(const QString &path)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    if (!text.waitForFinished(30000))
        return {};
    return QString::fromLatin1(text.readAllStandardOutput());
}

// The right edge of the rightmost word pdftotext finds in the PDF, in points from the page's
// left edge; -1 when it finds none.
double rightmostWord(const QString &path)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), path, QStringLiteral("-") });
    if (!text.waitForFinished(30000))
        return -1;
    double right = -1;
    const QRegularExpression word(QStringLiteral("<word [^>]*xMax=\"([0-9.]+)\""));
    for (auto it = word.globalMatch(QString::fromUtf8(text.readAllStandardOutput())); it.hasNext();)
        right = std::max(right, it.next().captured(1).toDouble());
    return right;
}

class QueuePrint : public QueueViewTest
{
protected:
    QueuePrint() { use(Carrier::Tcp); }
    // A printer that writes the PDF file path.
    static void toPdf(QPrinter &printer, const QString &path)
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    }
};

} // namespace

TEST_F(QueuePrint, PrintsTheStoredColumnsInLandscapeAndPutsThePrinterBack)
{
    queueEntries(3);
    modMain::WriteSetting("QueueSettings", "PrintDate / Time", "0");
    modMain::WriteSetting("QueueSettings", "PrintV Text #2", "0");
    open();
    // Ticking a box without saving changes nothing: the printout takes the stored settings.
    view->TabStrip1->setCurrentIndex(frmQueueView::PrintSetupTab);
    view->chkPrint[7]->setChecked(false);
    view->TabStrip1->setCurrentIndex(frmQueueView::CurrentTab);

    const QString pdf = home.file("queue.pdf");
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, pdf);
    printer.setPageOrientation(QPageLayout::Portrait);
    ASSERT_TRUE(view->printTo(printer));
    EXPECT_EQ(QPageLayout::Portrait, printer.pageLayout().orientation()) << "the printer's orientation comes back";

    EXPECT_EQ("1", pdfInfo(pdf, "Pages"));
    const QStringList size = pdfInfo(pdf, "Page size").split(' ');
    ASSERT_GE(size.size(), 3);
    EXPECT_GT(size.at(0).toDouble(), size.at(2).toDouble()) << "landscape: wider than high";

    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("Torvane Queue ")) << text.toStdString();
    EXPECT_TRUE(
        text.contains(QRegularExpression("ID +Computer +User +Remain +Count +Fixture +Job +V Text #1 +V Text #3")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("\\b2 +PC1 +op +2 +2 +PLATE\\.FIX +PART2\\.TJB +A2\\b")))
        << text.toStdString();
    EXPECT_FALSE(text.contains("12/15/26")) << "Date / Time is not printed";
    if (const QString keep = qEnvironmentVariable("TORVANE_SHOT_DIR"); !keep.isEmpty())
        QFile::copy(pdf, keep + "/queue-print.pdf");
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.lastMessage().toStdString();
}

TEST_F(QueuePrint, AnEmptyQueuePrintsNothingAndABrokenPrinterSaysSo)
{
    open();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(home.file("empty.pdf"));
    EXPECT_FALSE(view->printTo(printer));
    EXPECT_FALSE(QFile::exists(home.file("empty.pdf")));
    EXPECT_TRUE(prompts.messages().isEmpty());

    queueEntries(1);
    view->cmdRefreshCurrent_Click();
    printer.setOutputFileName(home.file("no/such/folder/queue.pdf"));
    printer.setPageOrientation(QPageLayout::Portrait);
    EXPECT_FALSE(view->printTo(printer));
    EXPECT_EQ(QStringList { "The printer could not be started." }, prompts.messages());
    EXPECT_EQ(QPageLayout::Portrait, printer.pageLayout().orientation());
}

TEST_F(QueuePrint, ManyEntriesGoOnToFurtherPages)
{
    for (int i = 0; i < 120; ++i)
        sim.addQueueEntry("PC1,op,1,,PART.TJB,\"\",\"\",\"\",\"\",\"\",\"\"");
    modMain::WriteSetting("QueueSettings", "PrintFontSize", "letters");
    open();
    const QString pdf = home.file("long.pdf");
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, pdf);
    ASSERT_TRUE(view->printTo(printer));
    EXPECT_GE(pdfInfo(pdf, "Pages").toInt(), 3) << "124 lines at 10 points do not fit one landscape page";
    EXPECT_TRUE(pdfText(pdf).contains(QRegularExpression("\\b120 +12/15/26")));
}

// Long texts wrap within the printable area: no word of the printout reaches into the margin,
// and the lines do reach near it, so that the check is not met by short lines alone.
TEST_F(QueuePrint, NoWordRunsIntoTheMargin)
{
    for (int i = 0; i < 3; ++i) {
        // V Text #1 longer than a whole line.
        sim.addQueueEntry("PC1,op,1,PLATE.FIX,PART.TJB,\"" + QByteArray(300, char('A' + i)) + "\",\""
            + QByteArray(61, char('a' + i)) + "\",\"x\",\"y\",\"G0 X0 Y0 Z0\",\"M5\"");
    }
    open();
    const QString pdf = home.file("wide.pdf");
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, pdf);
    ASSERT_TRUE(view->printTo(printer));
    QPageLayout landscape = printer.pageLayout();
    landscape.setOrientation(QPageLayout::Landscape);
    const QRectF printable = landscape.paintRect(QPageLayout::Point);
    const double right = rightmostWord(pdf);
    ASSERT_GT(right, 0) << "pdftotext found no word";
    EXPECT_LE(right, printable.right() + 0.5) << "the printable area ends at " << printable.right() << " pt";
    EXPECT_GT(right, printable.right() - 12) << "the lines fill the width";
}
