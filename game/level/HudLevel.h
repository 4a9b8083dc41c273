#pragma once
// The level a HUD serves, as the HUD sees it. Heist and runner controllers answer it,
// so the HUD needs neither of them.
class HudLevel {
public:
    // What the top of the HUD shows: nothing chosen by the level, a thief level's
    // target panel, or the level's title.
    enum class Header { Unchanged, Targets, Title };

    virtual ~HudLevel() = default;
    virtual Header hudHeader() const = 0;
    // The level opens on a crowd of runners round the player's own (RunnerPlace).
    virtual bool opensOnACrowd() const { return false; }
    // The play button was pressed.
    virtual void OnPlayPressed() = 0;
};
