// Work on every core taken in order: the order, the bound on what waits, and
// errors raised in their place.
#include "util/u_orderedwork.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <stdexcept>
#include <string>

namespace {

// Some items take longer than others, so workers finish out of order.
int Slowly(int i)
{
    // Items 3, 10, 17 and so on sleep 2 ms, so later items often finish first on other threads.
    if (i % 7 == 3)
        QThread::usleep(2000);
    return i * i;
}

} // namespace

TEST(OrderedWork, TakesEveryResultInOrderWithAnyNumberOfThreads)
{
    // One thread, more threads than items, and zero items must all hand every result to the taker
    // in index order.
    for (const int threads : {1, 2, 3, 8}) {
        for (const int count : {0, 1, 5, 100}) {
            SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(count) + " items");
            std::vector<int> taken;
            // make runs on the workers; take sees each index once, in order, with its result
            // passed by reference.
            RunInOrder<int>(count, threads, Slowly, [&](int i, int &square) {
                EXPECT_EQ(i, int(taken.size()));
                EXPECT_EQ(square, i * i);
                taken.push_back(i);
            });
            EXPECT_EQ(int(taken.size()), count);
        }
    }
}

// The taker sleeps so the makers run ahead; furthest records the largest gap seen between the
// index being made and the count taken so far.
TEST(OrderedWork, NeverMakesMoreThanItMayHoldAhead)
{
    const int ahead = 6;
    std::atomic<int> taken{0};
    std::atomic<int> furthest{0};
    RunInOrder<int>(
        200, 4,
        [&](int i) {
            const int seen = i - taken.load();
            int known = furthest.load();
            // The compare-exchange loop keeps the largest gap across threads without a lock,
            // retrying while another thread has raised known.
            while (seen > known && !furthest.compare_exchange_weak(known, seen)) {
            }
            return Slowly(i);
        },
        [&](int, int &) {
            QThread::usleep(100);
            ++taken;
        },
        ahead);
    EXPECT_EQ(taken, 200);
    // The ring holds at least four items a thread.
    EXPECT_LT(furthest, std::max(ahead, 4 * 4));
}

// An exception from make or from take, on one thread or on three, is rethrown from RunInOrder
// after items 0 to 19 are taken and before any later item is.
TEST(OrderedWork, AnErrorIsRaisedInItsPlace)
{
    const struct
    {
        int threads;
        bool inTake;
    } cases[] = {{1, false}, {3, false}, {1, true}, {3, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.threads) + (c.inTake ? " in take" : " in make"));
        std::vector<int> taken;
        try {
            RunInOrder<int>(
                50, c.threads,
                [&](int i) {
                    if (!c.inTake && i == 20)
                        throw std::runtime_error("item 20");
                    return Slowly(i);
                },
                [&](int i, int &) {
                    if (c.inTake && i == 20)
                        throw std::runtime_error("item 20");
                    taken.push_back(i);
                });
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error &error) {
            EXPECT_STREQ(error.what(), "item 20");
        }
        // Item 20 throws, so exactly the twenty items before it should have reached take.
        ASSERT_EQ(taken.size(), 20u) << "every item before the error and none after it";
        EXPECT_EQ(taken.back(), 19);
    }
}
