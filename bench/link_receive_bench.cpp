// How fast the link takes a long reply: a 20 MB file fetched from the simulator program over
// loopback TCP, end to end (connect, command, reply, write, and the link's fixed one-second
// pause after the end marker). Goal: the speed of the wire; a 100 Mbit/s line carries 20 MB
// in 1.7 s, so the whole upload should take under 3 s.
// Usage: build/bench/bench_link_receive [--benchmark_repetitions=3]
#include "core/modcomm.h"
#include "core/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 kReplyBytes = 20 * 1000 * 1000;

// The reply: numbered lines of about 60 bytes, as a long controller listing or log would be.
QByteArray longReply()
{
    QByteArray text;
    text.reserve(kReplyBytes + 100);
    for (int i = 0; text.size() < kReplyBytes; ++i)
        text
            += "LINE " + QByteArray::number(i).rightJustified(8, '0') + " X12.345 Y-67.890 Z0.125 F1500 S1 T1 ; ok\r\n";
    return text;
}

void BM_UploadTwentyMegabytes(benchmark::State &state)
{
    QTemporaryDir home;
    QTemporaryDir store;
    qputenv("TORVANE_HOME", home.path().toLocal8Bit());
    const QByteArray reply = longReply();
    {
        QFile f(QDir(store.path()).filePath("BIG.TXT"));
        f.open(QIODevice::WriteOnly);
        f.write(reply);
    }
    QProcess sim;
    sim.start(QStringLiteral(TORVANE_INSTALL_DIR "/ControllerSim"), { "--port", "0", "--store", store.path() });
    if (!sim.waitForStarted(30000)) {
        state.SkipWithError("the simulator program did not start");
        return;
    }
    QString port;
    while (port.isEmpty() && (sim.canReadLine() || sim.waitForReadyRead(30000))) {
        const QString line = QString::fromLatin1(sim.readLine()).trimmed();
        if (line.startsWith("PORT "))
            port = line.mid(5);
    }
    qputenv("TORVANE_CONTROLLER_PORT", port.toLatin1());
    modMain::WriteSetting("Settings", "ComPort", "5");
    modMain::WriteSetting("Settings", "IP", "127.0.0.1");

    ControllerLink link;
    const QString local = QDir(home.path()).filePath("BIG.TXT");
    for (auto _ : state) {
        if (!link.UploadFile("ZX9100FILE BIG.TXT", local)) {
            state.SkipWithError("the upload failed");
            break;
        }
    }
    if (QFileInfo(local).size() != reply.size())
        state.SkipWithError("the local file is not the reply");
    state.SetBytesProcessed(state.iterations() * reply.size());
    sim.kill();
    sim.waitForFinished(5000);
}
BENCHMARK(BM_UploadTwentyMegabytes)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
