// Queries: ray casts tested exactly against our primitives, and sphere sweeps.
#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/world/Impl.h"

namespace engine {

namespace physics_detail {

namespace {

// Answers ray casts and sphere sweeps, giving either the nearest hit or a full list sorted by
// distance. Both kinds check their input, run syncStructure if the structure is dirty, then hand
// Bullet a callback holding the filter, the length and an optional output list. Rays use Bullet
// only to find candidates in the broadphase; the hit itself comes from the exact box, sphere and
// capsule tests on each collider's world size. Sweeps take their hits from Bullet's convex test
// and map them back to collider slots. With a list set, a callback appends what it accepts;
// without one it keeps a single best hit.
struct QueryFilter {
    LayerMask mask;
    bool triggers = true;
};

// A null slot is refused here because slotAt can return null. The layer is read from the object at
// query time, not from the tag's copy, and a layer out of range counts as layer 0.
bool accepts(const ColliderSlot* cs, const QueryFilter& f) {
    return cs && f.mask.contains(layerIndex(cs->collider->object().layer)) && (f.triggers || !cs->trigger);
}

// A body's parts can differ in layer, so a body with at least one part passes here, and
// addSingleResult filters again once the part is known.
bool proxyAccepts(const btBroadphaseProxy* proxy, const QueryFilter& f) {
    auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* tag = static_cast<const CoTag*>(co->getUserPointer());
    if (!tag) return false;
    if (!tag->isBody) return accepts(static_cast<const ColliderSlot*>(tag), f);
    return !static_cast<const BodySlot*>(tag)->parts.empty();
}

// The normal is scaled to unit length, but a zero normal stays zero instead of being divided by
// zero. The rigidbody is null for a collider without an owner.
RaycastHit makeHit(ColliderSlot* cs, const Vec3& point, const Vec3& normal, float distance) {
    RaycastHit h;
    h.point = point;
    const float n = glm::length(normal);
    h.normal = n > 0 ? normal / n : Vec3(0);
    h.distance = distance;
    h.collider = cs->collider;
    h.object = &cs->collider->object();
    h.rigidbody = cs->owner ? cs->owner->rb : nullptr;
    return h;
}

// Exact ray tests against our three primitives, in the shape's own frame. A ray that
// starts inside a shape does not hit it. Returns the distance along the unit direction.
bool rayBox(const Vec3& o, const Vec3& d, const Vec3& h, float maxT, float& t, Vec3& n) {
    // The comparison is strict, so an origin lying exactly on a face is not inside and can still
    // hit at distance 0.
    if (std::abs(o.x) < h.x && std::abs(o.y) < h.y && std::abs(o.z) < h.z) return false;
    // Each axis bounds the ray between two planes: the box is entered at the latest near crossing
    // and left at the earliest far one. With half extents 1, origin (-3, 0.5, 0) and direction +x,
    // the x planes give 2 and 4, y and z set no limit, so t is 2 and the normal is -x.
    float tNear = -1e30f, tFar = 1e30f;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these planes never crosses them: it misses if it runs outside them,
        // otherwise this axis sets no limit. This also keeps the division below away from zero.
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (axis < 0 || tNear < 0 || tNear > maxT) return false;
    t = tNear;
    n = Vec3(0);
    // The face entered looks against the ray, so its normal has the opposite sign of the direction
    // on that axis.
    n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    return true;
}

// Entry of a ray into a sphere at centre c.
bool raySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r, float maxT, float& t, Vec3& n) {
    const Vec3 m = o - c;
    const float cc = glm::dot(m, m) - r * r;
    if (cc < 0) return false;
    const float b = glm::dot(m, d);
    // The origin is outside and the ray leads away from the centre, so both roots would lie behind
    // it.
    if (b > 0) return false;
    const float disc = b * b - cc;
    if (disc < 0) return false;
    const float hit = -b - std::sqrt(disc);
    if (hit < 0 || hit > maxT) return false;
    t = hit;
    n = (m + d * hit) / r;
    return true;
}

// The capsule is a segment of 2 * halfSegment along the axis, thickened by r. The side and both
// end spheres are tested and the nearest entry wins; t is written only on a hit.
bool rayCapsule(const Vec3& o, const Vec3& d, int axis, float r, float halfSegment, float maxT, float& t, Vec3& n) {
    const float ax = std::clamp(o[axis], -halfSegment, halfSegment);
    Vec3 nearest(0);
    nearest[axis] = ax;
    if (glm::length(o - nearest) < r) return false;
    bool found = false;
    float best = maxT;
    // The side: a cylinder about the axis.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    const float a = d[u] * d[u] + d[v] * d[v];
    if (a > 1e-12f) {
        const float b = o[u] * d[u] + o[v] * d[v];
        const float c = o[u] * o[u] + o[v] * o[v] - r * r;
        const float disc = b * b - a * c;
        if (disc >= 0) {
            const float hit = (-b - std::sqrt(disc)) / a;
            // Where the ray meets the endless cylinder, measured along the axis; past the
            // segment's ends the caps decide. With r and halfSegment 0.5 about y, a ray from (2,
            // 0.8, 0) along -x meets the cylinder at 1.5, but 0.8 is beyond 0.5. The upper cap is
            // then hit at 1.6 with normal (0.8, 0.6, 0).
            const float along = o[axis] + d[axis] * hit;
            if (hit >= 0 && hit <= best && std::abs(along) <= halfSegment) {
                best = hit;
                n = o + d * hit;
                n[axis] = 0;
                n /= r;
                found = true;
            }
        }
    }
    // The caps.
    for (float end : {-halfSegment, halfSegment}) {
        Vec3 c(0);
        c[axis] = end;
        float hit;
        Vec3 cn;
        // Passing best as the limit drops caps farther than the side. On a tie the earlier find
        // stays, while a first hit exactly at maxT still counts.
        if (raySphere(o, d, c, r, best, hit, cn) && (!found || hit < best)) {
            best = hit;
            n = cn;
            found = true;
        }
    }
    if (found) t = best;
    return found;
}

// A ray against one collider placed at `pose` (Bullet's frame of it).
bool rayShape(const ColliderShape& s, const btTransform& pose, const Vec3& from, const Vec3& dir, float maxT, float& t,
              Vec3& normal) {
    const Quat q = fromBt(pose.getRotation());
    // The conjugate is the inverse only for a unit quaternion. Rotation and translation keep
    // lengths, so t in the shape's frame is also the world distance.
    const Quat qi = glm::conjugate(q);
    const Vec3 o = qi * (from - fromBt(pose.getOrigin()));
    const Vec3 d = qi * dir;
    Vec3 n;
    bool hit = false;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            hit = rayBox(o, d, s.halfExtents, maxT, t, n);
            break;
        case ColliderShape::Kind::Sphere:
            hit = raySphere(o, d, Vec3(0), s.radius, maxT, t, n);
            break;
        case ColliderShape::Kind::Capsule:
            // The height includes both caps: height 2 with radius 0.5 leaves a half segment of
            // 0.5. A height below the diameter gives 0, which is a sphere.
            hit = rayCapsule(o, d, std::clamp(s.axis, 0, 2), s.radius, std::max(s.height * 0.5f - s.radius, 0.0f), maxT,
                             t, n);
            break;
    }
    if (hit) normal = q * n;
    return hit;
}

// Nearest first, equal distances in the order found. An insertion sort: hits are few,
// and std::stable_sort takes a buffer from the heap on every call.
void byDistance(std::vector<RaycastHit>& hits) {
    for (size_t i = 1; i < hits.size(); ++i)
        for (size_t j = i; j > 0 && hits[j].distance < hits[j - 1].distance; --j) std::swap(hits[j], hits[j - 1]);
}

// Walks Bullet's broadphase along a ray and tests what it finds exactly.
struct RayCallback : btBroadphaseRayCallback {
    QueryFilter filter;
    Vec3 from, dir;
    float length = 0;
    std::vector<RaycastHit>* all = nullptr;
    std::optional<RaycastHit> best;

