// The tool-path optimiser on large jobs. Goal: 30,000 paths reordered in under 0.5 s, with
// output identical to the plain nearest-next scan (the tests compare the two on random jobs;
// here the plain scan is timed beside the fast one on the smaller sizes).
//
//   cmake -S . -B build -DTORVANE_BENCH=ON && cmake --build build --target bench_optimizer
//   build/bench/bench_optimizer
#include "gcode/optimizer.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

QByteArray n3(double v)
{
    return QByteArray::number(v, 'f', 3);
}

// Separate strokes scattered over a 300 x 200 field, each its own rapid move and feed.
QByteArray scattered(int paths, int tools)
{
    QRandomGenerator rng(30000);
    QByteArray job = "G90\r\n";
    for (int k = 0; k < paths; ++k) {
        if (tools > 1 && k % (paths / tools) == 0)
            job += "M06T" + QByteArray::number(1 + (k / (paths / tools)) % tools) + "\r\n";
        const double x = rng.bounded(300.0), y = rng.bounded(200.0);
        job += "G00X" + n3(x) + "Y" + n3(y) + "\r\nG01X" + n3(x + rng.bounded(2.0)) + "Y" + n3(y + rng.bounded(2.0))
            + "\r\n";
    }
    return job;
}

// Polylines whose pieces share their ends (outlines of letters, hatching), so that linking
// finds every join.
QByteArray chained(int paths)
{
    QRandomGenerator rng(424242);
    QByteArray job = "G90\r\n";
    int k = 0;
    while (k < paths) {
        double x = rng.bounded(300.0), y = rng.bounded(200.0);
        job += "G00X" + n3(x) + "Y" + n3(y) + "\r\n";
        const int run = 5 + rng.bounded(30);
        for (int i = 0; i < run && k < paths; ++i, ++k) {
            x += rng.bounded(2.0) - 1;
            y += rng.bounded(2.0) - 1;
            job += "G01X" + n3(x) + "Y" + n3(y) + "\r\n";
        }
    }
    return job;
}

QByteArray circles(int count)
{
    QRandomGenerator rng(10000);
    QByteArray job = "G90\r\n";
    for (int k = 0; k < count; ++k) {
        const double cx = rng.bounded(300.0), cy = rng.bounded(200.0), r = 0.2 + rng.bounded(1.0);
        job += "G00X" + n3(cx + r) + "Y" + n3(cy) + "\r\nG02X" + n3(cx + r) + "Y" + n3(cy) + "I" + n3(cx) + "J" + n3(cy)
            + "\r\n";
    }
    return job;
}

void run(benchmark::State &state, const QByteArray &job, bool endpoints, bool plain)
{
    Optimizer::Options o;
    o.useEndpoints = endpoints;
    o.plainScan = plain;
    for (auto _ : state) {
        const Result<Optimizer::Outcome> out = Optimizer::optimize(job, o);
        if (!out)
            state.SkipWithError(out.error().toStdString().c_str());
        benchmark::DoNotOptimize(out);
    }
    state.counters["paths"] = double(Optimizer::optimize(job, o)->segments);
}

void BM_Scattered(benchmark::State &s)
{
    run(s, scattered(int(s.range(0)), 1), s.range(1) != 0, false);
}
void BM_Chained(benchmark::State &s)
{
    run(s, chained(int(s.range(0))), s.range(1) != 0, false);
}
void BM_SixteenTools(benchmark::State &s)
{
    run(s, scattered(int(s.range(0)), 16), s.range(1) != 0, false);
}
void BM_Circles(benchmark::State &s)
{
    run(s, circles(int(s.range(0))), false, false);
}
void BM_PlainScan(benchmark::State &s)
{
    run(s, scattered(int(s.range(0)), 1), false, true);
}

} // namespace

BENCHMARK(BM_Scattered)->Args({ 30000, 0 })->Args({ 30000, 1 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chained)->Args({ 30000, 0 })->Args({ 30000, 1 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixteenTools)->Args({ 30000, 0 })->Args({ 30000, 1 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Circles)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainScan)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
