// Recipes: the named ones, and what a broken one gets.
#include "ParticleFixture.h"
#include "platform/particles/ParticleRecipes.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace platform::testing {
namespace {

// Looks up each named recipe, expects it to pass its own check, and then breaks one valid recipe
// in many ways to see it refused. Each table row carries a text to look for and a lambda that
// spoils a fresh Crumbs recipe. The parameterised test expects that text twice: in what Check()
// returns, and in the warning that Spawn leaves last in the world's log. A refused spawn gives an
// unset handle and no live particles. The last test does the same for a bad position, which
// belongs to the call and not to the recipe.
TEST(ParticleRecipes, EveryNamedRecipeCanBeSpawnedAndCarriesTheColourItIsGiven) {
    for (const char* name : {"sparkle", "puff", "crumbs", "coins", "confetti", "screen-confetti", "burst"}) {
        const std::optional<ParticleRecipe> r = ParticleRecipes::Find(name);
        // Stops the test here, since the lines below dereference the optional.
        ASSERT_TRUE(r.has_value()) << name;
        EXPECT_EQ(r->name, name);
        // An empty text means that no rule is broken; otherwise it is the message the broken rows
        // search.
        EXPECT_EQ(r->Check(), "") << name;
        EXPECT_GT(r->count, 0) << name;
    }
    // Names match by exact case, and an empty name finds nothing instead of a default.
    EXPECT_FALSE(ParticleRecipes::Find("Sparkle").has_value());
    EXPECT_FALSE(ParticleRecipes::Find("").has_value());

    const Vec4 mint(0.6f, 1.0f, 0.8f, 1.0f);
    for (const ParticleRecipe& r :
         {ParticleRecipes::Sparkle(mint), ParticleRecipes::Puff(mint), ParticleRecipes::Crumbs(mint),
          ParticleRecipes::Coins(mint), ParticleRecipes::Burst(mint)}) {
        EXPECT_EQ(r.colorStart, mint) << r.name;
        EXPECT_EQ(r.colorEnd.a, 0.0f) << r.name; // they all fade out
    }
    EXPECT_EQ(ParticleRecipes::ScreenConfetti().space, ParticleSpace::Screen);
}

struct Broken {
    // Matched as a substring, so a row can give a whole phrase, such as "speedMax must not be
    // below speedMin", to pin down which of a field's rules spoke.
    const char* field; // named in the message
    std::function<void(ParticleRecipe&)> breakIt;
};

// WithParamInterface adds only the parameter; the fixture already brings the test base class,
// which TestWithParam would bring a second time.
class BrokenRecipe : public ParticleTest, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenRecipe, SpawnsNothingAndSaysWhichFieldIsWrong) {
    ParticleRecipe r = ParticleRecipes::Crumbs();
    // A name no built-in recipe has, so finding it in the warning shows that it was read from this
    // recipe.
    r.name = "test crumbs";
    GetParam().breakIt(r);
    EXPECT_NE(r.Check().find(GetParam().field), std::string::npos) << r.Check();
    EXPECT_FALSE(particles.Spawn(r, Vec3(0.0f)).IsSet());
    EXPECT_EQ(particles.LiveCount(), 0u);
    // back() on an empty log would be undefined, so the test must stop here.
    ASSERT_FALSE(world.GetLog().Lines().empty());
    const std::string& warning = world.GetLog().Lines().back().text;
    EXPECT_NE(warning.find("'test crumbs'"), std::string::npos) << warning;
    EXPECT_NE(warning.find(GetParam().field), std::string::npos) << warning;
}

// Every ordered comparison with NaN is false, so a rule that only asks "is it below 0?" would let
// it through.
constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
// Passes any lower bound, so fields without an upper limit need a finiteness test too.
constexpr float INFINITE = std::numeric_limits<float>::infinity();

