/*
 * Builds the job editor's controls, lays them out and writes the texts of its status panel.
 * buildControls must run first, since the other methods use the pointers and the lamp list it
 * fills. It fixes the sizes and the left-to-right order of the upper rows; placeControls then
 * works from those sizes, moving the rows and dividing what remains between the drawing and the
 * text box. The split fraction belongs to the caller and is corrected in place. The show methods
 * only change texts and lamp colours, so they need no new layout.
 */
#include "gcode/ui/graphiceditcontrols.h"

#include "core/numbers.h"
#include "core/twips.h"
#include "core/ui/placement.h"
#include "core/ui/splitter.h"
#include "gcode/gcodedialect.h"
#include "gcode/ui/jobtextview.h"
#include "gcode/ui/plotview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Twips are 1440 to the inch, so at 96 dpi these least sizes come to 750 by 400 pixels.
constexpr int MinimumWidthTwips = 11250;
constexpr int MinimumHeightTwips = 6000;
constexpr int SplitterTwips = 70;

} // namespace

void GraphicEditControls::buildControls(QWidget *window, JobDocument &job)
{
    // Takes the window's own logical dpi, so the designed places grow with the display's scaling.
    const auto tx = [window](int twips) { return Twips::toPixels(twips, window->logicalDpiX()); };
    const auto button = [](QWidget *parent, const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, parent);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    chkPenup = new QCheckBox(QStringLiteral("Show ToolUp Moves"), window);
    chkPenup->setObjectName(QStringLiteral("chkPenup"));
    chkPenup->setGeometry(0, 0, tx(1935), tx(255));
    chkBackgroundImage = new QCheckBox(QStringLiteral("Background Image"), window);
    chkBackgroundImage->setObjectName(QStringLiteral("chkBackgroundImage"));
    chkBackgroundImage->setGeometry(tx(2220), tx(60), tx(1875), tx(255));
    auto *label1 = new QLabel(QStringLiteral("Zoom"), window);
    label1->setGeometry(tx(4260), tx(120), tx(480), tx(255));
    cmbZoom = new QComboBox(window);
    cmbZoom->setObjectName(QStringLiteral("cmbZoom"));
    cmbZoom->setGeometry(tx(4740), 0, tx(1155), tx(315));
    chkVP = new QCheckBox(QStringLiteral("VP Line Width"), window);
    chkVP->setObjectName(QStringLiteral("chkVP"));
    chkVP->setGeometry(tx(6060), tx(60), tx(1335), tx(255));
    txtLineWidth = new QLineEdit(QStringLiteral("10"), window);
    txtLineWidth->setObjectName(QStringLiteral("txtLineWidth"));
    txtLineWidth->setGeometry(tx(7440), 0, tx(375), tx(315));
    labOrtho = new QLabel(QStringLiteral("ORTHO OFF"), window);
    labOrtho->setObjectName(QStringLiteral("labOrtho"));
    labOrtho->setGeometry(tx(8040), tx(60), tx(1035), tx(255));
    cmdPrint = button(window, "cmdPrint", QStringLiteral("&Print"));
    cmdPrint->resize(tx(855), tx(375));
    labLine = new QLabel(QStringLiteral("Line No."), window);
    labLine->setGeometry(tx(120), tx(495), tx(615), tx(285));
    txtLine = new QLineEdit(QStringLiteral("0"), window);
    txtLine->setObjectName(QStringLiteral("txtLine"));
    txtLine->setEnabled(false);
    txtLine->setGeometry(tx(780), tx(480), tx(615), tx(285));
    optSelect = new QRadioButton(QStringLiteral("Select/Edit"), window);
    optSelect->setObjectName(QStringLiteral("optSelect"));
    optSelect->setGeometry(tx(1440), tx(540), tx(1095), tx(255));
    // The two radio buttons share window as parent, which makes them exclude each other; checking
    // Select here also settles that Draw starts off.
    optSelect->setChecked(true);
    optDraw = new QRadioButton(QStringLiteral("Draw"), window);
    optDraw->setObjectName(QStringLiteral("optDraw"));
    optDraw->setGeometry(tx(2580), tx(540), tx(735), tx(255));

    fraButtons = new QFrame(window);
    fraButtons->setObjectName(QStringLiteral("fraButtons"));
    fraButtons->resize(tx(7755), tx(375));
    struct Spec
    {
        QPushButton **member;
        const char *name;
        const char *caption;
        int left, width;
    } row[] = {
        { &cmdPlay, "cmdPlay", "\u25B6", -60, 495 },
        { &cmdStop, "cmdStop", "\u25A0", 420, 495 },
        { &Command1, "Command1", "&Tool View", 900, 855 },
        { &cmdOptimize, "cmdOptimize", "&Optimize", 1740, 855 },
        { &cmdOffsetFile, "cmdOffsetFile", "O&ffset", 2580, 855 },
        { &cmdRefresh, "cmdRefresh", "&Refresh", 3420, 855 },
        { &cmdCancel, "cmdCancel", "&Cancel", 4260, 855 },
        { &cmdDownload, "cmdDownload", "&Download", 5100, 975 },
        { &cmdSaveAs, "cmdSaveAs", "Save &As", 6060, 855 },
        { &cmdSave, "cmdSave", "&Save", 6900, 855 },
    };
    // The designed places, widened where window platform's font needs more room.
    int left = 0;
    // Goes from left to right, with left holding the first free pixel after the previous button.
    // At 96 dpi cmdPlay is clamped from -60 to 0 and takes 33 pixels; cmdStop's designed 420 twips
    // would be pixel 28, so it starts at 33 instead. Rows added to the table must stay in order of
    // their left value.
    for (const Spec &s : row) {
        QPushButton *b = button(fraButtons, s.name, QString::fromUtf8(s.caption));
        *s.member = b;
        // The two buttons left of 900 carry a single symbol and keep their designed width; the
        // captioned ones grow to their size hint.
        const int width = s.left < 900 ? tx(s.width) : std::max(tx(s.width), b->sizeHint().width());
        b->setGeometry(std::max(left, tx(std::max(0, s.left))), 0, width, tx(375));
        left = b->geometry().right() + 1;
    }
    // Widened buttons may run past the designed frame, which would clip them. placeControls also
    // relies on this width to align the frame to the right edge.
    fraButtons->resize(std::max(fraButtons->width(), left), fraButtons->height());
    // The same for the two rows above the panes: each control at least as wide as its text.
    const auto flow = [](std::initializer_list<QWidget *> controls) {
        int x = 0;
        // Each control starts at its designed x or just past its left neighbour, whichever is
        // further right, so the lists below must be given in left-to-right order. As right() is
        // the last pixel inside, adding 6 leaves five free pixels between neighbours.
        for (QWidget *w : controls) {
            // Text boxes keep their designed width; their size hint is a guess at any text.
            const int width = qobject_cast<QLineEdit *>(w) ? w->width() : std::max(w->width(), w->sizeHint().width());
            w->setGeometry(std::max(x, w->x()), w->y(), width, std::max(w->height(), w->sizeHint().height()));
            x = w->geometry().right() + 6;
        }
    };
    flow({ chkPenup, chkBackgroundImage, label1, cmbZoom, chkVP, txtLineWidth, labOrtho });
    flow({ labLine, txtLine, optSelect, optDraw });

    pic = new PlotView(window);
    pic->setObjectName(QStringLiteral("pic"));
    pic->setCursor(Qt::CrossCursor);
    // Without tracking, move events would come only while a mouse button is held.
    pic->setMouseTracking(true);
    HScroll1 = new QScrollBar(Qt::Horizontal, window);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    VScroll1 = new QScrollBar(Qt::Vertical, window);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    HScroll1->setEnabled(false);
    VScroll1->setEnabled(false);
    Splitter1 = new Splitter(window);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));

    // The text box paints only the lines in sight of the job's own bytes; nothing wraps.
    txtJob = new JobTextView(job, window);
    txtJob->setObjectName(QStringLiteral("txtJob"));
    // Scroll bars that came and went with the text would resize the box.
    txtJob->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtJob->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtJob->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Setting a role without naming a colour group changes it for the active, inactive and
    // disabled states alike, so the selected line looks the same when the focus is elsewhere.
    QPalette palette = txtJob->palette();
    palette.setColor(QPalette::Highlight, Qt::black);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    txtJob->setPalette(palette);

    fraStatus = new QFrame(window);
    fraStatus->setObjectName(QStringLiteral("fraStatus"));
    fraStatus->setFrameShape(QFrame::Box);
    // Below the designed panel, a help line with the drawing's mouse bindings.
    fraStatus->resize(tx(3015), tx(1275 + 540));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(9.75);
    fraStatus->setFont(arial);
    // Each output takes 360 twips: its number at 120 and its lamp at 240, both shifted by 360 * k.
    // The last lamp ends at 240 + 2520 + 210 = 2970, just inside the 3015 of the panel. The list
    // index is zero-based while the printed number starts at 1.
    for (int k = 0; k < 8; ++k) {
        auto *lamp = new QLabel(fraStatus);
        lamp->setObjectName(QStringLiteral("picOutput%1").arg(k));
        lamp->setGeometry(tx(240 + 360 * k), tx(240), tx(210), tx(210));
        // The lamp's colour is its palette's window colour, which a label paints only with this
        // switched on.
        lamp->setAutoFillBackground(true);
        picOutput << lamp;
        auto *number = new QLabel(QString::number(k + 1), fraStatus);
        number->setGeometry(tx(120 + 360 * k), tx(240), tx(120), tx(210));
    }
    labSpeed = new QLabel(QStringLiteral("Speeds"), fraStatus);
    labSpeed->setObjectName(QStringLiteral("labSpeed"));
    QFont big = arial;
    big.setPointSize(12);
    big.setBold(true);
    labSpeed->setFont(big);
    labSpeed->setGeometry(tx(120), tx(480), tx(2800), tx(255));
    QFont bold = arial;
    bold.setBold(true);
    labPosition = new QLabel(QStringLiteral("X,Y,Z"), fraStatus);
    labPosition->setObjectName(QStringLiteral("labPosition"));
    labPosition->setFont(bold);
    labPosition->setStyleSheet(QStringLiteral("color: blue"));
    // Ends at 2370 twips, just short of txtDelay, which shares this row from 2400.
    labPosition->setGeometry(tx(120), tx(720), tx(2250), tx(255));
    labCursor = new QLabel(QStringLiteral("X,Y"), fraStatus);
    labCursor->setObjectName(QStringLiteral("labCursor"));
    labCursor->setFont(bold);
    labCursor->setStyleSheet(QStringLiteral("color: red"));
    labCursor->setGeometry(tx(120), tx(960), tx(2800), tx(255));
    labHelp = new QLabel(fraStatus);
    labHelp->setObjectName(QStringLiteral("labHelp"));
    QFont small = arial;
    small.setPointSizeF(8);
    labHelp->setFont(small);
    labHelp->setWordWrap(true);
    labHelp->setGeometry(tx(120), tx(1230), tx(2835), tx(540));
    txtDelay = new QLineEdit(QStringLiteral("10"), fraStatus);
    txtDelay->setObjectName(QStringLiteral("txtDelay"));
    txtDelay->setGeometry(tx(2400), tx(720), tx(495), tx(285));
    // Kept last because a resize may lead to placeControls, which uses the controls made above.
    window->resize(tx(11445), tx(7350));
}

