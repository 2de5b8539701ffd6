#pragma once

#include "core/prompts.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Prompts for tests: records everything shown and hands out prepared answers in order.
// With no prepared answer, a message box gets its first button (Ok/Yes/Retry/Abort),
// an input box and a dialog get Cancel. Installed while the object lives.
class ScriptedPrompts : public Prompts
{
public:
    struct Shown
    {
        QString kind; // "message", "input", "open", "save", "openMany", "folder", "colour"
        QString text; // message text, prompt, or dialog title
        QString title;
        Buttons buttons = Buttons::Ok;
        FileRequest request {};
        QString defaultText {}; // an input box's default answer
        std::optional<Answer> defaultButton {}; // what Enter answers (none: the first button)
        std::optional<Answer> escapeButton {}; // what Esc answers (none: the box's own choice)
    };

    ScriptedPrompts() { Prompts::install(this); }
    ~ScriptedPrompts() override { Prompts::install(nullptr); }

    // Prepared answers, taken in order by their own kind of prompt.
    void answer(Answer a) { m_answers.enqueue({ Key::None, a }); }
    // The next message box is answered as Enter answers it: its default button.
    void pressEnter() { m_answers.enqueue({ Key::Enter, {} }); }
    // The next message box is answered as Escape answers it: its escape button (none: the box
    // cannot be left with Escape, and the test fails).
    void pressEscape() { m_answers.enqueue({ Key::Escape, {} }); }
    void typeText(std::optional<QString> text) { m_inputs.enqueue(text); }
    void chooseFile(const QString &path) { m_files.enqueue(QStringList { path }); }
    void chooseFiles(const QStringList &paths) { m_files.enqueue(paths); }
    void chooseColour(std::optional<QColor> c) { m_colours.enqueue(c); }

    const QList<Shown> &shown() const { return m_shown; }
    // Texts of every message box, in order.
    QStringList messages() const;
    QString lastMessage() const;
    void clear() { m_shown.clear(); }
    // Drops the answers and files prepared and not yet taken.
    void forgetPrepared()
    {
        m_answers.clear();
        m_inputs.clear();
        m_files.clear();
        m_colours.clear();
    }

    // Runs while a message box is shown, before it is answered: an operator who takes a while
    // to read it (a test moves the fake clock on here).
    std::function<void(const QString &text)> whileShown;

    Answer message(const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
        const QString &title = {}, std::optional<Answer> defaultButton = {},
        std::optional<Answer> escapeButton = {}) override;
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString openFile(const FileRequest &request) override;
    QString saveFile(const FileRequest &request) override;
    QStringList openFiles(const FileRequest &request) override;
    QString folder(const FileRequest &request) override;
    std::optional<QColor> colour(const QColor &initial, const QString &title) override;

private:
    QStringList nextFiles(const QString &kind, const FileRequest &request);

    QList<Shown> m_shown;
    enum class Key { None, Enter, Escape };
    struct Prepared
    {
        Key key;
        Answer answer;
    };
    QQueue<Prepared> m_answers;
    QQueue<std::optional<QString>> m_inputs;
    QQueue<QStringList> m_files;
    QQueue<std::optional<QColor>> m_colours;
};
