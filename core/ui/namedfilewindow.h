#pragma once

#include "core/namedfileeditor.h"
#include "core/ui/commandguard.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class Shell;

// The window shell of every named-file editor: "Name" with the sorted list of files, the
// editor's own fields in body(), and Upload, Download, Save As, Save and Exit. Choosing a file
// loads it; choosing another file, an Upload and closing the window ask the save question
// first (Cancel keeps everything); the transfer buttons are disabled while a transfer runs,
// and a close asked for then waits for its end. A window adds its fields, shows the document in
// showContent() and writes every edit into the document, which marks itself changed.
class NamedFileWindow : public QWidget
{
    Q_OBJECT
public:
    NamedFileWindow(
        Shell &shell, const NamedFileKind &kind, std::unique_ptr<Document> document, QWidget *parent = nullptr);
    ~NamedFileWindow() override;

    NamedFileEditor &editor() { return m_editor; }
    Document &document() { return *m_document; }
    Shell &shell() { return m_shell; }

    // Opens on a file of the installation folder, as the text-job editor does; a name that is
    // not listed leaves "<NEW>".
    void openOn(const QString &name);

    QLabel *Label1;
    QComboBox *cmbFile;
    QPushButton *cmdUpload;
    QPushButton *cmdDownload;
    QPushButton *cmdSaveAs;
    QPushButton *cmdSave;
    QPushButton *cmdCancel;

protected:
    // Runs the opening steps; the window's constructor calls it once its fields exist.
    void start();
    // Where the window puts its fields, between the list and the buttons.
    QVBoxLayout *body() const { return m_body; }
    // The document's content into the fields.
    virtual void showContent() = 0;
    bool filling() const { return m_filling > 0; }
    // Shows the list, its selection and the content again.
    void showAll();
    // Shows the list and its selection again, the fields as they are.
    void showList();

    // The Upload button's step; the fill editor fetches through the main window's Upload.
    virtual void upload() { m_editor.UploadConfigFiles(); }
    // Runs first on Save, Save As and Download, before any dialog or question: false stops the
    // step, after the window has said which field holds what its file cannot and given that
    // field the focus. By default every field may be written.
    virtual bool fieldsMayBeWritten() { return true; }

    void closeEvent(QCloseEvent *event) override;

    Shell &m_shell;
    CommandGuard m_guard { this };

private:
    void run(const std::function<void()> &step);

    std::unique_ptr<Document> m_document;
    NamedFileEditor m_editor;
    QVBoxLayout *m_body;
    int m_filling = 0;
};
