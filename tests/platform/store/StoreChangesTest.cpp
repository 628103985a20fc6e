#include "platform/store/Store.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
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

} // namespace
