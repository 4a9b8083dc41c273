/*
 * Runs a heist level from set-up to its one outcome. start picks the round's Condition and fills
 * the display slots; MissionDone then strikes reported items off that Condition, and CheckWinLose
 * wins once no entry is left. A run level is decided by the overload that takes the hand, which
 * compares its depth with the goal. Win and Lose share decided_, so the first of them to run
 * settles the level.
 */
#include "game/heist/LevelManager.h"

#include <cstdlib>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/LoseCause.h"
#include "game/heist/LevelHand.h"
#include "game/level/GUIManager.h"
#include "game/level/RoundVariant.h"
#include "game/level/LevelOutcome.h"
#include "game/services/AdManager.h"
#include "game/sound/SoundBoard.h"
#include "game/sound/Sounds.h"
#include "game/moments/Moments.h"
#include "game/moments/SlotFly.h"

engine::Ref<LevelManager> LevelManager::Instance;

REGISTER_COMPONENT(LevelManager) {
    t.method("StartLevel", &LevelManager::StartLevel);
    t.method("Win", &LevelManager::Win);
    t.method("Lose", &LevelManager::Lose);
    t.method("CheckWinLose", static_cast<void (LevelManager::*)()>(&LevelManager::CheckWinLose));
}

namespace {
constexpr const char* kCaughtLine = "AAAAAAAAAAAAA";
}

int LevelManager::VariantIndex(int round, int maxLoop) { return roundVariant(round, maxLoop); }

void LevelManager::awake() {
    if (Instance) {
        destroy(object());
        return;
    }
    Instance = this;
}

void LevelManager::start() {
    // A duplicate rejected by awake must not set the level up a second time.
    if (Instance.get() != this) return;
    isCatched = false;
    const int round = GameManager::Instance ? GameManager::Instance->currentRound : 0;
    const int k = VariantIndex(round, maxLoop);
    // Scene data must keep k inside the lists; a level that does not still plays.
    if (!listCondition.empty()) {
        // This points into listCondition, so that vector must not be resized afterwards. With
        // three variants k may be 0 to 2; a k of 3 is logged and leaves currentCondition null, and
        // MissionDone then ignores its reports.
        if (k >= 0 && size_t(k) < listCondition.size()) currentCondition = &listCondition[size_t(k)];
        else engine::Log::error(object().name + ": LevelManager has no mission variant " + std::to_string(k) + " (" +
                                std::to_string(listCondition.size()) + " variants)");
    }
    if (!listEnviroment.empty()) {
        if (k >= 0 && size_t(k) < listEnviroment.size() && listEnviroment[size_t(k)]) listEnviroment[size_t(k)]->setActive(true);
        else engine::Log::error(object().name + ": LevelManager has no environment variant " + std::to_string(k));
    }
    if (currentCondition && GUIManager::Instance && GUIManager::Instance->titleGame)
        GUIManager::Instance->titleGame->setText(currentCondition->nameCondition);
    // The lookup replaces whatever door the scene data had set, even with nothing when no such
    // object is found.
    engine::Object* found = world().find("Door");
    door = found ? engine::Ref<engine::Object>(found) : engine::Ref<engine::Object>();
    FillDisplaySlots();
    if (AdManager::Instance) AdManager::Instance->ShowBanner();
}

void LevelManager::FillDisplaySlots() {
    if (listItemUIState.empty() || !currentCondition) return;
    const auto& entries = currentCondition->listTargetItem;
    if (entries.size() > listItemUIState.size())
        engine::Log::error(object().name + ": LevelManager has " + std::to_string(entries.size()) +
                           " target entries but only " + std::to_string(listItemUIState.size()) + " display slots");
    // Slot i shows entry i. With five entries and three slots the last two entries are not shown
    // but still have to be met.
    for (size_t i = 0; i < entries.size() && i < listItemUIState.size(); ++i) {
        ItemUIState* slot = listItemUIState[i].get();
        if (!slot) continue;
        slot->Init(entries[i].nameItem, entries[i].numNeed);
        slot->object().setActive(true);
    }
}

void LevelManager::StartLevel() {
    GameManager* gm = GameManager::Instance.get();
    // The scene's one hand starts the play; a level without one starts on its own.
    LevelHand* hand = gm ? world().findComponent<LevelHand>() : nullptr;
    // With a hand present, the running state is left to its StartGame; it is set here only when
    // there is none.
    if (hand) hand->StartGame();
    else if (gm) gm->gameState = GameState::Running;
    if (!listItemUIState.empty() && listItemUIState[0]) {
        // The panel to show is two levels above the first slot, so the slots' nesting in the scene
        // matters.
        engine::Object* panel = listItemUIState[0]->object().parent();
        if (panel) panel = panel->parent();
        if (panel) panel->setActive(true);
    }
}

