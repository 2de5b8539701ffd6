// The program's message boxes: Enter and Esc give the buttons the question names, and a box
// belongs to the window that asked, so that the window manager keeps that window in front.
#include "core/ui/qtprompts.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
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
        QTimer::singleShot(0, &asking, [&] {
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

TEST_F(QtPromptsTest, ABoxIsAtLeastAsWideAsItsTitleBarNeeds)
{
    // A short text under a long title: a box sized for its text alone lets the window manager
    // cut the title ("To… e"). The title bar holds the title, in the bold face title bars use,
    // beside the frame's buttons (window menu, minimise, maximise, close).
    const QString title = QStringLiteral("Torvane Production Queue: Nothing Added");
    const QString text = QStringLiteral("Nothing to queue");
    int width = 0;
    int textRoom = 0;
    int textNeed = 1;
    int need = 0;
    QTimer::singleShot(0, &asking, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, box);
        QFont bold = box->font();
        bold.setBold(true);
        const int button = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
        need = QFontMetrics(bold).horizontalAdvance(title) + 4 * button;
        width = box->width();
        for (const QLabel *label : box->findChildren<QLabel *>()) {
            if (label->text() == text) {
                textRoom = label->width();
                textNeed = label->fontMetrics().horizontalAdvance(text);
            }
        }
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Return);
    });
    prompts.show(text, title);
    EXPECT_GE(width, need) << "the title needs " << need << " px";
    EXPECT_GE(textRoom, textNeed) << "the text shows whole";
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
