// The grid cell editor on both kinds of grid the windows use: a QTableWidget holding its own
// items, and a QTableView over a table model of rows. Every case runs on both, with the keys
// sent where the operator's keys go (the focus widget), so that a window moved from one kind
// to the other keeps its typing, moves, list choices, new-entry row and paste.
#include "core/ui/gridcelleditor.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The smallest model a window puts under a grid: rows of texts, a colour per cell, rows
// inserted and removed on request.
class ShapesRowsModel : public QAbstractTableModel
{
public:
    ShapesRowsModel(QList<QStringList> rows, int columns)
        : m_rows(std::move(rows))
        , m_columns(columns)
    { }

    // A valid parent names a cell, and cells in a table have no children, so both counts are 0 for
    // one. Only the invalid root index sees the rows and columns.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_columns; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        // A row may hold fewer texts than there are columns. value() gives an empty string past
        // its end, so a row stored as just "*" reads as "*", "", "", "".
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return m_rows[index.row()].value(index.column());
        // A cell with no entry in the map gives an invalid QVariant, which converts to a default
        // QBrush with the style NoBrush.
        if (role == Qt::BackgroundRole)
            return m_colours.value({ index.row(), index.column() });
        return {};
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid())
            return false;
        if (role == Qt::BackgroundRole) {
            m_colours[{ index.row(), index.column() }] = value;
        } else if (role == Qt::EditRole) {
            QStringList &row = m_rows[index.row()];
            // The row is padded up to the column before the write, as indexing past the end of a
            // QStringList is not allowed. Writing column 2 of a row holding one text first grows
            // it to three.
            while (row.size() <= index.column())
                row << QString();
            row[index.column()] = value.toString();
        } else {
            // Other roles are refused before the signal, so dataChanged goes out only for
            // something stored.
            return false;
        }
        emit dataChanged(index, index, { role });
        return true;
    }
    // Without ItemIsEditable the view never opens a delegate editor of its own over a cell.
    Qt::ItemFlags flags(const QModelIndex &) const override { return Qt::ItemIsEnabled | Qt::ItemIsSelectable; }
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override
    {
        // The last row is inclusive: one row at 3 is announced as 3 to 3. The announcement must
        // come before the list changes, so that views and persistent indexes can follow the shift.
        beginInsertRows(parent, row, row + count - 1);
        // The new rows are empty lists and all go in at the same place, so their order does not
        // matter. setData widens them when they are first written.
        for (int i = 0; i < count; ++i)
            m_rows.insert(row, QStringList());
        endInsertRows();
        return true;
    }
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override
    {
        beginRemoveRows(parent, row, row + count - 1);
        m_rows.remove(row, count);
        endRemoveRows();
        return true;
    }

private:
    QList<QStringList> m_rows;
    int m_columns;
    // Keyed by row and column, apart from the texts, so colouring a cell never touches or widens
    // its row.
    QMap<QPair<int, int>, QVariant> m_colours;
};

enum class GridShape { Widget, ModelView };

// One grid of either shape over the same rows; the test reads and writes it through its model
// alone, as the editor does.
class ShapesGrid
{
public:
    ShapesGrid(GridShape shape, const QList<QStringList> &rows, int columns)
    {
        if (shape == GridShape::Widget) {
            auto *widget = new QTableWidget(int(rows.size()), columns);
            // Only cells that have a text get an item, and the widget owns those. A cell without
            // one reads through the model as an empty text, which matches the short rows of the
            // other shape.
            for (int r = 0; r < rows.size(); ++r)
                for (int c = 0; c < rows[r].size(); ++c)
                    widget->setItem(r, c, new QTableWidgetItem(rows[r][c]));
            view.reset(widget);
        } else {
            model = std::make_unique<ShapesRowsModel>(rows, columns);
            view = std::make_unique<QTableView>();
            // setModel does not take ownership, so the model is held here beside the view. In the
            // widget shape this pointer stays null, because QTableWidget brings its own model.
            view->setModel(model.get());
        }
        view->resize(500, 300);
    }
    ~ShapesGrid()
    {
        // The view goes first: it still points at the model, which it does not own.
        view.reset();
        model.reset();
    }

