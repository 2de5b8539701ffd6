/*
 * Edits a panel's power levels and its eleven numbers, keeping the grid, profile picture, position
 * box and power bar in step with one record. Arrow buttons, mirroring and generated curves change
 * the levels inside doc().edit and then call DrawGrid, which refills the cells and reselects a
 * row. Selecting, typing and pasting all end in cellTyped, which stores a level and refreshes the
 * displays. Before a save, fieldsMayBeWritten checks the texts as typed and leads the operator to
 * the refused one.
 */
#include "process/ui/frmpanel.h"

#include "core/numbers.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/ui/gridcelleditor.h"
#include "core/ui/imagecanvas.h"
#include "core/ui/shell.h"
#include "process/ui/frmgeneratepanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

PanelPicture::PanelPicture(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::CrossCursor);
    // Without tracking, Qt reports moves only while a button is held, and hovering would not
    // update the position.
    setMouseTracking(true);
    setMinimumHeight(150);
}

// Maps the widget's width onto 0 to 99: in a picture 400 pixels wide, pixel 200 gives 200 * 99 /
// 400 = 49.5. A width of zero gives 0 instead of a division by zero.
double PanelPicture::scaleX(double px) const
{
    return width() > 0 ? px * 99.0 / width() : 0;
}

// Renders into m_image, which paintEvent merely copies to the screen. The arguments are kept so
// that resizeEvent can render the same profile at the new size.
void PanelPicture::draw(const PanelLevels &levels, bool mirror, int position)
{
    m_levels = levels;
    m_mirror = mirror;
    m_position = position;
    // The image is at least 1 by 1 pixel, since a QImage of zero size is null and cannot be
    // painted on.
    if (m_image.size() != size())
        m_image = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    {
        ImageCanvas canvas(m_image, true);
        // The mask drops the alpha byte that Qt puts into rgb(), so 0xFFF0F0F0 is passed as
        // 0xF0F0F0.
        PanelEditing::DrawProfile(
            canvas, width(), height(), levels, mirror, position, palette().color(QPalette::Window).rgb() & 0xFFFFFF);
    }
    update();
}

void PanelPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

void PanelPicture::resizeEvent(QResizeEvent *)
{
    draw(m_levels, m_mirror, m_position);
}

void PanelPicture::mouseMoveEvent(QMouseEvent *event)
{
    m_lastX = scaleX(event->position().x());
    emit hovered(m_lastX);
}

void PanelPicture::mousePressEvent(QMouseEvent *event)
{
    m_lastX = scaleX(event->position().x());
    emit clicked(m_lastX);
}

CanvasPicture::CanvasPicture(Drawer drawer, QWidget *parent)
    : QWidget(parent)
    , m_drawer(std::move(drawer))
{ }

// The drawer is stored and called at every later paint, so whatever it captures must still be
// valid then; capturing plain values is the simplest way.
void CanvasPicture::setDrawer(Drawer drawer)
{
    m_drawer = std::move(drawer);
    update();
}

