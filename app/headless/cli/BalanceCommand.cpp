/*
 * Plays many runs per profile and level on several threads and writes their data and report, or
 * merges the data of several shards into one report. Options are checked first, then the levels
 * are loaded, the runs played and their records written to the output folder. A whole set and a
 * merged one both finish in WriteReport, while a single shard stops after its data. Bad options
 * return 2 and failures in the work itself 1; progress and errors go to io.err, results to io.out.
 */
#include "app/headless/cli/BalanceCommand.h"

#include "app/headless/balance/BalanceFolder.h"
#include "app/headless/balance/BalanceKeeper.h"
#include "app/headless/balance/BalanceProgress.h"
#include "app/headless/balance/BalanceReport.h"
#include "app/headless/balance/BalanceRunner.h"
#include "app/headless/cli/RunScreenshots.h"
#include "app/session/MainSceneBridge.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <iostream>
#include <memory>
#include <ostream>
#include <thread>
#include <unistd.h>

namespace app {

namespace {

// One object serves both `balance` and `balance merge`. An empty levels means all of them, and
// jobs at 0 means one thread per core.
struct BalanceOptions {
    int runs = 100;
    std::string profiles = "expert,casual,novice";
    std::string levels;
    uint64_t seed = 1;
    int jobs = 0;
    std::string shard = "1/1";
    std::string out;
    std::string keep = "none";
    // merge
    std::vector<std::string> folders;
};

// Hands the code back so that a caller can print and leave in one statement. Callers pass 2 for a
// wrong option and keep 1 for work that failed.
int Fail(Io& io, const std::string& message, int code = 1) {
    io.err << "bakeline balance: " << message << '\n';
    return code;
}

int Threads(int asked) {
    if (asked > 0) return asked;
    // hardware_concurrency may return 0 when the count is not known; the work still needs one
    // thread.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// The descriptor says something about io.err only when that stream is std::cerr itself, so any
// other stream counts as no terminal.
bool Terminal(const Io& io) {
    return &io.err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
}

// Reads --profiles: built-in names and JSON files, no name twice.
bool ReadProfiles(const std::string& list, std::vector<PlayerProfile>& out, std::string& error) {
    size_t from = 0;
    // The <= lets a trailing comma be noticed: "expert," has 7 characters, the second round starts
    // at 7 and finds an empty entry, which is refused. Plain "expert" moves from to 7, past its
    // size of 6, and ends the loop. An empty list is refused the same way.
    while (from <= list.size()) {
        // Without a further comma find gives npos, which min turns into the end of the list.
        const size_t comma = std::min(list.find(',', from), list.size());
        const std::string entry = list.substr(from, comma - from);
        from = comma + 1;
        if (entry.empty()) {
            error = "an empty name in the list";
            return false;
        }
        std::optional<PlayerProfile> profile = PlayerProfile::Named(entry, error);
        if (!profile) return false;
        // Compared by the name inside the profile, not by the entry typed: a JSON file that calls
        // itself "expert" clashes with the built-in one.
        for (const PlayerProfile& p : out) {
            if (p.name == profile->name) {
                error = fmt::format("the profile '{}' is named twice", p.name);
                return false;
            }
        }
        out.push_back(*profile);
    }
    return true;
}

// A level that fails to load is reported but does not stop the command as long as some level did
// load.
std::optional<std::vector<content::LevelFile>> Levels(Io& io) {
    scene::Levels levels = scene::LoadLevels(scene::LevelsFolder());
    for (const std::string& e : levels.errors)
        io.err << "bakeline balance: " << e << '\n';
    if (levels.files.empty()) return std::nullopt;
    return std::move(levels.files);
}

// The summary, the pictures, the page and (when asked) the worst runs' recordings of a whole run
// set, beside its data.
int WriteReport(const BalanceOptions& o, const std::vector<content::LevelFile>& levels,
                const BalanceFolder::Data& data, Io& io) {
    // The recordings are made before the report because the report is given the list of them. With
    // keep at "none" the list stays empty and the closing message leaves them out.
    std::string error;
    std::vector<BalanceKeeper::Kept> kept;
    if (o.keep == "worst" &&
        !BalanceKeeper::Keep(o.out, levels, data.plan, data.records, Threads(o.jobs), kept, error))
        return Fail(io, error);
    const BalanceReport report(levels, data);
    std::vector<std::string> written;
    if (!report.Write(o.out, Threads(o.jobs), kept, written, error)) return Fail(io, error);
    io.out << report.Summary().Table();
    io.out << fmt::format("wrote {} and {} files to {}{}\n", BalanceFolder::RUNS, written.size(), o.out,
                          kept.empty() ? ""
                                       : fmt::format(", and {} recordings of the worst runs", kept.size()));
    return 0;
}

// Everything that can be refused cheaply is refused before the first run is played, since playing
// is the long part.
int RunBalance(const BalanceOptions& o, Io& io) {
    BalancePlan plan;
    std::string error;
    if (o.out.empty()) return Fail(io, "--out is required: the folder the report goes into", 2);
    if (!ReadProfiles(o.profiles, plan.profiles, error)) return Fail(io, "--profiles: " + error, 2);
    if (!BalancePlan::ParseShard(o.shard, plan.shard, plan.shards, error))
        return Fail(io, "--shard " + error, 2);
    if (!RunScreenshots::PrepareFolder(o.out, error)) return Fail(io, "--out: " + error, 2);
    std::optional<std::vector<content::LevelFile>> levels = Levels(io);
    if (!levels) return 1;
    const int count = static_cast<int>(levels->size());
    // With 12 levels and no --levels this parses "1-12", so the default takes the same path as a
    // typed list.
    std::optional<std::vector<int>> chosen =
        BalancePlan::ParseLevels(o.levels.empty() ? fmt::format("1-{}", count) : o.levels, count, error);
    if (!chosen) return Fail(io, "--levels: " + error, 2);
    plan.levels = *chosen;
    // Levels are numbered from 1 as players count them, hence the - 1. Their names travel with the
    // plan so that a merge can tell whether it has the same levels in front of it.
    for (int level : plan.levels)
        plan.levelNames.push_back((*levels)[static_cast<size_t>(level - 1)].name);
    plan.runs = o.runs;
    plan.seed = o.seed;

    const std::vector<BalancePlan::Job> jobs = plan.Jobs();
    const int threads = Threads(o.jobs);
    const std::string what =
        plan.shards > 1 ? fmt::format("balance {}/{}:", plan.shard, plan.shards) : "balance:";
    io.err << fmt::format("{} {} runs ({} of {} profiles x {}), {} levels each, on {} threads\n", what,
                          jobs.size(), plan.shards > 1 ? "a share" : "all", plan.profiles.size(), plan.runs,
                          plan.levels.size(), threads);
    // The callback below holds this by reference, so it has to be declared before the run and
    // outlive it.
    BalanceProgress progress(io.err, Terminal(io), what);
    const BalanceRunner runner(*levels, plan);
    BalanceRunner::Outcome outcome =
        runner.Run(jobs, threads, [&progress](size_t done, size_t total, double wall) {
            progress.Update(done, total, wall);
        });
    // Every error is printed before giving up. Nothing has been written to the folder by then, so
    // a set with failed runs leaves no data that a merge could pick up.
    for (const std::string& e : outcome.errors)
        io.err << "bakeline balance: " << e << '\n';
    if (!outcome.errors.empty()) return 1;
    // 300 runs in 20 s show as 15.0 runs/s; a time of zero shows 0.0 instead of dividing by it.
    io.err << fmt::format(
        "{} played {} runs in {:.2f} s: {:.1f} runs/s on {} threads\n", what, jobs.size(),
        outcome.wallSeconds,
        outcome.wallSeconds > 0 ? static_cast<double>(jobs.size()) / outcome.wallSeconds : 0.0, threads);

    // The plan is copied because the messages below still read it; the records are moved, as
    // outcome is not asked for them again.
    BalanceFolder::Data data{plan, std::move(outcome.records)};
    if (!BalanceFolder::Write(o.out, data, error)) return Fail(io, error);
    // A shard holds only part of the runs, so it gets no summary and no worst runs: both need the
    // whole set. Asking for recordings here is answered with a note, not an error.
    if (plan.shards > 1) {
        if (o.keep == "worst")
            io.err << "bakeline balance: the worst runs of the whole set are kept by the merge: give "
                      "--keep-recordings worst to 'bakeline balance merge'\n";
        io.out << fmt::format(
            "shard {}/{}: wrote {} and {} to {}; merge the shards with 'bakeline balance merge "
            "DIR... --out DIR'\n",
            plan.shard, plan.shards, BalanceFolder::PLAN, BalanceFolder::RUNS, o.out);
        return 0;
    }
    return WriteReport(o, *levels, data, io);
}

// Nothing is written until all the shards have been read, joined and matched against the levels at
// hand. The first folder that cannot be read ends the merge.
int RunMerge(const BalanceOptions& o, Io& io) {
    std::string error;
    if (o.out.empty()) return Fail(io, "merge: --out is required: the folder the merged report goes into", 2);
    if (!RunScreenshots::PrepareFolder(o.out, error)) return Fail(io, "merge: --out: " + error, 2);
    std::vector<BalanceFolder::Data> shards;
    for (const std::string& folder : o.folders) {
        std::optional<BalanceFolder::Data> shard = BalanceFolder::Read(folder, error);
        if (!shard) return Fail(io, "merge: " + error);
        shards.push_back(std::move(*shard));
    }
    std::optional<BalanceFolder::Data> merged = BalanceFolder::Merge(std::move(shards), error);
    if (!merged) return Fail(io, "merge: " + error);
    std::optional<std::vector<content::LevelFile>> levels = Levels(io);
    if (!levels) return 1;
    // The report is built from the levels loaded now, so each planned number must still carry the
    // name it was played under. A level number of 0 becomes a huge index through the unsigned cast
    // and is caught by the size test.
    for (size_t i = 0; i < merged->plan.levels.size(); ++i) {
        const auto at = static_cast<size_t>(merged->plan.levels[i] - 1);
        if (at >= levels->size() || (*levels)[at].name != merged->plan.levelNames[i])
            return Fail(io,
                        fmt::format("merge: the shards were played on other levels than these (level {} was "
                                    "'{}')",
                                    merged->plan.levels[i], merged->plan.levelNames[i]));
    }
    // The merged data is saved beside the report, as an unsharded run saves its own.
    if (!BalanceFolder::Write(o.out, *merged, error)) return Fail(io, error);
    io.err << fmt::format("balance merge: {} shards, {} records\n", o.folders.size(), merged->records.size());
    return WriteReport(o, *levels, *merged, io);
}

// Both commands bind the same members, so `balance --out DIR merge ...` reaches the merge as well.
void AddCommonOptions(CLI::App& command, BalanceOptions& o) {
    // Checked by the runs, not by CLI11: `balance` and `balance merge` both have it, and a required
    // option of `balance` would be asked for again after `merge`.
    command.add_option("--out", o.out, "The folder the report goes into (made when missing; required)")
        ->type_name("DIR");
    // The range is checked only on a value that was typed: 0 is refused there, yet remains the
    // default that asks for one thread per core.
    command.add_option("--jobs", o.jobs, "Threads to play on (default: one per core)")
        ->check(CLI::Range(1, 1024))
        ->type_name("J");
    command
        .add_option(
            "--keep-recordings", o.keep,
            "worst: keep the worst 1 % of runs per level and profile as recordings for 'bakeline replay'")
        ->check(CLI::IsMember({"none", "worst"}))
        ->capture_default_str();
}

} // namespace

// Only registers the options; they are filled later, when the program parses its arguments. The
// shared pointer keeps them alive until then, through the returned callable, so the caller must
// hold on to that callable while parsing. It also refers to io, which must live as long.
CommandRun AddBalanceCommand(CLI::App& app, Io& io) {
    auto options = std::make_shared<BalanceOptions>();
    CLI::App* balance = app.add_subcommand(
        "balance", "Play many runs per level as players of several skills would, and write a report of what "
                   "they kept and lost, where, and what it paid: data, summary, pictures and a page");
    // No subcommand at all is allowed: a bare `balance` plays the runs.
    balance->require_subcommand(0, 1);
    balance->add_option("--runs", options->runs, "Runs per profile")
        ->check(CLI::Range(1, 100000))
        ->capture_default_str();
    balance
        ->add_option("--profiles", options->profiles,
                     "Comma-separated players: expert, casual, novice, or a JSON file of a profile's numbers")
        ->capture_default_str();
    balance->add_option("--levels", options->levels,
                        "Levels to play, as players count: 7, 1-3 or 2,5,9-10 (default: all)");
    balance->add_option("--seed", options->seed, "Seed of the first run; run r plays on seed + r")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    balance->add_option("--shard", options->shard, "Play the K-th of N disjoint parts of the run set")
        ->type_name("K/N")
        ->capture_default_str();
    AddCommonOptions(*balance, *options);

    CLI::App* merge = balance->add_subcommand(
        "merge", "Merge the outputs of the shards of one run set into the report one unsharded run gives");
    merge->add_option("folders", options->folders, "The shards' output folders")
        ->required()
        ->type_name("DIR...");
    AddCommonOptions(*merge, *options);
    // Which of the two to run is asked when the callable is called, since nothing has been parsed
    // yet at this point. The merge pointer belongs to the parser, which must therefore still exist
    // then.
    return
        [options, &io, merge] { return merge->parsed() ? RunMerge(*options, io) : RunBalance(*options, io); };
}

} // namespace app
