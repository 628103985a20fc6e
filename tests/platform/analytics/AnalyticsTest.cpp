/*
 * Checks the in-memory analytics services that note calls instead of sending them, and how a World
 * comes to own its services. A World built without services gets the recording pair, while one
 * given an Analytics object uses exactly the instances inside it. The recorders append each call
 * to a public list that the tests compare in order. Starting the social recorder takes two steps:
 * Init stores the callbacks, and the test later plays the service's answer through CompleteInit.
 */
#include "platform/analytics/Analytics.h"

#include "platform/analytics/RecordingProgressionAnalytics.h"
#include "platform/analytics/RecordingSocialAnalytics.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

using SocialCall = RecordingSocialAnalytics::CallKind;
using ProgressionCall = RecordingProgressionAnalytics::CallKind;

TEST(Analytics, WorldHoldsRecordingServicesUnlessGivenOthers) {
    {
        World world;
        // The pointer form of dynamic_cast gives null for another type, so a different default
        // service fails the check instead of throwing.
        EXPECT_NE(dynamic_cast<RecordingSocialAnalytics*>(&world.GetAnalytics().Social()), nullptr);
        EXPECT_NE(dynamic_cast<RecordingProgressionAnalytics*>(&world.GetAnalytics().Progression()), nullptr);
    }
    auto social = std::make_unique<RecordingSocialAnalytics>();
    auto progression = std::make_unique<RecordingProgressionAnalytics>();
    // Taken before the moves below, which leave the unique_ptrs empty. The objects themselves stay
    // where they are, so the addresses can still be compared once the World owns them.
    SocialAnalytics* socialSeen = social.get();
    ProgressionAnalytics* progressionSeen = progression.get();
    WorldServices services;
    services.analytics = std::make_unique<Analytics>(std::move(social), std::move(progression));
    World world(std::move(services));
    EXPECT_EQ(&world.GetAnalytics().Social(), socialSeen);
    EXPECT_EQ(&world.GetAnalytics().Progression(), progressionSeen);
}

TEST(RecordingSocialAnalytics, RecordsEveryCallInOrder) {
    RecordingSocialAnalytics social;
    social.Init([] {}, [](bool) {});
    social.ActivateApp();
    social.LogAppEvent("Level Passed", std::nullopt, {{"Level Number", "0"}});
    social.LogAppEvent("Bought", 2.5, {{"item", "Hat"}, {"price", "100"}});

    ASSERT_EQ(social.calls.size(), 4u);
    EXPECT_EQ(social.calls[0].kind, SocialCall::Init);
    EXPECT_EQ(social.calls[1].kind, SocialCall::ActivateApp);
    EXPECT_EQ(social.calls[2].kind, SocialCall::LogAppEvent);
    EXPECT_EQ(social.calls[2].eventName, "Level Passed");
    // A missing value must stay distinct from a value of zero, hence the optional.
    EXPECT_EQ(social.calls[2].valueToSum, std::nullopt);
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(social.calls[2].parameters, (SocialAnalytics::Parameters{{"Level Number", "0"}}));
    EXPECT_EQ(social.calls[3].eventName, "Bought");
    EXPECT_EQ(social.calls[3].valueToSum, 2.5);
    EXPECT_EQ(social.calls[3].parameters, (SocialAnalytics::Parameters{{"item", "Hat"}, {"price", "100"}}));
}

TEST(RecordingSocialAnalytics, StartingEndsWhenTheServiceAnswers) {
    for (const bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds ? "succeeds" : "fails");
        RecordingSocialAnalytics social;
        std::vector<bool> initialisedInCallback;
        std::vector<bool> shown;
        // The callback reads the state from inside itself, which proves that the outcome is set
        // before the callback runs: true after a success, false after a failure. Both lambdas
        // capture locals by reference, so they are valid only within this loop pass.
        social.Init([&] { initialisedInCallback.push_back(social.IsInitialized()); },
                    [&](bool isShown) { shown.push_back(isShown); });
        EXPECT_FALSE(social.IsInitialized());
        EXPECT_TRUE(initialisedInCallback.empty());

        social.CompleteInit(succeeds);
        EXPECT_EQ(initialisedInCallback, std::vector<bool>{succeeds});
        social.CompleteInit(succeeds); // the completion callback runs once per start
        EXPECT_EQ(initialisedInCallback.size(), 1u);

        social.SetGameShown(false);
        social.SetGameShown(true);
        EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    }
}

TEST(RecordingSocialAnalytics, AlreadyStartedServiceAndServiceWithoutCallbacks) {
    RecordingSocialAnalytics social;
    // Sets the state directly, without Init. The empty call list at the end shows that neither
    // this nor the two calls below count as recorded service calls.
    social.SetInitialized(true);
    EXPECT_TRUE(social.IsInitialized());
    social.SetGameShown(false); // nobody listens yet: nothing happens
    // No Init came before, so there is no completion callback to run, and this must be harmless.
    social.CompleteInit(true);
    EXPECT_TRUE(social.calls.empty());
}

TEST(RecordingProgressionAnalytics, RecordsEveryCallInOrder) {
    RecordingProgressionAnalytics progression;
    progression.AddProgressionEvent(ProgressionStatus::Start,
                                    "Level: 0"); // sending before starting is recorded too
    progression.Initialize();
    progression.AddProgressionEvent(ProgressionStatus::Complete, "Level: 0");
    progression.AddProgressionEvent(ProgressionStatus::Fail, "Level: 1");

    ASSERT_EQ(progression.calls.size(), 4u);
    // The early event comes first in the list: the recorder keeps the order of calls and does not
    // hold events back until Initialize.
    EXPECT_EQ(progression.calls[0].kind, ProgressionCall::ProgressionEvent);
    EXPECT_EQ(progression.calls[0].status, ProgressionStatus::Start);
    EXPECT_EQ(progression.calls[1].kind, ProgressionCall::Initialize);
    EXPECT_EQ(progression.calls[2].status, ProgressionStatus::Complete);
    EXPECT_EQ(progression.calls[2].progression, "Level: 0");
    EXPECT_EQ(progression.calls[3].status, ProgressionStatus::Fail);
    EXPECT_EQ(progression.calls[3].progression, "Level: 1");
}

} // namespace
