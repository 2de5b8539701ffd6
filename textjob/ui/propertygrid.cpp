#include "textjob/ui/propertygrid.h"

#include "core/prompts.h"
#include "core/ui/gridcelleditor.h"
#include "textjob/propertycommit.h"
#include "textjob/propertyeditors.h"
#include "textjob/textjob.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

GridCellEditor::Config gridConfig()
{
    GridCellEditor::Config c;
    c.fixedColumns = 1;
    c.maxLength = 64;
    c.chooseFromGrid = true;
    c.hideOnScroll = true;
    c.functionKeySteps = { 10.0f, 1.0f, 0.1f, 0.01f, 0.001f };
    // The text box sits on the line where the grid draws the value (left and bottom).
    c.textInsetTwips = QMargins(50, 110, 0, 5);
    c.pickerInsetTwips = QMargins(0, 0, 0, 10);
    return c;
}

GridCellEditor::Kind kindOf(PropertyEditorKind kind)
{
    switch (kind) {
    case PropertyEditorKind::List:
        return GridCellEditor::Kind::List;
    case PropertyEditorKind::Picker:
        return GridCellEditor::Kind::Picker;
    case PropertyEditorKind::None:
        return GridCellEditor::Kind::None;
    case PropertyEditorKind::Text:
        break;
    }
    return GridCellEditor::Kind::Text;
}

} // namespace

PropertyGrid::PropertyGrid(Prompts &prompts, QWidget *parent)
    : QWidget(parent)
    , m_prompts(prompts)
    , m_sources(std::make_shared<PropertySources>())
    , m_grid(new QTableWidget(this))
    , m_editor(new GridCellEditor(m_grid, gridConfig(), this))
{
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setColumnCount(2);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setWordWrap(false);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    m_editor->setOpenHandler([this] { ShowPropertyEditor(); });
    m_editor->setCellEditor([this](int row, int) {
        const PropertySpec *property = m_properties.value(row);
        if (!property)
            return GridCellEditor::Cell { GridCellEditor::Kind::None, {}, false };
        const PropertyEditor e = PropertyEditorFor(*property, *m_sources);
        return GridCellEditor::Cell { kindOf(e.kind), e.entries, e.selectAll };
    });
    connect(m_editor, &GridCellEditor::cellEdited, this, [this](int, int column, bool fromList) {
        if (column == 1)
            CommitProperty(fromList);
    });
    connect(m_editor, &GridCellEditor::stepRequested, this, &PropertyGrid::NudgeProperty);
    // Leaving a number cell, by another row or by Enter, refuses a typed text that is no number.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (row != previousRow && !m_committing && !m_editor->filling())
            refuseTypedText(true);
    });
    connect(m_editor->textBox(), &QLineEdit::returnPressed, this, [this] {
        if (!refuseTypedText(true))
            m_editor->textBox()->selectAll();
    });
    m_editor->textBox()->installEventFilter(this);
    m_editor->matchToGrid();
    layoutColumns();
}

PropertyGrid::~PropertyGrid() = default;

void PropertyGrid::setJob(TextJob *job)
{
    m_job = job;
    m_cellEdit.reset();
}

bool PropertyGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The text box loses the focus to another control or window: the cell is left. A menu
    // opening over it is no leaving (Save and Download check for themselves).
    // Nor is the box reopened on another row by the grid's own commit.
    if (watched == m_editor->textBox() && event->type() == QEvent::FocusOut && !m_committing
        && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
        refuseTypedText(true);
    return QWidget::eventFilter(watched, event);
}

void PropertyGrid::setSources(std::shared_ptr<const PropertySources> sources)
{
    m_sources = sources ? std::move(sources) : std::make_shared<PropertySources>();
}

PropertyContext PropertyGrid::context() const
{
    // Read afresh, so a changed units pattern or font switch shows at the next fill.
    return PropertyContext::fromSettings(m_indexFixture);
}

void PropertyGrid::setOpenFile(bool visible)
{
    if (m_openFile == visible)
        return;
    m_openFile = visible;
    emit openFileVisibleChanged(visible);
}

void PropertyGrid::layoutColumns()
{
    const auto px = [this](int twips) { return qRound(double(twips) * logicalDpiX() / 1440.0); };
    const int label = px(1400);
    m_grid->setColumnWidth(0, label);
    m_grid->setColumnWidth(1, qMax(px(300), m_grid->viewport()->width() - label - px(100)));
}

void PropertyGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutColumns();
    m_editor->reposition();
}

void PropertyGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Resized while hidden (behind a maximised child), the grid's viewport had no width yet:
    // the columns are laid out again now that it has.
    layoutColumns();
    m_editor->reposition();
}

int PropertyGrid::currentRow() const
{
    return m_grid->currentRow();
}

void PropertyGrid::setCurrentRow(int row)
{
    if (row >= 0 && row < m_grid->rowCount())
        m_grid->setCurrentCell(row, 1);
}

