// The job editor on a job of 100,000 lines: opening it with text and drawing shown, clicking
// a line near the end (the caret move and the redraw it asks for), undoing one edit, and play
// at delay 0 over the whole job.
// Goals: the opening under 0.3 s, each other step under 0.5 s, play at 50,000 lines a second.
// Then every kind of edit an operator makes, each as keys and clicks sent to the window and
// timed until the window is idle again (processor time of every thread, and wall time), on the
// 100,000-line job beside the same edit on a 1,000-line job: goal 100 ms each.
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_graphicedit
#include "core/clock.h"
#include "core/modcomm.h"
#include "core/processmemory.h"
#include "core/prompts.h"
#include "core/transfers.h"
#include "core/ui/editorregistry.h"
#include "core/ui/shell.h"
#include "gcode/joblines.h"
#include "gcode/jobtext.h"
#include "gcode/segmentindex.h"
#include "gcode/toolpathplot.h"
#include "gcode/ui/frmgraphicedit.h"
#include "gcode/ui/jobtextview.h"

#include "core/ui/frmoffset.h"
#include "gcode/ui/plotview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <vector>

// Under valgrind --tool=callgrind --collect-atstart=no, only the edits are counted (instructions
// do not change with the machine's load); elsewhere the marks do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace {

class BenchShell : public Shell
{
public:
    ControllerLink &link() override { return m_link; }
    WaitWindow &waitWindow() override { return m_screens; }
    TransferScreens &transferScreens() override { return m_screens; }
    Prompts &prompts() override { return m_prompts; }
    Clock &clock() override { return Clock::current(); }
    void addChild(QWidget *) override { }
    QWidget *mainWidget() override { return nullptr; }
    bool bDeveloper() const override { return false; }
    void refreshViews() override { }
    EditorRegistry &editors() override { return m_registry; }

private:
    struct Screens : TransferScreens
    {
        void closeWait() override { }
        void showWait(const QString &) override { }
        QStringList pickControllerFiles(const Picker &) override { return {}; }
        bool openUrl(const QUrl &) override { return false; }
    };
    ControllerLink m_link;
    Screens m_screens;
    SilentPrompts m_prompts;
    EditorRegistry m_registry;
};

