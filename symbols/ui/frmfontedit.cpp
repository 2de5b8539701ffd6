/*
 * Drives the window in which one stroke-font character at a time is drawn with the mouse. Pointer,
 * key and button input goes to m_editor, which holds the font, the pending points and the
 * settings. Changes to the boxes and the character end in loadFontChar(), which copies the boxes
 * into those settings and lets the editor draw into the image of pic, calling back to underlay()
 * for the picture and the traced glyph. Nothing is drawn until load() has set m_loaded, so the
 * opener has to call it after construction. Because the cell is redrawn while the pointer moves,
 * drawPicture() keeps its loaded, brightened and scaled images between calls.
 */
#include "symbols/ui/frmfontedit.h"

#include "core/document.h"
#include "core/filedialogs.h"
#include "core/filefilter.h"
#include "core/numbers.h"
#include "core/picturefile.h"
#include "core/prompts.h"
#include "core/text8.h"
#include "core/textutil.h"
#include "core/ui/imagecanvas.h"
#include "core/ui/placement.h"
#include "symbols/ui/fontcellview.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>

#include <cmath>

namespace {

const QString FontFilter = QStringLiteral("Font Files|*.fnt|All Files|*.*");

// The picture's place and size are read strictly: a text that is not a number is an error.
bool strictNumber(const QString &text, double &value)
{
    // On failure value stays as the caller set it, so the result has to be tested before value is
    // used.
    if (!Numbers::isNumeric(text))
        return false;
    value = Numbers::leadingNumber(text);
    return true;
}

} // namespace

