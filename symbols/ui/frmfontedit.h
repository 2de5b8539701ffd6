#pragma once

#include "symbols/fonteditor.h"

#include <QDialog>
#include <QImage>

class FontCellView;
class Prompts;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QScrollBar;
class QSlider;

// The stroke-font editor: a character drawn with the mouse over a grid, reference lines, a
// background picture and a traced screen font; the font opened, started new and saved under a
// name of the operator's choosing. The opener calls load() and shows the window.
class frmFontEdit : public QDialog
{
    Q_OBJECT
public:
    explicit frmFontEdit(Prompts &prompts, QWidget *parent = nullptr);

    // The window's loading: the colours read, a new font started, character 65 drawn.
    void load();
    // Draws the current character.
    void loadFontChar();
    // Opens a font file, as Open does after its dialog.
    void openFont(const QString &path);
    // Before the font is replaced or the window closes: "Do you want to save this font?" with
    // Yes (the Save As dialog), No and Cancel when characters were changed; true to go on.
    bool mayDiscard();
    // Escape and the close box: refused when the operator keeps the edits.
    void reject() override;

    FontEditor &editor() { return m_editor; }

    FontCellView *pic;
    QGroupBox *fraEdit;
    QLineEdit *txtJob;
    QScrollBar *HScroll1;
    QLineEdit *txtChar;
    QPushButton *cmdPrev;
    QPushButton *cmdNext;
    QLabel *lblSegments;
    QPushButton *cmdOpen;
    QPushButton *cmdSaveAs;
    QPushButton *cmdClear;
    QList<QPushButton *> picColor;
    QLineEdit *txtRefw;
    QLineEdit *txtRefH;
    QCheckBox *chkGrid;
    QLineEdit *txtGridW;
    QLineEdit *txtGridH;
    QLineEdit *txtSpacing;
    QCheckBox *chkDrawText;
    QComboBox *cmbFont;
    QCheckBox *chkItalic;
    QLineEdit *txtFontSize;
    QLineEdit *txtFontWidth;
    QSlider *Slider1;
    QLineEdit *txtFontPosition;
    QPushButton *cmdUp;
    QPushButton *cmdDown;
    QLabel *lblError;
    QCheckBox *chkImage;
    QCheckBox *chkArc;
    QLineEdit *txtFilename;
    QPushButton *cmdSelect;
    QLineEdit *txtX;
    QLineEdit *txtY;
    QLineEdit *txtWidth;
    QLineEdit *txtHeight;
    QScrollBar *scrollContrast;
    QLabel *lblImageError;
    QLabel *lblPosition;

    // The strict number of a box: a text that is not a number gives 0.
    static float GetValue(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The Save As dialog and the save; false when cancelled or not saved.
    bool saveAs();
    // Page Down, Page Up and (in the editor) Escape; false for other keys.
    bool handleKey(int key);
    int tw(int twips) const;
    FontCellScale scale() const;
    void pressed(QPointF at, Qt::KeyboardModifiers keys);
    void moved(QPointF at);
    void chooseColour(int index);
    void showSwatches();
    void reloadAndDraw();
    void underlay(QPainter &painter, const FontCellScale &scale);
    void drawPicture(QPainter &painter, const FontCellScale &scale);
    void drawGlyph(QPainter &painter, const FontCellScale &scale);

    Prompts &m_prompts;
    FontEditor m_editor;
    QString m_pictureKey;
    QString m_pictureError;
    QImage m_picture;
    QImage m_prepared;
    int m_preparedLevel = -1;
    QImage m_scaled;
    QRectF m_scaledTarget;
    bool m_loaded = false;
};
