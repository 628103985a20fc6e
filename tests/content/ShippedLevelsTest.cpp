// The ten shipped levels: they load and pass the maker's check, start where the game places the
// player, rise in length, bring something new as they go, and each plays through to the win
// screen with a careful run that reaches the trays with no more than the trays take.
#include "content/LevelBuilder.h"
#include "content/LevelTools.h"
#include "content/SceneCheck.h"
#include "tests/content/MainSceneFixture.h"

#include <set>

using namespace mainscene;
using content::LevelFile;

namespace {

// Reduces a level to the set of labels for what it contains, so counts and positions drop out:
// three Flour gates leave one entry, "gate Flour". The tests below compare these strings
// literally, so a label changed here must change there too.
std::set<std::string> KindsOf(const LevelFile& l) {
    std::set<std::string> kinds;
    for (const auto& g : l.gates) {
        // One gate can add up to three labels: its tag, "machine" when it names one, and "side
        // marker" when it has a side.
        kinds.insert("gate " + g.tag);
        if (!g.machine.empty()) kinds.insert("machine");
        if (g.side != content::Side::None) kinds.insert("side marker");
    }
    for (const auto& i : l.items) {
        kinds.insert(std::string("item ") + content::ItemStageName(i.stage));
        if (!i.toppings.empty()) kinds.insert("item with toppings");
    }
    for (const auto& o : l.obstacles)
        kinds.insert(o.dynamic ? "moving obstacle" : "static obstacle");
    if (!l.pits.empty()) kinds.insert("pit");
    if (!l.abysses.empty()) kinds.insert("abyss");
    if (!l.sells.empty()) kinds.insert("sell gate");
    if (!l.hands.empty()) kinds.insert("hand");
    return kinds;
}

TEST(ShippedLevels, TheyLoadAndPassTheCheck) {
    const std::vector<std::string> errors = content::CheckLevels(content::ShippedLevelsFolder());
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    const std::vector<LevelFile> levels = ShippedLevels();
    // The tests index levels by fixed numbers, so a wrong count must end the test here, before any
    // access.
    ASSERT_EQ(levels.size(), 10u);
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i].file);
        EXPECT_FLOAT_EQ(levels[i].startZ, content::StartZOfLevel(static_cast<int>(i)));
        EXPECT_LE(levels[i].endLine, content::MAX_END_LINE_Z);
        EXPECT_LE(levels[i].items.size(), static_cast<size_t>(content::MAX_ITEMS_PER_LEVEL));
        // The level is also built into a template and checked in that form, since the folder check
        // above is a separate call from the build.
        const content::LevelKit kit{std::make_shared<PlayerMovementData>(), content::ItemSpawns::Standard()};
        const std::vector<std::string> built = content::CheckTemplate(
            content::BuildLevelTemplate(levels[i], static_cast<int>(i), kit), levels[i].file);
        EXPECT_TRUE(built.empty()) << built.front();
    }
}

TEST(ShippedLevels, TheFirstTeachesItemsAndGatesAndEachLaterOneBringsSomethingNew) {
    const std::vector<LevelFile> levels = ShippedLevels();
    ASSERT_EQ(levels.size(), 10u);
    // Equality works both ways: a missing kind fails, and so does an extra one, such as a single
    // pit in the first level.
    EXPECT_EQ(KindsOf(levels[0]), (std::set<std::string>{"item start", "gate Flour", "gate Dough"}));
    std::set<std::string> seen = KindsOf(levels[0]);
    // Covers the second to the eighth level. The last two need bring nothing new, and their kinds
    // never enter the set, so each kind listed below must have appeared by the eighth.
    for (size_t i = 1; i < 8; ++i) {
        SCOPED_TRACE(levels[i].file);
        size_t fresh = 0;
        // insert reports true only for a label not seen before, so this counts the new kinds and
        // remembers them for the later levels in one step.
        for (const std::string& kind : KindsOf(levels[i]))
            fresh += seen.insert(kind).second ? 1 : 0;
        EXPECT_GT(fresh, 0u);
    }
    for (const char* kind :
         {"static obstacle", "moving obstacle", "pit", "abyss", "sell gate", "hand", "machine", "side marker",
          "gate KingCake", "gate Chocolate", "item with toppings"})
        EXPECT_TRUE(seen.count(kind)) << kind;
}