// Starting values are put into the controls before the signals are connected, so building the
// window triggers none of the handlers. Anything that depends on such a signal has to be done by
// hand in load().
frmFontEdit::frmFontEdit(Prompts &prompts, QWidget *parent)
    : QDialog(parent)
    , m_prompts(prompts)
    , m_editor(modMain::GetUnitsFormat())
{
    setWindowTitle(QStringLiteral("Font Editor"));
    setFont(designFont());
    setWindowFlags(Qt::Window);
    pic = new FontCellView(this);
    pic->setObjectName(QStringLiteral("pic"));
    // Height is 1.5 times width (9315 to 6210); resizeEvent() keeps this ratio when the window
    // changes.
    pic->setGeometry(tw(60), tw(60), tw(6210), tw(9315));
    fraEdit = new QGroupBox(QStringLiteral("Edit"), this);
    fraEdit->setObjectName(QStringLiteral("fraEdit"));
    fraEdit->setGeometry(tw(6360), tw(60), tw(5595), tw(9315));

    // Measurements are in twips relative to the widget's parent. A null name leaves the object
    // name unset, for captions that nothing looks up.
    auto place = [this](QWidget *w, const char *name, int l, int t, int wd, int h) {
        if (name)
            w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(tw(l), tw(t), tw(wd), tw(h));
        return w;
    };
    auto label = [&](const char *text, int l, int t, int wd, int h) {
        return static_cast<QLabel *>(place(new QLabel(QString::fromLatin1(text), fraEdit), nullptr, l, t, wd, h));
    };
    auto edit = [&](const char *name, const char *text, int l, int t, int wd, int h) {
        auto *e = new QLineEdit(QString::fromLatin1(text), fraEdit);
        place(e, name, l, t, wd, h);
        return e;
    };
    auto button = [&](const char *name, const char *text, int l, int t, int wd, int h) {
        auto *b = new QPushButton(QString::fromLatin1(text), fraEdit);
        place(b, name, l, t, wd, h);
        // A click on a button leaves the keyboard focus in the box being edited.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    auto check = [&](const char *name, const char *text, bool on, int l, int t, int wd, int h) {
        auto *c = new QCheckBox(QString::fromLatin1(text), fraEdit);
        c->setChecked(on);
        place(c, name, l, t, wd, h);
        return c;
    };

    label("Font File", 120, 300, 735, 255);
    txtJob = edit("txtJob", "", 960, 300, 2415, 285);
    txtJob->setReadOnly(true);
    label("Line Width", 3420, 360, 795, 255);
    HScroll1 = new QScrollBar(Qt::Horizontal, fraEdit);
    place(HScroll1, "HScroll1", 4260, 300, 1215, 315);
    HScroll1->setRange(1, 10);
    HScroll1->setValue(5);
    label("Character", 120, 660, 975, 255);
    txtChar = edit("txtChar", "", 960, 660, 735, 285);
    txtChar->setReadOnly(true);
    cmdPrev = button("cmdPrev", "Prev", 1800, 660, 735, 315);
    cmdNext = button("cmdNext", "Next", 2580, 660, 735, 315);
    lblSegments = label("Line Segments", 3900, 720, 1515, 255);
    lblSegments->setObjectName(QStringLiteral("lblSegments"));
    cmdOpen = button("cmdOpen", "Open", 180, 1260, 915, 435);
    cmdSaveAs = button("cmdSaveAs", "Save As", 1140, 1260, 915, 435);
    cmdClear = button("cmdClear", "Clear Character", 2100, 1260, 1455, 435);
    // Alt+click is taken by many window managers to move windows, so arcs have a switch too.
    chkArc = check("chkArc", "Arc (3 clicks)", false, 3660, 1260, 1815, 435);
    chkArc->setToolTip(QStringLiteral("Start, middle and end point of an arc; same as Alt+click"));

    label("Font Color", 180, 1860, 1215, 255);
    label("Background Color", 1860, 1860, 1335, 255);
    label("Reference Lines", 180, 2160, 1215, 255);
    label("Outline Color", 1860, 2160, 1335, 255);
    // The order is the index into the editor's colours, so a swatch must not change its place in
    // this table. Index 4, for example, is the swatch beside Draw Text and the pen colour
    // drawGlyph() uses; index 5 sits up beside Outline Color.
    const int swatch[6][2]
        = { { 1500, 1860 }, { 3180, 1860 }, { 1500, 2160 }, { 1500, 3300 }, { 1500, 4740 }, { 3180, 2160 } };
    for (int i = 0; i < 6; ++i) {
        auto *b = new QPushButton(fraEdit);
        place(b, nullptr, swatch[i][0], swatch[i][1], 255, 255);
        b->setObjectName(QStringLiteral("picColor%1").arg(i));
        b->setFlat(true);
        b->setAutoFillBackground(true);
        b->setFocusPolicy(Qt::NoFocus);
        picColor << b;
        connect(b, &QPushButton::clicked, this, [this, i] { chooseColour(i); });
    }
    label("Ref Lines (w)", 180, 2520, 975, 255);
    txtRefw = edit("txtRefw", ".8", 1200, 2460, 735, 285);
    label("Ref Lines (h)", 180, 2880, 975, 255);
    txtRefH = edit("txtRefH", ".6", 1200, 2820, 735, 285);
    chkGrid = check("chkGrid", "Draw Grid", true, 180, 3240, 1155, 375);
    label("Grid (w)", 180, 3720, 675, 255);
    txtGridW = edit("txtGridW", "29", 840, 3660, 735, 285);
    label("Grid (h)", 180, 4020, 615, 255);
    txtGridH = edit("txtGridH", "41", 840, 3960, 735, 285);
    label("Spacing", 180, 4320, 615, 255);
    txtSpacing = edit("txtSpacing", ".025", 840, 4260, 735, 285);
    chkDrawText = check("chkDrawText", "Draw Text", true, 180, 4680, 1155, 375);
    label("Font", 180, 5100, 615, 255);
    cmbFont = new QComboBox(fraEdit);
    cmbFont->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    place(cmbFont, "cmbFont", 840, 5040, 1635, 315);
    chkItalic = check("chkItalic", "Italic", false, 2580, 4980, 675, 375);
    // Right-to-left layout puts the caption to the left of the box.
    chkItalic->setLayoutDirection(Qt::RightToLeft);
    label("Size (H)", 180, 5460, 615, 255);
    txtFontSize = edit("txtFontSize", "400", 840, 5400, 675, 285);
    label("Size (W)", 1560, 5460, 615, 255);
    txtFontWidth = edit("txtFontWidth", "0", 2220, 5400, 675, 285);
    Slider1 = new QSlider(Qt::Horizontal, fraEdit);
    place(Slider1, "Slider1", 3000, 5400, 2475, 315);
    label("Position", 180, 5760, 615, 255);
    txtFontPosition = edit("txtFontPosition", "-.8", 840, 5700, 675, 285);
    cmdUp = button("cmdUp", "up", 1560, 5700, 555, 255);
    cmdDown = button("cmdDown", "down", 2160, 5700, 555, 255);
    lblError = label("", 180, 6060, 3615, 255);
    lblError->setObjectName(QStringLiteral("lblError"));
    lblError->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0)"));
    chkImage = check("chkImage", "Draw Image", false, 180, 6360, 1155, 375);
    label("Filename", 180, 6780, 675, 255);
    txtFilename = edit("txtFilename", "", 960, 6720, 1935, 285);
    cmdSelect = button("cmdSelect", "Select", 2940, 6720, 915, 315);
    label("X position", 180, 7080, 855, 255);
    txtX = edit("txtX", ".1", 960, 7020, 735, 285);
    label("Y position", 180, 7380, 855, 255);
    txtY = edit("txtY", ".2", 960, 7320, 735, 285);
    label("Width", 180, 7680, 855, 255);
    txtWidth = edit("txtWidth", ".8", 960, 7620, 735, 285);
    label("Height", 180, 7980, 855, 255);
    txtHeight = edit("txtHeight", ".8", 960, 7920, 735, 285);
    label("Contrast", 180, 8280, 855, 255);
    scrollContrast = new QScrollBar(Qt::Horizontal, fraEdit);
    place(scrollContrast, "scrollContrast", 960, 8220, 2115, 255);
    // The value is used as a percentage in drawPicture(), which relies on 0 to 100 to keep colour
    // channels within 255.
    scrollContrast->setRange(0, 100);
    scrollContrast->setPageStep(10);
    lblImageError = label("", 180, 8580, 3615, 255);
    lblImageError->setObjectName(QStringLiteral("lblImageError"));
    lblImageError->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0)"));
    lblPosition = label("", 180, 9000, 1515, 255);
    lblPosition->setObjectName(QStringLiteral("lblPosition"));

    auto redraw = [this] { loadFontChar(); };
    connect(cmdNext, &QPushButton::clicked, this, [this] {
        m_editor.next();
        loadFontChar();
    });
    connect(cmdPrev, &QPushButton::clicked, this, [this] {
        m_editor.prev();
        loadFontChar();
    });
    connect(cmdClear, &QPushButton::clicked, this, [this] {
        m_editor.ClearCharacter();
        loadFontChar();
    });
    connect(cmdOpen, &QPushButton::clicked, this, [this] {
        // Edits are asked about before the file dialog, because openFont() replaces the font
        // without asking.
        if (!mayDiscard())
            return;
        const QString path = modMain::OpenFileDialog(false, QString(), QStringLiteral("fnt"), FontFilter, false);
        if (!path.isEmpty())
            openFont(path);
    });
    connect(cmdSaveAs, &QPushButton::clicked, this, [this] { saveAs(); });
    connect(cmdSelect, &QPushButton::clicked, this, [this] {
        const QString path = modMain::OpenFileDialog(
            false, QString(), QStringLiteral("bmp"), FileFilter::pictureFilter(QStringLiteral("Image Files")), false);
        if (!path.isEmpty())
            txtFilename->setText(path);
    });
    // Only the text is set; its textChanged signal does the redraw. From -.8, up gives -0.81 and
    // down gives -0.79.
    connect(cmdUp, &QPushButton::clicked, this,
        [this] { txtFontPosition->setText(Numbers::format(GetValue(txtFontPosition->text()) - 0.01f, ".##")); });
    connect(cmdDown, &QPushButton::clicked, this,
        [this] { txtFontPosition->setText(Numbers::format(GetValue(txtFontPosition->text()) + 0.01f, ".##")); });
    // The slider for the width runs up to the font size; 0 or a text that is no number gives 1000.
    // The clamp keeps the conversion to int in range. A maximum below the slider's value moves the
    // slider, whose signal then rewrites the width box: width 350 with size 300 becomes 300.
    connect(txtFontSize, &QLineEdit::textChanged, this, [this] {
        const double size = std::nearbyint(GetValue(txtFontSize->text()));
        Slider1->setMaximum(size == 0 ? 1000 : int(std::clamp(size, -1e6, 1e6)));
        loadFontChar();
    });
    connect(txtFontWidth, &QLineEdit::textChanged, this, [this] {
        // Without the blocker the slider would write its own whole, range-limited value back while
        // the operator types: 12.7 would turn into 13, and 500 into 400 when the maximum is 400.
        const QSignalBlocker quiet(Slider1);
        Slider1->setValue(int(std::clamp(std::nearbyint(double(GetValue(txtFontWidth->text()))), -1e6, 1e6)));
        loadFontChar();
    });
    connect(Slider1, &QSlider::valueChanged, this, [this](int v) { txtFontWidth->setText(QString::number(v)); });
    // clicked fires for the operator's clicks, not for setChecked(), so code that sets these boxes
    // has to redraw itself. chkArc is left out because it is only read at a press and changes
    // nothing drawn.
    for (QCheckBox *c : { chkDrawText, chkGrid, chkItalic })
        connect(c, &QCheckBox::clicked, this, redraw);
    connect(cmbFont, &QComboBox::currentIndexChanged, this, redraw);
    connect(HScroll1, &QScrollBar::valueChanged, this, redraw);
    for (QLineEdit *e : { txtFontPosition, txtGridW, txtGridH, txtSpacing, txtRefw, txtRefH })
        connect(e, &QLineEdit::textChanged, this, redraw);
    connect(chkImage, &QCheckBox::clicked, this, [this] { reloadAndDraw(); });
    connect(scrollContrast, &QScrollBar::valueChanged, this, [this] { reloadAndDraw(); });
    for (QLineEdit *e : { txtFilename, txtX, txtY, txtWidth, txtHeight })
        connect(e, &QLineEdit::textChanged, this, [this] { reloadAndDraw(); });
    connect(pic, &FontCellView::pressed, this, &frmFontEdit::pressed);
    connect(pic, &FontCellView::moved, this, [this](QPointF at, Qt::KeyboardModifiers) { moved(at); });

    // Every way the window ends (close box, Escape of the dialog, done()) keeps the colours.
    connect(this, &QDialog::finished, this, [this] { m_editor.writeColours(); });
    // Has to come after the controls are made: a widget added later would not have its keys
    // filtered by eventFilter().
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    // The captions were placed for a narrower font than this system's: the form grows to show them whole.
    Placement::widenForCaptions(fraEdit);
    setMinimumSize(tw(9705), tw(9900));
    // The frame may have been widened just above, so the window takes the larger of its design
    // width and the frame's right edge plus a margin.
    resize(std::max(tw(12000), fraEdit->x() + fraEdit->width() + tw(200)), tw(9900));
}

