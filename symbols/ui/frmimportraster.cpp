/*
 * Converts a picture to a grey bitmap, previews it beside the source and passes the bitmap's bytes
 * on for import. load fills m_in, ProcessImage writes the grey file and reads it back into m_out,
 * and PaintPreviews hands both images to the boxes. A click on a method or on Negative changes
 * gType or bNegative and runs the last two steps again, in that order. The import converts m_in
 * afresh with the same settings rather than taking m_out.
 */
#include "symbols/ui/frmimportraster.h"

#include "core/installfolder.h"
#include "core/picturefile.h"
#include "core/prompts.h"
#include "core/tempfolder.h"
#include "core/textutil.h"
#include "core/wholefile.h"
#include "symbols/rasterconversion.h"
#include "symbols/ui/fontcellview.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A preview box: the image stretched at the scale the window gives, the rest white.
class PreviewBox : public QWidget
{
public:
    using QWidget::QWidget;
    QImage image;
    // In the box's own pixels from its top left corner; PaintPreviews works it out, since the
    // scale depends on both image and box.
    QRectF target;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        if (!image.isNull())
            p.drawImage(target, image);
    }
};

} // namespace

frmImportRaster::frmImportRaster(Prompts &prompts, ProgramRunner run, QWidget *parent)
    : QDialog(parent)
    , m_prompts(prompts)
    , m_run(std::move(run))
{
    setFont(designFont());
    auto place = [this](QWidget *w, int l, int t, int wd, int h) { w->setGeometry(tw(l), tw(t), tw(wd), tw(h)); };
    picInput = new PreviewBox(this);
    picInput->setObjectName(QStringLiteral("picInput"));
    place(picInput, 60, 120, 1335, 1215);
    picOutput = new PreviewBox(this);
    picOutput->setObjectName(QStringLiteral("picOutput"));
    place(picOutput, 3720, 120, 1335, 1155);
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    place(Frame1, 50, 3660, 6855, 1875);
    const char *const methods[] = { "Grayscale", "Desaturation", "HSV", "HSB" };
    const int widths[] = { 1095, 1335, 1035, 1035 };
    // The index becomes gType and is cast to GreyMethod, so the order of methods has to follow
    // that enum's values.
    for (int i = 0; i < 4; ++i) {
        auto *option = new QRadioButton(QString::fromLatin1(methods[i]), Frame1);
        option->setObjectName(QStringLiteral("optGraySelect%1").arg(i));
        place(option, 120, 300 + 240 * i, widths[i] + 300, 255);
        optGraySelect << option;
        // clicked comes from the operator and not from setChecked, so load can reset the buttons
        // without starting a conversion.
        connect(option, &QRadioButton::clicked, this, [this, i] {
            gType = i;
            ProcessImage();
            PaintPreviews();
        });
    }
    optGraySelect[0]->setChecked(true);
    chkNegative = new QCheckBox(QStringLiteral("Negative"), Frame1);
    chkNegative->setObjectName(QStringLiteral("chkNegative"));
    place(chkNegative, 120, 1500, 1275, 255);
    connect(chkNegative, &QCheckBox::clicked, this, [this](bool on) {
        bNegative = on;
        ProcessImage();
        PaintPreviews();
    });
    cmdImport = new QPushButton(QStringLiteral("&Import"), Frame1);
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    place(cmdImport, 5940, 1200, 795, 555);
    connect(cmdImport, &QPushButton::clicked, this, &frmImportRaster::cmdImport_Click);
    // The least size is a minimum the window manager knows of, so the first layout is the
    // real one: a resize asked for from inside resizeEvent is not granted by every manager.
    setMinimumSize(tw(7000), tw(6000));
    resize(tw(7000), tw(6000));
    if (parent)
        move(parent->geometry().center() - rect().center());
}

int frmImportRaster::tw(int twips) const
{
    return qRound(twips * logicalDpiX() / 1440.0);
}

void frmImportRaster::load()
{
    bNegative = false;
    gType = 0;
    optGraySelect[0]->setChecked(true);
    chkNegative->setChecked(false);
    setWindowTitle(QStringLiteral("Import Raster - ") + modMain::FileNamePart(sFile));
    // Both failure returns below come before m_in is set. In a fresh dialog it then stays null,
    // and the import button answers with "No image".
    const Result<PictureFile::Picture> picture = PictureFile::load(sFile);
    if (!picture) {
        m_prompts.show(QStringLiteral("Error loading image: ") + picture.error());
        return;
    }
    const QImage image = picture->image;
    if (image.width() > GrayBitmap::MaxWidth || image.height() > GrayBitmap::MaxHeight) {
        m_prompts.show(QStringLiteral("Error loading image: Overflow"));
        return;
    }
    m_in = image;
    ProcessImage();
    PaintPreviews();
}

