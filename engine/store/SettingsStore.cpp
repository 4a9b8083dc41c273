/*
 * Holds settings in memory maps and touches the SQLite file at two points: a whole read when a
 * folder is opened, and one transaction in flush(). open() takes the folder lock, then openFile()
 * runs readAll() and decides whether the file is used, waited for, left alone or moved aside.
 * Setters change values_ and note the key in dirty_, so a dirty key with no value stands for a
 * delete. waiting_ holds writes back until tryAgain() merges them over what the file holds; a
 * non-empty whyNotSaving_ turns saving off until the next open().
 */
#include "engine/store/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Finalizes a statement on every path out of a scope.
struct Statement {
    // Finalizing null does nothing, so a prepare that failed needs no special case.
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

// The whole text must be one number: "42" passes, while "", "+42", " 42", "4x" and a value beyond
// 64 bits fail. Use out only on true, since "4x" returns false after setting it to 4.
bool parseInteger(const char* text, long long& out) {
    if (!text || !*text) return false;
    const char* end = text + std::char_traits<char>::length(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end;
}

// UTC to the whole second, so two moves within one second give the same text; moveAside() then
// adds a number.
std::string stamp(std::chrono::system_clock::time_point t) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Extended SQLite codes keep the primary code in the low byte: 517 (a busy snapshot) & 0xff is 5,
// SQLITE_BUSY.
bool isBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Not the file's fault: no permission (on the file or on its journal), or an
// interrupted save that a read-only file cannot roll back. Moving such a file aside
// would throw sound progress away.
bool refusedHere(int code, const fs::path& file) {
    const int primary = code & 0xff;
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_AUTH) return true;
    std::error_code ec;
    // With a regular file in place, "cannot open" is a matter of access. A directory at that path
    // does not pass this test, so it counts as unusable and is moved aside.
    return primary == SQLITE_CANTOPEN && fs::is_regular_file(file, ec);
}

std::string columnText(sqlite3_stmt* s, int i) {
    const unsigned char* text = sqlite3_column_text(s, i);
    // The text is fetched before its byte count, because fetching may convert the value and change
    // its length. Taking the length from SQLite keeps embedded zero bytes; NULL becomes an empty
    // string.
    return text ? std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(s, i))) : std::string();
}

}  // namespace

SettingsStore::SettingsStore(World& world) {
    // The callback holds this and reads the values when it is called, so it must not be called
    // once the store is gone.
    world.addStateSection("prefs", [this] { return dump(); });
}

SettingsStore::SettingsStore(World& world, const fs::path& dataDir, WallClock wallClock)
    : SettingsStore(world) {
    // Set before open(), which may already need the clock to name a file it moves aside.
    wallClock_ = std::move(wallClock);
    open(dataDir);
}

SettingsStore::~SettingsStore() { close(); }

// The waits are handed to SQLite in openFile(), so on a store already open they take effect at the
// next open.
void SettingsStore::setBusyWait(std::chrono::milliseconds saveWait, std::chrono::milliseconds readTryWait) {
    busyWait_ = saveWait;
    readTryWait_ = readTryWait;
}

// Writes that no flush has tried yet are dropped here; only those left by a failed flush are tried
// again. reopen() depends on this to act like a restart.
void SettingsStore::close() {
    // What the game asked to save while the disk refused gets a last chance.
    if (canSave() && flushFailing_ && hasPendingWrites()) flush();
    // The connection closes before the lock is released, so another copy cannot take the folder
    // while this one still has the file open.
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    releaseFolderLock();
}

// Pending writes go along with the values. openFile() calls this after any failed read, which is
// why tryAgain() copies them first.
void SettingsStore::resetMemory() {
    values_.clear();
    hidden_.clear();
    misread_.clear();
    dirty_.clear();
    clearAll_ = false;
}