int frmFontEdit::tw(int twips) const
{
    // A twip is 1/1440 inch: at 96 dpi 12000 twips are 800 pixels and 60 are 4.
    return qRound(twips * logicalDpiX() / 1440.0);
}

float frmFontEdit::GetValue(const QString &text)
{
    // A half-typed or empty box counts as 0, so redrawing can go on while the operator types. The
    // picture's place uses strictNumber() instead, which reports such a text.
    return Numbers::isNumeric(text) ? float(Numbers::leadingNumber(text)) : 0.0f;
}

FontCellScale frmFontEdit::scale() const
{
    // For pointer positions, which are in widget coordinates; drawing takes its scale from the
    // image instead. The lower limit of 1 avoids a zero extent while the view has no size.
    return FontCellScale { double(std::max(1, pic->width())), double(std::max(1, pic->height())) };
}

void frmFontEdit::load()
{
    {
        const QSignalBlocker quiet(Slider1);
        // The size box got its text before its signal was connected, so the slider has not
        // followed it yet.
        Slider1->setMaximum(int(Numbers::leadingNumber(txtFontSize->text())));
    }
    m_editor.readColours();
    showSwatches();
    {
        // Clearing and refilling change the current index several times; blocked, they cause no
        // redraws.
        const QSignalBlocker quiet(cmbFont);
        cmbFont->clear();
        cmbFont->addItems(QFontDatabase::families());
        // Without Arial, findText() gives -1: no face is selected and drawGlyph() falls back to
        // the default font.
        cmbFont->setCurrentIndex(cmbFont->findText(QStringLiteral("Arial"), Qt::MatchExactly));
        // Family names are longer than the box: the drop-down shows them whole.
        cmbFont->view()->setMinimumWidth(
            cmbFont->view()->sizeHintForColumn(0) + cmbFont->view()->verticalScrollBar()->sizeHint().width());
    }
    lblError->clear();
    lblImageError->clear();
    // Has to be set before the loadFontChar() call below, which otherwise returns at once.
    m_loaded = true;
    m_editor.OpenFontFile(QStringLiteral("<NEW>"));
    txtJob->setText(m_editor.fileShown());
    loadFontChar();
}

