/*
 * Turns an image from a file, the clipboard or a capture into a path, shows it fitted to the
 * window and has an outside program decode it. The program and the window meet only in the result
 * file: a run writes it, and UpdateDecode reads it for the outlines and texts. Every layout pass
 * paints the picture afresh and reads that file again, so outlines survive a resize for as long as
 * the file exists. The order load, lay out, decode matters, because the layout sets the scales
 * that place the outlines.
 */
#include "decoder/ui/frmdecode.h"

#include "core/filedialogs.h"
#include "core/filefilter.h"
#include "core/files.h"
#include "core/installfolder.h"
#include "core/prompts.h"
#include "core/tempfolder.h"
#include "core/twips.h"
#include "core/ui/imagecanvas.h"
#include "core/ui/shell.h"
#include "core/wholefile.h"
#include "decoder/decodedisplay.h"
#include "decoder/qtimage.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>

void DecodePicture::clear()
{
    // At least 1 x 1, since a QImage with a zero side is null and nothing could be painted on it.
    m_image = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_image.fill(palette().color(QPalette::Window));
    update();
}

void DecodePicture::paintEvent(QPaintEvent *)
{
    // Drawn unscaled from the top left corner, so a pixel of the image is a pixel of the widget.
    // Before the first clear() the image is null and nothing is drawn.
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

namespace {

QString tempFile(const char *name)
{
    return QDir(InstallFolder::tempPath()).filePath(QLatin1String(name));
}

// One decoder run at a time: the result file has a fixed name.
bool g_decoding = false;

} // namespace

QString frmDecode::resultPath()
{
    return tempFile("out.txt");
}

QString frmDecode::clipboardPath()
{
    return tempFile("clipboard.bmp");
}

QString frmDecode::capturePath()
{
    return tempFile("capture.bmp");
}

frmDecode::frmDecode(Shell &shell, ProgramRunner run, ScannerCapture capture, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_shell(shell)
    , m_run(std::move(run))
    , m_capture(std::move(capture))
{
    setObjectName(QStringLiteral("frmDecode"));
    setWindowTitle(QStringLiteral("Data Matrix Decode"));
    // The places are given in twips for an 8-point face; larger texts would be cut.
    QFont face = font();
    face.setPointSizeF(8);
    setFont(face);
    Picture1 = new DecodePicture(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    fraDecoded = new QGroupBox(QStringLiteral("Decoded Data"), this);
    fraDecoded->setObjectName(QStringLiteral("fraDecoded"));
    txtDM = new QTextEdit(fraDecoded);
    txtDM->setObjectName(QStringLiteral("txtDM"));
    txtDM->setReadOnly(true);
    txtDM->setLineWrapMode(QTextEdit::NoWrap);
    fraButtons = new QFrame(this);
    fraButtons->setObjectName(QStringLiteral("fraButtons"));
    fraButtons->setFrameShape(QFrame::NoFrame);
    cmdLoad = new QPushButton(QStringLiteral("&Load Image"), fraButtons);
    cmdLoad->setObjectName(QStringLiteral("cmdLoad"));
    cmdPaste = new QPushButton(QStringLiteral("&Paste Image"), fraButtons);
    cmdPaste->setObjectName(QStringLiteral("cmdPaste"));
    chkShowUI = new QCheckBox(QStringLiteral("Show UI"), fraButtons);
    chkShowUI->setObjectName(QStringLiteral("chkShowUI"));
    chkShowUI->setChecked(true);
    cmdCapture = new QPushButton(QStringLiteral("&Capture Image"), fraButtons);
    cmdCapture->setObjectName(QStringLiteral("cmdCapture"));

    Picture1->setGeometry(px(120), px(120), px(4215), px(2595));
    fraDecoded->setGeometry(px(120), px(2820), px(3615), px(1095));
    txtDM->setGeometry(px(120), px(240), px(2655), px(675));
    fraButtons->setGeometry(px(3840), px(2820), px(1335), px(2235));
    cmdLoad->setGeometry(px(60), px(60), px(1215), px(435));
    cmdPaste->setGeometry(px(60), px(540), px(1215), px(435));
    chkShowUI->setGeometry(px(60), px(1020), px(1155), px(315));
    cmdCapture->setGeometry(px(60), px(1380), px(1215), px(435));
    // The button column is as wide as its widest caption needs, so that no button is cut at the
    // window's edge; the buttons share its width.
    const std::initializer_list<QWidget *> column { cmdLoad, cmdPaste, chkShowUI, cmdCapture };
    int widest = 0;
    for (QWidget *w : column)
        widest = std::max({ widest, w->width(), w->sizeHint().width() });
    const int margin = cmdLoad->x();
    // At 96 dpi the margin is 4 pixels and the column 89, which just holds buttons of 81. A
    // caption that needs 100 widens the frame to 108, and the buttons then take 100 each.
    fraButtons->resize(std::max(fraButtons->width(), widest + 2 * margin), fraButtons->height());
    for (QWidget *w : column)
        w->resize(fraButtons->width() - 2 * margin, w->height());
    setMinimumSize(px(3000), px(3000));
    resize(px(8550), px(7140));

    connect(cmdLoad, &QPushButton::clicked, this, &frmDecode::cmdLoad_Click);
    connect(cmdPaste, &QPushButton::clicked, this, &frmDecode::cmdPaste_Click);
    connect(cmdCapture, &QPushButton::clicked, this, &frmDecode::cmdCapture_Click);

    // A result of an earlier window is not this window's.
    QFile::remove(resultPath());
}

frmDecode::~frmDecode() = default;

int frmDecode::px(double twips) const
{
    // At 96 dpi a pixel is 15 twips, so 120 twips give 8 pixels. The vertical resolution serves
    // widths as well as heights.
    return Twips::toPixels(twips, logicalDpiY());
}

void frmDecode::setBusy(bool busy)
{
    for (QWidget *w : std::initializer_list<QWidget *> { cmdLoad, cmdPaste, cmdCapture })
        w->setEnabled(!busy);
}

bool frmDecode::showImage(const QString &path)
{
    // Must go before layoutPass(), which would otherwise draw the previous image's outlines over
    // the new one.
    QFile::remove(resultPath());
    const Result<QImage> image = QtImage::load(path);
    if (!image) {
        m_shell.prompts().show(image.error());
        return false;
    }
    m_image = *image;
    layoutPass();
    Decode(path);
    return true;
}

void frmDecode::Decode(const QString &sFile)
{
    // The flag is shared by all windows of the process, so a call during a run is dropped, not
    // queued.
    if (g_decoding)
        return;
    g_decoding = true;
    setBusy(true);
    // Decode can be called without showImage(). With the old file gone, a run that writes nothing
    // cannot pass off an earlier result as its own.
    QFile::remove(resultPath());
    txtDM->clear();
    // Override cursors stack, so this one needs exactly one restore, which both outcomes below
    // reach.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Temp::ensure();
    const int code = m_run(outsideProgramPath(QStringLiteral("Orlidex")), { sFile, resultPath() });
    // Only a failure to run is judged by the code. After any other code the result file, or its
    // absence, decides what is shown.
    if (code == modMain::RunFailed)
        txtDM->setPlainText(outsideProgramPath(QStringLiteral("Orlidex")) + QStringLiteral(" not found"));
    else
        UpdateDecode(true);
    QApplication::restoreOverrideCursor();
    setBusy(false);
    g_decoding = false;
}

void frmDecode::UpdateDecode(bool afterRun)
{
    // Stays empty when there is no result file, and also when a layout pass cannot read it. After
    // a run an unreadable file is reported instead, and the outlines are left alone.
    std::optional<QByteArray> bytes;
    if (QFile::exists(resultPath())) {
        const Result<QByteArray> read = ReadWholeFile(resultPath());
        if (read)
            bytes = *read;
        else if (afterRun) {
            txtDM->setPlainText(DecodeDisplay::UpdateErrorText);
            return;
        }
    }
    const DecodeDisplay::Shown shown = DecodeDisplay::show(bytes, m_scaleX, m_scaleY, afterRun);
    m_outlines = shown.outlines;
    // Without a text the box keeps what it holds, such as a message set earlier.
    if (shown.text)
        txtDM->setPlainText(*shown.text);
    if (m_image.isNull())
        return;
    // The lines go into the picture's stored image, so plain repaints keep them until the next
    // clear().
    ImageCanvas canvas(Picture1->image(), true);
    canvas.setPen(0x00FF00, 2);
    for (const auto &outline : m_outlines) {
        // The modulo closes the outline: for i = 3 the line runs from corner 3 back to corner 0.
        for (size_t i = 0; i < 4; ++i)
            canvas.line(outline[i], outline[(i + 1) % 4]);
    }
    Picture1->update();
}

void frmDecode::layoutPass()
{
    // A minimised window keeps its last layout, picture and scales.
    if (isMinimized())
        return;
    const QRect inner = rect();
    const QSize buttons = fraButtons->size();
    // The button frame is placed first, in the bottom right corner, because the text group and the
    // picture take their sizes from its position. The lower bounds of 1 keep those sizes positive
    // in a small window.
    fraButtons->move(inner.width() - buttons.width(), inner.height() - buttons.height());
    fraDecoded->setGeometry(
        px(100), fraButtons->y(), std::max(1, fraButtons->x() - px(100)), std::max(1, buttons.height() - px(100)));
    Picture1->setGeometry(
        px(100), px(100), std::max(1, inner.width() - px(200)), std::max(1, fraButtons->y() - px(200)));
    txtDM->resize(std::max(1, fraDecoded->width() - px(200)), std::max(1, fraDecoded->height() - px(300)));

    // Has to follow setGeometry(), as the new image takes the widget's current size.
    Picture1->clear();
    if (m_image.isNull())
        return;
    m_fitted = DecodeDisplay::fit(m_image.size(), Picture1->size());
    // Also keeps the divisions below from dividing by zero.
    if (m_fitted.isEmpty())
        return;
    // An 800 x 600 image fitted to 400 x 300 gives 2 on both axes. Each axis has its own scale
    // because whole-pixel sizes can make them differ slightly.
    m_scaleX = double(m_image.width()) / m_fitted.width();
    m_scaleY = double(m_image.height()) / m_fitted.height();
    {
        // The block ends this painter before UpdateDecode() draws on the same image, which can
        // have only one active painter at a time.
        QPainter painter(&Picture1->image());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), m_fitted), m_image);
    }
    UpdateDecode(false);
}

