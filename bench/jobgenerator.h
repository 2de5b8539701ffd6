#pragma once

// Made-up G-code jobs of a given number of lines for the drawing benchmarks, the same for every
// run (fixed seeds), as CR LF lines.

#include <QByteArray>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace JobGenerator {

// Builds a job line by line with the moves both kinds of job use.
class JobLines
{
public:
    JobLines(int lines, int bytesPerLine) { m_job.reserve(qsizetype(lines) * bytesPerLine); }

    void add(const QByteArray &line)
    {
        m_job += line;
        m_job += "\r\n";
        ++m_written;
    }
    void toolChange(int tool) { add("M06T" + QByteArray::number(tool)); }
    void rapid(double x, double y) { add("G00X" + n(x) + "Y" + n(y)); }
    void feed(double x, double y) { add("G01X" + n(x) + "Y" + n(y)); }
    void arc(bool clockwise, double x, double y, double cx, double cy)
    {
        add((clockwise ? "G02X" : "G03X") + n(x) + "Y" + n(y) + "I" + n(cx) + "J" + n(cy));
    }
    int written() const { return m_written; }
    QByteArray take() { return std::move(m_job); }

private:
    static QByteArray n(double v) { return QByteArray::number(v, 'f', 3); }
    QByteArray m_job;
    int m_written = 0;
};

// A job as the optimiser and the imports write them: runs of short feed moves (strokes of
// letters and fills), a tool-up move between runs, an arc now and then, tool changes and waits.
inline QByteArray strokeJob(int lines)
{
    JobLines job(lines, 22);
    QRandomGenerator rng(1214);
    double x = 1, y = 1;
    job.add("G90");
    while (job.written() < lines) {
        if (job.written() % 50000 == 1)
            job.toolChange(1 + (job.written() / 50000) % 16);
        x = 0.5 + rng.bounded(11.0);
        y = 0.5 + rng.bounded(8.0);
        job.rapid(x, y);
        const int run = 20 + rng.bounded(40);
        for (int i = 0; i < run && job.written() < lines; ++i) {
            if (i % 25 == 24) {
                // A quarter circle of 0.05 from the left of its centre, up or down.
                const double cx = x + 0.05, cy = y;
                const bool up = rng.bounded(2);
                x = cx;
                y = up ? cy - 0.05 : cy + 0.05;
                job.arc(up, x, y, cx, cy);
            } else if (i % 40 == 39) {
                job.add("W5");
            } else {
                x += rng.bounded(0.04) - 0.02;
                y += rng.bounded(0.04) - 0.02;
                job.feed(x, y);
            }
        }
    }
    return job.take();
}

// Short feed moves of 0.05 to 0.5 units in a 100 x 100 area, 8 % small arcs of radius 0.1 to 1,
// now and then a rapid move to somewhere else and, more rarely, a tool change; ends with "END".
inline QByteArray scatterJob(int lines)
{
    JobLines job(lines, 24);
    QRandomGenerator rng(4701);
    double x = 50;
    double y = 50;
    job.add("G90");
    for (int written = 1; written < lines - 1; ++written) {
        const double roll = rng.generateDouble();
        if (roll < 0.0005) {
            job.toolChange(1 + rng.bounded(8));
        } else if (roll < 0.005) {
            x = rng.bounded(100.0);
            y = rng.bounded(100.0);
            job.rapid(x, y);
        } else if (roll < 0.085) {
            const double r = 0.1 + rng.bounded(0.9);
            const double a0 = rng.bounded(2 * M_PI);
            const double cx = std::clamp(x - r * std::cos(a0), 1.0, 99.0);
            const double cy = std::clamp(y - r * std::sin(a0), 1.0, 99.0);
            const double a1 = a0 + (rng.bounded(2) ? 1 : -1) * rng.bounded(2 * M_PI);
            x = cx + r * std::cos(a1);
            y = cy + r * std::sin(a1);
            job.arc(a1 < a0, x, y, cx, cy);
        } else {
            const double a = rng.bounded(2 * M_PI);
            const double len = 0.05 + rng.bounded(0.45);
            x = std::clamp(x + len * std::cos(a), 0.0, 100.0);
            y = std::clamp(y + len * std::sin(a), 0.0, 100.0);
            job.feed(x, y);
        }
    }
    job.add("END");
    return job.take();
}

} // namespace JobGenerator
