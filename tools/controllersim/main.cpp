// The controller simulator as a program: listens on TCP and, with --pty, on a
// pseudo-terminal, and prints where ("PORT <n>", "PTY <path>") once it is ready.
#include "simulator/controllersimulator.h"
#include "simulator/remotestreams.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

// Turns the command line into one configured simulator and hands it to the Qt event loop. Whatever
// shapes its answers (the faults, the fixed reply and the queue entries) is set before listen, so
// the first client already meets the finished set-up. The port and the optional terminal path go
// to stdout after that, and the log is connected last, before exec. An unreadable reply file, a
// failed listen or a missing terminal ends the program with code 1 and a message on stderr.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ControllerSim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stands in for the machine's controller."));
    parser.addHelpOption();
    // An option with a value name takes a value; those without one, such as pty, are plain flags
    // read through isSet. Port and store also carry defaults, so value() gives 2000 and the
    // current folder when they are absent.
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port (0: any free one)."),
        QStringLiteral("n"), QStringLiteral("2000"));
    const QCommandLineOption store(QStringLiteral("store"), QStringLiteral("Folder of the controller's files."),
        QStringLiteral("folder"), QStringLiteral("."));
    const QCommandLineOption pty(QStringLiteral("pty"), QStringLiteral("Also answer on a pseudo-terminal."));
    const QCommandLineOption any(QStringLiteral("any"), QStringLiteral("Listen on every address, not only 127.0.0.1."));
    const QCommandLineOption log(QStringLiteral("log"),
        QStringLiteral("Append every command line received to this file."), QStringLiteral("file"));
    const QCommandLineOption silent(QStringLiteral("silent"), QStringLiteral("Answer nothing."));
    const QCommandLineOption noEnd(QStringLiteral("no-end"), QStringLiteral("Send replies without their end line."));
    const QCommandLineOption split(
        QStringLiteral("split"), QStringLiteral("Split \"ENDFILE\" after n letters."), QStringLiteral("n"));
    const QCommandLineOption glue(QStringLiteral("glue"), QStringLiteral("Glue \"ENDFILE\" to the last reply line."));
    const QCommandLineOption closeOnAccept(
        QStringLiteral("close-on-accept"), QStringLiteral("Close connections at once."));
    const QCommandLineOption slow(
        QStringLiteral("slow-read"), QStringLiteral("Read 64 bytes every ms milliseconds."), QStringLiteral("ms"));
    const QCommandLineOption fail(
        QStringLiteral("fail"), QStringLiteral("Drop the k-th command half-way."), QStringLiteral("k"));
    const QCommandLineOption closeWhenDone(QStringLiteral("close-when-done"),
        QStringLiteral("Close a connection in order once its command, data and reply are done."));
    const QCommandLineOption reset(
        QStringLiteral("reset"), QStringLiteral("Reset a connection, its bytes unread, once bytes arrive."));
    const QCommandLineOption trickle(QStringLiteral("trickle"),
        QStringLiteral("Reply with one byte every ms milliseconds and never a line end."), QStringLiteral("ms"));
    const QCommandLineOption queue(QStringLiteral("queue"),
        QStringLiteral("Queue the entry lines of this file (computer,user,count,fixture,job,\"V1\",...)."),
        QStringLiteral("file"));
    const QCommandLineOption history(QStringLiteral("history"),
        QStringLiteral("Queue the entry lines of this file and mark them as run."), QStringLiteral("file"));
    const QCommandLineOption runWaitReply(QStringLiteral("runwait-reply"),
        QStringLiteral("Answer every \"ZX9100RUNWAIT\" with the bytes of this file."), QStringLiteral("file"));
    parser.addOptions({ port, store, pty, any, log, silent, noEnd, split, glue, closeOnAccept, slow, fail,
        closeWhenDone, reset, trickle, queue, history, runWaitReply });
    // Ends the program itself on --help or an unknown option, so nothing below runs with a command
    // line that did not parse.
    parser.process(app);

    ControllerSimulator sim(parser.value(store));
    // Declared after sim, so it is destroyed first and sim outlives it.
    RemoteStreams remote(sim);
    ControllerSimulator::Faults faults;
    faults.silent = parser.isSet(silent);
    faults.noEndLine = parser.isSet(noEnd);
    // toInt gives 0 for an absent option and for text that is no number: --split 3 stores 3, no
    // --split stores 0. The other numeric faults are filled the same way.
    faults.splitEndAt = parser.value(split).toInt();
    faults.glueEnd = parser.isSet(glue);
    faults.closeOnAccept = parser.isSet(closeOnAccept);
    faults.slowReadMs = parser.value(slow).toInt();
    faults.failTransfer = parser.value(fail).toInt();
    faults.closeWhenDone = parser.isSet(closeWhenDone);
    faults.resetOnData = parser.isSet(reset);
    faults.trickleMs = parser.value(trickle).toInt();
    sim.setFaults(faults);
    if (parser.isSet(runWaitReply)) {
        QFile reply(parser.value(runWaitReply));
        if (!reply.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "ControllerSim: cannot read %s\n", qPrintable(reply.fileName()));
            return 1;
        }
        // The bytes go in as read, with no trimming or splitting, unlike the entry files below.
        sim.setRunWaitReply(reply.readAll());
    }

    // Entries read before the queue opens, so a window shows a queue at once.
    auto entryLines = [](const QString &path) {
        QList<QByteArray> lines;
        QFile file(path);
        // A file that cannot be opened gives an empty list, and start-up goes on without entries.
        if (file.open(QIODevice::ReadOnly)) {
            for (QByteArray line : file.readAll().split('\n')) {
                // Trimming takes off the CR of a CR LF file, and blank lines are dropped:
                // "a\r\n\r\nb\r\n" gives just "a" and "b".
                line = line.trimmed();
                if (!line.isEmpty())
                    lines << line;
            }
        }
        return lines;
    };
    if (parser.isSet(history)) {
        for (const QByteArray &line : entryLines(parser.value(history))) {
            sim.addQueueEntry(line);
            // The call names no entry, so it follows each add directly, and the history is worked
            // off before the first --queue entry is added.
            sim.finishQueueEntry();
        }
    }
    if (parser.isSet(queue)) {
        for (const QByteArray &line : entryLines(parser.value(queue)))
            sim.addQueueEntry(line);
    }

    if (!sim.listen(quint16(parser.value(port).toUInt()), parser.isSet(any))) {
        std::fprintf(stderr, "ControllerSim: cannot listen on port %s\n", qPrintable(parser.value(port)));
        return 1;
    }
    // Asks sim for the port instead of repeating the option, because with --port 0 the number is
    // known only after listen.
    std::printf("PORT %u\n", unsigned(sim.port()));
    if (parser.isSet(pty)) {
        const QString path = sim.openPty();
        if (path.isEmpty()) {
            std::fprintf(stderr, "ControllerSim: no pseudo-terminal\n");
            return 1;
        }
        std::printf("PTY %s\n", qPrintable(path));
    }
    // Stdout into a pipe is buffered in full, and exec does not return while the simulator runs;
    // without the flush a program waiting for the PORT line would not see it.
    std::fflush(stdout);

    if (parser.isSet(log)) {
        const QString logPath = parser.value(log);
        QObject::connect(&sim, &ControllerSimulator::commandHandled, &sim, [logPath](const QString &line) {
            // Opened and closed again for each command, so a line can be read from the file as
            // soon as it is handled. The path is captured by value because logPath is gone by the
            // time the handler runs.
            QFile file(logPath);
            if (file.open(QIODevice::Append))
                file.write(line.toLatin1() + "\r\n");
        });
    }
    return app.exec();
}
