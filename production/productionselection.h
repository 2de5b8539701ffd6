#pragma once

#include "production/productionfile.h"

#include <QString>
#include <QStringList>

class Prompts;

// Production > Select without its windows: what the products of a production file are, and
// what choosing one of them opens.
namespace ProductionSelection {

// "There are no jobs in  this production file!"
QString noProductsText();

// The text after a name's first "." (A.B.JOB gives B.JOB); "" without one.
QString Extension(const QString &name);
// A G-code job: the extension is "JOB" in any case. A.B.JOB is none.
bool isGcodeJob(const QString &job);

// Status-bar panel 2 for a product: "PRODUCTION <name>  |  <scanner>  |  <job>  |  <fixture>".
QString panelText(const QString &product, const ProductLookup &found);

// What choosing a product does.
struct Choice
{
    enum class Action {
        Nothing, // no job: nothing changes
        OpenGcodeJob, // a new graphic editor on the job
        LoadTextJob, // the text-job editor loads the job, with the fixture
        Refused, // a job or fixture that is not a plain file name (why says so)
    };
    Action action = Action::Nothing;
    QString product;
    ProductLookup found;
    QString why;
};

// Looks name up in the production file at path and says what to open. A job or fixture used as
// a local file must be a plain name; others are refused, with the reason to show.
Choice choose(Prompts &prompts, const QString &path, const QString &name);

} // namespace ProductionSelection
