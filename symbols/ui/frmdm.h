#pragma once

#include "core/ui/commandguard.h"
#include "symbols/datamatrixdocument.h"
#include "symbols/programrunner.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class Shell;
class SpanHighlighter;
class SymbolPicture;

// The Data Matrix editor "Edit Data Matrix": one .DM file's input text, the data it expands to,
// the symbol the generator makes of it, and the ISO/IEC 15434 check of that data. Saves,
// downloads to the controller and fetches from it.
class frmDM : public QWidget
{
    Q_OBJECT
public:
    explicit frmDM(Shell &shell, ProgramRunner run = defaultProgramRunner(), QWidget *parent = nullptr);
    ~frmDM() override;

    // The window's load: the check box from Validate15434, the defaults, the size list, the
    // file at path when there is one ("" for a new symbol), and the symbol.
    void Form_Load(const QString &path = {});
    // The file edited; "" while the symbol has no file (also after its load or a write to it
    // failed, so that a save asks where).
    QString fileName() const;
    // Puts path ("" for a new symbol) into the window as if it had just been opened on it.
    // Edits are asked about first; false when the operator kept them (nothing changed).
    bool openFile(const QString &path);
    // Edits not saved since the last load or save.
    bool changed() const { return m_document.changed(); }
    // Before the shown symbol is replaced or closed: the save question with Yes, No and
    // Cancel; true to go on.
    bool mayDiscard();

    // Expands the input, runs the generator and draws the symbol; false, after telling the
    // operator why, when no symbol was made. quietWhenEmpty: a generator that refuses empty
    // data says nothing.
    bool UpdateDM(bool quietWhenEmpty = false);
    // The file at path (a new symbol for "") into the window, as its file; a failure is shown.
    void LoadDmFile(const QString &path);
    void CheckIso15434();

    // The input text as the file keeps it (line breaks as typed or as loaded).
    QString inputText() const { return m_input; }
    // Replaces the input text, as typing it would.
    void setInputText(const QString &text);
    // The expanded data the symbol encodes.
    QString data() const { return m_data; }
    // Whether the data box marks the character at a position of its text as refused.
    bool dataMarkedAt(int position) const;
    // The module rows of the symbol drawn; empty when there is none.
    QStringList moduleRows() const { return m_rows; }
    const SymbolPicture &picture() const { return *picDraw; }

    QLabel *Label1;
    QTextEdit *txtInput;
    QLabel *Label5;
    QTextEdit *txtDM;
    QLabel *Label2;
    QComboBox *cmbDensity;
    QCheckBox *chkReverse;
    QLabel *Label3;
    QLineEdit *txtSpacing;
    QLabel *Label4;
    QLineEdit *txtDelay;
    QPushButton *cmdUpdate;
    QPushButton *cmdcopy;
    QPushButton *cmdUpload;
    QPushButton *cmdDownload;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;
    SymbolPicture *picDraw;
    QCheckBox *chk15434;
    QGroupBox *Frame1;
    QTextEdit *txtValidate;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int px(double twips) const;
    QRect place(int left, int top, int width, int height) const;
    void setCaption();
    void applyResizeRule();
    void inputEdited();
    // The data from the input: variable texts and escapes expanded (m_data, m_refusedEscape).
    void expand();
    void showData();
    void copyImage();
    void save();
    void download();
    void upload();
    void reset();
    // The document's fields into the window.
    void showContent();
    // Draws, names (when new) and writes the file; false when any of it failed.
    bool saveHere();
    void edited();
    DataMatrixFile::Contents contents() const;
    void setBusy(bool busy);

    Shell &m_shell;
    ProgramRunner m_run;
    bool m_loading = false;
    bool m_settingInput = false;
    bool m_colouring = false;
    DataMatrixDocument m_document;
    QString m_input;
    QString m_data;
    // Where in m_data the escape the controller cannot take stands (its four characters as
    // typed), or -1.
    int m_refusedEscape = -1;
    QStringList m_rows;
    SpanHighlighter *m_inputColours;
    SpanHighlighter *m_dataColours;
    // The data box shows CR LF as one line break and other control codes as their pictures;
    // the data position of each character it shows.
    QList<int> m_dataIndex;
    // The transfers let events run: a close waits for them.
    CommandGuard m_guard { this };
};