    RayCallback(const Vec3& origin, const Vec3& unitDir, float len) : from(origin), dir(unitDir), length(len) {
        for (int i = 0; i < 3; ++i) {
            // Bullet's broadphase reads these inherited fields for its box tests, so they must be
            // filled before rayTest. A zero component gets a huge inverse in place of a division
            // by zero.
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = len;
    }

    void test(ColliderSlot* cs, const btTransform& pose) {
        if (!accepts(cs, filter)) return;
        // When only the best hit is wanted, each hit shortens the ray for later shapes. An equal
        // distance still passes, so the last one tested wins a tie.
        const float maxT = (all || !best) ? length : best->distance;
        float t;
        Vec3 n;
        if (!rayShape(cs->dims, pose, from, dir, maxT, t, n)) return;
        RaycastHit h = makeHit(cs, from + dir * t, n, t);
        if (all) all->push_back(h);
        else best = h;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* tag = static_cast<const CoTag*>(co->getUserPointer());
        if (!tag) return true;
        if (!tag->isBody) {
            test(const_cast<ColliderSlot*>(static_cast<const ColliderSlot*>(tag)), co->getWorldTransform());
            return true;
        }
        auto* bs = static_cast<const BodySlot*>(tag);
        // Parts have no collision object of their own, so a part's world pose is the body's
        // transform times that of its child in the compound.
        for (ColliderSlot* part : bs->parts)
            test(part, co->getWorldTransform() * bs->compound->getChildTransform(part->child));
        return true;
    }
};

}  // namespace

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    float length = 0;
    std::vector<RaycastHit>* all = nullptr;
    std::optional<RaycastHit> best;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxyAccepts(proxy, filter); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet reports the child index as the triangle index. Without shape
        // info, -1 makes slotAt return a body's only part, or null if it has several.
        ColliderSlot* cs = slotAt(r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        // Returning the unchanged fraction ignores this hit and lets the sweep go on as far as
        // before.
        if (!accepts(cs, filter)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The distance is how far the sphere's centre travels, not how far away the contact point
        // is. A sphere of radius 1 swept 20 units towards a wall 5 away stops at fraction 0.2:
        // distance 4, point at 5.
        RaycastHit h = makeHit(cs, fromBt(r.m_hitPointLocal), fromBt(n), float(r.m_hitFraction) * length);
        if (all) {
            // The closest fraction is left alone, since shrinking it would make Bullet skip
            // colliders farther along.
            all->push_back(h);
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        best = h;
        return r.m_hitFraction;
    }
};

}  // namespace physics_detail

using namespace physics_detail;

void PhysicsWorld::Impl::sweep(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, LayerMask mask,
                               QueryTriggers triggers, SweepCallback& cb) {
    const float len = glm::length(direction);
    // Returning early leaves the callback without hits, which callers see as a miss. The negated
    // comparison also turns away a NaN distance.
    if (len < 1e-12f || !(maxDistance > 1e-7f)) return;
    if (structureDirty) syncStructure();
    const Vec3 dir = direction / len;
    cb.filter = {mask, triggers == QueryTriggers::Collide};
    // The cap keeps the end point finite when an infinite distance is asked for.
    cb.length = std::min(maxDistance, 1e6f);
    btSphereShape sphere(std::max(radius, 1e-4f));
    const btTransform from(btQuaternion::getIdentity(), physics_detail::toBt(origin));
    const btTransform to(btQuaternion::getIdentity(), physics_detail::toBt(origin + dir * cb.length));
    dyn.convexSweepTest(&sphere, from, to, cb);
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) {
    const float len = glm::length(direction);
    // The direction need not be unit length, but one too short to normalise finds nothing.
    if (len < 1e-12f || !(maxDistance > 0)) return std::nullopt;
    if (impl_->structureDirty) impl_->syncStructure();
    RayCallback cb(origin, direction / len, std::min(maxDistance, 1e6f));
    cb.filter = {mask, triggers == QueryTriggers::Collide};
    impl_->broadphase.rayTest(physics_detail::toBt(origin), physics_detail::toBt(origin + cb.dir * cb.length), cb);
    return cb.best;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerMask mask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    raycastAll(origin, direction, maxDistance, hits, mask, triggers);
    return hits;
}

void PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                              std::vector<RaycastHit>& hits, LayerMask mask, QueryTriggers triggers) {
    // Cleared before the checks, so a refused ray leaves no hits from an earlier call. A caller
    // reusing the vector keeps its capacity.
    hits.clear();
    const float len = glm::length(direction);
    if (len < 1e-12f || !(maxDistance > 0)) return;
    if (impl_->structureDirty) impl_->syncStructure();
    RayCallback cb(origin, direction / len, std::min(maxDistance, 1e6f));
    cb.filter = {mask, triggers == QueryTriggers::Collide};
    // This must be set before rayTest, as it switches the callback from keeping the best hit to
    // collecting them.
    cb.all = &hits;
    impl_->broadphase.rayTest(physics_detail::toBt(origin), physics_detail::toBt(origin + cb.dir * cb.length), cb);
    // The broadphase order depends on its tree; distance order does not.
    byDistance(hits);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                                   float maxDistance, LayerMask mask, QueryTriggers triggers) {
    SweepCallback cb;
    impl_->sweep(origin, radius, direction, maxDistance, mask, triggers, cb);
    return cb.best;
}

std::vector<RaycastHit> PhysicsWorld::sphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                                    float maxDistance, LayerMask mask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    SweepCallback cb;
    cb.all = &hits;
    impl_->sweep(origin, radius, direction, maxDistance, mask, triggers, cb);
    // Hits arrive in the order Bullet meets the objects, so they are sorted here, after the sweep.
    byDistance(hits);
    return hits;
}

}  // namespace engine
