/*
 * Picks the worst runs from the records, plays them again and writes recordings of them. Worst
 * yields jobs, each with the levels it did badly on, and Keep spreads them over threads. The
 * threads share an atomic counter that deals out job indices, and each writes only to the slots of
 * its own index, so no lock is needed. After the join, results are gathered in job order, which
 * makes the list independent of thread timing.
 */
#include "app/headless/balance/BalanceKeeper.h"

#include "app/headless/balance/BalanceRunner.h"
#include "app/headless/recording/Recording.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fmt/format.h>
#include <map>
#include <thread>
#include <tuple>

namespace app {

std::vector<std::pair<BalancePlan::Job, std::vector<int>>>
BalanceKeeper::Worst(const BalancePlan& plan, const std::vector<BalanceRecord>& records) {
    // A run that is bad on several levels gets one entry and is replayed once. The map's key
    // order, profile then run, becomes the order of the jobs.
    std::map<std::pair<int, int>, std::vector<int>> chosen; // (profile, run) -> levels
    for (int level : plan.levels) {
        for (size_t p = 0; p < plan.profiles.size(); ++p) {
            std::vector<const BalanceRecord*> of;
            for (const BalanceRecord& r : records) {
                if (r.level == level && r.profile == plan.profiles[p].name) of.push_back(&r);
            }
            // The run number breaks ties, so the choice does not depend on how the sort arranges
            // equal records.
            std::sort(of.begin(), of.end(), [](const BalanceRecord* a, const BalanceRecord* b) {
                return std::make_tuple(a->atFinish, a->moneyOfLevel, a->run) <
                       std::make_tuple(b->atFinish, b->moneyOfLevel, b->run);
            });
            // Rounded up: 250 runs keep 3, a single run keeps 1, and no runs keep none.
            const auto keep = static_cast<size_t>(std::ceil(SHARE * static_cast<double>(of.size())));
            for (size_t i = 0; i < std::min(keep, of.size()); ++i)
                chosen[{static_cast<int>(p), of[i]->run}].push_back(level);
        }
    }
    std::vector<std::pair<BalancePlan::Job, std::vector<int>>> jobs;
    for (auto& [key, levels] : chosen) {
        // The plan may list its levels in any order.
        std::sort(levels.begin(), levels.end());
        // The seed is the plan's seed plus the run number: seed 7 and run 3 give 10. It has to be
        // the seed the run was first played with, or the comparison in Keep fails.
        jobs.push_back(
            {{static_cast<size_t>(key.first), key.second, plan.seed + static_cast<uint64_t>(key.second)},
             levels});
    }
    return jobs;
}

bool BalanceKeeper::Keep(const std::filesystem::path& folder, const std::vector<content::LevelFile>& levels,
                         const BalancePlan& plan, const std::vector<BalanceRecord>& records, int threads,
                         std::vector<Kept>& kept, std::string& error) {
    const auto worst = Worst(plan, records);
    const std::filesystem::path into = folder / "recordings";
    // A folder that already exists is not an error here.
    std::error_code code;
    std::filesystem::create_directories(into, code);
    if (code) {
        error = fmt::format("cannot make the folder '{}': {}", into.string(), code.message());
        return false;
    }
    const BalanceRunner runner(levels, plan);
    const std::vector<BalanceRun::Stretch> stretches = plan.Stretches();
    // Sized before the threads start, so no worker makes these vectors grow while others use them.
    std::vector<std::vector<Kept>> found(worst.size());
    std::vector<std::string> errors(worst.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to exactly one worker.
        for (size_t i = next++; i < worst.size(); i = next++) {
            const auto& [job, worstOn] = worst[i];
            std::vector<BalanceRecord> again;
            std::vector<Recording> recordings;
            // A failed job leaves its message in errors[i] and the worker goes on with the next
            // one.
            if (!runner.PlayJob(job, again, errors[i], &recordings)) continue;
            std::vector<BalanceRecord> before;
            for (const BalanceRecord& r : records) {
                if (r.profile == plan.profiles[job.profile].name && r.run == job.run) before.push_back(r);
            }
            // The comparison covers number and order as well as content, so the records passed in
            // must list a run's levels in the order PlayJob returns them.
            if (again != before) {
                errors[i] = fmt::format("{} run {} (seed {}) did not play the same the second time",
                                        plan.profiles[job.profile].name, job.run, job.seed);
                continue;
            }
            // recordings runs parallel to stretches: entry s holds the play of stretch s.
            for (size_t s = 0; s < stretches.size(); ++s) {
                Kept k{"", plan.profiles[job.profile].name, job.run, job.seed, {}, {}, {}};
                for (const BalanceRecord& r : again) {
                    // Level numbers start at 1 and stretches at 0: a stretch with first 5 and
                    // count 5 holds levels 6 to 10.
                    if (r.level - 1 < stretches[s].first ||
                        r.level - 1 >= stretches[s].first + stretches[s].count)
                        continue;
                    k.levels.push_back(r.level);
                    k.startsAt.push_back(r.startedAt);
                    if (std::count(worstOn.begin(), worstOn.end(), r.level) > 0) k.worstOn.push_back(r.level);
                }
                // A stretch without any of the worst levels gets no file. Past this point levels
                // is not empty either, so front and back can be used for the name.
                if (k.worstOn.empty()) continue;
                // Run 7 of profile "slow" becomes slow-run0007.json, or
                // slow-run0007-levels06-10.json when the plan has several stretches and this one
                // holds levels 6 to 10.
                const std::string name = stretches.size() == 1
                                             ? fmt::format("{}-run{:04}.json", k.profile, k.run)
                                             : fmt::format("{}-run{:04}-levels{:02}-{:02}.json", k.profile,
                                                           k.run, k.levels.front(), k.levels.back());
                k.file = "recordings/" + name;
                if (!recordings[s].Write(into / name, errors[i])) break;
                found[i].push_back(std::move(k));
            }
        }
    };
    std::vector<std::thread> workers;
    // At least one worker, even for a thread count of 0, and no more than there are jobs: 8
    // threads for 3 jobs start 3.
    for (int t = 0; t < std::max(1, std::min<int>(threads, static_cast<int>(worst.size()))); ++t)
        workers.emplace_back(work);
    for (std::thread& w : workers)
        w.join();
    // Reports the first failure in job order, not in time. Entries of the jobs before it are
    // already in kept when false is returned.
    for (size_t i = 0; i < worst.size(); ++i) {
        if (!errors[i].empty()) {
            error = errors[i];
            return false;
        }
        for (Kept& k : found[i])
            kept.push_back(std::move(k));
    }
    return true;
}

} // namespace app
