/*
 * Checks that a store kept in a browser page's storage never silently loses a save. FakePage
 * stands in for the page and is handed to BrowserStore::Open as a pair of read and write
 * callbacks, so a test can plant a save, refuse access or inspect what was written. Reopening the
 * same page plays the part of the next visit. Damaged saves have to be copied to a separate key
 * before the store replaces them, and when that copy fails no store is returned.
 */
#include "platform/store/BrowserStore.h"

#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using platform::BrowserStore;
using platform::PageStorage;

// The page's storage as a map, with switches for the refusals a browser can give.
struct FakePage {
    std::map<std::string, std::string> items;
    bool refuseRead = false;
    bool refuseWrite = false;

    // The callbacks hold a pointer to this page, so the page must outlive a store opened on it and
    // must not be moved. They look at the refusal switches on each call, so a test can flip one
    // while a store is open.
    PageStorage Storage() {
        PageStorage storage;
        storage.read = [this](const std::string& key, std::optional<std::string>& value, std::string& error) {
            if (refuseRead) {
                error = "SecurityError: storage is off";
                return false;
            }
            auto it = items.find(key);
            // A key that is not there is a successful read with no value; false is kept for
            // storage that refuses.
            value = it == items.end() ? std::nullopt : std::optional<std::string>(it->second);
            return true;
        };
        storage.write = [this](const std::string& key, const std::string& value, std::string& error) {
            if (refuseWrite) {
                error = "QuotaExceededError: full";
                return false;
            }
            items[key] = value;
            return true;
        };
        return storage;
    }

    std::vector<std::string> AsideKeys() const {
        std::vector<std::string> keys;
        for (const auto& [key, value] : items) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            if (key.rfind("bakeline.save.damaged-", 0) == 0) keys.push_back(key);
        }
        return keys;
    }
};

// Wraps entries in a valid envelope, so that only the entries themselves can be at fault.
std::string Save(const nlohmann::json& entries) {
    return nlohmann::json{{"format", "bakeline-save"}, {"version", 1}, {"entries", entries}}.dump();
}

TEST(BrowserStore, WritesSurviveAReopenAndOtherKeysAreLeftAlone) {
    FakePage page;
    page.items["someone-else"] = "keep";
    auto first = BrowserStore::Open(page.Storage());
    ASSERT_NE(first.store, nullptr);
    EXPECT_TRUE(first.warnings.empty());
    first.store->SetInt("index-level", 3);
    first.store->SetInt("low", INT32_MIN);
    first.store->SetString("name", "crème");
    first.store->SetString("bytes", std::string("a\xff"));
    ASSERT_TRUE(first.store->Flush());

    auto second = BrowserStore::Open(page.Storage());
    ASSERT_NE(second.store, nullptr);
    EXPECT_TRUE(second.warnings.empty());
    EXPECT_EQ(second.store->GetInt("index-level"), 3);
    EXPECT_EQ(second.store->GetInt("low"), INT32_MIN);
    EXPECT_EQ(second.store->GetString("name"), "crème");
    EXPECT_EQ(second.store->GetString("bytes"), "a\xef\xbf\xbd"); // invalid UTF-8 is replaced, not refused
    // The foreign key and the save are the only items, so a sound save left no copy aside.
    EXPECT_EQ(page.items.size(), 2u);
    EXPECT_EQ(page.items["someone-else"], "keep");
}

TEST(BrowserStore, AnUnreadableSaveIsCopiedAsideOnceAndTheGameStartsAfresh) {
    // Each reason is a fragment that the single warning must contain. The cases go from text that
    // does not parse, through a wrong format or version, to a valid header whose entries are an
    // array.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "not JSON"},
        {"{\"format\":", "not JSON"},
        {"[1,2]", "not a save of this game"},
        {"{\"format\":\"other\",\"version\":1,\"entries\":{}}", "not a save of this game"},
        {"{\"format\":\"bakeline-save\",\"version\":2,\"entries\":{}}", "version is 2"},
        {"{\"format\":\"bakeline-save\",\"version\":\"1\",\"entries\":{}}", "version is \"1\""},
        {"{\"format\":\"bakeline-save\",\"version\":1,\"entries\":[]}", "no \"entries\" object"},
    };
    // An entry nested 50,000 deep: copying or writing it would overflow the stack.
    const std::string deep =
        "{\"format\":\"bakeline-save\",\"version\":1,\"entries\":{\"k\":" + std::string(50000, '[') +
        std::string(50000, ']') + "}}";
    {
        // Handled apart from the table because only the empty store and the first warning are
        // checked here, not the copy set aside.
        FakePage page;
        page.items["bakeline.save"] = deep;
        auto opened = BrowserStore::Open(page.Storage());
        ASSERT_NE(opened.store, nullptr);
        EXPECT_TRUE(opened.store->Entries().empty());
        ASSERT_FALSE(opened.warnings.empty());
        EXPECT_NE(opened.warnings.front().find("nested deeper than a save's"), std::string::npos)
            << opened.warnings.front();
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FakePage page;
        page.items["bakeline.save"] = c.text;
        auto opened = BrowserStore::Open(page.Storage());
        ASSERT_NE(opened.store, nullptr);
        EXPECT_TRUE(opened.store->Entries().empty());
        ASSERT_EQ(opened.warnings.size(), 1u);
        EXPECT_NE(opened.warnings[0].find(c.reason), std::string::npos) << opened.warnings[0];
        const std::vector<std::string> aside = page.AsideKeys();
        ASSERT_EQ(aside.size(), 1u);
        // The copy must match the damaged text exactly, and the warning must name the key that
        // holds it.
        EXPECT_EQ(page.items[aside[0]], c.text);
        EXPECT_NE(opened.warnings[0].find(aside[0]), std::string::npos);

        // The save was replaced by a sound one: the next visit has nothing to say or copy.
        auto again = BrowserStore::Open(page.Storage());
        EXPECT_TRUE(again.warnings.empty());
        EXPECT_EQ(page.AsideKeys(), aside);
    }
}

