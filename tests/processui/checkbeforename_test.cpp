// A "<NEW>" file of each named kind: a value its file cannot hold is refused, naming the field,
// before the save dialog asks for a name, and what was typed stays in its box.
#include "core/namedfileeditor.h"
#include "fakeshell.h"
#include "process/ui/frmfill.h"
#include "process/ui/frmfixture.h"
#include "process/ui/frmpallet.h"
#include "process/ui/frmtarget.h"
#include "support/temphome.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One row of the table of cases. The open function builds the window over the fixture's shell, box
// is the object name of the line edit to fill, and message is only the start of the expected text,
// so the wording after it may change without breaking the test.
struct Refusal
{
    const char *kind;
    std::function<std::unique_ptr<NamedFileWindow>(Shell &)> open;
    const char *box;
    const char *typed;
    const char *message;
};

// Googletest prints the parameter through this operator when a case fails; without it the report
// would show the raw bytes of the struct.
std::ostream &operator<<(std::ostream &out, const Refusal &r)
{
    return out << r.kind;
}

class CheckBeforeName : public ::testing::TestWithParam<Refusal>
{
protected:
    // Declared before the shell, so the folder is made first and is still there while the shell is
    // destroyed.
    TempHome home;
    FakeShell shell;
};

TEST_P(CheckBeforeName, SaveRefusesBeforeItAsksAName)
{
    const Refusal r = GetParam();
    std::unique_ptr<NamedFileWindow> window = r.open(shell);
    window->show();
    // Keys go to the application's focus widget, which is null until a window is active, so the
    // wait below has to succeed before anything is typed.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_EQ("<NEW>", window->cmbFile->currentText());
    EXPECT_NE(nullptr, dynamic_cast<CheckedContent *>(&window->document())) << "the kind's writer checks first";

    auto *box = window->findChild<QLineEdit *>(QLatin1String(r.box));
    ASSERT_NE(nullptr, box);
    box->setFocus();
    // With the old text selected, the first key replaces it, so the box ends up holding exactly
    // the typed value.
    box->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QLatin1String(r.typed));
    // Were the refusal late, this name would be asked for and written.
    shell.scripted().chooseFile(home.file(QStringLiteral("B.") + QLatin1String(r.kind)));
    for (QPushButton *button : { window->cmdSave, window->cmdSaveAs, window->cmdDownload }) {
        // Forgets the prompts of the previous button, so that the count of one below belongs to
        // this click alone.
        shell.scripted().clear();
        QTest::mouseClick(button, Qt::LeftButton);
        // Has to be an ASSERT, as first() on an empty list is undefined.
        ASSERT_EQ(1, shell.scripted().shown().size()) << button->objectName().toStdString();
        const ScriptedPrompts::Shown &shown = shell.scripted().shown().first();
        EXPECT_EQ("message", shown.kind) << "a name was asked for first";
        EXPECT_TRUE(shown.text.startsWith(QLatin1String(r.message))) << shown.text.toStdString();
    }
    EXPECT_FALSE(home.exists(QStringLiteral("B.") + QLatin1String(r.kind)));
    EXPECT_EQ(QLatin1String(r.typed), box->text()) << "what was typed stays";
    EXPECT_EQ("<NEW>", window->cmbFile->currentText());
    EXPECT_TRUE(window->document().changed());
}

// "x1" and "two" are refused for their form. "40000" is all digits, so it is refused for its size.
// The kind also serves as the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(NamedKinds, CheckBeforeName,
    ::testing::Values(Refusal { "FIL", [](Shell &s) { return std::make_unique<frmFill>(s); }, "txtAdvance", "x1",
                          "Advance must be a whole number" },
        Refusal { "TGT", [](Shell &s) { return std::make_unique<frmTarget>(s); }, "txtProgram2", "two",
            "Fiducial #2 Program # must be a whole number" },
        Refusal { "PAL", [](Shell &s) { return std::make_unique<frmPallet>(s); }, "txtRows", "40000",
            "Rows must be a whole number" },
        Refusal { "FIX", [](Shell &s) { return std::make_unique<frmFixture>(s); }, "txtRows", "40000",
            "Rows must be a whole number" }),
    [](const ::testing::TestParamInfo<Refusal> &info) { return std::string(info.param.kind); });

} // namespace
