// The balance report over played runs: profiles that play measurably apart, runs that are the same
// however they are spread over threads and shards, kept runs that replay, and the command's refusals.
#include "app/headless/balance/BalanceRun.h"

#include "app/headless/balance/BalanceFolder.h"
#include "app/headless/balance/BalanceRunner.h"
#include "app/headless/bot/Autoplay.h"
#include "app/headless/cli/BakelineCli.h"
#include "app/headless/recording/Recording.h"
#include "app/headless/recording/RecordingPlayer.h"
#include "app/headless/recording/Replay.h"
#include "game/flow/GameManager.h"
#include "platform/scene/World.h"
#include "tests/app/HeadlessFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

namespace {

// The code starts at -1, which is none of the exit codes the tests below expect (0, 1 and 2), so a
// result that was never filled in cannot pass for a real one.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs the command inside the test process, with string streams in place of the console, so a test
// can check the exit code and both outputs. The arguments are taken by value because the program
// name is put in front of them here.
Outcome Bakeline(std::vector<std::string> args) {
    // This has to come before the pointers are collected: inserting moves the strings, and
    // pointers from c_str() taken earlier would no longer be valid.
    args.insert(args.begin(), "bakeline");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    // Empty input: a command that reads from it meets the end at once instead of waiting.
    std::istringstream in;
    std::ostringstream out, err;
    Outcome run;
    run.code = app::RunBakeline(static_cast<int>(argv.size()), argv.data(), {in, out, err});
    run.out = out.str();
    run.err = err.str();
    return run;
}

// The name keeps the tests of one process apart, and the process id keeps test processes running
// side by side apart. The folder is cleared but not created, so a test that writes into it
// directly must create it first.
std::filesystem::path TempFolder(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("bakeline-balance-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    return folder;
}

// Reads the file byte for byte, without newline translation. A file that cannot be opened gives an
// empty string, so two missing files compare equal.
std::string Text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<content::LevelFile> ShippedLevels() {
    app::scene::Levels levels = app::scene::LoadLevels(app::scene::LevelsFolder());
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so does not compile in
    // a function that returns one.
    EXPECT_TRUE(levels.errors.empty());
    return levels.files;
}

// Averages the items held at the finish over one profile's records: 4 and 7 give 11.0 / 2 = 5.5.
// The sum is a double, so the half is kept, and a profile without records gives 0 instead of a
// division by zero.
double MeanKept(const std::vector<app::BalanceRecord>& records, const std::string& profile) {
    double sum = 0.0;
    int runs = 0;
    for (const app::BalanceRecord& r : records) {
        if (r.profile != profile) continue;
        sum += r.atFinish;
        ++runs;
    }
    return runs > 0 ? sum / runs : 0.0;
}

TEST(BalanceRunTest, ANoviceKeepsFewerItemsThanTheExpertOnALevelWithHazards) {
    // Level 4 has blocks and pits; fifty seeds, the same for both players.
    const std::vector<content::LevelFile> levels = ShippedLevels();
    app::BalancePlan plan;
    plan.profiles = {app::PlayerProfile::Expert(), app::PlayerProfile::Novice()};
    plan.runs = 50;
    plan.levels = {4};
    const app::BalanceRunner runner(levels, plan);
    const app::BalanceRunner::Outcome outcome = runner.Run(plan.Jobs(), 6, {});
    ASSERT_TRUE(outcome.errors.empty()) << outcome.errors.front();
    // Two profiles times fifty runs times one level.
    ASSERT_EQ(outcome.records.size(), 100u);
    const double expert = MeanKept(outcome.records, "expert"), novice = MeanKept(outcome.records, "novice");
    // The means must lie more than three items apart: with a novice mean of 10, an expert mean of
    // 13 still fails.
    EXPECT_LT(novice + 3.0, expert) << "novice " << novice << ", expert " << expert;
    int novicesWithDrops = 0;
    for (const app::BalanceRecord& r : outcome.records) {
        EXPECT_EQ(r.level, 4);
        // Items held at the finish are a part of those picked up on the way, so they can never
        // outnumber them.
        EXPECT_LE(r.atFinish, r.taken);
        if (r.profile == "novice" && r.Dropped() > 0) ++novicesWithDrops;
        for (const app::ItemDrop& d : r.drops) {
            EXPECT_NE(d.kind, "other") << "a drop at z " << d.z << " not put down to a piece";
            EXPECT_GT(d.items, 0);
        }
    }
    // More than 40 of the 50 novice runs must lose something, so the gap between the means cannot
    // come from a few disastrous runs alone.
    EXPECT_GT(novicesWithDrops, 40);
}

// Plays the same seed along two paths, the bot directly on a session and the balance run, then
// compares the results level by level.
TEST(BalanceRunTest, TheExpertsRunIsTheBotsOwnRunOfThatSeed) {
    // What `sim --autoplay --fresh --seed 3` plays, level by level, watched or not.
    std::unique_ptr<app::GameSession> session = headless::MainSession(3);
    ASSERT_NE(session, nullptr);
    app::Autoplay autoplay(*session, 3);
    app::Autoplay::Options options;
    options.levels = 3;
    ASSERT_TRUE(autoplay.Play(options).finished);
    const std::vector<content::LevelFile> levels = ShippedLevels();
    std::vector<app::BalanceRecord> records;
    std::string error;
    ASSERT_TRUE(app::BalanceRun(levels).Play(app::PlayerProfile::Expert(), 0, 3, {0, 3}, records, error))
        << error;
    // ASSERT, because the loop below indexes three records.
    ASSERT_EQ(records.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const app::LevelResult& played = autoplay.Progress().Levels()[i];
        // The bot counts levels from 0 and the records from 1, so played level 0 is record level
        // 1.
        EXPECT_EQ(records[i].level, played.level + 1);
        EXPECT_EQ(records[i].atFinish, played.itemsAtFinish) << "level " << i + 1;
        EXPECT_EQ(records[i].moneyOfLevel, played.moneyOfLevel) << "level " << i + 1;
        EXPECT_EQ(records[i].payout, played.payout) << "level " << i + 1;
        EXPECT_EQ(records[i].wallet, played.wallet) << "level " << i + 1;
        EXPECT_EQ(records[i].elevator, played.elevator) << "level " << i + 1;
        // Time is compared within a millisecond, while the counts above must match exactly.
        EXPECT_NEAR(records[i].seconds, played.seconds, 0.001) << "level " << i + 1;
    }
}

TEST(BalanceRunTest, ARunIsTheSameForItsSeedAndProfileAndDiffersByThem) {
    const std::vector<content::LevelFile> levels = ShippedLevels();
    app::BalancePlan plan;
    plan.profiles = {app::PlayerProfile::Casual()};
    plan.runs = 2;
    plan.levels = {3};
    const app::BalanceRunner runner(levels, plan);
    std::vector<app::BalanceRecord> first, again, other;
    std::string error;
    // The first two jobs are identical and the third differs only in its last number, the seed, so
    // a difference in the result can come from nothing else.
    ASSERT_TRUE(runner.PlayJob({0, 0, 5}, first, error)) << error;
    ASSERT_TRUE(runner.PlayJob({0, 0, 5}, again, error)) << error;
    ASSERT_TRUE(runner.PlayJob({0, 0, 6}, other, error)) << error;
    EXPECT_EQ(first, again);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NE(first.front().Line(), other.front().Line()) << "the hand's noise follows the seed";
}

TEST(BalanceRunTest, ShardsMergeIntoTheSameReportAsOneRun) {
    const std::filesystem::path root = TempFolder("shards");
    const std::vector<std::string> common = {"--runs", "3", "--profiles", "expert,novice", "--levels", "3-4"};
    // Puts the shared options right after the subcommand: {"balance", "--jobs", "1"} becomes
    // balance --runs 3 ... --jobs 1. The list must hold at least the subcommand, since the
    // insertion point is one past the first element.
    auto with = [&common](std::vector<std::string> args) {
        args.insert(args.begin() + 1, common.begin(), common.end());
        return args;
    };
    const Outcome whole = Bakeline(with({"balance", "--jobs", "1", "--out", (root / "whole").string()}));
    ASSERT_EQ(whole.code, 0) << whole.err;
    std::vector<std::string> merge = {"balance", "merge"};
    // Shards are numbered from 1, so the four runs are 1/4 to 4/4. They use two jobs where the
    // whole run uses one, which varies threads and shards together.
    for (int k = 1; k <= 4; ++k) {
        const std::string folder = (root / ("part" + std::to_string(k))).string();
        const Outcome part =
            Bakeline(with({"balance", "--jobs", "2", "--shard", std::to_string(k) + "/4", "--out", folder}));
        ASSERT_EQ(part.code, 0) << part.err;
        merge.push_back(folder);
    }
    merge.insert(merge.end(), {"--out", (root / "merged").string()});
    const Outcome merged = Bakeline(merge);
    ASSERT_EQ(merged.code, 0) << merged.err;
    for (const char* file : {"summary.json", "runs.jsonl", "plan.json", "summary.txt"})
        EXPECT_EQ(Text(root / "whole" / file), Text(root / "merged" / file)) << file;
    // Guards the comparison above, which would also pass if both files were missing or empty.
    EXPECT_FALSE(Text(root / "whole" / "runs.jsonl").empty());
    // The level pages follow the range 3-4 asked for; these files are checked only for being
    // there, not for their bytes.
    for (const char* file : {"index.html", "money.png", "level03.png", "level04.png"})
        EXPECT_TRUE(std::filesystem::exists(root / "merged" / file)) << file;
    std::filesystem::remove_all(root);
}

TEST(BalanceRunTest, AKeptRunReplaysToTheStateItEndedIn) {
    const std::filesystem::path root = TempFolder("kept");
    const Outcome run = Bakeline({"balance", "--runs", "2", "--profiles", "novice", "--levels", "4", "--seed",
                                  "9", "--keep-recordings", "worst", "--out", root.string()});
    ASSERT_EQ(run.code, 0) << run.err;
    std::string error;
    const std::optional<app::BalanceFolder::Data> data = app::BalanceFolder::Read(root, error);
    ASSERT_TRUE(data) << error;
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(root / "recordings"))
        kept.push_back(entry.path());
    // One per cent of two runs is 0.02 of a run, yet one recording is kept.
    ASSERT_EQ(kept.size(), 1u) << "the worst 1 % of two runs is one run";
    EXPECT_NE(Text(root / "index.html").find("recordings/" + kept.front().filename().string()),
              std::string::npos);

    const std::optional<app::Recording> recording = app::Recording::Read(kept.front(), error);
    ASSERT_TRUE(recording) << error;
    app::Replay replay(*recording);
    std::vector<app::LevelResult> replayed;
    // The callback writes into the local list by reference, so the list has to outlive the
    // replay's run.
    replay.onLevel = [&replayed](const app::LevelResult& r, int) { replayed.push_back(r); };
    const app::Replay::Outcome outcome = replay.Run(ShippedLevels());
    EXPECT_TRUE(outcome.matches) << (outcome.messages.empty() ? "" : outcome.messages.front());
    ASSERT_EQ(replayed.size(), 1u);
    // The seed is enough to find the record, because this plan has a single profile and a single
    // level.
    const auto record = std::find_if(data->records.begin(), data->records.end(),
                                     [&](const app::BalanceRecord& r) { return r.seed == recording->seed; });
    ASSERT_NE(record, data->records.end());
    EXPECT_EQ(replayed.front().level + 1, record->level);
    EXPECT_EQ(replayed.front().itemsAtFinish, record->atFinish);
    EXPECT_EQ(replayed.front().moneyOfLevel, record->moneyOfLevel);
    EXPECT_EQ(replayed.front().payout, record->payout);

    // `shot --recording` plays it up to a moment: a few seconds into the level, it is being run.
    app::RecordingPlayer player(*recording);
    ASSERT_TRUE(player.Start(ShippedLevels(), error)) << error;
    player.PlayUntil(record->startedAt + 5.0);
    platform::World& world = player.Session().GetWorld();
    // Time advances in whole frames, so the player may stop up to one frame of 1/60 s away from
    // the moment asked for.
    EXPECT_NEAR(world.GetTime().time, record->startedAt + 5.0, 1.0 / 60.0);
    EXPECT_EQ(game::GameManager::Instance(world)->State, game::GameStatus::playing);
    std::filesystem::remove_all(root);
}

TEST(BalanceRunTest, BadArgumentsExitWithTwoNamingTheOption) {
    const std::filesystem::path folder = TempFolder("bad");
    std::filesystem::create_directories(folder);
    // The temporary stream is destroyed at the end of this statement, which closes the file and
    // writes it out before a command reads it.
    std::ofstream(folder / "typo.json") << R"({"name": "typo", "reactionSecs": 0.2})";
    const std::string out = (folder / "out").string();
    // Each case pairs a command line with a piece of text its error must contain. The /proc paths
    // stand for an output folder that cannot be created, which holds even for root, unlike a
    // folder that is merely write-protected. The last case merges a folder without a plan and
    // still expects the complaint about --out, so a bad output path must be reported ahead of a
    // bad input.
    const struct {
        std::vector<std::string> args;
        const char* errorPart;
    } cases[] = {
        {{"balance", "--runs", "0", "--out", out}, "--runs"},
        {{"balance", "--shard", "5/4", "--out", out}, "--shard 5/4"},
        {{"balance", "--profiles", "expert,pro", "--out", out}, "--profiles: unknown profile 'pro'"},
        {{"balance", "--profiles", (folder / "typo.json").string(), "--out", out},
         "unknown field 'reactionSecs'"},
        {{"balance", "--profiles", "casual,casual", "--out", out}, "named twice"},
        {{"balance", "--levels", "11", "--out", out}, "--levels"},
        {{"balance", "--out", "/proc/bakeline-balance"}, "--out"},
        {{"balance", "--runs", "3"}, "--out is required"},
        {{"balance", "--jobs", "0", "--out", out}, "--jobs"},
        {{"balance", "--keep-recordings", "all", "--out", out}, "--keep-recordings"},
        {{"balance", "merge", "--out", out}, "folders is required"},
        {{"balance", "merge", folder.string(), "--out", "/proc/bakeline-merge"}, "--out"},
    };
    for (const auto& c : cases) {
        const Outcome run = Bakeline(c.args);
        EXPECT_EQ(run.code, 2) << ::testing::PrintToString(c.args) << ": " << run.err;
        EXPECT_NE(run.err.find(c.errorPart), std::string::npos)
            << ::testing::PrintToString(c.args) << ": " << run.err;
    }
    // A folder that is not a shard's output is a failed run, not a bad argument.
    const Outcome notShard = Bakeline({"balance", "merge", folder.string(), "--out", out});
    // The folder exists but holds only the profile written above. Exit code 1 keeps such a failure
    // distinct from the 2 of a wrong command line.
    EXPECT_EQ(notShard.code, 1);
    EXPECT_NE(notShard.err.find("holds no plan.json"), std::string::npos) << notShard.err;
    std::filesystem::remove_all(folder);
}

} // namespace
