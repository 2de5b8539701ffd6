// Opens one of the font and raster windows by itself, to look at it or to try it out:
//   FontWindows view FONT.fnt     the font viewer
//   FontWindows edit [FONT.fnt]   the font editor, with a new font or the one given
//   FontWindows raster IMAGE      the raster import of an image
// Optional after the window's arguments: CODE, the character to show first (65 when absent),
// and for edit "+grid-off" to untick the grid and "+pos=P" to move the traced glyph.

#include "core/ui/qtprompts.h"
#include "symbols/ui/frmfontedit.h"
#include "symbols/ui/frmfontview.h"
#include "symbols/ui/frmimportraster.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QtPrompts prompts;
    Prompts::install(&prompts);
    const QString what = args.value(0);
    if (what == QLatin1String("view") && args.size() >= 2) {
        frmFontView viewer(prompts);
        viewer.filename = args.at(1);
        viewer.load();
        for (int i = 65; i < args.value(2, QStringLiteral("65")).toInt(); ++i)
            viewer.cmdNext->click();
        return viewer.exec();
    }
    if (what == QLatin1String("edit")) {
        frmFontEdit editor(prompts);
        editor.load();
        if (args.size() >= 2)
            editor.openFont(args.at(1));
        for (int i = 65; i < args.value(2, QStringLiteral("65")).toInt(); ++i)
            editor.cmdNext->click();
        if (args.contains(QLatin1String("+grid-off")))
            editor.chkGrid->click();
        for (const QString &a : args)
            if (a.startsWith(QLatin1String("+pos=")))
                editor.txtFontPosition->setText(a.mid(5));
        editor.setWindowState(Qt::WindowMaximized);
        return editor.exec();
    }
    if (what == QLatin1String("raster") && args.size() >= 2) {
        frmImportRaster window(prompts, defaultProgramRunner());
        window.sFile = args.at(1);
        window.load();
        return window.exec();
    }
    std::fputs("usage: FontWindows view FONT | edit [FONT] | raster IMAGE\n", stderr);
    return 1;
}
