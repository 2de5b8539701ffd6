/*
 * Draws a custom point list, imports one from a drawing and lets the user click a new path through
 * it. Derived windows supply drawfixture(), which the handlers here call after each change and
 * which can use drawPoints() to paint the list. PointPicture keeps the view it drew with, so that
 * clicks come back in list units. In manual mode clicks go to m_path and the document's list stays
 * untouched until applyManualPath runs, before a write; leaving the mode any other way discards
 * the path.
 */
#include "process/ui/pointlistwindow.h"

#include "core/installfolder.h"
#include "core/numbers.h"
#include "core/prompts.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "core/transfers.h"
#include "core/ui/imagecanvas.h"
#include "core/ui/shell.h"
#include "gcode/drawingimport.h"
#include "gcode/ui/frmimport.h"
#include "process/pointimport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

PointPicture::PointPicture(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(240, 180);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(p);
}

// Starts from a blank picture without a view, so a list that has no drawing area leaves nothing of
// the previous one behind.
PointPaths::DrawResult PointPicture::redraw(const QStringList &points, const PointPaths::DrawOptions &options)
{
    m_image = QImage();
    m_view.reset();
    PointPaths::DrawResult out;
    const auto area = PointPaths::drawArea(points, width(), height());
    if (area) {
        // The view pairs the area in list units with the size in pixels. The same one serves the
        // drawing and mousePressEvent, so a click maps back to the place where the point was
        // drawn.
        m_view = PointPaths::View { *area, double(width()), double(height()) };
        m_image = QImage(size(), QImage::Format_RGB32);
        ImageCanvas canvas(m_image);
        out = PointPaths::draw(canvas, points, *m_view, options);
    }
    update();
    return out;
}

void PointPicture::showPicture(const QImage &image)
{
    // An illustration has no list units; with the view gone, clicks on it report the far point
    // instead of a position from the last list.
    m_view.reset();
    m_image = image;
    update();
}

void PointPicture::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter(this).drawImage(0, 0, m_image);
}

void PointPicture::mousePressEvent(QMouseEvent *event)
{
    // Without points there is no area: the click lies nowhere near a point.
    const QPointF units = m_view ? m_view->toUnits(event->position()) : QPointF(1e9, 1e9);
    if (clicked)
        clicked(units);
}

void PointPicture::resizeEvent(QResizeEvent *)
{
    if (resized)
        resized();
}

QPushButton *PointListWindow::button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The document must also be a PointListSource, or the reference cast throws std::bad_cast. It is
// fetched through this->document() because the parameter of the same name has already been moved
// from.
PointListWindow::PointListWindow(Shell &shell, const NamedFileKind &kind, std::unique_ptr<Document> document,
    const QString &showPathCaption, QWidget *parent)
    : NamedFileWindow(shell, kind, std::move(document), parent)
    , m_list(&dynamic_cast<PointListSource &>(this->document()))
{
    // Read once per window, unlike the colors, which drawPoints reads for each drawing: a changed
    // line width shows in the next window opened.
    m_lineWidth = int(Numbers::leadingNumber(
        modMain::ReadSetting(SettingKeys::Settings, SettingKeys::LineWidth, SettingKeys::Default::LineWidth)));

    pic = new PointPicture(this);
    pic->setObjectName(QStringLiteral("pic"));
    lblCustom = new QLabel(this);
    lblCustom->setObjectName(QStringLiteral("lblCustom"));
    chkShowPath = new QCheckBox(showPathCaption, this);
    chkShowPath->setObjectName(QStringLiteral("chkShowPath"));
    cmdImport = button(this, "cmdImport", "&Import");
    cmdManualPath = button(this, "cmdManualPath", "&Manual Path");
    cmdUndo = button(this, "cmdUndo", "&Undo Path");
    cmdCancelPath = button(this, "cmdCancelPath", "&Cancel Path");
    // Choosing another file or importing would replace the points under a path that began with the
    // old ones.
    m_lockedInPath = { cmbFile, chkShowPath, cmdImport, cmdManualPath };

    connect(chkShowPath, &QCheckBox::clicked, this, [this] { drawfixture(); });
    pic->resized = [this] { drawfixture(); };
    pic->clicked = [this](QPointF at) {
        // Path clicks return before the picking below, so one click cannot both extend the path
        // and select a point. An accepted click also clears the selection.
        if (m_manual) {
            if (m_path.click(at)) {
                m_selected = -1;
                drawfixture();
            }
            return;
        }
        if (!m_picks)
            return;
        m_selected = PointPaths::pickNearest(points(), at);
        drawfixture();
    };
    connect(cmdImport, &QPushButton::clicked, this, [this] { askImport(); });
    connect(cmdManualPath, &QPushButton::clicked, this, [this] {
        ManualPathMode(true);
        m_list->pathStarted();
    });
    connect(cmdUndo, &QPushButton::clicked, this, [this] {
        if (m_path.undo())
            drawfixture();
    });
    connect(cmdCancelPath, &QPushButton::clicked, this, [this] { ManualPathMode(false); });
    // The hook turns an unfinished path into the list just before writing, so the file gets the
    // path as clicked so far.
    m_list->beforeWrite = [this] { applyManualPath(); };
    // Exit and Upload drop a path in progress; closing with the close box keeps it for the
    // save question.
    connect(cmdUpload, &QPushButton::pressed, this, [this] { ManualPathMode(false); });
    // A button emits pressed before clicked, so the path is already dropped when the clicked
    // handlers run and beforeWrite finds nothing to apply.
    connect(cmdCancel, &QPushButton::pressed, this, [this] { ManualPathMode(false); });
    // Hidden directly and not through ManualPathMode(false), which would call drawfixture(), still
    // pure virtual while this constructor runs.
    cmdUndo->setVisible(false);
    cmdCancelPath->setVisible(false);
}

