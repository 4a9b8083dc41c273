#pragma once
// Fixed names and numbers of the game: settings keys, animation names, tuning values.
// The four advertisement settings are deployment settings: they are empty until the ad
// manager fills them from the deployment settings file (ApplyDeploymentSettings), so
// no identifier is ever compiled in.
#include <string>

namespace engine {
class DeploymentSettings;
}

struct Constant {
    static constexpr int NUM_TO_SHOW_RATE = 5;
    static constexpr int MAX_LEVEL = 60;
    static constexpr int MAX_ROUND = 10;
    static constexpr float HEIGHT_DRAG_OBJECT = 2.0f;
    static constexpr float HEIGHT_DRAG_OBJECT_MAX = 2.0f;
    static constexpr float TIME_CHECK_TARGET_NAV_PATH = 0.2f;
    static constexpr int LEVEL_BONUS_MONEY = 200;
    static constexpr float DELAY_BLINK_GLASS = 0.2f;

    static constexpr const char* TAG_FLOOR = "Floor";
    static constexpr const char* TAG_PLAYER = "Player";
    static constexpr const char* TAG_BONE = "Bone";

    static constexpr const char* ANIM_IDLE = "Idle";
    static constexpr const char* ANIM_IDLE_GUN = "IdleGun";
    static constexpr const char* ANIM_WALK = "Walk";
    static constexpr const char* ANIM_RUN = "Run";
    static constexpr const char* ANIM_JUMP_DOWN = "JumpDown";
    static constexpr const char* ANIM_JUMP = "Jump";
    static constexpr const char* ANIM_END_JUMP = "EndJump";
    static constexpr const char* ANIM_GUN_ATTACK = "GunAttack";
    static constexpr const char* ANIM_ATTACK = "Attack";
    static constexpr const char* ANIM_SHIELD = "Shield";
    static constexpr const char* ANIM_VICTORY = "Victory";

    static constexpr int NUM_SHOW_RATE = 4;
    static constexpr int COST_PER_UPDATE = 200;
    static constexpr int EXP_PER_ADS = 800;

    static constexpr const char* KEY_MONEY = "Money";
    static constexpr const char* KEY_KEY = "Key";
    static constexpr const char* KEY_BONUS = "Bonus";
    static constexpr const char* KEY_LEVEL = "Level";
    static constexpr const char* KEY_HAT = "Hat";
    static constexpr const char* KEY_SKIN = "Skin";
    static constexpr const char* KEY_CURRENT_ITEM_BONUS = "CurrentItemBonus";
    static constexpr const char* KEY_CURRENT__TYPE_ITEM_BONUS = "CurrentTypeBonus";
    static constexpr const char* KEY_SAVE_HAT = "ListHats";
    static constexpr const char* KEY_SAVE_SKIN = "ListSkins";
    // Keys the game manager writes that the table above has no name for.
    static constexpr const char* KEY_ROUND = "Round";
    static constexpr const char* KEY_CURRENT_MONEY_LEVEL = "CurrentMoneyLevel";
    static constexpr const char* KEY_MUTE = "Mute";

    static constexpr float TIME_CHECK_REWARD = 1.0f;

    // Deployment settings: ad-unit identifiers (16 hexadecimal digits each) and the
    // mediation key (86 letters, digits, '-' and '_').
    static inline std::string ADMOB_BANNER;
    static inline std::string ADMOB_INTERSTITIAL;
    static inline std::string ADMOB_REWARD;
    static inline std::string MAX_SDK_KEY;

    // Takes the four advertisement settings from the loaded deployment settings.
    static void ApplyDeploymentSettings(const engine::DeploymentSettings& settings);
};
