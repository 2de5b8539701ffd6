/*
 * Shows one character of a stroke font in a window of fixed size and steps through the codes by
 * buttons or keys. ShowFontFile fills m_font and draws; Prev, Next, Page Up and Page Down end in
 * step, which moves m_code, while the line width bar redraws the same code. Both ways meet in
 * loadFontChar, which paints into the image held by pic and then asks pic to repaint.
 */
#include "symbols/ui/frmfontview.h"

#include "core/prompts.h"
#include "core/ui/imagecanvas.h"
#include "symbols/fontwalk.h"
#include "symbols/ui/fontcellview.h"

#include "core/ui/placement.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

frmFontView::frmFontView(Prompts &prompts, QWidget *parent)
    : QDialog(parent)
    , m_prompts(prompts)
{
    setWindowTitle(QStringLiteral("Font Viewer"));
    setFont(designFont());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    auto place = [this](QWidget *w, int l, int t, int wd, int h) { w->setGeometry(tw(l), tw(t), tw(wd), tw(h)); };

    auto *label1 = new QLabel(QStringLiteral("Font File"), this);
    place(label1, 60, 120, 735, 255);
    txtJob = new QLineEdit(this);
    txtJob->setObjectName(QStringLiteral("txtJob"));
    txtJob->setReadOnly(true);
    place(txtJob, 900, 120, 2415, 285);
    auto *label4 = new QLabel(QStringLiteral("Line Width"), this);
    place(label4, 3360, 180, 795, 255);
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setRange(1, 10);
    HScroll1->setValue(5);
    place(HScroll1, 4200, 120, 1215, 315);
    auto *label2 = new QLabel(QStringLiteral("Character"), this);
    place(label2, 60, 480, 975, 255);
    txtChar = new QLineEdit(this);
    txtChar->setObjectName(QStringLiteral("txtChar"));
    txtChar->setReadOnly(true);
    place(txtChar, 900, 480, 735, 285);
    cmdPrev = new QPushButton(QStringLiteral("Prev"), this);
    cmdPrev->setObjectName(QStringLiteral("cmdPrev"));
    place(cmdPrev, 1740, 480, 735, 315);
    cmdNext = new QPushButton(QStringLiteral("Next"), this);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    place(cmdNext, 2520, 480, 735, 315);
    lblSegments = new QLabel(QStringLiteral("Line Segments"), this);
    lblSegments->setObjectName(QStringLiteral("lblSegments"));
    place(lblSegments, 3840, 540, 1515, 255);
    pic = new FontCellView(this);
    pic->setObjectName(QStringLiteral("pic"));
    place(pic, 60, 840, 5290, 7935);
    // Tab passes these controls by, but a click still gives them the focus, which is why
    // eventFilter has to catch the paging keys.
    for (QWidget *w : std::initializer_list<QWidget *> { txtJob, HScroll1, txtChar, cmdPrev, cmdNext })
        w->setFocusPolicy(Qt::ClickFocus);

    connect(cmdNext, &QPushButton::clicked, this, [this] { step(1); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { step(-1); });
    // Connected after setRange and setValue, so setting the start value of 5 calls nothing;
    // loadFontChar needs txtChar and pic, which did not exist then.
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { loadFontChar(m_code); });
    // This has to follow the last control made: findChildren sees just those that exist now, and
    // one added later would get its keys unfiltered.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    // The designed places, widened where this face needs more room for a caption.
    resize(tw(5490), tw(8925));
    Placement::widenForCaptions(this);
    setFixedSize(size());
}

// A twip is 1/1440 inch: at 96 dpi the window's 5490 by 8925 becomes 366 by 595 pixels.
int frmFontView::tw(int twips) const
{
    return qRound(twips * logicalDpiX() / 1440.0);
}

void frmFontView::load()
{
    m_code = 65;
    ShowFontFile(filename);
}

void frmFontView::ShowFontFile(const QString &path)
{
    // LoadFont reports its own failure; the window shows what the table holds.
    m_font.LoadFont(path);
    txtJob->setText(path);
    loadFontChar(m_code);
}

// Draws code without storing it: step and the line width bar go on from m_code, so a direct call
// with another code lasts until one of them redraws.
void frmFontView::loadFontChar(int code)
{
    txtChar->setText(FontCharCaption(code));
    QImage &image = pic->surface();
    FontCharWalk walk;
    {
        ImageCanvas canvas(image, true);
        walk = DrawFontViewChar(
            canvas, FontCellScale { double(image.width()), double(image.height()) }, m_font, code, HScroll1->value());
    }
    pic->update();
    if (!walk.numberMatches) {
        m_prompts.message(QStringLiteral("Character Number Error"));
        return;
    }
    lblSegments->setText(QStringLiteral("Line Segments: ") + QString::number(walk.segments.size()));
}

// Stops at the ends without wrapping: Next at 255 gives 256, clamped back to 255, and the same
// character is drawn again.
void frmFontView::step(int by)
{
    m_code = std::clamp(m_code + by, 1, 255);
    loadFontChar(m_code);
}

bool frmFontView::eventFilter(QObject *watched, QEvent *event)
{
    // The window sees the keys before its controls: a scroll bar or a box with the focus
    // must not take Page Up, Page Down or Escape from it.
    if (event->type() == QEvent::KeyPress && watched != this) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (handleKey(key->key()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmFontView::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event->key()))
        QDialog::keyPressEvent(event);
}

// True means the key is used up: eventFilter then withholds it from the control, and keyPressEvent
// from QDialog.
bool frmFontView::handleKey(int key)
{
    if (key == Qt::Key_PageDown)
        step(1);
    else if (key == Qt::Key_PageUp)
        step(-1);
    else
        return false;
    return true;
}
