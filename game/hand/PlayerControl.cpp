#include "game/hand/PlayerControl.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameManager.h"
#include "game/hand/Hand.h"
#include "game/heist/Item.h"
#include "game/heist/LevelManager.h"
#include "game/sound/SoundBoard.h"
#include "game/sound/Sounds.h"
#include "game/camera/CameraShake.h"
#include "game/hand/TakeBurst.h"

using engine::Vec3;

REGISTER_COMPONENT(PlayerControl) {
    t.method("OnPointerDown", &PlayerControl::OnPointerDown);
    t.method("OnPointerUp", &PlayerControl::OnPointerUp);
    t.method("OnRopeImpact", &PlayerControl::OnRopeImpact);
    t.method("OnRopeImpactIronMan", &PlayerControl::OnRopeImpactIronMan);
    t.method("TakeItem", &PlayerControl::TakeItem);
    t.method("TakeItemHandIronMan", &PlayerControl::TakeItemHandIronMan);
    t.method("FlyToItem", &PlayerControl::FlyToItem);
    t.method("FlyToItemHandIron", &PlayerControl::FlyToItemHandIron);
    t.method("StartGame", &PlayerControl::StartGame);
    t.method("RunToDoor", &PlayerControl::RunToDoor);
    t.method("LoadCurrentSkin", &PlayerControl::LoadCurrentSkin);
}

namespace {
constexpr int kZ = 2;

// Once the level is decided a late check would win or lose it a second time.
void checkWinLose() {
    if (GameManager::Instance && GameManager::Instance->gameState == GameState::GameOver) return;
    if (LevelManager::Instance) LevelManager::Instance->CheckWinLose();
}
}  // namespace

float PlayerControl::ClampAim(float a) {
    if (a > 45 && a < 180) a = 45;
    if (a < -45 || (a > 180 && a < 315)) a = -45;
    return a;
}

TypeHand PlayerControl::VariantOf(const std::string& name, TypeHand fallback) {
    TypeHand t = fallback;
    if (name == "Ironman") t = TypeHand::IronMan;
    if (name == "Deadpool") t = TypeHand::Deadpool;
    if (name == "Thanos") t = TypeHand::Thanos;
    if (name == "X_man") t = TypeHand::Xman;
    return t;
}

void PlayerControl::start() {
    if (GameManager::Instance) GameManager::Instance->player = this;
    origin = object().localPosition();
    object().setLocalPosition(origin - Vec3(0, 0, kStepBack));
    hideRope();
    if (spiderRopeCatchPoint) spiderRopeCatchPoint->onImpact = [this] { OnRopeImpact(); };
}

bool PlayerControl::acceptsInput() const {
    const auto gm = GameManager::Instance;
    if (!gm || gm->gameState != GameState::Running) return false;
    if (LevelManager::Instance && LevelManager::Instance->isCatched) return false;
    return true;
}

Vec3 PlayerControl::pointerPosition() const {
    const engine::Vec2 p = world().system<engine::Input>().pointerPosition();
    return {p.x, p.y, 0};
}

// ---- aiming ----

void PlayerControl::OnPointerDown() {
    if (isThrowing || !acceptsInput()) return;
    isPressed = true;
    originPoint = pointerPosition();
    if (crossHair) crossHair->setActive(true);
}

void PlayerControl::update() {
    if (isThrowing || !isPressed || !acceptsInput()) return;
    newPoint = pointerPosition();
    const float h = ClampAim((originPoint.x - newPoint.x) * kDegreesPerPixel);
    const float v = ClampAim((originPoint.y - newPoint.y) * kDegreesPerPixel);
    object().setRotation(engine::euler(v, -h, 0));
    if (!pointRay) return;
    const Vec3 from = pointRay->position();
    const Vec3 dir = pointRay->forward();
    auto hit = world().system<engine::PhysicsWorld>().raycast(from, dir, maxRaycast, layer,
                                                              engine::QueryTriggers::Ignore);
    if (hit) {
        pointAim = hit->point;
    } else {
        target.reset();
        pointAim = from + kMissDistance * dir;
    }
    if (line) {
        line->setPosition(0, from);
        line->setPosition(1, pointAim);
    }
    if (crossHair) crossHair->setPosition(pointAim);
}