// False means one thing only: another holder has the lock. True with lockFd_ still -1 means no
// lock could be taken, and the store goes on without one.
bool SettingsStore::takeFolderLock() {
    const fs::path lockFile = dir_ / kLockFileName;
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // flock works on a read-only descriptor too, so a lock file this user may not write can still
    // be locked.
    if (fd < 0) fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    // A folder that cannot even hold the lock cannot be written by anyone either.
    if (fd < 0) return true;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        lockFd_ = fd;
        return true;
    }
    // Saved first, because close() may overwrite errno.
    const int err = errno;
    ::close(fd);
    return err != EWOULDBLOCK;
}

// Closing the descriptor drops the lock, and the lock file itself stays on disk. The -1 makes a
// second call do nothing, as when close() follows stopWaiting().
void SettingsStore::releaseFolderLock() {
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
}

void SettingsStore::stopSaving(const std::string& why) {
    whyNotSaving_ = why;
    Log::error("settings store: " + why + "; playing on without saving: changes are kept in memory only");
}

bool SettingsStore::open(const fs::path& dataDir) {
    // Must come first: its last flush needs the old folder, connection and pending writes, which
    // the next lines replace.
    close();
    resetMemory();
    dir_ = dataDir;
    whyNotSaving_.clear();
    flushFailing_ = false;
    waiting_ = saidWaiting_ = false;
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        stopSaving("cannot create the data folder " + dir_.string() + " (" + ec.message() + ")");
        return false;
    }
    readOnly_ = !takeFolderLock();
    if (readOnly_) {
        // The result is ignored: a second copy counts as opened even when there is no file yet or
        // it cannot be read.
        openFile(true);
        sayIfSecondCopy();
        return true;
    }
    return openFile(false);
}

// A reason already given by openFile() is kept. During a wait nothing is said, and tryAgain()
// calls this again once the wait ends.
void SettingsStore::sayIfSecondCopy() {
    if (readOnly_ && !waiting_ && whyNotSaving_.empty())
        stopSaving("another copy of the game is using " + dir_.string());
}

bool SettingsStore::tryAgain() {
    if (!waiting_) return true;
    // What the game wrote while it waited goes on top of what the file holds.
    const auto early = values_;
    // openFile() empties these sets if the file is still locked, so they are copied now and put
    // back below.
    const auto earlyDirty = dirty_;
    const bool earlyClear = clearAll_;
    // Cleared so that openFile() setting it again is the sign that the file is still locked.
    waiting_ = false;
    openFile(readOnly_);
    if (waiting_) {
        values_ = early;
        dirty_ = earlyDirty;
        clearAll_ = earlyClear;
        return false;
    }
    // The clear is replayed before the keys. If the file holds a=1 and b=2, and the game cleared
    // everything and then set a=5, the result is a=5 alone, with clearAll_ set and only a dirty.
    if (earlyClear) deleteAll();
    for (const std::string& key : earlyDirty) {
        // Only now are the file's unreadable rows known, so a value the early write replaces can
        // still be kept aside.
        beforeOverwrite(key);
        if (auto it = early.find(key); it != early.end()) values_[key] = it->second;
        else values_.erase(key);
        dirty_.insert(key);
    }
    Log::info("settings store: " + filePath().string() + " is free again and has been read");
    sayIfSecondCopy();
    return true;
}

void SettingsStore::stopWaiting() {
    if (!waiting_) return;
    // The wait left db_ null, so there is no connection to close. Values written meanwhile stay in
    // memory and readable.
    waiting_ = false;
    // Another copy of the game may have the folder, now that this one never writes it.
    releaseFolderLock();
    stopSaving(filePath().string() + " is still locked by another program and the player chose not to wait; "
               "nothing in it was read or changed");
}

void SettingsStore::endFrame() {
    if (waiting_) tryAgain();
}

// With no folder a restart would find nothing, so emptying memory is the whole job.
bool SettingsStore::reopen() {
    if (dir_.empty()) {
        resetMemory();
        return true;
    }
    return open(dir_);
}

