/*
 * Opens the security window on a simulated controller, changes its controls and compares the
 * access file that a download sends back, byte for byte. SetUp prepares the link, a test may then
 * place DEFAULT.SEC in the simulator, and open loads and shows the window, so the file has to be
 * there before open is called.
 */
#include "setup/ui/frmsecurity.h"

#include "core/tempfolder.h"
#include "setupshell.h"
#include "support/screenshot.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SecurityWindowTest : public SimulatedController
{
protected:
    void SetUp() override
    {
        use(Carrier::Tcp);
        Temp::ensure();
        link.setWaitWindow(&shell);
    }
    frmSecurity &open()
    {
        window = std::make_unique<frmSecurity>(shell);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->load();
        window->show();
        return *window;
    }
    template <typename T> T *control(const QString &name) { return window->findChild<T *>(name); }

    // Declared before the window, which is built on it: members are destroyed in reverse order, so
    // the shell outlives the window.
    SetupShell shell { link, prompts, clock };
    std::unique_ptr<frmSecurity> window;
};

TEST_F(SecurityWindowTest, ControlsReachTheControllerAndThePasswordStaysMasked)
{
    sim.putFile(QStringLiteral("DEFAULT.SEC"),
        QByteArray("secret\r\n1\r\nJOB\r\nFIX\r\n0000000000000000\r\nRun Job\r\n*END\r\n*.job\r\n*.fix\r\n"));
    open();
    EXPECT_EQ(QStringLiteral("Security - Default"), window->windowTitle());
    auto *password = control<QLineEdit>(QStringLiteral("txtPassword"));
    ASSERT_NE(nullptr, password);
    EXPECT_EQ(QLineEdit::Password, password->echoMode());
    EXPECT_EQ(20, password->maxLength());
    EXPECT_EQ(Qt::Checked, control<QCheckBox>(QStringLiteral("chkEnableStart"))->checkState());
    auto *esc = control<QCheckBox>(QStringLiteral("chkKeypad(11)"));
    // The file has 0 for this key, yet the box comes up ticked and cannot be changed.
    EXPECT_TRUE(esc->isChecked());
    EXPECT_FALSE(esc->isEnabled());
    EXPECT_FALSE(control<QCheckBox>(QStringLiteral("chkKeypad(0)"))->isChecked());
    auto *list = control<QListWidget>(QStringLiteral("List1"));
    // Run Job, the one entry named in the file, is item 3 of the list.
    EXPECT_EQ(Qt::Checked, list->item(3)->checkState());
    EXPECT_EQ(Qt::Unchecked, list->item(0)->checkState());

    control<QCheckBox>(QStringLiteral("chkKeypad(0)"))->click();
    list->item(0)->setCheckState(Qt::Checked);
    password->clear();
    QTest::keyClicks(password, QStringLiteral("pw2"));
    window->findChild<QPushButton *>(QStringLiteral("cmdDownload"))->click();
    EXPECT_EQ(QStringLiteral("Download Complete"), prompts.lastMessage());
    // Digit 0 of the row is the key just ticked, and digit 11 is sent as 1 because its box is
    // fixed on, although 0 was loaded. Run Queue precedes Run Job since the names follow the order
    // of the list, not the order of ticking.
    EXPECT_EQ(
        QByteArray("pw2\r\n1\r\nJOB\r\nFIX\r\n1000000000010000\r\nRun Queue\r\nRun Job\r\n*END\r\n*.job\r\n*.fix\r\n"),
        sim.file(QStringLiteral("DEFAULT.SEC")));
    for (const QString &m : prompts.messages())
        EXPECT_FALSE(m.contains(QStringLiteral("pw2")));
}

TEST_F(SecurityWindowTest, Paints)
{
    // Has to come before open, which already uses the link to load.
    SimulatedController::useDeadPort();
    open();
    const QImage picture = window->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    if (const QString keep = qEnvironmentVariable("TORVANE_SHOT_DIR"); !keep.isEmpty())
        picture.save(keep + QStringLiteral("/security.png"));
}

// Look-only: the window over an access file fetched from the simulator.
TEST_F(SecurityWindowTest, DISABLED_Show)
{
    // The DISABLED_ prefix keeps this out of a normal run; GoogleTest runs it only when disabled
    // tests are asked for.
    sim.putFile(QStringLiteral("DEFAULT.SEC"),
        QByteArray("secret\r\n1\r\nJOB1\r\nFIX1\r\n1111011111110000\r\nRun Queue\r\nRun Job\r\nHistory\r\n*END\r\n"
                   "*.job\r\n*.fix\r\n"));
    open();
    showForScreenshot(window.get());
}

} // namespace
