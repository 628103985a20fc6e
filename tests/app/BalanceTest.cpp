// The parts of the balance report that need no played run: player profiles from JSON, the
// figures of a summary, what a drop is put down to, and the merge of shard outputs.
#include "app/headless/balance/BalanceFolder.h"
#include "app/headless/balance/BalancePlan.h"
#include "app/headless/balance/BalanceSummary.h"
#include "app/headless/balance/DropWatcher.h"
#include "app/headless/bot/PlayerProfile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Each text goes through FromJson, and a refused one must leave a message that contains errorPart,
// so a user is told which field to mend. Values just outside their range stand for the limits: a
// lookahead of 9 is refused while 5 is taken, and a chance of 1.5 is more than certain. A misspelt
// field is refused by its name instead of being skipped, so a typo can't quietly leave the
// expert's value in place.
TEST(PlayerProfileTest, AProfileFromJsonIsCheckedFieldByField) {
    const struct {
        const char* text;
        const char* errorPart; // empty: accepted
    } cases[] = {
        {R"({"name": "steady", "reactionSeconds": 0.1, "lookahead": 5})", ""},
        {R"({"name": "late"})", ""}, // the rest as the expert plays
        {R"([1, 2])", "JSON object"},
        {R"({"reactionSeconds": 0.1})", "'name' is missing"},
        {R"({"name": "a b"})", "'name' must be"},
        {R"({"name": "x", "reaction": 0.1})", "unknown field 'reaction'"},
        {R"({"name": "x", "overshoot": "lots"})", "'overshoot'"},
        {R"({"name": "x", "misjudgeChance": 1.5})",
         "'misjudgeChance' (chance a gate or hazard is misread) must be"},
        {R"({"name": "x", "lookahead": 9})", "'lookahead'"},
        {R"({"name": "x", "steeringNoise": -0.1})", "'steeringNoise'"},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<app::PlayerProfile> profile =
            app::PlayerProfile::FromJson(json::parse(c.text), error);
        // The empty part has to be told apart here, because find("") matches at position 0 of
        // whatever message there is and would prove nothing.
        if (*c.errorPart == '\0') {
            EXPECT_TRUE(profile) << c.text << ": " << error;
        } else {
            EXPECT_FALSE(profile) << c.text;
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << ": " << error;
        }
    }
    // What a report's plan writes, it reads back as the same profile.
    for (const app::PlayerProfile& p :
         {app::PlayerProfile::Expert(), app::PlayerProfile::Casual(), app::PlayerProfile::Novice()}) {
        std::string error;
        // FromJson gives an optional, and an empty optional is unequal to a profile, so a refusal
        // fails here too and prints its error.
        EXPECT_EQ(app::PlayerProfile::FromJson(p.ToJson(), error), p) << p.name << ": " << error;
    }
    EXPECT_TRUE(app::PlayerProfile::Expert().IsExpert());
    EXPECT_FALSE(app::PlayerProfile::Casual().IsExpert());
    std::string error;
    EXPECT_FALSE(app::PlayerProfile::Named("pro", error));
    EXPECT_NE(error.find("unknown profile 'pro'"), std::string::npos) << error;
}

TEST(BalanceSummaryTest, FiguresAreValuesThatWerePlayedByNearestRank) {
    std::vector<double> values;
    // The values go in from 20 down to 1, so Of can't lean on its input being sorted.
    for (int v = 20; v >= 1; --v)
        values.push_back(v);
    // Nearest rank takes the value at place ceil(share * count) of the sorted list. With 20 values
    // the median is place 10, the quartiles are places 5 and 15, and the worst 5% is place 1. The
    // mean is 210 / 20 = 10.5, the one figure here that isn't itself a value from the list.
    const app::Spread more = app::Spread::Of(values);
    EXPECT_EQ(more.median, 10);
    EXPECT_EQ(more.q1, 5);
    EXPECT_EQ(more.q3, 15);
    EXPECT_EQ(more.worst5, 1); // fewer is worse
    EXPECT_EQ(more.mean, 10.5);
    // The flag turns round which end is bad: place ceil(0.95 * 20) = 19, so the answer is 19 and
    // not the maximum of 20.
    EXPECT_EQ(app::Spread::Of(values, true).worst5, 19); // longer is worse
    // With a single value the places 0.25 and 0.05 both round up to 1, so no index falls before
    // the start of the list.
    const app::Spread one = app::Spread::Of({7});
    EXPECT_EQ(one.q1, 7);
    EXPECT_EQ(one.worst5, 7);
}

