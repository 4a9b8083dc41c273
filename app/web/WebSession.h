#pragma once
// The game in a browser page: set up once from the page's arguments, then one frame per
// animation frame of the browser. The page reaches it through the functions of
// PageHooks.cpp (state for tests, flush when the page is hidden).
#include <memory>
#include <string>

#include "app/Options.h"

namespace engine {
class World;
}

namespace app {

class Platform;

class WebSession {
public:
    explicit WebSession(Options options);
    ~WebSession();
    WebSession(const WebSession&) = delete;
    WebSession& operator=(const WebSession&) = delete;

    // Advances one frame; false once a stop condition (--run-for, --until-scene) is met:
    // the game then stays on its last frame.
    bool frame();
    // Scene, time, the game manager's fields and the store, as the state dump gives them;
    // with `objects` every object too.
    std::string state(bool objects) const;
    // Centre of the named UI object's rectangle in screen pixels (y up), as JSON [x, y];
    // null when there is no such object.
    std::string centreOf(const std::string& name) const;
    // Commits pending settings now (the page is being hidden or closed).
    void flush();
    bool stopped() const { return stopped_; }
    // Another tab of the page holds the store: this one plays on without saving.
    void stopSaving(const std::string& why);
    // While paused (the phone held sideways) game time stands still.
    void setPaused(bool paused) { paused_ = paused; }
    // The browser's back button: closes the top panel, as Esc does; false when the page
    // may be left, which only the level screen allows.
    bool back();

private:
    Options options_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<Platform> platform_;
    double lastWall_ = 0;
    bool stopAfterFrame_ = false;
    bool stopped_ = false;
    bool firstFrameShown_ = false;
    bool paused_ = false;
    // A ?scene= link: the boot sequence runs first, then this scene replaces its level.
    std::string sceneAfterBoot_;
};

}  // namespace app