void frmDecode::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The picture is scaled from the loaded image each time, so repeated resizing does not degrade
    // it.
    layoutPass();
}

void frmDecode::closeEvent(QCloseEvent *event)
{
    QFile::remove(resultPath());
    event->accept();
}

void frmDecode::cmdLoad_Click()
{
    const QString path = modMain::OpenFileDialog(
        false, QString(), QString(), FileFilter::pictureFilter(QStringLiteral("Image Files")), false);
    if (!path.isEmpty())
        showImage(path);
}

void frmDecode::cmdPaste_Click()
{
    // The image is null when the clipboard holds none, and the window then stays as it is.
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull())
        return;
    Temp::ensure();
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    // A failure to keep the image shows up as the load's own message.
    if (image.save(&buffer, "BMP"))
        WriteWholeFile(clipboardPath(), bmp);
    showImage(clipboardPath());
}

void frmDecode::cmdCapture_Click()
{
    Temp::ensure();
    Prompts &prompts = m_shell.prompts();
    // Left empty when the box is unchecked, so capture() gets no question to ask. The lambda's
    // reference to prompts is good for the call below, which ends within this function.
    std::function<bool(const QString &)> confirm;
    if (chkShowUI->isChecked()) {
        confirm = [&prompts](const QString &device) {
            return prompts.message(QStringLiteral("Acquire one colour image from %1?").arg(device),
                       Prompts::Buttons::OkCancel, Prompts::Icon::Question, QStringLiteral("Capture Image"))
                == Prompts::Answer::Ok;
        };
    }
    const Result<ScannerCapture::Outcome> outcome = m_capture.capture(capturePath(), confirm);
    if (!outcome) {
        prompts.show(outcome.error());
        return;
    }
    switch (*outcome) {
    case ScannerCapture::Outcome::NoDevice:
        prompts.show(QStringLiteral("No WIA compatible device attached"));
        return;
    case ScannerCapture::Outcome::NotCaptured:
        // Only the text changes here; the picture and its outlines stay.
        txtDM->setPlainText(QStringLiteral("Image not captured"));
        return;
    case ScannerCapture::Outcome::Captured:
        showImage(capturePath());
        return;
    }
}
