#pragma once

#include <QColor>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <functional>
#include <optional>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QAbstractItemModel;
class QTableView;
class QWidget;
class ucComboButton;
class CellLengthLimit;

// The program's one way of editing the cells of a grid: the grid only shows text, and an
// editor control, hidden at rest, is laid over the current cell, loaded with its text, and
// writes every change back into that cell at once; the window then takes the value from the
// cell (at once, or when it saves). The grid is a table view over any model: cells are read
// and written through the model (Qt::EditRole), so a QTableWidget and a view over a table
// model of a document's rows are edited alike. Each grid configures it: its fixed rows and columns, the
// editor of each cell, the text limit, the keys that move the current cell, the colours and
// the placement of the editors in the cell.
//
// An open editor always edits the cell it lies over: when another cell becomes current by any
// way but the editor's own moves and the window's fills, it closes; the right button never
// makes another cell current; a character typed into an open list chooses the next entry that
// starts with it (a list holds nothing but its entries).
class GridCellEditor : public QObject
{
    Q_OBJECT
public:
    enum class Kind {
        None, // a cell that is only shown: no editor, the grid keeps the focus
        Text, // a text box
        List, // a drop-down list: only its entries can be chosen
        EditableList, // a combo box whose text may also be typed
        Picker, // the job picker (open-file dialog for a G-code job)
    };

    // The editor of one cell, as the window decides it when the cell is opened.
    struct Cell
    {
        Kind kind = Kind::Text;
        QStringList entries; // List and EditableList
        bool selectAll = false; // Text: select the whole text instead of the caret at the start
        int maxLength = -1; // Text: this cell's typing limit; -1 for the grid's (Config::maxLength)
    };

    // A cell of the grid.
    struct Position
    {
        int row = 0;
        int column = 0;
        bool operator==(const Position &other) const = default;
    };
    // A grid's own key moves: given a key and the current cell, the cell it moves to (the
    // editor opens there as on a click); the current cell itself takes the key without a move;
    // nothing leaves the key to the rules of the configuration and to the control that has it.
    using Move = std::function<std::optional<Position>(int key, Position from)>;

    enum class EnterMove {
        None, // Enter has no meaning for the editor
        NextColumn, // to the next column, from the last one to the first editable of the next row
    };

    struct Config
    {
        // Heading rows and columns: shown, never edited; a click on them edits the row's first
        // editable cell (fixed columns) or nothing (fixed rows).
        int fixedRows = 0;
        int fixedColumns = 0;
        // The background of the editors and of the current cell while an editor lies over it.
        QColor editorColour = QColor(255, 255, 192);
        // What the operator may type or paste into the text box, in characters; 0 for no limit.
        // A longer text loaded from the cell is kept whole.
        int maxLength = 0;
        EnterMove enter = EnterMove::None;
        // Asked first about every key the grid and its editors get, when set.
        Move move;
        // Up and Down move the current row, from the grid and from every editor.
        bool upDown = true;
        // ... also while a list has the focus (otherwise the list steps through its entries).
        bool upDownInList = true;
        // Left and Right move to the neighbouring column when the text box's caret stands at
        // its start or end.
        bool leftRightAtEdges = false;
        // While the grid itself has the focus (no editor open), a character typed on a list cell
        // chooses the next entry that starts with it, as the list would. No key typed into the
        // grid ever writes text into a cell: Enter, Delete and Backspace change nothing.
        bool chooseFromGrid = false;
        // Scrolling the grid hides the editors (otherwise they follow their cell).
        bool hideOnScroll = true;
        // The steps that F1, F2, ... raise in the text box (stepRequested); Shift alone negates.
        QList<double> functionKeySteps;
        // Rows are at least as high as the list editor, so a list fits over any cell.
        bool rowHeightFromList = true;
        // The text box's and the picker's insets inside the cell, in twips.
        QMargins textInsetTwips;
        QMargins pickerInsetTwips;
        // Added to the width of a list laid over a cell, in twips.
        int listExtraWidthTwips = 0;

