// The desktop save file: any bytes in save.db. Opening never crashes; a file it cannot use is moved
// aside exactly as it was; a store it opens keeps what is written to it.
#include "app/session/SceneQuery.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/JsonText.h"
#include "platform/store/SqliteStore.h"

#include <fstream>

namespace {

namespace fs = std::filesystem;

constexpr const char* PROBE_KEY = "fuzz-probe";

// The files set aside as damaged, beside the save.
std::vector<fs::path> AsideFiles(const fs::path& save) {
    std::vector<fs::path> aside;
    for (const fs::directory_entry& entry : fs::directory_iterator(save.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(save.filename().string() + ".damaged-", 0) == 0 &&
            name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos &&
            name.find("-journal") == std::string::npos)
            aside.push_back(entry.path());
    }
    return aside;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ClearScratchFolder();
    const fs::path save = fuzz::ScratchFolder() / "save.db";
    const std::string bytes = fuzz::Text(data, size);
    std::ofstream(save, std::ios::binary) << bytes;
    {
        platform::SqliteStoreOpening opening = platform::OpenSqliteStore(save);
        fuzz::Require(opening.store != nullptr || !opening.error.empty(), "a store or why there is none");
        // Told by the opening, not read from its warnings, which quote the save's own keys.
        if (!opening.movedAside.empty()) {
            const std::vector<fs::path> aside = AsideFiles(save);
            fuzz::Require(aside.size() == 1 && aside.front() == opening.movedAside,
                          "one copy of the damaged save");
            fuzz::Require(fuzz::FileBytes(aside.front()) == bytes, "the damaged save is kept as it was");
        }
        if (!opening.store) return 0;
        platform::Store& store = *opening.store;
        // What the save holds is shown and written like any other text, whatever its bytes.
        fuzz::Require(
            platform::JsonText::Read(platform::JsonText::Write(app::query::StoreEntries(store))).Ok(),
            "the entries make a JSON text");
        store.SetInt(PROBE_KEY, static_cast<int32_t>(size));
        store.SetString(std::string(PROBE_KEY) + "-text", bytes.substr(0, 64));
        if (!store.Flush()) return 0; // a file it cannot write is reported, not lost
    }
    platform::SqliteStoreOpening again = platform::OpenSqliteStore(save);
    fuzz::Require(again.store != nullptr, "a save just written opens again");
    fuzz::Require(again.store->GetInt(PROBE_KEY, -1) == static_cast<int32_t>(size),
                  "a flushed write is kept");
    fuzz::Require(again.store->GetString(std::string(PROBE_KEY) + "-text") == bytes.substr(0, 64),
                  "a flushed text is kept byte for byte");
    return 0;
}
