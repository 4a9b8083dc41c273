#include "engine/store/SettingsStore.h"

#include <sqlite3.h>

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
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

bool parseInteger(const char* text, long long& out) {
    if (!text || !*text) return false;
    const char* end = text + std::char_traits<char>::length(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end;
}

std::string stamp(std::chrono::system_clock::time_point t) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

SettingsStore::SettingsStore(World& world) {
    world.addStateSection("prefs", [this] { return dump(); });
}

SettingsStore::SettingsStore(World& world, const fs::path& dataDir, WallClock wallClock)
    : SettingsStore(world) {
    wallClock_ = std::move(wallClock);
    open(dataDir);
}

SettingsStore::~SettingsStore() { close(); }

void SettingsStore::close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void SettingsStore::resetMemory() {
    values_.clear();
    dirty_.clear();
    clearAll_ = false;
}

bool SettingsStore::open(const fs::path& dataDir) {
    close();
    resetMemory();
    dir_ = dataDir;
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        Log::error("settings store: cannot create the data folder " + dir_.string() + " (" + ec.message() +
                   "); settings are kept in memory only");
        return false;
    }
    if (openFile()) return true;
    Log::error("settings store: cannot start a store in " + dir_.string() + "; settings are kept in memory only");
    return false;
}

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
    if (rc != SQLITE_OK && problem) *problem = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    return rc == SQLITE_OK;
}

bool SettingsStore::openFile() {
    // A second try after an unusable file was moved aside.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string problem;
        const int rc = sqlite3_open_v2(filePath().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            close();
        } else {
            sqlite3_busy_timeout(db_, 2000);
            if (readAll(problem)) {
                if (sqlite3_db_readonly(db_, "main") == 1)
                    Log::error("settings store: " + filePath().string() + " is read-only; changes will not be saved");
                return true;
            }
            close();
            values_.clear();
        }
        std::error_code ec;
        if (attempt > 0 || !fs::exists(filePath(), ec)) {
            Log::error("settings store: " + filePath().string() + ": " + problem);
            return false;
        }
        moveAside(problem);
        if (movedAside_.empty()) return false;
    }
    return false;
}

bool SettingsStore::readAll(std::string& problem) {
    {
        Statement check;
        if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check.s, nullptr) != SQLITE_OK) {
            problem = sqlite3_errmsg(db_);
            return false;
        }
        const int rc = sqlite3_step(check.s);
        const char* verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0)) : nullptr;
        if (!verdict || std::string(verdict) != "ok") {
            problem = verdict ? std::string("integrity check: ") + verdict : sqlite3_errmsg(db_);
            return false;
        }
    }
    if (!exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)", &problem))
        return false;
    Statement rows;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &rows.s, nullptr) != SQLITE_OK) {
        problem = std::string("the prefs table is not key, type, value: ") + sqlite3_errmsg(db_);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(rows.s)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(rows.s, 0));
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(rows.s, 1));
        if (!k) continue;
        const std::string key = k, type = t ? t : "";
        if (type == "int") {
            long long v = 0;
            if (sqlite3_column_type(rows.s, 2) == SQLITE_INTEGER) {
                v = sqlite3_column_int64(rows.s, 2);
            } else if (!parseInteger(reinterpret_cast<const char*>(sqlite3_column_text(rows.s, 2)), v)) {
                Log::error("settings store: " + filePath().string() + ": key \"" + key +
                           "\" has type 'int' but its value is not an integer; the row is left as it is and ignored");
                continue;
            }
            values_[key] = v;
        } else if (type == "string") {
            const unsigned char* text = sqlite3_column_text(rows.s, 2);
            const int n = sqlite3_column_bytes(rows.s, 2);
            values_[key] = std::string(reinterpret_cast<const char*>(text ? text : reinterpret_cast<const unsigned char*>("")), size_t(n));
        } else {
            Log::error("settings store: " + filePath().string() + ": key \"" + key + "\" has type '" + type +
                       "' (expected 'int' or 'string'); the row is left as it is and ignored");
        }
    }
    if (rc != SQLITE_DONE) {
        problem = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

void SettingsStore::moveAside(const std::string& problem) {
    const auto now = wallClock_ ? wallClock_() : std::chrono::system_clock::now();
    const std::string base = filePath().string() + ".corrupt-" + stamp(now);
    std::error_code ec;
    std::string target = base;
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

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const long long* v = std::get_if<long long>(&it->second);
    if (!v) return defaultValue;
    if (*v < INT_MIN || *v > INT_MAX) {
        Log::error("settings store: key \"" + key + "\" holds " + std::to_string(*v) + ", beyond a 32-bit int");
        return defaultValue;
    }
    return int(*v);
}

std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

void SettingsStore::setInt(const std::string& key, int value) {
    values_[key] = (long long)value;
    dirty_.insert(key);
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
    dirty_.insert(key);
}

bool SettingsStore::hasKey(const std::string& key) const { return values_.count(key) > 0; }

void SettingsStore::deleteKey(const std::string& key) {
    values_.erase(key);
    dirty_.insert(key);
}

void SettingsStore::deleteAll() {
    values_.clear();
    dirty_.clear();
    clearAll_ = true;
}

bool SettingsStore::flush() {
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
        if (problem.empty()) problem = sqlite3_errmsg(db_);
        exec("ROLLBACK");
        Log::error("settings store: flush to " + filePath().string() + " failed (" + problem +
                   "); the changes stay in memory");
        return false;
    };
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
        sqlite3_reset(s);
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
    for (const auto& [k, v] : values_) {
        if (const long long* i = std::get_if<long long>(&v)) out[k] = *i;
        else out[k] = std::get<std::string>(v);
    }
    return out;
}

}  // namespace engine
