/*
 * Stamps each event with game time, writes it out as one JSON line if a file is open, and keeps
 * the same object in memory for find().
 */
#include "engine/services/EventsLog.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine {

EventsLog::EventsLog(World& world) : world_(world) {}

EventsLog::~EventsLog() { close(); }

bool EventsLog::open(const std::string& path) {
    // An earlier file is closed first, so at most one handle is held. If fopen fails, path_ still
    // names the earlier file.
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    path_ = path;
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
        std::fwrite(text.data(), 1, text.size(), file_);
        // Flushed per line: a run that dies still leaves what it sent.
        std::fflush(file_);
    }
    // Stored whether or not a file is open. The move comes last because the text is dumped from
    // line above.
    entries_.push_back(std::move(line));
}

std::vector<Json> EventsLog::find(const std::string& client, const std::string& event) const {
    std::vector<Json> out;
    for (const Json& e : entries_)
        if (e["client"] == client && e["event"] == event) out.push_back(e);
    return out;
}

}  // namespace engine
