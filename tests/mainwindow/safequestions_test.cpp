// Every question that deletes, overwrites, sends over the controller's copy or serves again is
// answered safely by a habitual Enter or Esc: its default and escape buttons are No or Cancel,
// and Enter leaves everything as it was.
#include "core/document.h"
#include "core/transfers.h"
#include "core/ui/frmuploadfiles.h"
#include "dataserver/dsconfigsave.h"
#include "gcode/graphicedit.h"
#include "gcode/jobdocument.h"
#include "mainwindow/backup.h"
#include "production/measurementexchange.h"
#include "setup/securityeditor.h"
#include "setup/setupeditor.h"
#include "support/fakescreens.h"
#include "support/simulatedcontroller.h"
#include "symbols/rasterconversion.h"
#include "textjob/textjob.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Answer = Prompts::Answer;
using Buttons = Prompts::Buttons;

using QuietScreens = FakeScreens;

// The real controller file picker, which gets the keys queued for its use as the operator
// types them: each to the widget that has the focus once the picker is up.
class PickerScreens : public FakeScreens
{
public:
    // The picker call at the end does not return until the picker is closed, so the keys cannot be
    // typed after it. A timer set up beforehand types them from inside the picker's own event
    // loop.
    QStringList pickControllerFiles(const Picker &picker) override
    {
        // With nothing queued the key list is empty and the picker is simply cancelled once it is
        // up. The check is needed because dequeue() must not be called on an empty queue.
        const QList<Qt::Key> typed = keys.isEmpty() ? QList<Qt::Key>() : keys.dequeue();
        auto *timer = new QTimer;
        timer->setInterval(5);
        // The timer is also the context object of its own connection, so deleting it ends the
        // connection. The keys are captured by value because the lambda runs later, on a timer
        // tick.
        QObject::connect(timer, &QTimer::timeout, timer, [timer, typed] {
            auto *shown = qobject_cast<frmUploadFiles *>(QApplication::activeModalWidget());
            QWidget *focus = QApplication::focusWidget();
            if (!shown || !focus || !shown->isAncestorOf(focus))
                return;
            // The timer stops before the first key goes out: a key can start another event loop,
            // and a tick in there would type the whole list a second time.
            timer->stop();
            timer->deleteLater();
            // The focus is looked up again for each key, because the key before it may have moved
            // it.
            for (Qt::Key key : typed)
                QTest::keyClick(QApplication::focusWidget(), key);
            if (shown->isVisible()) // keys that did not end it: the operator cancels
                shown->reject();
        });
        timer->start();
        QString joined;
        qint16 viewer = 0;
        return frmUploadFiles::pick(picker, joined, viewer, nullptr);
    }

    // One list of keys for each opening of the picker, used in the order queued. A row that opens
    // the picker twice queues two lists.
    QQueue<QList<Qt::Key>> keys;
};

// Stands in for the data server so that the rows which save its configuration need none running:
// stopping reports success and restarting has no effect.
class NoServer : public DsServerSwitch
{
public:
    bool stop() override { return true; }
    void restart() override { }
};

// Declared ahead because the two types need each other: a Question's function takes the fixture,
// and the fixture takes Question as its test parameter.
class SafeQuestions;

struct Question
{
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *name;
    const char *text; // the start of the question's text
    Buttons buttons;
    Answer defaultButton;
    Answer escapeButton;
    // Brings the question up; the answers before it are prepared, Enter answers it. Returns
    // whether the destructive step stayed undone.
    std::function<bool(SafeQuestions &)> ask;
};

// Google Test finds this operator when it prints the parameter of a test, and so shows the row's
// name instead of the raw bytes of the struct.
std::ostream &operator<<(std::ostream &os, const Question &q)
{
    return os << q.name;
}

class SafeQuestions : public SimulatedController, public ::testing::WithParamInterface<Question>
{
public:
    // The rows of the table reach the fixture's controller, link and prompts.
    using SimulatedController::home;
    using SimulatedController::kSentinel;
    using SimulatedController::link;
    using SimulatedController::prompts;
    using SimulatedController::sentinel;
    using SimulatedController::sim;

