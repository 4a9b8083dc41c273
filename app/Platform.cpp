#include "app/Platform.h"

#include "engine/core/World.h"

namespace app {

Platform::Platform(engine::World& world, const Options& options, const std::filesystem::path&)
    : world_(world), options_(options) {}

Platform::~Platform() = default;

void Platform::beforeFrame(bool) {}
void Platform::afterFrame() {}
bool Platform::screenshot(const std::string&) { return false; }
void Platform::finish() {}

}  // namespace app
