// The program's message boxes: Enter and Esc give the buttons the question names, and a box
// belongs to the window that asked, so that the window manager keeps that window in front.
#include "core/ui/qtprompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Answer = Prompts::Answer;
using Buttons = Prompts::Buttons;

class QtPromptsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main.setWindowTitle(QStringLiteral("main"));
        main.resize(400, 300);
        main.show();
        asking.setWindowTitle(QStringLiteral("Setup"));
        asking.resize(200, 150);
        asking.show();
        asking.activateWindow();
        QApplication::setActiveWindow(&asking);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&asking));
        prompts.setMainWindow(&main);
    }
    void TearDown() override { prompts.setMainWindow(nullptr); }

    // Shows a box and, once it is up, looks at it and presses a key on it as the operator would.
    Answer ask(Buttons buttons, std::optional<Answer> def, std::optional<Answer> esc, Qt::Key key)
    {
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(nullptr, box);
            parent = box->parentWidget();
            defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : box;
            QTest::keyClick(target, key);
            if (box->isVisible()) // a key the box ignores: end the test's box all the same
                box->done(QMessageBox::Cancel);
        });
        return prompts.message(QStringLiteral("Sure?"), buttons, Prompts::Icon::Question, {}, def, esc);
    }

    QWidget main;
    QWidget asking;
    QtPrompts prompts;
    QWidget *parent = nullptr;
    QString defaultText;
};

TEST_F(QtPromptsTest, EnterAndEscGiveTheNamedButtons)
{
    const struct
    {
        Buttons buttons;
        std::optional<Answer> def;
        std::optional<Answer> esc;
        Qt::Key key;
        Answer expected;
    } cases[] = {
        { Buttons::YesNo, Answer::No, Answer::No, Qt::Key_Return, Answer::No },
        { Buttons::YesNo, Answer::No, Answer::No, Qt::Key_Escape, Answer::No },
        { Buttons::OkCancel, Answer::Cancel, Answer::Cancel, Qt::Key_Return, Answer::Cancel },
        { Buttons::OkCancel, Answer::Cancel, Answer::Cancel, Qt::Key_Escape, Answer::Cancel },
        { Buttons::YesNoCancel, Answer::Cancel, Answer::Cancel, Qt::Key_Enter, Answer::Cancel },
        // Without a named default the first button stays the default.
        { Buttons::YesNo, std::nullopt, std::nullopt, Qt::Key_Return, Answer::Yes },
        { Buttons::OkCancel, std::nullopt, std::nullopt, Qt::Key_Return, Answer::Ok },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.expected, ask(c.buttons, c.def, c.esc, c.key)) << int(c.buttons) << " key " << c.key;
    }
}

TEST_F(QtPromptsTest, TheBoxBelongsToTheWindowThatAsks)
{
    ask(Buttons::Ok, {}, {}, Qt::Key_Return);
    EXPECT_EQ(&asking, parent) << "not the main window, which the window manager would raise over the asker";
}

TEST_F(QtPromptsTest, WithoutAnActiveWindowTheMainWindowOwnsTheBox)
{
    asking.hide();
    main.hide();
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(&main, QtPrompts::askingWindow(&main));
}

TEST_F(QtPromptsTest, TheWindowWhoseCommandRunsOwnsTheBoxWhileNoWindowIsActive)
{
    // Right after a dialog closed, a window manager may not have made the asker active again.
    QApplication::setActiveWindow(nullptr);
    {
        const Prompts::Asking asking(&this->asking);
        ask(Buttons::Ok, {}, {}, Qt::Key_Return);
        EXPECT_EQ(&this->asking, parent);
        {
            // A command of another window inside it (events run during an exchange) asks for
            // that window while it runs, and the outer one asks again once it has ended.
            QWidget other;
            other.show();
            const Prompts::Asking inner(&other);
            QApplication::setActiveWindow(nullptr);
            ask(Buttons::Ok, {}, {}, Qt::Key_Return);
            EXPECT_EQ(&other, parent);
        }
        QApplication::setActiveWindow(nullptr);
        ask(Buttons::Ok, {}, {}, Qt::Key_Return);
        EXPECT_EQ(&this->asking, parent) << "the outer window asks again";

        // A window deleted under its own command is passed over.
        auto *gone = new QWidget;
        Prompts::beginAsking(gone);
        delete gone;
        EXPECT_EQ(&this->asking, Prompts::askingWindow());
        Prompts::endAsking(gone);
    }
    EXPECT_EQ(nullptr, Prompts::askingWindow());
}

} // namespace
