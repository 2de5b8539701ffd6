// Windows stay inside the screen's work area, and captions placed at fixed sizes show whole.
#include "core/ui/placement.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks window placement in two layers. The first tests pass plain rectangles and a fixed screen
// to the placement functions, so their results don't depend on the display. The later ones show
// real windows and run the event loop before they measure, since a position may still change after
// show() returns; they take their limits from the running screen's available area. Placement is
// installed on the application object, which outlives the single test. The caption tests work on
// forms that are never shown, with geometry set by hand and no layout to correct it.
struct FitCase
{
    const char *name;
    QRect frame;
    QRect expected;
};

const QRect Screen(0, 0, 1600, 1000);

class Fitted : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(Fitted, InsideTheAvailableArea)
{
    EXPECT_EQ(GetParam().expected, Placement::fitted(GetParam().frame, Screen));
}

// A frame that fits is only moved: "right" would end at 1800, so its left edge goes back to 1600 -
// 400 = 1200. One larger than the screen is also cut, on that axis alone: "taller" goes from 1200
// to 1000 high and keeps its x of 10.
INSTANTIATE_TEST_SUITE_P(Placement, Fitted,
    ::testing::Values(FitCase { "inside", QRect(100, 100, 400, 300), QRect(100, 100, 400, 300) },
        // The file dialog with the preview pane, centred on a tall owner: its title bar above the screen.
        FitCase { "above", QRect(300, -75, 900, 800), QRect(300, 0, 900, 800) },
        FitCase { "left", QRect(-20, 10, 400, 300), QRect(0, 10, 400, 300) },
        FitCase { "right", QRect(1400, 10, 400, 300), QRect(1200, 10, 400, 300) },
        FitCase { "below", QRect(10, 900, 400, 300), QRect(10, 700, 400, 300) },
        FitCase { "taller", QRect(10, -50, 400, 1200), QRect(10, 0, 400, 1000) },
        FitCase { "wider and above", QRect(-10, -10, 2000, 300), QRect(0, 0, 1600, 300) }),
    [](const ::testing::TestParamInfo<FitCase> &info) {
        // GoogleTest takes no spaces in the name of a parameterised test, so "wider and above"
        // becomes wider_and_above.
        std::string n = info.param.name;
        for (char &c : n)
            if (c == ' ')
                c = '_';
        return n;
    });

TEST(Placement, CentredOnTheOwnerButOnTheScreen)
{
    // Half the difference in size goes on each side: x = 400 + (800 - 400) / 2 = 600 and y = 300 +
    // (400 - 200) / 2 = 400. The second owner would put the window at -400, -100, which is then
    // pulled back to the screen's corner.
    EXPECT_EQ(QRect(600, 400, 400, 200), Placement::centred(QSize(400, 200), QRect(400, 300, 800, 400), Screen));
    EXPECT_EQ(QRect(0, 0, 400, 200), Placement::centred(QSize(400, 200), QRect(-300, -100, 200, 200), Screen));
}

TEST(Placement, ASecondWindowOfTheSameKindCascadesFromTheFirst)
{
    const QRect wanted(600, 400, 400, 200);
    EXPECT_EQ(wanted, Placement::cascaded(wanted, {}, 24, Screen)) << "nothing in the way";
    // Each taken corner pushes the window on by 24 both ways, until it meets a corner that is
    // free.
    EXPECT_EQ(QRect(624, 424, 400, 200), Placement::cascaded(wanted, { QPoint(600, 400) }, 24, Screen));
    EXPECT_EQ(
        QRect(648, 448, 400, 200), Placement::cascaded(wanted, { QPoint(600, 400), QPoint(624, 424) }, 24, Screen))
        << "a third one below the second";
    // Against the screen's far corner the next window starts again near the near one, and
    // never leaves the screen.
    const QRect corner(1200, 800, 400, 200);
    // At 1200, 800 the window just touches the right and bottom edges, so a step to 1224, 824
    // would leave the screen. Where it starts again is left open here; it must only differ from
    // the taken corner and fit.
    const QRect next = Placement::cascaded(corner, { corner.topLeft() }, 24, Screen);
    EXPECT_NE(corner.topLeft(), next.topLeft());
    EXPECT_TRUE(Screen.contains(next));
}

TEST(Placement, AWindowShownOffTheScreenIsMovedOnIt)
{
    QApplication *app = qApp;
    Placement::install(*app);
    const QRect available = Placement::availableArea(nullptr);
    ASSERT_TRUE(available.isValid());
    QDialog dialog;
    dialog.resize(300, 200);
    dialog.move(available.left() + 20, available.top() - 75);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The frame's geometry includes the title bar, so this also proves that the window can still
    // be dragged by it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.frameGeometry().top() >= available.top(); }))
        << dialog.frameGeometry().top();
    EXPECT_TRUE(available.contains(dialog.frameGeometry()));

    // A window that grows past the bottom after it was shown (a preview pane switched on).
    dialog.move(available.left() + 20, available.bottom() - 150);
    // Lets the move be handled first, so that the growth below arrives as a change of its own. At
    // 400 high the dialog would then reach some 250 pixels below the area.
    QApplication::processEvents();
    dialog.resize(300, 400);
    EXPECT_TRUE(QTest::qWaitFor([&] { return available.contains(dialog.frameGeometry()); }))
        << dialog.frameGeometry().top() << "+" << dialog.frameGeometry().height();
}

