#pragma once
// A heist hand built in code on top of the heist fixture: the controller at (0, 1.5, 0)
// with an aim ray origin, a rope assembly (rope along local z with its tip at 0.5, the
// catch point beside it), a fist, a camera, and helpers for items and walls ahead.
#include <memory>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/hand/Anchor.h"
#include "game/hand/PlayerControl.h"
#include "tests/game/heist/HeistFixture.h"

// A level whose every outcome check that finds no target left is counted, not acted on.
struct CountingLevel : LevelManager {
    int wins = 0;
    void Win() override { ++wins; }
};

struct HandFixture : HeistFixture {
    static constexpr int kItemLayer = 8;
    static constexpr int kHandLayer = 9;
    static constexpr int kSceneryLayer = 10;

    PlayerControl* hand = nullptr;
    Anchor* anchor = nullptr;
    engine::Object* rope = nullptr;
    engine::Object* fist = nullptr;
    engine::Object* camera = nullptr;

    CountingLevel* counting = nullptr;

    explicit HandFixture(TypeGame type = TypeGame::Thief, bool countChecks = false) : HeistFixture(type, !countChecks) {
        if (countChecks) {
            counting = world.createObject("LevelManager").addComponent<CountingLevel>();
            counting->typeGame = type;
            counting->listCondition.emplace_back();  // nothing left to take: every check "wins"
            level = counting;
        }
        gm->matTranparent = std::make_shared<engine::Material>(engine::Vec4(1, 1, 1, 1));
        engine::Object& h = world.createObject("Hand");
        h.setLocalPosition({0, 1.5f, 0});
        hand = h.addComponent<PlayerControl>();
        engine::Object& ray = world.createObject("PointRay", &h);
        engine::Object& assembly = world.createObject("RopeRoot", &h);
        rope = &world.createObject("Rope", &assembly);
        engine::Object& tip = world.createObject("Tip", rope);
        tip.setLocalPosition({0, 0, 0.5f});
        engine::Object& cp = world.createObject("mang_nhen", &assembly);
        cp.layer = kHandLayer;
        anchor = cp.addComponent<Anchor>();
        anchor->pointAnchor = &tip;
        anchor->layerMask = engine::LayerMask::of({kItemLayer, kSceneryLayer});
        cp.addComponent<engine::SphereCollider>()->radius = 0.1f;
        fist = &world.createObject("Fist", &h);
        fist->setLocalPosition({0, 0, 0.3f});
        camera = &world.createObject("Camera");
        camera->setPosition({0, 2.5f, -2});

        hand->pointRay = &ray;
        hand->spiderRope = rope;
        hand->spiderRopeCatchPoint = anchor;
        hand->jointHand = fist;
        hand->mCamera = camera;
        hand->layer = engine::LayerMask::of({kItemLayer, kSceneryLayer});
        hand->maxRaycast = 40;
        hand->originHand = fist->localPosition();
        crossHair = &world.createObject("CrossHair");
        crossHair->setActive(false);
        hand->crossHair = crossHair;
        hand->line = world.createObject("AimLine").addComponent<engine::LineRenderer>();
    }

    engine::Object* crossHair = nullptr;

    // Past scene start, with the hand put back where it stands and play open.
    void ready() {
        step();
        hand->object().setLocalPosition(hand->origin);
        gm->gameState = GameState::Running;
    }

    engine::Input& input() { return world.system<engine::Input>(); }

    // A takeable item: a box on the item layer with a drag model.
    Item* addTakeItem(const std::string& nameItem, const engine::Vec3& at) {
        Item* item = addItem(nameItem);
        engine::Object& o = item->object();
        o.layer = kItemLayer;
        o.setPosition(at);
        o.addComponent<engine::BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
        engine::Object& drag = world.createObject("Drag", &o);
        drag.addComponent<engine::MeshRenderer>();
        drag.setActive(false);
        item->itemDrag = &drag;
        return item;
    }

    Item* addWall(const engine::Vec3& at, float pointY, bool breakable) {
        Item* wall = addItem("Wall");
        wall->typeItem = TypeItem::Wall;
        wall->canBroken = breakable;
        wall->pointY = pointY;
        engine::Object& o = wall->object();
        o.tag = "Wall";
        o.layer = kItemLayer;
        o.setPosition(at);
        o.addComponent<engine::BoxCollider>()->size = {4, 4, 0.4f};
        auto* body = o.addComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        return wall;
    }

    // Scenery: a box the rope can hit that is no item.
    engine::Object& addScenery(const engine::Vec3& at) {
        engine::Object& o = world.createObject("Crate");
        o.layer = kSceneryLayer;
        o.setPosition(at);
        o.addComponent<engine::BoxCollider>()->size = {1, 1, 1};
        return o;
    }

    // The throw as the player makes it, without a drag: press, one aiming frame, release.
    void tap() {
        input().press({360, 400});
        step();
        hand->OnPointerDown();
        step();
        input().release();
        step();
        hand->OnPointerUp();
    }

    // Wraps the installed impact handler to note when it ran.
    void watchImpacts(double* when, int* count) {
        auto installed = anchor->onImpact;
        anchor->onImpact = [this, installed, when, count] {
            if (when) *when = world.clock.time;
            if (count) ++*count;
            if (installed) installed();
        };
    }
};
