#pragma once
// Every event the game sends to an outside client (ads, app-open ads, analytics,
// attribution), one JSON line each:
//   {"t":12.5,"client":"analytics","event":"Level_Win","params":{"Level":"0_2"}}
// `t` is game time. The app opens the file (--events, or events.jsonl in the data
// folder); the latest lines are also kept in memory, for tests, and only the latest:
// a session may last for days. A line the disk will not take ends the file there,
// whole lines only, and is said once.
#include <cstddef>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/System.h"

namespace engine {

class World;

class EventsLog : public System {
public:
    static constexpr const char* kDefaultFileName = "events.jsonl";
    // Lines kept in memory: a few hundred kilobytes at most.
    static constexpr size_t kKeptInMemory = 1000;

    explicit EventsLog(World& world);
    ~EventsLog() override;

    // Starts a fresh file (truncating); false when it cannot be written.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }
    // Why the file stopped taking lines (a full disk); empty while every line got in.
    const std::string& writeFailure() const { return writeFailure_; }

    // `params` is an object of string values.
    void write(const std::string& client, const std::string& event, const Json& params = Json::object());

    // The latest kKeptInMemory entries, oldest first.
    const std::deque<Json>& entries() const { return entries_; }
    // Of those, the entries of one client and event name, in order.
    std::vector<Json> find(const std::string& client, const std::string& event) const;

private:
    World& world_;
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string writeFailure_;
    std::deque<Json> entries_;
};

}  // namespace engine
