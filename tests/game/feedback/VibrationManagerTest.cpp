#include "game/feedback/VibrationManager.h"

#include "tests/game/support/GameFixture.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

struct ClipMember {
    std::string VibrationManager::*field;
    void (VibrationManager::*play)();
};

// Written out, not generated: a slip in one of the thirty members is what this table is for.
const ClipMember CLIPS[] = {
    {&VibrationManager::q1, &VibrationManager::Clip1},   {&VibrationManager::q2, &VibrationManager::Clip2},
    {&VibrationManager::q3, &VibrationManager::Clip3},   {&VibrationManager::q4, &VibrationManager::Clip4},
    {&VibrationManager::q5, &VibrationManager::Clip5},   {&VibrationManager::q6, &VibrationManager::Clip6},
    {&VibrationManager::q7, &VibrationManager::Clip7},   {&VibrationManager::q8, &VibrationManager::Clip8},
    {&VibrationManager::q9, &VibrationManager::Clip9},   {&VibrationManager::q10, &VibrationManager::Clip10},
    {&VibrationManager::q11, &VibrationManager::Clip11}, {&VibrationManager::q12, &VibrationManager::Clip12},
    {&VibrationManager::q13, &VibrationManager::Clip13}, {&VibrationManager::q14, &VibrationManager::Clip14},
    {&VibrationManager::q15, &VibrationManager::Clip15}, {&VibrationManager::q16, &VibrationManager::Clip16},
    {&VibrationManager::q17, &VibrationManager::Clip17}, {&VibrationManager::q18, &VibrationManager::Clip18},
    {&VibrationManager::q19, &VibrationManager::Clip19}, {&VibrationManager::q20, &VibrationManager::Clip20},
    {&VibrationManager::q21, &VibrationManager::Clip21}, {&VibrationManager::q22, &VibrationManager::Clip22},
    {&VibrationManager::q23, &VibrationManager::Clip23}, {&VibrationManager::q24, &VibrationManager::Clip24},
    {&VibrationManager::q25, &VibrationManager::Clip25}, {&VibrationManager::q26, &VibrationManager::Clip26},
    {&VibrationManager::q27, &VibrationManager::Clip27}, {&VibrationManager::q28, &VibrationManager::Clip28},
    {&VibrationManager::q29, &VibrationManager::Clip29}, {&VibrationManager::q30, &VibrationManager::Clip30},
};

class VibrationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        vibration = &world.CreateObject("Vibration").AddComponent<VibrationManager>();
        world.AwakePending();
        for (size_t i = 0; i < std::size(CLIPS); ++i)
            vibration->*CLIPS[i].field = "clip-" + std::to_string(i + 1);
    }
    RecordingHaptics& Played() { return static_cast<RecordingHaptics&>(world.GetHaptics()); }

    World world{WorldServices::Quiet()};
    VibrationManager* vibration = nullptr;
};

TEST_F(VibrationManagerTest, EachClipOperationPlaysTheClipOfItsOwnFieldOnce) {
    for (size_t i = 0; i < std::size(CLIPS); ++i) {
        SCOPED_TRACE("Clip" + std::to_string(i + 1));
        const size_t before = Played().entries.size();
        (vibration->*CLIPS[i].play)();
        ASSERT_EQ(Played().entries.size(), before + 1);
        EXPECT_TRUE(Played().entries.back().isClip);
        EXPECT_EQ(Played().entries.back().clip, "clip-" + std::to_string(i + 1));
    }
}

} // namespace
