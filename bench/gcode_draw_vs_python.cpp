// Reading and drawing a 1,000,000-line job at 1200 x 900 beside a plain Python loop that reads
// the same file and splits its lines, both timed in this run (taking turns, best of five each). The fitted
// drawing reads the file once (the measuring walk records, the drawing replays); the banded
// canvas paints while the replay goes on.
// Goal: the drawing within 2 times the Python loop; the memory the drawing adds within 2 times
// the file's size.
//
//   cmake -S . -B build -DTORVANE_BENCH=ON && cmake --build build --target bench_gcode_draw
//   build/bench/bench_gcode_draw [LINES]
#include "bench/jobgenerator.h"
#include "core/processmemory.h"
#include "core/ui/bandedimagecanvas.h"
#include "core/ui/imagecanvas.h"
#include "gcode/canvasplotsink.h"
#include "gcode/plotrecording.h"
#include "gcode/toolviewdrawing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

long statusKb(const char *key)
{
    std::ifstream in("/proc/self/status");
    std::string word;
    while (in >> word) {
        if (word == key) {
            long kb = 0;
            in >> kb;
            return kb;
        }
    }
    return 0;
}

// Processor seconds this process has used, on every thread.
double cpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A canvas that takes every stroke and paints nothing: the cost of the walk and the sink alone.
class DiscardingCanvas : public NullCanvas
{
public:
    void line(QPointF, QPointF) override { ++strokes; }
    void polyline(const QPointF *, int count) override { vertices += count; }
    qint64 strokes = 0;
    qint64 vertices = 0;
};

