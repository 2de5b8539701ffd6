// Orlidex: decodes up to four Data Matrix symbols in an image file for the main program, which
// starts it with the image path and the result path and reads the result file once it has ended.
#include "decoder/decodeimage.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    // No window: image reading needs only the plugin paths that the core application sets up.
    QCoreApplication app(argc, argv);
    const std::optional<DecoderPaths> paths = DecoderCommandLine::parse(app.arguments().mid(1));
    if (!paths) {
        // Run by hand, the program says how it is meant to be called.
        fputs("Usage: Orlidex IMAGE OUTPUT\n"
              "       Orlidex \"IMAGE\" \"OUTPUT\"   (one argument, each path in double quotes)\n"
              "Decodes up to four Data Matrix symbols in IMAGE and writes their corners and\n"
              "contents to OUTPUT.\n",
            stderr);
        return 2;
    }
    QString why;
    if (DecodeImage(*paths, &why) > 0)
        return 0;
    fprintf(stderr, "Orlidex: %s\n", qPrintable(why));
    return 1;
}
