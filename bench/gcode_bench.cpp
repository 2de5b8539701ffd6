// The walk of large G-code jobs beside only reading their lines (the floor). Goal: a job of
// 1,000,000 lines read and drawn onto a 1200 x 900 image within 3 times the floor, and the
// memory used meanwhile within 3 times the file's size.
//
//   cmake -S . -B build -DTORVANE_BENCH=ON && cmake --build build --target bench_gcode
//   build/bench/bench_gcode --benchmark_counters_tabular=true
#include "bench/jobgenerator.h"
#include "core/processmemory.h"
#include "core/ui/imagecanvas.h"
#include "gcode/canvasplotsink.h"
#include "gcode/jobfile.h"
#include "gcode/toolpathplot.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <string>

namespace {

const QString &jobFile(int lines)
{
    static QTemporaryDir dir;
    static std::map<int, QString> files;
    auto it = files.find(lines);
    if (it == files.end()) {
        const QString path = dir.filePath(QStringLiteral("BENCH%1.JOB").arg(lines));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(JobGenerator::strokeJob(lines));
        f.close();
        it = files.emplace(lines, path).first;
    }
    return it->second;
}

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

// The peak of the process's resident memory is set back to what it holds now.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void report(benchmark::State &state, long rssBefore, qint64 fileBytes)
{
    const double peakMb = double(statusKb("VmHWM:") - rssBefore) / 1024.0;
    state.counters["file_MB"] = double(fileBytes) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = peakMb;
    state.counters["lines/s"]
        = benchmark::Counter(double(state.range(0)) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The floor: the file's lines, as the viewer's reader hands them out, and nothing else.
void BM_ReadLinesOnly(benchmark::State &state)
{
    const QString &path = jobFile(int(state.range(0)));
    resetPeak();
    const long before = statusKb("VmRSS:");
    for (auto _ : state) {
        JobFile::LineReader reader(path);
        reader.open();
        QByteArrayView line;
        qint64 count = 0;
        while (reader.next(line))
            count += line.size();
        benchmark::DoNotOptimize(count);
    }
    report(state, before, QFile(path).size());
}

// The same lines read the plainest way, with QFile::readLine.
void BM_ReadLinesQFile(benchmark::State &state)
{
    const QString &path = jobFile(int(state.range(0)));
    resetPeak();
    const long before = statusKb("VmRSS:");
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        qint64 count = 0;
        while (!f.atEnd())
            count += f.readLine().size();
        benchmark::DoNotOptimize(count);
    }
    report(state, before, QFile(path).size());
}

void BM_WalkIntoRecordingSink(benchmark::State &state)
{
    const QString &path = jobFile(int(state.range(0)));
    resetPeak();
    const long before = statusKb("VmRSS:");
    for (auto _ : state) {
        ToolpathPlot plot;
        RecordingPlotSink sink;
        const Status s = plot.drawFile(path, sink);
        benchmark::DoNotOptimize(sink.items.size());
        if (!s)
            state.SkipWithError(qPrintable(s.error()));
    }
    report(state, before, QFile(path).size());
}

// The walk alone: every line read, every vertex worked out, nothing kept.
void BM_WalkMeasureOnly(benchmark::State &state)
{
    const QString &path = jobFile(int(state.range(0)));
    resetPeak();
    const long before = statusKb("VmRSS:");
    for (auto _ : state) {
        ToolpathPlot plot;
        NullPlotSink none;
        const Status s = plot.drawFile(path, none);
        benchmark::DoNotOptimize(plot.extents());
        if (!s)
            state.SkipWithError(qPrintable(s.error()));
    }
    report(state, before, QFile(path).size());
}

// The tool viewer's drawing of the file onto a 1200 x 900 image with the feed width given
// (the setting LineWidth, 2 unless changed).
void walkOntoImage(benchmark::State &state, int lineWidth)
{
    const QString &path = jobFile(int(state.range(0)));
    PlotStyle style;
    style.lineWidth = lineWidth;
    // The fit comes from a measuring walk the window has made before; it is not timed here.
    ToolpathPlot measure(style);
    NullPlotSink none;
    measure.drawFile(path, none);
    const PlotScale scale = PlotFit::toExtents(measure.extents(), QSizeF(1200, 900));
    QImage image(1200, 900, QImage::Format_RGB32);
    resetPeak();
    const long before = statusKb("VmRSS:");
    for (auto _ : state) {
        ToolpathPlot plot(style);
        ImageCanvas canvas(image);
        CanvasPlotSink sink(canvas, scale);
        sink.clear(0xffffff);
        const Status s = plot.drawFile(path, sink);
        if (!s)
            state.SkipWithError(qPrintable(s.error()));
    }
    report(state, before, QFile(path).size());
}

void BM_WalkOntoImage1200x900(benchmark::State &state)
{
    walkOntoImage(state, 2);
}

void BM_WalkOntoImage1200x900Width1(benchmark::State &state)
{
    walkOntoImage(state, 1);
}

} // namespace

BENCHMARK(BM_ReadLinesOnly)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLinesQFile)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkIntoRecordingSink)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkMeasureOnly)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkOntoImage1200x900)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkOntoImage1200x900Width1)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    ProcessMemory::keepFreedBlocks(); // as Torvane starts
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
