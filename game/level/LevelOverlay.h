#pragma once
// A panel opened over a level from outside it, such as the settings panel beneath the
// persistent root: the HUD closes it once the level's outcome is decided, so nothing
// stays open over the results. The panel answers it, so the HUD needs none of the menus.
class LevelOverlay {
public:
    virtual ~LevelOverlay() = default;
    virtual void Hide() = 0;
};