bool SettingsStore::exec(const char* sql, std::string* problem) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    // The message is copied before SQLite's buffer is freed. Callers that pass no problem, such as
    // the rollback in flush(), ignore the text.
    if (rc != SQLITE_OK && problem) *problem = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    return rc == SQLITE_OK;
}

// Makes at most two passes: the second follows a successful move aside and starts a fresh file.
// True means the file was read or is being waited for, and waiting_ tells which. db_ stays open
// only after a successful read.
bool SettingsStore::openFile(bool readOnly) {
    const std::string file = filePath().string();
    bool movedOnce = false;
    while (true) {
        std::error_code ec;
        // Another copy may not have made its store yet: nothing to read.
        if (readOnly && !fs::exists(filePath(), ec)) return false;
        std::string problem;
        // A file this open makes, or an empty one an earlier run made, holds nothing of
        // the player's: never one to call unusable and move aside (a full disk would
        // not take its table).
        const bool empty = !fs::exists(filePath(), ec) ||
                           (fs::is_regular_file(filePath(), ec) && fs::file_size(filePath(), ec) == 0);
        // A second copy opens without the create flag, so it cannot bring a file into being.
        const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        ReadResult result = ReadResult::Unusable;
        const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            // A failed open usually still yields a handle, which carries the fuller message and
            // must be closed below; it is null when SQLite had no memory for one.
            problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            if (refusedHere(db_ ? sqlite3_extended_errcode(db_) : rc, filePath())) result = ReadResult::Refused;
        } else {
            // The short wait covers reading, which may be repeated every frame; the longer one for
            // saves replaces it once the read is done.
            sqlite3_busy_timeout(db_, int(readTryWait_.count()));
            result = readAll(problem);
            if (result == ReadResult::Ok) {
                sqlite3_busy_timeout(db_, int(busyWait_.count()));
                // SQLite may quietly open a file read-only when write access is refused, so that
                // is asked here. The folder matters as well, because the journal is created beside
                // the file. The values read stay in use; only saving stops.
                if (!readOnly && (sqlite3_db_readonly(db_, "main") == 1 || ::access(dir_.c_str(), W_OK) != 0))
                    stopSaving(file + " cannot be written (a read-only file or folder)");
                return true;
            }
        }
        // Every failed read passes here. readAll() has finalized its statements by now, which
        // sqlite3_close() requires, and the file must be closed before it is renamed.
        sqlite3_close(db_);
        db_ = nullptr;
        // A read that broke off midway may have left some rows in the maps.
        resetMemory();
        if (result == ReadResult::Refused) {
            stopSaving(file + " cannot be read here (" + problem + "); it is left as it is");
            return false;
        }
        if (result == ReadResult::Busy) {
            if (!saidWaiting_)
                Log::warning("settings store: " + file + " is locked by another program (" + problem +
                             "); waiting for it to be free before reading it");
            saidWaiting_ = waiting_ = true;
            return true;
        }
        if (readOnly) {
            stopSaving(file + " cannot be read (" + problem + ")");
            return false;
        }
        if (movedOnce || empty) {
            // Only a file still at zero bytes is removed. On an error file_size returns its
            // largest value, so a file whose size cannot be read is never taken for empty.
            if (empty && fs::is_regular_file(filePath(), ec) && fs::file_size(filePath(), ec) == 0)
                fs::remove(filePath(), ec);
            stopSaving("cannot start a store at " + file + " (" + problem + ")");
            return false;
        }
        moveAside(problem);
        // moveAside() clears this name when the rename fails. Going round again would only meet
        // the same file.
        if (movedAside_.empty()) {
            stopSaving("cannot start a store at " + file);
            return false;
        }
        movedOnce = true;
    }
}

