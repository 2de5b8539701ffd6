/*
 * Edits a pressure profile as points in time and pressure, beside a chart drawn from the same
 * document. The buttons and the maximum time box change the record through doc().edit, the grid
 * works on it through its model, and a listener subscribed in the constructor calls ShowProfile to
 * plot the points again. A cell edit ends in endCellEdit, which sorts the points by time; it runs
 * when the text box loses the focus or when fieldsMayBeWritten finds an edit still open. Grid row
 * 0 is fixed, so point n sits in grid row n + 1.
 */
#include "process/ui/frmpressure.h"

#include "core/prompts.h"
#include "core/ui/gridcelleditor.h"
#include "core/ui/shell.h"
#include "process/pressurechart.h"
#include "process/pressuremodel.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

// Builds the chart and the editing frame, ties both to the document and calls start() last, since
// showContent needs txtMax, the series and the axes to exist.
frmPressure::frmPressure(Shell &shell, QWidget *parent)
    : NamedFileWindow(shell, ConfigKinds::pressure(), ProcessDocuments::pressure(shell.prompts()), parent)
{
    auto *chart = new QChart;
    chart->legend()->hide();
    m_series = new QLineSeries(chart);
    m_series->setPointsVisible(true);
    chart->addSeries(m_series);
    m_x = new QValueAxis(chart);
    m_y = new QValueAxis(chart);
    m_x->setTitleText(QStringLiteral("Time"));
    m_y->setTitleText(QStringLiteral("Pressure"));
    chart->addAxis(m_x, Qt::AlignBottom);
    chart->addAxis(m_y, Qt::AlignLeft);
    // Series and axes must already be in the chart when they are attached; unattached, the series
    // would not follow the ranges that ShowProfile sets.
    m_series->attachAxis(m_x);
    m_series->attachAxis(m_y);
    MSChart1 = new QChartView(chart, this);
    MSChart1->setObjectName(QStringLiteral("MSChart1"));
    MSChart1->setMinimumHeight(220);
    body()->addWidget(MSChart1, 1);

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *row = new QHBoxLayout(frame);
    grid = new QTableView(frame);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setModel(new PressurePointModel(doc(), grid));
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->hide();
    // The view's own editing stays off because cellEditor does it; otherwise a double click could
    // open a second editor on the same cell.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setColumnWidth(0, 80);
    grid->setColumnWidth(1, 80);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setFixedWidth(180);
    grid->setMinimumHeight(200);
    row->addWidget(grid);

    auto *middle = new QVBoxLayout;
    cmdAdd = new QPushButton(QStringLiteral("&Add"), frame);
    cmdDelete = new QPushButton(QStringLiteral("&Delete"), frame);
    txtAdjust = new QLineEdit(QStringLiteral("1"), frame);
    txtAdjust->setObjectName(QStringLiteral("txtAdjust"));
    cmdAdjust = new QPushButton(QStringLiteral("&Adjust All"), frame);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdAdjust->setObjectName(QStringLiteral("cmdAdjust"));
    middle->addWidget(cmdAdd);
    middle->addWidget(cmdDelete);
    middle->addSpacing(12);
    middle->addWidget(txtAdjust);
    middle->addWidget(cmdAdjust);
    middle->addStretch();
    row->addLayout(middle);

    auto *right = new QVBoxLayout;
    auto *maxRow = new QHBoxLayout;
    maxRow->addWidget(new QLabel(PressureFile::header().caption(0), frame));
    txtMax = new QLineEdit(PressureFile::kind().defaults().value(0), frame);
    txtMax->setObjectName(PressureFile::header().at(0).control);
    txtMax->setMaximumWidth(80);
    maxRow->addWidget(txtMax);
    right->addLayout(maxRow);
    right->addStretch();
    row->addLayout(right, 1);
    body()->addWidget(frame);

    GridCellEditor::Config config;
    config.fixedRows = 1;
    config.enter = GridCellEditor::EnterMove::NextColumn;
    cellEditor = new GridCellEditor(grid, config, this);
    cellEditor->setCellEditor([](int, int) {
        GridCellEditor::Cell cell;
        cell.selectAll = true;
        return cell;
    });
    // Times and pressures are typed as digits and a point; Backspace still works.
    cellEditor->textBox()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), cellEditor->textBox()));
    cellEditor->textBox()->installEventFilter(this);
    connect(grid, &QTableView::clicked, cellEditor, [this] { cellEditor->open(); });
    // The document keeps its listeners; one that outlives the window does nothing.
    doc().subscribe([window = QPointer<frmPressure>(this)] {
        if (window)
            window->ShowProfile();
    });

    connect(cmdAdd, &QPushButton::clicked, this, [this] { doc().edit([](PressureProfile &p) { p.addPoint(); }); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] {
        // Hiding a box that has the focus brings FocusOut and with it the sort in endCellEdit, so
        // the editor is closed before the row is read and the point deleted.
        cellEditor->hide();
        // From grid row to point: grid row 3 is point 2. The fixed row gives -1 and no current
        // cell gives -2; a refusal by deletePoint is shown as a message.
        const int row = grid->currentIndex().row() - 1;
        const Status deleted = doc().edit([row](PressureProfile &p) { return p.deletePoint(row); });
        if (!deleted)
            m_shell.prompts().message(deleted.error());
    });
    connect(cmdAdjust, &QPushButton::clicked, this, [this] {
        const Status adjusted = doc().edit([this](PressureProfile &p) { return p.adjustAll(txtAdjust->text()); });
        if (!adjusted)
            m_shell.prompts().message(adjusted.error());
    });
    // textEdited comes from typing and not from setText, so filling the box in showContent does
    // not mark the maximum time as typed.
    connect(txtMax, &QLineEdit::textEdited, this, [this](const QString &text) {
        doc().edit([&](PressureProfile &p) {
            p.maxTime = text;
            p.maxTimeTyped = true;
        });
    });

    resize(600, 560);
    start();
}

