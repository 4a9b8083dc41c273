#pragma once
// The settings store: ints and strings by key in one SQLite file, prefs.sqlite3, in the
// data folder:  prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL), type
// 'int' or 'string'. Writes stay in memory (and are seen by reads) until flush(), which
// commits them as one transaction, so a crash never leaves half a save behind.
//
// A file that cannot be opened or is not a usable store is moved aside under a dated
// name (prefs.sqlite3.corrupt-YYYYMMDD-HHMMSS), logged as an error, and a fresh store
// starts in its place. Rows that cannot be read (unknown type, a non-number under
// 'int') are logged, hidden from the game and left in the file untouched.
//
// Made on first use by World::system<SettingsStore>() without a folder (memory only,
// nothing reaches a disk); the app calls open(dataDir) before the first scene loads.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>

#include "engine/core/Json.h"
#include "engine/core/System.h"

struct sqlite3;

namespace engine {

class World;

class SettingsStore : public System {
public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr const char* kFileName = "prefs.sqlite3";

    explicit SettingsStore(World& world);
    SettingsStore(World& world, const std::filesystem::path& dataDir, WallClock wallClock = {});
    ~SettingsStore() override;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens (or creates) the store in `dataDir`; unflushed writes are dropped. Returns
    // false when the folder cannot hold a store at all: it then keeps values in memory.
    bool open(const std::filesystem::path& dataDir);
    // Opens the same folder again, as a restart would: unflushed writes are lost.
    bool reopen();
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const std::filesystem::path& dataDir() const { return dir_; }
    std::filesystem::path filePath() const { return dir_ / kFileName; }

    // Dates the name of a moved-aside file; the system clock unless set (tests).
    void setWallClock(WallClock clock) { wallClock_ = std::move(clock); }
    // The name the last unusable file was moved to (empty when none).
    const std::filesystem::path& lastMovedAside() const { return movedAside_; }

    // Reads see every write, flushed or not. A key of the other type reads as absent.
    int getInt(const std::string& key, int defaultValue = 0) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();
    // Commits every pending write as one transaction. On failure the writes stay
    // pending (a later flush tries again) and the error is logged.
    bool flush();
    bool hasPendingWrites() const { return clearAll_ || !dirty_.empty(); }
    // Runs after each flush that committed writes to the file (the web build then copies
    // the file to the browser's lasting storage).
    std::function<void()> onFlushed;

    // Every key and value, as the game sees them.
    Json dump() const;
    std::vector<std::string> keys() const;

private:
    using Value = std::variant<long long, std::string>;
    bool openFile();
    bool readAll(std::string& problem);
    void moveAside(const std::string& problem);
    bool exec(const char* sql, std::string* problem = nullptr);
    void resetMemory();

    std::filesystem::path dir_;
    WallClock wallClock_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value> values_;
    std::set<std::string> dirty_;  // written or deleted since the last flush
    bool clearAll_ = false;
    bool warnedMemoryOnly_ = false;
    std::filesystem::path movedAside_;
};

}  // namespace engine
