#include "platform/store/Store.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::Store;

// Keeps a copy of every batch of changes it is asked to make durable.
class RecordingStore final : public Store {
public:
    using Batch = std::map<std::string, std::optional<Value>>;
    std::vector<Batch> batches;

protected:
    bool Persist(const Changes& changes) override {
        batches.emplace_back(changes.begin(), changes.end());
        return true;
    }
};

// The revision moves on every change to what the store holds, and on nothing else: a reader that
// keeps a value while it stands still never misses a change.
TEST(StoreChanges, TheRevisionMovesOnEveryChangeAndOnlyThen) {
    RecordingStore store;
    struct Step {
        const char* what;
        void (*apply)(Store&);
        bool changes;
    };
    const Step steps[] = {
        {"a new key", [](Store& s) { s.SetInt("money", 5); }, true},
        {"the same value again", [](Store& s) { s.SetInt("money", 5); }, false},
        {"another value", [](Store& s) { s.SetInt("money", 6); }, true},
        {"a text", [](Store& s) { s.SetString("skin", "color 1"); }, true},
        {"the same text", [](Store& s) { s.SetString("skin", "color 1"); }, false},
        {"a number over a text", [](Store& s) { s.SetInt("skin", 1); }, true},
        {"a flush", [](Store& s) { ASSERT_TRUE(s.Flush()); }, false},
        {"reads", [](Store& s) { EXPECT_EQ(s.GetInt("money") + s.GetInt("none"), 6); }, false},
        {"a missing key deleted", [](Store& s) { s.DeleteKey("none"); }, false},
        {"a key deleted", [](Store& s) { s.DeleteKey("money"); }, true},
        {"everything deleted", [](Store& s) { s.DeleteAll(); }, true},
    };
    for (const Step& step : steps) {
        const uint64_t before = store.Revision();
        step.apply(store);
        EXPECT_EQ(store.Revision() != before, step.changes) << step.what;
    }
}

// FindInt tells a key that holds a zero from one that is missing or holds a text, which GetInt's
// default hides; keys come in before, between and after the ones there.
TEST(StoreChanges, FindIntSeesOnlyTheIntegersHeld) {
    RecordingStore store;
    store.SetInt("m", 0);
    store.SetString("t", "0");
    store.SetInt("a", -3);
    store.SetInt("z", 9);
    store.SetInt("n", 1);
    ASSERT_NE(store.FindInt("m"), nullptr);
    EXPECT_EQ(*store.FindInt("m"), 0);
    EXPECT_EQ(store.FindInt("t"), nullptr);
    EXPECT_EQ(store.FindInt("missing"), nullptr);
    std::vector<std::pair<std::string, int32_t>> held;
    for (const auto& [key, value] : store.Entries())
        if (const int32_t* v = store.FindInt(key)) held.emplace_back(key, *v);
    EXPECT_EQ(held, (std::vector<std::pair<std::string, int32_t>>{{"a", -3}, {"m", 0}, {"n", 1}, {"z", 9}}));
}

// Lookups remember entries by where the caller's key text lives; a buffer that holds another key
// since, and entries that left the store (deleted, all deleted, replaced by a load), must never be
// read through what was remembered.
TEST(StoreChanges, ReadsFollowTheKeyTextNotWhereItLives) {
    class LoadingStore final : public Store {
    public:
        void LoadFrom(Values values) { Load(std::move(values)); }

    protected:
        bool Persist(const Changes&) override { return true; }
    };
    LoadingStore store;
    store.SetInt("coins", 1);
    store.SetInt("gems_", 2);
    std::string key = "coins";
    EXPECT_EQ(store.GetInt(key), 1);
    key = "gems_"; // the same buffer, now another key
    EXPECT_EQ(store.GetInt(key), 2);
    store.SetInt(key, 3);
    EXPECT_EQ(store.GetInt("gems_"), 3);
    EXPECT_EQ(store.GetInt("coins"), 1);

    store.DeleteKey("gems_");
    EXPECT_FALSE(store.HasKey(key));
    EXPECT_EQ(store.GetInt(key, -1), -1);
    store.SetString(key, "back");
    EXPECT_EQ(store.GetString("gems_"), "back");

    store.DeleteAll();
    EXPECT_EQ(store.GetInt("coins", -1), -1);
    store.SetInt("coins", 4);
    EXPECT_EQ(store.GetInt("coins"), 4);

    store.LoadFrom({{"coins", Store::Value{5}}});
    EXPECT_EQ(store.GetInt("coins"), 5);
    EXPECT_FALSE(store.HasKey(key));
}

// Each flush hands the back end exactly the writes since the previous one, also when the entries
// of earlier flushes are reused for new keys.
TEST(StoreChanges, EachFlushCarriesOnlyItsOwnWrites) {
    RecordingStore store;
    store.SetInt("money", 5);
    store.SetString("skin", "color 1");
    ASSERT_TRUE(store.Flush());

    store.SetInt("index-level", 3); // a new key after a flush
    ASSERT_TRUE(store.Flush());

    store.SetInt("money", 7);
    store.SetInt("money", 9); // the last write of a frame wins
    store.DeleteKey("skin");
    store.SetString("a-longer-key-than-any-before-it", "x");
    ASSERT_TRUE(store.Flush());
    ASSERT_TRUE(store.Flush()); // nothing written: nothing handed over

    using Batch = RecordingStore::Batch;
    const std::vector<Batch> expected = {
        Batch{{"money", Store::Value{5}}, {"skin", Store::Value{std::string("color 1")}}},
        Batch{{"index-level", Store::Value{3}}},
        Batch{{"a-longer-key-than-any-before-it", Store::Value{std::string("x")}},
              {"money", Store::Value{9}},
              {"skin", std::nullopt}},
    };
    EXPECT_EQ(store.batches, expected);
    EXPECT_EQ(store.GetInt("money"), 9);
    EXPECT_FALSE(store.HasKey("skin"));
    EXPECT_FALSE(store.HasPendingWrites());
}

// Values are written into the buffers their entries already hold: a key that changes kind, a text
// written over a longer one, or a key deleted and written again in the same frame must read, and
// reach the back end, as written.
TEST(StoreChanges, AKeyRewrittenInPlaceReadsAndFlushesAsLastWritten) {
    RecordingStore store;
    store.SetString("skin", "a rather long skin name");
    store.SetInt("money", 1);
    ASSERT_TRUE(store.Flush());

    store.SetString("skin", "short");
    store.SetString("money", "now a text");
    store.SetInt("money", 4); // and back to a number within the frame
    store.DeleteKey("skin");
    store.SetString("skin", "back");
    ASSERT_TRUE(store.Flush());

    using Batch = RecordingStore::Batch;
    ASSERT_EQ(store.batches.size(), 2u);
    EXPECT_EQ(store.batches[1],
              (Batch{{"money", Store::Value{4}}, {"skin", Store::Value{std::string("back")}}}));
    EXPECT_EQ(store.GetInt("money"), 4);
    EXPECT_EQ(store.GetString("money", "none"), "none") << "a number reads as no text";
    EXPECT_EQ(store.GetString("skin"), "back");
}

} // namespace
