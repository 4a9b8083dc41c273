/*
 * Builds the smallest runner level that the tests can step through frame by frame. The constructor
 * creates the objects and connects them by pointer, so a test can change settings before anything
 * starts. The usual order is to construct, set durations and pools, add runners, and then call
 * startLevel. After that, tests hold or release the touch, advance the clock, and read state
 * through the public pointers.
 */
#pragma once
// A runner level built in code: a game manager that does not boot, the light-cycle
// controller with a song of exactly 6.008 s, the two lamps, the doll, a gun with its
// bullet template, a camera, and helpers to add runners and to hold the touch.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraControl.h"
#include "game/core/GameManager.h"
#include "game/level/GUIManager.h"
#include "game/runner/Bullet.h"
#include "game/runner/Doll.h"
#include "game/runner/GreenLightRedLight.h"
#include "game/runner/Gun.h"
#include "game/runner/MoveCharacter.h"
#include "game/runner/MoveCharacterAI.h"
#include "game/runner/Player.h"
#include "game/runner/PlayerAI.h"
#include "game/runner/Ragdoll.h"
#include "game/runner/TimeLabel.h"
#include "tests/game/core/GameFixture.h"

// A song of 6008 samples at 1000 Hz: exactly 6.008 s at pitch 1.
inline engine::AudioClipRef songClip() {
    // 6008 / 1000 gives the length. The pitch divides it, so pitch 2 ends the song after 3.004 s.
    return std::make_shared<engine::AudioClip>("song", 1000, std::vector<float>(6008, 0.1f));
}

struct RunnerFixture : GameFixture {
    // These point at objects living in the fixture's world, so they must not be kept beyond the
    // fixture.
    GameManager* gm = nullptr;
    GreenLightRedLight* glrl = nullptr;
    engine::AudioSource* song = nullptr;
    engine::ui::Image* green = nullptr;
    engine::ui::Image* red = nullptr;
    Doll* doll = nullptr;
    Gun* gun = nullptr;
    engine::Object* bulletTemplate = nullptr;
    CameraControl* camera = nullptr;
    engine::Object* confetti = nullptr;
    GUIManager* gui = nullptr;

    // Round 0 leaves the green times as given and places neither mines nor saws, so tests that do
    // not care about rounds get the durations they set.
    explicit RunnerFixture(int round = 0) {
        engine::Object& g = world.createObject("GameManager");
        gm = g.addComponent<GameManager>();
        gm->setEnabled(false);  // no boot
        // A win takes this from 2 to 3, clear of the wrap that follows level 5.
        gm->currentLevel = 2;
        gm->currentRound = round;

        gui = world.createObject("HUD").addComponent<GUIManager>();

        engine::Object& c = world.createObject("GameController");
        song = c.addComponent<engine::AudioSource>();
        song->setClip(songClip());
        glrl = c.addComponent<GreenLightRedLight>();
        // The controller sets this source's pitch and takes the end of playback as the end of
        // green.
        glrl->audioSource = song;
        glrl->maxTime = 60;
        green = world.createObject("GreenLamp").addComponent<engine::ui::Image>();
        red = world.createObject("RedLamp").addComponent<engine::ui::Image>();
        glrl->greenLight = green;
        glrl->redLight = red;

        engine::Object& d = world.createObject("Doll");
        // Beyond the default goal at z 57, at the far end of the course.
        d.setPosition({0, 0, 62});
        doll = d.addComponent<Doll>();
        doll->head = &world.createObject("Head", &d);
        glrl->doll = doll;

        bulletTemplate = &world.createObject("Bullet");
        // The template stays hidden and is not meant to fly itself; the gun makes its bullets from
        // it.
        bulletTemplate->setActive(false);
        auto* b = bulletTemplate->addComponent<Bullet>();
        b->speed = 30;
        engine::Object& gunObject = world.createObject("Gun");
        gunObject.setPosition({-16, 2, 30});
        gun = gunObject.addComponent<Gun>();
        gun->bullet = bulletTemplate;
        // With a single gun in the list, a test knows which target field to read after a shot.
        glrl->listGun.push_back(gun);

        engine::Object& cam = world.createObject("Camera");
        camera = cam.addComponent<CameraControl>();
        confetti = &world.createObject("Confetti", &cam);
        // Hidden until a win shows it, which is how tests tell a win from a loss.
        confetti->setActive(false);
        camera->confetti = confetti;
    }

    // A runner at (x, 0, z) with a body that gravity leaves alone, on the course list.
    template <class P = Player, class M = MoveCharacter>
    P* addRunner(const std::string& name, float x, float z, float posGoal = 57) {
        engine::Object& o = world.createObject(name);
        o.setPosition({x, 0, z});
        o.addComponent<engine::AudioSource>();  // the running sound comes first
        auto* rb = o.addComponent<engine::Rigidbody>();
        rb->useGravity = false;
        rb->freezeRotation = true;
        auto* col = o.addComponent<engine::CapsuleCollider>();
        col->radius = 0.3f;
        col->height = 1.6f;
        col->center = {0, 0.8f, 0};
        auto* move = o.addComponent<M>();
        move->mRigidbody = rb;
        move->audioRun = o.getComponent<engine::AudioSource>();
        // Multiplied by the 0.02 s physics step, this becomes a velocity of 5 units a second.
        move->speed = 250;
        auto* p = o.addComponent<P>();
        p->mRigidbody = rb;
        p->moveCharacter = move;
        p->posGoal = posGoal;
        engine::Object& ragdoll = world.createObject("RagDoll", &o);
        // Hidden under the runner until a death shows it and detaches it; a revive puts it back.
        ragdoll.setActive(false);
        auto* rd = ragdoll.addComponent<Ragdoll>();
        engine::Object& hip = world.createObject("Hip", &ragdoll);
        hip.setLocalPosition({0, 0.9f, 0});
        auto* hipBody = hip.addComponent<engine::Rigidbody>();
        hip.addComponent<engine::CapsuleCollider>()->radius = 0.2f;
        // An explosion throws this body, and the camera follows it afterwards.
        rd->hipRigid = hipBody;
        p->ragDoll = &ragdoll;
        glrl->listPlayers.push_back(p);
        return p;
    }

    engine::Input& input() { return world.system<engine::Input>(); }
    void press() { input().press({360, 400}); }
    // Uses the same point as press, so the touch ends where it began and does not count as a drag.
    void release() { input().release({360, 400}); }

    // The first frame starts the controller; then the level starts as the camera would.
    void startLevel() {
        // Round setup happens in this step, so changes to times, numMine or pools have to come
        // before the call.
        step();
        glrl->StartLevel();
    }
    // Tests the condition before each step, so nothing advances if it already holds. At the limit,
    // in seconds of world time, it returns without failing, and callers that depend on the
    // condition must check it afterwards.
    void runUntil(const std::function<bool()>& done, double limit = 30) {
        const double end = world.clock.time + limit;
        while (!done() && world.clock.time < end) step();
    }
    // Bullets in flight (copies of the template).
    int bulletsFired() const {
        // Hidden bullets are counted too, so a landed copy still adds one. As the gun reuses
        // landed copies, this is the number of copies made, which can be lower than the number of
        // shots.
        int n = 0;
        for (Bullet* b : world.findComponents<Bullet>(true))
            if (&b->object() != bulletTemplate) ++n;
        return n;
    }
};
