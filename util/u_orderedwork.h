// Work on every core whose results are used in order: the items are made on
// worker threads, a few ahead, and taken one after another on the calling
// thread, so what the taking writes comes out exactly as a one-thread run
// writes it.
#pragma once

#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The number of threads to work with: Wanted when it is positive, otherwise
// one per core.
inline int WorkThreads(int wanted)
{
    return wanted > 0 ? wanted : std::max(1, QThread::idealThreadCount());
}

// Calls Make(i) for i = 0 ... Count - 1 on Threads worker threads and
// Take(i, result) on the calling thread for each i in order. At most
// Ahead results (at least four a thread) are made before the earliest of
// them is taken, which bounds the memory they hold. An
// error raised by Make(i) is raised again in place of Take(i), after every
// earlier result was taken; so is one raised by Take. Either ends the work:
// later results are dropped. With one thread, Make and Take alternate on the
// calling thread. Make must be safe to call from several threads at once.
template <class TResult>
void RunInOrder(int count, int threads, const std::function<TResult(int)> &make,
                const std::function<void(int, TResult &)> &take, int ahead = 0)
{
    if (count <= 0)
        return;
    threads = std::clamp(threads, 1, count);
    if (threads == 1) {
        for (int i = 0; i < count; ++i) {
            TResult result = make(i);
            take(i, result);
        }
        return;
    }
    ahead = std::max(ahead, 4 * threads);

    struct TSlot
    {
        std::optional<TResult> result;
        std::exception_ptr error;
        bool done = false;
    };
    // Ahead slots in a ring: item I lives in slot I % Ahead.
    std::vector<TSlot> ring(static_cast<size_t>(ahead));
    std::mutex mutex;
    std::condition_variable changed;
    int next = 0;  // the next item to make
    int taken = 0; // the items taken so far
    bool stop = false;

    const auto work = [&] {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stop || next >= count || next < taken + ahead; });
            if (stop || next >= count)
                return;
            const int item = next++;
            lock.unlock();
            std::optional<TResult> result;
            std::exception_ptr error;
            try {
                result.emplace(make(item));
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            TSlot &slot = ring[static_cast<size_t>(item % ahead)];
            slot.result = std::move(result);
            slot.error = error;
            slot.done = true;
            changed.notify_all();
        }
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(work);

    std::exception_ptr failure;
    for (int item = 0; item < count && !failure; ++item) {
        TSlot &slot = ring[static_cast<size_t>(item % ahead)];
        std::optional<TResult> result;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return slot.done; });
            failure = slot.error;
            result = std::move(slot.result);
            slot = TSlot();
        }
        if (!failure) {
            try {
                take(item, *result);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        std::lock_guard lock(mutex);
        ++taken;
        if (failure)
            stop = true;
        changed.notify_all();
    }
    for (std::thread &worker : workers)
        worker.join();
    if (failure)
        std::rethrow_exception(failure);
}
