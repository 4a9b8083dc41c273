#include "game/hand/PlayerControl_2.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameManager.h"
#include "game/heist/LevelManager.h"

using engine::Vec3;

REGISTER_COMPONENT(PlayerControl_2) {
    t.method("OnPointerDown", &PlayerControl_2::OnPointerDown);
    t.method("OnPointerUp", &PlayerControl_2::OnPointerUp);
    t.method("OnRopeImpact", &PlayerControl_2::OnRopeImpact);
    t.method("TakeItem", &PlayerControl_2::TakeItem);
}

namespace {
constexpr int kZ = 2;

// Once the level is decided a late check would win or lose it a second time.
void checkWinLose() {
    if (GameManager::Instance && GameManager::Instance->gameState == GameState::GameOver) return;
    if (LevelManager::Instance) LevelManager::Instance->CheckWinLose();
}
}  // namespace

void PlayerControl_2::start() {
    if (player) originPoint = player->localPosition();
    if (spiderRopeCatchPoint) spiderRopeCatchPoint->onImpact = [this] { OnRopeImpact(); };
}

bool PlayerControl_2::acceptsInput() const {
    const auto gm = GameManager::Instance;
    if (!gm || gm->gameState != GameState::Running) return false;
    if (LevelManager::Instance && LevelManager::Instance->isCatched) return false;
    return true;
}

void PlayerControl_2::faceTowards(const Vec3& point) {
    const Vec3 d = point - object().position();
    if (glm::length(d) > 1e-6f) object().setRotation(engine::lookRotation(d));
}

void PlayerControl_2::collapseAim() {
    if (crossHair) crossHair->setActive(false);
    if (line) {
        line->setPosition(0, Vec3(0));
        line->setPosition(1, Vec3(0));
    }
}

void PlayerControl_2::OnPointerDown() {
    if (isThrowing || !acceptsInput()) return;
    isPressed = true;
    if (crossHair) crossHair->setActive(true);
}

void PlayerControl_2::update() {
    if (!isPressed || !mCamera) return;
    const engine::Vec2 pointer = world().system<engine::Input>().pointerPosition();
    const engine::ScreenRay ray = mCamera->screenPointToRay(pointer);
    auto hit = world().system<engine::PhysicsWorld>().raycast(ray.origin, ray.direction, maxRaycast, layer,
                                                              engine::QueryTriggers::Ignore);
    if (!hit) {
        collapseAim();
        return;
    }
    if (line) {
        line->setPosition(0, object().position());
        line->setPosition(1, hit->point);
    }
    if (crossHair) {
        crossHair->setPosition(hit->point);
        crossHair->setActive(true);
    }
    hitPoint = hit->point;
    faceTowards(hitPoint);
}

void PlayerControl_2::OnPointerUp() {
    if (isThrowing || !acceptsInput() || !isPressed) return;
    isPressed = false;
    collapseAim();
    startSequence(ThrowSpiderRope(hitPoint));
}

void PlayerControl_2::bodyBack() {
    if (!player) return;
    world().tweens.localMove(*player, originPoint, kBackTime).onComplete([this] {
        isThrowing = false;
        if (mAnimator) mAnimator->SetTrigger("Idle");
    });
}

void PlayerControl_2::clearTargets() {
    target.reset();
    if (spiderRopeCatchPoint) spiderRopeCatchPoint->target.reset();
}

engine::Sequence PlayerControl_2::ThrowSpiderRope(Vec3 p) {
    isThrowing = true;
    if (mAnimator) mAnimator->SetTrigger("Action");
    co_await engine::wait(kThrowDelay);
    faceTowards(p);
    if (spiderRopeCatchPoint) {
        // Armed afresh for every throw: the catch point only re-arms when enabled.
        spiderRopeCatchPoint->setEnabled(false);
        spiderRopeCatchPoint->setEnabled(true);
        spiderRopeCatchPoint->setColliderEnabled(true);
    }
    auto& tweens = world().tweens;
    if (spiderRope) {
        tweens.scaleAxis(*spiderRope, kZ, kReach * glm::length(p - spiderRope->position()), kReachTime)
            .onComplete([this] {
                if (spiderRopeCatchPoint && spiderRopeCatchPoint->target) return;
                world().tweens.scaleAxis(*spiderRope, kZ, 1, kBackTime).onComplete([this] { isThrowing = false; });
                checkWinLose();
            });
    }
    if (player) {
        tweens.move(*player, p, kReachTime).onComplete([this] {
            if (target) return;
            bodyBack();
            checkWinLose();
        });
    }
}

void PlayerControl_2::OnRopeImpact() {
    auto& tweens = world().tweens;
    if (spiderRope) tweens.kill(*spiderRope);
    if (player) tweens.kill(*player);
    Item* caught = spiderRopeCatchPoint ? spiderRopeCatchPoint->target.get() : nullptr;
    if (caught && caught->typeItem == TypeItem::Take) {
        target = caught;
        TakeItem();
        return;
    }
    // Scenery, walls and fixed items: everything goes back and the rope rests short.
    clearTargets();
    if (spiderRope) tweens.scaleAxis(*spiderRope, kZ, 0, kBackTime).onComplete([this] { isThrowing = false; });
    bodyBack();
    checkWinLose();
}

void PlayerControl_2::TakeItem() {
    if (spiderRopeCatchPoint) spiderRopeCatchPoint->setColliderEnabled(false);
    if (target) target->Taked(spiderRopeCatchPoint.get(), true);
    bodyBack();
    if (!spiderRope) return;
    world().tweens.scaleAxis(*spiderRope, kZ, 1, kBackTime).onComplete([this] {
        isThrowing = false;
        engine::Ref<MissionItem> item = target;
        if (item) {
            item->DragDone();
            if (LevelManager::Instance) LevelManager::Instance->MissionDone(*item);
            if (item) item->object().setActive(false);
        }
        clearTargets();
    });
}