void PlayerControl::collapseAim() {
    if (crossHair) crossHair->setActive(false);
    if (line) {
        line->setPosition(0, Vec3(0));
        line->setPosition(1, Vec3(0));
    }
}

void PlayerControl::OnPointerUp() {
    if (isThrowing || !acceptsInput() || !isPressed) return;
    isPressed = false;
    collapseAim();
    if (typeHand == TypeHand::IronMan || typeHand == TypeHand::Deadpool)
        startSequence(ThrowIronManHand());
    else
        startSequence(ThrowSpiderRope());
}

// ---- throws ----

void PlayerControl::showRope() {
    if (spiderRope && spiderRope->parent()) spiderRope->parent()->setActive(true);
}

void PlayerControl::hideRope() {
    if (spiderRope && spiderRope->parent()) spiderRope->parent()->setActive(false);
}

void PlayerControl::dropThrow(const char* missingPart) {
    engine::Log::warning(std::string("PlayerControl: the hand model has no ") + missingPart + " to throw");
    isThrowing = false;
}

engine::Sequence PlayerControl::ThrowSpiderRope() {
    isThrowing = true;
    if (handAnimator) handAnimator->SetTrigger("Fire");
    co_await engine::wait(kThrowDelay);
    if (!spiderRope) {
        dropThrow("rope");
        co_return;
    }
    showRope();
    SoundBoard::Play(Sounds::kRope);
    const Vec3 from = spiderRope->position();
    if (glm::length(pointAim - from) > 1e-6f) spiderRope->setRotation(engine::lookRotation(pointAim - from));
    if (spiderRopeCatchPoint) spiderRopeCatchPoint->setColliderEnabled(true);
    auto& tweens = world().tweens;
    tweens.scaleAxis(*spiderRope, kZ, 2 * glm::length(pointAim - from), kReachTime).onComplete([this] {
        if (spiderRopeCatchPoint && spiderRopeCatchPoint->target) return;
        SoundBoard::Play(Sounds::kReel);
        world().tweens.scaleAxis(*spiderRope, kZ, 0, kBackTime).onComplete([this] {
            isThrowing = false;
            hideRope();
        });
        checkWinLose();
    });
}

engine::Sequence PlayerControl::ThrowIronManHand() {
    isThrowing = true;
    co_await engine::nextFrame();
    if (!jointHand) {
        dropThrow("fist");
        co_return;
    }
    showRope();
    SoundBoard::Play(Sounds::kWhoosh);
    if (spiderRopeCatchPoint) spiderRopeCatchPoint->setColliderEnabled(true);
    const Vec3 to = pointAim + 0.5f * (pointAim - object().position());
    world().tweens.move(*jointHand, to, kReachTime).onComplete([this] {
        if (handAnimator) handAnimator->SetTrigger("Fire");
        if (spiderRopeCatchPoint && spiderRopeCatchPoint->target) return;
        SoundBoard::Play(Sounds::kWhoosh, 0.6f);
        world().tweens.localMove(*jointHand, originHand, kBackTime).onComplete([this] {
            if (handAnimator) handAnimator->SetTrigger("Idle");
            isThrowing = false;
            hideRope();
        });
        checkWinLose();
    });
}

// ---- impacts ----

void PlayerControl::clearTargets() {
    target.reset();
    if (spiderRopeCatchPoint) spiderRopeCatchPoint->target.reset();
}

void PlayerControl::retractRope() {
    SoundBoard::Play(Sounds::kReel);
    world().tweens.scaleAxis(*spiderRope, kZ, 0, kBackTime).onComplete([this] {
        isThrowing = false;
        hideRope();
    });
    checkWinLose();
}

void PlayerControl::returnFist() {
    SoundBoard::Play(Sounds::kWhoosh, 0.6f);
    world().tweens.localMove(*jointHand, originHand, kBackTime).onComplete([this] {
        isThrowing = false;
        if (handAnimator) handAnimator->SetTrigger("Idle");
        hideRope();
    });
    checkWinLose();
}