void frmImportRaster::ProcessImage()
{
    // Emptied first, so that a failed conversion leaves a blank preview and not the one of the
    // former method.
    m_out = QImage();
    if (m_in.isNull())
        return;
    const Result<QByteArray> bmp = GrayBitmap::Write(m_in, GreyMethod(gType), bNegative);
    Temp::ensure();
    const Status written = bmp ? WriteWholeFile(GrayBitmap::path(), *bmp) : Status::failure(bmp.error());
    if (!written) {
        m_prompts.show(QStringLiteral("Error loading image: ") + written.error());
        return;
    }
    // The preview shows the file as written, read back as any image.
    m_out = PictureFile::load(GrayBitmap::path()).valueOr({}).image;
}

void frmImportRaster::PaintPreviews()
{
    auto *in = static_cast<PreviewBox *>(picInput);
    auto *out = static_cast<PreviewBox *>(picOutput);
    in->image = m_in;
    out->image = m_out;
    // The boxes still repaint here, so a null image clears them; past this point no divisor is
    // zero.
    if (m_in.isNull() || picInput->width() <= 0 || picInput->height() <= 0) {
        in->update();
        out->update();
        return;
    }
    // One image pixel a unit in both boxes, the whole image in view, the same scale for both.
    const double sw = m_in.width(), sh = m_in.height();
    const double bw = picInput->width(), bh = picInput->height();
    // The scale is the span of image units across a box. A 200 by 100 image in a 400 by 400 box
    // has ratios 2 and 4, so the width decides: scaleH becomes 200 * 400 / 400 = 200 and the
    // target 400 by 200. An image of 100 by 200 takes the other branch: scaleW becomes 200 and the
    // target 200 by 400.
    double scaleW = sw, scaleH = sh;
    if (bw / sw >= bh / sh)
        scaleW = sh * bw / bh;
    else
        scaleH = sw * bh / bw;
    // picOutput takes picInput's scale over its own size.
    in->target = QRectF(0, 0, sw * bw / scaleW, sh * bh / scaleH);
    out->target = QRectF(0, 0, sw * picOutput->width() / scaleW, sh * picOutput->height() / scaleH);
    in->update();
    out->update();
}

// The frame is placed first because the previews take their height from its top and the button its
// place from its width. At 96 dpi and the least size, 467 by 400 pixels, the frame's top is 400 -
// 125 - 3 = 272 and the previews are 272 - 7 - 8 = 257 high.
void frmImportRaster::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int w = std::max(width(), tw(7000)), h = std::max(height(), tw(6000));
    const int m50 = tw(50), m100 = tw(100);
    Frame1->setGeometry(m50, h - Frame1->height() - m50, w - m100, Frame1->height());
    const int top = picInput->y();
    const int previewHeight = std::max(1, Frame1->y() - m100 - top);
    picInput->setGeometry(m50, top, (w - m100) / 2, previewHeight);
    picOutput->setGeometry(w / 2, picOutput->y(), (w - m100) / 2, std::max(1, Frame1->y() - m100 - picOutput->y()));
    cmdImport->move(Frame1->width() - cmdImport->width() - tw(120), cmdImport->y());
    PaintPreviews();
}

void frmImportRaster::cmdImport_Click()
{
    // Override cursors stack, so this one needs a restore of its own on the failing path and on
    // the other.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Result<QByteArray> bmp = m_in.isNull() ? Result<QByteArray>::failure(QStringLiteral("No image"))
                                                 : GrayBitmap::Write(m_in, GreyMethod(gType), bNegative);
    if (!bmp) {
        QApplication::restoreOverrideCursor();
        m_prompts.show(QStringLiteral("Import Raster Error: ") + bmp.error());
        return;
    }
    // The name prompt shows the normal pointer, the converter's run the hourglass.
    QApplication::restoreOverrideCursor();
    // Sets and restores the hourglass as a pair around the run itself, and passes the runner's
    // code through unchanged.
    const ProgramRunner waiting = [this](const QString &program, const QStringList &arguments) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const int code = m_run(program, arguments);
        QApplication::restoreOverrideCursor();
        return code;
    };
    const auto result = RasterConversion::Import(m_prompts, waiting, sFile, *bmp);
    // A result other than Imported leaves the window open with its settings, ready for another
    // try.
    if (result == RasterConversion::ImportResult::Imported)
        accept();
}
