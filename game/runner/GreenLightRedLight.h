#pragma once
// The green-light, red-light round: the level timer, the light cycle with the doll's
// song and the two lamps, the mines and saws of the round, and the level's outcome.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/core/time/Sequence.h"
#include "game/camera/LevelStarter.h"
#include "game/core/GameState.h"
#include "game/level/HudLevel.h"
#include "game/sound/SceneMusic.h"

namespace engine {
class AudioSource;
namespace ui {
class Image;
}
}  // namespace engine
class Gun;
class Player;
class Doll;

class GreenLightRedLight : public engine::Component, public HudLevel, public LevelStarter, public SceneMusic {
public:
    // The doll's song at pitch 1; every blink timing is a fraction of it.
    static constexpr float kSongLength = 6.008f;

    float timeLeft = 0;
    static engine::Ref<GreenLightRedLight> Instance;
    bool isGreenLight = true;
    std::vector<engine::Ref<Gun>> listGun;
    float durationBlink = 0;
    std::vector<engine::Ref<Player>> listPlayers;
    engine::AudioClipRef clipWin;
    engine::AudioClipRef clipLose;
    engine::Ref<engine::AudioSource> audioSource;
    float timeGreenMax = 7;
    float timeGreenMin = 4.5f;
    float timeRedMax = 4;
    float timeRedMin = 2;
    float numMine = 0;
    std::vector<engine::Ref<engine::Object>> poolMine;
    std::vector<engine::Ref<engine::Object>> poolSaw;
    float currentTime = 0;
    float timeStart = 0;
    float maxTime = 60;
    engine::Ref<Doll> doll;
    engine::Ref<engine::ui::Image> greenLight;
    engine::Ref<engine::ui::Image> redLight;

    template <class F>
    void fields(F& f) {
        f("timeLeft", timeLeft);
        f("isGreenLight", isGreenLight);
        f("listGun", listGun);
        f("durationBlink", durationBlink);
        f("listPlayers", listPlayers);
        f("clipWin", clipWin);
        f("clipLose", clipLose);
        f("audioSource", audioSource);
        f("timeGreenMax", timeGreenMax);
        f("timeGreenMin", timeGreenMin);
        f("timeRedMax", timeRedMax);
        f("timeRedMin", timeRedMin);
        f("numMine", numMine);
        f("poolMine", poolMine);
        f("poolSaw", poolSaw);
        f("currentTime", currentTime);
        f("timeStart", timeStart);
        f("maxTime", maxTime);
        f("doll", doll);
        f("greenLight", greenLight);
        f("redLight", redLight);
    }

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // Also the end of the camera's transition into its playing mode.
    void StartLevel() override;
    // The HUD's header stays as the scene has it; play swings the camera into its
    // playing mode, whose end starts the level.
    Header hudHeader() const override { return Header::Unchanged; }
    bool opensOnACrowd() const override { return true; }
    // The heartbeat between the doll's songs, which are the level's music.
    Loop musicLoop() const override { return Loop::Tension; }
    bool hasOwnSong() const override { return true; }
    bool ownSongPlaying() const override;
    void OnPlayPressed() override;
    engine::Sequence BlinkLight();
    void ChangeLight();
    void FireAll();
    void StopAllSoundRunning();
    void Revive();
    virtual void Win();
    virtual void Lose();
    void InitMine();
    void InitSaw();

    // The play state: the game manager's, or, in a level started without one (a scene
    // opened on its own), the level's own.
    static GameState PlayState();
    static void SetPlayState(GameState state);
    static bool Running() { return PlayState() == GameState::Running; }

    // Seconds from a win or a loss to the results scene.
    static constexpr float kResultDelay = 4;

private:
    GameState ownState_ = GameState::Start;
};