void PlayerControl::OnRopeImpact() {
    if (!spiderRope) return;
    world().tweens.kill(*spiderRope);
    Item* caught = spiderRopeCatchPoint ? spiderRopeCatchPoint->target.get() : nullptr;
    if (!caught) {
        retractRope();
        return;
    }
    target = caught;
    switch (caught->typeItem) {
        case TypeItem::Wall: FlyToItem(); break;
        case TypeItem::Take: TakeItem(); break;
        case TypeItem::None:
            // Something that cannot be moved: the rope lets go and comes back empty.
            clearTargets();
            retractRope();
            break;
    }
}

void PlayerControl::OnRopeImpactIronMan() {
    if (handAnimator) handAnimator->SetTrigger("Fire");
    if (!jointHand) return;
    world().tweens.kill(*jointHand);
    Item* caught = spiderRopeCatchPoint ? spiderRopeCatchPoint->target.get() : nullptr;
    if (!caught) {
        returnFist();
        return;
    }
    target = caught;
    switch (caught->typeItem) {
        case TypeItem::Wall: FlyToItemHandIron(); break;
        case TypeItem::Take: TakeItemHandIronMan(); break;
        case TypeItem::None:
            clearTargets();
            returnFist();
            break;
    }
}

// ---- taking ----

void PlayerControl::deliverTarget() {
    isThrowing = false;
    engine::Ref<MissionItem> item = target;
    if (item) {
        item->DragDone();
        if (LevelManager::Instance) LevelManager::Instance->MissionDone(*item);
        if (item) item->object().setActive(false);
    }
    clearTargets();
    hideRope();
}

void PlayerControl::TakeItem() {
    playTakeSound();
    SoundBoard::Play(Sounds::kReel);
    if (spiderRopeCatchPoint) spiderRopeCatchPoint->setColliderEnabled(false);
    Item* item = dynamic_cast<Item*>(target.get());
    if (target) {
        switch (typeHand) {
            case TypeHand::Thanos:
                target->Taked(spiderRopeCatchPoint.get(), false);
                if (item) item->FadeOutObject();
                break;
            case TypeHand::Xman:
                target->Taked(spiderRopeCatchPoint.get(), false);
                if (fireEffect) {
                    engine::Object& fire = world().instantiate(fireEffect.name);
                    fire.setPosition(target->object().position() - Vec3(0, kBurnDrop, 0));
                    fire.setActive(true);
                }
                if (item && item->itemDrag) item->itemDrag->setActive(false);
                break;
            default: target->Taked(spiderRopeCatchPoint.get(), true); break;
        }
    }
    world().tweens.scaleAxis(*spiderRope, kZ, 0, kBackTime).onComplete([this] { deliverTarget(); });
}

void PlayerControl::TakeItemHandIronMan() {
    playTakeSound();
    SoundBoard::Play(Sounds::kWhoosh, 0.6f);
    if (spiderRopeCatchPoint) spiderRopeCatchPoint->setColliderEnabled(false);
    if (target) target->Taked(spiderRopeCatchPoint.get(), true);
    world().tweens.localMove(*jointHand, originHand, kBackTime).onComplete([this] {
        if (handAnimator) handAnimator->SetTrigger("Idle");
        deliverTarget();
    });
}

// ---- flights ----

void PlayerControl::attachCamera() {
    if (!mCamera) return;
    if (mCamera->parent() != &object()) cameraParent_ = mCamera->parent();
    mCamera->setParent(&object(), true);
}

void PlayerControl::detachCamera() {
    if (!mCamera) return;
    mCamera->setParent(cameraParent_.get(), true);
}

void PlayerControl::FlyToItem() { flyToWall(false); }
void PlayerControl::FlyToItemHandIron() { flyToWall(true); }

void PlayerControl::playTakeSound() {
    if (takeItemSound) takeItemSound->Play();
    else SoundBoard::Play(Sounds::kTake);
    if (target) TakeBurst(world(), target->object().position());
}

