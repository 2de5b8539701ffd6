#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>

class ControllerLink;

// One line the controller sends while the operator teaches a job by jogging: "JOB " and the
// job's name, then the job's G-code lines, then "ENDFILE". The words are compared as received,
// at the very start of the line and in upper case.
struct TeachStep
{
    enum class Kind {
        Nothing, // no whole line yet
        End, // "ENDFILE": the link closes, "Jog and Teach Complete"
        Job, // the job's name: path is that name in the installation folder
        Refused, // a name that is no plain file name; message says so
        Line, // a G-code line (CR and LF removed) to append
    };
    Kind kind = Kind::Nothing;
    QByteArray line;
    QString name;
    QString path;
    QString message;
};

namespace TeachStream {

// What one received line (as getCommLine gives it, line end included) asks for.
TeachStep read(const QByteArray &received);

// Opens the link the settings choose for the taught job (the controller's address over TCP,
// which reports its own failures, or the serial port), bytes left from an earlier exchange
// dropped so that they do not become taught lines. A serial port that cannot be opened fails
// with why.
Status open(ControllerLink &link);

} // namespace TeachStream
