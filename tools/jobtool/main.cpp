#include "verbs.h"

#include "core/installfolder.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>
#include <map>

namespace {

struct Verb
{
    std::function<int(const QStringList &, FILE *)> run;
    const char *usage;
};

const std::map<QString, Verb> &verbs()
{
    static const std::map<QString, Verb> table {
        { QStringLiteral("render"),
            { renderGcode, "render JOB.JOB OUT.png [WIDTHxHEIGHT]  draw a G-code job as the tool viewer does" } },
    };
    return table;
}

int usage(FILE *out)
{
    std::fprintf(out, "usage: jobtool VERB ARGUMENTS...\n");
    for (const auto &[name, verb] : verbs())
        std::fprintf(out, "  jobtool %s\n", verb.usage);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Torvane"));
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage(stderr);
    const auto it = verbs().find(args.first());
    if (it == verbs().end()) {
        std::fprintf(stderr, "jobtool: unknown verb \"%s\"\n", qPrintable(args.first()));
        return usage(stderr);
    }
    return it->second.run(args.mid(1), stderr);
}