bool frmFontEdit::saveAs()
{
    const QString path = modMain::SaveFileDialog(false, QString(), QStringLiteral("fnt"), FontFilter, false);
    if (path.isEmpty())
        return false;
    // The name shown and the cell are refreshed whether or not the save succeeded; the result
    // still goes back to the caller. A cancelled dialog returns earlier and touches nothing.
    const bool saved = m_editor.SaveAs(path);
    txtJob->setText(m_editor.fileShown());
    loadFontChar();
    return saved;
}

bool frmFontEdit::mayDiscard()
{
    // The save callback reports success only when the file was saved and the editor no longer
    // counts as changed, so a cancelled Save As is not taken for a save.
    return MayDiscardEdits(m_prompts, m_editor.changed(), QStringLiteral("Do you want to save this font?"),
        [this] { return saveAs() && !m_editor.changed(); });
}

void frmFontEdit::reject()
{
    // QDialog's close event calls reject() and ignores the close if the dialog is still visible
    // afterwards, so not calling the base keeps the window open.
    if (mayDiscard())
        QDialog::reject();
}

void frmFontEdit::openFont(const QString &path)
{
    // Replaces the font without asking; a caller that may have unsaved edits calls mayDiscard()
    // first, as the Open button does.
    m_editor.OpenFontFile(path);
    txtJob->setText(m_editor.fileShown());
    loadFontChar();
}

