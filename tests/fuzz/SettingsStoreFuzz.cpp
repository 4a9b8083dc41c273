// libFuzzer: the settings store's typed reads of whatever rows a file holds. Each input
// line is a row "key<TAB>type<TAB>value", the value stored as SQLite's integer, real,
// text or blob by the first byte of the line. Reads never fail; what the game writes
// over an unreadable value survives a reopen, and so does the unreadable value, aside.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"

namespace {

std::filesystem::path folder() {
    // Memory-backed when the machine has it: a store per input is many small writes.
    static const std::filesystem::path dir = [] {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        return base / ("grabdash-store-fuzz-" + std::to_string(getpid()));
    }();
    return dir;
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == sep) out.emplace_back();
        else out.back() += c;
    }
    return out;
}

void seed(const std::filesystem::path& file, const std::string& text, std::vector<std::string>& keys) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // One transaction with no journal: the file is the same, written in one go.
    sqlite3_exec(db, "PRAGMA journal_mode=OFF; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES(?, ?, ?)", -1, &put, nullptr);
    for (const std::string& line : split(text, '\n')) {
        if (line.empty()) continue;
        const auto parts = split(line.substr(1), '\t');
        if (parts.size() < 3) continue;
        sqlite3_reset(put);
        sqlite3_bind_text(put, 1, parts[0].data(), int(parts[0].size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(put, 2, parts[1].data(), int(parts[1].size()), SQLITE_TRANSIENT);
        const std::string& v = parts[2];
        switch (line[0] % 4) {
            case 0: sqlite3_bind_int64(put, 3, std::strtoll(v.c_str(), nullptr, 10)); break;
            case 1: sqlite3_bind_double(put, 3, std::strtod(v.c_str(), nullptr)); break;
            case 2: sqlite3_bind_text(put, 3, v.data(), int(v.size()), SQLITE_TRANSIENT); break;
            default: sqlite3_bind_blob(put, 3, v.data(), int(v.size()), SQLITE_TRANSIENT); break;
        }
        sqlite3_step(put);
        keys.push_back(parts[0]);
    }
    sqlite3_finalize(put);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every unreadable row is logged as an error; written out per input they would slow
    // the fuzzer to a crawl. A level above Error writes nothing to stderr.
    static const bool quiet = [] {
        engine::Log::setStderrLevel(static_cast<engine::LogLevel>(int(engine::LogLevel::Error) + 1));
        return true;
    }();
    (void)quiet;
    const auto dir = folder();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::vector<std::string> keys;
    seed(dir / engine::SettingsStore::kFileName, std::string(reinterpret_cast<const char*>(data), size), keys);
    {
        engine::World world;
        engine::SettingsStore store(world, dir);
        for (const std::string& key : keys) {
            const bool had = store.hasKey(key);
            store.getInt(key, 7);
            store.getString(key, "seven");
            if (had != store.hasKey(key)) std::abort();  // reading changes nothing
            store.setInt(key, 42);
        }
        store.flush();
        const engine::Json before = store.dump();
        store.reopen();
        if (store.dump() != before) std::abort();
        for (const std::string& key : keys)
            if (store.getInt(key, 7) != 42) std::abort();
    }
    // Only an input that failed leaves its files behind, to be looked at.
    std::filesystem::remove_all(dir);
    return 0;
}
