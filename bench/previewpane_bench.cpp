// The file dialog's preview pane showing a 1.9 MB G-code job, as a drawing and as its text, beside
// a small job (the anchor, measured in the same run). Goal: the big job shown within 0.3 s, the
// window thread free to answer the operator meanwhile (its longest busy stretch is printed), and
// a newer selection answered without waiting for an older one.
// Usage: bench_previewpane [ROUNDS]   (a plain program: each step waits on the window's events)

#include "core/processmemory.h"
#include "core/ui/ccommondialog.h"
#include "gcode/ui/frmpreview.h"
#include "gcode/ui/jobtextview.h"
#include "gcode/ui/plotview.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A serpentine fill of about the size asked for, as pattern jobs look.
QByteArray serpentine(qsizetype bytes)
{
    QByteArray out = "G90\r\n";
    for (int row = 0; out.size() < bytes; ++row) {
        const double y = 0.01 * row;
        out += "G00X0Y" + QByteArray::number(y, 'f', 4) + "\r\n";
        for (int k = 1; k <= 200 && out.size() < bytes; ++k)
            out += "G01X" + QByteArray::number(0.01 * (row % 2 ? 200 - k : k), 'f', 4) + "Y"
                + QByteArray::number(y + 0.005 * (k % 2), 'f', 4) + "\r\n";
    }
    return out;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

struct Shown
{
    double ms = 0; // from the selection until the pane shows the job
    double busy = 0; // the window thread's longest stretch without answering its events
};

// Asks the pane for path and runs the window's events until it shows it. A timer that should tick
// every millisecond measures how long the window thread went without answering.
Shown show(frmPreview &pane, const QString &path)
{
    bool shown = false;
    const QMetaObject::Connection done = QObject::connect(&pane, &frmPreview::previewShown, [&] { shown = true; });
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    });
    clock.start();
    ticker.start();
    pane.PreviewFile(path);
    longest = std::max(longest, clock.nsecsElapsed() - lastTick);
    lastTick = clock.nsecsElapsed();
    while (!shown)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // The pane on the screen: its paint included.
    pane.fraPreview->repaint();
    const qint64 end = clock.nsecsElapsed();
    longest = std::max(longest, end - lastTick);
    QObject::disconnect(done);
    return { double(end) / 1e6, double(longest) / 1e6 };
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    ProcessMemory::keepFreedBlocks(); // as Torvane starts
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTemporaryDir dir;
    qputenv("TORVANE_HOME", dir.path().toLocal8Bit());
    const QString big = dir.filePath("BIG.JOB");
    const QString small = dir.filePath("SMALL.JOB");
    writeFile(big, serpentine(1900 * 1000));
    writeFile(small, serpentine(20 * 1000));

    cCommonDialog cD;
    frmPreview pane(cD);
    pane.bPreview = true;
    pane.chkPreview->setChecked(true);
    pane.fraPreview->setFixedSize(500, 460);
    pane.fraPreview->show();

    std::printf("1.9 MB job (%lld bytes) beside a small one (%lld bytes), %d rounds each, the median\n",
        qlonglong(QFile(big).size()), qlonglong(QFile(small).size()), rounds);
    for (const bool graphic : { true, false }) {
        (graphic ? pane.optGraphic : pane.optGCode)->setChecked(true);
        pane.picPreview->setVisible(graphic);
        pane.txtGCode->setVisible(!graphic);
        const char *mode = graphic ? "Graphic" : "G-Code";
        for (const QString &path : { small, big }) {
            std::vector<double> ms;
            std::vector<double> busy;
            for (int r = 0; r < rounds; ++r) {
                show(pane, QString());
                const Shown s = show(pane, path);
                ms.push_back(s.ms);
                busy.push_back(s.busy);
            }
            const bool isBig = path == big;
            std::printf("%-8s %-10s shown in %7.1f ms (%s)  window thread busy at most %6.1f ms\n", mode,
                isBig ? "1.9 MB job" : "small job", median(ms), isBig ? "goal <= 300 ms" : "anchor", median(busy));
        }
        // A newer selection while the big job is read: the small one is shown without waiting for it.
        std::vector<double> ms;
        for (int r = 0; r < rounds; ++r) {
            show(pane, QString());
            pane.PreviewFile(big);
            ms.push_back(show(pane, small).ms);
            if (pane.text().size() > 100 * 1000)
                std::printf("the older selection was shown over the newer one\n");
        }
        std::printf("%-8s small job picked while the big one reads: shown in %.1f ms\n", mode, median(ms));
    }
    return 0;
}