void CanvasPicture::paintEvent(QPaintEvent *)
{
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Window));
    {
        ImageCanvas canvas(image, true);
        // An empty drawer leaves just the window colour, which is how picPower looks until
        // ShowPosition gives it one.
        if (m_drawer)
            m_drawer(canvas, width(), height());
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

namespace {

// The eleven numbers of the record, in the order of numberBoxes.
template <typename Record> auto *numberAt(Record &p, int i)
{
    // The pointer type follows the record's constness, so the same function serves reading and
    // editing. This order must match numberBoxes and NewTexts, and i must be 0 to 10 because it is
    // not checked.
    decltype(&p.Width) fields[] = { &p.Width, &p.Height, &p.Spacing, &p.XLow, &p.XHigh, &p.XAccel, &p.YLow, &p.YHigh,
        &p.YAccel, &p.Margin, &p.Backlash };
    return fields[i];
}

// What "<NEW>" shows, as the operator has always seen it.
const char *const NewTexts[] = { "48", "96", "0.100", ".5", "5.0", "10", ".5", "5.0", "10", "0", "0" };

} // namespace

// Builds the picture on top and three columns below it, then connects the signals, and calls
// start() once every widget that showContent uses exists.
frmPanel::frmPanel(Shell &shell, QWidget *parent)
    : NamedFileWindow(shell, ConfigKinds::panel(), ProcessDocuments::panel(shell.prompts()), parent)
{
    // The unit is read once, so the labels keep it for the life of the window.
    const QString u = modMain::ReadSetting(QStringLiteral("Settings"), QStringLiteral("Units"), QStringLiteral("in"));
    pic = new PanelPicture(this);
    pic->setObjectName(QStringLiteral("pic"));
    body()->addWidget(pic, 1);

    auto *row = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    chkMirror = new QCheckBox(QStringLiteral("Mirror Profile"), this);
    chkMirror->setObjectName(QStringLiteral("chkMirror"));
    left->addWidget(chkMirror);
    grid = new QTableWidget(0, 2, this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setColumnWidth(0, 40);
    grid->setColumnWidth(1, 70);
    grid->setFixedWidth(135);
    left->addWidget(grid, 1);
    row->addLayout(left);

    auto *middle = new QVBoxLayout;
    auto *cross = new QGridLayout;
    auto arrow = [&](const char *name, Qt::ArrowType type, int r, int c) {
        auto *b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(28, 28);
        b->setText(type == Qt::UpArrow  ? QStringLiteral("\u25B2")
                : type == Qt::DownArrow ? QStringLiteral("\u25BC")
                : type == Qt::LeftArrow ? QStringLiteral("\u25C0")
                                        : QStringLiteral("\u25B6"));
        cross->addWidget(b, r, c);
        return b;
    };
    cmdUp = arrow("cmdUp", Qt::UpArrow, 0, 1);
    cmdLeft = arrow("cmdLeft", Qt::LeftArrow, 1, 0);
    cmdRight = arrow("cmdRight", Qt::RightArrow, 1, 2);
    cmdDown = arrow("cmdDown", Qt::DownArrow, 2, 1);
    middle->addLayout(cross);
    auto *position = new QGroupBox(QStringLiteral("Position"), this);
    txtPosition = new QLineEdit(position);
    txtPosition->setEnabled(false);
    (new QVBoxLayout(position))->addWidget(txtPosition);
    auto *power = new QGroupBox(QStringLiteral("Power Level"), this);
    txtPower = new QLineEdit(power);
    txtPower->setEnabled(false);
    picPower = new CanvasPicture({}, power);
    picPower->setObjectName(QStringLiteral("picPower"));
    picPower->setFixedHeight(16);
    auto *powerBox = new QVBoxLayout(power);
    powerBox->addWidget(txtPower);
    powerBox->addWidget(picPower);
    middle->addWidget(position);
    middle->addWidget(power);
    middle->addStretch();
    cmdPaste = new QPushButton(QStringLiteral("&Paste Values"), this);
    cmdGenerate = new QPushButton(QStringLiteral("&Generate Profile"), this);
    middle->addWidget(cmdPaste);
    middle->addWidget(cmdGenerate);
    row->addLayout(middle);

    auto *right = new QVBoxLayout;
    auto *props = new QGroupBox(QStringLiteral("Panel Properties"), this);
    auto *pg = new QGridLayout(props);
    auto *speeds = new QGroupBox(QStringLiteral("Panel Speeds"), this);
    auto *sg = new QGridLayout(speeds);
    sg->addWidget(new QLabel(QStringLiteral("X Axis"), speeds), 0, 1);
    sg->addWidget(new QLabel(QStringLiteral("Y Axis"), speeds), 0, 2);
    auto edit = [&](QWidget *owner, const char *name) {
        auto *e = new QLineEdit(owner);
        e->setObjectName(QLatin1String(name));
        e->setMaximumWidth(80);
        return e;
    };
    QLineEdit *boxes[11];
    const char *propNames[] = { "txtWidth", "txtHeight", "txtSpacing", "txtMargin", "txtBacklash" };
    const char *propLabels[] = { "Width", "Height", "Spacing", "Margin", "Backlash" };
    // Maps the rows on screen to the record order of numberAt: Margin is the fourth row but number
    // 9, and Backlash the fifth but number 10.
    const int propIndex[] = { 0, 1, 2, 9, 10 };
    for (int i = 0; i < 5; ++i) {
        pg->addWidget(new QLabel(QString::fromLatin1(propLabels[i]), props), i, 0);
        boxes[propIndex[i]] = edit(props, propNames[i]);
        pg->addWidget(boxes[propIndex[i]], i, 1);
        pg->addWidget(new QLabel(u, props), i, 2);
    }
    const char *rows[] = { "Low Speed", "High Speed", "Acceleration" };
    const char *xNames[] = { "txtXLow", "txtXHigh", "txtXAccel" };
    const char *yNames[] = { "txtYLow", "txtYHigh", "txtYAccel" };
    const QString units[] = { u + QStringLiteral("/sec"), u + QStringLiteral("/sec"), u + QStringLiteral("/sec/sec") };
    for (int i = 0; i < 3; ++i) {
        sg->addWidget(new QLabel(QString::fromLatin1(rows[i]), speeds), i + 1, 0);
        // X speeds take numbers 3 to 5 and Y speeds 6 to 8. High Speed, with i = 1, therefore
        // fills boxes 4 and 7.
        boxes[3 + i] = edit(speeds, xNames[i]);
        boxes[6 + i] = edit(speeds, yNames[i]);
        sg->addWidget(boxes[3 + i], i + 1, 1);
        sg->addWidget(boxes[6 + i], i + 1, 2);
        sg->addWidget(new QLabel(units[i], speeds), i + 1, 3);
    }
    right->addWidget(props);
    right->addWidget(speeds);
    right->addStretch();
    row->addLayout(right);
    body()->addLayout(row);
    for (int i = 0; i < 11; ++i) {
        numberBoxes << boxes[i];
        // textChanged also fires for setText, so the filling() test is what separates typing from
        // loading.
        connect(boxes[i], &QLineEdit::textChanged, this, [this, i](const QString &text) {
            if (filling())
                return;
            doc().edit([&](PanelRecord &p) {
                *numberAt(p, i) = Numbers::leadingFloat(text);
                // The typed text is kept beside the parsed number. The list may be shorter than
                // eleven, so it is sized before the entry is set.
                p.typedNumbers.resize(11);
                p.typedNumbers[i] = text;
            });
        });
    }

    GridCellEditor::Config config;
    // Column 0 holds the position numbers, and only column 1 holds levels.
    config.fixedColumns = 1;
    cellEditor = new GridCellEditor(grid, config, this);
    cellEditor->setCellEditor([](int, int) {
        GridCellEditor::Cell cell;
        cell.selectAll = true;
        return cell;
    });
    connect(cellEditor, &GridCellEditor::cellEdited, this, [this](int r, int c, bool) {
        if (c == 1)
            cellTyped(r, grid->item(r, 1) ? grid->item(r, 1)->text() : QString());
    });
    connect(grid, &QTableWidget::cellClicked, this, [this](int r, int) { selectRow(r); });
    // A move within the same row is skipped, as the row's level is already shown. This connection
    // covers moves by keyboard, which cellClicked does not report.
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int r, int, int previous, int) {
        if (r >= 0 && r != previous && !filling())
            selectRow(r);
    });
    // Turning the mirror on copies the levels across at once; turning it off leaves them as they
    // are. DrawGrid follows because the number of rows depends on the box.
    connect(chkMirror, &QCheckBox::toggled, this, [this](bool on) {
        doc().edit([&](PanelRecord &p) {
            if (on)
                PanelEditing::mirrorCopy(p.Levels);
            p.Mirror = on;
        });
        DrawGrid();
    });
    // Hovering only shows a position and its level, while a click selects the row and opens its
    // cell.
    connect(pic, &PanelPicture::hovered, this,
        [this](double x) { ShowPosition(PanelEditing::PositionFromMouse(x, chkMirror->isChecked())); });
    connect(pic, &PanelPicture::clicked, this,
        [this](double x) { selectRow(PanelEditing::PositionFromMouse(x, chkMirror->isChecked())); });
    connect(cmdUp, &QPushButton::clicked, this, [this] { levelButton(PanelEditing::up); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { levelButton(PanelEditing::down); });
    connect(cmdLeft, &QPushButton::clicked, this, [this] { levelButton(PanelEditing::left); });
    connect(cmdRight, &QPushButton::clicked, this, [this] { levelButton(PanelEditing::right); });
    connect(cmdPaste, &QPushButton::clicked, this, [this] {
        if (const QClipboard *clip = QApplication::clipboard(); clip && !clip->text().isEmpty())
            pasteText(clip->text());
    });
    connect(cmdGenerate, &QPushButton::clicked, this, [this] {
        // The generator lives on the stack and exec() blocks until it closes, so its reference to
        // this window stays valid.
        frmGeneratePanel generator(*this);
        generator.exec();
    });

    resize(760, 620);
    start();
}

void frmPanel::showContent()
{
    const bool isNew = document().isNew();
    // A new document shows the NewTexts entries instead of the record's numbers; both use the
    // numberBoxes index.
    for (int i = 0; i < numberBoxes.size(); ++i)
        numberBoxes[i]->setText(isNew ? QString::fromLatin1(NewTexts[i]) : Numbers::general(*numberAt(panel(), i)));
    {
        // Without the blocker, toggled would run the mirror handler, and merely loading a mirrored
        // panel would edit its levels.
        const QSignalBlocker block(chkMirror);
        chkMirror->setChecked(panel().Mirror);
    }
    // Comes after the check box is set, since DrawGrid reads the box to find the row count.
    DrawGrid();
}

// Collects the texts on screen, not the parsed record, so that a text which cannot be read as a
// number can still be refused. On false the message has been shown and the focus moved to the
// offending place.
bool frmPanel::fieldsMayBeWritten()
{
    QStringList numbers, levels;
    for (const QLineEdit *box : numberBoxes)
        numbers << box->text();
    for (int r = 0; r < grid->rowCount(); ++r)
        levels << (grid->item(r, 1) ? grid->item(r, 1)->text() : QString());
    // One index covers both lists: 0 to 10 are the number boxes and 11 onwards the grid rows, so
    // 16 means row 5. It stays -1 if the check names no place.
    int refused = -1;
    const Status typed = PanelFile::checkTyped(numbers, levels, &refused);
    if (typed)
        return true;
    shell().prompts().message(typed.error());
    if (refused >= 0 && refused < numberBoxes.size()) {
        numberBoxes[refused]->setFocus();
        numberBoxes[refused]->selectAll();
    } else if (refused >= numberBoxes.size()) {
        // The cell editor opens on the refused level with its text selected.
        const int row = int(refused - numberBoxes.size());
        {
            // With signals on, the change of row would reach selectRow and cellTyped, which could
            // report the level again and replace the refused text.
            const QSignalBlocker block(grid);
            grid->setCurrentCell(row, 1);
        }
        const GridCellEditor::Filling fill(*cellEditor);
        cellEditor->open();
    }
    return false;
}

void frmPanel::closeEvent(QCloseEvent *event)
{
    // The base class decides about closing first; the views are refreshed afterwards whatever it
    // decided.
    NamedFileWindow::closeEvent(event);
    shell().refreshViews();
}

// Rebuilds all rows from the record, so it has to follow any change of levels made outside the
// grid.
void frmPanel::DrawGrid()
{
    // The limit is the last position, not a count, hence limit + 1 rows.
    const int limit = PanelEditing::positionLimit(chkMirror->isChecked());
    // Read before the rows are rebuilt, because a smaller row count can move the current cell.
    const int current = grid->currentRow();
    cellEditor->hide();
    {
        const GridCellEditor::Filling fill(*cellEditor);
        const QSignalBlocker block(grid);
        grid->setRowCount(limit + 1);
        for (int r = 0; r <= limit; ++r) {
            grid->setItem(r, 0, new QTableWidgetItem(QString::number(r)));
            grid->setItem(r, 1, new QTableWidgetItem(Numbers::general(int(panel().Levels[r]))));
        }
    }
    // Keeps the operator's row where it still exists. With no current row (-1), or one beyond the
    // new limit, row 0 is selected.
    selectRow(current >= 0 && current <= limit ? current : 0);
}

void frmPanel::selectRow(int row)
{
    if (row < 0 || row >= grid->rowCount())
        return;
    {
        // Setting the current cell would otherwise emit currentCellChanged and enter selectRow a
        // second time.
        const QSignalBlocker block(grid);
        grid->setCurrentCell(row, 1);
    }
    {
        // Loading the cell into the editor runs the level rules without marking an edit.
        const GridCellEditor::Filling fill(*cellEditor);
        cellEditor->open();
    }
    // Passing the cell's own text through cellTyped also sets iPosition and refreshes the position
    // box, power bar and profile for the new row.
    cellTyped(row, grid->item(row, 1) ? grid->item(row, 1)->text() : QString());
}

// Takes a level from the grid into the record. typedLevel supplies the level to store and, if it
// objects, a message and a replacement text; the level is stored in either case.
void frmPanel::cellTyped(int row, const QString &text)
{
    if (row < 0 || row > 99)
        return;
    const PanelEditing::TypedLevel typed = PanelEditing::typedLevel(text);
    if (!typed.message.isEmpty()) {
        shell().prompts().message(typed.message);
        const GridCellEditor::Filling fill(*cellEditor);
        // The cell gets the replacement before the open editor reloads, so both show the same
        // text.
        if (grid->item(row, 1))
            grid->item(row, 1)->setText(typed.text);
        if (cellEditor->visibleEditor())
            cellEditor->reloadText();
    }
    doc().edit([&](PanelRecord &p) {
        p.Levels[row] = typed.level;
        // Copied after the new level is in place, so the mirrored half includes it.
        if (chkMirror->isChecked())
            PanelEditing::mirrorCopy(p.Levels);
    });
    // Set before DrawProfile, which marks this position in the picture.
    iPosition = row;
    ShowPosition(row);
    DrawProfile();
}

// Shows a position without selecting it: neither iPosition nor the grid changes. A negative
// position is ignored, and the earlier one stays on show.
void frmPanel::ShowPosition(int position)
{
    if (position < 0)
        return;
    txtPosition->setText(QString::number(position));
    const int level = panel().Levels[position];
    txtPower->setText(QString::number(level));
    const quint32 background = picPower->palette().color(QPalette::Window).rgb() & 0xFFFFFF;
    // Level and colour are captured by value because the bar is painted later, after this method
    // has returned.
    picPower->setDrawer([level, background](Canvas &canvas, double w, double h) {
        PanelEditing::DrawPowerBar(canvas, w, h, level, background);
    });
}

void frmPanel::DrawProfile()
{
    pic->draw(panel().Levels, chkMirror->isChecked(), iPosition);
}

// The step works on the whole set of levels; DrawGrid then reloads the cells and, through
// selectRow, the picture and the power bar.
void frmPanel::levelButton(void (*step)(PanelLevels &))
{
    doc().edit([&](PanelRecord &p) { step(p.Levels); });
    DrawGrid();
}

Status frmPanel::generateLevels(const std::function<Status(PanelLevels &)> &generate)
{
    const Status done = doc().edit([&](PanelRecord &p) { return generate(p.Levels); });
    // Redraws after a failure too, so the grid matches the record whatever the generator left
    // there. The status goes back to the caller, which shows the message.
    DrawGrid();
    return done;
}

void frmPanel::pasteText(const QString &text)
{
    const QStringList pieces = PanelEditing::pasteLines(text);
    if (pieces.isEmpty())
        return;
    // With no current row (-1) the paste begins at row 0.
    const int start = qMax(0, grid->currentRow());
    int row = start;
    for (const QString &piece : pieces) {
        // Lines past the last row are dropped: in a grid of 100 rows, three lines pasted at row 98
        // fill rows 98 and 99.
        if (row >= grid->rowCount())
            break;
        const QString number = Numbers::general(Numbers::leadingNumber(piece));
        // The cell is filled before cellTyped runs, as cellTyped may put a replacement text there
        // that must not be overwritten.
        grid->item(row, 1)->setText(number);
        cellTyped(row, number);
        ++row;
    }
    // cellTyped has moved iPosition along to the last pasted row, so the starting row is selected
    // again for the displays and the editor.
    selectRow(start);
}