TEST(DropWatcherTest, ADropIsPutDownToThePieceWhereTheItemWas) {
    // The pieces lie at least ten apart along z, so a drop close to one of them has a single
    // candidate.
    content::LevelFile level;
    level.obstacles.push_back({false, 1.5f, 20.0f, 1.6f, 0.0f, 2.0f}); // a block on the right
    level.obstacles.push_back({true, 0.0f, 40.0f, 1.0f, 1.5f, 2.0f});  // a sweeper across the middle
    level.pits.push_back({content::Side::Left, 60.0f, 4.0f});
    level.hands.push_back({2.2f, 80.0f});
    level.sells.push_back({-1.6f, 90.0f, 2.8f});
    level.abysses.push_back({110.0f, 10.0f});
    const struct {
        float x, z;
        const char* kind;
    } cases[] =
        {
            {1.4f, 20.3f, "block"}, {-1.2f, 39.8f, "sweeper"},   {-2.5f, 61.0f, "pit"},
            {2.0f, 80.5f, "hand"},  {-1.0f, 90.2f, "sell gate"}, {0.0f, 112.0f, "abyss"},
            {0.0f, 30.0f, "other"}, // nothing stands there
            {2.6f, 59.0f, "other"}, // beside the pit, on the other side
        };
    // KindAt gives a C string, so the characters are compared and not the two pointers.
    for (const auto& c : cases)
        EXPECT_STREQ(app::DropWatcher::KindAt(level, c.x, c.z), c.kind) << "at x " << c.x << ", z " << c.z;
}

// Builds what shard k of n would have written, with made-up records instead of played runs.
// Shard(1, 1) is the undivided set that a merge is compared with, and another number of runs gives
// a plan that doesn't fit the rest.
app::BalanceFolder::Data Shard(int k, int n, int runs = 4) {
    app::BalanceFolder::Data data;
    data.plan.profiles = {app::PlayerProfile::Expert(), app::PlayerProfile::Novice()};
    data.plan.runs = runs;
    data.plan.levels = {3};
    data.plan.levelNames = {"Cherry Split"};
    data.plan.shard = k;
    data.plan.shards = n;
    // The jobs follow from the plan, shard numbers included, so the plan has to be filled in
    // before this call.
    for (const app::BalancePlan::Job& job : data.plan.Jobs()) {
        app::BalanceRecord r;
        r.profile = data.plan.profiles[job.profile].name;
        r.run = job.run;
        r.seed = job.seed;
        r.level = 3;
        // The result depends on the job alone, so a job gets an equal record whether it comes from
        // a part or from the whole set.
        r.atFinish = job.run;
        data.records.push_back(r);
    }
    return data;
}

TEST(BalanceFolderTest, ShardsMergeIntoTheWholeRunSetOrAreRefused) {
    // Every job is in exactly one shard, and the merge comes back in report order.
    std::string error;
    // The shards are handed over as 3, 1, 2, so the report order can't simply be the order of the
    // arguments.
    const std::optional<app::BalanceFolder::Data> merged =
        app::BalanceFolder::Merge({Shard(3, 3), Shard(1, 3), Shard(2, 3)}, error);
    ASSERT_TRUE(merged) << error;
    EXPECT_EQ(merged->records, Shard(1, 1).records);
    EXPECT_EQ(merged->plan.ToJson(), Shard(1, 1).plan.ToJson());

    const struct {
        std::vector<app::BalanceFolder::Data> shards;
        const char* errorPart;
    } cases[] = {
        {{Shard(1, 3), Shard(3, 3)}, "shards missing: 2/3"},
        {{Shard(1, 2), Shard(1, 2), Shard(2, 2)}, "shard 1/2 is given twice"},
        {{Shard(1, 2), Shard(2, 2, 5)}, "another plan"},
        {{Shard(1, 2), Shard(2, 3)}, "another plan"},
    };
    // A set is refused when a part is absent, when a part comes twice even though the set is
    // otherwise complete, and when the plans differ in runs (4 against 5) or in the number of
    // shards (2 against 3).
    for (const auto& c : cases) {
        EXPECT_FALSE(app::BalanceFolder::Merge(c.shards, error));
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

TEST(BalancePlanTest, LevelListsAndShardsAreReadOrRefused) {
    std::string error;
    // A range includes both its ends, so 9-10 adds two levels, and the second 5 is dropped. The 10
    // passed in is the highest level number, which is why 11 is refused below.
    EXPECT_EQ(app::BalancePlan::ParseLevels("2,5,9-10,5", 10, error), (std::vector<int>{2, 5, 9, 10}));
    for (const char* bad : {"0", "11", "3-1", "1-", "x", "1,,2", "1-2-3"}) {
        EXPECT_FALSE(app::BalancePlan::ParseLevels(bad, 10, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    int k = 0, n = 0;
    // Shards count from 1, so 2/4 is read as k = 2 and n = 4, while 0/4 and 5/4 lie outside.
    EXPECT_TRUE(app::BalancePlan::ParseShard("2/4", k, n, error));
    EXPECT_EQ(k, 2);
    EXPECT_EQ(n, 4);
    for (const char* bad : {"5/4", "0/4", "1/0", "1", "a/b", "1/2/3"})
        EXPECT_FALSE(app::BalancePlan::ParseShard(bad, k, n, error)) << bad;
    // Stretches of consecutive levels are each played on a fresh save.
    app::BalancePlan plan;
    // The list breaks into 2-4, 7 and 9-10. Levels count from 1 but first counts from 0, so level
    // 2 gives first = 1 with count 3, and level 7 gives first = 6.
    plan.levels = {2, 3, 4, 7, 9, 10};
    const std::vector<app::BalanceRun::Stretch> stretches = plan.Stretches();
    ASSERT_EQ(stretches.size(), 3u);
    EXPECT_EQ(stretches[0].first, 1);
    EXPECT_EQ(stretches[0].count, 3);
    EXPECT_EQ(stretches[1].first, 6);
    EXPECT_EQ(stretches[2].count, 2);
}

} // namespace
