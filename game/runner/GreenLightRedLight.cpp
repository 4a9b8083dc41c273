/*
 * Runs a level as alternating green and red phases until someone wins, loses or time runs out.
 * StartLevel begins the first green phase; update then watches the phase and calls ChangeLight,
 * which picks the next length, turns the doll and flips the light. BlinkLight runs alongside as a
 * sequence and only paints the lamps, so it must be started with each green phase. Game state is
 * shared through PlayState and SetPlayState, and Win and Lose both close the level by setting it
 * to GameOver.
 */
#include "game/runner/GreenLightRedLight.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/camera/CameraControl.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/core/LoseCause.h"
#include "game/level/GUIManager.h"
#include "game/level/LevelOutcome.h"
#include "game/runner/Doll.h"
#include "game/runner/Gun.h"
#include "game/runner/Player.h"
#include "game/runner/SongCue.h"
#include "game/level/Captions.h"
#include "game/services/AdManager.h"
#include "game/sound/SoundBoard.h"
#include "game/sound/Sounds.h"
#include "game/moments/Moments.h"

engine::Ref<GreenLightRedLight> GreenLightRedLight::Instance;

REGISTER_COMPONENT(GreenLightRedLight) {
    t.method("StartLevel", &GreenLightRedLight::StartLevel);
    t.method("ChangeLight", &GreenLightRedLight::ChangeLight);
    t.method("FireAll", &GreenLightRedLight::FireAll);
    t.method("StopAllSoundRunning", &GreenLightRedLight::StopAllSoundRunning);
    t.method("Revive", &GreenLightRedLight::Revive);
    t.method("Win", &GreenLightRedLight::Win);
    t.method("Lose", &GreenLightRedLight::Lose);
}

namespace {

// The lit colours are the song bar's; each lamp carries its shape as well.
const engine::Vec4 kBlack{0, 0, 0, 1};
const engine::Vec4& kGreen = SongCue::kGo;
const engine::Vec4& kRed = SongCue::kStop;

void paint(const engine::Ref<engine::ui::Image>& lamp, const engine::Vec4& c) {
    if (lamp) lamp->color = c;
}

}  // namespace

GameState GreenLightRedLight::PlayState() {
    // The GameManager's state takes precedence when there is one; ownState_ serves a level running
    // without it, and with neither the answer is Start. SetPlayState picks its target in the same
    // order, so both must change together.
    if (GameManager::Instance) return GameManager::Instance->gameState;
    return Instance ? Instance->ownState_ : GameState::Start;
}

void GreenLightRedLight::SetPlayState(GameState state) {
    if (GameManager::Instance) GameManager::Instance->gameState = state;
    else if (Instance) Instance->ownState_ = state;
}

void GreenLightRedLight::awake() {
    // The first instance stays; a later one destroys its own object and never takes over Instance.
    if (Instance) {
        destroy(object());
        return;
    }
    Instance = this;
}

void GreenLightRedLight::start() {
    const int r = GameManager::Instance ? GameManager::Instance->currentRound : 0;
    SetPlayState(GameState::Start);
    isGreenLight = true;
    // Each round takes half a second off both green limits, up to 2.5 s: round 3 takes 1.5, and
    // from round 5 on the cut stays the same.
    const float lower = std::min(0.5f * float(r), 2.5f);
    timeGreenMin -= lower;
    timeGreenMax -= lower;
    currentTime = world().random.range(timeGreenMin, timeGreenMax);
    // A song of kSongLength played at this pitch lasts currentTime. The match matters because
    // update ends green when the song stops, not by the clock.
    if (audioSource) audioSource->setPitch(kSongLength / currentTime);
    timeLeft = maxTime;
    // Five more mines per round, capped at 50.
    numMine = std::min(numMine + 5.0f * float(r), 50.0f);
    // Odd rounds get mines, even rounds from 2 on get saws, and round 0 gets neither.
    if (r % 2 == 1) InitMine();
    else if (r >= 1) InitSaw();
    if (AdManager::Instance) AdManager::Instance->ShowBanner();
}

