#pragma once

// Files written while it lives may grow to a few bytes only: a write past that fails half-way
// (EFBIG) instead of ending the test with SIGXFSZ. Root ignores permissions, but not this limit,
// so it is how the tests make a write fail. The limit and the signal's handler come back when it
// goes.

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_before;
        small.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // The limit holds.
    bool set() const { return m_set; }

private:
    rlimit m_before {};
    void (*m_handler)(int) = SIG_DFL;
    bool m_set = false;
};
