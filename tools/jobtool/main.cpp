/*
 * Looks up the first command line argument in a table of verbs and runs that verb's function with
 * the remaining arguments; its return value becomes the exit code. The program is built in two
 * forms. With JOBTOOL_DRAWS it renders itself and picks the GUI or the core application object by
 * the kind of job; without it, render is passed on to the program jobtool-render before any
 * application object exists. The usage text is printed from the same table, so a verb added there
 * is found and listed alike.
 */
#include "verbs.h"

#include "core/installfolder.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#ifdef JOBTOOL_DRAWS
#include <QGuiApplication>
#else
#include <unistd.h>
#endif

namespace {

#ifdef JOBTOOL_DRAWS
// Both needsGui() and render() decide by this test, so the renderer that draws letters runs only
// where main() has made a QGuiApplication.
bool isTextJob(const QString &path)
{
    return path.endsWith(QLatin1String(".tjb"), Qt::CaseInsensitive);
}

int render(const QStringList &args, FILE *err)
{
    if (!args.isEmpty() && isTextJob(args.first()))
        return renderTextJob(args, err);
    return renderGcode(args, err);
}

// A text job's preview draws letters, which needs the GUI library (on the offscreen platform when no
// display is asked for); everything else runs on the core library alone.
bool needsGui(int argc, char **argv)
{
    // Reads argv directly because the answer decides which application object is made, and
    // QCoreApplication::arguments() needs that object first.
    return argc > 2 && QByteArray(argv[1]) == "render" && isTextJob(QString::fromLocal8Bit(argv[2]));
}
#else
// main() hands render to jobtool-render before it reads the verbs.
int render(const QStringList &, FILE *)
{
    // Gives the verb table an entry in this build too, so that usage() lists render.
    return 1;
}

// render runs in jobtool-render, the program beside this one that loads the drawing libraries,
// in this process's place and with its arguments. Returns only when it cannot be started.
int runRenderer(char **argv)
{
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    // The renderer is looked for in the folder of the running executable, not in the working
    // folder or on PATH.
    const std::string renderer = (self.parent_path() / "jobtool-render").string();
    // A successful execv() does not come back, so the lines below run only on failure: with the
    // reason in failed if the link could not be read, else in errno.
    if (!failed)
        ::execv(renderer.c_str(), argv);
    std::fprintf(stderr, "jobtool: %s could not be started (%s)\n", renderer.c_str(),
        failed ? failed.message().c_str() : std::strerror(errno));
    return 1;
}
#endif

struct Verb
{
    std::function<int(const QStringList &, FILE *)> run;
    const char *usage;
};

// The map keeps its keys sorted, so usage() lists generate, import, optimize, render, whatever the
// order here.
const std::map<QString, Verb> &verbs()
{
    static const std::map<QString, Verb> table {
        { QStringLiteral("render"),
            { render,
                "render JOB OUT.png [WIDTHxHEIGHT]  draw a G-code job as the tool viewer does, "
                "or a .TJB text job as the job editor's preview does" } },
        { QStringLiteral("optimize"),
            { optimizeJob,
                "optimize SOURCE TARGET [--endpoints] [--start X,Y]  reorder a G-code job's paths tool by tool "
                "and print the travel report" } },
        { QStringLiteral("import"),
            { importDrawing,
                "import DRAWING.plt|DRAWING.dxf TARGET.JOB [--steps N] [--mirror-x] [--mirror-y] [--mirror-x-text] "
                "[--mirror-y-text] [--layers-1-16] [--points]  Graphic > Import without windows" } },
        { QStringLiteral("generate"),
            { generatePattern,
                "generate fill|serp|lines|dots|radial [--VALUE N]... OUT.JOB  write a fill, serpentine, line, dot "
                "or radial pattern" } },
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
    std::unique_ptr<QCoreApplication> app;
#ifdef JOBTOOL_DRAWS
    if (needsGui(argc, argv)) {
        // A platform set by the user wins. The variable has to be set before QGuiApplication is
        // constructed, which reads it.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
#else
    if (argc > 1 && std::strcmp(argv[1], "render") == 0)
        return runRenderer(argv);
    app = std::make_unique<QCoreApplication>(argc, argv);
#endif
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
