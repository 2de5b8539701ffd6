/*
 * Collects the numbers of a pattern in a tabbed dialog and writes the generated job to a file the
 * operator names. The tab index decides which group box shows, which boxes are checked and which
 * Patterns::Kind is generated. In the fill settings, height, spacing and count depend on each
 * other: the chosen radio button marks the one that is computed and disabled, and edits to the
 * other two recompute it. Generate runs strictly in order: check the typed texts, read them, check
 * the values, build the job in memory, ask for a path, write, and show. A refusal along the way is
 * shown and leaves the dialog open.
 */
#include "gcode/ui/frmgenerate.h"

#include "core/filedialogs.h"
#include "core/numbers.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "core/typednumber.h"
#include "core/wholefile.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// Has no way to refuse, so half-typed text can feed the live computations while the operator is
// still typing. Generate therefore runs typedNumbersAreNumbers before it relies on these values.
float lenient(const QLineEdit *box)
{
    return Numbers::leadingFloat(box->text());
}

QLineEdit *box(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QLineEdit(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

frmGenerate::frmGenerate(Prompts &prompts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("frmGenerate"));
    setWindowTitle(QStringLiteral("Generate Graphic"));
    setModal(false);
    const QString units
        = modMain::ReadSetting(QStringLiteral("Settings"), QStringLiteral("Units"), QStringLiteral("in"));
    // Makes a new label at each call, because a widget can sit in only one parent and one layout
    // cell.
    const auto unitLabel = [&](QWidget *parent) { return new QLabel(units, parent); };

    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    // The order matters: kind() and TabStrip1_Click go by index. 0 to 2 share fraFill, 3 is
    // fraDots and 4 is fraRadial, so a tab added or moved here needs both methods changed too.
    for (const char *caption : { "Fill", "Serpentine", "Lines", "Dots", "Radial" })
        TabStrip1->addTab(QLatin1String(caption));

    fraFill = new QGroupBox(QStringLiteral("Settings"), this);
    fraFill->setObjectName(QStringLiteral("fraFill"));
    txtLength = box("txtLength", QStringLiteral("5"), fraFill);
    txtHeight = box("txtHeight", QStringLiteral("5"), fraFill);
    txtSpacing = box("txtSpacing", QStringLiteral("1"), fraFill);
    txtCount = box("txtCount", QString(), fraFill);
    // Radio buttons exclude each other within one parent. These three belong to fraFill and the
    // display choices further down to the dialog, so a pick in one set leaves the other alone.
    optHeight = new QRadioButton(QStringLiteral("Height"), fraFill);
    optSpacing = new QRadioButton(QStringLiteral("Line Spacing"), fraFill);
    optCount = new QRadioButton(QStringLiteral("Line Count"), fraFill);
    optHeight->setObjectName(QStringLiteral("optHeight"));
    optSpacing->setObjectName(QStringLiteral("optSpacing"));
    optCount->setObjectName(QStringLiteral("optCount"));
    optCount->setChecked(true);
    auto *fillGrid = new QGridLayout(fraFill);
    fillGrid->addWidget(new QLabel(QStringLiteral("Length"), fraFill), 0, 0);
    fillGrid->addWidget(txtLength, 0, 1);
    fillGrid->addWidget(unitLabel(fraFill), 0, 2);
    fillGrid->addWidget(optHeight, 1, 0);
    fillGrid->addWidget(txtHeight, 1, 1);
    fillGrid->addWidget(unitLabel(fraFill), 1, 2);
    fillGrid->addWidget(optSpacing, 2, 0);
    fillGrid->addWidget(txtSpacing, 2, 1);
    fillGrid->addWidget(unitLabel(fraFill), 2, 2);
    fillGrid->addWidget(optCount, 3, 0);
    fillGrid->addWidget(txtCount, 3, 1);

    fraDots = new QGroupBox(QStringLiteral("Dot Settings"), this);
    fraDots->setObjectName(QStringLiteral("fraDots"));
    txtRows = box("txtRows", QStringLiteral("1"), fraDots);
    txtCols = box("txtCols", QStringLiteral("1"), fraDots);
    txtRowDist = box("txtRowDist", QStringLiteral("1"), fraDots);
    txtColDist = box("txtColDist", QStringLiteral("1"), fraDots);
    auto *dotGrid = new QGridLayout(fraDots);
    int row = 0;
    for (auto [label, edit] : { std::pair { "Rows", txtRows }, std::pair { "Columns", txtCols },
             std::pair { "Row Distance", txtRowDist }, std::pair { "Column Distance", txtColDist } }) {
        dotGrid->addWidget(new QLabel(QLatin1String(label), fraDots), row, 0);
        // The increment sits in the second call, so a label and its box share a row: Rows lands in
        // row 0 and Column Distance in row 3.
        dotGrid->addWidget(edit, row++, 1);
    }

    fraRadial = new QGroupBox(QStringLiteral("Settings"), this);
    fraRadial->setObjectName(QStringLiteral("fraRadial"));
    txtCX = box("txtCX", QStringLiteral("2"), fraRadial);
    txtCY = box("txtCY", QStringLiteral("2"), fraRadial);
    txtRadius = box("txtRadius", QStringLiteral("2"), fraRadial);
    txtSkip = box("txtSkip", QStringLiteral("1"), fraRadial);
    txtStartA = box("txtStartA", QStringLiteral("0"), fraRadial);
    txtEndA = box("txtEndA", QStringLiteral("360"), fraRadial);
    txtDegrees = box("txtDegrees", QStringLiteral("10"), fraRadial);
    txtRadialCount = box("txtRadialCount", QString(), fraRadial);
    // Display only: it shows what txtDegrees gives, and values() does not read it.
    txtRadialCount->setEnabled(false);
    auto *radialGrid = new QGridLayout(fraRadial);
    row = 0;
    struct RadialRow
    {
        const char *label;
        QLineEdit *edit;
        int unit; // 0 none, 1 units, 2 degrees
    };
    for (const RadialRow &r :
        { RadialRow { "Center X", txtCX, 1 }, RadialRow { "Center Y", txtCY, 1 }, RadialRow { "Radius", txtRadius, 1 },
            RadialRow { "Skip", txtSkip, 1 }, RadialRow { "Start", txtStartA, 2 }, RadialRow { "End", txtEndA, 2 },
            RadialRow { "Degs/Rad", txtDegrees, 0 }, RadialRow { "Radial Count", txtRadialCount, 0 } }) {
        radialGrid->addWidget(new QLabel(QLatin1String(r.label), fraRadial), row, 0);
        radialGrid->addWidget(r.edit, row, 1);
        if (r.unit == 1)
            radialGrid->addWidget(unitLabel(fraRadial), row, 2);
        else if (r.unit == 2)
            radialGrid->addWidget(new QLabel(QStringLiteral("Degrees"), fraRadial), row, 2);
        ++row;
    }

    optToolViewer = new QRadioButton(QStringLiteral("Use Tool Viewer"), this);
    optEditor = new QRadioButton(QStringLiteral("Use Graphic Editor"), this);
    optNone = new QRadioButton(QStringLiteral("Don't Display"), this);
    optToolViewer->setObjectName(QStringLiteral("optToolViewer"));
    optEditor->setObjectName(QStringLiteral("optEditor"));
    optNone->setObjectName(QStringLiteral("optNone"));
    optEditor->setChecked(true);
    cmdGenerate = new QPushButton(QStringLiteral("&Generate"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdGenerate->setObjectName(QStringLiteral("cmdGenerate"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TabStrip1);
    layout->addWidget(fraFill);
    layout->addWidget(fraDots);
    layout->addWidget(fraRadial);
    auto *bottom = new QHBoxLayout;
    auto *display = new QVBoxLayout;
    display->addWidget(optToolViewer);
    display->addWidget(optEditor);
    display->addWidget(optNone);
    bottom->addLayout(display);
    bottom->addStretch();
    bottom->addWidget(cmdGenerate, 0, Qt::AlignBottom);
    bottom->addWidget(cmdCancel, 0, Qt::AlignBottom);
    layout->addLayout(bottom);
    // The dialog keeps to its layout's size hint, so it shrinks or grows when a tab change hides
    // one group box and shows another.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Nothing is connected yet, so the first state is set by hand: Line Count is disabled and
    // worked out from height 5 and spacing 1, the radial count from 10, and the group boxes of the
    // other tabs are hidden.
    SetFillOption();
    txtRadialCount->setText(Patterns::radialCountText(lenient(txtDegrees)));
    TabStrip1_Click();

    // clicked comes from the operator's clicks, not from setChecked; code that checks one of these
    // buttons itself has to call SetFillOption afterwards.
    for (QRadioButton *opt : { optHeight, optSpacing, optCount })
        connect(opt, &QRadioButton::clicked, this, &frmGenerate::SetFillOption);
    for (QLineEdit *edit : { txtHeight, txtSpacing, txtCount })
        connect(edit, &QLineEdit::textChanged, this, [this, edit] {
            // A change in the computed box is a result, not an input, and must not start another
            // computation.
            if (edit != computedBox())
                ComputeFillOption();
        });
    connect(txtDegrees, &QLineEdit::textChanged, this,
        [this] { txtRadialCount->setText(Patterns::radialCountText(lenient(txtDegrees))); });
    connect(TabStrip1, &QTabBar::currentChanged, this, &frmGenerate::TabStrip1_Click);
    connect(cmdGenerate, &QPushButton::clicked, this, &frmGenerate::cmdGenerate_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
}

QLineEdit *frmGenerate::computedBox() const
{
    if (optHeight->isChecked())
        return txtHeight;
    if (optSpacing->isChecked())
        return txtSpacing;
    // Also the answer when no button is checked, so callers can use the pointer without a null
    // test.
    return txtCount;
}

void frmGenerate::SetFillOption()
{
    // All three are enabled first, so the box computed until now can be typed in again. The
    // disabled state is more than looks: typedNumbersAreNumbers skips a disabled box.
    for (QLineEdit *edit : { txtHeight, txtSpacing, txtCount })
        edit->setEnabled(true);
    computedBox()->setEnabled(false);
    ComputeFillOption();
}

void frmGenerate::ComputeFillOption()
{
    const QString units = modMain::GetUnitsFormat();
    // All three are read, but the target's own old value is not used. With Height as target, only
    // count and spacing go in; with Line Spacing, only height and count.
    const float h = lenient(txtHeight), s = lenient(txtSpacing), c = lenient(txtCount);
    QLineEdit *target = computedBox();
    // Holds back the target's textChanged while its text is replaced, for listeners outside this
    // class as well; the block ends with the method.
    const QSignalBlocker block(target);
    if (target == txtHeight)
        target->setText(Patterns::heightText(c, s, units));
    else if (target == txtSpacing)
        target->setText(Patterns::spacingText(h, c, units));
    else
        target->setText(Patterns::countText(h, s));
}

void frmGenerate::TabStrip1_Click()
{
    const int tab = TabStrip1->currentIndex();
    // Exactly one group box is visible for each of the five tabs. Fill, Serpentine and Lines share
    // one set of boxes, so what is typed there carries over between them.
    fraFill->setVisible(tab <= 2);
    fraDots->setVisible(tab == 3);
    fraRadial->setVisible(tab >= 4);
}

Patterns::Kind frmGenerate::kind() const
{
    switch (TabStrip1->currentIndex()) {
    case 0:
        return Patterns::Kind::Fill;
    case 1:
        return Patterns::Kind::Serpentine;
    case 2:
        return Patterns::Kind::Lines;
    case 3:
        return Patterns::Kind::Dots;
    // Index 4, the Radial tab; a tab added after it would land here too until it gets its own
    // case.
    default:
        return Patterns::Kind::Radial;
    }
}

Patterns::Values frmGenerate::values() const
{
    // Every field is filled whatever tab is shown, so the values of hidden tabs go along to
    // Patterns::check and Patterns::generate. For the fill patterns this includes the computed
    // box, as the text it shows.
    Patterns::Values v;
    v.rows = lenient(txtRows);
    v.cols = lenient(txtCols);
    v.rowDistance = lenient(txtRowDist);
    v.colDistance = lenient(txtColDist);
    v.length = lenient(txtLength);
    v.height = lenient(txtHeight);
    v.spacing = lenient(txtSpacing);
    v.count = lenient(txtCount);
    v.cx = lenient(txtCX);
    v.cy = lenient(txtCY);
    v.radius = lenient(txtRadius);
    v.skip = lenient(txtSkip);
    v.startAngle = lenient(txtStartA);
    v.endAngle = lenient(txtEndA);
    v.step = lenient(txtDegrees);
    return v;
}

// Tests the texts themselves, not the floats that values() makes of them. Only boxes of the
// current tab are listed, so the focus lands on a visible box and a bad text on another tab is not
// reported here.
bool frmGenerate::typedNumbersAreNumbers()
{
    struct Box
    {
        QLineEdit *box;
        const char *field;
    };
    // The three fill kinds fall to the last branch. They list four boxes, of which three are
    // tested, as one of height, spacing and count is disabled.
    const Patterns::Kind k = kind();
    QList<Box> boxes;
    if (k == Patterns::Kind::Dots)
        boxes = { { txtRows, "Rows" }, { txtCols, "Columns" }, { txtRowDist, "Row Distance" },
            { txtColDist, "Column Distance" } };
    else if (k == Patterns::Kind::Radial)
        boxes = { { txtCX, "Center X" }, { txtCY, "Center Y" }, { txtRadius, "Radius" }, { txtSkip, "Skip" },
            { txtStartA, "Start" }, { txtEndA, "End" }, { txtDegrees, "Degs/Rad" } };
    else
        boxes = { { txtLength, "Length" }, { txtHeight, "Height" }, { txtSpacing, "Line Spacing" },
            { txtCount, "Line Count" } };
    // Stops at the first text refused, in the order of the list, so the operator gets one message
    // at a time with its box ready for retyping.
    for (const Box &b : boxes) {
        // The computed box shows what the others give.
        if (!b.box->isEnabled())
            continue;
        if (const Status s = TypedNumber::check(QLatin1String(b.field), b.box->text(), false); !s) {
            m_prompts.message(s.error(), Prompts::Buttons::Ok, Prompts::Icon::Warning);
            b.box->setFocus(Qt::OtherFocusReason);
            b.box->selectAll();
            return false;
        }
    }
    return true;
}

void frmGenerate::cmdGenerate_Click()
{
    // What is typed is checked before it is read, where a text that is no number would be 0.
    if (!typedNumbersAreNumbers())
        return;
    const Patterns::Values v = values();
    // A second stage after the text check: each text may be a number and the values still be
    // refused.
    const Status checked = Patterns::check(v);
    if (!checked) {
        m_prompts.show(checked.error());
        return;
    }
    const Patterns::Kind k = kind();
    // Worked out before the file is named, so a pattern too large refuses without a dialog.
    const Result<QByteArray> job = Patterns::generate(k, v, modMain::GetUnitsFormat());
    if (!job) {
        // Failures in building and in writing carry the pattern's writer name and a dash before
        // the error, unlike those of the checks above.
        m_prompts.show(Patterns::writerName(k) + QLatin1Char('-') + job.error());
        return;
    }
    const QString path = modMain::SaveFileDialog(
        false, QString(), QStringLiteral("job"), QStringLiteral("Graphic Files|*.JOB"), false);
    // Without a path nothing is written or shown, yet the dialog closes as it does after a
    // success.
    if (path.isEmpty()) {
        close();
        return;
    }
    const Status written = WriteWholeFile(path, *job);
    if (!written) {
        // The dialog stays with what was typed, for another name.
        m_prompts.show(Patterns::writerName(k) + QLatin1Char('-') + written.error());
        return;
    }
    // Runs only after the file is written, since showGenerated gets the path, not the job. The
    // flag is false for the graphic editor; an unset function is skipped, as calling it would
    // throw.
    if (!optNone->isChecked() && showGenerated)
        showGenerated(path, optToolViewer->isChecked());
    close();
}
