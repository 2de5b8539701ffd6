#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// One indicator light of the remote diagnostics screen: a button green when on and in the
// screen's background colour when off, whose caption is its number, its direction and its
// label. The right mouse button edits the label in place (Enter keeps it, Escape drops it).
class ucLed : public QWidget
{
    Q_OBJECT
public:
    explicit ucLed(QWidget *parent = nullptr);

    // 1 input, 2 output, anything else no mark.
    int InOut() const { return m_inOut; }
    void setInOut(int inOut);
    bool value() const { return m_value; }
    void setValue(bool on);
    // Whether the caption carries the label; set true whenever the light is sized.
    bool HasLabel() const { return m_hasLabel; }
    void setHasLabel(bool hasLabel) { m_hasLabel = hasLabel; }
    int Number() const { return m_number; }
    void setNumber(int number);
    QString Label() const { return m_label; }
    // Stores the label without leading and trailing blanks; also makes HasLabel true.
    void setLabel(const QString &label);

    QString caption() const;
    bool editing() const;

    QPushButton *cmdLed;
    QLineEdit *Text1;

signals:
    void Click();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UpdateCaption();
    void startEdit();
    void endEdit(bool keep);

    int m_inOut = -1;
    bool m_value = false;
    bool m_valueSet = false;
    bool m_hasLabel = true;
    int m_number = 0;
    QString m_label;
};
