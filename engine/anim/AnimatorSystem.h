#pragma once
// Advances every enabled animator once a frame, after the every-frame hooks, and keeps
// the controllers read from the content.
#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"

namespace engine {

class World;
class Animator;

class AnimatorSystem : public System {
public:
    explicit AnimatorSystem(World& world) : world_(world) {}

    void afterUpdate() override;

    // A controller file of the content, read once. Throws ContentError.
    AnimatorControllerRef controller(const std::string& contentPath);

    void add(Animator& a);
    void remove(Animator& a);

private:
    World& world_;
    std::vector<Ref<Animator>> animators_;
    std::map<std::string, AnimatorControllerRef> controllers_;
};

}  // namespace engine