QList<PropertyRow> PropertyGrid::rows() const
{
    QList<PropertyRow> rows;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const QTableWidgetItem *value = m_grid->item(r, 1);
        rows << PropertyRow { m_properties.value(r), value ? value->text() : QString() };
    }
    return rows;
}

void PropertyGrid::showRows(const QList<PropertyRow> &rows)
{
    m_grid->clearContents();
    m_properties.clear();
    for (const PropertyRow &row : rows)
        m_properties << row.spec;
    m_grid->setRowCount(int(rows.size()));
    const QBrush fixed = palette().button();
    for (int r = 0; r < rows.size(); ++r) {
        auto *label = new QTableWidgetItem(rows[r].label());
        label->setFlags(Qt::ItemIsEnabled);
        label->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setBackground(fixed);
        m_grid->setItem(r, 0, label);
        auto *value = new QTableWidgetItem(rows[r].value);
        value->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
        m_grid->setItem(r, 1, value);
    }
}

void PropertyGrid::FillPropertyGrid()
{
    const int current = m_grid->currentRow();
    const int scroll = m_grid->verticalScrollBar()->value();
    {
        GridCellEditor::Filling filling(*m_editor);
        m_editor->matchToGrid();
        layoutColumns();
        setOpenFile(false);
        const PropertyRows rows = m_job ? ::FillPropertyGrid(*m_job, context(), *m_sources) : PropertyRows {};
        showRows(rows.rows);
        setOpenFile(rows.openFile);
        if (!rows.rows.isEmpty())
            m_grid->setCurrentCell(current >= 0 && current < rows.rows.size() ? current : 0, 1);
        m_grid->verticalScrollBar()->setValue(scroll);
    }
    m_editor->reposition();
    if (!m_editor->visibleEditor())
        return;
    if (m_committing) {
        // A commit that changed the object's type or style may put another property under the
        // open editor: a text box reopens on that row's value, so the next key edits the row it
        // lies over; a list or picker, which closes after its choice anyway, closes now.
        if (currentProperty() != m_openedProperty) {
            if (m_editor->visibleEditor() == m_editor->textBox() && m_grid->currentRow() >= 0)
                ShowPropertyEditor();
            else
                m_editor->hide();
        }
        m_editedPlace = editedPlace();
        return;
    }
    // Another object or row is current now (a pick, Delete Line, Reorder, an offset): the open
    // editor must not keep the old value, where the next key would write it into this one.
    if (editedPlace() != m_editedPlace) {
        if (m_grid->currentRow() >= 0)
            ShowPropertyEditor();
        else
            m_editor->hide();
    }
}

QString PropertyGrid::editedPlace() const
{
    QString place;
    if (m_job) {
        place = m_job->selection().strSelectedLines();
        for (int i = 0; i < m_job->iJobLineCount(); ++i)
            if (m_job->selection().IsLineSelected(i))
                place += QLatin1Char('\n') + m_job->strJobLines().at(i);
    }
    const PropertySpec *property = currentProperty();
    return place + QStringLiteral("\n%1 ").arg(m_grid->currentRow())
        + (property ? property->label : QLatin1StringView());
}

const PropertySpec *PropertyGrid::currentProperty() const
{
    const int row = m_grid->currentRow();
    return row >= 0 && row < m_grid->rowCount() ? m_properties.value(row) : nullptr;
}

void PropertyGrid::ShowPropertyEditor()
{
    if (m_redrawing || m_grid->currentRow() < 0)
        return;
    m_showingEditor = true;
    {
        GridCellEditor::Filling filling(*m_editor);
        m_editor->open();
    }
    m_showingEditor = false;
    m_editedPlace = editedPlace();
    m_openedProperty = currentProperty();
}

void PropertyGrid::ClearPropertyEditor()
{
    // The job's lines are about to be replaced; nothing of them is put back.
    m_cellEdit.reset();
    m_editor->hide();
    {
        GridCellEditor::Filling filling(*m_editor);
        m_grid->clearContents();
        m_grid->setRowCount(0);
        m_properties.clear();
    }
    setOpenFile(false);
}

void PropertyGrid::hideEditors()
{
    m_editor->hide();
}

void PropertyGrid::NudgeProperty(double step)
{
    const PropertySpec *property = currentProperty();
    if (m_grid->currentColumn() != 1 || !property)
        return;
    const std::optional<QString> value
        = NudgedValue(*property, m_editor->textBox()->text(), step, context().unitsFormat);
    if (value) {
        m_stepping = true;
        m_editor->setEditorText(*value);
        m_stepping = false;
    }
}

