// The decode window with the installed decoder on images made by dmtxwrite.

#include "core/files.h"
#include "core/installfolder.h"
#include "core/tempfolder.h"
#include "decoder/ui/frmdecode.h"
#include "support/dmshell.h"
#include "support/fakeclock.h"
#include "support/temphome.h"
#include "support/testpaths.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString Orlidex = TestPaths::install("/Orlidex");

QString data(const char *name)
{
    return TestPaths::data("/dm/") + QLatin1String(name);
}

// The corners dmtxread recorded beside a test image.
QList<std::array<QPointF, 4>> recordedCorners(const QString &image)
{
    // If the file cannot be opened, readAll gives nothing and the list comes back empty, so the
    // matching in the outline test fails rather than passing unnoticed.
    QFile f(image + ".txt");
    f.open(QIODevice::ReadOnly);
    QList<std::array<QPointF, 4>> out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // The part before the first space holds eight numbers, x and y in turn: corner 0 is fields
        // 0 and 1, corner 3 is fields 6 and 7. A line with fewer fields would run past the list in
        // at().
        const QList<QByteArray> n = line.split(' ').first().split(',');
        std::array<QPointF, 4> c;
        for (int i = 0; i < 4; ++i)
            c[size_t(i)] = QPointF(n.at(2 * i).toDouble(), n.at(2 * i + 1).toDouble());
        out << c;
    }
    return out;
}

// Gives each test a fresh home, scripted prompts and a log of the decoder runs its windows ask
// for.
class DecodeWindow : public ::testing::Test
{
protected:
    DecodeWindow()
        : shell(link, prompts, clock)
    {
        Temp::ensure();
    }

    ProgramRunner orlidex()
    {
        // Notes the program the window asked for but starts the installed one, since the window
        // looks for the decoder beside the running test program. The lambda holds the fixture's
        // address, so windows must not outlive the fixture; as locals of the test bodies they do
        // not.
        return [this](const QString &program, const QStringList &arguments) {
            programs << QFileInfo(program).fileName();
            argumentLists << arguments;
            return modMain::RunAndWait(Orlidex, arguments, true);
        };
    }

    // An empty runner stands for the real decoder, so a test passes one of its own only to replace
    // it.
    std::unique_ptr<frmDecode> open(ProgramRunner run = {}, ScannerCapture capture = ScannerCapture())
    {
        auto w = std::make_unique<frmDecode>(shell, run ? run : orlidex(), std::move(capture));
        w->show();
        return w;
    }

    // Members are built in this order: the shell is given the link, prompts and clock and so has
    // to come after them, and it is destroyed before them.
    TempHome home;
    ScriptedPrompts prompts;
    FakeClock clock;
    ControllerLink link;
    DmShell shell;
    QStringList programs;
    QList<QStringList> argumentLists;
};

// Whether a display pixel near p is the outline's green.
bool greenNear(const QImage &image, QPointF p)
{
    // Searches the 5 x 5 pixels around the rounded point, which allows for rounding in the drawing
    // of the line.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint q(qRound(p.x()) + dx, qRound(p.y()) + dy);
            // The bounds test comes first because a corner near the edge puts part of the square
            // outside the image.
            if (image.rect().contains(q) && image.pixelColor(q) == QColor(0, 255, 0))
                return true;
        }
    return false;
}

} // namespace