double ms(QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

QByteArray benchJob(int lines)
{
    QByteArray job;
    for (int i = 0; i < lines; ++i) {
        const int x = i % 500;
        const int y = i / 500;
        job += (i % 7 == 0 ? "G00X" : "G01X") + QByteArray::number(x * 0.01, 'f', 3) + "Y"
            + QByteArray::number(y * 0.01 + (i % 2) * 0.005, 'f', 3) + "\r\n";
    }
    return job;
}

// Processor time of every thread of the process (or of the calling thread alone), in ms.
double processorMs(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec t {};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct EditTime
{
    const char *kind;
    double processor;
    double wall;
    double painted; // the share of the picture the last drawing painted, in percent
    double windowThread; // the processor time of the window's thread alone
};

// Lets the window finish what an edit started: its events, and the drawing its timer asks for.
void settle(frmGraphicEdit &editor)
{
    for (int tick = 0; tick < 4; ++tick) {
        QApplication::processEvents();
        editor.drawTimer_Timer();
        QApplication::processEvents();
        if (!editor.redrawPending())
            break;
    }
}

// Each kind of edit on a job of that many lines, in the middle of the job, as the operator makes
// it: keys to the focused widget, clicks on the drawing.
std::vector<EditTime> editTimes(const QString &folder, int lines)
{
    const QString path = folder + QStringLiteral("/EDIT%1.JOB").arg(lines);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(benchJob(lines));
    file.close();
    static BenchShell shell;
    auto *editor = new frmGraphicEdit(shell);
    editor->open(path);
    editor->resize(1000, 700);
    editor->show();
    QTest::qWaitForWindowExposed(editor);
    editor->activateWindow();
    QTest::qWaitForWindowActive(editor);
    settle(*editor);
    const int middle = lines / 2;
    editor->txtJob->setFocus();
    editor->txtJob->setCaret(editor->txtJob->lines().start(middle) - 2);
    settle(*editor);

    std::vector<EditTime> times;
    // BENCH_EDIT: only the edits whose names start so (for profiling one of them alone).
    const QByteArray only = qgetenv("BENCH_EDIT");
    const auto timed = [&](const char *kind, const std::function<void()> &edit) {
        if (!only.isEmpty() && !QByteArray(kind).startsWith(only)) {
            times.push_back({ kind, 0, 0, 0, 0 });
            return;
        }
        QElapsedTimer wall;
        // BENCH_MARKS: each edit's span on the monotonic clock, to cut a profile (perf -k mono).
        const bool marks = qEnvironmentVariableIsSet("BENCH_MARKS");
        timespec from {};
        clock_gettime(CLOCK_MONOTONIC, &from);
        const double cpu = processorMs();
        const double ownCpu = processorMs(CLOCK_THREAD_CPUTIME_ID);
        wall.start();
        CALLGRIND_TOGGLE_COLLECT;
        edit();
        settle(*editor);
        CALLGRIND_TOGGLE_COLLECT;
        const double processor = processorMs() - cpu;
        const double elapsed = ms(wall);
        const double own = processorMs(CLOCK_THREAD_CPUTIME_ID) - ownCpu;
        if (marks) {
            timespec to {};
            clock_gettime(CLOCK_MONOTONIC, &to);
            std::fprintf(stderr, "mark %d %s|%ld.%09ld|%ld.%09ld\n", lines, kind, long(from.tv_sec), from.tv_nsec,
                long(to.tv_sec), to.tv_nsec);
        }
        double pixels = 0;
        for (const PixelArea &a : editor->picture()->shownAreas())
            pixels += double(a.bottom - a.top) * (a.right - a.left);
        const QSize size = editor->picture()->image().size();
        times.push_back({ kind, processor, elapsed, 100 * pixels / (double(size.width()) * size.height()), own });
    };
    // The focused widget, or the text the operator types into where the platform gives no focus.
    const auto focused
        = [&]() -> QWidget * { return QApplication::focusWidget() ? QApplication::focusWidget() : editor->txtJob; };
    const auto key
        = [&](int k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(focused(), Qt::Key(k), m); };
    timed("type a character", [&] { key(Qt::Key_5); });
    timed("Enter", [&] { key(Qt::Key_Return); });
    timed("type a line (G01X1Y1)", [&] {
        for (const char c : QByteArray("G01X1Y1"))
            QTest::keyClick(focused(), c);
    });
    timed("Enter after it", [&] { key(Qt::Key_Return); });
    timed("Delete", [&] {
        key(Qt::Key_Up);
        key(Qt::Key_Delete);
    });
    timed("Escape (undo)", [&] { key(Qt::Key_Escape); });
    timed("Ctrl+R (redo)", [&] { key(Qt::Key_R, Qt::ControlModifier); });
    timed("Offset 0.01, 0.01", [&] {
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<frmOffset *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->txtX->setText(QStringLiteral("0.01"));
            dialog->txtY->setText(QStringLiteral("0.01"));
            dialog->cmdOK->click();
        });
        editor->cmdOffsetFile_Click();
    });
    PlotView *pic = editor->picture();
    const QPoint spot(pic->width() / 2, pic->height() / 2);
    editor->optDraw->setChecked(true);
    timed("Draw-mode point", [&] { QTest::mouseClick(pic, Qt::LeftButton, Qt::NoModifier, spot); });
    editor->optSelect->setChecked(true);
    timed("drag in Select", [&] {
        QTest::mousePress(pic, Qt::LeftButton, Qt::NoModifier, spot);
        for (int k = 1; k <= 5; ++k)
            QTest::mouseMove(pic, spot + QPoint(4 * k, 3 * k));
        QTest::mouseRelease(pic, Qt::LeftButton, Qt::NoModifier, spot + QPoint(20, 15));
    });
    editor->txtJob->setFocus();
    timed("Escape (undo) again", [&] { key(Qt::Key_Escape); });
    delete editor;
    return times;
}

