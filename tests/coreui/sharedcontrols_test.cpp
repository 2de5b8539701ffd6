// The small controls editors place on their windows: the job picker, the splitter bar and the
// hook that keeps grid-cell boxes free of context menus and clipboard keys.
#include "core/ui/modhookpopup.h"
#include "core/ui/splitter.h"
#include "core/ui/uccombobutton.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace {

class ComboButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        button.resize(200, 24);
        button.show();
    }
    void clickCaption() { QTest::mouseClick(button.findChild<QLabel *>(QStringLiteral("txtText")), Qt::LeftButton); }

    TempHome home;
    ScriptedPrompts prompts;
    ucComboButton button;
};

} // namespace

TEST_F(ComboButtonTest, ChosenJobShowsItsNameUpperCasedAndClicksOnce)
{
    QSignalSpy click(&button, &ucComboButton::Click);
    prompts.chooseFile(QStringLiteral("/data/jobs/Logo.old.job"));
    clickCaption();
    EXPECT_EQ(QStringLiteral("LOGO"), button.text());
    EXPECT_EQ(1, click.size());

    ASSERT_EQ(1, prompts.shown().size());
    const Prompts::FileRequest &r = prompts.shown()[0].request;
    EXPECT_EQ(QStringLiteral("open"), prompts.shown()[0].kind);
    EXPECT_EQ(QString(), r.fileName) << "an empty caption opens with an empty name box";
    EXPECT_EQ(QStringLiteral("job"), r.defaultExt);
    EXPECT_EQ(QStringLiteral("Job Files|*.job|All Files|*.*"), r.filter);
    EXPECT_TRUE(r.preview);
    EXPECT_TRUE(r.startInPreview);
}

TEST_F(ComboButtonTest, CancelKeepsTheCaptionAndRaisesNothing)
{
    button.setText(QStringLiteral("LOGO"));
    QSignalSpy click(&button, &ucComboButton::Click);
    // The drop-down button opens the same dialog; no prepared answer means Cancel.
    QTest::mouseClick(button.findChild<QToolButton *>(QStringLiteral("picCombo")), Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("LOGO"), button.text());
    EXPECT_EQ(0, click.size());
    ASSERT_EQ(1, prompts.shown().size());
    EXPECT_EQ(QStringLiteral("LOGO.JOB"), prompts.shown()[0].request.fileName);
}

TEST_F(ComboButtonTest, PassesKeysToTheHost)
{
    QList<int> keys;
    QObject::connect(&button, &ucComboButton::KeyDown, &button, [&](int &key, Qt::KeyboardModifiers) { keys << key; });
    QTest::keyClick(&button, Qt::Key_Down);
    QTest::keyClick(&button, Qt::Key_Up);
    EXPECT_EQ((QList<int> { Qt::Key_Down, Qt::Key_Up }), keys);
}

TEST(SplitterBar, ReportsTheDividingPositionAfterADrag)
{
    QWidget host;
    host.resize(400, 300);
    auto *bar = new Splitter(&host);
    bar->setGeometry(100, 0, 6, 300);
    host.show();
    QSignalSpy moved(bar, &Splitter::Moved);

    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(4, 50));
    QTest::mouseMove(bar, QPoint(20, 50));
    QTest::mouseMove(bar, QPoint(37, 60));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(37, 60));
    ASSERT_EQ(1, moved.size());
    EXPECT_EQ(37, moved[0][0].toInt()) << "press 4 pixels in, drag 33 to the right";
    EXPECT_EQ(nullptr, QGuiApplication::overrideCursor()) << "the sizing arrow is given back";

    // A click without a drag moves nothing.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(3, 10));
    EXPECT_EQ(1, moved.size());
}

namespace {

// A grid-cell box on a window, with the clipboard holding text of its own.
class HookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        box = new QLineEdit(QStringLiteral("abc"));
        layout->addWidget(box);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        box->setFocus();
        box->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("clip"));
    }

    // Whether action brings up a menu (closed again at once, so that the test goes on).
    static bool opensMenu(const std::function<void()> &action)
    {
        bool menu = false;
        // The look is dropped on the way out if it has not come by then.
        QObject looking;
        QTimer::singleShot(0, &looking, [&] {
            if (auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                menu = true;
                m->close();
            }
        });
        action();
        QCoreApplication::processEvents();
        return menu;
    }

    // A right click as the window system delivers it.
    bool rightClickOpensMenu()
    {
        return opensMenu(
            [&] { QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, box->mapTo(&window, QPoint(5, 5))); });
    }

    bool menuKeyOpensMenu()
    {
        return opensMenu([&] {
            QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(box, &key);
        });
    }

    void pressClipboardKeys()
    {
        QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }

    QWidget window;
    QLineEdit *box = nullptr;
    modHookPopup hook;
};

} // namespace

TEST_F(HookTest, UnhookedBoxShowsTheMenuAndUsesTheClipboard)
{
    // Without the hook the same steps do show a menu and change the clipboard, so the tests
    // below see the hook at work and not a quiet test set-up.
    EXPECT_TRUE(rightClickOpensMenu());
    EXPECT_TRUE(menuKeyOpensMenu());
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QStringLiteral("abc"), QApplication::clipboard()->text());
}

TEST_F(HookTest, HookedBoxOpensNoMenuAndIgnoresClipboardKeys)
{
    hook.HookPopup(box);
    EXPECT_FALSE(rightClickOpensMenu());
    EXPECT_FALSE(menuKeyOpensMenu());
    pressClipboardKeys();
    EXPECT_EQ(QStringLiteral("abc"), box->text());
    EXPECT_EQ(QStringLiteral("clip"), QApplication::clipboard()->text());
    // Typing still works.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, QStringLiteral("d"));
    EXPECT_EQ(QStringLiteral("abcd"), box->text());
}

TEST_F(HookTest, UnhookGivesTheBoxItsBehaviourBack)
{
    hook.HookPopup(box);
    hook.UnhookPopup();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QStringLiteral("abc"), QApplication::clipboard()->text());
}

TEST_F(HookTest, RightClickHookReportsOnlyWhenAskedTo)
{
    hook.HookPopupRightClick(box, false);
    EXPECT_FALSE(rightClickOpensMenu());
    EXPECT_FALSE(hook.bRightClick);
    pressClipboardKeys();
    EXPECT_EQ(QStringLiteral("abc"), box->text());
    EXPECT_EQ(QStringLiteral("clip"), QApplication::clipboard()->text());

    QSignalSpy reported(&hook, &modHookPopup::RightClick);
    hook.HookPopupRightClick(box, true);
    EXPECT_FALSE(hook.bRightClick);
    EXPECT_FALSE(rightClickOpensMenu());
    EXPECT_TRUE(hook.bRightClick);
    EXPECT_EQ(1, reported.size());
}

TEST_F(HookTest, EditableComboBoxIsHookedThroughItsLineEdit)
{
    auto *combo = new QComboBox;
    combo->setEditable(true);
    combo->setEditText(QStringLiteral("xyz"));
    window.layout()->addWidget(combo);
    hook.HookPopup(combo);
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo->lineEdit(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QStringLiteral("xyz"), combo->currentText());
    EXPECT_EQ(QStringLiteral("clip"), QApplication::clipboard()->text());
}