void frmFontEdit::showSwatches()
{
    for (int i = 0; i < 6; ++i) {
        QPalette p = picColor[i]->palette();
        p.setColor(QPalette::Button, QColor::fromRgb(m_editor.settings().colours[i]));
        picColor[i]->setPalette(p);
        // Padded to six hex digits: 0x0000ff has to become #0000ff, where unpadded it would be
        // #ff.
        picColor[i]->setStyleSheet(QStringLiteral("background-color: #%1; border: 1px solid black")
                                       .arg(m_editor.settings().colours[i], 6, 16, QLatin1Char('0')));
    }
}

void frmFontEdit::chooseColour(int index)
{
    const std::optional<QColor> chosen = m_prompts.colour(QColor::fromRgb(m_editor.settings().colours[index]));
    // Cancel keeps the swatch; black is a colour like any other.
    if (!chosen || !chosen->isValid())
        return;
    // rgb() carries the alpha in its top byte. It is cut off so that the stored value stays within
    // six hex digits, as showSwatches() needs for its style sheet.
    m_editor.settings().colours[index] = chosen->rgb() & 0xffffff;
    showSwatches();
    loadFontChar();
}

void frmFontEdit::reloadAndDraw()
{
    // Select may name the same file again after it was changed on disk.
    m_pictureKey.clear();
    loadFontChar();
}