void PointListWindow::askImport()
{
    Prompts::FileRequest request;
    request.title = QStringLiteral("Open File");
    request.folder = InstallFolder::path();
    request.filter = QStringLiteral("Import Files|*.plt;*.dxf|HPGL Files|*.plt|DXF Files|*.dxf|All Files|*.*");
    request.defaultExt = QStringLiteral("plt");
    request.owner = this;
    const QString path = m_shell.prompts().openFile(request);
    if (path.isEmpty())
        return;
    frmImport dialog(m_shell.prompts(), this);
    dialog.Label1->setText(QStringLiteral("Filename: ") + path);
    dialog.chkY->setChecked(true);
    // This box is hidden below, so the file type alone decides it: checked for DXF, unchecked for
    // the rest.
    dialog.chkYtext->setChecked(DrawingImport::typeOf(path) == QLatin1String("DXF"));
    for (QWidget *w : std::initializer_list<QWidget *> {
             dialog.optToolViewer, dialog.optEditor, dialog.chkXtext, dialog.chkYtext, dialog.chkImportAll })
        w->hide();
    dialog.exec();
    // Leaving the dialog without its OK flag keeps the present points.
    if (!dialog.bImportOk)
        return;
    importFrom(path, dialog.settings);
}

// A failed import leaves the list as it was. The wait screen is closed before any message, and
// what was dropped is reported whether or not the import succeeded.
void PointListWindow::importFrom(const QString &path, const ImportSettings &settings)
{
    m_shell.transferScreens().showWait(QStringLiteral("Importing ") + path + QStringLiteral("\r\n\r\nPlease Wait ..."));
    QStringList dropped;
    const auto imported = PointImport::importPoints(path, settings, &dropped);
    m_shell.transferScreens().closeWait();
    if (const QString left = DrawingImport::droppedMessage(dropped); !left.isEmpty())
        m_shell.prompts().show(left);
    if (!imported) {
        m_shell.prompts().show(imported.error());
        // These two errors explain themselves; any other is followed by a general "Import Failed".
        if (imported.error() != QLatin1String("Unknown File Format") && imported.error() != PointImport::NoPoints)
            m_shell.prompts().show(QStringLiteral("Import Failed"));
        return;
    }
    // Imported points are an edit to keep: closing asks before they are lost.
    m_list->setPoints(*imported);
    drawfixture();
}

QLineEdit *PointListWindow::box(QWidget *parent, const char *name, int maxLength)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    return b;
}

QHBoxLayout *PointListWindow::buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    for (QPushButton *b : buttons)
        row->addWidget(b);
    row->addStretch();
    return row;
}

PointPaths::DrawResult PointListWindow::drawPoints()
{
    PointPaths::DrawOptions o;
    o.showPath = chkShowPath->isChecked();
    o.pickCross = m_picks;
    // m_selected starts at 0, so a window that picks no points must pass -1 or its first point
    // would be marked.
    o.selected = m_picks ? m_selected : -1;
    o.lineWidth = m_lineWidth;
    o.colors = PointPaths::Colors::fromSettings();
    o.path = m_manual ? &m_path : nullptr;
    const PointPaths::DrawResult r = pic->redraw(points(), o);
    lblCustom->setText(r.countLabel);
    return r;
}

// Turning the mode on hands the current points to m_path; turning it off changes nothing in the
// list, which is what makes it a cancel. The flag is set before the redraw because drawPoints
// reads it. Calling it with false when the mode is already off just redraws.
void PointListWindow::ManualPathMode(bool enable)
{
    if (enable)
        m_path.begin(points());
    m_manual = enable;
    cmdUndo->setVisible(enable);
    cmdCancelPath->setVisible(enable);
    for (QWidget *w : std::as_const(m_lockedInPath))
        w->setEnabled(!enable);
    drawfixture();
}

void PointListWindow::applyManualPath()
{
    // Without a path in progress a write must leave the list alone.
    if (!m_manual)
        return;
    // The list is set first, so the redraw on leaving the mode already shows the new path.
    m_list->setPoints(m_path.apply(modMain::GetUnitsFormat()));
    ManualPathMode(false);
}
