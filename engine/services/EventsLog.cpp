/*
 * Stamps each event with game time and sends it two ways: to an optional file as one flushed JSON
 * line, and to a bounded queue in memory that find() searches. Memory is filled whether or not a
 * file is open, so a failed write costs only the file copy.
 */
#include "engine/services/EventsLog.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

EventsLog::EventsLog(World& world) : world_(world) {}

EventsLog::~EventsLog() { close(); }

bool EventsLog::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    path_ = path;
    writeFailure_.clear();
    return true;
}

void EventsLog::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void EventsLog::write(const std::string& client, const std::string& event, const Json& params) {
    Json line = Json::object();
    // Millisecond resolution keeps the lines short and identical between runs.
    line["t"] = std::round(world_.clock.time * 1000.0) / 1000.0;
    line["client"] = client;
    line["event"] = event;
    line["params"] = params.is_object() ? params : Json::object();
    if (file_) {
        const std::string text = line.dump() + "\n";
        const long before = std::ftell(file_);
        // Flushed per line: a run that dies still leaves what it sent.
        if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
            // errno is read before fclose() can change it. The file is closed before the cut
            // because closing may still push out buffered bytes; with before at 150, the file goes
            // back to its first 150 bytes.
            writeFailure_ = std::strerror(errno);
            std::fclose(file_);
            // The null handle sends later events to memory alone, so the error is logged once per
            // opened file.
            file_ = nullptr;
            // No half line for a reader to trip over.
            if (before < 0 || ::truncate(path_.c_str(), before) != 0) writeFailure_ += "; its last line may be cut short";
            Log::error("events: cannot write " + path_ + " (" + writeFailure_ + "); the events from " +
                       line["t"].dump() + " s on are not kept");
        }
    }
    entries_.push_back(std::move(line));
    if (entries_.size() > kKeptInMemory) entries_.pop_front();
}

std::vector<Json> EventsLog::find(const std::string& client, const std::string& event) const {
    std::vector<Json> out;
    for (const Json& e : entries_)
        if (e["client"] == client && e["event"] == event) out.push_back(e);
    return out;
}

}  // namespace engine
