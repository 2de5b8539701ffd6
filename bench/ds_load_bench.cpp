// The data server under the load of many controllers: CLIENTS clients (default 50) each send
// REQUESTS "DSGET" requests (default 200), one connection per request as a controller does, for
// a job with a serial number. Prints the time to the first byte of each reply (p50, p95, max),
// the requests served a second and whether every serial was served once. The load runs twice:
// with the controller's pacing (50 ms after each block of a reply, as on a machine), then with
// that pause set to 0, which measures what the server itself can serve.
// Usage: bench_ds_load [path/to/TorvaneDS]   (the installed one by default)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int envInt(const char *name, int fallback)
{
    const char *v = std::getenv(name);
    return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

int connectTo(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

quint16 freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &n);
    ::close(fd);
    return ntohs(a.sin_port);
}

struct Result
{
    double firstByteMs = -1; // -1: no reply
    std::string body;
};

// One request as the controller makes it: connect, the line, read to the end line, close.
Result requestOnce(quint16 port)
{
    Result r;
    const auto start = Clock::now();
    const int fd = connectTo(port);
    if (fd < 0)
        return r;
    const char line[] = "DSGET LOAD.TJB\n";
    if (::send(fd, line, sizeof line - 1, MSG_NOSIGNAL) != ssize_t(sizeof line - 1)) {
        ::close(fd);
        return r;
    }
    char buf[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        if (r.firstByteMs < 0)
            r.firstByteMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        r.body.append(buf, size_t(n));
        if (r.body.size() >= 9 && r.body.compare(r.body.size() - 9, 9, "ENDFILE\r\n") == 0)
            break;
    }
    ::close(fd);
    return r;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

} // namespace

// One load run against a fresh server; blockPauseMs < 0 keeps the controller's pacing.
// Returns false when a request failed or a serial was served twice.
bool runLoad(const QString &program, int clients, int requests, int blockPauseMs)
{
    QTemporaryDir home;
    auto write = [&](const char *name, const QByteArray &bytes) {
        QFile f(QDir(home.path()).filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    write("LOAD.TJB",
        "COMMENT,load\r\n0,1,2,0.2,1,SIMPLEX,0,0,0,LOT 7@@,1,1\r\n"
        "8,10,10,2,1,SIMPLEX,0,0,0,x@@,1,1,0,0,0,@@,1,1,0,0,0,0,0,0,0,1,0,0,0,0\r\n");
    write("LOAD.csv", "\"SN %%000001.1%%\",\"B\",\"C\",\"D\"\r\n");

    const quint16 port = freePort();
    QProcess server;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TORVANE_HOME", home.path());
    env.insert("TORVANE_DS_PORT", QString::number(port));
    env.insert("TORVANE_DS_MINIMIZED", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (blockPauseMs >= 0)
        env.insert("TORVANE_DS_BLOCK_PAUSE_MS", QString::number(blockPauseMs));
    server.setProcessEnvironment(env);
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(program, {});
    if (!server.waitForStarted(5000)) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(program));
        return false;
    }
    for (int waited = 0;; waited += 20) {
        const int fd = connectTo(port);
        if (fd >= 0) {
            ::close(fd);
            break;
        }
        if (waited > 10000) {
            std::fprintf(stderr, "the server does not listen on %u\n", port);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The probe above was a connection without a request: let it go before measuring.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    std::mutex lock;
    std::vector<double> firstBytes;
    std::multiset<long> serials;
    std::atomic<int> failures { 0 };
    const std::regex serial("SN %%(\\d+)\\.1%%");
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&] {
            std::vector<double> mine;
            std::vector<long> got;
            for (int i = 0; i < requests; ++i) {
                const Result r = requestOnce(port);
                std::smatch m;
                if (r.firstByteMs < 0 || !std::regex_search(r.body, m, serial)) {
                    ++failures;
                    continue;
                }
                mine.push_back(r.firstByteMs);
                got.push_back(std::stol(m[1].str()));
            }
            std::lock_guard<std::mutex> g(lock);
            firstBytes.insert(firstBytes.end(), mine.begin(), mine.end());
            serials.insert(got.begin(), got.end());
        });
    }
    for (std::thread &t : threads)
        t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    server.kill();
    server.waitForFinished(5000);

    const std::set<long> distinct(serials.begin(), serials.end());
    std::printf("clients %d x requests %d: served %zu, failed %d, in %.2f s\n", clients, requests, firstBytes.size(),
        failures.load(), seconds);
    std::printf("first byte: p50 %.1f ms, p95 %.1f ms, max %.1f ms (goal p95 < 100 ms)\n", percentile(firstBytes, 0.50),
        percentile(firstBytes, 0.95), percentile(firstBytes, 1.0));
    std::printf("requests a second: %.0f (goal >= 1000)\n", double(firstBytes.size()) / seconds);
    std::printf("serials: %zu served, %zu distinct%s\n", serials.size(), distinct.size(),
        serials.size() == distinct.size() ? "" : "  ** A SERIAL WAS SERVED TWICE **");
    return serials.size() == distinct.size() && failures == 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString program
        = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TORVANE_INSTALL_DIR "/TorvaneDS");
    const int clients = envInt("CLIENTS", 50);
    const int requests = envInt("REQUESTS", 200);
    std::printf("-- with the controller's pacing (50 ms after each block of a reply)\n");
    const bool paced = runLoad(program, clients, requests, -1);
    std::printf("-- the server alone (no pause after a block)\n");
    const bool unpaced = runLoad(program, clients, requests, 0);
    return paced && unpaced ? 0 : 1;
}
