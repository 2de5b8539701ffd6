/*
 * Builds the edge finder page: general settings above sixteen program rows, all at fixed positions
 * converted from twips. Lambdas in the constructor create, place and bind most of the controls.
 * Each row's find list drives findChanged(), which relabels the first two values and shows or
 * hides the rest of the row. It looks controls up by object name, so the names made by at() link
 * the two methods, and a row must be complete before findChanged() runs for it.
 */
#include "setup/ui/ucedgefinder.h"

#include "core/twips.h"
#include "setup/ui/formtext.h"
#include "setup/ui/setupbinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using SetupForms::S;

namespace {

const QString EdgeFinderPrefix = QStringLiteral("ucEdgeFinder1.");
constexpr int Programs = 16;
// A box of 290 in a pitch of 310 leaves 20 twips between rows. The last row starts at 1500 + 310 *
// 15 = 6150 and its boxes end at 6440; the frame's minimum height of 6885 has room for one more
// row, not two.
constexpr int RowPitch = 310;
constexpr int FirstRowTop = 1500;
constexpr int LabelDrop = 60;
constexpr int BoxHeight = 290;

// Gives names such as "txtP1(3)". The same form serves as object name, as the tail of the field's
// key and for the lookup in findChanged(), so the three have to stay in step.
QString at(const char *name, int i)
{
    return QStringLiteral("%1(%2)").arg(S(name), QString::number(i));
}

} // namespace