TEST(ShippedLevels, TheyGrowLongerAndFuller) {
    const std::vector<LevelFile> levels = ShippedLevels();
    ASSERT_EQ(levels.size(), 10u);
    auto length = [](const LevelFile& l) { return l.endLine - l.startZ; };
    auto pieces = [](const LevelFile& l) {
        return l.items.size() + l.gates.size() + l.obstacles.size() + l.pits.size() + l.abysses.size() +
               l.sells.size() + l.hands.size();
    };
    // The first half grows step by step; the long levels of the second half all outrun it.
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_GT(length(levels[i]), length(levels[i - 1])) << levels[i].file;
        EXPECT_GT(pieces(levels[i]), pieces(levels[i - 1])) << levels[i].file;
    }
    // Later levels are not compared with each other. Each must be longer than the fourth level and
    // hold at least as many pieces as the fifth, where a tie is enough.
    for (size_t i = 5; i < 10; ++i) {
        EXPECT_GT(length(levels[i]), length(levels[3])) << levels[i].file;
        EXPECT_GE(pieces(levels[i]), pieces(levels[4])) << levels[i].file;
    }
}

// The parameter is the level's index from zero; printed numbers and test names add one.
class CarefulRun : public ::testing::TestWithParam<int> {};

TEST_P(CarefulRun, ReachesTheWinScreenWithWhatTheTraysTake) {
    const int index = GetParam();
    const std::vector<LevelFile> levels = ShippedLevels();
    ASSERT_EQ(levels.size(), 10u);
    WorldServices services = WorldServices::Quiet(static_cast<uint64_t>(index + 1));
    services.store = std::make_unique<MemoryStore>();
    // The index must be in the store before the services are moved into the run. It has to name
    // the same level as the lane steered below.
    services.store->SetInt(LevelManager::INDEX_KEY, index);
    MainSceneRun s(levels, std::move(services));
    ASSERT_TRUE(s.problems.empty()) << s.problems.front();
    s.Step();
    ASSERT_TRUE(s.Press(content::controls::START).Clicked());
    s.SteerBy(CarefulLane(levels[static_cast<size_t>(index)]));
    size_t most = 0;
    ASSERT_TRUE(s.StepUntil(
        [&] {
            // Takes the peak over the run, as a stack that grew too large and then lost items
            // would not show in the count at the finish.
            most = std::max(most, s.Player().Stacks().size());
            return s.Game().State == GameStatus::finish;
        },
        60.0));
    s.LetGo();
    // Read before the sale, which empties the stacks. Doubling it below avoids rounding a half
    // down: of 15 items, 8 kept pass (16 against 15) and 7 fail (14).
    const size_t atFinish = s.Player().Stacks().size();
    EXPECT_LE(most, static_cast<size_t>(content::MAX_ITEMS_PER_LEVEL));
    // A careful run keeps most of what the level offers.
    EXPECT_GE(atFinish * 2, levels[static_cast<size_t>(index)].items.size()) << "kept " << atFinish;
    ASSERT_TRUE(s.StepUntil([&] { return s.Shown(content::controls::SELL); }, 5.0));
    ASSERT_TRUE(s.Press(content::controls::SELL).Clicked());
    ASSERT_TRUE(s.StepUntil([&] { return s.Game().State == GameStatus::win; }, 12.0));
    EXPECT_TRUE(s.Player().Stacks().empty()) << "the trays took the rest";
    EXPECT_GT(s.Player().moneyOnLevelInt, 0);
    std::printf("[ level %d ] kept %zu of %zu items, money of the level %d, elevator %d\n", index + 1,
                atFinish, levels[static_cast<size_t>(index)].items.size(), s.Player().moneyOnLevelInt,
                s.Player().valueElevator);
}

// Range leaves out its end, so the indices are 0 to 9 and the names Level1 to Level10. The end
// must match the number of levels.
INSTANTIATE_TEST_SUITE_P(Levels, CarefulRun, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param + 1);
                         });

} // namespace
