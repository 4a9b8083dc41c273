#pragma once
// The scenes a run has started, in order, for the line it ends with.
#include <string>
#include <vector>

namespace app {

class SceneTrail {
public:
    void started(const std::string& name) { names_.push_back(name); }
    // The names joined by spaces.
    std::string text() const;

private:
    std::vector<std::string> names_;
};

}  // namespace app
