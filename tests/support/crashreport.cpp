#include "support/crashreport.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TORVANE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TORVANE_SANITIZED 1
#endif
#endif

namespace {

constexpr std::array crashSignals { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };

// Only what a signal handler may touch: fixed buffers filled before any crash.
bool g_installed = false;
char g_testName[512];
pid_t g_mainThread = 0;
struct sigaction g_before[crashSignals.size()];
[[maybe_unused]] char g_altStack[64 * 1024]; // unused where a sanitizer keeps the signals

void put(const char *text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= size_t(n);
    }
}

void putNumber(long value)
{
    char digits[24];
    char *p = digits + sizeof digits;
    *--p = '\0';
    const bool negative = value < 0;
    unsigned long rest = negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        *--p = char('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (negative)
        *--p = '-';
    put(p);
}

const char *signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "a signal";
    }
}

[[maybe_unused]] void onCrash(int signal)
{
    const pid_t thread = pid_t(::syscall(SYS_gettid));
    put("\n*** ");
    put(signalName(signal));
    put(" in ");
    put(g_testName[0] ? g_testName : "no test");
    put(", thread ");
    putNumber(thread);
    put(thread == g_mainThread ? " (the main thread)" : " (not the main thread)");
    put("; its stack (addr2line -Cfe PROGRAM OFFSET names a +0x... offset):\n");
    void *frames[64];
    const int count = ::backtrace(frames, int(std::size(frames)));
    ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
    put("***\n");
    // Dies of the signal as before: the earlier handling comes back and the signal is sent again,
    // delivered as soon as this handler returns.
    for (size_t i = 0; i < crashSignals.size(); ++i) {
        if (crashSignals[i] == signal)
            ::sigaction(signal, &g_before[i], nullptr);
    }
    ::raise(signal);
}

class TestNames : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &test) override
    {
        g_testName[0] = '\0';
        std::strncat(g_testName, test.test_suite_name(), sizeof g_testName - 1);
        std::strncat(g_testName, ".", sizeof g_testName - 1 - std::strlen(g_testName));
        std::strncat(g_testName, test.name(), sizeof g_testName - 1 - std::strlen(g_testName));
    }
    void OnTestEnd(const ::testing::TestInfo &) override { g_testName[0] = '\0'; }
};

} // namespace

void reportCrashes()
{
#ifndef TORVANE_SANITIZED
    if (g_installed)
        return;
    g_installed = true;
    g_mainThread = pid_t(::syscall(SYS_gettid));
    // The first walk of a stack loads what it needs; done now, not in the handler.
    void *frame = nullptr;
    ::backtrace(&frame, 1);
    // A stack that overflowed leaves no room for the handler on it.
    stack_t alt {};
    alt.ss_sp = g_altStack;
    alt.ss_size = sizeof g_altStack;
    ::sigaltstack(&alt, nullptr);
    struct sigaction crash
    {
    };
    crash.sa_handler = onCrash;
    crash.sa_flags = SA_ONSTACK;
    sigemptyset(&crash.sa_mask);
    for (size_t i = 0; i < crashSignals.size(); ++i)
        ::sigaction(crashSignals[i], &crash, &g_before[i]);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestNames);
#endif
}

bool reportingCrashes()
{
    return g_installed;
}
