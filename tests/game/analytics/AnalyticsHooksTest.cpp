/*
 * Drives a small game scene against recording versions of the social and progression services and
 * checks which calls reach them, in what order and with what data. Tests build an AnalyticsScene,
 * step frames, report finishes or fire the service's callbacks by hand, then compare the recorded
 * calls and the info log. The social start is answered only when a test calls CompleteInit, so the
 * app activation after Init waits for that call.
 */
#include "tests/game/support/AnalyticsFixture.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

using SocialCall = RecordingSocialAnalytics::CallKind;
using ProgressionCall = RecordingProgressionAnalytics::CallKind;

std::vector<SocialCall> Kinds(const RecordingSocialAnalytics& social) {
    std::vector<SocialCall> kinds;
    for (const auto& call : social.calls)
        kinds.push_back(call.kind);
    return kinds;
}

TEST(AnalyticsHooks, SceneStartStartsEachServiceOnceAndActivatesTheAppWhenStarted) {
    AnalyticsScene a;
    // Thirty frames pass with no answer from the service, so the checks below also show that later
    // frames start nothing again.
    a.scene.Step(30);
    EXPECT_EQ(FBManager::instance(a.scene.world), a.fb);
    EXPECT_EQ(GAManager::instance(a.scene.world), a.ga);
    EXPECT_EQ(Kinds(a.Social()), std::vector<SocialCall>{SocialCall::Init});
    ASSERT_EQ(a.Progression().calls.size(), 1u);
    EXPECT_EQ(a.Progression().calls[0].kind, ProgressionCall::Initialize);

    a.Social().CompleteInit(true);
    // More frames after the answer must not add a second ActivateApp.
    a.scene.Step(30);
    EXPECT_EQ(Kinds(a.Social()), (std::vector<SocialCall>{SocialCall::Init, SocialCall::ActivateApp}));
    EXPECT_TRUE(a.InfoLines().empty());
}

TEST(AnalyticsHooks, AnAlreadyStartedServiceIsOnlyActivated) {
    AnalyticsScene a({.socialAlreadyStarted = true});
    a.scene.Step(30);
    EXPECT_EQ(Kinds(a.Social()), std::vector<SocialCall>{SocialCall::ActivateApp});
    a.Social().CompleteInit(true); // no callback was handed over: nothing more happens
    EXPECT_EQ(Kinds(a.Social()), std::vector<SocialCall>{SocialCall::ActivateApp});
}

TEST(AnalyticsHooks, AFailedStartIsLoggedAndLevelsAreStillHandedToTheService) {
    AnalyticsScene a;
    // No step is needed first: the scene has already called Init and handed over its callback when
    // the constructor returns.
    a.Social().CompleteInit(false);
    EXPECT_EQ(a.InfoLines(), std::vector<std::string>{"Failed to Initialize the Recording SDK"});
    EXPECT_EQ(Kinds(a.Social()), std::vector<SocialCall>{SocialCall::Init});

    a.ReportFinish();
    EXPECT_EQ(Kinds(a.Social()), (std::vector<SocialCall>{SocialCall::Init, SocialCall::LogAppEvent}));
}

TEST(AnalyticsHooks, EachFinishReportsItsLevelToBothServicesWithTheLogLines) {
    struct Case {
        int levelCount;
        int32_t storedLevel;
        std::string number;
    };
    // Covers a single level, a middle one and the last of twelve, whose two-digit index 11 must
    // arrive whole as text.
    for (const Case& c : {Case{1, 0, "0"}, Case{5, 3, "3"}, Case{12, 11, "11"}}) {
        SCOPED_TRACE("level " + c.number);
        AnalyticsScene a({.levelCount = c.levelCount, .storedLevel = c.storedLevel});
        a.Social().CompleteInit(true);
        a.ReportFinish();

        // The last call is the finish, since Init and ActivateApp were recorded before it.
        const auto& event = a.Social().calls.back();
        EXPECT_EQ(event.kind, SocialCall::LogAppEvent);
        EXPECT_EQ(event.eventName, "Level Passed");
        EXPECT_EQ(event.valueToSum, std::nullopt);
        EXPECT_EQ(event.parameters, (SocialAnalytics::Parameters{{"Level Number", c.number}}));
        // Initialize at index 0 plus one event for the finish makes 2.
        ASSERT_EQ(a.Progression().calls.size(), 2u);
        EXPECT_EQ(a.Progression().calls[1].kind, ProgressionCall::ProgressionEvent);
        EXPECT_EQ(a.Progression().calls[1].status, ProgressionStatus::Complete);
        EXPECT_EQ(a.Progression().calls[1].progression, "Level: " + c.number);
        EXPECT_EQ(a.InfoLines(), (std::vector<std::string>{"Level: " + c.number, "Finish: " + c.number}));
    }
}

TEST(AnalyticsHooks, AfterTheLastLevelEveryFinishReportsTheSameIndex) {
    // With two levels, stored index 1 is the last; loading the next level must neither report 2
    // nor wrap to 0.
    AnalyticsScene a({.levelCount = 2, .storedLevel = 1});
    a.ReportFinish();
    a.scene.levels->LoadNextLevel();
    a.scene.Step();
    a.ReportFinish();
    ASSERT_EQ(a.Progression().calls.size(), 3u);
    EXPECT_EQ(a.Progression().calls[1].progression, "Level: 1");
    EXPECT_EQ(a.Progression().calls[2].progression, "Level: 1");
    EXPECT_EQ(a.InfoLines(), (std::vector<std::string>{"Level: 1", "Finish: 1", "Level: 1", "Finish: 1"}));
}

TEST(AnalyticsHooks, TheServiceScreensPauseTheGameAndShowingItRunsAtFullSpeed) {
    AnalyticsScene a;
    Time& time = a.scene.world.GetTime();
    time.timeScale = 0.5f; // set by the game before the service covered it

    a.Social().SetGameShown(false);
    EXPECT_EQ(time.timeScale, 0.0f);
    const double pausedAt = time.time;
    a.scene.Step(30);
    EXPECT_EQ(time.time, pausedAt);

    a.Social().SetGameShown(true);
    // Showing the game sets 1 and does not bring back the 0.5 from before.
    EXPECT_EQ(time.timeScale, 1.0f);
    a.scene.Step(30);
    // Thirty default steps add half a second, 1/60 s each; the tolerance absorbs the rounding of
    // the sum.
    EXPECT_NEAR(time.time - pausedAt, 0.5, 1e-4);

    // Once the manager is gone the service's callbacks reach nothing.
    a.scene.world.Destroy(&a.fb->GetGameObject());
    a.scene.Step();
    a.Social().SetGameShown(false);
    a.Social().CompleteInit(false);
    // A live manager would have set the scale to 0 and logged the failed start, so 1 and an empty
    // log show that neither callback got through.
    EXPECT_EQ(time.timeScale, 1.0f);
    EXPECT_TRUE(a.InfoLines().empty());
}

} // namespace
