#pragma once

#include "core/ui/namedfilewindow.h"
#include "gcode/importpasses.h"
#include "process/pointdocuments.h"
#include "process/pointpath.h"

#include <QImage>

#include <functional>
#include <optional>

class QCheckBox;
class QHBoxLayout;
class QLineEdit;

// The picture of a custom point list: draws the list, and passes clicks on in list units.
class PointPicture : public QWidget
{
public:
    explicit PointPicture(QWidget *parent = nullptr);
    // Draws points; the result carries the labels beside the picture.
    PointPaths::DrawResult redraw(const QStringList &points, const PointPaths::DrawOptions &options);
    // Shows a picture of its own in place of points (the fixture types' illustrations).
    void showPicture(const QImage &image);
    // What the picture shows now; null when blank.
    const QImage &image() const { return m_image; }
    std::function<void(QPointF units)> clicked;
    // The drawing follows the picture's size.
    std::function<void()> resized;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *) override;

private:
    QImage m_image;
    std::optional<PointPaths::View> m_view;
};

// The named-file window of a kind that holds a custom point list (fixtures and pallets): the
// picture with "Show Path", Import from a drawing, and the manual path with Undo Path and
// Cancel Path. A path in progress goes into the list whenever the document is written, by the
// buttons or by the save question's Yes on closing, once the name is settled; Exit and Upload
// drop it. A window builds its own fields, lays these controls out where it wants them, and
// redraws through drawfixture().
class PointListWindow : public NamedFileWindow
{
    Q_OBJECT
public:
    PointListWindow(Shell &shell, const NamedFileKind &kind, std::unique_ptr<Document> document,
        const QString &showPathCaption, QWidget *parent = nullptr);

    bool manualPath() const { return m_manual; }
    const QStringList &points() const { return m_list->points(); }
    // Replaces the points by those of a drawing file; shows why when it cannot.
    void importFrom(const QString &path, const ImportSettings &settings);

    PointPicture *pic;
    QLabel *lblCustom;
    QCheckBox *chkShowPath;
    QPushButton *cmdImport, *cmdManualPath, *cmdUndo, *cmdCancelPath;

protected:
    // Redraws the picture when the window shows the point list.
    virtual void drawfixture() = 0;
    // The list into the picture and the point count beside it.
    PointPaths::DrawResult drawPoints();
    // A text box named for tests and scripts; maxLength 0 leaves Qt's limit.
    static QLineEdit *box(QWidget *parent, const char *name, int maxLength = 0);
    static QPushButton *button(QWidget *parent, const char *name, const char *caption);
    // The buttons in a row, left-aligned.
    static QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons);
    void ManualPathMode(bool enable);
    // Besides the list, the Import and Manual Path buttons and "Show Path": what the path mode
    // locks. Set once by the window's constructor.
    QList<QWidget *> m_lockedInPath;
    // The fixture picks a point with a click outside the path mode and crosses it; the pallet
    // picks none.
    bool m_picks = false;
    int m_selected = 0;

private:
    void applyManualPath();
    void askImport();

    PointListSource *m_list;
    PointPaths::ManualPath m_path;
    bool m_manual = false;
    int m_lineWidth = 2;
};
