#include "support/crashreport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

struct CrashCase
{
    const char *what;
    int signal;
    std::function<void()> crash;
    const char *report; // what stderr shows, as an extended regular expression
};

// A test program that crashes names the thread and shows its stack, and still dies of the signal,
// so that the test runner reports the crash as such.
TEST(CrashReport, NamesTheThreadShowsTheStackAndDiesOfTheSignal)
{
    if (!reportingCrashes())
        GTEST_SKIP() << "a sanitizer build reports crashes itself";
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char *frames = ".*\\[0x[0-9a-f]+\\]";
    // (The test named is the one under way; a death test's own run of it is not followed.)
    const CrashCase cases[] = {
        { "fault on the main thread", SIGSEGV, [] { std::raise(SIGSEGV); },
            "SIGSEGV in [^,]+, thread [0-9]+ \\(the main thread\\)" },
        { "fault on another thread", SIGSEGV, [] { std::thread([] { std::raise(SIGSEGV); }).join(); },
            "SIGSEGV in [^,]+, thread [0-9]+ \\(not the main thread\\)" },
        { "abort", SIGABRT, [] { std::abort(); }, "SIGABRT in [^,]+, thread [0-9]+ \\(the main thread\\)" },
    };
    for (const CrashCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(c.crash(), ::testing::KilledBySignal(c.signal), std::string(c.report) + frames);
    }
    GTEST_FLAG_SET(death_test_style, style);
}

} // namespace