void GraphicEditControls::showStatus(const GcodeState &state, const QString &format)
{
    for (int k = 0; k < 8; ++k) {
        // The "on" property remembers what a lamp shows, so that only changed lamps are recoloured
        // when this is called line after line. It is invalid until the first call, which therefore
        // colours all eight.
        const QVariant was = picOutput[k]->property("on");
        if (was.isValid() && was.toBool() == state.output(k + 1))
            continue;
        QPalette p = picOutput[k]->palette();
        p.setColor(QPalette::Window, state.output(k + 1) ? QColor(0, 192, 0) : QColor(255, 0, 0));
        picOutput[k]->setPalette(p);
        picOutput[k]->setProperty("on", state.output(k + 1));
    }
    const QString &f = format;
    labPosition->setText(Numbers::format(state.x, f) + QStringLiteral(", ") + Numbers::format(state.y, f)
        + QStringLiteral(", ") + Numbers::format(state.z, f));
    // A speed of zero or less is left out, and the separating space is added only when a feed
    // stands before the move speed. With neither set the label becomes empty.
    QString speeds;
    if (state.feedSpeed > 0)
        speeds = QStringLiteral("Feed: ") + Numbers::format(state.feedSpeed, f);
    if (state.moveSpeed > 0)
        speeds += (speeds.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("Move: ")
            + Numbers::format(state.moveSpeed, f);
    labSpeed->setText(speeds);
}

void GraphicEditControls::showCursor(EditPoint at, const QString &format)
{
    labCursor->setText(Numbers::format(at.x, format) + QStringLiteral(", ") + Numbers::format(at.y, format));
}

void GraphicEditControls::showMouseHelp(bool drawMode)
{
    // Alt+click is often the window manager's; Ctrl+Shift+click does the same here.
    labHelp->setText(drawMode
            ? QStringLiteral("Click: line  Right: rapid  Shift: circle  Ctrl: centre  Alt or Ctrl+Shift: arc")
            : QStringLiteral("Click: pick line  Right: move its end  Alt or Ctrl+Shift+Right: break arc"));
}

// Checks the size before placing the panes and returns as soon as it has to enlarge the window. A
// false result means the panes still have their old geometry, so the caller should not rely on the
// drawing's size yet.
bool GraphicEditControls::placeControls(QWidget *window, double &splitFraction)
{
    const auto tx = [window](int twips) { return Twips::toPixels(twips, window->logicalDpiX()); };
    // Done before the early returns, so the caller's fraction is in range even when nothing else
    // is placed. A stored 0.95 becomes 0.9.
    splitFraction = std::clamp(splitFraction, 0.1, 0.9);
    const int width = window->width();
    const int height = window->height();
    const int splitterWidth = tx(SplitterTwips);
    const int splitterLeft = int(std::lround(width * splitFraction));
    const int rightWidth = width - splitterLeft - splitterWidth;
    Splitter1->move(splitterLeft, Splitter1->y());
    // A minimised or empty window returns false without being resized; only the splitter has
    // moved.
    if (width == 0 || height == 0 || window->isMinimized())
        return false;
    // With no screen the rectangle is empty, its width and height are 0, and the centring below is
    // skipped.
    const QRect screen = window->screen() ? window->screen()->availableGeometry() : QRect();
    // The designed least width, or what the two rows of controls need with this font.
    const int least = std::max({ tx(MinimumWidthTwips), optDraw->geometry().right() + fraButtons->width() + tx(150),
        labOrtho->geometry().right() + cmdSave->width() + tx(150) });
    // Width and height are corrected in separate passes: a window too small both ways is widened
    // here, and its height is handled by the next call. It is centred only if the new size fits
    // the screen, since centring a wider window would push its left edge out of sight.
    if (width < least) {
        window->resize(least, height);
        if (least < screen.width())
            Placement::centre(window);
        return false;
    }
    if (height < tx(MinimumHeightTwips)) {
        window->resize(width, tx(MinimumHeightTwips));
        if (tx(MinimumHeightTwips) < screen.height())
            Placement::centre(window);
        return false;
    }
    chkPenup->move(0, 0);
    fraButtons->move(width - fraButtons->width() - tx(50), tx(385));
    // cmdSave's x is relative to its frame, so adding the frame's x puts Print straight above
    // Save. The frame has to be moved first.
    cmdPrint->move(fraButtons->x() + cmdSave->x(), 0);
    labLine->move(tx(40), labLine->y());
    txtLine->move(labLine->x() + labLine->width() + tx(20), txtLine->y());
    // Takes the larger of the present and the needed x, so repeated calls leave the button where
    // it is instead of shifting it a little further each time.
    optSelect->move(std::max(optSelect->x(), txtLine->geometry().right() + tx(60)), optSelect->y());
    optDraw->move(std::max(optDraw->x(), optSelect->geometry().right() + tx(60)), optDraw->y());
    const int textTop = txtLine->y() + txtLine->height() + tx(40);
    const int textLeft = splitterLeft + splitterWidth + tx(20);
    // The text box gets the height left above the status panel, which keeps its fixed size and
    // sits directly below.
    txtJob->setGeometry(textLeft, textTop, rightWidth - tx(20), height - textTop - fraStatus->height());
    fraStatus->move(textLeft, txtJob->y() + txtJob->height());
    const int scrollH = HScroll1->sizeHint().height();
    const int scrollW = VScroll1->sizeHint().width();
    // Leaves room on the right for the vertical bar and below for the horizontal one, with the
    // bars' size hints as their thickness. The picture's bottom edge meets the top of HScroll1.
    pic->setGeometry(
        tx(30), textTop, textLeft - splitterWidth - scrollW - tx(20) - tx(30), height - textTop - scrollH - tx(20));
    VScroll1->setGeometry(textLeft - splitterWidth - scrollW, pic->y(), scrollW, pic->height());
    HScroll1->setGeometry(pic->x() + tx(30), height - scrollH - tx(20), pic->width() - tx(60), scrollH);
    Splitter1->setGeometry(splitterLeft, pic->y(), splitterWidth, pic->height());
    return true;
}
