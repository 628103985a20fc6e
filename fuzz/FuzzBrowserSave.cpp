// The browser save: any text under the save key of the page's storage. A save it cannot read is
// copied aside as it was; what it reads it writes back so that it reads the same again.
#include "fuzz/FuzzSupport.h"
#include "platform/store/BrowserStore.h"

#include <map>
#include <memory>

namespace {

using Pages = std::map<std::string, std::string>;

// The page's storage, held in memory.
platform::PageStorage StorageOf(std::shared_ptr<Pages> pages) {
    platform::PageStorage storage;
    storage.read = [pages](const std::string& key, std::optional<std::string>& value, std::string&) {
        const auto it = pages->find(key);
        value = it == pages->end() ? std::nullopt : std::optional<std::string>(it->second);
        return true;
    };
    storage.write = [pages](const std::string& key, const std::string& value, std::string&) {
        (*pages)[key] = value;
        return true;
    };
    return storage;
}

const std::string SAVE_KEY(platform::BrowserStore::SAVE_KEY);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    auto pages = std::make_shared<Pages>(Pages{{SAVE_KEY, text}, {"other.page.key", "kept"}});
    platform::BrowserStoreOpening opening = platform::BrowserStore::Open(StorageOf(pages));
    fuzz::Require(opening.store != nullptr, "storage that works always gives a store");
    fuzz::Require(pages->at("other.page.key") == "kept", "keys of others are left alone");
    if (!opening.warnings.empty()) {
        size_t copies = 0;
        for (const auto& [key, value] : *pages) {
            if (key.rfind(SAVE_KEY + ".damaged-", 0) != 0) continue;
            ++copies;
            fuzz::Require(value == text, "the unreadable save is copied aside as it was");
        }
        fuzz::Require(copies == 1, "one copy of the unreadable save");
    }
    // What was read, written back, reads the same and without a fault.
    const platform::Store::Values values = opening.store->Entries();
    opening.store->SetInt("bakeline.fuzz", 1);
    fuzz::Require(opening.store->Flush(), "a flush to working storage succeeds");
    auto again = std::make_shared<Pages>(Pages{{SAVE_KEY, pages->at(SAVE_KEY)}});
    platform::BrowserStoreOpening reopened = platform::BrowserStore::Open(StorageOf(again));
    fuzz::Require(reopened.store != nullptr && reopened.warnings.empty(),
                  "a written save reads without a fault");
    platform::Store::Values expected = values;
    expected["bakeline.fuzz"] = 1;
    fuzz::Require(reopened.store->Entries() == expected, "a written save reads the same");
    return 0;
}
