#pragma once
// The two outside pages the game opens in the system browser: the app's store page and
// the privacy policy, both deployment settings. Nothing else is ever opened.
namespace engine {
class World;
}

namespace OutsidePage {
void OpenStorePage(engine::World& world);
void OpenPrivacyPage(engine::World& world);
}  // namespace OutsidePage