    QString text(int row, int column) const { return view->model()->index(row, column).data(Qt::EditRole).toString(); }
    QStringList rowText(int row) const
    {
        QStringList out;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            out << text(row, c);
        return out;
    }
    int rows() const { return view->model()->rowCount(); }
    // Gives (-1, -1) when no cell is current.
    QPair<int, int> current() const { return { view->currentIndex().row(), view->currentIndex().column() }; }
    // The operator's click on a cell.
    void click(int row, int column)
    {
        // visualRect is in viewport coordinates, so the click is sent to the viewport and not to
        // the view around it.
        const QRect cell = view->visualRect(view->model()->index(row, column));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }

    std::unique_ptr<ShapesRowsModel> model;
    std::unique_ptr<QTableView> view;
};

// Null while no window of the application has the focus, which is why build() waits for the grid's
// window to become active before any key is sent.
QWidget *focused()
{
    return QApplication::focusWidget();
}

const QStringList kShapesTitles = { "#", "Count", "Job", "Mode" };
const QStringList kShapesModes = { "ONCE", "TWICE", "THRICE" };

class GridShapesTest : public ::testing::TestWithParam<GridShape>
{
protected:
    // A heading row, a numbering column, `dataRows` rows "r<row>c<column>" and, for the
    // production shape, the empty new-entry row.
    void build(int dataRows, bool production)
    {
        // With two data rows and the production shape the grid is: row 0 titles, rows 1 and 2
        // data, row 3 the "*" row.
        QList<QStringList> rows { kShapesTitles };
        for (int r = 1; r <= dataRows; ++r) {
            QStringList row { QString::number(r) };
            for (int c = 1; c < kShapesTitles.size(); ++c)
                row << QStringLiteral("r%1c%2").arg(r).arg(c);
            rows << row;
        }
        if (production)
            rows << QStringList { QStringLiteral("*") };
        grid = std::make_unique<ShapesGrid>(GetParam(), rows, int(kShapesTitles.size()));

        GridCellEditor::Config config;
        config.fixedRows = 1;
        config.fixedColumns = 1;
        config.enter = GridCellEditor::EnterMove::NextColumn;
        config.upDownInList = false;
        // These three go together: the plain shape has no "*" row, and the tests that use it
        // neither paste nor count on renumbering.
        config.newEntryRow = production;
        config.numberRows = production;
        config.clipboard = production;
        editor = new GridCellEditor(grid->view.get(), config, grid->view.get());
        // The kind depends on the column alone: 2 takes free text or an entry, 3 only entries, the
        // rest plain text. The data texts such as "r1c3" are deliberately not among the entries of
        // column 3.
        editor->setCellEditor([](int, int column) {
            if (column == 2)
                return GridCellEditor::Cell { GridCellEditor::Kind::EditableList, { "A.JOB", "B.JOB" }, false };
            if (column == 3)
                return GridCellEditor::Cell { GridCellEditor::Kind::List, kShapesModes, false };
            return GridCellEditor::Cell { GridCellEditor::Kind::Text, {}, true };
        });
        editor->setDefaultValues([this](int row, int skip) {
            QAbstractItemModel *model = grid->view->model();
            // Starts at 1 to leave the numbering column alone, and passes over skip so that a
            // value just typed survives. With skip 1, columns 2 and 3 become "D2" and "D3".
            for (int c = 1; c < model->columnCount(); ++c)
                if (c != skip)
                    model->setData(model->index(row, c), QStringLiteral("D%1").arg(c), Qt::EditRole);
        });
        editor->matchToGrid();
        grid->view->show();
        grid->view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(grid->view.get()));
    }

    std::unique_ptr<ShapesGrid> grid;
    GridCellEditor *editor = nullptr;
};

} // namespace

