#include "core/pipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Some work whose result shows any slip in order or any value taken twice.
std::uint64_t mix(std::uint64_t v)
{
    for (int i = 0; i < 200; ++i)
        v = v * 6364136223846793005ull + 1442695040888963407ull;
    return v;
}

// A stream read by one thread at a time, as a file is.
struct Source
{
    std::uint64_t next = 0;
    std::uint64_t end = 0;
    std::vector<std::uint64_t> read(size_t count)
    {
        std::vector<std::uint64_t> batch;
        for (; batch.size() < count && next < end; ++next)
            batch.push_back(next);
        return batch;
    }
};

std::vector<std::uint64_t> singleThread(std::uint64_t count, size_t batch)
{
    Source source { 0, count };
    std::vector<std::uint64_t> out;
    for (std::vector<std::uint64_t> b = source.read(batch); !b.empty(); b = source.read(batch)) {
        for (const std::uint64_t v : b)
            out.push_back(mix(v));
    }
    return out;
}

class PipelineThreads : public ::testing::TestWithParam<int>
{
};

// Batches read in turn, worked out side by side and taken back in order, a few at a time ahead:
// what the caller gets is what one thread gets.
TEST_P(PipelineThreads, OrderedStagesGiveWhatOneThreadGives)
{
    const std::uint64_t count = 20000;
    const size_t batchSize = 37;
    Source source { 0, count };
    struct Batch
    {
        std::vector<std::uint64_t> values;
        quint64 task = 0;
    };
    // The batches still handed when the stream ends are being read and worked out as the test
    // leaves: they and the stream go after the pipeline has stopped.
    std::deque<std::unique_ptr<Batch>> ahead;
    Pipeline pipeline(GetParam());
    const auto handOne = [&] {
        auto batch = std::make_unique<Batch>();
        Batch *b = batch.get();
        b->task = pipeline.hand(
            [b](int) {
                for (std::uint64_t &v : b->values)
                    v = mix(v);
            },
            [b, &source](int) { b->values = source.read(batchSize); });
        ahead.push_back(std::move(batch));
    };
    const size_t bound = size_t(GetParam()) + 2;
    for (size_t i = 0; i < bound; ++i)
        handOne();
    std::vector<std::uint64_t> out;
    for (;;) {
        std::unique_ptr<Batch> batch = std::move(ahead.front());
        ahead.pop_front();
        pipeline.wait(batch->task);
        EXPECT_TRUE(pipeline.through(batch->task));
        if (batch->values.empty())
            break;
        out.insert(out.end(), batch->values.begin(), batch->values.end());
        handOne();
        EXPECT_LE(ahead.size(), bound);
    }
    EXPECT_EQ(out, singleThread(count, batchSize));
}

// Work handed to each thread reaches every thread, in the order handed, with its number.
TEST_P(PipelineThreads, EachThreadRunsEveryBroadcastInOrder)
{
    const int threads = GetParam();
    std::vector<std::vector<int>> seen { size_t(threads) };
    Pipeline pipeline(threads);
    std::deque<quint64> handed;
    for (int k = 0; k < 500; ++k) {
        handed.push_back(pipeline.handEach([&seen, k](int t) { seen[size_t(t)].push_back(k); }));
        // No more than a few wait at once.
        if (handed.size() > 4) {
            pipeline.wait(handed.front());
            handed.pop_front();
        }
    }
    pipeline.waitAll();
    std::vector<int> all(500);
    for (int k = 0; k < 500; ++k)
        all[size_t(k)] = k;
    for (const std::vector<int> &s : seen)
        EXPECT_EQ(s, all);
}

