/*
 * Creates the world's tweens and moves them along on each advance(). A factory method calls add()
 * for the common state, then fills two closures: begin_, which records a start value where one is
 * needed, and apply_, which writes the value for an eased fraction. advance() calls begin_ once
 * when the delay is over, apply_ on each pass from then on, and the completion callback last.
 * Killed tweens stay in tweens_ as marked entries until the end of an advance() pass erases them.
 */
#include "engine/core/tween/Tweens.h"

#include <algorithm>

namespace engine {

// The tween lives on the heap, so the returned reference survives growth of tweens_ and holds
// until advance() erases the finished tween. A negative duration counts as zero.
Tween& Tweens::add(Object* target, float duration) {
    auto t = std::make_unique<Tween>();
    if (target) {
        t->target_ = Ref<Object>(target);
        t->rawTarget_ = target;
        t->hasTarget_ = true;
    }
    t->startTime_ = clock_.time;
    t->duration_ = std::max(0.0f, duration);
    tweens_.push_back(std::move(t));
    return *tweens_.back();
}

namespace {
// The last step passes exactly 1 and lands on `to`; overshooting curves pass beyond it
// (or before the start) on the way, as their curve says.
template <class T>
T lerpEased(const T& from, const T& to, float e) {
    return e == 1 ? to : from + (to - from) * e;
}

Quat slerpEased(const Quat& from, const Quat& to, float e) {
    return e == 1 ? to : glm::normalize(glm::slerp(from, to, e));
}

template <class Get, class Set>
void bindLerp(Tween& t, Object& o, Get get, Set set, std::function<void(float)>& apply, std::function<void()>& begin,
              const Vec3 to) {
    // begin and apply are separate closures, so the start value sits in shared storage that both
    // see.
    auto from = std::make_shared<Vec3>(0);
    Object* obj = &o;
    begin = [from, obj, get] { *from = get(*obj); };
    apply = [from, obj, set, to](float e) { set(*obj, lerpEased(*from, to, e)); };
    (void)t;
}
}  // namespace

#define GD_BIND(getExpr, setExpr)                                                                  \
    bindLerp(                                                                                      \
        t, o, [](Object& x) { return getExpr; }, [](Object& x, const Vec3& v) { setExpr; }, t.apply_, \
        t.begin_, to)

Tween& Tweens::move(Object& o, const Vec3& to, float duration) {
    Tween& t = add(&o, duration);
    GD_BIND(x.position(), x.setPosition(v));
    return t;
}

Tween& Tweens::localMove(Object& o, const Vec3& to, float duration) {
    Tween& t = add(&o, duration);
    GD_BIND(x.localPosition(), x.setLocalPosition(v));
    return t;
}

Tween& Tweens::scale(Object& o, const Vec3& to, float duration) {
    Tween& t = add(&o, duration);
    GD_BIND(x.localScale(), x.setLocalScale(v));
    return t;
}
#undef GD_BIND

namespace {
template <class Get, class Set>
void bindAxis(Tween& t, Object& o, int axis, float to, Get get, Set set, std::function<void(float)>& apply,
              std::function<void()>& begin) {
    auto from = std::make_shared<float>(0);
    Object* obj = &o;
    begin = [=] { *from = get(*obj)[axis]; };
    apply = [=](float e) {
        // The whole vector is read afresh at each step and one component replaced, so tweens on
        // different axes of the same object can run together.
        Vec3 v = get(*obj);
        v[axis] = lerpEased(*from, to, e);
        set(*obj, v);
    };
    (void)t;
}
}  // namespace

Tween& Tweens::moveAxis(Object& o, int axis, float to, float duration) {
    Tween& t = add(&o, duration);
    bindAxis(
        t, o, axis, to, [](Object& x) { return x.position(); }, [](Object& x, const Vec3& v) { x.setPosition(v); },
        t.apply_, t.begin_);
    return t;
}

Tween& Tweens::localMoveAxis(Object& o, int axis, float to, float duration) {
    Tween& t = add(&o, duration);
    bindAxis(
        t, o, axis, to, [](Object& x) { return x.localPosition(); },
        [](Object& x, const Vec3& v) { x.setLocalPosition(v); }, t.apply_, t.begin_);
    return t;
}

Tween& Tweens::scaleAxis(Object& o, int axis, float to, float duration) {
    Tween& t = add(&o, duration);
    bindAxis(
        t, o, axis, to, [](Object& x) { return x.localScale(); }, [](Object& x, const Vec3& v) { x.setLocalScale(v); },
        t.apply_, t.begin_);
    return t;
}

Tween& Tweens::rotate(Object& o, const Quat& to, float duration) {
    Tween& t = add(&o, duration);
    auto from = std::make_shared<Quat>();
    Object* obj = &o;
    t.begin_ = [=] { *from = obj->rotation(); };
    t.apply_ = [=](float e) { obj->setRotation(slerpEased(*from, to, e)); };
    return t;
}

Tween& Tweens::localRotate(Object& o, const Quat& to, float duration) {
    Tween& t = add(&o, duration);
    auto from = std::make_shared<Quat>();
    Object* obj = &o;
    t.begin_ = [=] { *from = obj->localRotation(); };
    t.apply_ = [=](float e) { obj->setLocalRotation(slerpEased(*from, to, e)); };
    return t;
}

Tween& Tweens::path(Object& o, std::vector<Vec3> points, float duration, PathType type, PathMode, int resolution,
                    bool local) {
    Tween& t = add(&o, duration);
    // The path can only be built in begin_, when the object's start position is known; apply_
    // reaches it through this shared slot. The given points leave out the start: an object at 0
    // with points 2 and 5 walks 0, 2, 5.
    auto path = std::make_shared<std::unique_ptr<Path>>();
    Object* obj = &o;
    t.begin_ = [=] {
        std::vector<Vec3> all;
        all.push_back(local ? obj->localPosition() : obj->position());
        all.insert(all.end(), points.begin(), points.end());
        *path = std::make_unique<Path>(std::move(all), type, resolution);
    };
    t.apply_ = [=](float e) {
        const Vec3 p = (*path)->at(e);
        if (local) obj->setLocalPosition(p);
        else obj->setPosition(p);
    };
    return t;
}

Tween& Tweens::value(Object* owner, float from, float to, float duration, std::function<void(float)> setter) {
    Tween& t = add(owner, duration);
    // Both ends are known up front, so there is nothing to record. With a null owner the tween has
    // no target whose loss could end it.
    t.begin_ = [] {};
    t.apply_ = [=](float e) { setter(lerpEased(from, to, e)); };
    return t;
}

Tween& Tweens::delayedCall(Object* owner, float delay, std::function<void()> f) {
    // With zero duration, the first advance() after the delay counts as done, and onComplete_
    // carries the call.
    Tween& t = add(owner, 0);
    t.delay(delay).ease(Ease::Linear);
    t.begin_ = [] {};
    t.apply_ = [](float) {};
    t.onComplete_ = std::move(f);
    return t;
}

int Tweens::kill(const Object& o) {
    int n = 0;
    for (auto& t : tweens_)
        if (!t->killed_ && t->hasTarget_ && t->rawTarget_ == &o) {
            t->kill();
            ++n;
        }
    return n;
}

void Tweens::killAll() {
    for (auto& t : tweens_) t->kill();
}

void Tweens::advance() {
    // Tweens made by callbacks during this pass wait for the next one.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // A callback may add tweens and reallocate the vector, but the Tween itself stays put, so
        // this pointer remains good.
        Tween* t = tweens_[i].get();
        if (t->killed_) continue;
        if (t->hasTarget_ && !t->target_) {
            t->kill();
            continue;
        }
        // A tween made at time 2 with delay 0.5 has elapsed 0.1 at time 2.6. While this is
        // negative the tween waits, and its start value has not been read yet.
        const double elapsed = clock_.time - t->startTime_ - t->delay_;
        if (elapsed < -1e-7) continue;
        if (!t->begun_) {
            t->begun_ = true;
            t->begin_();
        }
        const float raw = t->duration_ <= 0 ? 1.0f : float(std::clamp(elapsed / t->duration_, 0.0, 1.0));
        // The slack ends a tween whose summed frame times fall a hair short of its duration;
        // progress is then exactly 1 rather than whatever the curve gives.
        const bool done = elapsed + 1e-7 >= t->duration_;
        t->progress_ = done ? 1.0f : evaluateEase(t->ease_, raw);
        t->apply_(t->progress_);
        if (t->onUpdate_ && !t->killed_) t->onUpdate_();
        // apply_ or onUpdate_ may have killed the tween, which must suppress completion.
        if (done && !t->killed_) {
            // Marked finished before the callback runs, so a follow-up that first kills the
            // object's tweens does not count this one.
            t->kill();
            if (t->onComplete_) t->onComplete_();
        }
    }
    // Erasing waits until the loop is over, so the indexes and the closures being run stay valid.
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) {
        if (t->killed_) t->life_->alive = false;
        return t->killed_;
    });
}

size_t Tweens::running() const {
    size_t n = 0;
    for (const auto& t : tweens_) n += t->killed_ ? 0 : 1;
    return n;
}

}  // namespace engine
