/*
 * Walks the live child widgets of a window and gathers one line of text for each control that is
 * cut off, covered or too narrow for its text. checkWindow() tests the window's own rectangle, has
 * checkControls() look at the state it finds, and repeats that after clicking each further usable
 * tab. For each control, checkControls() joins the geometry from shownPart() with the measurement
 * from textFault(). The passes share a set of lines already reported, so a control seen on several
 * tabs is listed once. The window must be shown and laid out beforehand, because hidden controls
 * are passed over and current sizes are taken as they are.
 */
#include "windowcheck.h"

#include "core/ui/placement.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>

namespace {

// Falls back on the class name plus the caption, such as QLabel "Speed", so that a control without
// an object name can still be found from the report.
QString nameOf(const QWidget *w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (const auto *label = qobject_cast<const QLabel *>(w))
        name += QStringLiteral(" \"%1\"").arg(label->text());
    else if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        name += QStringLiteral(" \"%1\"").arg(button->text());
    return name;
}

// Global coordinates let rectangles of widgets with different parents be intersected directly.
QRect globalRect(const QWidget *w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// Qt's own parts of a composite control (a spin box's text box, a combo box's list, a scroll
// area's bars) are looked at through the control they belong to.
bool partOfAnother(const QWidget *w)
{
    // Qt gives its internal widgets names with this prefix, for example qt_spinbox_lineedit.
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return true;
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p))
            return true;
    }
    return qobject_cast<const QScrollBar *>(w) != nullptr;
}

// True when w lies in the viewport of a scroll area below window: scrolling reaches it.
bool scrolled(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        // Being inside a scroll area is not enough: only what sits in the viewport moves with the
        // bars, so the ancestor must be the viewport itself.
        const auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget());
        if (area && area->viewport() == p)
            return true;
    }
    return false;
}

QString plain(QString text)
{
    // "&&" shows one ampersand, a single "&" marks the shortcut letter.
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    // The pairs are parked as \x01 first, or this would remove them too: "Save && &Close" becomes
    // "Save \x01 Close" here and "Save & Close" after the next line.
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// What the text of w needs beyond its room, or nothing.
QString textFault(const QWidget *w)
{
    // Each branch below sets the width needed, the room and the text for one type of control, or
    // returns early where a single-line width says nothing; the comparison at the end is common to
    // all.
    const QFontMetrics fm = w->fontMetrics();
    int need = 0;
    int room = 0;
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        text = label->text();
        if (text.isEmpty() || label->wordWrap() || text.contains(QLatin1Char('\n'))
            || (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(text)))
            return {};
        // A label without a buddy shows "&" as it stands, so it is doubled to keep it from being
        // measured as a shortcut mark: "A & B" is passed on as "A && B".
        need = Placement::captionWidth(label, label->buddy() ? text : QString(text).replace('&', "&&"));
        room = label->width();
    } else if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w)) {
        const auto *button = static_cast<const QAbstractButton *>(w);
        text = button->text();
        need = Placement::captionWidth(button, text);
        room = button->width();
    } else if (const auto *button = qobject_cast<const QPushButton *>(w)) {
        text = button->text();
        if (text.isEmpty())
            return {};
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        need = fm.horizontalAdvance(plain(text)) + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
        // The style's contents rectangle leaves out the frame, so the room is smaller than the
        // button's width.
        room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    } else if (const auto *tool = qobject_cast<const QToolButton *>(w)) {
        if (tool->toolButtonStyle() != Qt::ToolButtonTextOnly || tool->text().isEmpty()
            || tool->objectName().startsWith(QLatin1String("qt_")))
            return {};
        text = tool->text();
        need = fm.horizontalAdvance(plain(text)) + 4;
        room = tool->width();
    } else if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
        // A list that shows shortened entries by design (font families): the entry shown fits
        // and the drop-down shows every entry whole.
        const bool shortened = combo->sizeAdjustPolicy() == QComboBox::AdjustToMinimumContentsLengthWithIcon;
        if (shortened && combo->view()->minimumWidth() < combo->view()->sizeHintForColumn(0))
            return QStringLiteral("its drop-down is narrower than its longest entry");
        // A shortened list is measured at its current entry alone: index 3 runs for i = 3 only.
        // With no current entry (-1) the range is 0 to 0, so nothing is measured and the empty
        // text returns below.
        for (int i = shortened ? std::max(0, combo->currentIndex()) : 0;
             i < (shortened ? combo->currentIndex() + 1 : combo->count()); ++i) {
            const int width = fm.horizontalAdvance(combo->itemText(i))
                + (combo->itemIcon(i).isNull() ? 0 : combo->iconSize().width() + 4);
            if (width > need) {
                need = width;
                text = combo->itemText(i);
            }
        }
        if (text.isEmpty())
            return {};
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        // The edit field leaves out the arrow and the frame, which the entry cannot use.
        room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width()
            - 2;
    } else if (const auto *box = qobject_cast<const QGroupBox *>(w)) {
        text = box->title();
        if (text.isEmpty())
            return {};
        need = fm.horizontalAdvance(plain(text)) + 8
            + (box->isCheckable() ? box->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 4 : 0);
        room = box->width();
    } else if (const auto *edit = qobject_cast<const QLineEdit *>(w)) {
        // A disabled box is a caption of a value: nothing scrolls it. (A read-only one may hold
        // a path of any length, which the operator scrolls through.)
        if (edit->isEnabled())
            return {};
        text = edit->text();
        if (text.isEmpty() || edit->echoMode() != QLineEdit::Normal)
            return {};
        need = fm.horizontalAdvance(text);
        const QMargins margins = edit->textMargins();
        // With a width of 100, a frame of 2 and no text margins, the room is 100 - 4 - 4 = 92.
        room = edit->width() - 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 4 - margins.left()
            - margins.right();
    } else if (const auto *list = qobject_cast<const QListView *>(w)) {
        // Where a horizontal bar shows, the operator can scroll to the end of a long item, so its
        // width is no fault.
        if (!list->model() || list->viewMode() != QListView::ListMode || list->isWrapping()
            || list->horizontalScrollBar()->isVisible())
            return {};
        need = list->sizeHintForColumn(list->modelColumn());
        room = list->viewport()->width();
        text = QStringLiteral("its longest item");
    } else {
        return {};
    }
    // An exact fit passes: 80 needed in 80 is whole.
    if (need <= room)
        return {};
    return QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(need).arg(room);
}