    void SetUp() override
    {
        use(Carrier::Tcp);
        link.setWaitWindow(&screens);
    }

    // Builds a job of one header line and count numbered lines: lines(2) gives the header, then
    // lines ending in L1 and L2, each closed with CR LF.
    QByteArray lines(int count)
    {
        QByteArray out = "COMMENT,\r\n";
        for (int i = 1; i <= count; ++i)
            out += "0,0,0,0,0,1,0,0,0,L" + QByteArray::number(i) + "\r\n";
        return out;
    }

    QuietScreens screens;
    NoServer server;
};

// The row's function has to run first, since it is what brings the question up. The buttons are
// then read from the record the scripted prompts keep of what was shown.
TEST_P(SafeQuestions, EnterAndEscGiveTheSafeAnswer)
{
    const Question &q = GetParam();
    // An expectation rather than an assertion, so that the buttons are still checked when Enter
    // did let the step through.
    EXPECT_TRUE(q.ask(*this)) << "Enter left something done";
    const QString text = QString::fromUtf8(q.text);
    const ScriptedPrompts::Shown *shown = nullptr;
    // The loop does not stop at the first match, so if a question came up twice the last showing
    // is the one checked. Other prompts of the same row are passed over by their text.
    for (const ScriptedPrompts::Shown &s : prompts.shown())
        if (s.kind == QLatin1String("message") && s.text.startsWith(text))
            shown = &s;
    // Must end the test on failure, because the pointer is used in the checks that follow.
    ASSERT_NE(nullptr, shown) << "not asked; shown: " << prompts.messages().join(" | ").toStdString();
    EXPECT_EQ(q.buttons, shown->buttons);
    // A prompt may have been shown without naming a default button. That fails here, before the
    // optional is read.
    ASSERT_TRUE(shown->defaultButton.has_value());
    EXPECT_EQ(q.defaultButton, *shown->defaultButton);
    ASSERT_TRUE(shown->escapeButton.has_value());
    EXPECT_EQ(q.escapeButton, *shown->escapeButton);
}

