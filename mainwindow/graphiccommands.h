#pragma once

#include "core/result.h"
#include "gcode/optimizer.h"

#include <QString>
#include <QStringList>

#include <functional>

class ControllerLink;
class Prompts;
class TransferScreens;

// The Graphic menu's exchanges with the controller and its work on job files, without
// windows: the menu asks the operator, these do the rest and report for themselves.
class GraphicCommands
{
public:
    GraphicCommands(ControllerLink &link, TransferScreens &screens, Prompts &prompts);

    // The controller's name of a chosen job: the file name less its last four characters
    // (PART1.JOB gives PART1, CUT.NC gives CU).
    static QString jobNameOf(const QString &path);

    // Sends the job under "JOB " and its name; "Download Complete" on success (a failure has
    // been reported by the link).
    bool downloadJob(const QString &path);

    // Lists the controller's jobs, lets pick choose some, and fetches each into the
    // installation folder under its name. Only the names fetched whole are returned, in the
    // picker's order: a job whose fetch failed is never shown as the controller's. Names that
    // are not plain file names are refused with a message and not fetched.
    QStringList uploadJobs(const std::function<QStringList()> &pick);

    // Graphic > Optimize on the chosen job, where it lies: the job is copied whole to base.BAK
    // beside it, then optimised from the copy back into the job. Failures are
    // reported ("Optimize Error-" for the copy, "Optimize-" for the optimiser, then "Optimize
    // Failed"); the report of a success is shown. The job's path on success.
    Result<QString> optimizeJob(const QString &chosenPath, const Optimizer::Options &options);

    // Text before the first ".".
    static QString BaseName(const QString &fileName);

private:
    ControllerLink &m_link;
    TransferScreens &m_screens;
    Prompts &m_prompts;
};