// The part of w that shows: w's own rectangle cut by every widget it sits in and by visible.
QRect shownPart(const QWidget *w, const QWidget *window, const QRect &visible)
{
    QRect shown = globalRect(w) & visible;
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        // The window itself still cuts, and the walk ends there. A control 20 wide at x = 90 in a
        // panel 100 wide keeps 10.
        shown &= globalRect(p);
        if (p == window)
            break;
    }
    return shown;
}

void checkControls(QWidget *window, const QRect &visible, QSet<QString> &seen, QStringList &faults)
{
    const QString windowName = nameOf(window);
    const auto fault = [&](const QWidget *w, const QString &what) {
        const QString line = QStringLiteral("%1 / %2: %3").arg(windowName, nameOf(w), what);
        if (!seen.contains(line)) {
            seen.insert(line);
            faults << line;
        }
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Controls on a tab not in front are invisible and drop out here, which is why
        // checkWindow() clicks through the tabs. Child dialogs are windows of their own and are
        // left out.
        if (!w->isVisible() || w->isWindow() || w->window() != window->window() || partOfAnother(w))
            continue;
        if (!scrolled(w, window) && w->width() > 0 && w->height() > 0) {
            const QRect whole = globalRect(w);
            // Of a control 50 wide, 48 showing pass and 47 are reported.
            const QRect shown = shownPart(w, window, visible);
            // A pixel or two of a frame may hide under its neighbour.
            if (shown.width() < whole.width() - 2 || shown.height() < whole.height() - 2)
                fault(w,
                    QStringLiteral("cut: %1 x %2 of %3 x %4 at %5,%6 show")
                        .arg(shown.width())
                        .arg(shown.height())
                        .arg(whole.width())
                        .arg(whole.height())
                        .arg(whole.x())
                        .arg(whole.y()));
            if (qobject_cast<QAbstractButton *>(w) && shown.contains(whole.center())) {
                const QPoint middle = window->mapFromGlobal(whole.center());
                QWidget *hit = window->childAt(middle);
                // A child of the button at that point still counts as the button. Nothing found
                // gives null, which is reported too.
                if (hit != w && !w->isAncestorOf(hit))
                    fault(w,
                        QStringLiteral("its middle lies under %1").arg(hit ? nameOf(hit) : QStringLiteral("nothing")));
            }
        }
        // Runs for scrolled controls as well, since scrolling the area does not widen the
        // control's own room.
        const QString text = textFault(w);
        if (!text.isEmpty())
            fault(w, text);
    }
}

} // namespace

QStringList checkWindow(QWidget *window, const QRect &visible)
{
    QStringList faults;
    QSet<QString> seen;
    const QRect own = globalRect(window);
    // The intersection equals the rectangle only when all of it lies inside.
    if ((own & visible) != own)
        faults << QStringLiteral("%1: the window lies outside the area that shows (%2,%3 %4 x %5)")
                      .arg(nameOf(window))
                      .arg(own.x())
                      .arg(own.y())
                      .arg(own.width())
                      .arg(own.height());
    checkControls(window, visible, seen, faults);
    // Each tab once; the tab bars are taken first, as showing a tab may show further bars.
    const QList<QTabBar *> bars = window->findChildren<QTabBar *>();
    for (QTabBar *bar : bars) {
        if (!bar->isVisible() || bar->window() != window->window())
            continue;
        // This tab has been covered by the pass before the loop, so it is skipped below and only
        // clicked again at the end.
        const int was = bar->currentIndex();
        for (int i = 0; i < bar->count(); ++i) {
            if (i == was || !bar->isTabEnabled(i) || !bar->isTabVisible(i))
                continue;
            // Clicked, as the operator shows a tab (some windows follow the click alone).
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            // Lets the layout and the show events of the new tab run, so that real sizes are
            // measured.
            QApplication::processEvents();
            checkControls(window, visible, seen, faults);
        }
        // Puts the bar back to the tab it had, so the bars after it and the caller find the window
        // as it was.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(was).center());
    }
    return faults;
}