double pythonSeconds(const QString &path)
{
    // The plainest reading: every line of the file, split into its fields.
    const QString script = QStringLiteral("import sys\n"
                                          "n = 0\n"
                                          "with open(sys.argv[1], encoding='latin-1', newline='') as f:\n"
                                          "    for line in f:\n"
                                          "        n += len(line.split())\n"
                                          "print(n)\n");
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), script, path });
    p.waitForFinished(-1);
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    ProcessMemory::keepFreedBlocks(); // as Torvane starts
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BENCH.JOB"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(JobGenerator::scatterJob(lines));
    }
    const double fileMb = double(QFile(path).size()) / (1024.0 * 1024.0);

    double python = 1e9;

    PlotStyle style;
    style.drawColour = 0x000000;
    style.moveColour = 0x0000ff;
    style.background = 0xffffff;
    style.lineWidth = 2;
    QImage image(1200, 900, QImage::Format_RGB32);
    image.fill(Qt::white);
    double fitted = 1e9;
    double single = 1e9;
    double addedMb = 0;
    double fittedCpu = 1e9;
    // The Python loop and the drawing take turns, five times, so that both meet the same load on
    // the machine; the best of each counts.
    for (int i = 0; i < 5; ++i) {
        python = std::min(python, pythonSeconds(path));
        resetPeak();
        const long before = statusKb("VmRSS:");
        QElapsedTimer t;
        t.start();
        const double cpu = cpuSeconds();
        ToolViewDrawing drawing(style);
        {
            BandedImageCanvas canvas(image);
            drawing.drawFitted(path, canvas, QSizeF(image.size()));
        }
        fitted = std::min(fitted, t.nsecsElapsed() / 1e9);
        fittedCpu = std::min(fittedCpu, cpuSeconds() - cpu);
        addedMb = std::max(addedMb, double(statusKb("VmHWM:") - before) / 1024.0);
        t.restart();
        {
            BandedImageCanvas canvas(image);
            drawing.draw(path, canvas, QSizeF(image.size()));
        }
        single = std::min(single, t.nsecsElapsed() / 1e9);
    }
    if (argc > 2)
        image.save(QString::fromLocal8Bit(argv[2]));
    // The same drawing painted on one thread (the plain image canvas), for comparison; the
    // pixels must be the same.
    double oneThread = 1e9;
    double oneThreadCpu = 1e9;
    bool samePixels = true;
    {
        QImage plain(image.size(), image.format());
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer t;
            t.start();
            const double cpu = cpuSeconds();
            ToolViewDrawing drawing(style);
            {
                ImageCanvas canvas(plain);
                drawing.drawFitted(path, canvas, QSizeF(plain.size()));
            }
            oneThread = std::min(oneThread, t.nsecsElapsed() / 1e9);
            oneThreadCpu = std::min(oneThreadCpu, cpuSeconds() - cpu);
        }
        samePixels = plain == image;
    }
    // The same with a one-pixel feed width (the setting LineWidth at 1).
    double thin = 1e9;
    {
        PlotStyle thinStyle = style;
        thinStyle.lineWidth = 1;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer t;
            t.start();
            ToolViewDrawing drawing(thinStyle);
            BandedImageCanvas canvas(image);
            drawing.drawFitted(path, canvas, QSizeF(image.size()));
            thin = std::min(thin, t.nsecsElapsed() / 1e9);
        }
    }
    double walk = 1e9;
    double recorded = 1e9;
    double sinkOnly = 1e9;
    double recordingMb = 0;
    qint64 vertices = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        ToolpathPlot plot(style);
        NullPlotSink none;
        plot.drawFile(path, none);
        walk = std::min(walk, t.nsecsElapsed() / 1e9);
        t.restart();
        {
            PlotRecording recording;
            ToolpathPlot recordingPlot(style);
            recordingPlot.drawFile(path, recording);
            recorded = std::min(recorded, t.nsecsElapsed() / 1e9);
            recordingMb = double(recording.bytes()) / (1024.0 * 1024.0);
        }
        t.restart();
        ToolViewDrawing drawing(style);
        DiscardingCanvas discard;
        drawing.drawFitted(path, discard, QSizeF(image.size()));
        sinkOnly = std::min(sinkOnly, t.nsecsElapsed() / 1e9);
        vertices = discard.vertices;
    }
    // The replay of the recording alone, into the sink with nothing painted: on the calling thread
    // as it was, and shared out among threads as the drawing does it.
    double replayOne = 1e9;
    double replayShared = 1e9;
    for (int i = 0; i < 3; ++i) {
        for (const bool shared : { false, true }) {
            PlotRecording recording;
            ToolpathPlot plot(style);
            plot.drawFile(path, recording);
            const PlotScale scale = PlotFit::toExtents(plot.extents(), QSizeF(image.size()));
            DiscardingCanvas discard;
            QElapsedTimer t;
            t.start();
            {
                CanvasPlotSink sink(discard, scale);
                if (shared)
                    sink.replay(recording);
                else
                    recording.replayInto(sink);
            }
            (shared ? replayShared : replayOne) = std::min(shared ? replayShared : replayOne, t.nsecsElapsed() / 1e9);
        }
    }
    std::printf("job: %d lines, %.1f MB\n", lines, fileMb);
    std::printf("python3 read and split (anchor):      %7.3f s\n", python);
    std::printf("one drawing at the fit (viewer redraw): %7.3f s  ratio %.2f\n", single, single / python);
    std::printf("measure + fit + draw (viewer, jobtool): %7.3f s  ratio %.2f   goal <= 2\n", fitted, fitted / python);
    std::printf("the same painted on one thread:          %7.3f s  ratio %.2f   %s pixels\n", oneThread,
        oneThread / python, samePixels ? "the same" : "OTHER");
    std::printf("  processor time: %.3f s on every thread (%d threads) against %.3f s on one\n", fittedCpu,
        QThread::idealThreadCount(), oneThreadCpu);
    std::printf("the same with a feed width of 1 pixel:  %7.3f s  ratio %.2f\n", thin, thin / python);
    std::printf("  of which: the walk alone %.3f s, recording what it draws %.3f s (%.1f MB kept);\n"
                "  the one read + fit + replay into the sink, nothing painted %.3f s (%lld vertices reach the "
                "canvas);\n  the rest is painting that the reading could not hide\n",
        walk, recorded, recordingMb, sinkOnly, (long long)vertices);
    std::printf(
        "  the replay alone, nothing painted: %.3f s on one thread, %.3f s shared out\n", replayOne, replayShared);
    std::printf("memory added while drawing: %.1f MB = %.2f x the file   goal <= 2\n", addedMb, addedMb / fileMb);
    return 0;
}