// Checks run from the whole file to single rows: integrity, then the table, then its contents. A
// bad row is logged and skipped; only a fault in the file or the table fails the read.
SettingsStore::ReadResult SettingsStore::readAll(std::string& problem) {
    // Busy is not broken: a lock held elsewhere must never get a good file moved aside.
    auto failure = [&] {
        // Reads the connection's last error, so it must run before any other call on db_. In a
        // return it is evaluated before the statements are finalized.
        problem = sqlite3_errmsg(db_);
        const int code = sqlite3_extended_errcode(db_);
        if (isBusy(code)) return ReadResult::Busy;
        return refusedHere(code, filePath()) ? ReadResult::Refused : ReadResult::Unusable;
    };
    bool hasTable = false;
    {
        Statement check;
        if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check.s, nullptr) != SQLITE_OK) return failure();
        const int rc = sqlite3_step(check.s);
        if (rc != SQLITE_ROW) return failure();
        // A sound file gives the single row "ok"; otherwise each row names a fault, and the first
        // is enough for the log.
        const std::string verdict = columnText(check.s, 0);
        if (verdict != "ok") {
            problem = "integrity check: " + verdict;
            return ReadResult::Unusable;
        }
    }
    {
        Statement table;
        if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1,
                               &table.s, nullptr) != SQLITE_OK)
            return failure();
        const int rc = sqlite3_step(table.s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failure();
        hasTable = rc == SQLITE_ROW;
    }
    if (!hasTable) {
        // A file that cannot be written cannot be given the table, so it reads as a store with no
        // keys.
        if (sqlite3_db_readonly(db_, "main") == 1) return ReadResult::Ok;
        if (!exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)")) return failure();
        return ReadResult::Ok;
    }
    Statement rows;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &rows.s, nullptr) != SQLITE_OK) {
        // A prepare that fails here usually means missing columns, which makes the file unusable.
        // A lock has to be told apart first, or a good file would be moved.
        if (isBusy(sqlite3_extended_errcode(db_))) return failure();
        problem = std::string("the prefs table is not key, type, value: ") + sqlite3_errmsg(db_);
        return ReadResult::Unusable;
    }
    int rc;
    while ((rc = sqlite3_step(rows.s)) == SQLITE_ROW) {
        // SQLite allows NULL in a TEXT primary key, and no string key could ever name such a row.
        if (sqlite3_column_type(rows.s, 0) == SQLITE_NULL) continue;
        const std::string key = columnText(rows.s, 0), type = columnText(rows.s, 1);
        if (type == "int") {
            long long v = 0;
            // The value column has no declared type, so an int may be stored as text: "80" is read
            // as 80, while "loud" goes to hidden_.
            if (sqlite3_column_type(rows.s, 2) == SQLITE_INTEGER) {
                v = sqlite3_column_int64(rows.s, 2);
            } else if (!parseInteger(columnText(rows.s, 2).c_str(), v)) {
                Log::error("settings store: " + filePath().string() + ": key \"" + key +
                           "\" has type 'int' but its value is not an integer; the row is left as it is and ignored");
                // Kept out of values_, so the key reads as absent, yet beforeOverwrite() can still
                // find the text.
                hidden_[key] = columnText(rows.s, 2);
                continue;
            }
            values_[key] = v;
        } else if (type == "string") {
            values_[key] = columnText(rows.s, 2);
        } else {
            Log::error("settings store: " + filePath().string() + ": key \"" + key + "\" has type '" + type +
                       "' (expected 'int' or 'string'); the row is left as it is and ignored");
            hidden_[key] = columnText(rows.s, 2);
        }
    }
    // Anything but DONE means the rows were cut short, and a partial set must not pass for the
    // whole store.
    if (rc != SQLITE_DONE) return failure();
    return ReadResult::Ok;
}

