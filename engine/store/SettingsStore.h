#pragma once
// The settings store: ints and strings by key in one SQLite file, prefs.sqlite3, in the
// data folder:  prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL), type
// 'int' or 'string'. Writes stay in memory (and are seen by reads) until flush(), which
// commits them as one transaction, so a crash never leaves half a save behind.
//
// A file that is not a usable store is moved aside under a dated name
// (prefs.sqlite3.corrupt-YYYYMMDD-HHMMSS), logged as an error, and a fresh store starts
// in its place. A store that is only busy (locked by another program) is never moved
// and never stood in for by defaults: it is waited for (waitingForFile), tried again
// every frame and read as soon as it is free; what the game writes meanwhile goes on
// top of what it holds. The game's loader waits on its screen, which offers playing
// on without saving instead (stopWaiting). Nor is a store moved that this user may
// not read, or whose interrupted save a read-only file cannot roll back: it is left as
// it is, and the game plays on without saving.
//
// One store writes a folder at a time: it holds prefs.sqlite3.lock while open. A second
// copy of the game on the same folder reads the store but never writes it.
//
// When the store cannot be written (read-only file or folder, another copy, a full disk)
// the game plays on: changes stay in memory and the reason is logged once.
//
// Values the game cannot use as it asks (rows of an unknown type, a string read as an
// int, a number beyond 32 bits) are logged, read as absent, and kept under
// "<key>.corrupt" before anything overwrites them.
//
// Installed with the engine's systems without a folder (memory only, nothing reaches a
// disk); the app calls open(dataDir) before the first scene loads.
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
    static constexpr const char* kLockFileName = "prefs.sqlite3.lock";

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
    // Writes that a failed flush left pending get one more try.
    void close();
    bool isOpen() const { return db_ != nullptr; }
    // False when changes only live in memory: no folder, or the store cannot be written.
    bool canSave() const { return db_ != nullptr && whyNotSaving_.empty(); }
    const std::string& whyNotSaving() const { return whyNotSaving_; }
    // From now on changes stay in memory; the reason is logged. The web build calls it
    // when another tab of the page holds the store.
    void stopSaving(const std::string& why);
    const std::filesystem::path& dataDir() const { return dir_; }
    std::filesystem::path filePath() const { return dir_ / kFileName; }

    // Dates the name of a moved-aside file; the system clock unless set (tests).
    void setWallClock(WallClock clock) { wallClock_ = std::move(clock); }
    // The name the last unusable file was moved to (empty when none).
    const std::filesystem::path& lastMovedAside() const { return movedAside_; }
    // How long a save waits for a busy store, and how long each try at reading one.
    void setBusyWait(std::chrono::milliseconds saveWait, std::chrono::milliseconds readTryWait);

    // True while the file is locked by another program and not read yet: reads then
    // give only what was written since, so the game must not start from them.
    bool waitingForFile() const { return waiting_; }
    // One more try at reading a file waited for; true once the wait is over.
    bool tryAgain();
    // The player's way out of the wait: play on without reading or saving the file.
    void stopWaiting();
    // Each frame, a file waited for gets one more try.
    void endFrame() override;

    // Reads see every write, flushed or not. A key of the other type reads as absent.
    int getInt(const std::string& key, int defaultValue = 0) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();
    // Copies the key's value, as text, to the first free "<key>.corrupt" name (then
    // "<key>.corrupt-2", ...) and returns that name; empty when the key holds nothing.
    std::string keepAside(const std::string& key);
    // Commits every pending write as one transaction. On failure the writes stay
    // pending (a later flush tries again) and the error is logged once.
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
    // Refused: the file may well be sound but cannot be read by this user as it stands.
    enum class ReadResult { Ok, Busy, Refused, Unusable };
    // Reads the file; a busy one leaves the store waiting for it.
    bool openFile(bool readOnly);
    // A second copy of the game, once its read is over, says that it does not save.
    void sayIfSecondCopy();
    ReadResult readAll(std::string& problem);
    void moveAside(const std::string& problem);
    bool exec(const char* sql, std::string* problem = nullptr);
    void resetMemory();
    bool takeFolderLock();
    void releaseFolderLock();
    // Before a write replaces a value that could not be read, it is kept aside.
    void beforeOverwrite(const std::string& key);
    void misread(const std::string& key, const std::string& what) const;

    std::filesystem::path dir_;
    WallClock wallClock_;
    sqlite3* db_ = nullptr;
    int lockFd_ = -1;
    std::chrono::milliseconds busyWait_{2000};
    std::chrono::milliseconds readTryWait_{50};  // every frame while waiting: the loader stays responsive
    bool readOnly_ = false;                      // another copy of the game holds the folder
    bool waiting_ = false;
    bool saidWaiting_ = false;
    std::map<std::string, Value> values_;
    std::map<std::string, std::string> hidden_;  // rows that could not be read, as text
    mutable std::set<std::string> misread_;      // keys a typed read could not use
    std::set<std::string> dirty_;                // written or deleted since the last flush
    bool clearAll_ = false;
    bool warnedMemoryOnly_ = false;
    bool flushFailing_ = false;  // the last flush failed; said once until one succeeds
    std::string whyNotSaving_;
    std::filesystem::path movedAside_;
};

}  // namespace engine