namespace {

// A dialog of the kind that stands in the middle of the screen whenever it is shown.
class CentringDialog : public QDialog
{
protected:
    void showEvent(QShowEvent *event) override
    {
        // QDialog may place the dialog itself in its show handler, so the centring comes after it
        // to have the last word.
        QDialog::showEvent(event);
        Placement::centreOnShow(this, event);
    }
};

} // namespace

TEST(Placement, ADialogCentredOnShowComesUpInTheMiddleEachTime)
{
    const QRect available = Placement::availableArea(nullptr);
    ASSERT_TRUE(available.isValid());
    CentringDialog dialog;
    dialog.resize(300, 200);
    // The second round puts the hidden dialog elsewhere before showing it again: a position set in
    // between must not win over the centring.
    for (const QPoint corner : { QPoint(available.left(), available.top()), QPoint(available.left() + 11, 13) }) {
        dialog.move(corner);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Centres are whole pixels, so sizes of odd and even length can differ by one on each
        // axis; the sum of both may be 2.
        EXPECT_LE((dialog.frameGeometry().center() - available.center()).manhattanLength(), 2)
            << "put at " << corner.x() << "," << corner.y() << ", centre at " << dialog.frameGeometry().center().x()
            << "," << dialog.frameGeometry().center().y();
        dialog.hide();
    }
}

// A window opened over the main window (Tool Setup, Security) comes up centred on it, once:
// where the operator then moves it, it stays.
TEST(Placement, AWindowOpenedOverAnotherComesUpCentredOnIt)
{
    Placement::install(*qApp);
    const QRect available = Placement::availableArea(nullptr);
    QWidget owner;
    owner.setGeometry(available.left() + 40, available.top() + 60, 800, 500);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));

    // Qt::Window makes this a window of its own although it has a parent. The parent is what names
    // the window to centre on, and it also deletes this one.
    auto *window = new QWidget(&owner, Qt::Window);
    window->resize(300, 200);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return (window->frameGeometry().center() - owner.frameGeometry().center()).manhattanLength() <= 2;
    })) << window->frameGeometry().center().x()
        << "," << window->frameGeometry().center().y();

    window->hide();
    window->move(available.left() + 5, available.top() + 7);
    window->show();
    // Gives a late centring the chance to happen before the position is read; without these passes
    // it could come after the check and go unnoticed.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(QPoint(available.left() + 5, available.top() + 7), window->pos()) << "shown again where it was put";
}

TEST(Placement, CaptionsCutAtTheirDesignedWidthAreWidenedWithTheirColumns)
{
    QWidget form;
    form.resize(200, 100);
    auto *label = new QLabel(QStringLiteral("Background Color"), &form);
    label->setGeometry(10, 10, 40, 16);
    auto *edit = new QLineEdit(&form);
    edit->setGeometry(55, 10, 60, 20);
    auto *check = new QCheckBox(QStringLiteral("Draw Image"), &form);
    check->setGeometry(10, 40, 30, 20);
    auto *below = new QLineEdit(&form);
    below->setGeometry(55, 40, 60, 20);

    // One factor serves the whole form, so it must satisfy the caption that is cut the most, and
    // boxes that shared a left edge still share it. Only widths and x positions grow: with a
    // factor of 1.5 the form would be 300 wide, while the label stays at y = 10.
    const double factor = Placement::widenForCaptions(&form);
    EXPECT_GT(factor, 1.0);
    EXPECT_GE(label->width(), Placement::captionWidth(label, label->text())) << "the caption shows whole";
    EXPECT_GE(check->width(), Placement::captionWidth(check, check->text()));
    EXPECT_GT(edit->x(), label->geometry().right()) << "the box beside it does not cover it";
    EXPECT_GT(below->x(), check->geometry().right());
    EXPECT_EQ(edit->x(), below->x()) << "columns stay aligned";
    EXPECT_EQ(10, label->y());
    EXPECT_EQ(qRound(200 * factor), form.width());

    // The comparison is exact: once every caption fits, the factor must be 1.0 itself, so that
    // repeated calls can't let the form creep wider.
    EXPECT_EQ(1.0, Placement::widenForCaptions(&form)) << "a second pass has nothing to do";
}

TEST(Placement, FitCaptionNeverNarrowsAndKeepsARightEdge)
{
    QWidget form;
    auto *wide = new QLabel(QStringLiteral("L"), &form);
    wide->setGeometry(0, 0, 200, 16);
    Placement::fitCaption(wide);
    EXPECT_EQ(200, wide->width());

    auto *right = new QLabel(QStringLiteral("Position of the object"), &form);
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->setGeometry(100, 20, 20, 16);
    Placement::fitCaption(right);
    // QRect's right edge is its last pixel, 100 + 20 - 1 = 119. The right-aligned label must grow
    // to the left, or its text would move away from what it lines up with.
    EXPECT_EQ(119, right->geometry().right());
    EXPECT_GE(right->width(), right->fontMetrics().horizontalAdvance(right->text()));
}

} // namespace
