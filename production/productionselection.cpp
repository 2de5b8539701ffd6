/*
 * Decides what choosing a product opens, without opening anything itself. choose() looks the name
 * up in the production file and sorts its job by extension into a G-code or a text job. A file
 * name that is not plain then overrides that decision with Refused. The result, with the reason
 * for a refusal, travels back in the Choice.
 */
#include "production/productionselection.h"

#include "core/installfolder.h"

namespace ProductionSelection {

QString noProductsText()
{
    return QStringLiteral("There are no jobs in  this production file!");
}

QString Extension(const QString &name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

bool isGcodeJob(const QString &job)
{
    return Extension(job).compare(QLatin1String("JOB"), Qt::CaseInsensitive) == 0;
}

QString panelText(const QString &product, const ProductLookup &found)
{
    const QString bar = QStringLiteral("  |  ");
    return QStringLiteral("PRODUCTION ") + product + bar + found.scannerName + bar + found.job + bar + found.fixture;
}

Choice choose(Prompts &prompts, const QString &path, const QString &name)
{
    Choice c;
    c.product = name;
    c.found = modProduction::FindProduct(prompts, path, name);
    // An unknown name comes back with all fields empty, so it ends here as Nothing, just like a
    // product without a job.
    if (c.found.job.isEmpty())
        return c;
    c.action = isGcodeJob(c.found.job) ? Choice::Action::OpenGcodeJob : Choice::Action::LoadTextJob;
    // The job is opened, and a text job's fixture drawn and sent, as files of the installation
    // folder.
    QStringList used { c.found.job };
    if (c.action == Choice::Action::LoadTextJob)
        used << c.found.fixture;
    for (const QString &file : used) {
        // An empty fixture is passed over, so a text job may come without one.
        if (!file.isEmpty() && !InstallFolder::isPlainName(file)) {
            c.action = Choice::Action::Refused;
            c.why = QStringLiteral("Product \"%1\" names \"%2\", which is not a plain file name; it is not opened.")
                        .arg(name, file);
            return c;
        }
    }
    return c;
}

} // namespace ProductionSelection