// The table of edits on the big job beside the same edits on the anchor job.
void printEditTimes(const QString &folder)
{
    const std::vector<EditTime> big = editTimes(folder, 100000);
    const std::vector<EditTime> small = editTimes(folder, 1000);
    std::printf("\nEach edit until the window is idle, processor / wall ms (goal 100 ms; anchor: 1,000 lines)\n");
    std::printf("%-24s %22s %22s        %-21s %s\n", "edit", "100,000 lines", "1,000 lines", "picture painted last",
        "window's thread alone (100,000)");
    for (size_t k = 0; k < big.size(); ++k) {
        const bool met = big[k].processor <= 100 && big[k].wall <= 100;
        std::printf("%-24s %9.1f / %9.1f  %9.1f / %9.1f  %-7s %5.1f%%                %9.1f\n", big[k].kind,
            big[k].processor, big[k].wall, small[k].processor, small[k].wall, met ? "met" : "NOT MET", big[k].painted,
            big[k].windowThread);
    }
}

} // namespace

int main(int argc, char **argv)
{
    ProcessMemory::keepFreedBlocks(); // as Torvane starts
    QApplication app(argc, argv);
    // --show JOB: the editor on that job, left open (for looking at the window).
    if (argc == 3 && QByteArray(argv[1]) == "--show") {
        static BenchShell shell;
        auto *editor = new frmGraphicEdit(shell);
        editor->open(QString::fromLocal8Bit(argv[2]));
        editor->show();
        return app.exec();
    }
    QTemporaryDir home;
    qputenv("TORVANE_HOME", home.path().toLocal8Bit());
    // BENCH_EDITS_ONLY: only the table of edits (for profiling them alone).
    if (qEnvironmentVariableIsSet("BENCH_EDITS_ONLY")) {
        printEditTimes(home.path());
        return 0;
    }
    const QString path = home.filePath(QStringLiteral("BIG.JOB"));
    const QByteArray job = benchJob(100000);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(job);
    file.close();

    BenchShell shell;
    QElapsedTimer t;
    t.start();
    auto *editor = new frmGraphicEdit(shell);
    editor->open(path);
    const double started = ms(t);
    editor->show();
    const double shown = ms(t);
    editor->drawTimer_Timer();
    const double drawn = ms(t);
    app.processEvents();
    const double open = ms(t);

    t.restart();
    editor->txtJob->viewport()->repaint();
    const double textPaint = ms(t);
    t.restart();
    editor->txtJob->setCaret(editor->txtJob->lines().start(99990) + 1);
    editor->drawTimer_Timer();
    app.processEvents();
    const double click = ms(t);

    // A click in the drawing in select mode: the nearest line found, made current and drawn.
    editor->optDraw->setChecked(false);
    t.restart();
    editor->picMouseDown(1, 0, { 2.5f, 1.5f });
    app.processEvents();
    const double pick = ms(t);
    const int picked = editor->current();

    // The finding alone: a walk that measures every move (what each pick cost without the
    // index), the index built once from such a walk, and one answer of the index.
    PlotStyle style = PlotStyle::fromSettings(GcodeReader::Editor);
    style.reader = GcodeReader::Editor;
    NullPlotSink nothing;
    PickState state({ 2.5f, 1.5f });
    ToolpathPlot measured(style);
    measured.checkDistance = [&](QPointF from, QPointF to, int line) {
        state.CheckDistance({ float(from.x()), float(from.y()) }, { float(to.x()), float(to.y()) }, line);
    };
    t.restart();
    measured.draw(job, nothing);
    const double findByWalk = ms(t);
    SegmentIndex index;
    index.begin(job, style);
    ToolpathPlot indexed(style);
    indexed.checkDistance = [&](QPointF from, QPointF to, int line) { index.add(from, to, line); };
    t.restart();
    indexed.draw(job, nothing);
    const double indexWalk = ms(t);
    index.finish();
    t.restart();
    index.bucket();
    const double indexBuild = ms(t);
    constexpr int queries = 1000;
    qint32 found = 0;
    t.restart();
    for (int q = 0; q < queries; ++q)
        found = index.nearestLine({ 2.5f + float(q % 7) * 1e-6f, 1.5f });
    const double findByIndex = ms(t) / queries;

    editor->optDraw->setChecked(true);
    editor->picMouseDown(1, 0, { 1.0f, 1.0f });
    editor->drawTimer_Timer();
    t.restart();
    editor->Undo();
    app.processEvents();
    const double undo = ms(t);

    // Beside the opening: the line model alone, and the document a plain text box builds of the
    // same text (what the editor's text box cost before it showed the job's own lines).
    t.restart();
    const JobLines model(job);
    const double lineModel = ms(t);
    t.restart();
    {
        QTextDocument doc;
        doc.setDocumentLayout(new QPlainTextDocumentLayout(&doc));
        doc.setUndoRedoEnabled(false);
        doc.setPlainText(JobText::toDisplay(job));
    }
    const double document = ms(t);

    if (qEnvironmentVariableIsSet("BENCH_PARTS")) {
        QElapsedTimer p;
        p.start();
        const QString shown = JobText::toDisplay(job);
        std::printf("  toDisplay %.1f\n", ms(p));
        p.restart();
        QTextDocument doc;
        doc.setDocumentLayout(new QPlainTextDocumentLayout(&doc));
        doc.setUndoRedoEnabled(false);
        doc.setPlainText(shown);
        std::printf("  setPlainText %.1f\n", ms(p));
        p.restart();
        editor->LoadFile();
        std::printf("  load %.1f\n", ms(p));
        p.restart();
        editor->DrawFile();
        std::printf("  draw %.1f\n", ms(p));
        p.restart();
        editor->Checkpoint();
        std::printf("  checkpoint %.1f\n", ms(p));
        p.restart();
        editor->jobText();
        editor->SetCurrentLine(5);
        std::printf("  current %.1f\n", ms(p));
    }
    std::printf("open 100000 lines (text and drawing): %8.1f ms  (goal < 300)\n", open);
    std::printf("  of it: start-up %.1f ms, shown %.1f ms, drawn %.1f ms, painted %.1f ms\n", started, shown - started,
        drawn - shown, open - drawn);
    std::printf("  painting the text box again %.1f ms\n", textPaint);
    std::printf("  line model of the job %.1f ms (%d lines); the same text as a QTextDocument %.1f ms\n", lineModel,
        model.count(), document);
    std::printf("click line 99991, redraw:             %8.1f ms  (goal < 500)\n", click);
    std::printf("pick in the drawing (line %d), redraw: %8.1f ms  (goal: the finding under 20 ms)\n", picked, pick);
    std::printf("  finding it: walk %.1f ms (line %d), index %.4f ms (line %d; kept in a walk of %.1f ms, bucketed in "
                "%.1f ms)\n",
        findByWalk, state.line, findByIndex, found, indexWalk, indexBuild);
    std::printf("undo one edit (restore and redraw):   %8.1f ms  (goal < 500)\n", undo);
    std::printf("current line after undo: %d\n", editor->current());

    // Play at delay 0 over the whole job: lines a second, beside one drawing pass of the same
    // job (what "as fast as the drawing allows" is measured against).
    editor->txtDelay->setText(QStringLiteral("0"));
    editor->SetCurrentLine(1);
    editor->drawTimer_Timer();
    t.restart();
    editor->DrawFile();
    const double pass = ms(t);
    t.restart();
    editor->cmdPlay_Click();
    editor->drawTimer_Timer();
    const double played = ms(t);
    const int reached = editor->current();
    std::printf("play at delay 0: %d lines in %.1f ms = %8.0f lines/s  (goal: at least 50000 lines/s, the drawing's "
                "pace; one drawing pass of the job %.1f ms = %.0f lines/s; before: about 200 lines/s)\n",
        reached, played, reached / (played / 1000), pass, 100000 / (pass / 1000));
    delete editor;

    printEditTimes(home.path());
    return 0;
}
