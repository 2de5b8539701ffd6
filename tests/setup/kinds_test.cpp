// The setup family's rows of the shared kind test (tests/core/kindtest.h).
#include "setup/setupeditor.h"
#include "setup/setupfile.h"
#include "support/fakescreens.h"
#include "support/testpaths.h"
#include "tests/core/kindtest.h"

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

const KindRows::Add setupKindRows {
    { "Setup", SetupFile::kind, setupKindSample("setup/canonical.set"), setupKindDocument },
};

} // namespace