// Rows lean on Crumbs' own values: a speedMax of 1.5 fails only because its speedMin is higher, so
// retuning Crumbs can break a row.
INSTANTIATE_TEST_SUITE_P(
    Fields, BrokenRecipe,
    ::testing::Values(Broken{"count", [](ParticleRecipe& r) { r.count = -3; }},
                      Broken{"lifetimeMin", [](ParticleRecipe& r) { r.lifetimeMin = 0.0f; }},
                      Broken{"lifetimeMax", [](ParticleRecipe& r) { r.lifetimeMax = 0.1f; }},
                      Broken{"speedMin", [](ParticleRecipe& r) { r.speedMin = -1.0f; }},
                      Broken{"speedMax", [](ParticleRecipe& r) { r.speedMax = NOT_A_NUMBER; }},
                      Broken{"coneAngle", [](ParticleRecipe& r) { r.coneAngle = 200.0f; }},
                      Broken{"direction", [](ParticleRecipe& r) { r.direction = Vec3(0.0f); }},
                      Broken{"gravity", [](ParticleRecipe& r) { r.gravity.y = INFINITE; }},
                      Broken{"sizeEnd", [](ParticleRecipe& r) { r.sizeEnd = -0.1f; }},
                      Broken{"fadeFrom", [](ParticleRecipe& r) { r.fadeFrom = 1.5f; }},
                      Broken{"palette", [](ParticleRecipe& r) { r.paletteSize = 9; }},
                      Broken{"drag", [](ParticleRecipe& r) { r.drag = -2.0f; }},
                      Broken{"spawnRadius", [](ParticleRecipe& r) { r.spawnRadius = NOT_A_NUMBER; }},
                      Broken{"spinMax must not be below spinMin",
                             [](ParticleRecipe& r) {
                                 // Both values are finite; only their order is wrong, as -90 is
                                 // below 90.
                                 r.spinMin = 90.0f;
                                 r.spinMax = -90.0f;
                             }},
                      // Every other rule once, and the ends of a range that are just outside it.
                      Broken{"space", [](ParticleRecipe& r) { r.space = static_cast<ParticleSpace>(2); }},
                      Broken{"spread", [](ParticleRecipe& r) { r.spread = static_cast<ParticleSpread>(2); }},
                      Broken{"shape", [](ParticleRecipe& r) { r.shape = static_cast<ParticleShape>(5); }},
                      Broken{"blend", [](ParticleRecipe& r) { r.blend = static_cast<ParticleBlend>(2); }},
                      Broken{"direction", [](ParticleRecipe& r) { r.direction.z = NOT_A_NUMBER; }},
                      Broken{"colorEnd", [](ParticleRecipe& r) { r.colorEnd.a = -INFINITE; }},
                      Broken{"palette[1]",
                             [](ParticleRecipe& r) {
                                 // With two colours in use, index 1 is the last one that counts.
                                 r.paletteSize = 2;
                                 r.palette[1].g = NOT_A_NUMBER;
                             }},
                      Broken{"paletteSize", [](ParticleRecipe& r) { r.paletteSize = -1; }},
                      Broken{"lifetimeMin", [](ParticleRecipe& r) { r.lifetimeMin = INFINITE; }},
                      Broken{"spinMin", [](ParticleRecipe& r) { r.spinMin = -INFINITE; }},
                      Broken{"speedMax must not be below speedMin",
                             [](ParticleRecipe& r) { r.speedMax = 1.5f; }},
                      Broken{"speedMin", [](ParticleRecipe& r) { r.speedMin = INFINITE; }},
                      Broken{"flutter", [](ParticleRecipe& r) { r.flutter = -0.5f; }},
                      Broken{"sizeStart", [](ParticleRecipe& r) { r.sizeStart = INFINITE; }},
                      Broken{"sizeJitter", [](ParticleRecipe& r) { r.sizeJitter = 1.01f; }},
                      Broken{"coneAngle", [](ParticleRecipe& r) { r.coneAngle = -0.01f; }},
                      Broken{"fadeFrom", [](ParticleRecipe& r) { r.fadeFrom = NOT_A_NUMBER; }}));

TEST_F(ParticleTest, APositionThatIsNotANumberSpawnsNothing) {
    EXPECT_FALSE(particles.Spawn(ParticleRecipes::Puff(), {0, NOT_A_NUMBER, 0}).IsSet());
    EXPECT_EQ(particles.LiveCount(), 0u);
    ASSERT_FALSE(world.GetLog().Lines().empty());
    EXPECT_NE(world.GetLog().Lines().back().text.find("not finite"), std::string::npos);
}

} // namespace
} // namespace platform::testing
