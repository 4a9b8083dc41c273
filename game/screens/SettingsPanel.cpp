/*
 * Keeps one panel reachable through a static reference and shows or hides its root object. A
 * second panel destroys its own object in awake and does not take the reference.
 */
#include "game/screens/SettingsPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"

engine::Ref<SettingsPanel> SettingsPanel::Instance;

REGISTER_COMPONENT(SettingsPanel) {
    t.method("Show", &SettingsPanel::Show);
    t.method("Hide", &SettingsPanel::Hide);
}

void SettingsPanel::awake() {
    if (Instance) {
        destroy(object());
        return;
    }
    Instance = this;
}

void SettingsPanel::onDestroy() {
    // A duplicate destroyed in awake must not clear the surviving panel's reference, hence the
    // comparison.
    if (Instance.get() == this) Instance.reset();
}

void SettingsPanel::Show() {
    // A developer switch: set "Debug" to 1 with the sqlite3 shell to get the pickers.
    if (debugPanel) debugPanel->setActive(world().system<engine::SettingsStore>().getInt("Debug", 0) > 0);
    if (root) root->setActive(true);
}

void SettingsPanel::Hide() {
    if (root) root->setActive(false);
}