void frmFontEdit::loadFontChar()
{
    if (!m_loaded)
        return;
    // A reference into the editor, so the values written here are the ones draw() works with.
    // Numbers are handed over as the text typed.
    FontEditSettings &s = m_editor.settings();
    s.gridW = txtGridW->text();
    s.gridH = txtGridH->text();
    s.spacing = txtSpacing->text();
    s.refW = txtRefw->text();
    s.refH = txtRefH->text();
    s.drawGrid = chkGrid->isChecked();
    s.lineWidth = HScroll1->value();

    txtChar->setText(FontCharCaption(m_editor.iCurrentChar()));
    // Cleared before drawing, because drawPicture() and drawGlyph() write their messages into
    // these labels during draw().
    lblError->clear();
    lblImageError->clear();
    QImage &image = pic->surface();
    const FontCellScale sc { double(image.width()), double(image.height()) };
    FontCharWalk walk;
    {
        ImageCanvas canvas(image, true);
        // The underlay is painted from inside draw(), on the canvas's own painter. The block ends
        // the canvas before the view is asked to repaint from the same image.
        walk = m_editor.draw(canvas, sc, [&] { underlay(canvas.painter(), sc); });
    }
    pic->update();
    // On a mismatch the message replaces one drawGlyph() may have left, and the segment count
    // keeps its previous text.
    if (!walk.numberMatches) {
        // A note in the window, not a box: the cell is drawn again at every move.
        lblError->setText(QStringLiteral("Character Number Error"));
        return;
    }
    lblSegments->setText(QStringLiteral("Line Segments: ") + QString::number(walk.segments.size()));
}

void frmFontEdit::underlay(QPainter &painter, const FontCellScale &sc)
{
    // Saving and restoring gives the editor its painter back with the pen and font it had, since
    // drawGlyph() changes both. The picture comes first, so the glyph lies over it.
    painter.save();
    if (chkImage->isChecked())
        drawPicture(painter, sc);
    if (chkDrawText->isChecked())
        drawGlyph(painter, sc);
    painter.restore();
}