void PlayerControl::flyToWall(bool byFist) {
    attachCamera();
    SoundBoard::Play(Sounds::kWhoosh);
    engine::Ref<MissionItem> wall = target;
    if (!wall) return;
    Item* wallItem = dynamic_cast<Item*>(wall.get());
    const Vec3 P = object().position();
    const Vec3 A = pointAim;
    const Vec3 T = wall->object().position();
    const float pointY = wallItem ? wallItem->pointY : P.y;
    auto& tweens = world().tweens;

    // The rope or fist comes back while the hand flies; that ends the catch.
    auto startReturn = [this, byFist] {
        if (byFist && jointHand) {
            world().tweens.localMove(*jointHand, originHand, kBackTime).onComplete([this] {
                if (handAnimator) handAnimator->SetTrigger("Idle");
                clearTargets();
                hideRope();
            });
        } else if (spiderRope) {
            world().tweens.scaleAxis(*spiderRope, kZ, 0, kBackTime).onComplete([this] {
                clearTargets();
                hideRope();
            });
        }
    };

    if (!wall->canBroken) {
        tweens.path(object(), {Vec3(P.x, A.y - 0.5f, A.z), Vec3(P.x, pointY, T.z + 1.5f)}, kWallPathTime)
            .onComplete([this, byFist] {
                SoundBoard::Play(Sounds::kThud);
                CameraShake::Start(world(), kLandShake, kLandShakeTime);
                detachCamera();
                pointAim = object().position();
                isThrowing = false;
                if (byFist) object().setRotation(engine::euler(0, 0, 0));
                if (LevelManager::Instance) LevelManager::Instance->CheckWinLose(*this);
            });
        startReturn();
        return;
    }

    if (auto* anim = wall->object().getComponent<engine::Animator>()) anim->SetTrigger("Broken");
    SoundBoard::Play(Sounds::kCrack);
    const Vec3 M(P.x, (A.y + P.y) / 2, (A.z + P.z) / 2);
    const Vec3 F = byFist ? Vec3(P.x, pointY, T.z - 0.5f) : Vec3(P.x, pointY, A.z - 2);
    engine::Ref<engine::Object> wallObject = &wall->object();
    tweens.move(object(), M, kBackTime).onComplete([this, wallObject, F] {
        if (wallObject) {
            if (auto* body = wallObject->getComponent<engine::Rigidbody>()) {
                body->useGravity = true;
                body->isKinematic = false;
            }
        }
        world().tweens.move(object(), F, kFallTime).onComplete([this] {
            SoundBoard::Play(Sounds::kThud);
            CameraShake::Start(world(), kLandShake, kLandShakeTime);
            detachCamera();
            isThrowing = false;
            if (LevelManager::Instance) {
                LevelManager::Instance->isCatched = true;
                LevelManager::Instance->CheckWinLose(*this);
            }
        });
    });
    startReturn();
}

// ---- level start and end ----

void PlayerControl::StartGame() {
    LoadCurrentSkin();
    world().tweens.localMove(object(), origin, kSlideTime).ease(engine::Ease::OutBack).onComplete([] {
        if (GameManager::Instance) GameManager::Instance->gameState = GameState::Running;
    });
}

void PlayerControl::RunToDoor() {
    attachCamera();
    world().tweens.moveAxis(object(), kZ, object().position().z + kDoorRun, kDoorTime);
}

void PlayerControl::LoadCurrentSkin() {
    if (currentSkin) currentSkin->setActive(false);
    const auto gm = GameManager::Instance;
    const std::string name = gm && gm->currentSkin ? gm->currentSkin->name : std::string("Default");
    engine::Object* model = nullptr;
    for (const auto& s : listSkins)
        if (s && s->name == name) {
            model = s.get();
            break;
        }
    if (!model) {
        // A skin without a hand model of its own wears the first model.
        engine::Log::warning("no hand model named \"" + name + "\"; wearing the first one");
        for (const auto& s : listSkins)
            if (s) {
                model = s.get();
                break;
            }
    }
    if (!model) return;
    currentSkin = model;
    model->setActive(true);
    handAnimator = model->getComponent<engine::Animator>();
    if (auto* hand = model->getComponent<Hand>()) {
        spiderRope = hand->spiderRope;
        pointRay = hand->pointRay;
        spiderRopeCatchPoint = hand->spiderRopeCatchPoint;
        jointHand = hand->jointHand;
    }
    if (jointHand) originHand = jointHand->localPosition();
    if (!spiderRopeCatchPoint) return;
    spiderRopeCatchPoint->onImpact = [this] { OnRopeImpact(); };
    typeHand = VariantOf(name, typeHand);
    if (typeHand == TypeHand::IronMan || typeHand == TypeHand::Deadpool)
        spiderRopeCatchPoint->onImpact = [this] { OnRopeImpactIronMan(); };
}
