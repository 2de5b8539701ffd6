// The font viewer and the font editor driven as the operator drives them.
#include "core/settings.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"
#include "symbols/ui/fontcellview.h"
#include "symbols/ui/frmfontedit.h"
#include "symbols/ui/frmfontview.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QByteArray fontFile(const QMap<int, QByteArray> &lines)
{
    QByteArray out;
    for (int n = 1; n <= 255; ++n)
        out += lines.value(n, QByteArray::number(n) + ':') + "\r\n";
    return out;
}

// The darkest pixel count in the picture, to see line width change.
int blackPixels(const QImage &image)
{
    // Each comparison adds 0 or 1. The threshold of 64 counts dark pixels only, leaving out the
    // background and lighter shades.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 64;
    return n;
}

TEST(FontViewer, StepsThroughTheCharactersAndReportsAWrongNumber)
{
    TempHome home;
    ScriptedPrompts prompts;
    // Three situations in a row: a segment without its closing semicolon, an entry carrying
    // another character's number, and an entry with no segments.
    home.write("ROMAN.fnt", fontFile({ { 65, "65:0.2,0.2,0.8,1" }, { 66, "65:0,0,1,1;" }, { 67, "67:" } }));
    frmFontView viewer(prompts);
    viewer.filename = home.file("ROMAN.fnt");
    viewer.load();
    viewer.show();
    EXPECT_EQ(home.file("ROMAN.fnt"), viewer.txtJob->text());
    EXPECT_EQ(QStringLiteral("A ( 65)"), viewer.txtChar->text());
    EXPECT_EQ(QStringLiteral("Line Segments: 1"), viewer.lblSegments->text()) << "the last segment needs no ';'";
    // Taken before the bar moves, as the later count means something only against this one.
    const int thick = blackPixels(viewer.pic->surface());
    viewer.HScroll1->setValue(1);
    EXPECT_LT(blackPixels(viewer.pic->surface()), thick) << "the bar redraws thinner";

    QTest::keyClick(&viewer, Qt::Key_PageDown);
    // A wrong number is reported but does not stop the step: the viewer stands on 66 and can go on
    // from there.
    EXPECT_EQ(66, viewer.currentCode());
    EXPECT_EQ(QStringList { "Character Number Error" }, prompts.messages());
    EXPECT_EQ(QStringLiteral("Line Segments: 1"), viewer.lblSegments->text()) << "the count keeps its text";
    viewer.cmdNext->click();
    EXPECT_EQ(QStringLiteral("Line Segments: 0"), viewer.lblSegments->text());

    // The window takes the page keys before the control with the focus.
    QTest::keyClick(viewer.HScroll1, Qt::Key_PageDown);
    // Had the scroll bar taken the key, its value would have moved and the character stayed at 67.
    EXPECT_EQ(68, viewer.currentCode());
    EXPECT_EQ(1, viewer.HScroll1->value());
    // From 68 down to 1 takes 67 steps; the remaining presses push against the lower end, where
    // the code must stay at 1 and not wrap round.
    for (int i = 0; i < 300; ++i)
        QTest::keyClick(&viewer, Qt::Key_PageUp);
    EXPECT_EQ(1, viewer.currentCode());
    viewer.cmdPrev->click();
    EXPECT_EQ(1, viewer.currentCode());
}

// Gives each test a fresh home folder and an editor that is already loaded and on screen, with its
// dialogs answered from the script.
class FontEditorWindow : public ::testing::Test
{
protected:
    TempHome home;
    ScriptedPrompts prompts;
    // Declared last, so it is destroyed first, while the prompts it refers to and the home folder
    // still exist.
    std::unique_ptr<frmFontEdit> window;