// Expects the database to be closed. The outcome is left in movedAside_: the new name, or empty
// when the rename failed.
void SettingsStore::moveAside(const std::string& problem) {
    const auto now = wallClock_ ? wallClock_() : std::chrono::system_clock::now();
    const std::string base = filePath().string() + ".corrupt-" + stamp(now);
    std::error_code ec;
    std::string target = base;
    // A taken name gets -1, then -2 and so on, so an earlier file moved in the same second is not
    // overwritten.
    for (int n = 1; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(filePath(), target, ec);
    if (ec) {
        movedAside_.clear();
        Log::error("settings store: " + filePath().string() + " is unusable (" + problem + ") and could not be moved to " +
                   target + " (" + ec.message() + ")");
        return;
    }
    // A journal belongs to the file it was written for.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const fs::path side = filePath().string() + suffix;
        if (fs::exists(side, ec)) fs::rename(side, target + suffix, ec);
    }
    movedAside_ = target;
    Log::error("settings store: " + filePath().string() + " is unusable (" + problem + "); moved it to " + target +
               " and started a fresh store");
}

void SettingsStore::misread(const std::string& key, const std::string& what) const {
    // One log line per key until keepAside() or a reset forgets it, however often the game asks.
    // The entry also tells beforeOverwrite() to keep the value.
    if (!misread_.insert(key).second) return;
    Log::error("settings store: \"" + key + "\" holds " + what +
               "; it reads as absent, and its value is kept aside before anything replaces it");
}

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const long long* v = std::get_if<long long>(&it->second);
    if (!v) {
        misread(key, "a string where an int is expected");
        return defaultValue;
    }
    // setInt() takes an int, so a larger number comes from the file. 3000000000 gives the default
    // rather than wrapping to a negative number.
    if (*v < INT_MIN || *v > INT_MAX) {
        misread(key, std::to_string(*v) + ", beyond a 32-bit int");
        return defaultValue;
    }
    return int(*v);
}

std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    if (!v) misread(key, "an int where a string is expected");
    return v ? *v : defaultValue;
}

// The value under the key itself is copied, not removed; the caller replaces or erases it. For a
// hidden row the copy becomes the only one in memory.
std::string SettingsStore::keepAside(const std::string& key) {
    std::string text;
    if (auto h = hidden_.find(key); h != hidden_.end()) {
        text = h->second;
    } else if (auto it = values_.find(key); it != values_.end()) {
        const long long* i = std::get_if<long long>(&it->second);
        text = i ? std::to_string(*i) : std::get<std::string>(it->second);
    } else {
        return "";
    }
    std::string aside = key + ".corrupt";
    // Hidden names count as taken too, or the copy would replace another unreadable row.
    for (int n = 2; values_.count(aside) || hidden_.count(aside); ++n) aside = key + ".corrupt-" + std::to_string(n);
    values_[aside] = text;
    // Marked dirty, so the copy is saved in the same transaction as the write that replaces the
    // original.
    dirty_.insert(aside);
    hidden_.erase(key);
    misread_.erase(key);
    return aside;
}

void SettingsStore::beforeOverwrite(const std::string& key) {
    // Acts only on a row hidden at load or a key whose typed read failed. A string that setInt()
    // replaces without such a read leaves no copy.
    if (!misread_.count(key) && !hidden_.count(key)) return;
    const std::string aside = keepAside(key);
    Log::error("settings store: kept the unreadable value of \"" + key + "\" under \"" + aside + "\"");
}

void SettingsStore::setInt(const std::string& key, int value) {
    // Has to run before the assignment, while the old value is still there to copy.
    beforeOverwrite(key);
    values_[key] = (long long)value;
    dirty_.insert(key);
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
    beforeOverwrite(key);
    values_[key] = value;
    dirty_.insert(key);
}

// True even when the value has the other type and a typed read gives the default; false for a
// hidden row.
bool SettingsStore::hasKey(const std::string& key) const { return values_.count(key) > 0; }

void SettingsStore::deleteKey(const std::string& key) {
    beforeOverwrite(key);
    values_.erase(key);
    // Recorded even though the value is gone: flush() deletes the row of a dirty key it cannot
    // find in values_.
    dirty_.insert(key);
}

// Unreadable values go too, with no copy kept. Earlier dirty keys are dropped because the
// table-wide delete covers them; later writes are saved after it.
void SettingsStore::deleteAll() {
    values_.clear();
    hidden_.clear();
    misread_.clear();
    dirty_.clear();
    clearAll_ = true;
}

