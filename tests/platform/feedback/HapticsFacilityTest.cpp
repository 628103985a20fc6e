/*
 * Checks the on/off setting that stands between callers and a haptics back end. The setting lives
 * in the store, so facilities sharing a store share it, and with SQLite it lasts after the store
 * is closed. A recording back end shows which requests got through, and in what order.
 */
#include "platform/feedback/HapticsFacility.h"

#include "platform/feedback/RecordingHaptics.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/store/TempDir.h"

#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A facility on a recording back end. The store is passed by reference and must outlive this
// object.
struct Facility {
    explicit Facility(Store& store) {
        auto backEnd = std::make_unique<RecordingHaptics>();
        // Taken before the move, which leaves backEnd null. The facility owns the recorder, so
        // this pointer is valid only as long as the facility lives.
        played = backEnd.get();
        facility = std::make_unique<HapticsFacility>(std::move(backEnd), store);
    }
    // Plays one preset and one clip; gives how many reached the back end.
    size_t PlayBoth() {
        // Counts from here, so the result is right however often a test calls this on the same
        // recorder.
        const size_t before = played->entries.size();
        facility->Play(HapticPreset::MediumImpact);
        facility->PlayClip("q7");
        return played->entries.size() - before;
    }
    std::unique_ptr<HapticsFacility> facility;
    RecordingHaptics* played;
};

TEST(HapticsFacility, OnByDefaultAndPassesPresetsAndClipsInOrder) {
    MemoryStore store;
    Facility f(store);
    EXPECT_TRUE(f.facility->IsEnabled());
    f.facility->Play(HapticPreset::SoftImpact);
    f.facility->PlayClip("q1");
    f.facility->Play(HapticPreset::Success);
    ASSERT_EQ(f.played->entries.size(), 3u);
    EXPECT_FALSE(f.played->entries[0].isClip);
    EXPECT_EQ(f.played->entries[0].preset, HapticPreset::SoftImpact);
    EXPECT_TRUE(f.played->entries[1].isClip);
    EXPECT_EQ(f.played->entries[1].clip, "q1");
    EXPECT_EQ(f.played->entries[2].preset, HapticPreset::Success);
    EXPECT_TRUE(store.Entries().empty()); // playing never writes the setting
}

TEST(HapticsFacility, OffSettingSilencesTheBackEndAndHoldsForANewFacility) {
    MemoryStore store;
    Facility first(store);
    first.facility->SetEnabled(false);
    EXPECT_EQ(first.PlayBoth(), 0u);
    // The fallback of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(store.GetInt(HapticsFacility::VIBRATION_KEY, -1), 0);

    Facility second(store);
    EXPECT_FALSE(second.facility->IsEnabled());
    EXPECT_EQ(second.PlayBoth(), 0u);

    second.facility->SetEnabled(true);
    EXPECT_EQ(second.PlayBoth(), 2u);
    EXPECT_EQ(first.PlayBoth(), 2u); // both read the one stored setting
}

TEST(HapticsFacility, StoredValueDecidesAndOddValuesMeanOn) {
    struct Case {
        const char* name;
        std::function<void(Store&)> set;
        bool enabled;
    };
    // Only the integer 0 turns vibration off. The text "0" is not an integer entry, so it leaves
    // vibration on, just as a missing entry or -3 does.
    const Case cases[] = {
        {"missing", [](Store&) {}, true},
        {"1", [](Store& s) { s.SetInt(HapticsFacility::VIBRATION_KEY, 1); }, true},
        {"0", [](Store& s) { s.SetInt(HapticsFacility::VIBRATION_KEY, 0); }, false},
        {"any other integer", [](Store& s) { s.SetInt(HapticsFacility::VIBRATION_KEY, -3); }, true},
        {"a text", [](Store& s) { s.SetString(HapticsFacility::VIBRATION_KEY, "0"); }, true},
        {"off, then the store reset",
         [](Store& s) {
             // Switched off first, so that the reset has a setting to remove; without it this
             // would repeat the missing case.
             s.SetInt(HapticsFacility::VIBRATION_KEY, 0);
             s.DeleteAll();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStore store;
        c.set(store);
        Facility f(store);
        EXPECT_EQ(f.facility->IsEnabled(), c.enabled);
        // Either both requests pass or neither does: the setting treats presets and clips alike.
        EXPECT_EQ(f.PlayBoth(), c.enabled ? 2u : 0u);
    }
}

TEST(HapticsFacility, OffSettingSurvivesARestart) {
    TempDir dir;
    {
        // The inner block destroys this store before the file is opened again, so the second one
        // has to read the setting from disk.
        auto opened = OpenSqliteStore(dir / "save.db");
        ASSERT_TRUE(opened.store) << opened.error;
        // This facility is a temporary, gone at the end of the statement; only the store carries
        // the setting on.
        Facility(*opened.store).facility->SetEnabled(false);
        ASSERT_TRUE(opened.store->Flush());
    }
    auto reopened = OpenSqliteStore(dir / "save.db");
    ASSERT_TRUE(reopened.store) << reopened.error;
    Facility f(*reopened.store);
    EXPECT_EQ(f.PlayBoth(), 0u);
}

} // namespace
