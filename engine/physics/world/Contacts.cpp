// Contacts: the pairs that began touching this step, gathered from Bullet's manifolds and
// delivered to both objects once.
#include <unordered_map>

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/world/Impl.h"

namespace engine {

using namespace physics_detail;

std::vector<PhysicsWorld::Impl::Event> PhysicsWorld::Impl::gatherContacts() {
    struct Candidate {
        PairKey key;
        ColliderSlot* a;
        ColliderSlot* b;
        bool trigger;
        bool touching;
        btVector3 point, normal;  // normal from b towards a
    };
    std::vector<Candidate> found;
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
                if (!s0->owner && !s1->owner) continue;
            } else if (!(s0->owner && !s0->owner->kinematic) && !(s1->owner && !s1->owner->kinematic)) {
                continue;
            }
            // A fast body can push another from a point still a hair apart when the step
            // began; the push is the touch.
            const bool touching = pt.getDistance() <= 0 || pt.getAppliedImpulse() > 0;
            const PairKey key = ordered(s0, s1);
            auto it = index.find(key);
            if (it == index.end()) {
                index.emplace(key, found.size());
                found.push_back({key, s0, s1, trigger, touching, (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f,
                                 pt.m_normalWorldOnB});
            } else if (touching && !found[it->second].touching) {
                Candidate& c = found[it->second];
                c.touching = true;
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
        if (!was && !c.touching) continue;
        now.insert(c.key);
        if (was) continue;
        Event e;
        e.a = Ref<Collider>(c.a->collider);
        e.b = Ref<Collider>(c.b->collider);
        e.trigger = c.trigger;
        e.point = fromBt(c.point);
        e.normal = fromBt(c.normal);
        if (c.a->owner) e.velocityA = fromBt(c.a->owner->preVelocity);
        if (c.b->owner) e.velocityB = fromBt(c.b->owner->preVelocity);
        events.push_back(std::move(e));
    }
    contacts.swap(now);
    return events;
}

bool PhysicsWorld::Impl::deliverable(const Collider* c) {
    return c && c->slot_ && c->isActiveAndEnabled() && !c->isDestroying();
}

void PhysicsWorld::Impl::deliverSide(Collider& self, Collider& other, const Event& e, bool sideA) {
    std::vector<Object*> receivers{&self.object()};
    if (self.slot_ && self.slot_->owner && &self.slot_->owner->rb->object() != &self.object())
        receivers.push_back(&self.slot_->owner->rb->object());
    for (Object* o : receivers) {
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
                col.normal = sideA ? e.normal : -e.normal;
                col.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
                c->onCollisionEnter(col);
            }
        }
    }
}

void PhysicsWorld::Impl::deliver(const std::vector<Event>& events) {
    for (const Event& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!deliverable(a) || !deliverable(b)) continue;
        deliverSide(*a, *b, e, true);
        if (!deliverable(a) || !deliverable(b)) continue;
        deliverSide(*b, *a, e, false);
    }
}

void PhysicsWorld::Impl::purgeContacts(const ColliderSlot* cs) {
    std::erase_if(contacts, [cs](const PairKey& k) { return k.a == cs || k.b == cs; });
}

}  // namespace engine
