#pragma once

#include "gcode/strokefont.h"

#include <QDialog>

class FontCellView;
class Prompts;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

// The font viewer: one character of a stroke font at a time, codes 1 to 255. It only reads.
// The opener sets filename, calls load() and shows the window.
class frmFontView : public QDialog
{
    Q_OBJECT
public:
    explicit frmFontView(Prompts &prompts, QWidget *parent = nullptr);

    QString filename;

    // Starts at character 65 and shows the file.
    void load();
    void ShowFontFile(const QString &path);
    void loadFontChar(int code);

    int currentCode() const { return m_code; }
    const StrokeFont &font() const { return m_font; }

    QLineEdit *txtJob;
    QScrollBar *HScroll1;
    QLineEdit *txtChar;
    QPushButton *cmdPrev;
    QPushButton *cmdNext;
    QLabel *lblSegments;
    FontCellView *pic;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Page Down, Page Up and (in the editor) Escape; false for other keys.
    bool handleKey(int key);
    int tw(int twips) const;
    void step(int by);

    Prompts &m_prompts;
    StrokeFont m_font;
    int m_code = 65;
};
