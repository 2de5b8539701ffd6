/*
 * Keeps top-level windows inside the available area of their screen, and widens controls whose
 * text does not fit. Once install has run, an application-wide event filter sees windows being
 * shown or resized and queues the placing until control returns to the event loop. Placing narrows
 * down in steps: centre picks the area, centred and cascaded choose a spot, and fitted has the
 * last word on the limits. Apart from that, neededWidth measures texts for widenForCaptions, which
 * stretches a whole form, while fitCaptions widens single captions where they stand.
 */
#include "core/ui/placement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace Placement {

namespace {
// Object name of the scroll area, by which scrollContents recognises a window it has already
// wrapped.
const char *const ScrolledContents = "scrolledContents";
} // namespace

// Shrinks first, then moves: once the size is within the area, pulling in one edge cannot push the
// opposite one out. On an area 1920 wide starting at 0, a frame 400 wide at x 1800 moves to x
// 1520. An invalid area, as when there is no screen, leaves the frame alone.
QRect fitted(const QRect &frame, const QRect &available)
{
    if (!available.isValid())
        return frame;
    QRect r(frame.topLeft(), frame.size().boundedTo(available.size()));
    if (r.right() > available.right())
        r.moveRight(available.right());
    if (r.bottom() > available.bottom())
        r.moveBottom(available.bottom());
    if (r.left() < available.left())
        r.moveLeft(available.left());
    if (r.top() < available.top())
        r.moveTop(available.top());
    return r;
}

// The result is off centre when over lies near the edge of the area, since staying inside comes
// first.
QRect centred(const QSize &size, const QRect &over, const QRect &available)
{
    QRect r(QPoint(0, 0), size);
    r.moveCenter(over.center());
    return fitted(r, available);
}

// Only an exactly equal corner counts as taken. With step 30 and windows at (100,100) and
// (130,130), a frame meant for (100,100) ends at (160,160). When a step no longer moves the frame,
// the search restarts at the top left of the area, shifted right by step times i so that later
// restarts try other columns. The count bounds the loop even for a frame that fills the area and
// cannot move.
QRect cascaded(const QRect &frame, const QList<QPoint> &taken, int step, const QRect &available)
{
    QRect r = fitted(frame, available);
    // As many steps as there are windows: each step passes at most one of them.
    for (qsizetype i = 0; i <= taken.size() && taken.contains(r.topLeft()); ++i) {
        QRect next = fitted(r.translated(step, step), available);
        if (next.topLeft() == r.topLeft()) // against the far corner: start again at the near one
            next = fitted(QRect(available.topLeft() + QPoint(step * i, 0), r.size()), available);
        r = next;
    }
    return r;
}

// The null rectangle returned without a screen is what fitted reads as "no limits".
QRect availableArea(const QWidget *w)
{
    const QScreen *screen = w ? w->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Moves everything inside w into a scroll area that fills it, so that w can become smaller than
// its controls need. False when w is null or already wrapped; a second wrapping would nest the
// scroll areas.
bool scrollContents(QWidget *w)
{
    if (!w || w->findChild<QScrollArea *>(QLatin1String(ScrolledContents), Qt::FindDirectChildrenOnly))
        return false;
    const QSize size = w->size();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("scrolledContent"));
    // Moving the layout also frees w to take the new outer layout below; a widget holds only one.
    if (QLayout *layout = w->layout())
        content->setLayout(layout); // takes the layout and the widgets it places
    else
        content->setFixedSize(size); // controls at fixed places keep them
    for (QWidget *child : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Child dialogs and other windows owned by w are not part of its surface and stay its
        // children.
        if (child->isWindow())
            continue;
        // setParent hides a widget, so its state is read before. isHidden is used because
        // isVisible would also be false for every child of a window not yet shown.
        const bool shown = !child->isHidden();
        child->setParent(content);
        child->setVisible(shown);
    }
    auto *area = new QScrollArea(w);
    area->setObjectName(QLatin1String(ScrolledContents));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    content->show();
    // The resizable scroll area would otherwise squeeze the content instead of scrolling it.
    // Without a layout the hint is invalid and the fixed size set above wins.
    content->setMinimumSize(content->minimumSizeHint().expandedTo(content->minimumSize()));
    auto *outer = new QVBoxLayout(w);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
    area->show();
    // Limits set for the unwrapped window, such as a fixed size, would stop the caller from
    // shrinking it.
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    w->resize(size);
    return true;
}