void GreenLightRedLight::InitMine() {
    for (int k = 0; float(k) < numMine; ++k) {
        if (poolMine.empty()) {
            engine::Log::warning("GreenLightRedLight: the mine pool ran out after " + std::to_string(k) + " of " +
                                 std::to_string(numMine) + " mines");
            return;
        }
        engine::Ref<engine::Object> mine = poolMine.front();
        if (mine) {
            mine->setActive(true);
            const float x = float(world().random.range(-15, 14));
            const float z = float(world().random.range(20, 49));
            mine->setLocalPosition({x, 0.09f, z});
        }
        // The entry is removed even if its reference is empty, so an empty one uses up a turn of
        // the count and fewer mines are laid.
        poolMine.erase(poolMine.begin());
    }
}

void GreenLightRedLight::InitSaw() {
    for (auto& saw : poolSaw) {
        if (!saw) continue;
        saw->setActive(true);
        const float x = float(world().random.range(-15, 14));
        const float z = float(world().random.range(20, 49));
        saw->setLocalPosition({x, -0.054f, z});
    }
}

void GreenLightRedLight::StartLevel() {
    SetPlayState(GameState::Running);
    // Uses the currentTime that start has drawn, so start must have run before this.
    startSequence(BlinkLight());
    timeStart = float(world().clock.time);
    if (audioSource) audioSource->play();
    isGreenLight = true;
    if (doll && doll->mAnimator) doll->mAnimator->setTrigger("CloseEyes");
    Captions::Say(world(), Captions::kSong);
}

engine::Sequence GreenLightRedLight::BlinkLight() {
    paint(redLight, kBlack);
    paint(greenLight, kGreen);
    // Each step waits for its mark on the phase's own clock: waits chained one after the
    // other would each end on a later frame and light the red lamp late.
    const double begin = world().clock.time;
    // Waits for what is left until a mark measured from `begin`, so a late frame in one step does
    // not push back the next.
    const auto untilMark = [this, begin](double mark) { return engine::wait(float(begin + mark - world().clock.time)); };
    // The marks scale with the phase, keeping the blinks at the same place in the song whatever
    // its pitch.
    const double first = currentTime * 3.2 / kSongLength;
    const double d = currentTime * 0.6 / kSongLength;
    engine::Log::debug(std::to_string(d));
    const double s = d / 2;
    co_await untilMark(first);
    paint(greenLight, kGreen);
    co_await untilMark(first + s);
    paint(greenLight, kBlack);
    co_await untilMark(first + 2 * s);
    paint(greenLight, kGreen);
    co_await untilMark(first + 3 * s);
    paint(greenLight, kBlack);
    co_await untilMark(first + 4 * s);
    paint(greenLight, kGreen);
    // The last green is held for two half-blinks instead of one. Since 6 * s is 3 * d, red lights
    // at currentTime * (3.2 + 1.8) / kSongLength.
    co_await untilMark(first + 6 * s);
    paint(greenLight, kBlack);
    paint(redLight, kRed);
}

void GreenLightRedLight::update() {
    if (!Running()) return;
    timeLeft -= deltaTime();
    if (timeLeft <= 0) {
        timeLeft = 0;
        isGreenLight = false;
        // The cause is noted before Lose, which starts the losing outcome.
        NoteLoss(LoseCause::OutOfTime);
        Lose();
        FireAll();
        return;
    }
    if (isGreenLight) {
        // Green follows the song itself, while the red branch below compares the clock with
        // currentTime.
        if (!audioSource || !audioSource->isPlaying()) ChangeLight();
    } else if (world().clock.time - double(timeStart) >= double(currentTime) - 1e-5) {
        // The tolerance only absorbs the float rounding of the stored start time.
        ChangeLight();
    }
}

