#pragma once
// The system browser, for the store and privacy pages. Every request goes to the events
// log (client "browser", event "open"); only a game in a real window hands the address to
// the desktop's opener (xdg-open, started directly with the address as its one
// argument, no shell). Headless and in tests nothing is started.
#include <string>
#include <vector>

#include "engine/core/System.h"

namespace engine {

class World;

class Browser : public System {
public:
    explicit Browser(World& world) : world_(world) {}

    // Opens an http(s) address; false when it is not one (logged) or the opener could
    // not be started. The desktop does not report whether a browser opened.
    bool open(const std::string& url);

    // Every address asked for, in order (tests).
    const std::vector<std::string>& requested() const { return requested_; }
    // Whether open() starts the opener: a window on a desktop, not headless.
    bool canSpawn() const;

    static bool isWebAddress(const std::string& url);

    // Collects openers that have finished, so none is left as a zombie.
    void endFrame() override;

private:
    // Checks, records and logs a request; false (logged) when it is not a web address.
    bool accept(const std::string& url);

    World& world_;
    std::vector<std::string> requested_;
    std::vector<int> running_;
};

}  // namespace engine