    void SetUp() override
    {
        window = std::make_unique<frmFontEdit>(prompts);
        window->resize(1000, 800);
        window->load();
        window->show();
        // The drawing area must have its final size before at() converts positions with it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Turns a position in the character cell into a pixel of the drawing area, through the
    // editor's own scale and the area's current size. The result is rounded to a whole pixel.
    QPoint at(double x, double y) const
    {
        const QPointF p = FontCellScale { double(window->pic->width()), double(window->pic->height()) }.toDevice(x, y);
        return p.toPoint();
    }
    // Reads the stored line of character 65, where the editor starts, and does not follow when a
    // test moves to another character.
    QString entry() const { return window->editor().font().entry(65); }
};

TEST_F(FontEditorWindow, StartsWithANewFontAndDrawsSegmentsWithTheMouse)
{
    EXPECT_EQ(QStringLiteral("<NEW>"), window->txtJob->text());
    EXPECT_EQ(QStringLiteral("A ( 65)"), window->txtChar->text());
    EXPECT_EQ(QStringLiteral("Line Segments: 0"), window->lblSegments->text());
    // The first click only sets the start; the second ends the segment, stored as x1,y1,x2,y2 with
    // three decimals.
    QTest::mouseClick(window->pic, Qt::LeftButton, {}, at(0.5, 0.5));
    QTest::mouseClick(window->pic, Qt::LeftButton, {}, at(0.75, 0.25));
    EXPECT_EQ(QStringLiteral("65:0.500,0.500,0.750,0.250;"), entry());
    EXPECT_EQ(QStringLiteral("Line Segments: 1"), window->lblSegments->text());
    // With Ctrl held, this single click is enough to add a segment.
    QTest::mouseClick(window->pic, Qt::LeftButton, Qt::ControlModifier, at(0.3, 0.3));
    EXPECT_EQ(QStringLiteral("Line Segments: 2"), window->lblSegments->text());
    window->cmdClear->click();
    // Clearing removes the segments but keeps the number and colon, so the line still belongs to
    // character 65.
    EXPECT_EQ(QStringLiteral("65:"), entry());
    EXPECT_EQ(QStringLiteral("Line Segments: 0"), window->lblSegments->text());
}

TEST_F(FontEditorWindow, EscapeDropsThePendingPointAndShowsTheOrigin)
{
    QTest::mouseClick(window->pic, Qt::LeftButton, {}, at(0.5, 0.5));
    ASSERT_TRUE(window->editor().hasStart());
    // Sent to a text box, not to the window, to show that the editor sees Escape wherever the
    // focus is. A QDialog would by default close on it.
    QTest::keyClick(window->txtGridW, Qt::Key_Escape);
    EXPECT_FALSE(window->editor().hasStart());
    EXPECT_TRUE(window->isVisible()) << "Escape is the editor's, not the dialog's";
    EXPECT_EQ(QStringLiteral("0.000 , 0.000"), window->lblPosition->text());
}

TEST_F(FontEditorWindow, SaveAsWritesEveryLineAndShowsThePath)
{
    prompts.chooseFile(home.file("MINE.fnt"));
    window->cmdSaveAs->click();
    EXPECT_EQ(home.file("MINE.fnt"), window->txtJob->text());
    // Even an empty font is written in full: 255 lines from "1:" to "255:".
    EXPECT_EQ(fontFile({}), home.read("MINE.fnt"));
}

TEST_F(FontEditorWindow, GlyphSizeAndPositionBoxes)
{
    // A size of 0 would leave the slider no range, so its maximum is 1000 then; a positive size
    // such as 300 becomes the maximum itself.
    window->txtFontSize->setText("0");
    EXPECT_EQ(1000, window->Slider1->maximum());
    window->txtFontSize->setText("300");
    EXPECT_EQ(300, window->Slider1->maximum());
    window->Slider1->setValue(120);
    EXPECT_EQ(QStringLiteral("120"), window->txtFontWidth->text());
    window->cmdUp->click();
    // One step is .01, written without a leading zero. From the starting -.80, Up gives -.81 and
    // two Downs give -.80 and then -.79.
    EXPECT_EQ(QStringLiteral("-.81"), window->txtFontPosition->text());
    window->cmdDown->click();
    window->cmdDown->click();
    EXPECT_EQ(QStringLiteral("-.79"), window->txtFontPosition->text());
}

TEST_F(FontEditorWindow, ColoursTakeBlackIgnoreCancelAndAreKeptOnClose)
{
    // Black has the value 0, which must not be mistaken for no choice; a cancelled dialog is the
    // empty optional used below.
    prompts.chooseColour(QColor(0, 0, 0));
    window->picColor[1]->click();
    EXPECT_EQ(0x000000u, window->editor().settings().colours[1]) << "black is a colour like any other";
    prompts.chooseColour(std::nullopt);
    window->picColor[2]->click();
    EXPECT_EQ(0x00ff00u, window->editor().settings().colours[2]) << "cancel keeps the swatch";
    prompts.chooseColour(QColor(0x12, 0x34, 0x56));
    window->picColor[3]->click();
    // Changed only to show that closing does not keep it: the next window has 29 again.
    window->txtGridW->setText("5");
    window->close();
    EXPECT_EQ(QStringLiteral("0"), modMain::ReadSetting("FontEdit", "Color1"));
    // The setting holds red in the lowest byte, the reverse of the window's own value: red 12,
    // green 34, blue 56 is 0x123456 in the editor and 0x563412, in decimal, in the settings.
    EXPECT_EQ(QString::number(0x563412), modMain::ReadSetting("FontEdit", "Color3"));

    frmFontEdit again(prompts);
    again.load();
    EXPECT_EQ(0x123456u, again.editor().settings().colours[3]);
    EXPECT_EQ(QStringLiteral("29"), again.txtGridW->text()) << "nothing else is kept";
}

TEST_F(FontEditorWindow, ABrokenBackgroundPictureIsReportedAndTheRestDrawn)
{
    window->txtFilename->setText(home.file("missing.bmp"));
    window->chkImage->click();
    EXPECT_FALSE(window->lblImageError->text().isEmpty());
    EXPECT_EQ(QStringLiteral("Line Segments: 0"), window->lblSegments->text());
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::black);
    img.save(home.file("pic.png"));
    // Changing the name loads the picture again at once and clears the error, with no further
    // click on the check box.
    window->txtFilename->setText(home.file("pic.png"));
    EXPECT_TRUE(window->lblImageError->text().isEmpty());
    window->txtX->setText("x");
    EXPECT_FALSE(window->lblImageError->text().isEmpty()) << "the place is read strictly";
}

