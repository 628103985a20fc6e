/*
 * Checks that the numbered play operations send the clip name held in their own field to the
 * haptics service. A table pairs a pointer to a string member with a small function that calls the
 * matching operation. Setup writes a distinct name through the pointer of a row, then the test
 * calls that row's function and reads what the recording haptics captured. A crossed pair
 * therefore shows up as a wrong name.
 */
#include "game/feedback/VibrationManager.h"

#include "tests/game/support/GameFixture.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

struct ClipMember {
    std::string VibrationManager::*field;
    // The lambdas in the table capture nothing, which is what lets them convert to this plain
    // function pointer.
    void (*play)(VibrationManager&);
};

// Written out, not generated: a slip in one of the thirty members is what this table is for.
const ClipMember CLIPS[] = {
    {&VibrationManager::q1, [](VibrationManager& v) { v.Clip1(); }},
    {&VibrationManager::q2, [](VibrationManager& v) { v.Clip2(); }},
    {&VibrationManager::q3, [](VibrationManager& v) { v.Clip3(); }},
    {&VibrationManager::q4, [](VibrationManager& v) { v.Clip4(); }},
    {&VibrationManager::q5, [](VibrationManager& v) { v.Clip5(); }},
    {&VibrationManager::q6, [](VibrationManager& v) { v.Clip6(); }},
    {&VibrationManager::q7, [](VibrationManager& v) { v.Clip7(); }},
    {&VibrationManager::q8, [](VibrationManager& v) { v.Clip8(); }},
    {&VibrationManager::q9, [](VibrationManager& v) { v.Clip9(); }},
    {&VibrationManager::q10, [](VibrationManager& v) { v.Clip10(); }},
    {&VibrationManager::q11, [](VibrationManager& v) { v.Clip11(); }},
    {&VibrationManager::q12, [](VibrationManager& v) { v.Clip12(); }},
    {&VibrationManager::q13, [](VibrationManager& v) { v.Clip13(); }},
    {&VibrationManager::q14, [](VibrationManager& v) { v.Clip14(); }},
    {&VibrationManager::q15, [](VibrationManager& v) { v.Clip15(); }},
    {&VibrationManager::q16, [](VibrationManager& v) { v.Clip16(); }},
    {&VibrationManager::q17, [](VibrationManager& v) { v.Clip17(); }},
    {&VibrationManager::q18, [](VibrationManager& v) { v.Clip18(); }},
    {&VibrationManager::q19, [](VibrationManager& v) { v.Clip19(); }},
    {&VibrationManager::q20, [](VibrationManager& v) { v.Clip20(); }},
    {&VibrationManager::q21, [](VibrationManager& v) { v.Clip21(); }},
    {&VibrationManager::q22, [](VibrationManager& v) { v.Clip22(); }},
    {&VibrationManager::q23, [](VibrationManager& v) { v.Clip23(); }},
    {&VibrationManager::q24, [](VibrationManager& v) { v.Clip24(); }},
    {&VibrationManager::q25, [](VibrationManager& v) { v.Clip25(); }},
    {&VibrationManager::q26, [](VibrationManager& v) { v.Clip26(); }},
    {&VibrationManager::q27, [](VibrationManager& v) { v.Clip27(); }},
    {&VibrationManager::q28, [](VibrationManager& v) { v.Clip28(); }},
    {&VibrationManager::q29, [](VibrationManager& v) { v.Clip29(); }},
    {&VibrationManager::q30, [](VibrationManager& v) { v.Clip30(); }},
};

class VibrationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        vibration = &world.CreateObject("Vibration").AddComponent<VibrationManager>();
        world.AwakePending();
        // Rows count from zero and clip names from one, so row 0 gets "clip-1" and row 29 gets
        // "clip-30".
        for (size_t i = 0; i < std::size(CLIPS); ++i)
            vibration->*CLIPS[i].field = "clip-" + std::to_string(i + 1);
    }
    // The cast is unchecked: it holds only while the world's haptics service really is a
    // RecordingHaptics.
    RecordingHaptics& Played() { return static_cast<RecordingHaptics&>(world.GetHaptics()); }

    World world{WorldServices::Quiet()};
    VibrationManager* vibration = nullptr;
};

TEST_F(VibrationManagerTest, EachClipOperationPlaysTheClipOfItsOwnFieldOnce) {
    for (size_t i = 0; i < std::size(CLIPS); ++i) {
        SCOPED_TRACE("Clip" + std::to_string(i + 1));
        // Entries pile up over the loop and are not cleared, so the test looks at growth by one
        // instead of a fixed size.
        const size_t before = Played().entries.size();
        CLIPS[i].play(*vibration);
        // Stops the test on failure, because back() below would read an older entry, or an empty
        // list on the first row.
        ASSERT_EQ(Played().entries.size(), before + 1);
        EXPECT_TRUE(Played().entries.back().isClip);
        EXPECT_EQ(Played().entries.back().clip, "clip-" + std::to_string(i + 1));
    }
}

} // namespace