void frmFontEdit::drawPicture(QPainter &painter, const FontCellScale &sc)
{
    // The picture is read again only when its file changes, brightened again only when it or
    // the contrast changes, and scaled again only when its place on the cell changes: the cell
    // is drawn at every move of the pointer.
    const QFileInfo file(txtFilename->text());
    // Path, modification time and size together stand for the file's content, so a file rewritten
    // on disk is noticed at the next draw.
    const QString key = file.absoluteFilePath() + QLatin1Char('|')
        + QString::number(file.lastModified().toMSecsSinceEpoch()) + QLatin1Char('|') + QString::number(file.size());
    // A failed load leaves an error text, so the second condition does not try the same bad file
    // again at each redraw. Dropping m_prepared makes the later stages follow: it forces a new
    // brightening, which in turn drops m_scaled.
    if (key != m_pictureKey || (m_picture.isNull() && m_pictureError.isEmpty())) {
        const Result<PictureFile::Picture> loaded = PictureFile::load(txtFilename->text());
        m_picture = loaded ? loaded->image : QImage();
        m_pictureError = loaded ? QString() : loaded.error();
        m_pictureKey = key;
        m_prepared = QImage();
    }
    if (m_picture.isNull()) {
        lblImageError->setText(m_pictureError);
        return;
    }
    double x = 0, y = 0, w = 0, h = 0;
    if (!strictNumber(txtX->text(), x) || !strictNumber(txtY->text(), y) || !strictNumber(txtWidth->text(), w)
        || !strictNumber(txtHeight->text(), h)) {
        lblImageError->setText(QStringLiteral("Type mismatch"));
        return;
    }
    const int level = scrollContrast->value();
    if (m_prepared.isNull() || level != m_preparedLevel) {
        // Brightened toward white by the contrast level: 0 leaves it, 100 makes it white.
        QImage prepared = m_picture.convertToFormat(QImage::Format_RGB32);
        for (int row = 0; row < prepared.height(); ++row) {
            // RGB32 has four bytes a pixel, so a row can be read as QRgb. scanLine() detaches the
            // image from m_picture if they share data, so the loaded picture stays unbrightened
            // for the next contrast level.
            auto *line = reinterpret_cast<QRgb *>(prepared.scanLine(row));
            for (int col = 0; col < prepared.width(); ++col) {
                const QRgb p = line[col];
                // Moves a channel by level percent of its distance to 255, in whole numbers: 100
                // at level 50 gives 100 + 155 * 50 / 100 = 177.
                auto up = [level](int c) { return c + (255 - c) * level / 100; };
                line[col] = qRgb(up(qRed(p)), up(qGreen(p)), up(qBlue(p)));
            }
        }
        m_prepared = prepared;
        m_preparedLevel = level;
        m_scaled = QImage();
    }
    // Place and size are in cell units: the starting values .1, .2, .8 and .8 span from (0.1, 0.2)
    // to (0.9, 1.0).
    const QRectF target(sc.toDevice(x, y), sc.toDevice(x + w, y + h));
    if (m_scaled.isNull() || target != m_scaledTarget) {
        m_scaledTarget = target;
        // A negative width or height swaps the corners, so the size is taken from the normalized
        // rectangle. It is held to at least 1 pixel, since scaling to nothing gives a null image,
        // and to 1e5 so that it fits an int.
        const QRectF shown = target.normalized();
        const QSize size(std::max(1, int(std::lround(std::min(shown.width(), 1e5)))),
            std::max(1, int(std::lround(std::min(shown.height(), 1e5)))));
        // Past the cell's own size a picture only costs time and memory.
        if (size.width() > 4 * std::max(1.0, sc.width) || size.height() > 4 * std::max(1.0, sc.height))
            m_scaled = m_prepared;
        else
            m_scaled = m_prepared.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    // drawImage() fits its source to target, so the unscaled m_prepared lands in the same place as
    // a scaled copy.
    painter.drawImage(target, m_scaled);
}

void frmFontEdit::drawGlyph(QPainter &painter, const FontCellScale &sc)
{
    const double size = std::nearbyint(GetValue(txtFontSize->text()));
    // Points to pixels at 72 points an inch: size 400 at 96 dpi gives 533.
    const double pixels = std::nearbyint(size * pic->logicalDpiY() / 72.0);
    // Written as a negated range so that a value that is not a number is refused too. The glyph is
    // then left out while the rest of the cell is still drawn.
    if (!(pixels >= 1 && pixels <= 20000)) {
        lblError->setText(QStringLiteral("Invalid font size"));
        return;
    }
    // Without a face chosen the system's default face is traced.
    QFont font = cmbFont->currentIndex() < 0 ? QFont() : QFont(cmbFont->currentText());
    font.setPixelSize(int(pixels));
    font.setItalic(chkItalic->isChecked());
    font.setWeight(QFont::Normal);
    const double width = std::nearbyint(GetValue(txtFontWidth->text()));
    if (width > 0) {
        // A set width stretches the glyphs against the font's own average width.
        const double natural = QFontMetricsF(font).averageCharWidth();
        // The stretch is a percentage: a width of 200 against an average of 250 gives 80. QFont
        // accepts 1 to 4000. A width of 0 leaves the font's own proportions.
        if (natural > 0)
            font.setStretch(std::clamp(int(std::nearbyint(100 * width / natural)), 1, 4000));
    }
    const QString text(Text8::fromByte(uchar(m_editor.iCurrentChar())));
    const QFontMetricsF metrics(font);
    // Pixels to one cell unit, the cell being 1.1 units wide and 1.6 high: at 440 pixels wide a
    // unit is 400, so an advance of 200 pixels makes w 0.5.
    const double unitX = sc.width / 1.1;
    const double unitY = sc.height / 1.6;
    const double w = metrics.horizontalAdvance(text) / unitX;
    const double h = metrics.height() / unitY;
    const double position = GetValue(txtFontPosition->text());
    // Centred on x = 0.5: with w at 0.5 the text starts at 0.25. The position box shifts the top
    // edge away from 1 - h.
    const QPointF topLeft = sc.toDevice(0.5 - w / 2, 1 - h + position);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(m_editor.settings().colours[4]));
    // drawText() takes the baseline, so the ascent is added to the top edge.
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
}