// Resizing here raises another Resize event, which leads the Keeper back to this function; the
// early return for a frame already inside ends that round.
void keepOnScreen(QWidget *w)
{
    if (!w)
        return;
    w = w->window();
    const QRect available = availableArea(w);
    const QRect frame = w->frameGeometry();
    QRect target = fitted(frame, available);
    if (target == frame)
        return;
    // A window of ours whose least size is larger than the screen shows its controls in a
    // scroll area instead of leaving them beyond the screen's edge.
    const QSize border = frame.size() - w->size();
    // The larger of the explicit minimum and the layout's own. A least height of 880 with 40 of
    // border does not fit 900 available, though 880 alone would. Classes whose names start with Q
    // are left as they are, and so is a QMainWindow, which manages its own layout.
    const QSize least = w->minimumSize().expandedTo(w->layout() ? w->layout()->totalMinimumSize() : QSize());
    if ((least.width() + border.width() > available.width() || least.height() + border.height() > available.height())
        && !QByteArray(w->metaObject()->className()).startsWith('Q') && !qobject_cast<QMainWindow *>(w))
        scrollContents(w);
    // The frame may be larger than the window by its title bar and borders.
    if (target.size() != frame.size())
        w->resize(target.size() - border);
    // For a window, move sets the corner of the frame, while resize takes the size without the
    // frame; hence the border is subtracted only there.
    w->move(target.topLeft());
}

namespace {

// Where the other shown windows of w's class stand (their frames' top-left corners).
QList<QPoint> sameKindCorners(const QWidget *w)
{
    QList<QPoint> corners;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        // Comparing meta objects matches the exact class: a subclass with its own Q_OBJECT is
        // another kind.
        if (other != w && other->isVisible() && other->metaObject() == w->metaObject())
            corners << other->frameGeometry().topLeft();
    }
    return corners;
}

} // namespace

// The floor of 16 keeps the cascade moving even if a style reports no title bar height.
int cascadeStep(const QWidget *w)
{
    return std::max(16, w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w));
}

// Estimates the width at which a title shows in full, allowing for four title bar buttons of one
// step each. With step 30, spacing 15 and a title of 200 pixels it is 200 + 4 * 45 + 30 = 410,
// capped at the width of the screen's available area.
int titleBarWidth(const QWidget *w, const QString &title)
{
    QFont bold = w->font();
    bold.setBold(true);
    const int buttons = 4;
    const int step = cascadeStep(w);
    const int spacing = step / 2;
    const int need = QFontMetrics(bold).horizontalAdvance(title) + buttons * (step + spacing) + 2 * spacing;
    return std::min(need, availableArea(w).width());
}

// With an owner, the owner's screen sets the limits, even if w is still on another one. The
// cascade then moves w off any shown window of its class with the same corner.
void centre(QWidget *w, const QWidget *owner)
{
    if (!w)
        return;
    w = w->window();
    const QRect available = availableArea(owner ? owner : w);
    const QRect over = owner ? owner->window()->frameGeometry() : available;
    const QSize border = w->frameGeometry().size() - w->size();
    const QRect target
        = cascaded(centred(w->frameGeometry().size(), over, available), sameKindCorners(w), cascadeStep(w), available);
    if (target.size() != w->frameGeometry().size())
        w->resize(target.size() - border);
    w->move(target.topLeft());
}

// Spontaneous show events come from the window system, as on restoring a minimised window, and
// must not move it. The move also sets WA_Moved, so the Keeper's queued centring leaves the window
// here.
void centreOnShow(QWidget *w, const QShowEvent *event)
{
    if (event->spontaneous())
        return;
    if (const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen()) {
        QRect place = w->frameGeometry();
        place.moveCenter(s->availableGeometry().center());
        w->move(place.topLeft());
    }
}

namespace {

// Dynamic property marking a window that has had its one automatic centring; later shows keep its
// place.
const char *const CentredOnce = "placementCentredOnce";

bool placedByUs(const QWidget *w)
{
    if (!w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

// Looks at every window as it is shown or grows, once events have settled (the window manager
// and the window's own showEvent place it first).
class Keeper : public QObject
{
public:
    using QObject::QObject;

protected:
    // Only watches: it returns false throughout, so the event goes on to its receiver. Child
    // widgets drop out in placedByUs, and a resize before showing is ignored because the Show
    // event covers it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show && event->type() != QEvent::Resize)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || !placedByUs(w) || (event->type() == QEvent::Resize && !w->isVisible()))
            return false;
        // A window the program opens over another one (Tool Setup over the main window) comes up
        // centred on it the first time, unless its code placed it; dialogs centre themselves.
        if (event->type() == QEvent::Show && w->parentWidget() && !qobject_cast<QDialog *>(w)
            && !w->testAttribute(Qt::WA_Moved) && !w->property(CentredOnce).toBool()) {
            // Set before the timer fires, so that a second Show in the meantime queues no second
            // centring.
            w->setProperty(CentredOnce, true);
            QTimer::singleShot(0, w, [p = QPointer<QWidget>(w)] {
                // Code that placed the window just after showing it keeps that place.
                if (p && p->isVisible() && p->parentWidget() && !p->testAttribute(Qt::WA_Moved))
                    centre(p, p->parentWidget());
            });
        }
        // The window may be hidden or destroyed before this runs: as the timer's context, w
        // cancels the call when destroyed, and visibility is checked again.
        QTimer::singleShot(0, w, [p = QPointer<QWidget>(w)] {
            if (p && p->isVisible())
                keepOnScreen(p);
        });
        return false;
    }
};

} // namespace

// Later calls do nothing, as a second filter would queue each placing twice.
void install(QApplication &app)
{
    static Keeper *keeper = nullptr;
    if (keeper)
        return;
    keeper = new Keeper(&app);
    app.installEventFilter(keeper);
}

int captionWidth(const QWidget *w, const QString &text)
{
    int width = w->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&')));
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        width += 2 * (label->frameWidth() + label->margin());
        // A negative indent, QLabel's default, means none was set and must not reduce the width.
        if (label->indent() > 0)
            width += label->indent();
    } else if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        const bool check = qobject_cast<const QCheckBox *>(button) != nullptr;
        const QStyle::PixelMetric indicator = check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth;
        const QStyle::PixelMetric spacing
            = check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing;
        // Room for the box or circle and its gap to the text, as the style draws them, plus 2
        // pixels to spare.
        width += button->style()->pixelMetric(indicator, &option, button)
            + button->style()->pixelMetric(spacing, &option, button) + 2;
    }
    return width;
}

