#pragma once

#include "core/installfolder.h"
#include "support/qtprinters.h"
#include "support/recordingcanvas.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"
#include "support/testpaths.h"
#include "textjob/jobpreview.h"
#include "textjob/textjob.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <ostream>

// Drawing calls print as their text when a comparison fails.
// A preview over a fresh installation folder: 6 by 4 job units on a 600 by 400 canvas, so one
// job unit is 100 pixels. Gemlar and Fenwold are the built stand-ins, run through a counter.
struct PreviewHarness
{
    TempHome home;
    ScriptedPrompts prompts;
    CachedGcodeReader gcode;
    int runs = 0;
    QStringList commands;
    std::function<void()> duringRun;
    ProgramRunner run = [this](const QString &program, const QStringList &args) {
        ++runs;
        commands << QFileInfo(program).fileName() + ' ' + args.join(' ');
        if (duringRun)
            duringRun();
        return defaultProgramRunner()(program, args);
    };
    SymbolCache symbols { run };
    JobPreview preview { prompts, gcode, symbols, run };
    TextJob job;
    QSizeF pixels { 600, 400 };

    PreviewHarness()
    {
        for (const char *tool : { "Gemlar", "Fenwold" })
            QFile::copy(QDir(TestPaths::install()).filePath(tool), home.file(tool));
        setting("EditorWidth", "6");
        setting("EditorHeight", "4");
        v.toolPath = false;
        v.gridLines = false;
        v.referenceMarks = false;
        v.fixture = false;
        preview.setJob(&job);
    }

    void setting(const QString &key, const QString &value)
    {
        QByteArray ini = home.exists("Torvane.ini") ? home.read("Torvane.ini") : QByteArray("[Settings]\r\n");
        ini += (key + '=' + value).toLatin1() + "\r\n";
        home.write("Torvane.ini", ini);
    }

    // The view switches of the next redraw; all off at first.
    PreviewView v;

    // The job's lines, none of them selected (an empty selection would stand for line 0).
    void lines(const QStringList &l)
    {
        job.setLines(l);
        job.selection().ToggleLineSelection(9999, false);
    }

    // A job line of the given type and columns (the rest at their defaults).
    static QString line(const JobObject &o) { return FormatJobLine(o, QStringLiteral("0.000")).value(); }

    QStringList draw()
    {
        RecordingCanvas canvas;
        preview.setView(v);
        preview.RedrawJobPreview(canvas, pixels);
        return canvas.calls;
    }

    // Only the calls that begin with prefix ("line", "pen", ...).
    static QStringList only(const QStringList &calls, const QString &prefix)
    {
        QStringList out;
        for (const QString &c : calls)
            if (c.startsWith(prefix))
                out << c;
        return out;
    }
};
