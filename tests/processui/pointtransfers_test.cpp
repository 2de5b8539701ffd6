// The fixture and pallet editors' Download and Upload against the controller simulator on
// loopback: what goes over the line, and which listed names may become local files.

#include "core/ui/gridcelleditor.h"
#include "process/fixturefile.h"
#include "process/palletfile.h"
#include "process/panelfile.h"
#include "process/ui/frmfixture.h"
#include "process/ui/frmpallet.h"
#include "process/ui/frmpanel.h"
#include "process/ui/frmpressure.h"
#include "support/linkshell.h"
#include "support/simulatedcontroller.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>
#include <ostream>

namespace {

class PointTransfers : public SimulatedController
{
protected:
    void SetUp() override { useTcp(); }

    // Shows the window at a size where clicks in its picture land on known points.
    static void expose(QWidget &window)
    {
        window.resize(800, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    static void clickCorner(PointPicture *pic, bool far)
    {
        const QPoint at = far ? QPoint(pic->width() - 2, pic->height() - 2) : QPoint(1, 1);
        QTest::mouseClick(pic, Qt::LeftButton, {}, at);
    }
    // The bytes the simulator received for the one command line given.
    QByteArray receivedFor(const QString &command) const
    {
        QByteArray out;
        int seen = 0;
        for (const auto &e : sim.exchanges()) {
            if (QString::fromLatin1(e.command) == command) {
                out = e.received;
                ++seen;
            }
        }
        EXPECT_EQ(1, seen) << command.toStdString();
        return out;
    }

    LinkShell shell { link, prompts, clock };
};

QByteArray customFixture(const QStringList &points)
{
    FixtureRecord r;
    r.FixtureType = FixtureRecord::Custom;
    r.Points = points;
    return WriteFixture(r).valueOr({});
}

TEST_F(PointTransfers, DownloadInPathModeSendsTheFileWholeInPathOrder)
{
    home.write("X.FIX", customFixture({ "0,0", "3,0", "3,2" }));
    frmFixture window(shell);
    expose(window);
    window.openOn("X.FIX");
    window.cmdManualPath->click();
    clickCorner(window.pic, true);
    clickCorner(window.pic, false);

    window.cmdDownload->click();

    const QByteArray saved = home.read("X.FIX");
    EXPECT_TRUE(saved.endsWith("\r\n3.000,2.000\r\n0.000,0.000\r\n")) << saved.constData();
    EXPECT_EQ("ZX9100DFILE X.FIX\r\n" + saved + "ENDFILE\r\n", receivedFor("ZX9100DFILE X.FIX"));
    EXPECT_EQ(saved, sim.file("X.FIX"));
    EXPECT_EQ("Download Complete", prompts.lastMessage());
    EXPECT_FALSE(window.manualPath());
    EXPECT_FALSE(window.document().changed());
}

TEST_F(PointTransfers, DownloadOfANewFixtureWithTheNameCancelledSendsNothing)
{
    frmFixture window(shell);
    window.cmdDownload->click(); // the save dialog gets no answer: cancelled
    ASSERT_TRUE(sentinel());
    for (const QString &line : sim.history())
        EXPECT_FALSE(line.startsWith("ZX9100DFILE")) << line.toStdString();
    EXPECT_EQ("<NEW>", window.cmbFile->currentText());
}

struct UploadCase
{
    const char *window;
    const char *listing; // the listing command the editor sends
    const char *good;
    QByteArray goodBytes;
    std::function<std::unique_ptr<PointListWindow>(Shell &)> open;
};

void PrintTo(const UploadCase &c, std::ostream *os)
{
    *os << c.window;
}

class PointUploads : public PointTransfers, public ::testing::WithParamInterface<UploadCase>
{
};

// The listing offers a plain name and one that climbs out of the installation folder; the
// operator picks both. Only the plain one is fetched; the other is refused before any command
// names it, and nothing lands outside the folder.
TEST_P(PointUploads, OnlyPlainListedNamesAreFetchedAndThePathModeIsLeft)
{
    const UploadCase &c = GetParam();
    const QString evil = QStringLiteral("..\\evil.") + QString::fromLatin1(c.good).section('.', 1);
    sim.putFile(QString::fromLatin1(c.good), c.goodBytes);
    sim.registerCommand("FILES", [this, c, evil](ControllerSimulator::Session &s, const QByteArray &) {
        sim.reply(s, QByteArray(c.good) + "\r\n" + evil.toLatin1() + "\r\n");
    });
    shell.picks.enqueue({ QString::fromLatin1(c.good), evil });

    std::unique_ptr<PointListWindow> window = c.open(shell);
    expose(*window);
    window->cmdManualPath->click();
    ASSERT_TRUE(window->manualPath());
    // The fetched file takes the shown one's place: the operator lets the path order go.
    prompts.answer(Prompts::Answer::No);
    window->cmdUpload->click();

    EXPECT_FALSE(window->manualPath());
    EXPECT_EQ(1, commands(QString::fromLatin1(c.listing)));
    EXPECT_EQ(c.goodBytes, home.read(c.good));
    EXPECT_EQ(QString::fromLatin1(c.good), window->cmbFile->currentText());
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(0, commands(QStringLiteral("ZX9100FILE ") + evil));
    const QStringList refused = prompts.messages().filter(QStringLiteral("Refused controller file name"));
    EXPECT_EQ(1, refused.size()) << prompts.messages().join(" | ").toStdString();
    QDir parent(home.path());
    parent.cdUp();
    EXPECT_FALSE(parent.exists(QStringLiteral("evil.") + QString::fromLatin1(c.good).section('.', 1)));
    EXPECT_FALSE(QDir(home.path()).exists(evil));
    EXPECT_FALSE(prompts.messages().contains("Upload Complete")) << "one of the picked files was not fetched";
}

INSTANTIATE_TEST_SUITE_P(Windows, PointUploads,
    ::testing::Values(UploadCase { "fixture", "ZX9100FILES *.fix", "GOOD.FIX", customFixture({ "1,1", "2,2" }),
                          [](Shell &s) { return std::make_unique<frmFixture>(s); } },
        UploadCase { "pallet", "ZX9100FILES *.PAL", "GOOD.PAL", "True\r\n\r\n\r\n\r\n\r\n0\r\n1,1\r\n2,2\r\n",
            [](Shell &s) { return std::make_unique<frmPallet>(s); } }),
    [](const auto &info) { return std::string(info.param.window); });

} // namespace

namespace {

// A number box holding what its field cannot: Save and Download are refused naming the field
// and its range, the file keeps its bytes and nothing reaches the controller. A row naming a
// grid cell (row above 0) types into the cell editor over it; the windows that say "focus"
// give the refused box or cell the focus with its text selected.
struct BadNumber
{
    const char *kind; // "FIX", "PAL", "PAN" or "PRE"
    const char *box; // a text box's name, or "grid"
    const char *typed; // "" empties the box
    const char *message;
    int row = 0; // the grid's row and column
    int column = 0;
    bool focus = false;
};

std::ostream &operator<<(std::ostream &out, const BadNumber &c)
{
    return out << c.kind << " " << c.box << "(" << c.row << "," << c.column << ")=" << c.typed;
}

class NumberBoxes : public PointTransfers, public ::testing::WithParamInterface<BadNumber>
{
protected:
    // The file of the kind and a window opened on it.
    std::unique_ptr<NamedFileWindow> openOn(const QString &kind, const QString &name, const QByteArray &file)
    {
        home.write(name, file);
        std::unique_ptr<NamedFileWindow> window;
        if (kind == "FIX")
            window = std::make_unique<frmFixture>(shell);
        else if (kind == "PAL")
            window = std::make_unique<frmPallet>(shell);
        else if (kind == "PAN")
            window = std::make_unique<frmPanel>(shell);
        else
            window = std::make_unique<frmPressure>(shell);
        expose(*window);
        window->openOn(name);
        return window;
    }
};

QByteArray fileOfKind(const QString &kind)
{
    if (kind == "FIX") {
        FixtureRecord f; // a clone fixture: its rows, columns and distances show
        return WriteFixture(f).valueOr({});
    }
    if (kind == "PAL")
        return "False\r\nB\r\nA\r\n\r\n\r\n3\r\n1.5\r\n4\r\n2\r\n0.25\r\n0\r\n5\r\n1,1;2,2\r\n2\r\n3\r\n";
    if (kind == "PAN")
        return WritePanel(PanelRecord {});
    return "60\r\n\r\n\r\n\r\n\r\n\r\n0,10\r\n60,10\r\n";
}

TEST_P(NumberBoxes, AValueTheFileCannotHoldIsNeverSavedOrSent)
{
    const BadNumber c = GetParam();
    const QString kind = QLatin1String(c.kind);
    const QString name = QStringLiteral("A.") + kind;
    const QByteArray file = fileOfKind(kind);
    std::unique_ptr<NamedFileWindow> window = openOn(kind, name, file);
    QLineEdit *box = nullptr;
    if (c.row > 0) {
        auto *grid = window->findChild<QTableView *>(QStringLiteral("grid"));
        ASSERT_NE(nullptr, grid);
        const QRect cell = grid->visualRect(grid->model()->index(c.row, c.column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        box = window->findChild<GridCellEditor *>()->textBox();
        ASSERT_EQ(box, QApplication::focusWidget());
    } else {
        box = window->findChild<QLineEdit *>(QLatin1String(c.box));
        ASSERT_NE(nullptr, box);
        box->setFocus();
    }
    box->selectAll();
    if (*c.typed)
        QTest::keyClicks(QApplication::focusWidget(), QLatin1String(c.typed));
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    ASSERT_EQ(QLatin1String(c.typed), box->text());

    // Were the refusals missing, the Save As would write this file.
    prompts.chooseFile(home.file(QStringLiteral("B.") + kind));
    window->cmdSave->click();
    window->cmdDownload->click();
    if (c.focus)
        window->cmdSaveAs->click();
    ASSERT_EQ(c.focus ? 3 : 2, prompts.messages().size()) << prompts.messages().join('|').toStdString();
    for (const QString &m : prompts.messages())
        EXPECT_TRUE(m.contains(QLatin1String(c.message))) << m.toStdString();
    EXPECT_EQ(file, home.read(name));
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(QStringList { kSentinel }, sim.history());
    // Also a panel number emptied over a 0, which reads as the number held.
    EXPECT_TRUE(window->document().changed()) << "the edit stays to be mended";
    if (c.focus) {
        EXPECT_FALSE(home.exists(QStringLiteral("B.") + kind)) << "Save As asked no name";
        auto *focused = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(nullptr, focused) << "the refused box or cell has the focus";
        EXPECT_EQ(QLatin1String(c.typed), focused->text());
        EXPECT_EQ(focused->text(), focused->selectedText());
    }
}

INSTANTIATE_TEST_SUITE_P(ProcessEditors, NumberBoxes,
    ::testing::Values(
        BadNumber { "PAL", "txtRows", "40000", "Rows must be a whole number from -32768 to 32767; \"40000\" is not." },
        BadNumber { "PAL", "txtCols", "abc", "Columns must be a whole number from -32768 to 32767; \"abc\" is not." },
        BadNumber { "PAL", "txtCurRow", "1.5x", "Current Row must be a whole number" },
        BadNumber { "PAL", "txtRowDist", "abc", "Row Distance must be a number; \"abc\" is not." },
        BadNumber { "FIX", "txtRows", "40000", "Rows must be a whole number from -32768 to 32767" },
        BadNumber { "FIX", "txtCols", "-40000", "Columns must be a whole number from -32768 to 32767" },
        BadNumber { "FIX", "txtColDist", "1e99", "Column Distance must be a number; \"1e99\" is not." },
        BadNumber { "PAN", "txtWidth", "abc", "Width must be a number; \"abc\" is not.", 0, 0, true },
        BadNumber { "PAN", "txtXAccel", "1e99", "X Acceleration must be a number; \"1e99\" is not.", 0, 0, true },
        BadNumber { "PAN", "txtBacklash", "", "Backlash must be a number; the box is empty.", 0, 0, true },
        BadNumber { "PAN", "grid", "12abc", "Position 5 Power Level must be a number from 0 to 100; \"12abc\" is not.",
            5, 1, true },
        BadNumber { "PRE", "txtMax", "abc", "Maximum Time (minutes) must be a number; \"abc\" is not.", 0, 0, true },
        BadNumber { "PRE", "grid", "1.2.3", "Point 2 Time must be a number; \"1.2.3\" is not.", 1, 0, true },
        BadNumber { "PRE", "grid", "9..", "Point 1 Pressure must be a number; \"9..\" is not.", 1, 1, true }));

} // namespace
