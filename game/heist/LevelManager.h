#pragma once
// The mission of a heist level: picks the variant from the round, keeps the bookkeeping
// of the targets the hand brings in, and decides the level: won when every target entry
// is satisfied (or, in a run level, when the hand has reached the goal line), lost when
// the thief is caught.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "game/heist/Condition.h"
#include "game/heist/ItemUIState.h"
#include "game/heist/MissionItem.h"
#include "game/heist/TypeGame.h"
#include "game/level/HudLevel.h"

class LevelHand;

class LevelManager : public engine::Component, public HudLevel {
public:
    static engine::Ref<LevelManager> Instance;

    engine::AudioClipRef clipWin;
    engine::AudioClipRef clipLose;
    engine::Ref<engine::AudioSource> audioSource;
    bool isCatched = false;
    int maxLoop = 0;
    std::vector<engine::Ref<MissionItem>> listAllItem;
    std::vector<Condition> listCondition;
    std::vector<engine::Ref<engine::Object>> listEnviroment;
    std::vector<engine::Ref<ItemUIState>> listItemUIState;
    int numItem = 0;
    bool randomTarget = false;
    TypeGame typeGame = TypeGame::Thief;
    float pointToGoal = 0;
    engine::Ref<engine::Object> door;
    // The chosen variant, an element of listCondition; null when the level has none.
    Condition* currentCondition = nullptr;

    template <class F>
    void fields(F& f) {
        f("clipWin", clipWin);
        f("clipLose", clipLose);
        f("audioSource", audioSource);
        f("isCatched", isCatched);
        f("maxLoop", maxLoop);
        f("listAllItem", listAllItem);
        f("listCondition", listCondition);
        f("listEnviroment", listEnviroment);
        f("listItemUIState", listItemUIState);
        f("numItem", numItem);
        f("randomTarget", randomTarget);
        f("typeGame", typeGame);
        f("pointToGoal", pointToGoal);
        f("door", door);
    }

    void awake() override;
    void start() override;

    virtual void StartLevel();
    virtual void Win();
    virtual void Lose();

    // A thief level lists its targets; the others show the mission's title.
    Header hudHeader() const override { return typeGame == TypeGame::Thief ? Header::Targets : Header::Title; }
    void OnPlayPressed() override { StartLevel(); }

    void MissionDone(MissionItem& item);
    void CheckWinLose();
    void CheckWinLose(LevelHand& hand);

    // The variant a round plays: the round itself, or the round modulo |maxLoop|.
    static int VariantIndex(int round, int maxLoop);

    // Seconds from a win or a loss to the results scene.
    static constexpr float kResultDelay = 2;

    // Won or lost already: a level is decided once, whatever trips it after (the hand's
    // check after an alarm, a second catch), so it reports and changes scene once.
    bool decided() const { return decided_; }

private:
    bool decided_ = false;
    // Where the last target was reported, or the hand reached the goal: the win's
    // flourish plays there.
    engine::Vec3 lastReported_{0, 1, 8};

    void FillDisplaySlots();
    void OpenDoor();
};
