/*
 * Shows a picture scaled to fit a widget, lets the mouse mark a part of it, and writes that part
 * to a new file on import. Selection and crosshair are kept in picture pixels, so they stay valid
 * when the dialog is resized. The event filter on picInput turns widget events into picture
 * coordinates, updates that state and calls FitPicture, which paints everything into m_view;
 * PictureView then copies m_view to the screen. After the dialog closes, newname, newwidth and
 * newheight count as a result when bCancelled is false.
 */
#include "textjob/ui/frmimage.h"

#include "core/installfolder.h"
#include "core/numbers.h"
#include "core/picturefile.h"
#include "core/prompts.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/ui/imagecanvas.h"

#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

namespace SK = SettingKeys;

// A Windows colour number (red in the lowest byte) as 0xRRGGBB.
quint32 windowsRgb(const QString &text)
{
    // The mask keeps the low 24 bits, then the outer two bytes change places and green stays. For
    // example 65535 is 0x00FFFF: its low byte FF becomes red, and the result is 0xFFFF00, yellow.
    // 255 becomes 0xFF0000, red.
    const auto v = quint32(qint64(Numbers::leadingNumber(text)) & 0xFFFFFF);
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

QString imageSetting(const char *key, const char *fallback)
{
    return modMain::ReadSetting(
        QString::fromLatin1(SK::Settings), QString::fromLatin1(key), QString::fromLatin1(fallback));
}

// The drawing area; the dialog paints into its kept image.
class PictureView : public QWidget
{
public:
    // Keeps a reference to the dialog's image, not a copy, so a new image assigned by FitPicture
    // is what the next paint shows.
    PictureView(QImage &image, QWidget *parent)
        : QWidget(parent)
        , m_image(image)
    {
        // Without tracking, Qt sends move events only while a button is held, and the crosshair
        // would not follow the free pointer.
        setMouseTracking(true);
        setCursor(Qt::CrossCursor);
        setMinimumSize(200, 150);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawImage(0, 0, m_image);
    }

private:
    QImage &m_image;
};

} // namespace

frmImage::frmImage(Prompts &prompts, const QString &file, QWidget *owner)
    : QDialog(owner)
    , filename(file)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("frmImage"));
    setWindowTitle(QStringLiteral("Background Image Sizer"));
    picInput = new PictureView(m_view, this);
    picInput->setObjectName(QStringLiteral("picInput"));
    // The dialog sees the widget's resize and mouse events here, so PictureView itself needs no
    // knowledge of the selection.
    picInput->installEventFilter(this);
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFixedWidth(170);
    Label1 = new QLabel(QStringLiteral("Select the area to import using your mouse and enter the height/width, then "
                                       "press the Import button."),
        Frame1);
    Label1->setWordWrap(true);
    Label2 = new QLabel(QStringLiteral("Width"), Frame1);
    txtWidth = new QLineEdit(QStringLiteral("4"), Frame1);
    txtWidth->setObjectName(QStringLiteral("txtWidth"));
    Label3 = new QLabel(QStringLiteral("Height"), Frame1);
    txtHeight = new QLineEdit(QStringLiteral("4"), Frame1);
    txtHeight->setObjectName(QStringLiteral("txtHeight"));
    cmdImport = new QPushButton(QStringLiteral("&Import"), Frame1);
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), Frame1);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // With auto-default off on both buttons, Enter in the width or height box does not press
    // either of them.
    cmdImport->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    auto *side = new QVBoxLayout(Frame1);
    side->addWidget(Label1);
    side->addWidget(Label2);
    side->addWidget(txtWidth);
    side->addWidget(Label3);
    side->addWidget(txtHeight);
    side->addStretch();
    side->addWidget(cmdImport);
    side->addWidget(cmdCancel);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(picInput, 1);
    layout->addWidget(Frame1);
    connect(cmdImport, &QPushButton::clicked, this, &frmImage::cmdImport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmImage::cmdCancel_Click);

    m_crossColour = windowsRgb(imageSetting(SK::Color1, "255"));
    m_rectColour = windowsRgb(imageSetting(SK::Color5, "65535"));
    m_lineWidth = qMax(1.0, Numbers::leadingNumber(imageSetting(SK::LineWidth, "2")));
    // A failed load is not reported here: a default result takes its place, and loaded() tells the
    // caller whether there is a picture.
    m_picture = PictureFile::load(InstallFolder::filePath(filename)).valueOr({}).image;
    m_selection = ImageSizer::Selection::whole(QSizeF(m_picture.size()));
    resize(720, 480);
}