TEST(BrowserStore, EntriesOfAnUnknownKindAreDroppedOneByOne) {
    FakePage page;
    // Three entries are valid and seven are not. 2147483648 is one above INT32_MAX and -2147483649
    // one below INT32_MIN, so both must be dropped rather than wrapped into range.
    const nlohmann::json entries = {{"max", INT32_MAX},     {"min", INT32_MIN},       {"text", "ok"},
                                    {"over", 2147483648LL}, {"under", -2147483649LL}, {"float", 1.5},
                                    {"flag", true},         {"none", nullptr},        {"list", {1, 2}},
                                    {"object", {{"a", 1}}}};
    page.items["bakeline.save"] = Save(entries);
    // Taken before opening, since opening a save with bad entries may rewrite it; the copy aside
    // must still hold all ten entries.
    const std::string original = page.items["bakeline.save"];
    auto opened = BrowserStore::Open(page.Storage());
    ASSERT_NE(opened.store, nullptr);
    EXPECT_EQ(opened.store->GetInt("max"), INT32_MAX);
    EXPECT_EQ(opened.store->GetInt("min"), INT32_MIN);
    EXPECT_EQ(opened.store->GetString("text"), "ok");
    EXPECT_EQ(opened.store->Entries().size(), 3u);
    EXPECT_EQ(opened.warnings.size(), 7u);
    for (const char* dropped : {"'over'", "'under'", "'float'", "'flag'", "'none'", "'list'", "'object'"}) {
        bool said = false;
        for (const std::string& w : opened.warnings)
            said = said || w.find(dropped) != std::string::npos;
        EXPECT_TRUE(said) << dropped;
    }
    ASSERT_EQ(page.AsideKeys().size(), 1u);
    EXPECT_EQ(page.items[page.AsideKeys()[0]], original);
}

TEST(BrowserStore, RefusalsGiveMessagesAndNeverLoseTheSave) {
    {
        SCOPED_TRACE("storage that cannot be read");
        FakePage page;
        page.refuseRead = true;
        auto opened = BrowserStore::Open(page.Storage());
        EXPECT_EQ(opened.store, nullptr);
        EXPECT_NE(opened.error.find("SecurityError"), std::string::npos) << opened.error;
    }
    {
        SCOPED_TRACE("a damaged save that cannot be copied aside is not used");
        FakePage page;
        page.items["bakeline.save"] = "junk";
        // The page can be read but not written, so the copy aside fails. Opening must then give no
        // store and leave the only copy of the save untouched.
        page.refuseWrite = true;
        auto opened = BrowserStore::Open(page.Storage());
        EXPECT_EQ(opened.store, nullptr);
        EXPECT_NE(opened.error.find("cannot be copied aside"), std::string::npos) << opened.error;
        EXPECT_EQ(page.items["bakeline.save"], "junk");
    }
    {
        SCOPED_TRACE("a refused flush keeps its writes for the next one");
        FakePage page;
        auto opened = BrowserStore::Open(page.Storage());
        ASSERT_NE(opened.store, nullptr);
        opened.store->SetInt("wallet", 48);
        // The value is set before writing is refused, and it is not set again before the second
        // flush. That flush can succeed only with what the store kept, and it must also clear the
        // error.
        page.refuseWrite = true;
        EXPECT_FALSE(opened.store->Flush());
        EXPECT_NE(opened.store->LastError().find("QuotaExceededError"), std::string::npos);
        EXPECT_TRUE(opened.store->HasPendingWrites());
        page.refuseWrite = false;
        EXPECT_TRUE(opened.store->Flush());
        EXPECT_TRUE(opened.store->LastError().empty());
        // Reads through a fresh store, so the value must come from the page and not from the first
        // store's memory.
        EXPECT_EQ(BrowserStore::Open(page.Storage()).store->GetInt("wallet"), 48);
    }
    {
        SCOPED_TRACE("a key outside the game's prefix");
        FakePage page;
        // The key lacks the required prefix, so opening must fail with a message that names the
        // prefix.
        auto opened = BrowserStore::Open(page.Storage(), "save");
        EXPECT_EQ(opened.store, nullptr);
        EXPECT_NE(opened.error.find("bakeline."), std::string::npos);
    }
}

} // namespace