bool PropertyGrid::CommitProperty(bool fromList)
{
    // Opening an editor loads it with the cell's text; that is no edit, so nothing here runs
    // for it, on one line or several.
    if (m_redrawing || m_showingEditor || !m_job)
        return false;
    setOpenFile(false);
    PropertyEdit edit;
    edit.rows = rows();
    edit.editedRow = m_grid->currentRow();
    edit.valueColumn = m_grid->currentColumn() == 1;
    edit.fromList = fromList;
    const bool valueEdited = edit.valueColumn && edit.editedRow >= 0 && edit.editedRow < edit.rows.size()
        && edit.rows[edit.editedRow].spec;
    const PropertySpec *property = valueEdited ? edit.rows[edit.editedRow].spec : nullptr;
    // A commit of another cell, or of other lines, starts another edit.
    const QList<QPair<int, QString>> lines = selectedLines();
    const auto sameLines = [&lines](const QList<QPair<int, QString>> &other) {
        return std::equal(lines.cbegin(), lines.cend(), other.cbegin(), other.cend(),
            [](const auto &a, const auto &b) { return a.first == b.first; });
    };
    if (!m_cellEdit || m_cellEdit->property != property || !sameLines(m_cellEdit->before))
        m_cellEdit = CellEdit { property, lines, m_job->bJobChanged(), std::nullopt, {} };
    m_committing = true;
    const CommitResult result = ::CommitProperty(*m_job, edit, context(), *m_sources);
    // While typing, a number cell's text is read leniently ("-" on the way to "-5"); whether it
    // is a number is settled when the cell is left.
    if (result.written && valueEdited) {
        const Status check = property->checkTyped(edit.rows[edit.editedRow].value);
        m_cellEdit->refusal = check ? std::nullopt : std::optional<Status>(check);
        m_cellEdit->written = selectedLines();
        // A step of F1 to F5 is a whole value, which a text typed afterwards and refused goes
        // back to (rather than to the value before the steps).
        if (check && m_stepping) {
            m_cellEdit->before = m_cellEdit->written;
            m_cellEdit->changedBefore = m_job->bJobChanged();
        }
    }
    afterCommit(result.written, result.status);
    m_committing = false;
    return result.written;
}

QList<QPair<int, QString>> PropertyGrid::selectedLines() const
{
    QList<QPair<int, QString>> lines;
    if (!m_job)
        return lines;
    for (int i = 0; i < m_job->iJobLineCount(); ++i)
        if (m_job->selection().IsLineSelected(i))
            lines.append({ i, m_job->strJobLines().at(i) });
    return lines;
}

bool PropertyGrid::refuseTypedText(bool deferMessage)
{
    if (!m_cellEdit)
        return true;
    const CellEdit edit = *std::exchange(m_cellEdit, std::nullopt);
    if (!edit.refusal || !m_job)
        return true;
    // The lines go back only while they are as the lenient commits left them.
    bool restorable = true;
    for (const auto &[index, text] : edit.written)
        restorable = restorable && index < m_job->iJobLineCount() && m_job->strJobLines().at(index) == text;
    if (restorable) {
        for (const auto &[index, text] : edit.before)
            m_job->setLine(index, text);
        // The lines are as they were before the edit: so is the flag.
        if (!edit.changedBefore)
            m_job->setUnchanged();
        const bool committing = std::exchange(m_committing, true);
        emit linesChanged();
        FillPropertyGrid();
        m_editor->reloadText();
        m_committing = committing;
    }
    const QString message = edit.refusal->error();
    if (!deferMessage) {
        m_prompts.message(message, Prompts::Buttons::Ok, Prompts::Icon::Warning);
        return false;
    }
    // The focus is on its way to another control: the message follows once it got there, and
    // a Save meanwhile waits for it.
    m_messagePending = true;
    QTimer::singleShot(0, this, [this, message] {
        m_messagePending = false;
        m_prompts.message(message, Prompts::Buttons::Ok, Prompts::Icon::Warning);
    });
    return false;
}

bool PropertyGrid::typedNumbersMayBeWritten()
{
    if (m_messagePending)
        return false;
    if (refuseTypedText(false))
        return true;
    if (QLineEdit *box = m_editor->textBox(); box->isVisible()) {
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    }
    return false;
}

void PropertyGrid::SetPositionFromClick(float x, float y, qint16 side)
{
    if (m_redrawing || !m_job)
        return;
    // A refused cell's lenient value goes back before the click writes over the lines, which
    // could not be put back afterwards.
    refuseTypedText(true);
    const CommitResult result = ::SetPositionFromClick(*m_job, rows(), x, y, side, context());
    afterCommit(result.written, result.status);
}

void PropertyGrid::afterCommit(bool written, const Status &status)
{
    if (written)
        emit linesChanged();
    FillPropertyGrid();
    if (!status) {
        // The text box goes back to what the line holds, so the refused text is not typed on.
        m_editor->reloadText();
        m_prompts.message(status.error(), Prompts::Buttons::Ok, Prompts::Icon::Warning);
    }
}