// Matches the item to an entry by nameItem alone, so an item missing from listItem still lowers
// numNeed. An item whose name no open entry carries changes nothing.
void LevelManager::MissionDone(MissionItem& item) {
    if (!currentCondition) return;
    auto& entries = currentCondition->listTargetItem;
    size_t j = 0;
    while (j < entries.size() && entries[j].nameItem != item.nameItem) ++j;
    if (j == entries.size()) return;
    MissionItemData& entry = entries[j];
    for (auto it = entry.listItem.begin(); it != entry.listItem.end(); ++it)
        if (it->get() == &item) {
            entry.listItem.erase(it);
            // Erasing invalidates the iterator, so the loop has to stop here.
            break;
        }
    entry.numNeed -= 1;
    lastReported_ = item.object().position();
    // An entry needing 2 of three listed items leaves at the second report, with one item still in
    // its list.
    const bool leaves = entry.listItem.empty() || entry.numNeed <= 0;
    if (!listItemUIState.empty()) {
        if (j < listItemUIState.size()) {
            if (ItemUIState* slot = listItemUIState[j].get()) {
                SlotFly::Start(world(), item.object().position(), slot->object(),
                               slot->icon ? slot->icon->sprite : engine::ui::Sprite{});
                slot->SetDone(entry.numNeed);
            }
            // The slot goes together with its entry, so index j keeps meaning the same target in
            // both lists. This comes after SlotFly and SetDone, which still need the slot.
            if (leaves) listItemUIState.erase(listItemUIState.begin() + long(j));
        }
    }
    if (leaves) entries.erase(entries.begin() + long(j));
    CheckWinLose();
}

void LevelManager::CheckWinLose() {
    // In a run level, reported targets decide nothing; the hand's overload handles both the catch
    // and the goal.
    if (decided_ || typeGame == TypeGame::Run) return;
    if (isCatched) {
        engine::Log::debug(kCaughtLine);
        Lose();
    } else if (currentCondition && currentCondition->listTargetItem.empty()) {
        Win();
    }
}

void LevelManager::CheckWinLose(LevelHand& hand) {
    if (decided_) return;
    // Tested before the goal, so a hand that is caught as it crosses the line loses. It also
    // applies outside run levels.
    if (isCatched) {
        engine::Log::debug(kCaughtLine);
        Lose();
        return;
    }
    if (typeGame != TypeGame::Run) return;
    if (hand.courseDepth() >= pointToGoal) {
        // Win reads this position for its flourish, so it is set first.
        lastReported_ = hand.ahead(2.0f);
        hand.RunToDoor();
        OpenDoor();
        Win();
    }
}

void LevelManager::OpenDoor() {
    engine::Animator* animator = door ? door->getComponent<engine::Animator>() : nullptr;
    // A missing door is only logged; the caller goes on to win the level.
    if (!animator) {
        engine::Log::error(object().name + ": a run level needs an object named \"Door\" with an animation controller");
        return;
    }
    animator->setTrigger("Open");
    SoundBoard::Play(Sounds::kDoor);
}

void LevelManager::Win() {
    if (decided_) return;
    // Set before anything else happens, so a further Win or Lose, even one set off by the calls
    // below, returns at once.
    decided_ = true;
    GameManager* gm = GameManager::Instance.get();
    if (GUIManager::Instance) GUIManager::Instance->HideIngamePanel();
    if (!gm) {
        engine::Log::error("LevelManager.Win: there is no GameManager");
        return;
    }
    gm->gameState = GameState::GameOver;
    // Half a unit above the last report; with no report yet, the default (0, 1, 8) gives (0, 1.5,
    // 8).
    Moments::Play(world(), Moment::LastTake, lastReported_ + engine::Vec3(0, 0.5f, 0));
    LevelOutcome::Win(world(), kResultDelay);
}

void LevelManager::Lose() {
    if (decided_) return;
    decided_ = true;
    engine::Log::debug(kCaughtLine);
    // The cause is noted before the GameManager check, so it is recorded even when no results
    // follow.
    NoteLoss(LoseCause::Caught);
    GameManager* gm = GameManager::Instance.get();
    if (GUIManager::Instance) GUIManager::Instance->HideIngamePanel();
    if (!gm) {
        engine::Log::error("LevelManager.Lose: there is no GameManager");
        return;
    }
    gm->gameState = GameState::GameOver;
    LevelOutcome::Lose(world(), kResultDelay);
}
