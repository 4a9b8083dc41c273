/*
 * Hands an accepted web address to the desktop's opener as a child process and reaps it later
 * without blocking the frame. open() records the request first, so it is kept even when nothing is
 * spawned; a started pid waits in running_ until endFrame() sees it end.
 */
#include "engine/services/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/services/EventsLog.h"

extern char** environ;

namespace engine {

bool Browser::canSpawn() const {
    const Renderer* r = world_.findSystem<Renderer>();
    const Display* d = r ? r->display() : nullptr;
    return d && d->isOpen() && !d->headless();
}

bool Browser::open(const std::string& url) {
    if (!accept(url)) return false;
    if (!canSpawn()) return true;
    char opener[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {opener, arg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::warning("browser: could not start xdg-open");
        return false;
    }
    running_.push_back(pid);
    return true;
}

void Browser::endFrame() {
    // With WNOHANG, 0 means the child still runs, so that pid stays; a finished child or an error
    // (-1) drops it.
    std::erase_if(running_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace engine
