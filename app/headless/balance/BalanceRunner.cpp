/*
 * Spreads jobs over worker threads while the calling thread reports progress, then joins the
 * results. Run gives each job a result slot of its own, and workers draw job indexes from a shared
 * counter. The slots are merged in job order after the workers have ended, so the order of the
 * records does not depend on the threads.
 */
#include "app/headless/balance/BalanceRunner.h"

#include "app/headless/balance/BalanceRun.h"
#include "app/headless/recording/Recording.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace app {

namespace {

using Clock = std::chrono::steady_clock;
// The longest wait between two looks at the count, so the elapsed time is reported even while no
// job ends.
constexpr auto PROGRESS_EVERY = std::chrono::milliseconds(200);

} // namespace

// Stops at the first stretch that fails; records of earlier stretches remain in `out`.
bool BalanceRunner::PlayJob(const BalancePlan::Job& job, std::vector<BalanceRecord>& out, std::string& error,
                            std::vector<Recording>* recordings) const {
    const BalanceRun run(_levels);
    for (const BalanceRun::Stretch& stretch : _plan.Stretches()) {
        Recording* recording = nullptr;
        // Adding a recording may move the earlier ones, so this pointer serves only for the
        // stretch played next.
        if (recordings != nullptr) recording = &recordings->emplace_back();
        if (!run.Play(_plan.profiles[job.profile], job.run, job.seed, stretch, out, error, recording))
            return false;
    }
    return true;
}

BalanceRunner::Outcome BalanceRunner::Run(const std::vector<BalancePlan::Job>& jobs, int threads,
                                          const Progress& progress) const {
    struct Result {
        std::vector<BalanceRecord> records;
        std::string error;
    };
    std::vector<Result> results(jobs.size());
    std::atomic<size_t> next{0};
    std::atomic<size_t> done{0};
    std::mutex mutex;
    std::condition_variable finished;
    auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            Result& result = results[i];
            // A failed job leaves its error alone, so no partial run reaches the summary.
            if (!PlayJob(jobs[i], result.records, result.error)) result.records.clear();
            ++done;
            // The waiting thread tests `done` under this mutex. Taking it before notifying keeps
            // the wake-up from falling between that test and the start of the wait.
            const std::lock_guard<std::mutex> lock(mutex);
            finished.notify_one();
        }
    };
    const auto start = Clock::now();
    const auto elapsed = [&start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    const int count = std::max(1, std::min<int>(threads, static_cast<int>(jobs.size())));
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(count));
    for (int t = 0; t < count; ++t)
        workers.emplace_back(work);
    // Woken by every job that ends (and now and then besides), so that no step of the progress
    // is skipped.
    for (size_t seen = 0; seen < jobs.size();) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            finished.wait_for(lock, PROGRESS_EVERY, [&] { return done != seen; });
        }
        seen = done;
        // The last step is left to the call after the joins, so completion is reported once.
        if (progress && seen < jobs.size()) progress(seen, jobs.size(), elapsed());
    }
    for (std::thread& worker : workers)
        worker.join();

    Outcome outcome;
    outcome.wallSeconds = elapsed();
    if (progress) progress(jobs.size(), jobs.size(), outcome.wallSeconds);
    for (Result& result : results) {
        if (!result.error.empty()) outcome.errors.push_back(std::move(result.error));
        for (BalanceRecord& r : result.records)
            outcome.records.push_back(std::move(r));
    }
    return outcome;
}

} // namespace app
