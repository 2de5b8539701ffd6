// The setup windows whose grids are views of their documents: what the operator types into a
// grid cell, through whatever has the focus, lands in the document's rows, and the document's
// own change flag then makes closing ask the save question.
#include "core/tabledocument.h"
#include "core/tempfolder.h"
#include "setup/ui/frmschedule.h"
#include "setup/ui/frmtoolgrid.h"
#include "setupshell.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct GridWindowRow
{
    const char *name;
    // The window as its menu opens it, and the document its grid shows.
    std::function<QWidget *(Shell &)> open;
    std::function<TableDocument &(QWidget &)> document;
    // The controller's file, fetched with Upload before the operator types ("" none).
    const char *file;
    QByteArray held;
    int row; // the grid cell typed into (row 0 the headings)
    int column;
    int documentRow; // where the document holds that cell
    int documentColumn;
};

void PrintTo(const GridWindowRow &row, std::ostream *out)
{
    *out << row.name;
}

class GridWindows : public SetupLinkTest, public ::testing::WithParamInterface<GridWindowRow>
{
protected:
    void SetUp() override
    {
        SetupLinkTest::SetUp();
        sharedToolTable() = ToolTable();
    }
};

TEST_P(GridWindows, TypingReachesTheDocumentAndTheSaveQuestion)
{
    const GridWindowRow &r = GetParam();
    std::unique_ptr<QWidget> window(r.open(shell));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    if (*r.file) {
        sim.putFile(QString::fromLatin1(r.file), r.held);
        window->findChild<QPushButton *>(QStringLiteral("cmdUpload"))->click();
        ASSERT_EQ(QStringLiteral("Upload Complete"), prompts.lastMessage());
    }
    prompts.clear();
    TableDocument &document = r.document(*window);
    ASSERT_FALSE(document.changed());

    auto *grid = window->findChild<QTableView *>(QStringLiteral("grid"));
    ASSERT_NE(nullptr, grid);
    const QModelIndex cell = grid->model()->index(r.row, r.column);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    ASSERT_TRUE(qobject_cast<QLineEdit *>(QApplication::focusWidget())) << "the cell editor has the focus";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Pen"));

    EXPECT_EQ(QStringLiteral("Pen"), document.cell(r.documentRow, r.documentColumn));
    EXPECT_EQ(QStringLiteral("Pen"), cell.data().toString()) << "the grid shows the document";
    EXPECT_TRUE(document.changed());

    prompts.answer(Prompts::Answer::Cancel);
    window->close();
    ASSERT_FALSE(prompts.shown().isEmpty());
    EXPECT_EQ(Prompts::Buttons::YesNoCancel, prompts.shown().last().buttons) << "the save question";
    EXPECT_TRUE(window->isVisible()) << "Cancel keeps the window and the edit";
    EXPECT_EQ(QStringLiteral("Pen"), document.cell(r.documentRow, r.documentColumn));
    prompts.answer(Prompts::Answer::No);
    window->close();
    EXPECT_FALSE(window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Setup, GridWindows,
    ::testing::Values(
        GridWindowRow { "ToolSetup",
            [](Shell &s) -> QWidget * {
                auto *w = new frmToolGrid(s);
                w->load();
                return w;
            },
            [](QWidget &w) -> TableDocument & { return static_cast<frmToolGrid &>(w).editor().document(); }, "", {}, 3,
            1, 2, ToolFile::Name },
        GridWindowRow { "PeriodicEvents", [](Shell &s) -> QWidget * { return new frmPeriodicEvents(s); },
            [](QWidget &w) -> TableDocument & { return static_cast<frmSchedule &>(w).editor().document(); },
            "DEFAULT.EVT", " 1 \r\n\r\n\r\n\r\npw\r\n\r\n\r\n\r\n\r\n\r\n\r\n\"*.job\",\"A\"\r\n", 1, 1, 0, 1 },
        GridWindowRow { "Shifts", [](Shell &s) -> QWidget * { return new frmShifts(s); },
            [](QWidget &w) -> TableDocument & { return static_cast<frmSchedule &>(w).editor().document(); },
            "DEFAULT.SFT", "\"0600\",\"1400\",\"1\"\r\n\"1400\",\"2200\",\"2\"\r\n", 2, 2, 1, 2 }),
    [](const ::testing::TestParamInfo<GridWindowRow> &info) { return std::string(info.param.name); });

} // namespace