        // The rows of the production windows. Everything here is off unless a grid asks for it.
        //
        // The last row is the empty new-entry row: once an editor puts text into one of its
        // cells, a fresh empty row is appended behind it and the row gets the window's default
        // values (setDefaultValues) in every cell but the one being typed.
        bool newEntryRow = false;
        // Paste appends rows when it reaches the new-entry row (otherwise the lines that find
        // no row are dropped).
        bool pasteGrows = true;
        // The first heading column numbers the data rows 1, 2, ... and shows "*" in the
        // new-entry row.
        bool numberRows = false;
        // Up from the first data row makes the heading row current, which closes the editors.
        bool upIntoHeading = false;
        // Enter moves also while the grid itself has the focus.
        bool enterFromGrid = false;
        // The operator may select a block of cells, which closes the editors; Ctrl+X, Ctrl+C
        // and Ctrl+V (Ctrl alone) in the editors, and the popup menu that the right button
        // opens on the grid and on the editors, cut, copy and paste the block as text: cells
        // separated by TAB, every row ended by CR LF.
        bool clipboard = false;
    };

    // The editors become children of the grid's viewport and stay hidden until a cell opens.
    // The grid shows its model before the editor is made. Row steps (the new-entry row, Insert
    // Row, Delete Row, Paste) insert and remove rows through the model, so a model that serves
    // them implements insertRows and removeRows. The current cell's colour is written as
    // Qt::BackgroundRole; a model that keeps no colours simply leaves the cell as it is.
    GridCellEditor(QTableView *grid, const Config &config, QObject *parent = nullptr);
    ~GridCellEditor() override;

    // Decides the editor of a cell each time it is opened.
    void setCellEditor(std::function<Cell(int row, int column)> chooser);
    // Fills a row with the window's default values: every cell but skipColumn (-1: every
    // cell). Run for a row that the new-entry row or Paste turns into data, and by Insert Row.
    void setDefaultValues(std::function<void(int row, int skipColumn)> fill);
    // Rebuilds the grid empty (Clear Values).
    void setRebuild(std::function<void()> rebuild);
    // Runs instead of open() when a click or a key move asks for the current cell's editor, for
    // windows that guard or wrap the opening; it calls open() itself.
    void setOpenHandler(std::function<void()> handler);

    const Config &config() const { return m_config; }

    // The grid's click: opens the current cell's editor (after hiding the others), loaded
    // with the cell's text, and gives it the focus. Nothing for a heading cell.
    void open();
    // Hides every editor; the current cell gets the window colour again.
    void hide();
    // Places a visible editor over the current cell again (after the grid was refilled).
    void reposition();
    // Gives the editors the grid's font and the rows the list's height; run on every fill.
    void matchToGrid();

    // The row steps of the production windows' buttons. The heading rows always stay: with a
    // heading row current, Insert Row inserts before the first data row and Delete Row does
    // nothing.
    // A new row before the current one, filled with the default values; it becomes current.
    void insertRow();
    // Removes the current data row; nothing on the new-entry row or on a grid without data.
    void deleteRow();
    // Closes the editors and rebuilds the grid empty.
    void clearValues();
    // The selected block (or the current cell) as text onto the clipboard; cut also empties
    // its cells (heading cells stay). Returns the text.
    QString copyCells(bool cut);
    void cut() { copyCells(true); }
    void copy() { copyCells(false); }
    // The clipboard's text into the grid from the block's top left cell: lines at CR LF and
    // cells at TAB, each list ending at its first empty entry; cells past the last column are
    // dropped. Nothing when the clipboard holds no text.
    void paste();
    // The open editor takes its cell's text again (without an edit), and a cell of the
    // new-entry row that is not empty now turns it into data.
    void refreshEditors();
    // The block of selected cells (left, top = column, row), or the current cell alone.
    QRect block() const;
    // The popup menu with Cut, Copy and Paste (the clipboard grids only).
    QMenu *popupMenu() const { return m_menu; }

