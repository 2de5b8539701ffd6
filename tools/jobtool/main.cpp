// jobtool: the G-code and text-job work without windows, on the same code as the windows.
//   jobtool render JOB.TJB OUT.png [WIDTHxHEIGHT]

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

int renderTextJob(const QStringList &args);

namespace {

int usage()
{
    std::fputs("usage: jobtool render JOB.TJB OUT.png [WIDTHxHEIGHT]\n", stderr);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Text and pictures need the GUI library, but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString verb = args.first();
    if (verb == QLatin1String("render"))
        return renderTextJob(args.mid(1));
    return usage();
}