QList<QPointF> frmPressure::chartPoints() const
{
    return m_series->points();
}

// Fills just the box and the chart; the grid shows the points through its model.
void frmPressure::showContent()
{
    txtMax->setText(profile().maxTime);
    ShowProfile();
}

bool frmPressure::fieldsMayBeWritten()
{
    // An edit still open takes its place by time first, as leaving the cell does.
    if (cellEditor->visibleEditor())
        endCellEdit();
    // The validator limits the characters, not their order: "1.2.3" passes it. Whether each text
    // is a number is therefore settled here, over the whole profile.
    PressureFile::TypedCell at;
    const Status typed = PressureFile::checkTyped(profile(), &at);
    if (typed)
        return true;
    // The message comes before the focus is set: shown afterwards it could take the focus from the
    // cell's text box, and that FocusOut would close the editor again.
    m_shell.prompts().message(typed.error());
    // A negative point stands for the maximum time; otherwise point 0 is reached in grid row 1.
    if (at.point < 0) {
        txtMax->setFocus();
        txtMax->selectAll();
    } else {
        grid->setCurrentIndex(grid->model()->index(at.point + 1, at.column));
        cellEditor->open();
    }
    return false;
}

void frmPressure::ShowProfile()
{
    const QList<QPointF> plotted = pressureChartPoints(profile());
    m_series->replace(plotted);
    // The axes span the points, with a margin so that no point sits on the frame.
    double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
    // The first point replaces the starting values, so that 0 and 1 do not widen the range of
    // points lying elsewhere. With no points they stand, and the axes run from 0 to 1 and from -1
    // to 2.
    for (int i = 0; i < plotted.size(); ++i) {
        const QPointF &p = plotted[i];
        x0 = i == 0 ? p.x() : qMin(x0, p.x());
        x1 = i == 0 ? p.x() : qMax(x1, p.x());
        y0 = i == 0 ? p.y() : qMin(y0, p.y());
        y1 = i == 0 ? p.y() : qMax(y1, p.y());
    }
    // The margin is a tenth of the pressure span but at least 1. Pressures from 10 to 30 give 2,
    // so the axis runs from 0 to 32, as its low end is held at 0 or below. Time gets no margin,
    // but a single time of 4 is widened to 4 to 5, since a range needs some length.
    const double dy = qMax(1.0, (y1 - y0) * 0.1);
    m_x->setRange(x0, x1 > x0 ? x1 : x0 + 1);
    m_y->setRange(qMin(0.0, y0 - dy), y1 + dy);
}

// Hiding the focused box can call this a second time through eventFilter; that call sorts points
// already in order and hides a box already hidden.
void frmPressure::endCellEdit()
{
    doc().edit([](PressureProfile &p) { p.sortByTime(); });
    cellEditor->hide();
}

// The reason for the lost focus is not looked at, so switching to another window ends the edit
// too. The event is still passed on to the base class.
bool frmPressure::eventFilter(QObject *watched, QEvent *event)
{
    // The points take their place by time once an edit ends.
    if (watched == cellEditor->textBox() && event->type() == QEvent::FocusOut)
        endCellEdit();
    return NamedFileWindow::eventFilter(watched, event);
}
