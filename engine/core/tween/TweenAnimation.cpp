/*
 * Plays an authored tween back and forth on its own object. play() records the start value and the
 * goal, then leg() makes one tween at a time through the world's Tweens; a completed leg starts
 * the opposite one until the loops are used up. current_ holds the running leg, so stop() can end
 * the chain.
 */
#include "engine/core/tween/TweenAnimation.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/tween/Tweens.h"

namespace engine {

REGISTER_COMPONENT(TweenAnimation) {
    t.method("Play", &TweenAnimation::play);
    t.method("Stop", &TweenAnimation::stop);
}

void TweenAnimation::start() {
    if (autoPlay) play();
}

void TweenAnimation::onDisable() { stop(); }

void TweenAnimation::play() {
    // A restart takes its start value from wherever the stopped leg left the object.
    stop();
    Object& o = object();
    if (kind == "move") from_ = o.position();
    else if (kind == "localMove") from_ = o.localPosition();
    else if (kind == "rotate") from_ = o.localEuler();
    else if (kind == "scale" || kind == "punchScale") from_ = o.localScale();
    else {
        Log::error("TweenAnimation on " + o.name + ": unknown kind \"" + kind + "\"");
        return;
    }
    target_ = relative ? from_ + to : to;
    legsDone_ = 0;
    leg(true);
}

void TweenAnimation::leg(bool outward) {
    Object& o = object();
    Tweens& tw = world().tweens;
    const Vec3 goal = outward ? target_ : from_;
    Tween* t = nullptr;
    if (kind == "move") t = &tw.move(o, goal, duration);
    else if (kind == "localMove") t = &tw.localMove(o, goal, duration);
    else if (kind == "rotate") t = &tw.localRotate(o, euler(goal), duration);
    else t = &tw.scale(o, goal, duration);
    Ease e = Ease::InOutSine;
    if (!easeFromName(ease, e)) Log::warning("TweenAnimation on " + o.name + ": unknown ease \"" + ease + "\"");
    t->ease(e);
    if (legsDone_ == 0 && delay > 0) t->delay(delay);
    t->onComplete([this, outward] {
        ++legsDone_;
        // A loop is two legs: with loops = 1, legsDone_ 1 starts the way back and 2 ends it. With
        // loops = 0 the outward leg still plays once.
        const bool more = loops < 0 || legsDone_ < loops * 2;
        if (more) leg(!outward);
        else current_.reset();
    });
    current_ = TweenRef(t);
}

void TweenAnimation::stop() {
    // kill() skips onComplete, so no further leg starts.
    if (Tween* t = current_.get()) t->kill();
    current_.reset();
}

}  // namespace engine