// Widget pixels per picture pixel, taken from the side that limits the size. A 400 x 300 picture
// in an 800 x 500 widget has ratios 2 and 1.67, so the height decides: 500 / 320 = 1.5625, and the
// picture is drawn 625 wide. The lower bound of 1 on each size prevents a division by zero when no
// picture is loaded.
double frmImage::unitsToPixels() const
{
    const double pw = qMax(1, m_picture.width());
    const double ph = qMax(1, m_picture.height());
    const double W = qMax(1, picInput->width());
    const double H = qMax(1, picInput->height());
    // A margin of 20 picture pixels stays free at the right and the bottom.
    return W / pw < H / ph ? W / (pw + 20) : H / (ph + 20);
}

// The result is not limited to the picture: a pointer in the free margin gives coordinates beyond
// its edge. That is why the selection goes through clampTo before it is drawn or cropped.
QPointF frmImage::toPicture(QPointF p) const
{
    return p / unitsToPixels();
}

QPointF frmImage::toWidget(QPointF p) const
{
    return p * unitsToPixels();
}

// Redraws the whole view in layers: white ground, picture, selection frame, crosshair on top. It
// must run after each change to the selection, the crosshair or the widget's size, and it also
// changes state, because it clamps m_selection.
void frmImage::FitPicture()
{
    if (picInput->width() <= 0 || picInput->height() <= 0)
        return;
    m_view = QImage(picInput->size(), QImage::Format_RGB32);
    m_view.fill(Qt::white);
    ImageCanvas canvas(m_view);
    const double k = unitsToPixels();
    if (!m_picture.isNull())
        canvas.image(QRectF(0, 0, m_picture.width() * k, m_picture.height() * k), m_picture);
    m_selection.clampTo(QSizeF(m_picture.size()));
    if (m_selection.mode != ImageSizer::Selection::None) {
        // The two corners need no particular order: the four lines join the same points even when
        // second lies above or to the left of first.
        const QRectF r(toWidget(m_selection.first), toWidget(m_selection.second));
        canvas.setPen(m_rectColour, m_lineWidth);
        canvas.line(r.topLeft(), r.topRight());
        canvas.line(r.topRight(), r.bottomRight());
        canvas.line(r.bottomLeft(), r.bottomRight());
        canvas.line(r.topLeft(), r.bottomLeft());
    }
    if (m_selection.crosshairVisible()) {
        const QPointF c = toWidget(m_crosshair);
        canvas.setPen(m_crossColour, m_lineWidth);
        canvas.line(QPointF(0, c.y()), QPointF(m_view.width(), c.y()));
        canvas.line(QPointF(c.x(), 0), QPointF(c.x(), m_view.height()));
    }
    picInput->update();
}

bool frmImage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != picInput)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize:
        // A resize puts the crosshair back in the middle of the widget. The event arrives after
        // the new size is set, so toPicture already uses the new scale.
        m_crosshair = toPicture(QPointF(picInput->width() / 2.0, picInput->height() / 2.0));
        FitPicture();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove: {
        auto *m = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonPress)
            m_selection.pressed = true;
        const QPointF p = toPicture(m->position());
        m_crosshair = p;
        // The two flags tell the selection whether the left button alone is held and whether no
        // button is held; with left and right together both are false. Releases are not handled
        // here, so the end of a drag shows up as the next move without buttons.
        m_selection.mouse(p, m->buttons() == Qt::LeftButton, m->buttons() == Qt::NoButton);
        FitPicture();
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmImage::cmdImport_Click()
{
    newwidth = 0;
    newheight = 0;
    bool okW = false, okH = false;
    const double w = txtWidth->text().trimmed().toDouble(&okW);
    const double h = txtHeight->text().trimmed().toDouble(&okH);
    newwidth = okW ? w : 0;
    newheight = okH ? h : 0;
    if (newwidth == 0 || newheight == 0) {
        m_prompts.show(QStringLiteral("Height and Width must not be zero!"));
        return;
    }
    m_selection.clampTo(QSizeF(m_picture.size()));
    const QString name = ImageSizer::freeName(InstallFolder::path(), filename);
    const Status saved
        = ImageSizer::saveCrop(m_picture, m_selection.ordered(), QDir(InstallFolder::path()).filePath(name));
    // The dialog stays open with its selection, so the operator can choose again.
    if (!saved) {
        m_prompts.message(QStringLiteral("The picture was not saved: ") + saved.error(), Prompts::Buttons::Ok,
            Prompts::Icon::Warning);
        return;
    }
    // The name and the cleared bCancelled are set after the file is written, so a failed save
    // followed by closing the dialog still reads as cancelled.
    newname = name;
    bCancelled = false;
    accept();
}

void frmImage::cmdCancel_Click()
{
    bCancelled = true;
    reject();
}

// Covers closing from the title bar. Escape goes straight to reject() without this event, but
// bCancelled starts out true, so the caller gets the same answer.
void frmImage::closeEvent(QCloseEvent *event)
{
    bCancelled = true;
    QDialog::closeEvent(event);
}
