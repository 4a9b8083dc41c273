#pragma once
// Another program's connection that holds a store locked (as the sqlite3 shell does
// inside BEGIN EXCLUSIVE) until it lets go, now or after a while.
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace testsupport {

class ForeignLock {
public:
    explicit ForeignLock(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db_);
        locked_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ForeignLock() {
        if (releaser_.joinable()) releaser_.join();
        release();
        sqlite3_close(db_);
    }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;
    bool locked() const { return locked_; }
    void release() {
        if (locked_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        locked_ = false;
    }
    void releaseAfter(std::chrono::milliseconds wait) {
        releaser_ = std::thread([this, wait] {
            std::this_thread::sleep_for(wait);
            release();
        });
    }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
    std::thread releaser_;
};

}  // namespace testsupport
