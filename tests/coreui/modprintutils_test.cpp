// Printing windows as pictures: the fit on the page, and a real one-page PDF of a window.
#include "core/printfit.h"
#include "core/ui/modprintutils.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

// Checks the scaling of a picture to a page on plain sizes, then takes a real window through
// capture and printing and searches the bytes of the PDF that comes out. The capture is also
// tested alone, so a failure there helps to explain one in the PDF. The last test goes through the
// overload that draws with a painter, which refuses one that was never begun.
TEST(PrintPictureFitPage, FillsTheWidthOrTheHeightKeepingTheRatio)
{
    struct Case
    {
        const char *what;
        QSizeF picture;
        QSizeF page;
        QSizeF printed;
    };
    // The smaller scale wins: 400 by 100 on 8 by 10 offers 8 / 400 = 0.02 and 10 / 100 = 0.1,
    // hence 8 by 2. The {} of the last row is a default QSizeF, whose sides are -1, so an empty
    // picture must give that invalid size and not 0 by 0.
    const Case cases[] = {
        { "wider than the page fills its width", { 400, 100 }, { 8, 10 }, { 8, 2 } },
        { "taller than the page fills its height", { 100, 400 }, { 8, 10 }, { 2.5, 10 } },
        { "the page's ratio fills both", { 400, 500 }, { 8, 10 }, { 8, 10 } },
        { "a landscape page", { 300, 200 }, { 11, 8.5 }, { 11, 11 / 1.5 } },
        { "an empty picture prints nothing", { 0, 100 }, { 8, 10 }, {} },
    };
    for (const Case &c : cases) {
        const QSizeF got = modPrintUtils::FitPictureToPage(c.picture, c.page);
        EXPECT_NEAR(c.printed.width(), got.width(), 1e-9) << c.what;
        EXPECT_NEAR(c.printed.height(), got.height(), 1e-9) << c.what;
    }
}

TEST(CaptureForm, TakesTheWholeWindowAtItsSize)
{
    QWidget window;
    window.resize(320, 180);
    auto *layout = new QVBoxLayout(&window);
    auto *label = new QLabel(QStringLiteral("Remote Diagnostics"));
    layout->addWidget(label);
    // Asked through a child, the capture is still of the whole window.
    const QPixmap picture = modPrintUtils::CaptureForm(label);
    // A widget is measured in logical pixels, a pixmap in device pixels: at a ratio of 2 the
    // capture is 640 by 360.
    EXPECT_EQ(window.size() * window.devicePixelRatio(), picture.size());
}

TEST(PrintPictureFitPage, PrintsAWindowAsOnePdfPage)
{
    QTemporaryDir dir;
    QWidget window;
    window.resize(300, 200);
    window.setStyleSheet(QStringLiteral("background: #20a040"));
    const QString pdf = dir.filePath(QStringLiteral("window.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageOrientation(QPageLayout::Landscape);

    ASSERT_TRUE(modPrintUtils::PrintPictureFitPage(printer, modPrintUtils::CaptureForm(&window)));

    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    const QString text = QString::fromLatin1(bytes);
    // A PDF's page tree has the type /Pages, which must not count as a page; the word boundary
    // after Page keeps it out.
    EXPECT_EQ(1, text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))));
    // The window's picture is on the page at its own pixel size.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("/Subtype\\s*/Image"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("/Width\\s+300\\b"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("/Height\\s+200\\b"))));
}

TEST(PrintPictureFitPage, NeedsAnActivePainter)
{
    QPainter idle;
    EXPECT_FALSE(modPrintUtils::PrintPictureFitPage(idle, QPixmap(10, 10)));
}
