#pragma once

#include "core/ui/namedfilewindow.h"
#include "gcode/importpasses.h"
#include "process/pointdocuments.h"
#include "process/pointpath.h"

#include <QImage>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

// The picture of a custom point list: draws the list, and passes clicks on in list units.
class PointPicture : public QWidget
{
public:
    explicit PointPicture(QWidget *parent = nullptr);
    // Draws points; the result carries the labels beside the picture.
    PointPaths::DrawResult redraw(const QStringList &points, const PointPaths::DrawOptions &options);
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

// "Fixture": the fields of the chosen fixture type or, for Custom, the point list with the
// clone generator and the manual path, on the named-file shell.
class frmFixture : public NamedFileWindow
{
    Q_OBJECT
public:
    explicit frmFixture(Shell &shell, QWidget *parent = nullptr);

    FixtureRecord &fixture() { return doc().record(); }
    bool manualPath() const { return m_manual; }
    // The generator's boxes taken as they stand; an error is shown and nothing changes.
    void generate(const PointPaths::GridBoxes &boxes);

    QRadioButton *optType[5];
    QLineEdit *txtRows, *txtCols, *txtRowDist, *txtColDist, *txtDiameter, *txtRotaryLength, *txtSides, *txtFlat,
        *txtOffsetX, *txtOffsetY, *txtIndexLength, *txtSkipPos, *txtStartCommand, *txtEndCommand, *txtStartPosition,
        *txtEndPosition;
    QRadioButton *optRotaryX, *optRotaryY;
    QCheckBox *chkTemplate, *chkShowPath;
    QGroupBox *fraClone, *fraRotary, *fraIndex, *fraSkip, *fraCommands;
    PointPicture *pic;
    QLabel *lblCustom, *labPos;
    // Replaces the points by those of a drawing file; shows why when it cannot.
    void importFrom(const QString &path, const ImportSettings &settings);

    QPushButton *cmdImport, *cmdGenerate, *cmdManualPath, *cmdUndo, *cmdCancelPath;

protected:
    void showContent() override;

private:
    FixtureDocument &doc() { return static_cast<FixtureDocument &>(document()); }
    void collect();
    void typeLayout();
    void drawfixture();
    void ManualPathMode(bool enable);
    void applyPathBeforeSave();
    int type() const;

    PointPaths::ManualPath m_path;
    bool m_manual = false;
    int m_selected = 0;
    int m_lineWidth = 2;
};
