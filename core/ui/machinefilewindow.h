#pragma once

#include "core/machinefileeditor.h"
#include "core/ui/commandguard.h"
#include "core/ui/saveguard.h"

#include <QWidget>

#include <memory>

class QBoxLayout;
class QPushButton;
class Shell;

// The window shell of every machine-file editor: the editor's own fields in body() and the
// buttons Upload, Download, Open and Save (as the kind names them, and only those it has) and
// Exit. The caption follows where the content came from; the transfer buttons are disabled
// while a transfer runs. A window shows the document in showContent() and puts its fields
// back into the document in takeContent() before anything is written. With the document
// changed, Exit, the close box, the main window's exit, Upload and Open ask the save question
// first: Yes saves as the Save button does (a table kept in its own copy is saved elsewhere
// before a fetch replaces that copy), Cancel keeps the window and the edits.
class MachineFileWindow : public QWidget
{
    Q_OBJECT
public:
    MachineFileWindow(
        Shell &shell, const MachineFileKind &kind, std::unique_ptr<Document> document, QWidget *parent = nullptr);
    ~MachineFileWindow() override;

    MachineFileEditor &editor() { return m_editor; }
    Document &document() { return *m_document; }

    QPushButton *cmdUpload;
    QPushButton *cmdDownload;
    QPushButton *cmdLoad = nullptr; // the kind's Open, when it has one
    QPushButton *cmdSaveAs;
    QPushButton *cmdCancel;

    // Runs the opening steps (the fetch where the kind says so), once the fields exist.
    void start();

protected:
    QBoxLayout *body() const { return m_body; }
    // The buttons' layout, for windows that add their own beside them.
    QBoxLayout *buttons() const { return m_buttons; }
    virtual void showContent() = 0;
    // A failure (a value the file cannot hold) is shown and nothing is written.
    virtual Status takeContent() { return {}; }
    bool filling() const { return m_filling > 0; }
    void showAll();
    // Runs before an Upload or Open replaces the shown content: false keeps it (the save
    // question was cancelled, or its save failed).
    bool mayReplaceContent();

    Shell &m_shell;
    // The transfers let events run: a close waits for them.
    CommandGuard m_guard { this };

private:
    void run(const std::function<Status()> &step, bool writes);

    bool saveForQuestion();

    std::unique_ptr<Document> m_document;
    MachineFileEditor m_editor;
    SaveGuard *m_saveGuard;
    bool m_replacing = false;
    QBoxLayout *m_body;
    QBoxLayout *m_buttons;
    int m_filling = 0;
};
