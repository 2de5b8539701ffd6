#include "core/prompts.h"

namespace {

// Answers every question as if the operator had cancelled; used only before the
// program has installed its own implementation (command-line tools, early start-up).
class SilentPrompts : public Prompts
{
public:
    Answer message(const QString &, Buttons buttons, Icon, const QString &) override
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

Prompts *g_installed = nullptr;

} // namespace

Prompts &Prompts::current()
{
    static SilentPrompts silent;
    return g_installed ? *g_installed : silent;
}

void Prompts::install(Prompts *prompts)
{
    g_installed = prompts;
}