// Alt+click is often the window manager's: the Arc switch makes plain clicks draw an arc.
TEST_F(FontEditorWindow, TheArcSwitchDrawsAnArcWithPlainClicksAndNoDots)
{
    ASSERT_TRUE(window->chkArc->isVisible());
    window->chkArc->click();
    // The first and third clicks are the ends of the arc, and the second is the point between them
    // that bends it.
    for (const auto &[x, y] : { std::pair { 0.3, 0.5 }, { 0.5, 0.3 }, { 0.7, 0.5 } })
        QTest::mouseClick(window->pic, Qt::LeftButton, {}, at(x, y));
    // The first three characters are the "65:" prefix, and the closing semicolon would otherwise
    // leave an empty last piece.
    const QStringList chords = entry().mid(3).split(';', Qt::SkipEmptyParts);
    ASSERT_GE(chords.size(), 5) << entry().toStdString();
    for (const QString &c : chords) {
        // A dot is a segment whose two ends are equal. None may be left among the chords.
        const QStringList n = c.split(',');
        EXPECT_FALSE(n[0] == n[2] && n[1] == n[3]) << c.toStdString();
    }
    EXPECT_TRUE(chords.first().startsWith("0.300,0.500,")) << chords.first().toStdString();
    EXPECT_TRUE(chords.last().endsWith(",0.700,0.500")) << chords.last().toStdString();
}

// A character whose entry holds another number is noted in the window; redrawing it (as every
// move of the pointer does) raises no box.
TEST_F(FontEditorWindow, AMisnumberedCharacterIsANoteNotABox)
{
    window->editor().font().setEntry(66, QStringLiteral("67:0.1,0.1,0.2,0.2;"));
    window->cmdNext->click();
    QTest::mouseMove(window->pic, at(0.4, 0.4));
    QTest::mouseMove(window->pic, at(0.6, 0.6));
    // Leaving the character and coming back draws it anew, which must not raise a box either.
    window->cmdPrev->click();
    window->cmdNext->click();
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
    EXPECT_EQ(QStringLiteral("Character Number Error"), window->lblError->text());
}

// For a look (tools/shot): an arc drawn with the Arc switch, the window left up a few seconds.
TEST_F(FontEditorWindow, DISABLED_ShowAnArc)
{
    // The DISABLED_ prefix keeps Google Test from running this unless disabled tests are asked
    // for.
    window->chkArc->click();
    for (const auto &[x, y] : { std::pair { 0.3, 0.6 }, { 0.5, 0.35 }, { 0.7, 0.6 } })
        QTest::mouseClick(window->pic, Qt::LeftButton, {}, at(x, y));
    // qWait goes on handling events, so the window is painted while it is up; a plain sleep would
    // leave it blank.
    QTest::qWait(6000);
}

} // namespace
