/*
 * Carries one throw at a time from finger to outcome: press, drag, release, the way out, then a
 * take, a flight to a wall or an empty return. While the finger is down, update keeps the aimed
 * spot in pointAim; throwPart sends the rope or fist there, and either impact or the end of the
 * outward tween picks what follows. isThrowing shuts out new aims until the closing step clears
 * it, and byFist is handed from step to step to name the part in use. StartGame loads the skin
 * first, because the throw works with the parts that model brings.
 */
#include "game/hand/PlayerControl.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/tween/Tweens.h"
#include "game/camera/CameraShake.h"
#include "game/core/GameManager.h"
#include "game/hand/Hand.h"
#include "game/hand/HandRules.h"
#include "game/heist/Item.h"
#include "game/heist/LevelManager.h"
#include "game/sound/SoundBoard.h"
#include "game/sound/Sounds.h"
#include "game/moments/CrackSpread.h"
#include "game/moments/MomentLog.h"
#include "game/moments/Moments.h"

using engine::Vec3;

REGISTER_COMPONENT(PlayerControl) {
    t.method("OnPointerDown", &PlayerControl::OnPointerDown);
    t.method("OnPointerUp", &PlayerControl::OnPointerUp);
    t.method("OnPointerCancel", &PlayerControl::OnPointerCancel);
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

using hand::kBackTime;
using hand::kReachTime;
using hand::kRopeAxis;
using hand::kThrowDelay;

float PlayerControl::ClampAim(float a) {
    // Exactly 45 and -45 pass unchanged. A 400 pixel drag gives 60 degrees and is cut to 45, while
    // 350 counts as a small negative turn and stays 350.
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

bool PlayerControl::ThrowsFist(TypeHand variant) { return variant == TypeHand::IronMan || variant == TypeHand::Deadpool; }

void PlayerControl::start() {
    if (GameManager::Instance) GameManager::Instance->player = this;
    MomentLog::Of(world()).hand = &object();
    // Read before the step back, because StartGame slides to it: with a rest z of 0 the hand waits
    // at -3 and comes forward to 0.
    origin = object().localPosition();
    object().setLocalPosition(origin - Vec3(0, 0, kStepBack));
    hideRope();
    // The rope until the slide-in dresses the hand in the worn skin's variant.
    listenForImpact(false);
}

void PlayerControl::listenForImpact(bool byFist) {
    // byFist is fixed when the handler is set, not read from typeHand at the touch, so a change of
    // variant has to call this again.
    if (spiderRopeCatchPoint) spiderRopeCatchPoint->onImpact = [this, byFist] { impact(byFist); };
}

Vec3 PlayerControl::pointerPosition() const {
    const engine::Vec2 p = world().system<engine::Input>().pointerPosition();
    return {p.x, p.y, 0};
}

// ---- aiming ----

void PlayerControl::OnPointerDown() {
    // The drag is measured from this point, so it moves only with an accepted press.
    if (hand::press(isThrowing, isPressed, crossHair.get())) originPoint = pointerPosition();
}

void PlayerControl::update() {
    if (isThrowing || !isPressed || !hand::acceptsInput()) return;
    newPoint = pointerPosition();
    // Both angles come from the whole drag since the press and replace the rotation outright, so a
    // new press aims from straight ahead again. A finger going from x 300 to x 400 gives h = -15,
    // and the minus in the euler call makes that a yaw of 15.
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
        // With nothing in range the aim falls back to a spot 10 units along the ray, so a release
        // still has somewhere to throw.
        target.reset();
        pointAim = from + kMissDistance * dir;
    }
    if (line) {
        line->setPosition(0, from);
        line->setPosition(1, pointAim);
    }
    if (crossHair) crossHair->setPosition(pointAim);
}

void PlayerControl::OnPointerUp() {
    if (hand::release(isThrowing, isPressed, crossHair.get(), line.get())) startSequence(throwPart(ThrowsFist(typeHand)));
}

void PlayerControl::OnPointerCancel() { hand::cancel(isPressed, crossHair.get(), line.get()); }

// ---- throws ----
// The rope grows towards the aim point and shrinks back; the fist flies out beyond it
// and returns. Everything else about a throw is the same for both.

engine::Object* PlayerControl::part(bool byFist) const { return byFist ? jointHand.get() : spiderRope.get(); }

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

engine::Sequence PlayerControl::ThrowSpiderRope() { return throwPart(false); }
engine::Sequence PlayerControl::ThrowIronManHand() { return throwPart(true); }

engine::Sequence PlayerControl::throwPart(bool byFist) {
    // Raised before the wait, so no second aim can open during the delay.
    isThrowing = true;
    if (byFist) {
        co_await engine::nextFrame();
    } else {
        if (handAnimator) handAnimator->setTrigger("Fire");
        co_await engine::wait(kThrowDelay);
    }
    engine::Object* sent = part(byFist);
    if (!sent) {
        dropThrow(byFist ? "fist" : "rope");
        co_return;
    }
    showRope();
    SoundBoard::Play(byFist ? Sounds::kWhoosh : Sounds::kRope);
    // Arrived without a hit: a miss, unless the catch point holds something already.
    auto arrived = [this, byFist] {
        if (byFist && handAnimator) handAnimator->setTrigger("Fire");
        // A held target means the catch decides this throw; going on would start an empty return
        // on top of it.
        if (spiderRopeCatchPoint && spiderRopeCatchPoint->target) return;
        missed(byFist);
    };
    if (byFist) {
        if (spiderRopeCatchPoint) spiderRopeCatchPoint->setColliderEnabled(true);
        // Half as far again as the aim, seen from the hand: with the hand at z 0 and the aim at z
        // 10 the fist heads for z 15.
        const Vec3 to = pointAim + 0.5f * (pointAim - object().position());
        world().tweens.move(*sent, to, kReachTime).onComplete(arrived);
    } else {
        const Vec3 from = sent->position();
        // An aim right at the rope's own position gives no direction to look along, so the rope
        // then keeps its rotation.
        if (glm::length(pointAim - from) > 1e-6f) sent->setRotation(engine::lookRotation(pointAim - from));
        if (spiderRopeCatchPoint) spiderRopeCatchPoint->setColliderEnabled(true);
        // The z scale becomes twice the distance: an aim 5 units away stretches the rope to a
        // scale of 10.
        world().tweens.scaleAxis(*sent, kRopeAxis, 2 * glm::length(pointAim - from), kReachTime).onComplete(arrived);
    }
}

// Without the part nothing moves and `then` is not called. throwPart and impact therefore look the
// part up before they go on.
void PlayerControl::callBack(bool byFist, std::function<void()> then) {
    auto& tweens = world().tweens;
    if (!byFist) {
        if (spiderRope) tweens.scaleAxis(*spiderRope, kRopeAxis, 0, kBackTime).onComplete(std::move(then));
        return;
    }
    if (!jointHand) return;
    // A local move, so the fist finds its place on the hand even while the hand itself is flying
    // to a wall.
    tweens.localMove(*jointHand, originHand, kBackTime).onComplete([this, then = std::move(then)] {
        if (handAnimator) handAnimator->setTrigger("Idle");
        then();
    });
}

void PlayerControl::playBackSound(bool byFist) {
    if (byFist) SoundBoard::Play(Sounds::kWhoosh, 0.6f);
    else SoundBoard::Play(Sounds::kReel);
}

void PlayerControl::missed(bool byFist) {
    playBackSound(byFist);
    callBack(byFist, [this] {
        isThrowing = false;
        hideRope();
    });
    // The check comes as the return starts, not when it ends, so isThrowing is still true here.
    hand::checkWinLose();
}

// ---- impacts ----

void PlayerControl::OnRopeImpact() { impact(false); }
void PlayerControl::OnRopeImpactIronMan() { impact(true); }

void PlayerControl::impact(bool byFist) {
    if (byFist && handAnimator) handAnimator->setTrigger("Fire");
    engine::Object* sent = part(byFist);
    if (!sent) return;
    // The outward tween drives the same scale or position as the return, so it has to stop before
    // callBack starts one.
    world().tweens.kill(*sent);
    Item* caught = spiderRopeCatchPoint ? spiderRopeCatchPoint->target.get() : nullptr;
    if (!caught) {
        missed(byFist);
        return;
    }
    // take and flyToWall work from target, not from the catch point, so it is set before the
    // choice.
    target = caught;
    switch (caught->typeItem) {
        case TypeItem::Wall: flyToWall(byFist); break;
        case TypeItem::Take: take(byFist); break;
        case TypeItem::None:
            // Something that cannot be moved: it lets go and comes back empty.
            hand::clearTargets(target, spiderRopeCatchPoint.get());
            missed(byFist);
            break;
    }
}

// ---- taking ----

void PlayerControl::TakeItem() { take(false); }
void PlayerControl::TakeItemHandIronMan() { take(true); }

void PlayerControl::take(bool byFist) {
    hand::answerTake(world(), takeItemSound.get(), target);
    playBackSound(byFist);
    // Off for the way back, so the returning part does not catch something else; the next throw
    // turns it on again.
    if (spiderRopeCatchPoint) spiderRopeCatchPoint->setColliderEnabled(false);
    // The rope variants take in their own ways; the fist always carries the item back.
    if (target) takeAs(byFist ? TypeHand::Normal : typeHand);
    // The item is delivered once the part is home, 0.5 seconds later, so target has to stay set
    // until then.
    callBack(byFist, [this] {
        isThrowing = false;
        hand::deliver(target, spiderRopeCatchPoint.get());
        hideRope();
    });
}

// Needs a target, which take checks for. The fade and the hidden drag object exist only on an
// Item, so another kind of MissionItem is taken without them.
void PlayerControl::takeAs(TypeHand variant) {
    Item* item = dynamic_cast<Item*>(target.get());
    switch (variant) {
        case TypeHand::Thanos:
            target->Taked(spiderRopeCatchPoint.get(), false);
            if (item) item->FadeOutObject();
            break;
        case TypeHand::Xman:
            target->Taked(spiderRopeCatchPoint.get(), false);
            if (fireEffect) {
                engine::Object& fire = world().instantiate(fireEffect.name);
                // An item at height 1 gets its fire at 0.7.
                fire.setPosition(target->object().position() - Vec3(0, kBurnDrop, 0));
                fire.setActive(true);
            }
            if (item && item->itemDrag) item->itemDrag->setActive(false);
            break;
        default: target->Taked(spiderRopeCatchPoint.get(), true); break;
    }
}

// ---- flights ----

void PlayerControl::attachCamera() {
    if (!mCamera) return;
    // A second attach finds the camera already on the hand. Storing that parent would make
    // detachCamera put it back on the hand instead of where it came from.
    if (mCamera->parent() != &object()) cameraParent_ = mCamera->parent();
    mCamera->setParent(&object(), true);
}

void PlayerControl::detachCamera() {
    if (!mCamera) return;
    mCamera->setParent(cameraParent_.get(), true);
}

void PlayerControl::FlyToItem() { flyToWall(false); }
void PlayerControl::FlyToItemHandIron() { flyToWall(true); }

void PlayerControl::flyToWall(bool byFist) {
    attachCamera();
    SoundBoard::Play(Sounds::kWhoosh);
    engine::Ref<MissionItem> wall = target;
    if (!wall) return;
    Item* wallItem = dynamic_cast<Item*>(wall.get());
    // The flight's points are worked out up front, since the return clears target after 0.5
    // seconds while the flight lasts 1 second, or 0.8 through a breaking wall.
    const Vec3 P = object().position();
    const Vec3 A = pointAim;
    const Vec3 T = wall->object().position();
    const float pointY = wallItem ? wallItem->pointY : P.y;
    auto& tweens = world().tweens;

    // The rope or fist comes back while the hand flies; that ends the catch.
    auto startReturn = [this, byFist] {
        // isThrowing is left alone here: the landing clears it, so the hand cannot throw again in
        // mid-flight.
        callBack(byFist, [this] {
            hand::clearTargets(target, spiderRopeCatchPoint.get());
            hideRope();
        });
    };

    if (!wall->canBroken) {
        // The hand keeps its own x. From (0, 1, 0), with the aim at height 3 and z 10, the wall at
        // z 10 and pointY 4, it goes by (0, 2.5, 10) to (0, 4, 11.5).
        tweens.path(object(), {Vec3(P.x, A.y - 0.5f, A.z), Vec3(P.x, pointY, T.z + 1.5f)}, kWallPathTime)
            .onComplete([this, byFist] {
                Moments::Play(world(), Moment::WallLanding, object().position() + object().forward() * 1.2f);
                detachCamera();
                pointAim = object().position();
                isThrowing = false;
                if (byFist) object().setRotation(engine::euler(0, 0, 0));
                if (LevelManager::Instance) LevelManager::Instance->CheckWinLose(*this);
            });
        startReturn();
        return;
    }

    if (auto* anim = wall->object().getComponent<engine::Animator>()) anim->setTrigger("Broken");
    Moments::Play(world(), Moment::CrackedWall, wall->object().position());
    // They run for as long as the hand takes to reach the wall, which then gives way.
    CrackSpread::Start(world(), wall->object(), A, P, kBackTime);
    // Halfway to the aim in height and depth: from (0, 1, 0) with the aim at height 3 and z 10
    // this is (0, 2, 5).
    const Vec3 M(P.x, (A.y + P.y) / 2, (A.z + P.z) / 2);
    // The fist lands 0.5 short of the wall's z, the rope 2 short of the aim's: with both at z 10
    // that is 9.5 or 8.
    const Vec3 F = byFist ? Vec3(P.x, pointY, T.z - 0.5f) : Vec3(P.x, pointY, A.z - 2);
    engine::Ref<engine::Object> wallObject = &wall->object();
    tweens.move(object(), M, kBackTime).onComplete([this, wallObject, F] {
        // The wall may be gone by the time this runs, hence the reference and the test. A
        // kinematic body ignores gravity, so both flags change together to let it fall.
        if (wallObject) {
            if (auto* body = wallObject->getComponent<engine::Rigidbody>()) {
                body->useGravity = true;
                body->isKinematic = false;
            }
        }
        world().tweens.move(object(), F, kFallTime).onComplete([this] {
            Moments::Play(world(), Moment::WallLanding, object().position());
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
    // Input needs the Running state, so presses during the 0.4 second slide do nothing.
    world().tweens.localMove(object(), origin, kSlideTime).ease(engine::Ease::OutBack).onComplete([] {
        if (GameManager::Instance) GameManager::Instance->gameState = GameState::Running;
    });
}

void PlayerControl::RunToDoor() {
    attachCamera();
    // The rope's axis number, 2, serves as world z here. The goal is absolute: from z 20 the hand
    // goes to 23 in 3 seconds, with the camera still attached at the end.
    world().tweens.moveAxis(object(), kRopeAxis, object().position().z + kDoorRun, kDoorTime);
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
    // The parts are replaced together; a model without a Hand leaves the earlier ones in place.
    if (auto* hand = model->getComponent<Hand>()) {
        spiderRope = hand->spiderRope;
        pointRay = hand->pointRay;
        spiderRopeCatchPoint = hand->spiderRopeCatchPoint;
        jointHand = hand->jointHand;
    }
    // This is where callBack returns the fist to, so a skin has to be loaded while the fist is at
    // rest.
    if (jointHand) originHand = jointHand->localPosition();
    if (!spiderRopeCatchPoint) return;
    // A name VariantOf does not know keeps the typeHand already set.
    typeHand = VariantOf(name, typeHand);
    // The variant decides how the hand throws (OnPointerUp) and how an impact is handled.
    listenForImpact(ThrowsFist(typeHand));
}