const Question questions[] = {
    { "SecurityEmptyPassword", "WARNING --- YOUR PASSWORD IS EMPTY!!!", Buttons::OkCancel, Answer::Cancel,
        Answer::Cancel,
        [](SafeQuestions &t) {
            // No field is filled in, so the editor still has its empty password and the download
            // begins with this warning.
            SecurityEditor editor(t.prompts, t.link, t.screens);
            t.prompts.pressEnter();
            // The sentinel goes out before the history is read. If it is then the only entry, the
            // controller received nothing from the download before it.
            return !editor.Download() && t.sentinel() && t.sim.history() == QStringList { SafeQuestions::kSentinel };
        } },
    { "SecurityOverwrite", "Download will overwrite the security configuration of", Buttons::OkCancel, Answer::Cancel,
        Answer::Cancel,
        [](SafeQuestions &t) {
            SecurityEditor editor(t.prompts, t.link, t.screens);
            t.prompts.answer(Answer::Ok); // the empty-password warning
            // Answers are used up in the order they were queued: Ok carries the download past the
            // first warning, and Enter falls on the overwrite question.
            t.prompts.pressEnter();
            return !editor.Download() && t.sentinel() && t.sim.history() == QStringList { SafeQuestions::kSentinel };
        } },
    { "SetupResolutionZero", "WARNING --- YOUR XY RESOLUTION IS ZERO!!!", Buttons::OkCancel, Answer::Cancel,
        Answer::Cancel,
        [](SafeQuestions &t) {
            SetupEditor editor(t.prompts, t.link, t.screens);
            // The zero in this field is what raises the question. The next row puts 2000 in the
            // same field to get past it to the overwrite question.
            editor.setField(QStringLiteral("ucAdvanced1.g_txtSettings(0)"), QStringLiteral("0"));
            t.prompts.pressEnter();
            const bool kept = !editor.Download();
            // Exactly one prompt shows that Cancel ended the download here, without going on to
            // the overwrite question.
            return kept && t.prompts.shown().size() == 1 && t.sentinel()
                && t.sim.history() == QStringList { SafeQuestions::kSentinel };
        } },
    { "SetupOverwrite", "Download will overwrite the current configuration of", Buttons::OkCancel, Answer::Cancel,
        Answer::Cancel,
        [](SafeQuestions &t) {
            SetupEditor editor(t.prompts, t.link, t.screens);
            editor.setField(QStringLiteral("ucAdvanced1.g_txtSettings(0)"), QStringLiteral("2000"));
            t.prompts.pressEnter();
            const bool kept = !editor.Download();
            return kept && t.prompts.shown().size() == 1 && t.sentinel()
                && t.sim.history() == QStringList { SafeQuestions::kSentinel };
        } },
    { "DataServerServesAgain", "P.csv has changed since this window loaded it", Buttons::YesNo, Answer::No, Answer::No,
        [](SafeQuestions &t) {
            t.home.write("P.csv", "\"SN %%0001.1%%\",\"\",\"\",\"\"\r\n");
            DsConfigSave save(t.prompts, t.server);
            DsConfigChoice chosen;
            chosen.mode = DsConfigFile::Mode::Single;
            chosen.job = QStringLiteral("P.TJB");
            DsConfigFile::Contents contents = save.load(chosen);
            // An edit made in the window after loading, so that the save has something of its own
            // to write over the file.
            contents.single[1] = QStringLiteral("LOT 7");
            const QByteArray advanced = "\"SN %%0003.1%%\",\"\",\"\",\"\"\r\n";
            // The file now changes behind the window's back, from 0001.1 to 0003.1. This has to
            // come after load(), or the save would find the file as it was loaded.
            t.home.write("P.csv", advanced);
            t.prompts.pressEnter();
            // The outcome alone would not prove that the file was spared, so its bytes are
            // compared with the advanced version and not with the one first loaded.
            return save.save(chosen, contents, QStringLiteral("/opt/TorvaneDS")) == DsConfigSave::Outcome::Kept
                && t.home.read("P.csv") == advanced;
        } },
    { "GCodeMove", "Do you wish to move this object to", Buttons::YesNo, Answer::No, Answer::No,
        [](SafeQuestions &t) {
            JobDocument job(t.prompts);
            job.setBytes("G01X1Y2\r\n");
            GraphicEditModel model(t.prompts, job);
            model.current = 1;
            t.prompts.pressEnter();
            // The move to 4, 5 must be turned down and the job text must still read X1Y2, byte for
            // byte.
            return !model.ModifyLine(1, { 4, 5 }) && job.bytes() == "G01X1Y2\r\n";
        } },
    { "TextJobSaveOverCutLines", "This job was loaded from ", Buttons::YesNo, Answer::No, Answer::No,
        [](SafeQuestions &t) {
            // One line more than a TextJob can hold, so what is loaded is shorter than the file,
            // and saving it under the same name would lose the last line.
            const QByteArray original = t.lines(TextJob::MaxLines + 1);
            t.home.write("JOB.TJB", original);
            TextJob job(t.prompts);
            job.LoadTjbFile(t.home.file("JOB.TJB"));
            t.prompts.pressEnter();
            QString name = t.home.file("JOB.TJB");
            return !job.SaveTjbFile(name) && t.home.read("JOB.TJB") == original;
        } },
    { "DataServerDropsRecords", "Saving P.csv in this mode and layout would drop", Buttons::YesNo, Answer::No,
        Answer::No,
        [](SafeQuestions &t) {
            // Two records, of which single mode can keep one. The contents are saved just as they
            // were loaded, so the question comes from the record that would be lost and not from
            // an edit.
            const QByteArray two = "\"a\",\"\",\"\",\"\"\r\n\"b\",\"\",\"\",\"\"\r\n";
            t.home.write("P.csv", two);
            DsConfigSave save(t.prompts, t.server);
            DsConfigChoice chosen;
            chosen.mode = DsConfigFile::Mode::Single;
            chosen.job = QStringLiteral("P.TJB");
            const DsConfigFile::Contents contents = save.load(chosen);
            t.prompts.pressEnter();
            // Declining this question gives Refused, where declining the changed-file question
            // above gives Kept.
            return save.save(chosen, contents, QStringLiteral("/opt/TorvaneDS")) == DsConfigSave::Outcome::Refused
                && t.home.read("P.csv") == two;
        } },
    { "ClearHistory", "Delete the measurement history PART.pt2", Buttons::YesNo, Answer::No, Answer::No,
        [](SafeQuestions &t) {
            t.home.write("PART.pt2", "\"RUN1\",\"d\"\r\n");
            t.prompts.pressEnter();
            // The job's name goes in and the history file's name is worked out from it: PART.JOB
            // leads to PART.pt2, the name the question must show.
            const bool kept
                = !MeasurementExchange(t.link, t.screens, t.prompts).clearHistory(QStringLiteral("PART.JOB"));
            return kept && t.home.exists("PART.pt2") && t.sentinel()
                && t.sim.history() == QStringList { SafeQuestions::kSentinel };
        } },
    { "RasterReplace", "logo.ras already exists", Buttons::YesNo, Answer::No, Answer::No,
        [](SafeQuestions &t) {
            t.home.write("logo.ras", "the operator's raster");
            // Typed in capitals while the file on disk is in small letters: the existing raster
            // has to be found all the same.
            t.prompts.typeText(QStringLiteral("LOGO"));
            t.prompts.pressEnter();
            int runs = 0;
            // Counts its calls instead of starting a converter, and reports success, so a
            // conversion that did go ahead would show up as a run.
            const ProgramRunner run = [&runs](const QString &, const QStringList &) {
                ++runs;
                return 0;
            };
            return RasterConversion::Import(t.prompts, run, QStringLiteral("logo.png"), QByteArray("BM"))
                == RasterConversion::ImportResult::Cancelled
                && runs == 0 && t.home.read("logo.ras") == "the operator's raster";
        } },
    { "DeleteControllerFile", "Delete B.JOB from the controller?", Buttons::YesNo, Answer::No, Answer::No,
        [](SafeQuestions &t) {
            // Two files, so that the arrow key has a second entry to move to and the final listing
            // can show that neither is gone.
            t.sim.putFile(QStringLiteral("A.TJB"), "a\r\n");
            t.sim.putFile(QStringLiteral("B.JOB"), "b\r\n");
            // Used in place of the fixture's own screens, because this row needs the real picker
            // with keys typed into it.
            PickerScreens screens;
            ControllerBackup backup(t.link, screens, false);
            // Enter alone on the opened listing picks nothing.
            screens.keys.enqueue({ Qt::Key_Return });
            backup.deleteFiles();
            // Read before the second round, whose question would otherwise be counted too. No
            // answer is queued for the first round, as none should be asked for.
            const bool nothingAsked = t.prompts.shown().isEmpty();
            // A file picked with the arrow key: the question names it, Enter keeps it.
            screens.keys.enqueue({ Qt::Key_Down, Qt::Key_Return });
            t.prompts.pressEnter();
            backup.deleteFiles();
            bool deleted = false;
            // The listing itself may send commands, so the history is searched for a delete
            // command instead of being compared as a whole.
            for (const QString &sent : t.sim.history())
                deleted = deleted || sent.startsWith(QStringLiteral("ZX9100DELETE"));
            return nothingAsked && !deleted
                && t.sim.list(QStringLiteral("*.*"))
                == (QStringList { QStringLiteral("A.TJB"), QStringLiteral("B.JOB") });
        } },
    { "SaveChanges", "Do you want to save this job?", Buttons::YesNoCancel, Answer::Cancel, Answer::Cancel,
        [](SafeQuestions &t) {
            int saves = 0;
            t.prompts.pressEnter();
            // The true says that there are unsaved edits. Cancel has to give false, so the caller
            // stays where it is, and must not run the save function either.
            const bool goOn
                = MayDiscardEdits(t.prompts, true, QStringLiteral("Do you want to save this job?"), [&saves] {
                      ++saves;
                      return true;
                  });
            return !goOn && saves == 0;
        } },
};

INSTANTIATE_TEST_SUITE_P(Destructive, SafeQuestions, ::testing::ValuesIn(questions),
    [](const ::testing::TestParamInfo<Question> &info) { return std::string(info.param.name); });

} // namespace
