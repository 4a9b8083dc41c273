// Contacts: the pairs that began touching this step, gathered from Bullet's manifolds and
// delivered to both objects once.
#include <algorithm>

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/world/Impl.h"

namespace engine {

using namespace physics_detail;

namespace {

size_t hashOf(const PairKey& k) { return PairHash()(k); }

}  // namespace

// The scratch lists are kept from step to step, so that a warm step allocates nothing.
const std::vector<PhysicsWorld::Impl::Event>& PhysicsWorld::Impl::gatherContacts() {
    ContactScratch& s = scratch;
    s.found.clear();
    s.now.clear();
    // A pair whose sides were at rest all through the step was neither collided nor
    // solved: it touches as it did. (A body woken during the step is awake now.)
    auto settled = [this](const CoTag* t) {
        if (!t || stirred(t, step)) return false;
        const BodySlot* b = bodyOfTag(t);
        return !(b && b->body && b->body->isActive());
    };
    for (const PairKey& k : contacts)
        if (settled(tagOf(k.a)) && settled(tagOf(k.b))) s.now.push_back(k);
    const int n = dispatcher.getNumManifolds();
    size_t points = 0;
    for (int i = 0; i < n; ++i) points += size_t(dispatcher.getManifoldByIndexInternal(i)->getNumContacts());
    // An open-addressed table of indices into `found`, at most half full.
    size_t cap = 16;
    while (cap < points * 2) cap *= 2;
    s.table.assign(cap, -1);
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (settled(static_cast<const CoTag*>(m->getBody0()->getUserPointer())) &&
            settled(static_cast<const CoTag*>(m->getBody1()->getUserPointer())))
            continue;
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
            size_t slot = hashOf(key) & (cap - 1);
            while (s.table[slot] >= 0 && !(s.found[size_t(s.table[slot])].key == key)) slot = (slot + 1) & (cap - 1);
            if (s.table[slot] < 0) {
                s.table[slot] = int(s.found.size());
                s.found.push_back({key, s0, s1, trigger, touching, (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f,
                                   pt.m_normalWorldOnB});
            } else if (ContactCandidate& c = s.found[size_t(s.table[slot])]; touching && !c.touching) {
                c.touching = true;
                const bool flip = c.a != s0;
                c.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
                c.normal = flip ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            }
        }
    }
    // The pairs touching after the last step, in a table of their own, so that neither
    // list needs an order.
    size_t wasCap = 16;
    while (wasCap < contacts.size() * 2) wasCap *= 2;
    s.was.assign(wasCap, -1);
    for (size_t i = 0; i < contacts.size(); ++i) {
        size_t slot = hashOf(contacts[i]) & (wasCap - 1);
        while (s.was[slot] >= 0) slot = (slot + 1) & (wasCap - 1);
        s.was[slot] = int(i);
    }
    auto touchedBefore = [&](const PairKey& key) {
        for (size_t slot = hashOf(key) & (wasCap - 1); s.was[slot] >= 0; slot = (slot + 1) & (wasCap - 1))
            if (contacts[size_t(s.was[slot])] == key) return true;
        return false;
    };
    s.events.clear();
    for (const ContactCandidate& c : s.found) {
        const bool was = touchedBefore(c.key);
        if (!was && !c.touching) continue;
        s.now.push_back(c.key);
        if (was) continue;
        Event e;
        e.a = Ref<Collider>(c.a->collider);
        e.b = Ref<Collider>(c.b->collider);
        e.trigger = c.trigger;
        e.point = fromBt(c.point);
        e.normal = fromBt(c.normal);
        if (c.a->owner) e.velocityA = fromBt(c.a->owner->preVelocity);
        if (c.b->owner) e.velocityB = fromBt(c.b->owner->preVelocity);
        s.events.push_back(std::move(e));
    }
    contacts.swap(s.now);
    return s.events;
}

bool PhysicsWorld::Impl::deliverable(const Collider* c) {
    return c && c->slot_ && c->isActiveAndEnabled() && !c->isDestroying();
}

void PhysicsWorld::Impl::deliverSide(Collider& self, Collider& other, const Event& e, bool sideA) {
    Object* receivers[2] = {&self.object(), nullptr};
    if (self.slot_ && self.slot_->owner && &self.slot_->owner->rb->object() != &self.object())
        receivers[1] = &self.slot_->owner->rb->object();
    // A handler may step or query the world again: each nesting has a list of its own.
    if (scratch.receivers.size() <= scratch.depth) scratch.receivers.resize(scratch.depth + 1);
    std::vector<Ref<Component>>& comps = scratch.receivers[scratch.depth];
    ++scratch.depth;
    struct Leave {
        size_t& depth;
        ~Leave() { --depth; }
    } leave{scratch.depth};
    for (Object* o : receivers) {
        if (!o) continue;
        comps.clear();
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