TEST_P(GridShapesTest, TypingIntoAClickedCellWritesItThroughTheModel)
{
    build(3, false);
    QSignalSpy edited(editor, &GridCellEditor::cellEdited);
    grid->click(2, 1);
    ASSERT_EQ(editor->textBox(), focused()) << "a click opens the cell's text box with the focus";
    EXPECT_EQ(QStringLiteral("r2c1"), editor->textBox()->text()) << "the box is loaded from the cell";
    QTest::keyClicks(focused(), QStringLiteral("42"));
    EXPECT_EQ(QStringLiteral("42"), grid->text(2, 1)) << "the opened text is selected: typing replaces it";
    // One signal for each key: the cell holds "4" after the first and "42" after the second.
    ASSERT_EQ(2, edited.size());
    // The arguments are row, column and whether the edit came from the list, here false.
    EXPECT_EQ(QVariantList({ 2, 1, false }), edited.last());
    EXPECT_EQ(QStringLiteral("r2c2"), grid->text(2, 2)) << "no other cell changes";

    // Escape puts back the text the box was opened with, in the cell as well.
    QTest::keyClick(focused(), Qt::Key_Escape);
    EXPECT_EQ(QStringLiteral("r2c1"), grid->text(2, 1));

    // The heading column is never current: a click on it edits the row's first editable cell.
    grid->click(3, 0);
    EXPECT_EQ(qMakePair(3, 1), grid->current());
    EXPECT_EQ(editor->textBox(), focused());
}

TEST_P(GridShapesTest, KeysMoveTheEditorBetweenCells)
{
    // Without a new-entry row the last row is 4, so (4, 3) is the last cell of the grid.
    build(4, false);
    struct Case
    {
        int row, column;
        Qt::Key key;
        int toRow, toColumn;
        const char *why;
    };
    const Case cases[] = {
        { 2, 1, Qt::Key_Return, 2, 2, "Enter goes to the next column" },
        { 2, 3, Qt::Key_Return, 3, 1, "from the last column to the first editable one of the next row" },
        { 4, 3, Qt::Key_Return, 4, 3, "nowhere after the last cell" },
        { 2, 1, Qt::Key_Down, 3, 1, "Down goes to the next row" },
        { 4, 1, Qt::Key_Down, 4, 1, "not past the last row" },
        { 3, 1, Qt::Key_Up, 2, 1, "Up goes to the row before" },
        { 1, 1, Qt::Key_Up, 1, 1, "not into the heading row" },
    };
    for (const Case &c : cases) {
        // Each case clicks its own starting cell, so none depends on where the one before ended.
        grid->click(c.row, c.column);
        ASSERT_NE(nullptr, editor->visibleEditor()) << c.why;
        QTest::keyClick(focused(), c.key);
        EXPECT_EQ(qMakePair(c.toRow, c.toColumn), grid->current()) << c.why;
        ASSERT_NE(nullptr, editor->visibleEditor()) << c.why << ": the editor opens on the cell it reaches";
        EXPECT_TRUE(editor->visibleEditor() == focused() || editor->visibleEditor()->isAncestorOf(focused()))
            << c.why << ": and has the focus";
        // (The list cells hold texts that are none of the list's entries.)
        if (c.toColumn != 3) {
            const QString shown = editor->visibleEditor() == editor->textBox() ? editor->textBox()->text()
                                                                               : editor->list()->currentText();
            EXPECT_EQ(grid->text(c.toRow, c.toColumn), shown) << c.why << ": loaded with that cell's text";
        }
    }
}

TEST_P(GridShapesTest, AListCellTakesOnlyItsEntries)
{
    build(3, false);
    QSignalSpy edited(editor, &GridCellEditor::cellEdited);
    grid->click(1, 3);
    ASSERT_EQ(editor->list(), focused());
    // A character chooses the next entry that starts with it, round to the first.
    const struct
    {
        // From "r1c3", which matches no entry, "t" finds TWICE, then THRICE, then wraps round to
        // TWICE. "o" gives ONCE, and "x" starts no entry, so the choice stays.
        const char *typed, *chosen;
    } steps[] = { { "t", "TWICE" }, { "t", "THRICE" }, { "t", "TWICE" }, { "o", "ONCE" }, { "x", "ONCE" } };
    for (const auto &step : steps) {
        QTest::keyClicks(focused(), QString::fromLatin1(step.typed));
        EXPECT_EQ(QString::fromLatin1(step.chosen), grid->text(1, 3)) << "after " << step.typed;
        // If the choice has closed the list, the cell is clicked again so that the next character
        // still reaches it.
        if (editor->visibleEditor() != editor->list())
            grid->click(1, 3);
    }
    ASSERT_FALSE(edited.isEmpty());
    EXPECT_EQ(QVariantList({ 1, 3, true }), edited.last()) << "a choice is an edit from the list";

    // The editable list keeps what is typed.
    grid->click(2, 2);
    ASSERT_EQ(editor->list(), focused());
    QTest::keyClicks(focused(), QStringLiteral("C.JOB"));
    EXPECT_EQ(QStringLiteral("C.JOB"), grid->text(2, 2));
}

