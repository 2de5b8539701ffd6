#include "gcode/teachreceiver.h"

#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/text8.h"

namespace TeachStream {

TeachStep read(const QByteArray &received)
{
    TeachStep step;
    if (received.isEmpty())
        return step;
    if (received.startsWith("ENDFILE")) {
        step.kind = TeachStep::Kind::End;
        return step;
    }
    QByteArray line = received;
    line.replace('\r', QByteArray()).replace('\n', QByteArray());
    if (received.startsWith("JOB")) {
        step.name = Text8::decode(line.mid(4));
        // The name becomes a file of the installation folder, and only as a plain name: a path
        // from the controller must not reach elsewhere.
        if (!InstallFolder::isPlainName(step.name)) {
            step.kind = TeachStep::Kind::Refused;
            step.message = QStringLiteral("The job name \"") + step.name
                + QStringLiteral("\" from the controller is not a plain file name; the taught job was not named.");
            return step;
        }
        step.kind = TeachStep::Kind::Job;
        // A name without an extension is a job's name: it is kept as that job's file.
        step.path = InstallFolder::filePath(
            step.name.contains(QLatin1Char('.')) ? step.name : step.name + QStringLiteral(".JOB"));
        return step;
    }
    step.kind = TeachStep::Kind::Line;
    step.line = line;
    return step;
}

Status open(ControllerLink &link)
{
    link.clearBuffer();
    const ControllerLink::Choice choice = ControllerLink::transportChoice();
    if (choice.network) {
        link.ConnectController(choice.address, true);
        return {};
    }
    QString error;
    if (!link.openSerialPort(&error))
        return Status::failure(error);
    return {};
}

} // namespace TeachStream
