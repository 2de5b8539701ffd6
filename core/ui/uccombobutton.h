#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// The job picker laid over a grid cell: the job's name on a highlighted caption and a drop-down
// button; either opens the open-file dialog for a G-code job with the preview pane.
class ucComboButton : public QWidget
{
    Q_OBJECT
public:
    explicit ucComboButton(QWidget *parent = nullptr);

    // Opens the job dialog; a chosen job becomes the caption and raises Click.
    void Popup();

    // The caption: the job's name, without folder or extension and upper-cased when the control
    // set it itself; the host may set any text.
    QString text() const;
    void setText(const QString &text);
    // The host copies its grid's font into the caption.
    void setCaptionFont(const QFont &font);
    void setFontSize(int pointSize);

signals:
    // The operator chose a job; read text().
    void Click();
    // Every key pressed while the control has the focus; set keyCode to 0 to swallow it.
    void KeyDown(int &keyCode, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_text;
    QToolButton *m_combo;
};