TEST_P(GridShapesTest, TheNewEntryRowAndPasteGrowTheRows)
{
    build(2, true);
    QSignalSpy changed(editor, &GridCellEditor::rowsChanged);
    grid->click(3, 1);
    QTest::keyClicks(focused(), QStringLiteral("9"));
    ASSERT_EQ(5, grid->rows()) << "typing into the new-entry row appends a fresh one";
    // "*" has become the row's number 3, and the typed column is left out of the defaults.
    EXPECT_EQ(QStringList({ "3", "9", "D2", "D3" }), grid->rowText(3)) << "numbered, with the default values";
    EXPECT_EQ(QStringList({ "*", "", "", "" }), grid->rowText(4));
    EXPECT_EQ(1, changed.size());

    // Paste from the new-entry row: each line a row, cells at TAB.
    QGuiApplication::clipboard()->setText(QStringLiteral("5\tP.JOB\r\n6\tQ.JOB\r\n"));
    grid->click(4, 1);
    QTest::keyClick(focused(), Qt::Key_V, Qt::ControlModifier);
    // The line end after the second line starts no third row: two pasted rows take the count from
    // 5 to 7, with the "*" row still last.
    ASSERT_EQ(7, grid->rows());
    // The clipboard line has two cells, filling columns 1 and 2, so column 3 keeps its default.
    EXPECT_EQ(QStringList({ "4", "5", "P.JOB", "D3" }), grid->rowText(4));
    EXPECT_EQ(QStringList({ "5", "6", "Q.JOB", "D3" }), grid->rowText(5));
    EXPECT_EQ(QStringList({ "*", "", "", "" }), grid->rowText(6));

    // Insert Row and Delete Row go through the model too.
    grid->click(2, 1);
    editor->insertRow();
    EXPECT_EQ(8, grid->rows());
    // The new row takes the place of the current one and gets every default, column 1 included.
    // The old row 2 moves down and is renumbered 3.
    EXPECT_EQ(QStringList({ "2", "D1", "D2", "D3" }), grid->rowText(2));
    EXPECT_EQ(QStringList({ "3", "r2c1", "r2c2", "r2c3" }), grid->rowText(3));
    // The inserted row is still the current one, so deleting it brings back the former row 2 and
    // its number.
    editor->deleteRow();
    EXPECT_EQ(7, grid->rows());
    EXPECT_EQ(QStringList({ "2", "r2c1", "r2c2", "r2c3" }), grid->rowText(2));

    // Copy takes the selected block as text.
    grid->view->selectionModel()->select(
        QItemSelection(grid->view->model()->index(4, 1), grid->view->model()->index(5, 2)),
        QItemSelectionModel::ClearAndSelect);
    // Select adds the current cell to the block. ClearAndSelect here would shrink the selection to
    // that single cell.
    grid->view->selectionModel()->setCurrentIndex(grid->view->model()->index(4, 1), QItemSelectionModel::Select);
    // Rows 4 and 5, columns 1 and 2, come back as exactly the text that was pasted.
    EXPECT_EQ(QStringLiteral("5\tP.JOB\r\n6\tQ.JOB\r\n"), editor->copyCells(false));
}

TEST_P(GridShapesTest, TheCellUnderAnOpenEditorIsColoured)
{
    build(2, false);
    grid->click(1, 1);
    // The colour is read as model data, so one check serves both shapes.
    const QBrush colour = grid->view->model()->index(1, 1).data(Qt::BackgroundRole).value<QBrush>();
    EXPECT_EQ(editor->config().editorColour, colour.color());
    grid->click(2, 1);
    EXPECT_EQ(Qt::NoBrush, grid->view->model()->index(1, 1).data(Qt::BackgroundRole).value<QBrush>().style())
        << "the cell left takes the window colour again";
}

INSTANTIATE_TEST_SUITE_P(BothGrids, GridShapesTest, ::testing::Values(GridShape::Widget, GridShape::ModelView),
    [](const ::testing::TestParamInfo<GridShape> &info) {
        // The returned text ends each test's name, and googletest accepts only letters, digits and
        // underscores there, with no two alike.
        return info.param == GridShape::Widget ? std::string("TableWidget") : std::string("ModelView");
    });