// Widens only, never narrows. A right-aligned label keeps its right edge: at x 100 and 50 wide,
// needing 70, it moves to x 80. Wrapped, multi-line and rich texts are left out, as the width of a
// single line says nothing about them.
void fitCaption(QWidget *w)
{
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft;
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->wordWrap() || label->text().contains(QLatin1Char('\n')) || label->textFormat() == Qt::RichText)
            return;
        text = label->text();
        alignment = label->alignment();
    } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
        text = static_cast<QAbstractButton *>(w)->text();
    } else {
        return;
    }
    const int need = captionWidth(w, text);
    if (need <= w->width())
        return;
    const QRect old = w->geometry();
    QRect r = old;
    r.setWidth(need);
    if (alignment & Qt::AlignRight)
        r.moveRight(old.right());
    // setGeometry would otherwise be cut back to the old maximum.
    if (w->maximumWidth() < need)
        w->setMaximumWidth(need);
    w->setGeometry(r);
}

namespace {

// The text of a caption placed by hand, or nullopt for any other widget.
std::optional<QString> captionText(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->wordWrap() || label->text().contains(QLatin1Char('\n')) || label->textFormat() == Qt::RichText
            || label->text().isEmpty())
            return std::nullopt;
        return label->text();
    }
    if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w))
        return static_cast<const QAbstractButton *>(w)->text();
    return std::nullopt;
}

} // namespace

// The width at which w shows its text in full, or 0 when it makes no demand, which
// widenForCaptions skips.
int neededWidth(const QWidget *w)
{
    if (const std::optional<QString> text = captionText(w))
        return captionWidth(w, *text);
    if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
        // A list that shows shortened entries by design (font families) widens its drop-down
        // instead.
        if (combo->sizeAdjustPolicy() == QComboBox::AdjustToMinimumContentsLengthWithIcon)
            return 0;
        int longest = 0;
        for (int i = 0; i < combo->count(); ++i)
            longest = std::max(longest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        const QRect field
            = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        // The combo's width less its edit field is what frame and arrow take. Longest entry 110,
        // combo 120, field 96: 110 + 24 + 2 = 136.
        return longest == 0 ? 0 : longest + combo->width() - field.width() + 2;
    }
    if (const auto *button = qobject_cast<const QPushButton *>(w)) {
        if (button->text().isEmpty() || !button->icon().isNull())
            return 0;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        QString text = button->text();
        // A doubled ampersand shows as one, a single one only marks the shortcut letter. The pair
        // is parked as character 1 while single ones are removed: "R&&D &Tools" is measured as
        // "R&D Tools".
        text.replace(QLatin1String("&&"), QStringLiteral("\x01"))
            .remove(QLatin1Char('&'))
            .replace(QChar(1), QLatin1Char('&'));
        return button->fontMetrics().horizontalAdvance(text) + button->width() - contents.width();
    }
    return 0;
}

double widenForCaptions(QWidget *form)
{
    if (!form || form->layout())
        return 1;
    // One factor serves the whole form, so controls keep their relative places: needs of 120 on
    // 100 and 90 on 60 give 1.5, and the first becomes 150 wide too.
    double factor = 1;
    const QList<QWidget *> children = form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const QWidget *w : children)
        if (const int need = neededWidth(w); need > 0 && w->width() > 0)
            factor = std::max(factor, double(need) / w->width());
    if (factor <= 1)
        return 1;
    for (QWidget *w : children) {
        const QRect g = w->geometry();
        // Scales both edges rather than the width, so that touching controls still touch after
        // rounding. At 1.3, a control from 7 to 47 becomes 9 to 61, and its neighbour starting at
        // 47 also starts at 61.
        const int left = qRound(g.left() * factor);
        const int right = qRound((g.right() + 1) * factor);
        w->setGeometry(left, g.top(), right - left, g.height());
    }
    form->resize(qRound(form->width() * factor), form->height());
    return factor;
}

// Reaches descendants at any depth, where widenForCaptions takes direct children only. Neighbours
// are not moved.
void fitCaptions(QWidget *root)
{
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    for (QWidget *w : children) {
        const QWidget *parent = w->parentWidget();
        if (parent && parent->layout()) // a layout sizes its captions itself
            continue;
        fitCaption(w);
    }
}

} // namespace Placement