ucEdgeFinder::ucEdgeFinder(SetupBinder &binder, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(S("ucEdgeFinder1"));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QGroupBox(S("Edge Finder"), this);
    frame->setObjectName(S("fraEdgeFinder"));
    page->addWidget(frame);
    const double dpi = logicalDpiX();
    // At 96 dpi 15 twips make a pixel, so 120 twips become 8 pixels. The horizontal dpi is used
    // for both directions.
    const auto px = [dpi](int twips) { return Twips::toPixels(twips, dpi); };

    // Columns of the program rows, in twips from the frame's left edge: wide enough for the
    // find types and the captions in today's fonts.
    enum Column { Program, Find, LabP1, TxtP1, LabP2, TxtP2, ChkP3, LabP4, TxtP4, LabP5, TxtP5, ChkP6, LabP7, TxtP7 };
    // Both arrays are indexed by Column and need one entry for each of its names, in the same
    // order. Each column ends before the next begins: LabP1 covers 2220 to 2620 and TxtP1 starts
    // at 2640.
    const int left[] = { 120, 600, 2220, 2640, 3540, 3960, 4860, 5700, 6060, 6960, 7320, 8220, 9060, 9600 };
    const int width[] = { 450, 1560, 400, 840, 400, 840, 780, 340, 840, 340, 840, 780, 520, 840 };
    // No layout manages the controls inside the frame, so this minimum size is what reserves room
    // for them. The rightmost boxes end at 10440 twips.
    frame->setMinimumSize(px(10560), px(6885));

    // The general captions pass no name; the row labels do, since findChanged() finds labP1 and
    // others by it.
    const auto label = [&](const QString &text, int x, int top, int w, const QString &name = {}) {
        auto *l = new QLabel(text, frame);
        if (!name.isEmpty())
            l->setObjectName(name);
        l->setGeometry(px(x), px(top), px(w), px(BoxHeight));
        return l;
    };
    const auto box = [&](const QString &name, const QString &key, int x, int top, int w) {
        auto *b = new QLineEdit(frame);
        b->setObjectName(name);
        b->setGeometry(px(x), px(top), px(w), px(BoxHeight));
        binder.bind(b, key);
        return b;
    };
    const auto check
        = [&](const QString &caption, const QString &name, const QString &key, int x, int top, int w, bool boxRight) {
              auto *c = new QCheckBox(caption, frame);
              c->setObjectName(name);
              c->setGeometry(px(x), px(top), px(w), px(BoxHeight));
              if (boxRight)
                  c->setLayoutDirection(Qt::RightToLeft);
              binder.bind(c, key);
              return c;
          };

    check(S("Enable"), S("chkEnable"), EdgeFinderPrefix + "g_chkEnable", 120, 300, 1000, false);
    label(S("X Offset"), 1200, 300, 800);
    box(S("txtXOffset"), EdgeFinderPrefix + "g_txtXOffset", 2000, 300, 1100);
    label(S("Y Offset"), 3300, 300, 800);
    box(S("txtYOffset"), EdgeFinderPrefix + "g_txtYOffset", 4100, 300, 1100);
    label(S("Input"), 5400, 300, 560);
    box(S("txtInput"), EdgeFinderPrefix + "g_txtInput", 5960, 300, 600);
    check(S("Trigger High"), S("chkTriggerHigh"), EdgeFinderPrefix + "g_TriggerHigh", 6800, 300, 1500, false);
    label(S("Speed"), 8500, 300, 640);
    box(S("txtSpeed"), EdgeFinderPrefix + "g_txtSpeed", 9140, 300, 1300);
    label(S("Before"), 120, 700, 800);
    box(S("txtBefore"), EdgeFinderPrefix + "g_txtBefore", 920, 700, 9520);
    label(S("After"), 120, 1060, 800);
    box(S("txtAfter"), EdgeFinderPrefix + "g_txtAfter", 920, 1060, 9520);

    for (int i = 0; i < Programs; ++i) {
        const int top = FirstRowTop + RowPitch * i;
        const int labelTop = top + LabelDrop;
        label(QStringLiteral("P%1").arg(i), left[Program], labelTop, width[Program], at("labProgram", i));
        auto *find = new QComboBox(frame);
        find->setObjectName(at("cmbFind", i));
        find->addItems({ S("Hole"), S("Boss"), S("UL Corner"), S("UR Corner"), S("LL Corner"), S("LR Corner") });
        find->setGeometry(px(left[Find]), px(top), px(width[Find]), px(BoxHeight));
        label(S("Min"), left[LabP1], labelTop, width[LabP1], at("labP1", i));
        box(at("txtP1", i), EdgeFinderPrefix + at("g_txtP1", i), left[TxtP1], top, width[TxtP1]);
        label(S("Max"), left[LabP2], labelTop, width[LabP2], at("labP2", i));
        box(at("txtP2", i), EdgeFinderPrefix + at("g_txtP2", i), left[TxtP2], top, width[TxtP2]);
        check(S("Pos"), at("chkP3", i), EdgeFinderPrefix + at("g_chkP3", i), left[ChkP3], labelTop, width[ChkP3], true);
        label(S("Y1"), left[LabP4], labelTop, width[LabP4], at("labP4", i));
        box(at("txtP4", i), EdgeFinderPrefix + at("g_txtP4", i), left[TxtP4], top, width[TxtP4]);
        label(S("Y2"), left[LabP5], labelTop, width[LabP5], at("labP5", i));
        box(at("txtP5", i), EdgeFinderPrefix + at("g_txtP5", i), left[TxtP5], top, width[TxtP5]);
        check(S("Pos"), at("chkP6", i), EdgeFinderPrefix + at("g_chkP6", i), left[ChkP6], labelTop, width[ChkP6], true);
        label(S("Dist"), left[LabP7], labelTop, width[LabP7], at("labP7", i));
        box(at("txtP7", i), EdgeFinderPrefix + at("g_txtP7", i), left[TxtP7], top, width[TxtP7]);
        // Connected only now: addItems() has already moved the index from -1 to 0, before the
        // row's other controls existed, and findChanged() needs them. The row number is captured
        // by value because i moves on.
        connect(find, &QComboBox::currentIndexChanged, this, [this, i] { findChanged(i); });
        // The field is named g_cmbProgram although the control is cmbFind.
        binder.bind(find, EdgeFinderPrefix + at("g_cmbProgram", i));
        // Binding emits no signal when the selected entry stays the same, so the row's first state
        // is set by hand.
        findChanged(i);
    }
}

void ucEdgeFinder::findChanged(int program)
{
    const auto *find = findChild<QComboBox *>(at("cmbFind", program));
    // Hole is 0 and Boss is 1; any other index counts as a corner, including -1 when nothing is
    // selected.
    const bool corner = find->currentIndex() != 0 && find->currentIndex() != 1;
    findChild<QLabel *>(at("labP1", program))->setText(corner ? S("X1") : S("Min"));
    findChild<QLabel *>(at("labP2", program))->setText(corner ? S("X2") : S("Max"));
    // Hiding changes neither the contents nor the fields, so the values are back when a corner is
    // chosen again.
    for (const char *name : { "chkP3", "labP4", "txtP4", "labP5", "txtP5", "chkP6", "labP7", "txtP7" })
        findChild<QWidget *>(at(name, program))->setVisible(corner);
}