void frmFontEdit::pressed(QPointF at, Qt::KeyboardModifiers keys)
{
    const QPointF cell = scale().toCell(at);
    // The move is handled first, so the editor and the position label have this point before the
    // press is applied.
    moved(at);
    FontEditKeys k = FontEditKeys::None;
    // The arc switch and Alt win over the other keys, and Ctrl wins over Shift: with the switch
    // on, a Ctrl+click still counts as Alt.
    if ((keys & Qt::AltModifier) || chkArc->isChecked())
        k = FontEditKeys::Alt;
    else if (keys & Qt::ControlModifier)
        k = FontEditKeys::Ctrl;
    else if (keys & Qt::ShiftModifier)
        k = FontEditKeys::Shift;
    if (m_editor.press(cell.x(), cell.y(), k))
        loadFontChar();
}

void frmFontEdit::moved(QPointF at)
{
    const QPointF cell = scale().toCell(at);
    if (const std::optional<QPointF> to = m_editor.move(cell.x(), cell.y())) {
        // The rubber band is painted into the same image as the character, so the whole cell is
        // drawn afresh to wipe the previous band before the new one goes on top.
        loadFontChar();
        QImage &image = pic->surface();
        ImageCanvas canvas(image, true);
        m_editor.drawRubberBand(canvas, FontCellScale { double(image.width()), double(image.height()) }, *to);
        pic->update();
    }
    lblPosition->setText(m_editor.positionText(cell.x(), cell.y()));
}

bool frmFontEdit::eventFilter(QObject *watched, QEvent *event)
{
    // The window sees the keys before its controls: a scroll bar or a box with the focus
    // must not take Page Up, Page Down or Escape from it.
    if (event->type() == QEvent::KeyPress && watched != this) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Returning true ends the key here; other keys go on to the control that has the focus.
        if (handleKey(key->key()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmFontEdit::keyPressEvent(QKeyEvent *event)
{
    // Escape is consumed by handleKey(), so QDialog's own handling, which would reject the dialog,
    // does not see it.
    if (!handleKey(event->key()))
        QDialog::keyPressEvent(event);
}

bool frmFontEdit::handleKey(int key)
{
    switch (key) {
    case Qt::Key_PageDown:
        m_editor.next();
        loadFontChar();
        return true;
    case Qt::Key_PageUp:
        m_editor.prev();
        loadFontChar();
        return true;
    case Qt::Key_Escape:
        // Escape drops the pending points; it does not close the editor.
        m_editor.escape();
        lblPosition->setText(m_editor.positionText(0, 0));
        return true;
    default:
        return false;
    }
}

void frmFontEdit::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int w = width(), h = height();
    if (w <= 0 || h <= 0)
        return;
    // Each correcting resize() returns at once, because it brings a new resize event that does the
    // layout with the final size.
    if (w < tw(9705)) {
        resize(tw(9705), h);
        return;
    }
    if (h < tw(9900)) {
        resize(w, tw(9900));
        return;
    }
    const int picHeight = h - tw(100);
    // The cell follows the window's height and the frame follows the cell: at 96 dpi a height of
    // 660 gives a cell of 653 by 435 and puts the frame at 442.
    pic->setGeometry(pic->x(), pic->y(), int(picHeight / 1.5), picHeight);
    fraEdit->setGeometry(pic->width() + tw(100), fraEdit->y(), fraEdit->width(), h - tw(150));
    lblPosition->move(lblPosition->x(), fraEdit->height() - tw(400));
    // A taller window has a wider cell and may push the frame past the right edge. Only the width
    // is changed here, so the next pass computes the same cell and frame and the resizing stops.
    if (fraEdit->x() + fraEdit->width() + tw(200) > w) {
        resize(fraEdit->x() + fraEdit->width() + tw(200), h);
        return;
    }
    loadFontChar();
}
