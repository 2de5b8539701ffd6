#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

class QObject;

// Every message box, question, input box and standard dialog goes through here.
// The program installs the Qt implementation; tests install a scripted one that
// records what was shown and gives prepared answers. No logic class shows a dialog itself.
class Prompts
{
public:
    // The button sets of a message box.
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
    enum class Icon { None, Information, Question, Warning, Critical };
    enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

    // What a file or folder dialog is asked for.
    struct FileRequest
    {
        QString title;
        // Filters as "Description|pattern;pattern|Description|pattern".
        QString filter;
        int filterIndex = 1;
        QString folder; // initial folder
        QString fileName; // initial file name
        QObject *owner = nullptr;
        QString defaultExt; // added to a typed name that has no extension ("job")
        bool preview = false; // offer the job preview pane in the dialog
        bool startInPreview = false; // with the pane switched on when the dialog opens
    };

    virtual ~Prompts() = default;

    // defaultButton is what Enter answers, escapeButton what Esc and the close box answer; without
    // them the box's first button is the default. A question that deletes, overwrites, sends over
    // the controller's copy or serves again names its safe answer (No or Cancel) for both.
    virtual Answer message(const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
        const QString &title = {}, std::optional<Answer> defaultButton = {}, std::optional<Answer> escapeButton = {})
        = 0;
    // The typed text, or nullopt on Cancel.
    virtual std::optional<QString> input(
        const QString &prompt, const QString &title = {}, const QString &defaultText = {})
        = 0;
    // A path, or "" on Cancel.
    virtual QString openFile(const FileRequest &request) = 0;
    virtual QString saveFile(const FileRequest &request) = 0;
    // Paths, or an empty list on Cancel.
    virtual QStringList openFiles(const FileRequest &request) = 0;
    virtual QString folder(const FileRequest &request) = 0;
    // A colour, or nullopt on Cancel (black is a colour like any other).
    virtual std::optional<QColor> colour(const QColor &initial, const QString &title = {}) = 0;

    // The answer of a box's first button (Ok, Yes, Retry or Abort).
    static Answer firstButton(Buttons buttons);

    // Shorthand for a plain message box with OK.
    void show(const QString &text, const QString &title = {}) { message(text, Buttons::Ok, Icon::None, title); }

    // The implementation in use; there is always one (a silent one until the program installs its own).
    static Prompts &current();
    // Installs an implementation (nullptr restores the silent one); the caller keeps ownership.
    static void install(Prompts *prompts);

    // The window whose command runs, declared for as long as the command runs (commands may
    // nest): boxes and dialogs without an owner of their own belong to the innermost one still
    // alive, whichever window is active then. Right after a dialog closed, a window manager
    // may not have activated the window under it yet, and a box given to the main window
    // would raise it over the window that asked.
    class Asking
    {
    public:
        explicit Asking(QObject *window);
        ~Asking();
        Asking(const Asking &) = delete;
        Asking &operator=(const Asking &) = delete;

    private:
        QObject *m_window;
    };
    // The innermost declared window still alive, or nullptr.
    static QObject *askingWindow();
    // Declares window until the matching endAsking (Asking does both).
    static void beginAsking(QObject *window);
    static void endAsking(QObject *window);
};

// Answers every question as if the operator had cancelled, and shows nothing: for programs
// without windows and for the time before a program has installed its own prompts.
class SilentPrompts : public Prompts
{
public:
    Answer message(
        const QString &, Buttons buttons, Icon, const QString &, std::optional<Answer>, std::optional<Answer>) override
    {
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return std::nullopt; }
    QString openFile(const FileRequest &) override { return {}; }
    QString saveFile(const FileRequest &) override { return {}; }
    QStringList openFiles(const FileRequest &) override { return {}; }
    QString folder(const FileRequest &) override { return {}; }
    std::optional<QColor> colour(const QColor &, const QString &) override { return std::nullopt; }
};
