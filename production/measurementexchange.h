#pragma once

#include "core/result.h"

#include <QString>
#include <QStringList>

#include <optional>

class ControllerLink;
class Prompts;
class TransferScreens;

// The measurement check's traffic with the controller: finding and fetching a measured job
// (Graphic > Check Measurements), the probe tolerance of the machine setup, and deleting a
// job's run history. Each reports for itself; a failure of the link has been reported by the
// link.
class MeasurementExchange
{
public:
    MeasurementExchange(ControllerLink &link, TransferScreens &screens, Prompts &prompts);

    // Writes to tmpList every name of the listing allList whose extension (after the first ".")
    // is exactly "JOB" and whose base name followed by ".PT" and by ".PT2" is listed too,
    // names compared exactly. True when at least one was written; the failure says why a list
    // could not be read or written.
    static Result<bool> ListMeasuredJobs(const QString &allList, const QString &tmpList);

    // Graphic > Check Measurements up to its window: lists the controller's files, offers the
    // measured jobs in the picker, and fetches the first picked job with its ".pt" and ".pt2"
    // files into the installation folder. The job's name ("<base>.JOB") when all three
    // arrived; "" when there is nothing to show (cancelled, nothing measured, a failure).
    QString fetchMeasuredJob();

    // The probe tolerance: the setup file fetched with "ZX9100UPLOAD" into Temp/temp.set, its
    // line 373 read with "." as the decimal point. None when it cannot be had: the failure of
    // the fetch has been reported by the link, a short file or a line that is no number is
    // shown here.
    std::optional<double> GetTolerance();

    // Clear History: after the operator's Yes, sends "ZX9100DELETE <base>.pt2" and, once the
    // controller took it, removes the local history file of the job sFileName; "History
    // Cleared" then, and true.
    bool clearHistory(const QString &sFileName);

private:
    ControllerLink &m_link;
    TransferScreens &m_screens;
    Prompts &m_prompts;
};
