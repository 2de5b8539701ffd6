/*
 * Runs handed-in tasks on a fixed number of threads, which start with the first task and end in
 * stop(). A task is stored in m_pending under its number, and the queues carry only that number;
 * run() takes it out, runs it and calls done(), which erases the entry. An entry's absence is
 * therefore what wait(), waitAll() and through() read as finished. A task may have a second part,
 * inTurn, that runs one at a time in the order of handing on. m_mutex guards the queues, the
 * entries and the first failure.
 */
#include "core/pipeline.h"

#include <algorithm>

Pipeline::Pipeline(int threads)
    : m_threadCount(std::max(threads, 1))
{ }

Pipeline::~Pipeline()
{
    stop();
}

// A change of count joins the old threads and drops work still queued, so waitAll() has to come
// first if that work matters. The new threads start with the next task.
void Pipeline::setThreads(int threads)
{
    threads = std::max(threads, 1);
    if (threads == m_threadCount)
        return;
    stop();
    m_threadCount = threads;
}

void Pipeline::start()
{
    // Called under the lock, with no thread running.
    m_stopping = false;
    // Sized before the first thread exists, because run() keeps a reference to its own element.
    m_each.assign(size_t(m_threadCount), {});
    for (int t = 0; t < m_threadCount; ++t)
        m_threads.emplace_back([this, t] { run(t); });
}

quint64 Pipeline::handOn(Task work, Task inTurn, Queue queue)
{
    quint64 task = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_threads.empty())
            start();
        task = m_handed++;
        Handing &h = m_pending[task];
        h.work = std::move(work);
        if (inTurn) {
            h.inTurn = std::move(inTurn);
            // Numbered under the same lock as the push below, so turns lie in the queue in rising
            // order.
            h.turn = m_turnsHanded++;
        }
        switch (queue) {
        case Queue::Any:
            m_any.push_back(task);
            break;
        case Queue::Urgent:
            m_urgent.push_back(task);
            break;
        case Queue::Each:
            h.remaining = m_threadCount;
            for (std::deque<quint64> &each : m_each)
                each.push_back(task);
            break;
        }
    }
    // Each thread has its own queue entry to fetch, so waking one would leave the others asleep.
    if (queue == Queue::Each)
        m_work.notify_all();
    else
        m_work.notify_one();
    return task;
}

quint64 Pipeline::hand(Task work, Task inTurn)
{
    return handOn(std::move(work), std::move(inTurn), Queue::Any);
}

quint64 Pipeline::handUrgent(Task work)
{
    return handOn(std::move(work), {}, Queue::Urgent);
}

quint64 Pipeline::handEach(Task work)
{
    return handOn(std::move(work), {}, Queue::Each);
}

// Throws the stored failure, which may come from another task than the one waited for. It is
// cleared first, so it is reported once.
void Pipeline::rethrow(std::unique_lock<std::mutex> &lock)
{
    if (!m_failure)
        return;
    std::exception_ptr failure = std::exchange(m_failure, nullptr);
    lock.unlock();
    std::rethrow_exception(failure);
}

void Pipeline::wait(quint64 task)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return !m_pending.contains(task); });
    rethrow(lock);
}

void Pipeline::waitAll()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_pending.empty(); });
    rethrow(lock);
}

bool Pipeline::through(quint64 task)
{
    std::lock_guard lock(m_mutex);
    return !m_pending.contains(task);
}

void Pipeline::done(quint64 task, std::exception_ptr failure)
{
    {
        std::lock_guard lock(m_mutex);
        if (failure && !m_failure)
            m_failure = failure;
        const auto at = m_pending.find(task);
        if (--at->second.remaining == 0)
            m_pending.erase(at);
    }
    m_changed.notify_all();
}

void Pipeline::run(int thread)
{
    std::deque<quint64> &each = m_each[size_t(thread)];
    for (;;) {
        quint64 task = 0;
        Task owned;
        Task inTurn;
        quint64 turn = 0;
        const Task *work = &owned;
        {
            std::unique_lock lock(m_mutex);
            m_work.wait(lock, [&] { return m_stopping || !m_urgent.empty() || !each.empty() || !m_any.empty(); });
            if (m_stopping)
                return;
            // Urgent work goes first, then the shared queue; a thread turns to its own queue only
            // when both are empty.
            if (!m_urgent.empty() || !m_any.empty()) {
                std::deque<quint64> &queue = m_urgent.empty() ? m_any : m_urgent;
                task = queue.front();
                queue.pop_front();
                Handing &h = m_pending[task];
                owned = std::move(h.work);
                inTurn = std::move(h.inTurn);
                turn = h.turn;
            } else {
                // Every thread runs it from the one copy, which stays until the last is through.
                task = each.front();
                each.pop_front();
                work = &m_pending[task].work;
            }
        }
        std::exception_ptr failure;
        if (inTurn) {
            // The tasks before it began before it, so their turns come first and none waits for it.
            if (!waitUntil([&] { return m_turn == turn; })) {
                done(task, nullptr);
                continue;
            }
            try {
                inTurn(thread);
            } catch (...) {
                failure = std::current_exception();
            }
            // The turn moves on even after an exception, or later tasks would wait for good. With
            // turns 0 and 1, the second inTurn can run while the first task's work is still going.
            share([&] { ++m_turn; });
        }
        if (!failure) {
            try {
                (*work)(thread);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        // What the work holds goes before it counts as through.
        owned = nullptr;
        inTurn = nullptr;
        done(task, failure);
    }
}

void Pipeline::stop()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_threads.empty())
            return;
        m_stopping = true;
        for (const std::deque<quint64> *queue : { &m_urgent, &m_any }) {
            for (const quint64 task : *queue)
                m_pending.erase(task);
        }
        m_urgent.clear();
        m_any.clear();
        for (std::deque<quint64> &queue : m_each) {
            for (const quint64 task : queue) {
                // With four threads of which one has already taken the task, three queues still
                // hold it: the count falls from 4 to 1, and that thread's done() erases the entry.
                const auto at = m_pending.find(task);
                if (--at->second.remaining == 0)
                    m_pending.erase(at);
            }
            queue.clear();
        }
    }
    m_work.notify_all();
    m_changed.notify_all();
    // Joined without the lock, since a thread finishing its task needs it in done().
    for (std::thread &t : m_threads)
        t.join();
    std::lock_guard lock(m_mutex);
    m_threads.clear();
    // The turns of dropped work never come: the next start counts afresh.
    m_turn = 0;
    // m_handed is not reset, so numbers from before a stop are not given out again.
    m_turnsHanded = 0;
    m_pending.clear();
    m_failure = nullptr;
}
