// The setup family's rows of the shared kind test (tests/core/kindtest.h) and of the shared
// table-kind test (tests/core/tablekindtest.h).
#include "setup/scheduleeditor.h"
#include "setup/schedulefile.h"
#include "setup/setupeditor.h"
#include "setup/setupfile.h"
#include "setup/tooleditor.h"
#include "support/fakescreens.h"
#include "support/testpaths.h"
#include "tests/core/kindtest.h"
#include "tests/core/tablekindtest.h"

#include <QFile>

namespace {

QByteArray setupKindSample(const char *path)
{
    // Read while the program starts; a file missing reads as nothing, which the cases refuse.
    QFile file(TestPaths::data() + QLatin1Char('/') + QLatin1String(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The setup window's document, inside the editor that holds it.
std::shared_ptr<Document> setupKindDocument(Prompts &prompts)
{
    struct Held
    {
        explicit Held(Prompts &prompts)
            : editor(prompts, link, screens)
        { }
        ControllerLink link;
        FakeScreens screens;
        SetupEditor editor;
    };
    auto held = std::make_shared<Held>(prompts);
    return { held, &held->editor.document() };
}

// Every tool with most fields set, Pause 1 and 0 in turn.
QByteArray toolKindSample()
{
    QByteArray file;
    for (int t = 1; t <= ToolFile::Tools; ++t) {
        const QByteArray n = QByteArray::number(t);
        file += "T" + n + "\r\n" + n + "0\r\n" + n + "00\r\n1.5\r\n0.3\r\n1\r\n";
        file += "50," + QByteArray::number(t % 2) + ",0,100,0,2.5,0.1,0,0.01,-0.02,1,2\r\n";
    }
    return file;
}

// The tool window's document, inside the editor that holds it.
std::shared_ptr<Document> toolKindDocument(Prompts &prompts)
{
    struct Held
    {
        explicit Held(Prompts &prompts)
            : editor(prompts, link, screens, table)
        { }
        ControllerLink link;
        FakeScreens screens;
        ToolTable table;
        ToolEditor editor;
    };
    auto held = std::make_shared<Held>(prompts);
    return { held, &held->editor.document() };
}

std::shared_ptr<Document> eventsKindDocument(Prompts &prompts)
{
    return std::make_shared<ScheduleDocument>(ScheduleDocument::Kind::Events, prompts);
}

std::shared_ptr<Document> shiftsKindDocument(Prompts &prompts)
{
    return std::make_shared<ScheduleDocument>(ScheduleDocument::Kind::Shifts, prompts);
}

// The periodic events' header: the switch written " 2 " (greyed), five texts, five empty lines.
const QByteArray eventsKindHeader(" 2 \r\nHello\r\nBye\r\n5\r\npw\r\n0800,1600\r\n\r\n\r\n\r\n\r\n\r\n");
// A comma inside a quoted cell is plain text.
const QByteArray eventsKindRows("\"*.JOB\",\"A.JOB\"\r\n\"a,b\",\"B\"\r\n");

const KindRows::Add setupKindRows {
    { "Setup", SetupFile::kind, setupKindSample("setup/canonical.set"), setupKindDocument },
    // The events' header, which the quoted rows follow in the editor's file.
    { "Events", EventFile::kind, eventsKindHeader, eventsKindDocument, eventsKindRows },
};

const TableKindRows::Add setupTableRows {
    // Blocks of seven lines a tool, read and written by the kind's own reader and writer.
    { "Tools", ToolFile::table, toolKindSample(), toolKindDocument },
    { "EventRows", EventFile::table, eventsKindRows, eventsKindDocument, eventsKindHeader },
    { "Shifts", ShiftFile::table, "\"0600\",\"1400\",\"1\"\r\n\"1400\",\"2200\",\"out, 2\"\r\n", shiftsKindDocument },
};

} // namespace