// True also when there is nothing to write or no folder is open, so it does not prove that data
// reached a disk; canSave() tells that.
bool SettingsStore::flush() {
    // Kept until the file is free: it is read first, then these go on top.
    if (waiting_) return false;
    if (!whyNotSaving_.empty()) {
        // Said once when saving stopped; the values live on in memory.
        dirty_.clear();
        clearAll_ = false;
        return false;
    }
    if (!db_) {
        if (hasPendingWrites() && !warnedMemoryOnly_) {
            warnedMemoryOnly_ = true;
            Log::warning("settings store: no data folder is open; settings are kept in memory only");
        }
        dirty_.clear();
        clearAll_ = false;
        return true;
    }
    if (!hasPendingWrites()) return true;
    std::string problem;
    auto fail = [&] {
        // The message is taken before the rollback, which would replace it. dirty_ and clearAll_
        // are left alone, so the next flush repeats the whole save.
        if (problem.empty()) problem = sqlite3_errmsg(db_);
        exec("ROLLBACK");
        // A full disk or a lock held for long: what was saved before stays as it was.
        if (!flushFailing_)
            Log::error("settings store: cannot save to " + filePath().string() + " (" + problem +
                       "); playing on: the changes are kept in memory and saved by the next save that succeeds");
        flushFailing_ = true;
        return false;
    };
    // Takes the write lock at once, so a wait for another program happens here, before any row is
    // changed.
    if (!exec("BEGIN IMMEDIATE", &problem)) return fail();
    if (clearAll_ && !exec("DELETE FROM prefs", &problem)) return fail();
    Statement put, del;
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, ?, ?)", -1, &put.s, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?", -1, &del.s, nullptr) != SQLITE_OK)
        return fail();
    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        sqlite3_stmt* s = it == values_.end() ? del.s : put.s;
        // A statement must be reset before it is bound and run again. Old bindings survive a
        // reset, but each parameter is bound anew for every key.
        sqlite3_reset(s);
        // TRANSIENT makes SQLite take its own copy of the text; the type literals below live for
        // the whole run and can be STATIC.
        sqlite3_bind_text(s, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
        if (it != values_.end()) {
            if (const long long* v = std::get_if<long long>(&it->second)) {
                sqlite3_bind_text(s, 2, "int", -1, SQLITE_STATIC);
                sqlite3_bind_int64(s, 3, *v);
            } else {
                const std::string& text = std::get<std::string>(it->second);
                sqlite3_bind_text(s, 2, "string", -1, SQLITE_STATIC);
                sqlite3_bind_text(s, 3, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        if (sqlite3_step(s) != SQLITE_DONE) return fail();
    }
    if (!exec("COMMIT", &problem)) return fail();
    if (flushFailing_) Log::info("settings store: saved to " + filePath().string() + " again");
    flushFailing_ = false;
    // Cleared only after the commit, and before onFlushed, so the callback sees no pending writes.
    dirty_.clear();
    clearAll_ = false;
    if (onFlushed) onFlushed();
    return true;
}

std::vector<std::string> SettingsStore::keys() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : values_) out.push_back(k);
    return out;
}

Json SettingsStore::dump() const {
    Json out = Json::object();
    // The keys are unique already: appended, without the ordered object's look-up of
    // every key before it (100,000 keys took 15 s that way).
    auto& members = out.get_ref<Json::object_t&>();
    members.reserve(values_.size());
    for (const auto& [k, v] : values_) {
        // Goes to the vector underneath, since the ordered object's own insert does the look-up.
        // Members come out sorted by key, as the map holds them, with ints as numbers and strings
        // as strings.
        if (const long long* i = std::get_if<long long>(&v)) members.Container::emplace_back(k, *i);
        else members.Container::emplace_back(k, std::get<std::string>(v));
    }
    return out;
}

}  // namespace engine
