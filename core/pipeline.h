#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// A few threads that work beside the caller: the one way the drawing shares out its work.
//
// The caller hands work on and waits for it by the number hand() gives; work handed to any thread
// is begun in the order handed (urgent work before what waits), and an in-turn part runs, one task
// at a time, in that order before the rest of its task, so that a task can take the next piece of
// a stream that only one thread may read. Work handed to each thread is run by every thread, each
// in the order handed, with the thread's number, so that a thread can keep state of its own (a band
// of a picture, a pen). What the caller waits for it keeps bounded itself: it hands on no more than
// it waits for.
//
// Work that hands on what it makes piece by piece (a stream of blocks taken in order) shares it
// with share() and waits for room or for pieces with waitUntil(); both wake every waiter.
//
// stop() drops the work not yet begun, lets the running work end (a waitUntil() in it returns
// false), and joins the threads; the destructor stops. A task's exception is kept and thrown
// again from the next wait (stop() forgets it); the pipeline goes on with the other tasks.
//
// Work still handed when its owner goes (a failed check, an exception, a stream that ended with
// reads ahead) runs until the pipeline stops: declare the pipeline after everything its work
// uses (the last member, the last local), so that it stops first.
class Pipeline
{
public:
    using Task = std::function<void(int thread)>;

    // The threads start with the first work handed, and again after stop().
    explicit Pipeline(int threads);
    ~Pipeline();
    Pipeline(const Pipeline &) = delete;
    Pipeline &operator=(const Pipeline &) = delete;

    int threads() const { return m_threadCount; }
    // Fewer or more threads from the next start on: stops the ones running when the count changes.
    void setThreads(int threads);

    // Work for whichever thread is free first; inTurn, when given, runs before it on the same thread,
    // in the order handed, one task's at a time (urgent work has none).
    quint64 hand(Task work, Task inTurn = {});
    quint64 handUrgent(Task work);
    // Work every thread runs once, each with its number.
    quint64 handEach(Task work);

    // Waits until the task has run (on every thread, for handEach), or was dropped by stop().
    void wait(quint64 task);
    // Waits for every task handed so far.
    void waitAll();
    // Whether the task has run (or was dropped), without waiting.
    bool through(quint64 task);

    // Runs change under the pipeline's lock and wakes every waiter.
    template <typename F> void share(F change)
    {
        {
            std::lock_guard lock(m_mutex);
            change();
        }
        m_changed.notify_all();
    }
    // Runs look under the pipeline's lock, waking nobody: for taking or putting back what no
    // waiter waits for.
    template <typename F> void locked(F look)
    {
        std::lock_guard lock(m_mutex);
        look();
    }
    // Waits until ready() holds (asked under the lock); false when the pipeline stops first.
    template <typename P> bool waitUntil(P ready)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_stopping || ready(); });
        return !m_stopping || ready();
    }
    // The same, and then runs change under the same lock (not when stopped) and wakes every waiter.
    template <typename P, typename F> bool waitUntil(P ready, F change)
    {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stopping || ready(); });
            if (!ready())
                return false;
            change();
        }
        m_changed.notify_all();
        return true;
    }

    // Drops the work not begun, waits for the running work and joins the threads.
    void stop();

private:
    struct Handing
    {
        Task work;
        Task inTurn;
        quint64 turn = 0;
        int remaining = 1; // threads still to run it
    };
    enum class Queue { Any, Urgent, Each };
    quint64 handOn(Task work, Task inTurn, Queue queue);
    void start();
    void run(int thread);
    void done(quint64 task, std::exception_ptr failure);
    void rethrow(std::unique_lock<std::mutex> &lock);

    int m_threadCount = 1;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_work; // work was handed, or the end
    std::condition_variable m_changed; // a task ended, a turn passed, or shared state changed
    std::map<quint64, Handing> m_pending; // handed and not yet through
    std::deque<quint64> m_urgent;
    std::deque<quint64> m_any;
    std::vector<std::deque<quint64>> m_each; // per thread
    quint64 m_handed = 0;
    quint64 m_turnsHanded = 0;
    quint64 m_turn = 0; // the in-turn part that may run now
    std::exception_ptr m_failure;
    bool m_stopping = false;
};
