#pragma once

#include "core/ui/namedfilewindow.h"
#include "process/panelediting.h"
#include "process/processdocuments.h"

#include <QImage>

#include <functional>

class GridCellEditor;
class Canvas;
class QCheckBox;
class QLineEdit;
class QTableWidget;

// The profile picture: paints the window's profile and reports the mouse in the picture's
// scale (0 to 99 across).
class PanelPicture : public QWidget
{
    Q_OBJECT
public:
    explicit PanelPicture(QWidget *parent = nullptr);
    void draw(const PanelLevels &levels, bool mirror, int position);

signals:
    void hovered(double x);
    void clicked(double x);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    double scaleX(double px) const;
    QImage m_image;
    PanelLevels m_levels {};
    bool m_mirror = true;
    int m_position = -1;
    double m_lastX = 0;
};

// A small picture drawn through a Canvas at its current size whenever it is painted: the
// power bar and the generator's pictures.
class CanvasPicture : public QWidget
{
    Q_OBJECT
public:
    using Drawer = std::function<void(Canvas &, double width, double height)>;
    explicit CanvasPicture(Drawer drawer, QWidget *parent = nullptr);
    void setDrawer(Drawer drawer);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Drawer m_drawer;
};

// "Panel": a panel's size and speeds and its 100 power levels in a grid and a picture, with
// mirror mode, the level buttons, Paste Values and the generator, on the named-file shell.
// Each window keeps its own panel record, so two panel editors never share levels.
class frmPanel : public NamedFileWindow
{
    Q_OBJECT
public:
    explicit frmPanel(Shell &shell, QWidget *parent = nullptr);

    const PanelRecord &panel() { return doc().record(); }
    int iPosition = -1;

    // Rebuilds the grid (51 or 100 rows) from the levels and reselects the current row.
    void DrawGrid();
    // Pastes text as levels from the current row on, as Paste Values does with the clipboard.
    void pasteText(const QString &text);
    // The generator's step on the levels, then the grid rebuilt; what the step returns.
    Status generateLevels(const std::function<Status(PanelLevels &)> &generate);

    PanelPicture *pic;
    QCheckBox *chkMirror;
    QTableWidget *grid;
    GridCellEditor *cellEditor;
    QPushButton *cmdUp;
    QPushButton *cmdDown;
    QPushButton *cmdLeft;
    QPushButton *cmdRight;
    QPushButton *cmdPaste;
    QPushButton *cmdGenerate;
    QLineEdit *txtPosition;
    QLineEdit *txtPower;
    CanvasPicture *picPower;
    QList<QLineEdit *> numberBoxes; // Width, Height, Spacing, XLow, XHigh, XAccel, YLow, YHigh,
                                    // YAccel, Margin, Backlash (the record's order)

protected:
    void showContent() override;
    // The boxes and the level cells checked before anything is written: the first that holds
    // no number of its kind is named and gets the focus, its text selected.
    bool fieldsMayBeWritten() override;
    // After the save question, the main window's views follow what was saved.
    void closeEvent(QCloseEvent *event) override;

private:
    PanelDocument &doc() { return static_cast<PanelDocument &>(document()); }
    void selectRow(int row);
    void cellTyped(int row, const QString &text);
    void ShowPosition(int position);
    void DrawProfile();
    void levelButton(void (*step)(PanelLevels &));
};
