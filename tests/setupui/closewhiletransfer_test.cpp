// Closing a setup-family window while its Upload runs: the exchange lets window events run, so
// a close box pressed meanwhile would delete the window under its own button handler. The
// close is put off until the transfer has returned, then follows.
#include "core/tempfolder.h"
#include "setup/ui/frmschedule.h"
#include "setup/ui/frmsecurity.h"
#include "setup/ui/frmtoolgrid.h"
#include "setupshell.h"
#include "support/settle.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct WindowRow
{
    const char *name;
    const char *controllerFile; // "" for the setup, which travels under no name
    // Returns a bare pointer because the window deletes itself when closed; an owning pointer in
    // the test would delete it a second time.
    std::function<QWidget *(Shell &)> make;
};

void PrintTo(const WindowRow &row, std::ostream *out)
{
    *out << row.name;
}

class CloseWhileTransfer : public SimulatedController, public ::testing::WithParamInterface<WindowRow>
{
protected:
    // The shell already exists at this point, as members are built before SetUp, so it can serve
    // as the link's wait window.
    void SetUp() override
    {
        use(Carrier::Tcp);
        Temp::ensure();
        link.setWaitWindow(&shell);
    }

    SetupShell shell { link, prompts, clock };
};

TEST_P(CloseWhileTransfer, TheWindowStaysUntilTheUploadReturnsThenCloses)
{
    const WindowRow &row = GetParam();
    // A single blank line is enough: the test needs a transfer to run, and does not check what the
    // upload makes of the content.
    if (*row.controllerFile)
        sim.putFile(QString::fromLatin1(row.controllerFile), QByteArray("\r\n"));
    // Turns null when the window is destroyed, which lets the test ask whether it still exists
    // without touching freed memory.
    QPointer<QWidget> window = row.make(shell);
    ASSERT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose)) << "as the menus open it";
    window->show();
    // Both start at the failing value, so the expectations below also fail if the timer callback
    // never runs.
    bool closedAtOnce = true;
    bool closedDuringTransfer = false;
    // Queued before the click, so it fires when the transfer first lets events run, inside the
    // button's handler. An empty message list at that moment shows that the upload has not
    // reported its end yet.
    QTimer::singleShot(0, window, [&] {
        closedDuringTransfer = prompts.messages().isEmpty();
        closedAtOnce = window->close();
    });
    // Returns after the handler is done, so the next check sees the window as the transfer left
    // it.
    window->findChild<QPushButton *>(QStringLiteral("cmdUpload"))->click();

    ASSERT_FALSE(window.isNull()) << "the window outlives the transfer that its button started";
    EXPECT_TRUE(closedDuringTransfer);
    EXPECT_FALSE(closedAtOnce) << "the close is put off while the transfer runs";
    EXPECT_TRUE(settle([&] {
        // Deferred deletions are not sure to be handled by a nested event loop, so they are
        // delivered explicitly on each try until the window is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    })) << "the put-off close follows once the transfer returned";
}

INSTANTIATE_TEST_SUITE_P(SetupFamily, CloseWhileTransfer,
    ::testing::Values(WindowRow { "Setup", "", [](Shell &s) -> QWidget * { return new frmSetup(s); } },
        WindowRow { "Tools", "DEFAULT.TOL", [](Shell &s) -> QWidget * { return new frmToolGrid(s); } },
        WindowRow { "Security", "DEFAULT.SEC", [](Shell &s) -> QWidget * { return new frmSecurity(s); } },
        WindowRow { "Events", "DEFAULT.EVT", [](Shell &s) -> QWidget * { return new frmPeriodicEvents(s); } },
        WindowRow { "Shifts", "DEFAULT.SFT", [](Shell &s) -> QWidget * { return new frmShifts(s); } }),
    [](const ::testing::TestParamInfo<WindowRow> &info) { return std::string(info.param.name); });

} // namespace
