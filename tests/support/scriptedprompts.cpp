/*
 * Stands in for the operator: each prompt is first added to the record and then answered from the
 * queue for its kind, or with a fixed fallback when that queue is empty. The four single and
 * multiple file dialogs share one queue, so their answers must be prepared in the order the
 * dialogs appear.
 */
#include "support/scriptedprompts.h"

#include <gtest/gtest.h>

QStringList ScriptedPrompts::messages() const
{
    QStringList out;
    for (const Shown &s : m_shown)
        if (s.kind == QLatin1String("message"))
            out << s.text;
    return out;
}

QString ScriptedPrompts::lastMessage() const
{
    const QStringList all = messages();
    return all.isEmpty() ? QString() : all.last();
}

Prompts::Answer ScriptedPrompts::message(const QString &text, Buttons buttons, Icon, const QString &title,
    std::optional<Answer> defaultButton, std::optional<Answer> escapeButton)
{
    // Recorded before whileShown runs, so the hook finds this box in shown(). The queue is looked
    // at only afterwards, so the hook can still prepare this box's answer.
    m_shown.append({ QStringLiteral("message"), text, title, buttons, {}, {}, defaultButton, escapeButton });
    if (whileShown)
        whileShown(text);
    if (!m_answers.isEmpty()) {
        const Prepared p = m_answers.dequeue();
        switch (p.key) {
        case Key::None:
            return p.answer;
        case Key::Enter:
            return defaultButton.value_or(firstButton(buttons));
        case Key::Escape:
            // The expectation fails the test but does not stop it, so the first button is still
            // returned.
            EXPECT_TRUE(escapeButton.has_value())
                << "Escape leaves no box without an escape button: " << text.toStdString();
            return escapeButton.value_or(firstButton(buttons));
        }
    }
    return firstButton(buttons);
}

std::optional<QString> ScriptedPrompts::input(const QString &prompt, const QString &title, const QString &defaultText)
{
    m_shown.append({ QStringLiteral("input"), prompt, title, Buttons::OkCancel, {}, defaultText });
    // An empty optional means Cancel, whether it was queued or nothing was prepared.
    return m_inputs.isEmpty() ? std::nullopt : m_inputs.dequeue();
}

QStringList ScriptedPrompts::nextFiles(const QString &kind, const FileRequest &request)
{
    m_shown.append({ kind, request.title, request.title, Buttons::OkCancel, request });
    return m_files.isEmpty() ? QStringList() : m_files.dequeue();
}

QString ScriptedPrompts::openFile(const FileRequest &request)
{
    const QStringList f = nextFiles(QStringLiteral("open"), request);
    // value(0) gives an empty string for an empty list, so a cancelled dialog returns no path.
    return f.value(0);
}

QString ScriptedPrompts::saveFile(const FileRequest &request)
{
    const QStringList f = nextFiles(QStringLiteral("save"), request);
    return f.value(0);
}

QStringList ScriptedPrompts::openFiles(const FileRequest &request)
{
    return nextFiles(QStringLiteral("openMany"), request);
}

QString ScriptedPrompts::folder(const FileRequest &request)
{
    const QStringList f = nextFiles(QStringLiteral("folder"), request);
    return f.value(0);
}

std::optional<QColor> ScriptedPrompts::colour(const QColor &, const QString &title)
{
    m_shown.append({ QStringLiteral("colour"), title, title, Buttons::OkCancel, {} });
    return m_colours.isEmpty() ? std::nullopt : m_colours.dequeue();
}