TEST_F(DecodeWindow, OutlinesSitAtTheScaledCornersAndTheTextsAreListedAlsoAfterAResize)
{
    const QString image = data("six-symbols.png");
    auto w = open();
    ASSERT_TRUE(w->showImage(image));
    EXPECT_EQ(programs, QStringList { "Orlidex" });
    EXPECT_EQ(argumentLists.first(), QStringList({ image, frmDecode::resultPath() }));
    const QStringList listed = w->txtDM->toPlainText().split('\n');
    // The picture has six symbols, and four are listed. Only the start of a text is checked, so it
    // does not matter which four were read.
    EXPECT_EQ(listed.size(), 4);
    EXPECT_TRUE(listed.first().startsWith("DATA1=symbol "));
    EXPECT_TRUE(listed.last().startsWith("DATA4=symbol "));

    // The default QSize is invalid, so the first round checks the window as it opened, before any
    // resize.
    for (const QSize size : { QSize(), QSize(900, 700), QSize(400, 300) }) {
        if (size.isValid()) {
            w->resize(size);
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(w->outlines().size(), 4);
        const QSize fitted = w->fittedSize();
        // The scale counts image pixels per display pixel, so image coordinates are divided by it:
        // at a scale of 2, x = 200 in the image is drawn at 100.
        EXPECT_NEAR(w->scaleX(), double(w->loadedImage().width()) / fitted.width(), 1e-9);
        EXPECT_LE(fitted.width(), w->Picture1->width());
        EXPECT_LE(fitted.height(), w->Picture1->height());
        // Each outline lies where one of dmtxread's symbols lies, at the display's scale.
        const QList<std::array<QPointF, 4>> recorded = recordedCorners(image);
        for (const auto &outline : w->outlines()) {
            // The midpoint of two opposite corners is the symbol's centre. Comparing centres
            // avoids depending on which corner either reader lists first.
            const QPointF c = (outline[0] + outline[2]) / 2;
            const bool matched = std::any_of(recorded.begin(), recorded.end(), [&](const auto &r) {
                const QPointF rc((r[0].x() + r[2].x()) / 2 / w->scaleX(), (r[0].y() + r[2].y()) / 2 / w->scaleY());
                return QLineF(c, rc).length() < 4;
            });
            EXPECT_TRUE(matched) << c.x() << "," << c.y();
            EXPECT_TRUE(greenNear(w->Picture1->image(), outline[0]));
        }
        EXPECT_EQ(w->txtDM->toPlainText().split('\n'), listed);
    }
}

TEST_F(DecodeWindow, TextsShowTheirControlCodesAndKeepTheirQuotes)
{
    struct Case
    {
        const char *image;
        QString listed;
    } cases[] = {
        { "text-quote-comma.png", "DATA1=He said \"go\", then \"stop\"" },
        { "text-linefeed.png", "DATA1=first line[LF]second line[CR][LF]third[LF]" },
        { "text-high-bytes.png", "DATA1=[80][81][9F][A0] caf[E9] [C4]rger [FF]" },
    };
    // One window serves all the cases, so a text left over from the previous picture would show up
    // as a failure.
    auto w = open();
    for (const Case &c : cases) {
        ASSERT_TRUE(w->showImage(data(c.image)));
        EXPECT_EQ(w->txtDM->toPlainText(), c.listed) << c.image;
    }
}

TEST_F(DecodeWindow, StatusTextsForNoSymbolAMissingDecoderAndAnUnreadableImage)
{
    auto w = open();
    ASSERT_TRUE(w->showImage(data("no-symbol.png")));
    EXPECT_EQ(w->txtDM->toPlainText(), "No Data Matrix found");
    EXPECT_TRUE(w->outlines().isEmpty());

    // The picture itself loads, so showImage still returns true; the missing decoder is reported
    // in the text box.
    auto missing = open([](const QString &, const QStringList &) { return modMain::RunFailed; });
    ASSERT_TRUE(missing->showImage(data("size-10x10.png")));
    EXPECT_EQ(missing->txtDM->toPlainText(), QCoreApplication::applicationDirPath() + "/Orlidex not found");
    // The failing path also has to take back any override cursor, which would otherwise stay on
    // the whole application.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    home.write("broken.png", "not an image");
    EXPECT_FALSE(w->showImage(home.file("broken.png")));
    // A total of one also shows that the two outcomes above raised no prompt.
    EXPECT_EQ(prompts.messages().size(), 1);
}

TEST_F(DecodeWindow, PastingWritesTheClipboardsImageAndDecodesIt)
{
    auto w = open();
    // The clipboard is shared with the other tests in this process and may still hold a picture.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(w->cmdPaste, Qt::LeftButton);
    EXPECT_TRUE(programs.isEmpty()); // no bitmap: nothing happens
    QGuiApplication::clipboard()->setImage(QImage(data("text-quote-comma.png")));
    QTest::mouseClick(w->cmdPaste, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(frmDecode::clipboardPath()));
    EXPECT_EQ(argumentLists.last().first(), frmDecode::clipboardPath());
    EXPECT_EQ(w->txtDM->toPlainText(), "DATA1=He said \"go\", then \"stop\"");
}

TEST_F(DecodeWindow, CaptureThroughScanimage)
{
    // The runner below captures these locals by reference. Changing devices between clicks
    // therefore changes what the next listing reports.
    QStringList calls;
    QByteArray scanned;
    {
        QImage img(data("size-16x16.bmp"));
        QBuffer b(&scanned);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PPM");
    }
    QStringList devices;
    const auto runner = [&](const QString &program, const QStringList &args, QByteArray &out) {
        calls << program + " " + args.join(' ');
        // Answers a listing call with the current devices and any other call with the picture as
        // PPM, both with exit code 0.
        if (args.contains("-L")) {
            out = devices.join('\n').toUtf8();
            return 0;
        }
        out = scanned;
        return 0;
    };
    auto w = open({}, ScannerCapture(runner));
    QTest::mouseClick(w->cmdCapture, Qt::LeftButton);
    EXPECT_EQ(prompts.lastMessage(), "No WIA compatible device attached");

    devices = QStringList { "test:0", "test:1" };
    prompts.answer(Prompts::Answer::Cancel);
    QTest::mouseClick(w->cmdCapture, Qt::LeftButton);
    EXPECT_EQ(w->txtDM->toPlainText(), "Image not captured");
    // After Cancel no scan was started: the last call recorded is not one that asks for a picture.
    EXPECT_FALSE(calls.last().contains("--format=pnm"));

    // With no answer scripted this time, the scan goes ahead on the first of the two devices.
    QTest::mouseClick(w->cmdCapture, Qt::LeftButton);
    EXPECT_TRUE(calls.last().contains("--device-name=test:0"));
    ASSERT_TRUE(QFile::exists(frmDecode::capturePath()));
    EXPECT_TRUE(w->txtDM->toPlainText().startsWith("DATA1=Size 16"));
    EXPECT_EQ(w->outlines().size(), 1);

    ScannerCapture missing([](const QString &, const QStringList &, QByteArray &) { return modMain::RunFailed; });
    auto none = open({}, missing);
    QTest::mouseClick(none->cmdCapture, Qt::LeftButton);
    EXPECT_EQ(prompts.lastMessage(), "scanimage not found");
}

TEST_F(DecodeWindow, ClosingDeletesTheResultFileAndKeepsTheImages)
{
    auto w = open();
    QGuiApplication::clipboard()->setImage(QImage(data("size-10x10.png")));
    QTest::mouseClick(w->cmdPaste, Qt::LeftButton);
    // Without this check, the test of the deletion below would also pass if the file had never
    // been written.
    ASSERT_TRUE(QFile::exists(frmDecode::resultPath()));
    w->close();
    EXPECT_FALSE(QFile::exists(frmDecode::resultPath()));
    EXPECT_TRUE(QFile::exists(frmDecode::clipboardPath()));
}

// Not a check: with TORVANE_LOOK set to a number of seconds, shows the window on an image of
// six symbols (four read) for that long, to be looked at on a real display.
TEST_F(DecodeWindow, ShownForALook)
{
    // Yields 0 when the variable is unset or not a number, so ordinary runs skip the test.
    const int seconds = qEnvironmentVariableIntValue("TORVANE_LOOK");
    if (seconds <= 0)
        GTEST_SKIP() << "set TORVANE_LOOK=<seconds> to look at the window";
    auto w = open();
    w->showImage(data("six-symbols.png"));
    // qWait keeps handling events while it waits, so the window goes on painting and responding.
    QTest::qWait(seconds * 1000);
}