// Pieces each hand on a stream of blocks while the caller takes them piece by piece; a piece
// ahead of the one being taken waits for room.
TEST_P(PipelineThreads, StreamsOfBlocksAreTakenInOrder)
{
    constexpr int Pieces = 12;
    constexpr int Blocks = 50;
    constexpr size_t Room = 6;
    struct Piece
    {
        std::deque<std::uint64_t> ready;
        bool done = false;
    };
    std::vector<Piece> pieces(Pieces);
    size_t head = 0;
    size_t waiting = 0;
    size_t mostWaiting = 0;
    // Stopped first, before what its work uses goes (a failed check leaves with pieces under way).
    Pipeline pipeline(GetParam());
    for (int p = 0; p < Pieces; ++p) {
        pipeline.hand([&, p](int) {
            for (int b = 0; b < Blocks; ++b) {
                const std::uint64_t block = mix(std::uint64_t(p * Blocks + b));
                if (!pipeline.waitUntil([&] { return size_t(p) == head || waiting < Room; },
                        [&] {
                            pieces[size_t(p)].ready.push_back(block);
                            ++waiting;
                            mostWaiting = std::max(mostWaiting, size_t(p) == head ? 0 : waiting);
                        }))
                    return;
            }
            pipeline.share([&] { pieces[size_t(p)].done = true; });
        });
    }
    std::vector<std::uint64_t> out;
    for (int p = 0; p < Pieces; ++p) {
        for (;;) {
            Piece &piece = pieces[size_t(p)];
            ASSERT_TRUE(pipeline.waitUntil([&] { return !piece.ready.empty() || piece.done; }));
            std::uint64_t block = 0;
            bool end = false;
            pipeline.share([&] {
                end = piece.ready.empty();
                if (!end) {
                    block = piece.ready.front();
                    piece.ready.pop_front();
                    --waiting;
                }
            });
            if (end)
                break;
            out.push_back(block);
        }
        pipeline.share([&] { head = size_t(p) + 1; });
    }
    pipeline.waitAll();
    std::vector<std::uint64_t> expected;
    for (std::uint64_t v = 0; v < Pieces * Blocks; ++v)
        expected.push_back(mix(v));
    EXPECT_EQ(out, expected);
    // A piece ahead hands on a block only while there is room for it.
    EXPECT_LE(mostWaiting, Room);
}

// Stopped half-way, with a task waiting for room that never comes and more behind it: stop()
// returns with every thread joined, the work not begun dropped and every waiter let go.
TEST_P(PipelineThreads, StopHalfWayEndsEveryThread)
{
    std::atomic<int> begun = 0;
    std::atomic<int> ended = 0;
    bool room = false;
    auto pipeline = std::make_unique<Pipeline>(GetParam());
    std::vector<quint64> tasks;
    for (int k = 0; k < 100; ++k) {
        tasks.push_back(pipeline->hand([&](int) {
            pipeline->share([&] { ++begun; });
            pipeline->waitUntil([&] { return room; });
            ++ended;
        }));
    }
    // Every thread is held, waiting for room.
    ASSERT_TRUE(pipeline->waitUntil([&] { return begun.load() == GetParam(); }));
    pipeline->stop();
    EXPECT_EQ(begun.load(), GetParam());
    EXPECT_EQ(ended.load(), GetParam());
    // Waiting for dropped work returns.
    pipeline->wait(tasks.back());
    pipeline->waitAll();
    // Handed again, it starts again.
    int after = 0;
    pipeline->wait(pipeline->hand([&](int) { after = 1; }));
    EXPECT_EQ(after, 1);
    pipeline.reset();
    EXPECT_EQ(begun.load(), GetParam());
}

// A task that throws leaves the others to run; the exception comes back from the wait, and a
// pipeline left on an exception or an early return joins its threads on the way out.
TEST_P(PipelineThreads, ExceptionsAndEarlyReturnsLeaveNoThreadBehind)
{
    std::atomic<int> ran = 0;
    {
        Pipeline pipeline(GetParam());
        std::vector<quint64> tasks;
        for (int k = 0; k < 20; ++k) {
            tasks.push_back(pipeline.hand([&ran, k](int) {
                ++ran;
                if (k == 7)
                    throw std::runtime_error("seven");
            }));
        }
        EXPECT_THROW(pipeline.waitAll(), std::runtime_error);
        EXPECT_EQ(ran.load(), 20);
        // Thrown once: the next wait is clean.
        EXPECT_NO_THROW(pipeline.wait(pipeline.hand([](int) {})));
    }
    const auto leaveEarly = [&](bool thrown) {
        bool room = false;
        Pipeline pipeline(GetParam());
        for (int k = 0; k < 50; ++k)
            pipeline.hand([&](int) { pipeline.waitUntil([&] { return room; }); });
        pipeline.handEach([](int) {});
        if (thrown)
            throw std::runtime_error("left");
    };
    EXPECT_THROW(leaveEarly(true), std::runtime_error);
    EXPECT_NO_THROW(leaveEarly(false));
    // An exception in an in-turn part leaves the turns after it to run.
    std::vector<int> order;
    Pipeline pipeline(GetParam());
    for (int k = 0; k < 10; ++k) {
        pipeline.hand([](int) {},
            [&order, k](int) {
                if (k == 3)
                    throw std::runtime_error("three");
                order.push_back(k);
            });
    }
    EXPECT_THROW(pipeline.waitAll(), std::runtime_error);
    EXPECT_EQ(order, (std::vector<int> { 0, 1, 2, 4, 5, 6, 7, 8, 9 }));
}

INSTANTIATE_TEST_SUITE_P(Threads, PipelineThreads, ::testing::Values(1, 2, 8));

} // namespace
