/*
 * Creates and places the controls of the remote diagnostics window from fixed twip coordinates,
 * which twips() and px() turn into pixels for the screen's logical DPI. buildWindow makes the
 * seven frames first, because they are the parents of the other controls, and then has
 * buildPositions fill the left one with values, limit buttons and keypad. The lights come
 * separately: buildLeds needs the frames and the label table, creates the lights on its first pass
 * and afterwards refreshes the same objects. For each light it asks frameOf for the parent, and
 * placeLed works out the position from the group's entry in placeOf.
 */
#include "remote/ui/frmremotediag.h"

#include "core/twips.h"
#include "remote/ui/ucled.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

// The controls of the remote diagnostics window and where they sit, in twips.
namespace {

const QColor kLayoutBackground(254, 245, 222);

QFont arial(double points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    // The hint steers the font substitution to another sans serif face on a system without Arial.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// None stands for a key whose mark is its whole picture, such as HOME.
enum class Arrow { Up, Down, Left, Right, None };

// The picture of a keypad key: an arrow, with a mark under it for UP and DN, or a word.
QIcon keyPicture(Arrow arrow, const QString &mark, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    // An arrow alone fills the picture up to a 4 pixel border. With a mark it gets only the upper
    // part: in a picture 52 pixels high the arrow is about 29 pixels tall, and the text box below
    // begins at about 30.
    const QRectF area = mark.isEmpty() || arrow == Arrow::None ? QRectF(pixmap.rect()).adjusted(4, 4, -4, -4)
                                                               : QRectF(4, 2, size.width() - 8, size.height() * 0.55);
    const QPointF c = area.center();
    const double w = area.width() / 2, h = area.height() / 2;
    QPolygonF shape;
    switch (arrow) {
    case Arrow::Up:
        shape << QPointF(c.x(), c.y() - h) << QPointF(c.x() + w, c.y() + h) << QPointF(c.x() - w, c.y() + h);
        break;
    case Arrow::Down:
        shape << QPointF(c.x(), c.y() + h) << QPointF(c.x() + w, c.y() - h) << QPointF(c.x() - w, c.y() - h);
        break;
    case Arrow::Left:
        shape << QPointF(c.x() - w, c.y()) << QPointF(c.x() + w, c.y() - h) << QPointF(c.x() + w, c.y() + h);
        break;
    case Arrow::Right:
        shape << QPointF(c.x() + w, c.y()) << QPointF(c.x() - w, c.y() - h) << QPointF(c.x() - w, c.y() + h);
        break;
    case Arrow::None:
        break;
    }
    // The polygon stays empty for Arrow::None, so a word key gets no shape.
    if (!shape.isEmpty())
        p.drawPolygon(shape);
    if (!mark.isEmpty()) {
        p.setPen(QColor(30, 30, 30));
        QFont font = arial(8, true);
        // Setting a pixel size replaces the 8 points given to arial(), so the mark grows with the
        // picture: 52 pixels high gives 13, and small pictures stop at 8.
        font.setPixelSize(qMax(8, size.height() / 4));
        p.setFont(font);
        const QRectF text = arrow == Arrow::None ? QRectF(pixmap.rect())
                                                 : QRectF(0, size.height() * 0.58, size.width(), size.height() * 0.4);
        p.drawText(text, Qt::AlignCenter, mark);
    }
    // The painter has to let go of the pixmap before the icon takes its copy.
    p.end();
    return QIcon(pixmap);
}

// Position and size are twips inside fraPositions. An empty mark leaves the arrow alone and lets
// it use the whole picture.
struct KeyPlace
{
    double left, top, width, height;
    Arrow arrow;
    const char *mark;
};

// Entry i describes cmdKey[i], so changing the order changes the index that belongs to each key.
// The left edges 60, 1860, 2820 and 3420 are repeated in buildPositions for the captions above the
// columns and have to be changed there too.
const KeyPlace kKeys[13] = {
    { 60, 4440, 900, 900, Arrow::Left, "" },
    { 1860, 4440, 900, 900, Arrow::Right, "" },
    { 960, 3540, 900, 900, Arrow::Up, "" },
    { 960, 5400, 900, 900, Arrow::Down, "" },
    { 1860, 3540, 900, 900, Arrow::Up, "UP" },
    { 1860, 5400, 900, 900, Arrow::Down, "DN" },
    { 60, 3540, 900, 900, Arrow::Up, "" },
    { 60, 5400, 900, 900, Arrow::Down, "" },
    { 2820, 3540, 555, 915, Arrow::Up, "" },
    { 2820, 4440, 555, 855, Arrow::Down, "" },
    { 3420, 3540, 555, 915, Arrow::Up, "" },
    { 3420, 4440, 555, 855, Arrow::Down, "" },
    { 960, 4440, 900, 900, Arrow::None, "HOME" },
};

// Where the first light of a group sits in its frame, and where its second column begins.
struct LedPlace
{
    double left, top, width, height;
    int columnBreak; // 0: one column
};

// Coordinates are relative to the frame that frameOf returns, so groups sharing a frame must keep
// clear of each other: PInputs starts at 60 and is 1695 wide, ending at 1755, and POutputs begins
// at 1800. Internal starts at 9360, low in the frame it shares with Ir104.
LedPlace placeOf(DiagGroups::Group group)
{
    using G = DiagGroups::Group;
    switch (group) {
    case G::Inputs:
        return { 60, 360, 1695, 390, 9 };
    case G::Outputs:
        return { 60, 360, 1695, 390, 0 };
    case G::ExtOutputs:
        return { 60, 360, 1695, 390, 16 };
    case G::Ir104:
        return { 60, 300, 1695, 390, 20 };
    case G::POutputs:
        return { 1800, 300, 1695, 390, 0 };
    case G::PInputs:
        return { 60, 300, 1695, 390, 0 };
    case G::Gpio:
        return { 60, 360, 1935, 390, 0 };
    case G::Internal:
        return { 60, 9360, 640, 390, 0 };
    }
    // A group without a case gets an empty rectangle at the frame's corner, so its lights would
    // not be seen.
    return {};
}

// The frame becomes the parent and thereby the owner of the light. A group in
// DiagGroups::BuildOrder needs a case here, since a widget with a null parent is a window of its
// own.
QWidget *frameOf(frmRemoteDiag &w, DiagGroups::Group group)
{
    using G = DiagGroups::Group;
    switch (group) {
    case G::Inputs:
        return w.fraInputs;
    case G::Outputs:
        return w.fraOutputs;
    case G::ExtOutputs:
        return w.fraExtOutputs;
    case G::Ir104:
    case G::Internal:
        return w.fraIr104;
    case G::POutputs:
    case G::PInputs:
        return w.fraPInOut;
    case G::Gpio:
        return w.fraGPIO;
    }
    return nullptr;
}

} // namespace

int frmRemoteDiag::px(double tw) const
{
    // The horizontal DPI serves both directions, which keeps the proportions of the layout. A twip
    // is 1/1440 inch, so 900 twips are 60 pixels at 96 DPI.
    return Twips::toPixels(tw, logicalDpiX());
}

QRect frmRemoteDiag::twips(double left, double top, double width, double height) const
{
    // Position and size are converted separately, so the right or bottom edge can differ by a
    // pixel from the converted sum.
    return QRect(px(left), px(top), px(width), px(height));
}

// --- The window's controls ----------------------------------------------------------------

namespace {

// Sets w's face smaller, half a point at a time, until text fits in room pixels.
void shrinkToFit(QWidget *w, const QString &text, int room)
{
    // The loop gives up once the size is 7 points or less, even if the text is still too wide.
    // Starting from 9.75 the last steps are 7.25 and 6.75, so 6.75 is the smallest result. A font
    // set in pixels reports a point size of -1 and is left as it is.
    QFont font = w->font();
    while (QFontMetrics(font).horizontalAdvance(text) > room && font.pointSizeF() > 7)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    w->setFont(font);
}

} // namespace

void frmRemoteDiag::buildWindow()
{
    // The size has to be set before the centring below, which uses rect(). At 96 DPI the window is
    // 1022 by 700 pixels.
    setFixedSize(px(15330), px(10500));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Makes a captioned frame owned by the window. The 16 pixels taken off the width keep the
    // caption clear of the frame's edges.
    auto frame = [this](const char *name, const QString &caption, QRect place) {
        auto *box = new QGroupBox(caption, this);
        box->setObjectName(QString::fromLatin1(name));
        box->setFont(arial(12, true));
        box->setGeometry(place);
        // A caption wider than its frame (the two column titles of the external ports) is
        // set smaller until it shows whole.
        QFont font = box->font();
        while (QFontMetrics(font).horizontalAdvance(caption) > place.width() - 16 && font.pointSizeF() > 7) {
            font.setPointSizeF(font.pointSizeF() - 0.5);
            box->setFont(font);
        }
        return box;
    };
    fraPositions = frame("fraPositions", QString(), twips(60, 60, 4095, 6375));
    fraInputs = frame("fraInputs", QStringLiteral("Inputs"), twips(60, 6420, 4095, 4035));
    fraOutputs = frame("fraOutputs", QStringLiteral("Outputs"), twips(4200, 60, 1815, 10395));
    fraExtOutputs = frame("fraExtOutputs", QStringLiteral("Ext Outputs"), twips(6060, 60, 3555, 6795));
    // The blanks in the caption move the second title towards the second column of lights, so they
    // are part of the layout.
    fraPInOut = frame("fraPInOut", QStringLiteral("Ext Inputs         Ext Outputs"), twips(6060, 6840, 3555, 3615));
    fraIr104 = frame("fraIr104", QStringLiteral("Inputs                 Outputs"), twips(9660, 60, 3555, 10395));
    fraGPIO = frame("fraGPIO", QStringLiteral("GPIO"), twips(13260, 60, 2055, 10395));

    buildPositions();

    // These controls share fraGPIO with its lights, which start at 360 and step by 400. A
    // sixteenth light would end at 360 + 15 * 400 + 390 = 6750, just above this box at 6840; a
    // seventeenth would overlap it.
    Check1 = new QCheckBox(QStringLiteral("Auto Scroll"), fraGPIO);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setFont(arial(8.25, false));
    Check1->setGeometry(twips(60, 6840, 1935, 300));
    List1 = new QListWidget(fraGPIO);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(arial(8.25, false));
    List1->setGeometry(twips(60, 7200, 1935, 2520));
    cmdPrint = new QPushButton(QStringLiteral("&Print"), fraGPIO);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setFont(arial(8.25, false));
    cmdPrint->setGeometry(twips(60, 9840, 1935, 420));
    connect(cmdPrint, &QPushButton::clicked, this, &frmRemoteDiag::print);
}

void frmRemoteDiag::buildPositions()
{
    QWidget *f = fraPositions;
    const char *rows[6] = { "X", "Y", "Z", "R", "S", "T" };
    const char *limits[12] = { "X-", "X+", "Y-", "Y+", "Z-", "Z+", "R-", "R+", "S-", "S+", "T-", "T+" };
    const double columnLeft[3] = { 330, 1280, 2230 };
    const char *headings[3] = { "Home", "Origin", "Joystick" };
    for (int c = 0; c < 3; ++c) {
        auto *heading = new QLabel(QString::fromLatin1(headings[c]), f);
        heading->setFont(arial(9.75, true));
        heading->setAlignment(Qt::AlignCenter);
        heading->setGeometry(twips(columnLeft[c], 120, 930, 300));
    }
    // Makes one read-only value box, 420 twips below the box of the row before. The fit is
    // measured with the same text for each box, whatever it shows, so all the boxes end up with
    // the same face.
    auto valueBox = [&](int column, int row) {
        auto *box = new QLineEdit(f);
        box->setReadOnly(true);
        box->setEnabled(false);
        box->setAlignment(Qt::AlignRight);
        box->setFont(arial(9.75, true));
        // Disabled only so that nothing can be typed; the values must stay readable.
        QPalette readable = box->palette();
        readable.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
        box->setPalette(readable);
        box->setGeometry(twips(columnLeft[column], 420 + row * 420, 930, 360));
        box->setText(row == 0 ? QStringLiteral("999.000") : QStringLiteral("0.000"));
        // The widest value shows whole: the face is set smaller where this one is too wide.
        shrinkToFit(box, QStringLiteral("999.000"), box->width() - 8);
        return box;
    };
    for (int r = 0; r < 6; ++r) {
        auto *caption = new QLabel(QString::fromLatin1(rows[r]), f);
        caption->setFont(arial(9.75, true));
        caption->setGeometry(twips(60, 420 + r * 420, 240, 360));
        txtPosition[r] = valueBox(0, r);
        txtPosition[r]->setObjectName(QStringLiteral("txtPosition%1").arg(r));
        txtOrigin[r] = valueBox(1, r);
        txtOrigin[r]->setObjectName(QStringLiteral("txtOrigin%1").arg(r));
        // Only X, Y, Z and R have a joystick value; txtJoystick has four entries, so a later row
        // would write past its end.
        if (r < 4) {
            txtJoystick[r] = valueBox(2, r);
            txtJoystick[r]->setObjectName(QStringLiteral("txtJoystick%1").arg(r));
        }
        for (int side = 0; side < 2; ++side) {
            // Even indexes are the minus side of an axis and odd ones the plus side, in step with
            // limits[]: row 2, side 1 gives 5, which is "Z+".
            const int i = r * 2 + side;
            auto *button = new QPushButton(QString::fromLatin1(limits[i]), f);
            button->setObjectName(QStringLiteral("cmdLimits%1").arg(i));
            button->setFont(arial(14.25, false));
            button->setEnabled(false);
            button->setGeometry(twips(3220 + side * 420, 420 + r * 420, 400, 360));
            shrinkToFit(button, button->text(), button->width() - 2);
            // The button is disabled so that it works as an indicator. The style sheet names the
            // text colour because a disabled button would otherwise be drawn with greyed text.
            button->setStyleSheet(
                QStringLiteral("QPushButton { background-color: %1; color: black; border: 1px solid gray; }")
                    .arg(kLayoutBackground.name()));
            cmdLimits[i] = button;
        }
    }

    labLoading = new QLabel(f);
    labLoading->setObjectName(QStringLiteral("labLoading"));
    QFont loading(QStringLiteral("MS Sans Serif"));
    loading.setStyleHint(QFont::SansSerif);
    loading.setPointSizeF(13.5);
    labLoading->setFont(loading);
    labLoading->setStyleSheet(QStringLiteral("color: red;"));
    // The label fills the gap between the last value row, which ends at 420 + 5 * 420 + 360 =
    // 2880, and the key captions at 3300.
    labLoading->setGeometry(twips(60, 2940, 3900, 360));
    labLoading->hide();

    // Each pair is a caption and the left edge of its key column, kept as text so that both fit
    // one array. The columns from 2820 on hold the narrow keys, hence the width of 555 instead of
    // 900.
    const char *keyColumns[4][2] = { { "R", "60" }, { "Z", "1860" }, { "S", "2820" }, { "T", "3420" } };
    for (const auto &column : keyColumns) {
        auto *caption = new QLabel(QString::fromLatin1(column[0]), f);
        caption->setFont(arial(9.75, true));
        const double left = QByteArray(column[1]).toDouble();
        const double width = left >= 2820 ? 555 : 900;
        caption->setAlignment(Qt::AlignCenter);
        caption->setGeometry(twips(left, 3300, width, 240));
    }
    for (int i = 0; i < 13; ++i) {
        const KeyPlace &k = kKeys[i];
        auto *button = new QPushButton(f);
        button->setObjectName(QStringLiteral("cmdKey%1").arg(i));
        button->setGeometry(twips(k.left, k.top, k.width, k.height));
        // The picture is 8 pixels smaller than the button each way, leaving its border visible.
        const QSize icon = button->size() - QSize(8, 8);
        button->setIcon(keyPicture(k.arrow, QString::fromLatin1(k.mark), icon));
        button->setIconSize(icon);
        // Pressing a key must not move the keyboard focus away from where it is.
        button->setFocusPolicy(Qt::NoFocus);
        // No clicked signal is connected, as a key has to be followed while it is held. The filter
        // lets the window see the button's mouse events, including those of buttons that
        // QPushButton itself ignores.
        button->installEventFilter(this);
        cmdKey[i] = button;
    }

    Picture1 = new QLabel(f);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->hide();
}

// Disabling a frame disables everything inside it, the Print button included. Enabling it again
// does not wake the value boxes and limit buttons, because they were disabled in their own right.
void frmRemoteDiag::setFramesEnabled(bool enabled)
{
    for (QGroupBox *f : { fraPositions, fraInputs, fraOutputs, fraExtOutputs, fraIr104, fraPInOut, fraGPIO })
        f->setEnabled(enabled);
}

// --- Lights ---------------------------------------------------------------------------------

void frmRemoteDiag::buildLeds()
{
    // Can be run again after the labels changed: existing lights get their new text and place, and
    // no light is made twice. m_ledsBuilt is read here but not set, so the caller sets it once the
    // first pass is done.
    for (const Group group : DiagGroups::BuildOrder) {
        QList<ucLed *> &list = m_leds[int(group)];
        const int n = DiagGroups::count(group);
        for (int i = 0; i < n; ++i) {
            // The size test keeps a pass repeated before m_ledsBuilt is set from adding
            // duplicates. Once the flag is set nothing is created, so the lists must already hold
            // DiagGroups::count(group) lights.
            if (!m_ledsBuilt && list.size() <= i) {
                auto *light = new ucLed(frameOf(*this, group));
                light->setObjectName(QStringLiteral("led%1_%2").arg(int(group)).arg(i));
                light->hide();
                // Group and index are captured by value, as the loop variables are gone by the
                // time of a click.
                connect(light, &ucLed::Click, this, [this, group, i] { ledClicked(group, i); });
                list.append(light);
            }
            ucLed *light = list.at(i);
            if (DiagGroups::hasLabels(group)) {
                light->setNumber(DiagGroups::number(group, i));
                light->setLabel(m_labels.paddedLabel(DiagGroups::labelLine(group, i)));
            } else {
                light->setHasLabel(false);
                light->setNumber(DiagGroups::number(group, i));
            }
            placeLed(group, i);
            // A new light stays hidden until it has its number, text and place.
            light->show();
        }
    }
}

// Works in twips and converts at the end, so rounding does not add up down a column. For Inputs,
// index 10 lies past the break at 9: left is 60 + 1695 + 50 = 1805 and top is 360 + 1 * 400 = 760.
// For Internal, index 7 is the third light of the second row: left 60 + 2 * 690 = 1440, top 9360 +
// 400 = 9760.
void frmRemoteDiag::placeLed(Group group, int index)
{
    const LedPlace p = placeOf(group);
    double left = p.left;
    double top = p.top;
    if (group == Group::Internal) {
        // Two rows of five.
        left = p.left + (index % 5) * (p.width + 50);
        top = p.top + (index / 5) * (p.height + 10);
    } else if (p.columnBreak > 0 && index >= p.columnBreak) {
        left = p.left + p.width + 50;
        top = p.top + (index - p.columnBreak) * (p.height + 10);
    } else {
        top = p.top + index * (p.height + 10);
    }
    // The light must already be in the list; buildLeds appends it before calling.
    m_leds[int(group)].at(index)->setGeometry(twips(left, top, p.width, p.height));
}
