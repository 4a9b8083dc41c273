// Layer rules: which pairs may touch at all, and the layer pairs switched off.
#include "engine/physics/Rigidbody.h"
#include "engine/physics/world/Impl.h"

namespace engine {

namespace physics_detail {

// Called by Bullet for every pair whose boxes overlap, each step: it reads only what the
// tags keep and the table of layer switches.
bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return false;
    auto* ta = static_cast<const CoTag*>(a->getUserPointer());
    auto* tb = static_cast<const CoTag*>(b->getUserPointer());
    if (!ta || !tb) return false;
    BodySlot* ba = bodyOfTag(ta);
    BodySlot* bb = bodyOfTag(tb);
    if (!ba && !bb) return false;
    if (ba == bb) return false;
    if (!stirred(ta, *step_) && !stirred(tb, *step_)) return false;
    if ((ignore_[ta->layer] >> unsigned(tb->layer)) & 1u) return false;
    if (!ta->trigger && !tb->trigger) {
        const bool dynamicA = ba && !ba->kinematic, dynamicB = bb && !bb->kinematic;
        if (!dynamicA && !dynamicB) return false;
    }
    return true;
}

}  // namespace physics_detail

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= LayerMask::kLayers || b < 0 || b >= LayerMask::kLayers) return;
    const uint32_t ba = 1u << unsigned(a), bb = 1u << unsigned(b);
    if (ignore) {
        impl_->ignore[a] |= bb;
        impl_->ignore[b] |= ba;
    } else {
        impl_->ignore[a] &= ~bb;
        impl_->ignore[b] &= ~ba;
    }
    // Pairs Bullet already tracks would keep their contacts otherwise.
    impl_->readdAll = true;
    impl_->structureDirty = true;
}

bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= LayerMask::kLayers || b < 0 || b >= LayerMask::kLayers) return false;
    return (impl_->ignore[a] >> unsigned(b)) & 1u;
}

}  // namespace engine