    // While set (the window fills the grid or an editor), changes of the editors and choices
    // in the lists write the cell but are no edits.
    bool filling() const { return m_filling > 0; }
    class Filling
    {
    public:
        explicit Filling(GridCellEditor &e)
            : m_e(e)
        {
            ++m_e.m_filling;
        }
        ~Filling() { --m_e.m_filling; }
        Filling(const Filling &) = delete;
        Filling &operator=(const Filling &) = delete;

    private:
        GridCellEditor &m_e;
    };

    // Replaces the text box's text as if typed (a step of F1 to F5): the cell takes it and the
    // edit is reported.
    void setEditorText(const QString &text);
    // Reloads the open text box from its cell without reporting an edit (a refused edit).
    void reloadText();

    QTableView *grid() const { return m_grid; }
    QLineEdit *textBox() const { return m_text; }
    QComboBox *list() const { return m_list; }
    ucComboButton *picker() const { return m_picker; }
    // The editor laid over the current cell, or nullptr.
    QWidget *visibleEditor() const;

    // The current cell, for windows that keep it across a refill.
    int currentRow() const;
    int currentColumn() const;
    void setCurrent(int row, int column);

signals:
    // The operator changed the cell: a text box keystroke, typing into the grid (fromList
    // false), or a choice in a list or the picker (fromList true).
    void cellEdited(int row, int column, bool fromList);
    // F1, F2, ... in the text box, with the configured step.
    void stepRequested(double step);
    // Rows were appended, inserted or removed, or cells were cut or pasted.
    void rowsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(QWidget *source, QKeyEvent *event);
    bool gridKey(QKeyEvent *event);
    // Hides the editors without touching the current cell's colour.
    void hideEditors();
    void moveTo(int row, int column);
    void requestOpen();
    void textChanged(const QString &text);
    void listChosen(int index);
    void editTextChanged(const QString &text);
    void pickerChosen();
    void currentChanged(int row, int column, int previousRow, int previousColumn);
    void scrolled();
    void writeCell(const QString &text);
    void setCellText(int row, int column, const QString &text);
    QString cellText(int row, int column) const;
    void growIfUsed();
    void appendRow();
    void renumber();
    void showPopup(const QPoint &globalPos);
    void colourCell(int row, int column, bool editor);
    // Before an editor that has the focus is hidden: the focus goes back to the grid, never on
    // along the window's chain to a control that reacts to it.
    void focusGridIfEditorHasFocus();
    // Whether the current cell is the one the editors were last opened on: a list's late
    // choice never lands in another cell.
    bool openedHere() const;
    int px(int twips) const;
    bool editable(int row, int column) const;
    QAbstractItemModel *model() const;
    int rowCount() const;
    int columnCount() const;

    QTableView *m_grid;
    Config m_config;
    std::function<Cell(int, int)> m_chooser;
    std::function<void()> m_openHandler;
    std::function<void(int, int)> m_defaults;
    std::function<void()> m_rebuild;
    QMenu *m_menu = nullptr;
    QLineEdit *m_text;
    QComboBox *m_list;
    ucComboButton *m_picker;
    CellLengthLimit *m_limit;
    Kind m_openKind = Kind::None;
    int m_filling = 0;
    int m_loading = 0;
    // Counts the openings, so a choice knows whether its own list is still the open editor.
    int m_openings = 0;
    QPoint m_openedAt { -1, -1 }; // column, row
    // The text the text box was opened with, which Escape puts back.
    QString m_openText;
    // A key that an editor did not take, on its way up through the viewport to the grid: no
    // key typed into the grid.
    const QEvent *m_editorKey = nullptr;
    // Set while the editor itself changes the current cell (a key move, a row inserted or
    // removed), which keeps the open editor; any other change closes it.
    int m_ownMove = 0;
};
