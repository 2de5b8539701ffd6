// Runs one controller link operation from the command line, with the settings of the
// installation folder (TORVANE_HOME). What the link would show in a message box goes to
// standard error. Exit code 0 on success, 1 on failure, 2 on a wrong command line.
#include "core/modcomm.h"
#include "core/prompts.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

// Message boxes become lines on standard error; every other dialog is cancelled.
class PrintedPrompts : public SilentPrompts
{
public:
    // A question is answered as Enter would answer it.
    Answer message(const QString &text, Buttons buttons, Icon, const QString &title,
        std::optional<Answer> defaultButton, std::optional<Answer>) override
    {
        std::fprintf(
            stderr, "%s%s\n", title.isEmpty() ? "" : qPrintable(QStringLiteral("[%1] ").arg(title)), qPrintable(text));
        std::fflush(stderr);
        return defaultButton.value_or(firstButton(buttons));
    }
};

// A reply line as it can be read on a terminal: a control character (a NUL that would end the
// line for the C library, an escape that would move the cursor) as "\x" and its two digits.
QByteArray readable(const QString &line)
{
    QString out;
    for (const QChar c : line) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\x") + QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out.toLocal8Bit();
}

int usage()
{
    std::fprintf(stderr,
        "usage: linkctl upload \"<command>\" <path>\n"
        "       linkctl download \"<command>\" <path>\n"
        "       linkctl string \"<command>\"\n"
        "       linkctl binary \"<command>\" <path>\n"
        "       linkctl quiet \"<command>\" <path> [<seconds>]\n"
        "       linkctl runwait <job> [<seconds>]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("linkctl"));
    PrintedPrompts prompts;
    Prompts::install(&prompts);

    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString op = args.at(0);
    auto arg = [&](int i) { return i < args.size() ? args.at(i) : QString(); };
    auto seconds = [&](int i) { return i < args.size() ? args.at(i).toInt() : 0; };

    ControllerLink link;
    bool ok = false;
    if (op == QLatin1String("upload") && args.size() == 3) {
        ok = link.UploadFile(arg(1), arg(2));
    } else if (op == QLatin1String("download") && args.size() == 3) {
        ok = link.DownloadFile(arg(1), arg(2));
    } else if (op == QLatin1String("string") && args.size() == 2) {
        ok = link.DownloadString(arg(1));
    } else if (op == QLatin1String("binary") && args.size() == 3) {
        ok = link.DownloadBinaryFile(arg(1), arg(2));
    } else if (op == QLatin1String("quiet") && (args.size() == 3 || args.size() == 4)) {
        int timeout = seconds(3);
        ok = link.UploadFileQuiet(arg(1), arg(2), timeout);
    } else if (op == QLatin1String("runwait") && (args.size() == 2 || args.size() == 3)) {
        // An answer left from an earlier run must not be told as this one's.
        QFile::remove(ControllerLink::runReplyPath());
        ok = link.RunWait(arg(1), seconds(2));
        // The link reports failures to reach the controller; a reply other than "SUCCESS" is
        // the controller's own answer, told here.
        QStringList reply;
        if (!ok && modComm::ReadLinesToArray(ControllerLink::runReplyPath(), reply)) {
            const QByteArray answer = reply.isEmpty() ? QByteArray("(nothing)") : readable(reply.first());
            std::fprintf(stderr, "[runwait] The controller answered: %s\n", answer.constData());
        }
    } else {
        Prompts::install(nullptr);
        return usage();
    }
    Prompts::install(nullptr);
    return ok ? 0 : 1;
}