void GreenLightRedLight::ChangeLight() {
    // isGreenLight still holds the light that is ending, so this branch begins red and the other
    // begins green; the flip comes after both.
    if (isGreenLight) {
        currentTime = world().random.range(timeRedMin, timeRedMax);
        // Silences the song for red; the green branch sets a new pitch and starts it again.
        if (audioSource) audioSource->stop();
        // Each call adds half a turn and flips the doll's eyes flag, so it has to be called
        // exactly once per change to keep the doll in step with the light.
        if (doll) doll->RotateHead();
        Moments::Play(world(), Moment::RedLight, doll ? doll->object().position() : engine::Vec3(0));
        GameSettings::Of(world()).Vibrate(GameSettings::Feel::RedLight);
        Captions::Say(world(), Captions::kRedLight);
    } else {
        currentTime = world().random.range(timeGreenMin, timeGreenMax);
        if (audioSource) {
            audioSource->setPitch(kSongLength / currentTime);
            audioSource->play();
        }
        if (doll) doll->RotateHead();
        startSequence(BlinkLight());
        Captions::Say(world(), Captions::kSong);
    }
    isGreenLight = !isGreenLight;
    // Restarts the phase clock that update measures red against.
    timeStart = float(world().clock.time);
}

void GreenLightRedLight::FireAll() {
    // A copy: a shot may take a runner off the list.
    const std::vector<engine::Ref<Player>> runners = listPlayers;
    // Runners at or past their own posGoal are spared, as are empty references.
    for (const auto& p : runners)
        if (p && p->object().position().z < p->posGoal) p->GetGun();
}

void GreenLightRedLight::StopAllSoundRunning() {
    for (const auto& p : listPlayers)
        if (p)
            if (auto* sound = p->object().getComponent<engine::AudioSource>()) sound->stop();
}

void GreenLightRedLight::Revive() {
    isGreenLight = true;
    // Must come before the new BlinkLight, or a sequence left from the earlier phase would go on
    // painting the same lamps.
    stopAllSequences();
    timeStart = float(world().clock.time);
    if (audioSource) audioSource->play();
    startSequence(BlinkLight());
    SetPlayState(GameState::Running);
    if (doll) {
        // RotateHead turns from wherever the head points, so the head, the eyes flag and the light
        // are all put back to the green pose together; otherwise later turns would be half a turn
        // off.
        if (doll->head) doll->head->setLocalRotation(engine::euler(0, 0, 0));
        if (doll->mAnimator) doll->mAnimator->setTrigger("CloseEyes");
        doll->isCloseEyes = true;
    }
}

void GreenLightRedLight::OnPlayPressed() {
    if (CameraControl::Instance) CameraControl::Instance->ChangeModeCam(CameraControl::Instance->playingMode, false);
}

bool GreenLightRedLight::ownSongPlaying() const { return audioSource && audioSource->isPlaying(); }

void GreenLightRedLight::Win() {
    // The first result stands: once the state is GameOver, a later Win or Lose returns without
    // effect. The state is set before the rest for the same reason.
    if (PlayState() == GameState::GameOver) return;
    SetPlayState(GameState::GameOver);
    if (GUIManager::Instance) GUIManager::Instance->HideIngamePanel();
    if (CameraControl::Instance && CameraControl::Instance->confetti) CameraControl::Instance->confetti->setActive(true);
    LevelOutcome::Win(world(), kResultDelay);
}

void GreenLightRedLight::Lose() {
    // Several runners or causes can report a loss in one level; this lets one of them start the
    // outcome.
    if (PlayState() == GameState::GameOver) return;
    SetPlayState(GameState::GameOver);
    if (GUIManager::Instance) GUIManager::Instance->HideIngamePanel();
    LevelOutcome::Lose(world(), kResultDelay);
}

void GreenLightRedLight::onDestroy() {
    world().tweens.killAll();
    // A duplicate destroyed by awake must not clear the reference to the instance that stays.
    if (Instance.get() == this) Instance.reset();
}
