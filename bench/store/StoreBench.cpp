// What the desktop store costs a frame that writes: its flush (entries, checksum, commit) against a
// raw SQLite loop that commits the same rows into the same kind of file, without a checksum. A third
// loop adds the checksum to the raw one, so the checksum's own share shows apart from the store's.
#include "platform/store/SqliteSaveFile.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreChecksum.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sqlite3.h>
#include <string>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The keys a frame of the game writes while the player runs and sells.
const char* const FRAME_KEYS[] = {"MoneyOnLevel", "Value", "SliderValue"};

// A save of `keys` entries, about the game's mix of integers and texts.
Store::Values SaveOf(int keys) {
    Store::Values values;
    for (int i = 0; i < keys; ++i) {
        if (i % 4 == 0)
            values.emplace("save--key--product->skin" + std::to_string(i),
                           std::string("color") + std::to_string(i));
        else
            values.emplace("level-" + std::to_string(i), i * 13);
    }
    for (const char* key : FRAME_KEYS)
        values.emplace(key, 0);
    return values;
}

class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "bakeline-bench-store-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        _path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    fs::path File() const { return _path / "save.db"; }

private:
    fs::path _path;
};

std::unique_ptr<SqliteStore> OpenWith(const fs::path& file, const Store::Values& values) {
    SqliteStoreOpening opened = OpenSqliteStore(file);
    if (!opened.store) {
        std::fprintf(stderr, "%s\n", opened.error.c_str());
        std::abort();
    }
    for (const auto& [key, value] : values) {
        if (const auto* n = std::get_if<int32_t>(&value))
            opened.store->SetInt(key, *n);
        else
            opened.store->SetString(key, std::get<std::string>(value));
    }
    if (!opened.store->Flush()) std::abort();
    return std::move(opened.store);
}

void BM_StoreFrame(benchmark::State& state) {
    Folder folder;
    auto store = OpenWith(folder.File(), SaveOf(static_cast<int>(state.range(0))));
    int32_t frame = 0;
    for (auto _ : state) {
        ++frame;
        for (const char* key : FRAME_KEYS)
            store->SetInt(key, frame);
        if (!store->Flush()) state.SkipWithError("the flush failed");
    }
}

// The same file, the same connection settings and the same rows, committed by hand.
class RawLoop {
public:
    RawLoop(const fs::path& file, const Store::Values& values) : _values(values) {
        OpenWith(file, values).reset(); // the store's own schema and settings on disk
        sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(_db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr,
                     nullptr);
        Prepare("BEGIN IMMEDIATE", _begin);
        Prepare("COMMIT", _commit);
        Prepare("INSERT INTO entries(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
                "excluded.value",
                _upsert);
        Prepare(SqliteSaveFile::WRITE_CHECKSUM, _checksum);
    }
    ~RawLoop() {
        for (sqlite3_stmt* s : {_begin, _commit, _upsert, _checksum})
            sqlite3_finalize(s);
        sqlite3_close(_db);
    }
    bool Frame(int32_t frame, bool withChecksum) {
        bool ok = Step(_begin);
        for (const char* key : FRAME_KEYS) {
            sqlite3_bind_text(_upsert, 1, key, -1, SQLITE_STATIC);
            sqlite3_bind_int(_upsert, 2, frame);
            ok = ok && Step(_upsert);
            if (withChecksum) _values[key] = frame;
        }
        if (withChecksum) {
            sqlite3_bind_int64(_checksum, 1, static_cast<int64_t>(StoreChecksum::Of(_values)));
            ok = ok && Step(_checksum);
        }
        return Step(_commit) && ok;
    }

private:
    void Prepare(const char* sql, sqlite3_stmt*& out) {
        if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) != SQLITE_OK)
            std::abort();
    }
    static bool Step(sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        return rc == SQLITE_DONE;
    }
    Store::Values _values;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _checksum = nullptr;
};

void RawFrames(benchmark::State& state, bool withChecksum) {
    Folder folder;
    RawLoop raw(folder.File(), SaveOf(static_cast<int>(state.range(0))));
    int32_t frame = 0;
    for (auto _ : state) {
        if (!raw.Frame(++frame, withChecksum)) state.SkipWithError("the commit failed");
    }
}

void BM_RawFrame(benchmark::State& state) {
    RawFrames(state, false);
}

void BM_RawFrameWithChecksum(benchmark::State& state) {
    RawFrames(state, true);
}

// A frame whose flush finds the file held by another program: it gives up at once rather than
// waiting for the lock.
void BM_StoreFrameWhileLocked(benchmark::State& state) {
    Folder folder;
    auto store = OpenWith(folder.File(), SaveOf(static_cast<int>(state.range(0))));
    sqlite3* other = nullptr;
    sqlite3_open(folder.File().c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    int32_t frame = 0;
    for (auto _ : state) {
        store->SetInt(FRAME_KEYS[0], ++frame);
        if (store->Flush()) state.SkipWithError("the flush went through a held lock");
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

// The checksum alone: the store computes it over the whole save with each flush.
void BM_ChecksumOfSave(benchmark::State& state) {
    const Store::Values values = SaveOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(StoreChecksum::Of(values));
}

// Commits go through the file system, which other programs share: the ratios use the median of
// several repetitions. 40 keys is about the game's save; 400 spreads it over several pages.
BENCHMARK(BM_StoreFrame)
    ->Arg(40)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_RawFrame)
    ->Arg(40)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_RawFrameWithChecksum)
    ->Arg(40)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_StoreFrameWhileLocked)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChecksumOfSave)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond);

// The ratios from the medians, of the time on the clock and of the processor time: the clock
// includes waiting for the file system, which other programs on the machine share.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                _times[r.run_name.function_name + "/" + r.run_name.args] = {r.GetAdjustedRealTime(),
                                                                            r.GetAdjustedCPUTime()};
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n");
        for (const char* keys : {"40", "400"}) {
            const Times store = Find("BM_StoreFrame/", keys), raw = Find("BM_RawFrame/", keys),
                        rawSum = Find("BM_RawFrameWithChecksum/", keys);
            if (store.wall <= 0 || raw.wall <= 0 || rawSum.wall <= 0) continue;
            std::printf("save of %s keys, a frame writing %zu: store with checksum / raw commit without: "
                        "%.2fx (processor %.2fx); raw with checksum / raw without: %.2fx (processor %.2fx)\n",
                        keys, std::size(FRAME_KEYS), store.wall / raw.wall, store.cpu / raw.cpu,
                        rawSum.wall / raw.wall, rawSum.cpu / raw.cpu);
        }
    }

private:
    struct Times {
        double wall = 0;
        double cpu = 0;
    };
    Times Find(const std::string& name, const char* arg) const {
        auto it = _times.find(name + arg);
        return it == _times.end() ? Times{} : it->second;
    }
    std::map<std::string, Times> _times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
