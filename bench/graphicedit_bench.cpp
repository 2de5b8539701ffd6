// The job editor on a job of 100,000 lines: opening it with text and drawing shown, clicking
// a line near the end (the caret move and the redraw it asks for), undoing one edit, and play
// at delay 0 over the whole job.
// Goals: the opening under 0.3 s, each other step under 0.5 s, play at 50,000 lines a second.
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_graphicedit
#include "core/clock.h"
#include "core/modcomm.h"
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

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>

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

} // namespace

int main(int argc, char **argv)
{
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
    const QString path = home.filePath(QStringLiteral("BIG.JOB"));
    QByteArray job;
    for (int i = 0; i < 100000; ++i) {
        const int x = i % 500;
        const int y = i / 500;
        job += (i % 7 == 0 ? "G00X" : "G01X") + QByteArray::number(x * 0.01, 'f', 3) + "Y"
            + QByteArray::number(y * 0.01 + (i % 2) * 0.005, 'f', 3) + "\r\n";
    }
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
    t.restart();
    index.finish();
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
    return 0;
}
