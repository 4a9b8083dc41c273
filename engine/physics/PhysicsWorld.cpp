/*
 * Mirrors the scene's colliders, rigid bodies and joints into a Bullet world. Registration just
 * creates slots and sets dirty flags; syncStructure later builds the Bullet objects, in the order
 * colliders, bodies, joints. A step syncs structure and poses, simulates, writes dynamic bodies
 * back to their nodes and then delivers contact events. Ray casts use Bullet's broadphase to find
 * candidates and their own exact tests for the hits, while sphere casts use Bullet's convex sweep.
 * The slots own the Bullet objects, and the components point back at their slots.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Clock.h"

namespace engine {

namespace physics_detail {

struct Pose {
    Vec3 p{0, 0, 0};
    Quat q{1, 0, 0, 0};
};

// Nodes that were written from a body read back with float noise; below this a pose has
// not been moved by anyone else.
bool samePose(const Pose& a, const Pose& b) {
    const Vec3 d = a.p - b.p;
    // The distance is squared, so the limit is about 0.00003 units. The dot product is taken
    // absolute because q and -q are the same rotation. Smaller moves are not lost: callers compare
    // with the last accepted pose, so slow drift adds up until it passes the limit.
    return glm::dot(d, d) < 1e-9f && std::abs(glm::dot(a.q, b.q)) > 1 - 1e-7f;
}

btTransform toBt(const Pose& p) { return physics_detail::toBt(p.p, p.q); }

Pose nodePose(const Object& o) { return {o.position(), o.rotation()}; }

// Object::layer may hold any int. Mapping bad values to layer 0 keeps the index into the ignore
// table and the shift counts in range.
int layerIndex(int layer) { return (layer >= 0 && layer < LayerMask::kLayers) ? layer : 0; }

// What a Bullet collision object's user pointer leads to.
struct CoTag {
    // Tells which slot type the pointer leads to. The casts below are static, so it must be true
    // for a BodySlot and false for a ColliderSlot.
    bool isBody = false;
};

struct BodySlot;

// The world's record of one registered collider: what it was last built from, so that changes can
// be noticed, and the Bullet objects made from it.
struct ColliderSlot : CoTag {
    Collider* collider = nullptr;
    // Null for a collider that no body carries. Triggers below a body have an owner too, although
    // they are not among its parts.
    BodySlot* owner = nullptr;
    // Its object and the ancestors up to the owner's object (or the root): a re-parent
    // shows as a break in this chain.
    std::vector<const Object*> chain;
    ColliderShape key;   // the local shape it was built from
    ColliderShape dims;  // its world size (ray casts test against this exactly)
    Vec3 scale{1, 1, 1};
    bool trigger = false;
    // Clearing this makes the next syncStructure look up the owner and rebuild the collider.
    bool built = false;
    std::unique_ptr<btCollisionShape> shape;
    // Static colliders and triggers are objects of their own; solid parts of a body are
    // children of the body's compound shape.
    std::unique_ptr<btCollisionObject> own;
    bool ownInWorld = false;
    Pose pose;
    // Place in the owner's parts and in its compound shape, or -1 when it is not a solid part.
    int child = -1;
    // Place in Impl::colliders, kept up to date so that removal needs no search.
    size_t index = 0;
};

// The world's record of one Rigidbody. The Bullet body's origin is the centre of mass, not the
// node, so each conversion between the two goes through com.
struct BodySlot : CoTag {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderSlot*> parts;
    Vec3 com{0, 0, 0};  // centre of mass from the node, in the node's rotated frame
    bool inWorld = false;
    // Set when the parts change; the compound, centre of mass and inertia are then rebuilt at the
    // next sync.
    bool dirty = true;
    // Switches as last applied.
    bool applied = false;
    float mass = 0, drag = 0, angularDrag = 0;
    bool kinematic = false, gravity = true, freeze = false;
    Pose written;  // the node pose the body last wrote or took
    // Velocity just before the step. Contact events report this one, since the solver has already
    // changed the current velocity by the time they are made.
    btVector3 preVelocity{0, 0, 0};
    int depth = 0;
    size_t index = 0;
};

// The world's record of one joint. The constraint comes and goes with its bodies, while the frames
// stay here, so a rebuilt constraint keeps measuring its limits from the first pose.
struct JointSlot {
    Joint* joint = nullptr;
    BodySlot* a = nullptr;
    BodySlot* b = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    bool framesKnown = false;
    // The partner for which the frames were measured. It is compared as an address; a different
    // partner makes buildJoint measure again.
    const Rigidbody* framesFor = nullptr;
    btTransform frameA, frameB;  // in the node frames of A and B (B: the world when absent)
    size_t index = 0;
};

struct PairKey {
    const ColliderSlot* a;
    const ColliderSlot* b;
    bool operator==(const PairKey&) const = default;
};
struct PairHash {
    size_t operator()(const PairKey& k) const {
        // One address is multiplied before the xor because a plain xor of neighbouring allocations
        // would give many pairs the same hash.
        const auto x = reinterpret_cast<uintptr_t>(k.a), y = reinterpret_cast<uintptr_t>(k.b);
        return std::hash<uintptr_t>()(x * 0x9E3779B97F4A7C15ull ^ y);
    }
};
// Puts the lower address first, so that (a, b) and (b, a) are the same key.
PairKey ordered(const ColliderSlot* a, const ColliderSlot* b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

// Finds the collider behind a Bullet object. For a body, index is the child number in its compound
// shape, which rebuildBody keeps equal to the position in parts. When Bullet gives no usable
// index, a body with a single part is still unambiguous; otherwise the result is null.
ColliderSlot* slotAt(const btCollisionObject* co, int index) {
    auto* tag = static_cast<CoTag*>(co->getUserPointer());
    if (!tag) return nullptr;
    if (!tag->isBody) return static_cast<ColliderSlot*>(tag);
    auto* bs = static_cast<BodySlot*>(tag);
    if (index >= 0 && size_t(index) < bs->parts.size()) return bs->parts[size_t(index)];
    return bs->parts.size() == 1 ? bs->parts[0] : nullptr;
}

BodySlot* bodyOfTag(const CoTag* t) {
    return t->isBody ? const_cast<BodySlot*>(static_cast<const BodySlot*>(t)) : static_cast<const ColliderSlot*>(t)->owner;
}

int layerOfTag(const CoTag* t) {
    // For the ignore table a solid part counts with the layer of its body's object, not its own.
    // Queries differ: accepts() looks at the collider's own object.
    return layerIndex(t->isBody ? static_cast<const BodySlot*>(t)->rb->object().layer
                                : static_cast<const ColliderSlot*>(t)->collider->object().layer);
}

bool isTriggerTag(const CoTag* t) { return !t->isBody && static_cast<const ColliderSlot*>(t)->trigger; }

// Decides per pair, every step, which objects need contacts at all.
class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, const uint32_t* ignore) : btCollisionDispatcher(config), ignore_(ignore) {}

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        // Bodies linked by a joint whose enableCollision is off are turned away here, because
        // addConstraint has marked them to ignore each other.
        if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return false;
        auto* ta = static_cast<const CoTag*>(a->getUserPointer());
        auto* tb = static_cast<const CoTag*>(b->getUserPointer());
        if (!ta || !tb) return false;
        BodySlot* ba = bodyOfTag(ta);
        BodySlot* bb = bodyOfTag(tb);
        // Two colliders without a body, triggers included, do not report each other.
        if (!ba && !bb) return false;
        // Keeps a trigger from reacting to the solid parts or other triggers of the body that
        // carries it.
        if (ba == bb) return false;
        // The table is symmetric, so looking at one direction is enough.
        if ((ignore_[layerOfTag(ta)] >> unsigned(layerOfTag(tb))) & 1u) return false;
        if (!isTriggerTag(ta) && !isTriggerTag(tb)) {
            const bool dynamicA = ba && !ba->kinematic, dynamicB = bb && !bb->kinematic;
            // Two solid objects need a dynamic body between them, since nothing else can be
            // pushed. Triggers skip this test, so a kinematic body still sets off a static
            // trigger.
            if (!dynamicA && !dynamicB) return false;
        }
        return true;
    }

private:
    const uint32_t* ignore_;
};

struct QueryFilter {
    LayerMask mask;
    bool triggers = true;
};

bool accepts(const ColliderSlot* cs, const QueryFilter& f) {
    return cs && f.mask.contains(layerIndex(cs->collider->object().layer)) && (f.triggers || !cs->trigger);
}

bool proxyAccepts(const btBroadphaseProxy* proxy, const QueryFilter& f) {
    auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* tag = static_cast<const CoTag*>(co->getUserPointer());
    if (!tag) return false;
    if (!tag->isBody) return accepts(static_cast<const ColliderSlot*>(tag), f);
    // A body is let through as a whole because its parts may be on different layers; each hit part
    // is filtered later in addSingleResult.
    return !static_cast<const BodySlot*>(tag)->parts.empty();
}

RaycastHit makeHit(ColliderSlot* cs, const Vec3& point, const Vec3& normal, float distance) {
    RaycastHit h;
    h.point = point;
    const float n = glm::length(normal);
    // A zero normal stays zero instead of being divided by its length.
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
    // A strict comparison, so a ray that starts exactly on a face and points inwards still hits,
    // at distance 0.
    if (std::abs(o.x) < h.x && std::abs(o.y) < h.y && std::abs(o.z) < h.z) return false;
    // Slab method: the ray is inside the box between the latest entry and the earliest exit over
    // the three axes. With half extent 1, origin x = -3 and direction +x, it enters at 2 and
    // leaves at 4.
    float tNear = -1e30f, tFar = 1e30f;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // The ray runs parallel to this pair of faces: it misses if it lies outside them, and
        // otherwise they put no limit on it.
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) {
            tNear = t1;
            // The axis entered last is the one whose face is hit, and it decides the normal.
            axis = i;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    // A negative entry means the box lies behind the origin.
    if (axis < 0 || tNear < 0 || tNear > maxT) return false;
    t = tNear;
    n = Vec3(0);
    // The normal faces against the ray: a ray along +x hits the face at -x.
    n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    return true;
}

// Entry of a ray into a sphere at centre c.
bool raySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r, float maxT, float& t, Vec3& n) {
    const Vec3 m = o - c;
    // Squared distance to the centre less the squared radius; negative means that the ray starts
    // inside.
    const float cc = glm::dot(m, m) - r * r;
    if (cc < 0) return false;
    const float b = glm::dot(m, d);
    // The origin is outside and the ray is heading away from the centre, so it cannot hit.
    if (b > 0) return false;
    // The quadratic's leading term is 1 because d is a unit vector. Origin (0,0,-5), direction +z
    // and radius 1 at the centre give cc = 24, b = -5, disc = 1 and a hit at 4.
    const float disc = b * b - cc;
    if (disc < 0) return false;
    const float hit = -b - std::sqrt(disc);
    if (hit < 0 || hit > maxT) return false;
    t = hit;
    n = (m + d * hit) / r;
    return true;
}

// The capsule is centred on the origin along `axis`, and halfSegment is half the length of its
// straight part, without the caps. The nearest hit on the side or either cap wins.
bool rayCapsule(const Vec3& o, const Vec3& d, int axis, float r, float halfSegment, float maxT, float& t, Vec3& n) {
    // The point of the inner segment closest to the origin; being nearer to it than r means
    // starting inside.
    const float ax = std::clamp(o[axis], -halfSegment, halfSegment);
    Vec3 nearest(0);
    nearest[axis] = ax;
    if (glm::length(o - nearest) < r) return false;
    bool found = false;
    float best = maxT;
    // The side: a cylinder about the axis.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    const float a = d[u] * d[u] + d[v] * d[v];
    // A ray along the axis cannot cross the side and is left to the caps; this also avoids
    // dividing by almost zero.
    if (a > 1e-12f) {
        const float b = o[u] * d[u] + o[v] * d[v];
        const float c = o[u] * o[u] + o[v] * o[v] - r * r;
        const float disc = b * b - a * c;
        if (disc >= 0) {
            const float hit = (-b - std::sqrt(disc)) / a;
            const float along = o[axis] + d[axis] * hit;
            // The cylinder in the equation is endless, so hits beyond the straight part are
            // dropped.
            if (hit >= 0 && hit <= best && std::abs(along) <= halfSegment) {
                best = hit;
                n = o + d * hit;
                // Without its part along the axis, the offset has length r, and dividing by r
                // makes it a unit normal.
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
    const Quat qi = glm::conjugate(q);
    // The ray is moved into the shape's frame. Rotation and translation keep lengths, so t is also
    // the distance in the world.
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
            hit = rayCapsule(o, d, std::clamp(s.axis, 0, 2), s.radius, std::max(s.height * 0.5f - s.radius, 0.0f), maxT,
                             t, n);
            break;
    }
    // The normal is turned back to world space; it is left untouched on a miss.
    if (hit) normal = q * n;
    return hit;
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
            // The broadphase test multiplies by the inverse direction, so a zero component gets a
            // large finite number instead of a division by zero.
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // Limits Bullet's walk of the tree to the length of the ray.
        m_lambda_max = len;
    }

    void test(ColliderSlot* cs, const btTransform& pose) {
        if (!accepts(cs, filter)) return;
        // When just the nearest hit is wanted, the ray is cut at the best one so far, so whatever
        // still hits is at least as near and may replace it.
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
        // Ray casts see the separate parts of a body. The body's transform is at its centre of
        // mass and the child transforms are relative to that.
        for (ColliderSlot* part : bs->parts)
            test(part, co->getWorldTransform() * bs->compound->getChildTransform(part->child));
        return true;
    }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    float length = 0;
    std::vector<RaycastHit>* all = nullptr;
    std::optional<RaycastHit> best;

    // Replaces Bullet's group and mask test with the query's layer and trigger filter.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxyAccepts(proxy, filter); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child number in m_triangleIndex.
        ColliderSlot* cs = slotAt(r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        // Returning the current fraction unchanged means that a rejected hit does not shorten the
        // sweep for the colliders behind it.
        if (!accepts(cs, filter)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit h = makeHit(cs, fromBt(r.m_hitPointLocal), fromBt(n), float(r.m_hitFraction) * length);
        if (all) {
            all->push_back(h);
            // The fraction stays where it was, so farther hits are still reported.
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        best = h;
        // Shortens the sweep, so later hits have to be nearer.
        return r.m_hitFraction;
    }
};

// Bullet's damping keeps (1 - d)^dt of the velocity; drag keeps 1 / (1 + drag dt) per step.
float bulletDamping(float drag) {
    if (drag <= 0) return 0;
    const double step = Clock::kFixedStep;
    // Solves (1 - d)^step = 1 / (1 + step * drag) for d. With a step of 0.02 and drag 1 it would
    // be 1 - 1.02^-50, about 0.63. Doubles are used because the exponent is large.
    return float(std::clamp(1.0 - std::pow(1.0 + step * drag, -1.0 / step), 0.0, 1.0));
}

float volumeOf(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            // The product of half extents is an eighth of the volume.
            return 8 * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
        case ColliderShape::Kind::Sphere:
            return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
        case ColliderShape::Kind::Capsule:
            // A cylinder without the caps plus one sphere for both caps; radius 0.5 and height 2
            // give about 0.785 + 0.524.
            return kPi * s.radius * s.radius * (s.height - 2 * s.radius) + 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
    }
    return 0;
}

// Compares what makeShape depends on, and the centre. The trigger flag and the scale are compared
// separately by syncStructure.
bool sameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.position == b.position && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.height == b.height && a.axis == b.axis;
}

// A frame at `origin` whose axis `primary` is `p`, with `s` as near to axis `secondary` as
// can be.
btTransform frameFrom(const Vec3& origin, Vec3 p, Vec3 s, int primary, int secondary) {
    // An axis too short to have a direction falls back to kRight.
    p = glm::length(p) > 1e-6f ? glm::normalize(p) : kRight;
    // Takes out the part of s along p, which leaves the two at right angles.
    s = s - p * glm::dot(s, p);
    if (glm::length(s) < 1e-4f) {
        // The two axes were parallel, so another is picked; kUp is avoided when p itself is nearly
        // vertical.
        s = std::abs(p.y) < 0.9f ? kUp : kRight;
        s = s - p * glm::dot(s, p);
    }
    s = glm::normalize(s);
    Vec3 cols[3];
    cols[primary] = p;
    cols[secondary] = s;
    // The indices 0, 1 and 2 add up to 3: primary 2 and secondary 1 leave 0.
    const int third = 3 - primary - secondary;
    // Right-handed basis in Bullet's sense: x cross y = z.
    cols[third] = (third == (primary + 2) % 3) ? glm::cross(p, s) : glm::cross(s, p);
    // The matrix constructor takes rows, so the columns are spread across its arguments.
    btMatrix3x3 m(cols[0].x, cols[1].x, cols[2].x, cols[0].y, cols[1].y, cols[2].y, cols[0].z, cols[1].z, cols[2].z);
    return btTransform(m, physics_detail::toBt(origin));
}

}  // namespace physics_detail

using namespace physics_detail;

// Declaration order matters here: dyn is built from the dispatcher, broadphase, solver and config
// above it and is destroyed before them. The slot lists come later and are destroyed earlier,
// which is why the destructor first takes their objects out of dyn.
struct PhysicsWorld::Impl {
    // Bit b of entry a is set when layers a and b ignore each other; ignoreLayerCollision writes
    // both directions. The dispatcher reads this array directly.
    uint32_t ignore[LayerMask::kLayers] = {};
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config, ignore};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<ColliderSlot>> colliders;
    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::vector<std::unique_ptr<JointSlot>> joints;
    // Set by registration and by global settings, and it makes the next query sync first. Edits to
    // a component's fields do not set it; they are found by comparison in syncStructure, which
    // physicsStep runs regardless.
    bool structureDirty = true;
    // Set when a body is added or removed. Every collider then looks for its owner again.
    bool ownersDirty = true;
    bool readdAll = false;
    Vec3 gravity{0, -9.81f, 0};
    // Pairs in contact as of the last step; a pair that is not in here yet causes an enter event.
    // The keys are slot addresses.
    std::unordered_set<PairKey, PairHash> contacts;

    // A contact that has begun, held until delivery. It keeps Refs because a handler for an
    // earlier event may destroy either collider.
    struct Event {
        Ref<Collider> a, b;
        bool trigger = false;
        Vec3 point{0, 0, 0};
        Vec3 normal{0, 0, 0};  // from b towards a
        Vec3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
    };

    Impl() {
        dyn.setGravity(physics_detail::toBt(gravity));
        // Bullet then leaves the bounds of inactive objects alone, so code that moves a static
        // collider or trigger must call updateSingleAabb itself.
        dyn.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        // Constraints refer to their bodies, so they go first.
        for (auto& j : joints)
            if (j->constraint) dyn.removeConstraint(j->constraint.get());
        for (auto& b : bodies)
            if (b->inWorld) dyn.removeRigidBody(b->body.get());
        for (auto& c : colliders)
            if (c->ownInWorld) dyn.removeCollisionObject(c->own.get());
    }

    // ---- structure ----

    BodySlot* findOwner(ColliderSlot& cs) {
        // Walks up to the nearest object with a registered Rigidbody and records the way there,
        // that object included. A Rigidbody without a slot is passed over and the search goes on
        // above it.
        cs.chain.clear();
        for (const Object* o = &cs.collider->object(); o; o = o->parent()) {
            cs.chain.push_back(o);
            for (auto& c : o->components())
                if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->slot_) return rb->slot_;
        }
        return nullptr;
    }

    // Checks whether the recorded way up is still the real one. The stored links are compared and
    // not followed, so a link to a deleted object does no harm.
    bool chainIntact(const ColliderSlot& cs) const {
        const Object* o = &cs.collider->object();
        for (const Object* link : cs.chain) {
            if (o != link) return false;
            o = o->parent();
        }
        // Without an owner the chain must end at the root, so a former root that was given a
        // parent counts as broken. With an owner, changes above the owner do not matter.
        return cs.owner || o == nullptr;
    }

    Pose colliderPose(const Collider& c) const {
        const Object& o = c.object();
        const Quat r = o.rotation();
        return {o.position() + r * (c.center * o.lossyScale()), r};
    }

    static std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s) {
        switch (s.kind) {
            case ColliderShape::Kind::Box: {
                // Flat or zero-sized shapes are given a tiny thickness.
                const Vec3 h = glm::max(s.halfExtents, Vec3(1e-4f));
                auto box = std::make_unique<btBoxShape>(physics_detail::toBt(h));
                // Bullet keeps its margin inside the box; thin boxes need a thin one.
                box->setMargin(std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})));
                return box;
            }
            case ColliderShape::Kind::Sphere:
                return std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f));
            case ColliderShape::Kind::Capsule: {
                const float r = std::max(s.radius, 1e-4f);
                // Bullet's capsule height leaves out the caps: height 2 with radius 0.5 becomes 1.
                const float h = std::max(s.height - 2 * r, 0.0f);
                if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
                if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
                return std::make_unique<btCapsuleShape>(r, h);
            }
        }
        return nullptr;
    }

    void removeJointConstraint(JointSlot& js) {
        if (!js.constraint) return;
        dyn.removeConstraint(js.constraint.get());
        js.constraint.reset();
    }

    // Also drops every constraint on the body, since Bullet must not solve one whose body has
    // left. syncJoints builds them again from the kept frames.
    void takeOutOfWorld(BodySlot& bs) {
        for (auto& j : joints)
            if (j->a == &bs || j->b == &bs) removeJointConstraint(*j);
        if (bs.inWorld) dyn.removeRigidBody(bs.body.get());
        bs.inWorld = false;
    }

    void addToWorld(BodySlot& bs) {
        if (bs.inWorld) return;
        // With all filter bits set, Bullet's own groups exclude nothing and
        // Dispatcher::needsCollision makes the choice.
        dyn.addRigidBody(bs.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        bs.inWorld = true;
    }

    // Takes a solid part out of its body. The body leaves the world and is marked dirty; it comes
    // back in rebuildBody. For static colliders and triggers this does nothing, as they are in no
    // parts list.
    void detachPart(ColliderSlot& cs) {
        BodySlot* owner = cs.owner;
        if (!owner) return;
        auto it = std::find(owner->parts.begin(), owner->parts.end(), &cs);
        if (it == owner->parts.end()) return;
        takeOutOfWorld(*owner);
        if (owner->compound && cs.shape) owner->compound->removeChildShape(cs.shape.get());
        owner->parts.erase(it);
        owner->dirty = true;
        cs.child = -1;
    }

    void rebuildCollider(ColliderSlot& cs, BodySlot* owner, const ColliderShape& key, const Vec3& scale, bool trigger) {
        // Must run while cs.owner is still the old owner.
        detachPart(cs);
        if (cs.ownInWorld) {
            dyn.removeCollisionObject(cs.own.get());
            cs.ownInWorld = false;
        }
        cs.owner = owner;
        cs.key = key;
        cs.scale = scale;
        cs.trigger = trigger;
        cs.built = true;
        cs.dims = cs.collider->worldShape();
        auto shape = makeShape(cs.dims);
        if (!trigger && owner) {
            // A solid part lives in the body's compound, so an object it had as a static collider
            // or trigger is dropped.
            cs.own.reset();
            cs.shape = std::move(shape);
            owner->parts.push_back(&cs);
            owner->dirty = true;
            return;
        }
        if (!cs.own) {
            cs.own = std::make_unique<btCollisionObject>();
            cs.own->setUserPointer(static_cast<CoTag*>(&cs));
        }
        // The new shape is set before the next line frees the old one, so the object does not
        // point at a deleted shape.
        cs.own->setCollisionShape(shape.get());
        cs.shape = std::move(shape);
        // A trigger that rides on a body is flagged kinematic because its node moves it; one
        // without an owner is static.
        int flags = owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        // Contacts are still found, but the solver does not act on them.
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        cs.own->setCollisionFlags(flags);
        cs.pose = colliderPose(*cs.collider);
        cs.own->setWorldTransform(toBt(cs.pose));
        dyn.addCollisionObject(cs.own.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        cs.ownInWorld = true;
    }

    // Builds the compound shape and centre of mass anew from the current parts. The Bullet body
    // itself is kept if there is one, and its velocity with it.
    void rebuildBody(BodySlot& bs) {
        takeOutOfWorld(bs);
        const Pose node = nodePose(bs.rb->object());
        // Centre of mass: the volume-weighted centre of the solid parts.
        std::vector<Pose> partPoses;
        Vec3 weighted(0);
        float volume = 0;
        for (ColliderSlot* part : bs.parts) {
            partPoses.push_back(colliderPose(*part->collider));
            const float v = volumeOf(part->collider->worldShape());
            // Two equal boxes at x = 0 and x = 2 give a centre of mass at x = 1. Parts that
            // overlap count in full.
            weighted += partPoses.back().p * v;
            volume += v;
        }
        // Kept in the node's rotated but unscaled frame. A body without solid parts turns about
        // its node.
        bs.com = volume > 0 ? glm::inverse(node.q) * (weighted / volume - node.p) : Vec3(0);
        const btTransform frame = physics_detail::toBt(node.p + node.q * bs.com, node.q);
        const btTransform toLocal = frame.inverse();
        auto compound = std::make_unique<btCompoundShape>(true, int(bs.parts.size()));
        for (size_t i = 0; i < bs.parts.size(); ++i) {
            // The child numbers follow the order of parts, which slotAt relies on.
            bs.parts[i]->child = int(i);
            compound->addChildShape(toLocal * toBt(partPoses[i]), bs.parts[i]->shape.get());
        }
        if (!bs.body) {
            // The mass of 1 is a placeholder that applySwitches replaces. There is no motion
            // state; poses are read from the body directly in writeBack.
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound.get());
            bs.body = std::make_unique<btRigidBody>(info);
            bs.body->setUserPointer(static_cast<CoTag*>(&bs));
            // Velocities that were set before the Bullet body existed take effect here.
            bs.body->setLinearVelocity(physics_detail::toBt(bs.rb->velocity_));
            bs.body->setAngularVelocity(physics_detail::toBt(bs.rb->angularVelocity_));
        } else {
            // The body gets the new compound before the old one is freed below.
            bs.body->setCollisionShape(compound.get());
        }
        bs.compound = std::move(compound);
        bs.body->setWorldTransform(frame);
        bs.body->setInterpolationWorldTransform(frame);
        // Forces applySwitches to work out mass and inertia again for the new shape.
        bs.applied = false;
        applySwitches(bs);
        addToWorld(bs);
        bs.written = node;
        bs.dirty = false;
    }

    // Brings the Bullet body in line with the Rigidbody's fields. The last applied values are kept
    // in the slot, so an unchanged body costs a few comparisons.
    void applySwitches(BodySlot& bs) {
        const Rigidbody& rb = *bs.rb;
        btRigidBody& body = *bs.body;
        // Bullet takes mass 0 to mean immovable, so a dynamic body keeps a small minimum.
        const float mass = std::max(rb.mass, 1e-4f);
        if (!bs.applied || rb.isKinematic != bs.kinematic || mass != bs.mass || rb.freezeRotation != bs.freeze ||
            rb.useGravity != bs.gravity) {
            // Static and kinematic sets live apart in Bullet's world: switching needs a re-add.
            const bool readd = bs.inWorld && (!bs.applied || rb.isKinematic != bs.kinematic);
            if (readd) takeOutOfWorld(bs);
            const bool wasKinematic = bs.applied && bs.kinematic;
            if (rb.isKinematic) {
                body.setMassProps(0, btVector3(0, 0, 0));
                body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                // Keeps a kinematic body from falling asleep. The state has to be forced, here and
                // on the way back, because setActivationState does not replace
                // DISABLE_DEACTIVATION.
                body.forceActivationState(DISABLE_DEACTIVATION);
                body.setLinearVelocity(btVector3(0, 0, 0));
                body.setAngularVelocity(btVector3(0, 0, 0));
            } else {
                btVector3 inertia(0, 0, 0);
                // With no shape to derive inertia from, each axis gets a tenth of the mass, so
                // mass 2 gives 0.2 and the body can still be turned.
                if (bs.parts.empty()) inertia = btVector3(1, 1, 1) * (0.1f * mass);
                else bs.compound->calculateLocalInertia(mass, inertia);
                body.setMassProps(mass, inertia);
                body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
                if (wasKinematic || !bs.applied) {
                    body.forceActivationState(ACTIVE_TAG);
                    body.setDeactivationTime(0);
                }
            }
            body.setAngularFactor(rb.freezeRotation ? 0 : 1);
            // The zero angular factor stops new spin; spin the body already has is cleared here.
            if (rb.freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
            body.updateInertiaTensor();
            // The flag is needed as well as the gravity value, because addRigidBody gives the
            // world's gravity to a dynamic body without it.
            if (rb.useGravity) body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            else body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(rb.useGravity ? physics_detail::toBt(gravity) : btVector3(0, 0, 0));
            bs.kinematic = rb.isKinematic;
            bs.mass = mass;
            bs.freeze = rb.freezeRotation;
            bs.gravity = rb.useGravity;
            if (readd) addToWorld(bs);
        }
        // Damping can be changed in place, without taking the body out of the world.
        if (!bs.applied || rb.drag != bs.drag || rb.angularDrag != bs.angularDrag) {
            body.setDamping(bulletDamping(rb.drag), bulletDamping(rb.angularDrag));
            bs.drag = rb.drag;
            bs.angularDrag = rb.angularDrag;
        }
        bs.applied = true;
    }

    void buildJoint(JointSlot& js, BodySlot& a, BodySlot* b) {
        const Joint& j = *js.joint;
        const Rigidbody* rbB = b ? b->rb : nullptr;
        // Measured once for each partner. When a constraint is rebuilt later, after a change of
        // shape for instance, the stored frames are used, so the bodies' pose at that moment does
        // not become the new zero.
        if (!js.framesKnown || js.framesFor != rbB) {
            const Object& oa = a.rb->object();
            const Pose na = nodePose(oa);
            const Vec3 origin = na.p + na.q * (j.anchor * oa.lossyScale());
            // Bullet's cone twist joint twists about the frame's x axis and its hinge turns about
            // z, so the joint's axis goes to index 0 or 2.
            btTransform world;
            if (auto* cone = dynamic_cast<const ConeTwistJoint*>(&j))
                world = frameFrom(origin, na.q * j.axis, na.q * cone->swingAxis, 0, 1);
            else
                world = frameFrom(origin, na.q * j.axis, na.q * kUp, 2, 1);
            js.frameA = toBt(na).inverse() * world;
            // Without a second body the frame stays in world space, which ties the joint to a
            // fixed place.
            js.frameB = b ? toBt(nodePose(b->rb->object())).inverse() * world : world;
            js.framesKnown = true;
            js.framesFor = rbB;
        }
        // The frames are kept in node space; Bullet wants them from the centre of mass.
        const btTransform fa = btTransform(btQuaternion::getIdentity(), physics_detail::toBt(a.com)).inverse() * js.frameA;
        const btTransform fb =
            b ? btTransform(btQuaternion::getIdentity(), physics_detail::toBt(b->com)).inverse() * js.frameB : js.frameB;
        std::unique_ptr<btTypedConstraint> c;
        if (auto* cone = dynamic_cast<const ConeTwistJoint*>(&j)) {
            auto ct = b ? std::make_unique<btConeTwistConstraint>(*a.body, *b->body, fa, fb)
                        : std::make_unique<btConeTwistConstraint>(*a.body, fa);
            // Bullet's first span is about the frame's z axis, the second about its y axis
            // (our swingAxis).
            ct->setLimit(cone->swingSpan2 * kDeg2Rad, cone->swingSpan1 * kDeg2Rad, cone->twistSpan * kDeg2Rad);
            c = std::move(ct);
        } else if (auto* hinge = dynamic_cast<const HingeJoint*>(&j)) {
            auto h = b ? std::make_unique<btHingeConstraint>(*a.body, *b->body, fa, fb)
                       : std::make_unique<btHingeConstraint>(*a.body, fa);
            if (hinge->useLimits) h->setLimit(hinge->minAngle * kDeg2Rad, hinge->maxAngle * kDeg2Rad);
            c = std::move(h);
        } else {
            // Other joint types hold the two anchor points together and leave rotation free.
            c = b ? std::make_unique<btPoint2PointConstraint>(*a.body, *b->body, fa.getOrigin(), fb.getOrigin())
                  : std::make_unique<btPoint2PointConstraint>(*a.body, fa.getOrigin());
        }
        // Bullet's flag turns collisions off between the linked bodies, hence the negation.
        dyn.addConstraint(c.get(), !j.enableCollision);
        js.constraint = std::move(c);
        js.a = &a;
        js.b = b;
    }

    // Makes each joint's constraint match the bodies now available. It runs after the bodies are
    // synced because it needs them in the world with their final centre of mass.
    void syncJoints() {
        for (auto& up : joints) {
            JointSlot& js = *up;
            Rigidbody* ra = js.joint->object().getComponent<Rigidbody>();
            BodySlot* a = ra ? ra->slot_ : nullptr;
            Rigidbody* rbB = js.joint->connectedBody.get();
            BodySlot* b = rbB ? rbB->slot_ : nullptr;
            // An empty connectedBody ties the joint to the world, but one that is set and not in
            // the world yet keeps it waiting. A joint from a body to itself is refused.
            const bool want = a && a->inWorld && (!rbB || (b && b->inWorld)) && a != b;
            if (js.constraint && (!want || js.a != a || js.b != b)) removeJointConstraint(js);
            if (!want) {
                js.a = js.b = nullptr;
                continue;
            }
            if (!js.constraint) buildJoint(js, *a, b);
        }
    }

    // Taking an object out and adding it again makes Bullet drop its tracked pairs, so they pass
    // through needsCollision with the new ignore table. The constraints removed here are rebuilt
    // by syncJoints in the same sync.
    void readdEverything() {
        for (auto& j : joints) removeJointConstraint(*j);
        for (auto& c : colliders)
            if (c->ownInWorld) {
                dyn.removeCollisionObject(c->own.get());
                dyn.addCollisionObject(c->own.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
            }
        for (auto& b : bodies)
            if (b->inWorld) {
                takeOutOfWorld(*b);
                addToWorld(*b);
            }
        readdAll = false;
    }

    // The order matters: colliders fill the parts lists and mark bodies dirty, bodies are then
    // built from their parts, and joints come last.
    void syncStructure() {
        if (readdAll) readdEverything();
        for (auto& up : colliders) {
            ColliderSlot& cs = *up;
            BodySlot* owner = cs.owner;
            // The search looks at the components of every ancestor, so it is skipped while the
            // recorded chain holds.
            if (ownersDirty || !cs.built || !chainIntact(cs)) owner = findOwner(cs);
            const ColliderShape key = cs.collider->localShape();
            const Vec3 scale = glm::abs(cs.collider->object().lossyScale());
            const bool trigger = cs.collider->isTrigger;
            if (!cs.built || owner != cs.owner || trigger != cs.trigger || !sameShape(key, cs.key) || scale != cs.scale)
                rebuildCollider(cs, owner, key, scale, trigger);
        }
        ownersDirty = false;
        for (auto& b : bodies) {
            if (b->dirty) rebuildBody(*b);
            else applySwitches(*b);
        }
        syncJoints();
        structureDirty = false;
    }

    // Carries moves made to the nodes since the last sync into Bullet. Bodies that wrote their own
    // node match bs.written and are left alone, so the simulation is not fed its own rounded
    // results.
    void syncPoses() {
        for (auto& up : colliders) {
            ColliderSlot& cs = *up;
            if (!cs.ownInWorld) continue;
            const Pose p = colliderPose(*cs.collider);
            if (samePose(p, cs.pose)) continue;
            cs.own->setWorldTransform(toBt(p));
            dyn.updateSingleAabb(cs.own.get());
            cs.pose = p;
        }
        for (auto& up : bodies) {
            BodySlot& bs = *up;
            if (!bs.inWorld) continue;
            const Pose node = nodePose(bs.rb->object());
            if (samePose(node, bs.written)) continue;
            // The node's pose is shifted to the centre of mass, where Bullet keeps the body's
            // origin.
            const btTransform t = physics_detail::toBt(node.p + node.q * bs.com, node.q);
            bs.body->setWorldTransform(t);
            // A kinematic body keeps its previous pose there, so that Bullet knows how fast
            // it moves; anything else jumps.
            if (!bs.kinematic) {
                bs.body->setInterpolationWorldTransform(t);
                bs.body->activate(true);
            }
            bs.written = node;
        }
    }

    // Copies the simulated poses to the nodes. Kinematic bodies are skipped because their nodes
    // lead, sleeping ones because they have not moved.
    void writeBack() {
        std::vector<BodySlot*> moved;
        for (auto& up : bodies) {
            BodySlot& bs = *up;
            if (!bs.inWorld || bs.kinematic || !bs.body->isActive()) continue;
            bs.depth = 0;
            for (const Object* o = bs.rb->object().parent(); o; o = o->parent()) ++bs.depth;
            moved.push_back(&bs);
        }
        // Parents first, so that a child's world pose is not moved again by its parent.
        std::stable_sort(moved.begin(), moved.end(), [](BodySlot* a, BodySlot* b) { return a->depth < b->depth; });
        for (BodySlot* bs : moved) {
            const btTransform& t = bs->body->getWorldTransform();
            const Quat q = fromBt(t.getRotation());
            Object& o = bs->rb->object();
            o.setRotation(q);
            // Undoes the centre of mass offset: an unrotated body at y = 3 with com (0,1,0) puts
            // its node at y = 2.
            o.setPosition(fromBt(t.getOrigin()) - q * bs->com);
        }
        // Read back after all the nodes are set, so that it holds the value the nodes really
        // return, rounding included, and the next syncPoses sees no move.
        for (BodySlot* bs : moved) bs->written = nodePose(bs->rb->object());
        // Triggers riding on moving bodies keep up for the queries until the next step.
        for (auto& up : colliders) {
            ColliderSlot& cs = *up;
            if (!cs.ownInWorld || !cs.owner || cs.owner->kinematic) continue;
            const Pose p = colliderPose(*cs.collider);
            if (samePose(p, cs.pose)) continue;
            cs.own->setWorldTransform(toBt(p));
            dyn.updateSingleAabb(cs.own.get());
            cs.pose = p;
        }
    }

    // Collects one candidate for each touching pair from Bullet's contact points and compares them
    // with the pairs of the last step. It returns the newly begun contacts and replaces the stored
    // set.
    std::vector<Event> gatherContacts() {
        struct Candidate {
            PairKey key;
            ColliderSlot* a;
            ColliderSlot* b;
            bool trigger;
            bool touching;
            btVector3 point, normal;  // normal from b towards a
        };
        std::vector<Candidate> found;
        // Position in `found` by pair. Events are made from the vector, so their order follows the
        // manifolds and not the hash.
        std::unordered_map<PairKey, size_t, PairHash> index;
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int np = m->getNumContacts();
            for (int k = 0; k < np; ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                ColliderSlot* s0 = slotAt(m->getBody0(), pt.m_index0);
                ColliderSlot* s1 = slotAt(m->getBody1(), pt.m_index1);
                if (!s0 || !s1 || s0 == s1) continue;
                if (s0->owner && s0->owner == s1->owner) continue;
                const bool trigger = s0->trigger || s1->trigger;
                if (trigger) {
                    // A trigger contact needs a body on at least one side; a kinematic one will
                    // do.
                    if (!s0->owner && !s1->owner) continue;
                } else if (!(s0->owner && !s0->owner->kinematic) && !(s1->owner && !s1->owner->kinematic)) {
                    continue;
                }
                // Bullet also keeps points for shapes that are close but still apart; their
                // distance is positive.
                const bool touching = pt.getDistance() <= 0;
                const PairKey key = ordered(s0, s1);
                auto it = index.find(key);
                if (it == index.end()) {
                    index.emplace(key, found.size());
                    found.push_back({key, s0, s1, trigger, touching, (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f,
                                     pt.m_normalWorldOnB});
                } else if (touching && !found[it->second].touching) {
                    // The pair was known just from a point that was near, so a point that really
                    // touches takes its place. Among touching points the first is kept.
                    Candidate& c = found[it->second];
                    c.touching = true;
                    // Another manifold may hold the pair the other way round. Bullet's normal
                    // points from its B to its A, so it is negated then to keep pointing from c.b
                    // to c.a.
                    const bool flip = c.a != s0;
                    c.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
                    c.normal = flip ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
                }
            }
        }
        std::unordered_set<PairKey, PairHash> now;
        std::vector<Event> events;
        for (const Candidate& c : found) {
            const bool was = contacts.count(c.key) > 0;
            // A contact begins with a real touch but lasts as long as any point is left, so a body
            // that jitters on a surface does not enter again and again.
            if (!was && !c.touching) continue;
            now.insert(c.key);
            if (was) continue;
            Event e;
            e.a = Ref<Collider>(c.a->collider);
            e.b = Ref<Collider>(c.b->collider);
            e.trigger = c.trigger;
            e.point = fromBt(c.point);
            e.normal = fromBt(c.normal);
            // A side without a body keeps velocity zero.
            if (c.a->owner) e.velocityA = fromBt(c.a->owner->preVelocity);
            if (c.b->owner) e.velocityB = fromBt(c.b->owner->preVelocity);
            events.push_back(std::move(e));
        }
        // Pairs without points drop out here and can enter again later.
        contacts.swap(now);
        return events;
    }

    // Handlers may disable or destroy things, so this is asked again before each call.
    static bool deliverable(const Collider* c) {
        return c && c->slot_ && c->isActiveAndEnabled() && !c->isDestroying();
    }

    // Tells one side about the contact: the components on the collider's own object first, then
    // those on its body's object if that is a different one.
    void deliverSide(Collider& self, Collider& other, const Event& e, bool sideA) {
        std::vector<Object*> receivers{&self.object()};
        if (self.slot_ && self.slot_->owner && &self.slot_->owner->rb->object() != &self.object())
            receivers.push_back(&self.slot_->owner->rb->object());
        for (Object* o : receivers) {
            // A copy of the list as Refs, because a handler may add or remove components while it
            // is being walked.
            std::vector<Ref<Component>> comps;
            comps.reserve(o->components().size());
            for (auto& c : o->components()) comps.emplace_back(c.get());
            for (auto& ref : comps) {
                if (!deliverable(&self) || !deliverable(&other)) return;
                Component* c = ref.get();
                if (!c || !c->isActiveAndEnabled() || c->isDestroying()) continue;
                if (e.trigger) {
                    c->onTriggerEnter(other);
                } else {
                    Collision col;
                    col.collider = &other;
                    col.object = &other.object();
                    col.rigidbody = other.slot_ && other.slot_->owner ? other.slot_->owner->rb : nullptr;
                    col.point = e.point;
                    // The stored normal points towards a, so b receives it reversed.
                    col.normal = sideA ? e.normal : -e.normal;
                    // The other side's velocity less the receiver's: if a moves at +5 along x into
                    // a resting b, a is told -5 and b is told +5.
                    col.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
                    c->onCollisionEnter(col);
                }
            }
        }
    }

    void deliver(const std::vector<Event>& events) {
        for (const Event& e : events) {
            Collider* a = e.a.get();
            Collider* b = e.b.get();
            if (!deliverable(a) || !deliverable(b)) continue;
            deliverSide(*a, *b, e, true);
            // The handlers on the first side may have removed either collider.
            if (!deliverable(a) || !deliverable(b)) continue;
            deliverSide(*b, *a, e, false);
        }
    }

    void sweep(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, LayerMask mask,
               QueryTriggers triggers, SweepCallback& cb) {
        const float len = glm::length(direction);
        // Written as a negated comparison so that a NaN distance is refused too.
        if (len < 1e-12f || !(maxDistance > 1e-7f)) return;
        if (structureDirty) syncStructure();
        const Vec3 dir = direction / len;
        cb.filter = {mask, triggers == QueryTriggers::Collide};
        // An infinite distance is cut to a finite length, because the end point and the hit
        // distances are computed from it.
        cb.length = std::min(maxDistance, 1e6f);
        btSphereShape sphere(std::max(radius, 1e-4f));
        const btTransform from(btQuaternion::getIdentity(), physics_detail::toBt(origin));
        const btTransform to(btQuaternion::getIdentity(), physics_detail::toBt(origin + dir * cb.length));
        dyn.convexSweepTest(&sphere, from, to, cb);
    }

    void purgeContacts(const ColliderSlot* cs) {
        // The keys are addresses. A new slot allocated at the same address would otherwise seem to
        // be in contact already and miss its enter event.
        std::erase_if(contacts, [cs](const PairKey& k) { return k.a == cs || k.b == cs; });
    }
};

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}

// The components may outlive the world. With their pointers cleared, their destructors do not call
// into it.
PhysicsWorld::~PhysicsWorld() {
    for (auto& c : impl_->colliders) {
        c->collider->physics_ = nullptr;
        c->collider->slot_ = nullptr;
    }
    for (auto& b : impl_->bodies) {
        b->rb->physics_ = nullptr;
        b->rb->slot_ = nullptr;
    }
    for (auto& j : impl_->joints) {
        j->joint->physics_ = nullptr;
        j->joint->slot_ = nullptr;
    }
}

void PhysicsWorld::setGravity(const Vec3& g) {
    gravity_ = g;
    impl_->gravity = g;
    impl_->dyn.setGravity(physics_detail::toBt(g));
    // Each Bullet body holds its own gravity, so all are applied again at the next sync; this also
    // wakes sleeping dynamic bodies.
    for (auto& b : impl_->bodies) b->applied = false;
    impl_->structureDirty = true;
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    // Layers outside 0 to 31 are ignored without an error.
    if (a < 0 || a >= LayerMask::kLayers || b < 0 || b >= LayerMask::kLayers) return;
    const uint32_t ba = 1u << unsigned(a), bb = 1u << unsigned(b);
    if (ignore) {
        // Written in both directions: ignoring 3 and 5 sets bit 5 of entry 3 and bit 3 of entry 5.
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

void PhysicsWorld::physicsStep(float dt) {
    Impl& im = *impl_;
    im.syncStructure();
    im.syncPoses();
    // Taken after the sync, which may build bodies, and before the solver changes the velocities.
    for (auto& b : im.bodies) b->preVelocity = b->body ? b->body->getLinearVelocity() : btVector3(0, 0, 0);
    // With 0 substeps Bullet advances once by exactly dt and does no time keeping of its own.
    im.dyn.stepSimulation(dt, 0);
    im.writeBack();
    // The events are gathered in full before the first handler runs, so handlers may add or remove
    // physics objects freely. They see the nodes already in their new poses.
    im.deliver(im.gatherContacts());
}

// Makes moved nodes visible to queries without a step. The queries themselves sync structure when
// it is dirty, but not poses.
void PhysicsWorld::syncTransforms() {
    impl_->syncStructure();
    impl_->syncPoses();
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) {
    const float len = glm::length(direction);
    if (len < 1e-12f || !(maxDistance > 0)) return std::nullopt;
    if (impl_->structureDirty) impl_->syncStructure();
    // The direction is normalised, so hit distances are in world units whatever length the caller
    // passed.
    RayCallback cb(origin, direction / len, std::min(maxDistance, 1e6f));
    cb.filter = {mask, triggers == QueryTriggers::Collide};
    // Bullet reports objects whose bounds the ray may cross, and the callback runs the exact test
    // on them.
    impl_->broadphase.rayTest(physics_detail::toBt(origin), physics_detail::toBt(origin + cb.dir * cb.length), cb);
    return cb.best;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerMask mask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    const float len = glm::length(direction);
    if (len < 1e-12f || !(maxDistance > 0)) return hits;
    if (impl_->structureDirty) impl_->syncStructure();
    RayCallback cb(origin, direction / len, std::min(maxDistance, 1e6f));
    cb.filter = {mask, triggers == QueryTriggers::Collide};
    cb.all = &hits;
    impl_->broadphase.rayTest(physics_detail::toBt(origin), physics_detail::toBt(origin + cb.dir * cb.length), cb);
    // The broadphase order depends on its tree; distance order does not.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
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
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<ColliderShape> PhysicsWorld::debugShapes() const {
    std::vector<ColliderShape> out;
    out.reserve(impl_->colliders.size());
    // Computed from the nodes as they are now, which may be ahead of Bullet's poses between syncs.
    for (auto& c : impl_->colliders) out.push_back(c->collider->worldShape());
    return out;
}

size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::jointCount() const {
    size_t n = 0;
    // Counts the joints that hold at the moment, not all that are registered.
    for (auto& j : impl_->joints) n += j->constraint ? 1 : 0;
    return n;
}

// ---- registration ----

void PhysicsWorld::add(Collider& c) {
    if (c.slot_) return;
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &c;
    slot->index = impl_->colliders.size();
    c.physics_ = this;
    // The slot is allocated on its own, so this pointer stays valid when the vector grows or is
    // reordered.
    c.slot_ = slot.get();
    impl_->colliders.push_back(std::move(slot));
    // Nothing exists in Bullet yet; the next sync builds it.
    impl_->structureDirty = true;
}

void PhysicsWorld::remove(Collider& c) {
    ColliderSlot* cs = c.slot_;
    c.physics_ = nullptr;
    c.slot_ = nullptr;
    if (!cs) return;
    Impl& im = *impl_;
    // Must come before the slot is freed, because the body's parts list and compound still refer
    // to it.
    im.detachPart(*cs);
    if (cs->ownInWorld) im.dyn.removeCollisionObject(cs->own.get());
    im.purgeContacts(cs);
    const size_t i = cs->index;
    if (i + 1 != im.colliders.size()) {
        // The last slot fills the gap and gets its new index: removing 1 of 4 moves slot 3 to
        // place 1.
        std::swap(im.colliders[i], im.colliders.back());
        im.colliders[i]->index = i;
    }
    im.colliders.pop_back();
    im.structureDirty = true;
}

void PhysicsWorld::add(Rigidbody& rb) {
    if (rb.slot_) return;
    auto slot = std::make_unique<BodySlot>();
    slot->isBody = true;
    slot->rb = &rb;
    slot->index = impl_->bodies.size();
    rb.physics_ = this;
    rb.slot_ = slot.get();
    impl_->bodies.push_back(std::move(slot));
    // A new body does not change the hierarchy, so the colliders' recorded chains would not reveal
    // it.
    impl_->ownersDirty = true;
    impl_->structureDirty = true;
}

void PhysicsWorld::remove(Rigidbody& rb) {
    BodySlot* bs = rb.slot_;
    rb.physics_ = nullptr;
    rb.slot_ = nullptr;
    // A body that comes back starts at rest.
    rb.velocity_ = Vec3(0);
    rb.angularVelocity_ = Vec3(0);
    if (!bs) return;
    Impl& im = *impl_;
    im.takeOutOfWorld(*bs);
    for (auto& j : im.joints) {
        // The slot is about to be freed, and syncJoints compares these pointers with live slots.
        if (j->a == bs) j->a = nullptr;
        if (j->b == bs) j->b = nullptr;
    }
    // Its colliders become static (or join a body above) at the next sync.
    for (auto& c : im.colliders)
        if (c->owner == bs) {
            // A trigger on this body has an object of its own in the world; it is taken out until
            // it is rebuilt for its next owner.
            if (c->ownInWorld) {
                im.dyn.removeCollisionObject(c->own.get());
                c->ownInWorld = false;
            }
            // Cleared now so that the later rebuild does not try to detach the collider from a
            // freed slot.
            c->owner = nullptr;
            c->child = -1;
            c->built = false;
        }
    const size_t i = bs->index;
    if (i + 1 != im.bodies.size()) {
        std::swap(im.bodies[i], im.bodies.back());
        im.bodies[i]->index = i;
    }
    im.bodies.pop_back();
    im.ownersDirty = true;
    im.structureDirty = true;
}

void PhysicsWorld::add(Joint& j) {
    if (j.slot_) return;
    auto slot = std::make_unique<JointSlot>();
    slot->joint = &j;
    slot->index = impl_->joints.size();
    j.physics_ = this;
    j.slot_ = slot.get();
    impl_->joints.push_back(std::move(slot));
    impl_->structureDirty = true;
}

void PhysicsWorld::remove(Joint& j) {
    JointSlot* js = j.slot_;
    j.physics_ = nullptr;
    j.slot_ = nullptr;
    if (!js) return;
    Impl& im = *impl_;
    im.removeJointConstraint(*js);
    const size_t i = js->index;
    if (i + 1 != im.joints.size()) {
        std::swap(im.joints[i], im.joints.back());
        im.joints[i]->index = i;
    }
    im.joints.pop_back();
}

// Gives access to the btRigidBody as a void pointer and builds it first if needed. The result is
// null for a body that is not registered.
void* PhysicsWorld::bodyOf(Rigidbody& rb) {
    BodySlot* bs = rb.slot_;
    if (!bs) return nullptr;
    if (impl_->structureDirty || bs->dirty || !bs->body) impl_->syncStructure();
    return bs->body.get();
}

Rigidbody* PhysicsWorld::ownerOf(const Collider& c) const {
    ColliderSlot* cs = c.slot_;
    // The recorded owner is used while it is known to be current. Otherwise the same upward search
    // as in findOwner is made, without changing the slot.
    if (cs && cs->built && !impl_->ownersDirty && impl_->chainIntact(*cs)) return cs->owner ? cs->owner->rb : nullptr;
    for (const Object* o = &c.object(); o; o = o->parent())
        for (auto& comp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->slot_) return rb;
    return nullptr;
}

bool PhysicsWorld::connected(const Joint& j) const { return j.slot_ && j.slot_->constraint; }

}  // namespace engine
