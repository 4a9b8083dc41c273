/*
 * Chooses which control has the keyboard focus and draws the ring around it. The focused control
 * and whether it is shown are separate state, so hiding the ring keeps the place for the next key.
 * Callers pass the current candidates each time; step() and toward() look the focus up among them
 * and move it through set(), while follow() repairs it when its control is no longer there.
 */
#include "engine/ui/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/PointerTarget.h"

namespace engine::ui {

const UiFocus::Candidate* UiFocus::find(const std::vector<Candidate>& candidates) const {
    const PointerTarget* f = focused_.get();
    if (!f) return nullptr;
    for (const Candidate& c : candidates)
        if (c.target == f) return &c;
    return nullptr;
}

PointerTarget* UiFocus::current(const std::vector<Candidate>& candidates) const {
    const Candidate* c = shown_ ? find(candidates) : nullptr;
    return c ? c->target : nullptr;
}

void UiFocus::follow(const std::vector<Candidate>& candidates, bool panelOpen) {
    if (!shown_ || find(candidates)) return;
    if (panelOpen && !candidates.empty()) {
        // Only the first control is remembered, so a second panel opened over the first still
        // leads back to where the focus was before both.
        if (!beforePanel_) beforePanel_ = focused_;
        focused_ = Ref<PointerTarget>(candidates.front().target);
        return;
    }
    PointerTarget* back = beforePanel_.get();
    beforePanel_.reset();
    for (const Candidate& c : candidates)
        if (c.target == back) {
            focused_ = Ref<PointerTarget>(back);
            return;
        }
    if (!panelOpen) shown_ = false;
}

void UiFocus::set(PointerTarget* target) {
    focused_ = Ref<PointerTarget>(target);
    shown_ = target != nullptr;
}

PointerTarget* UiFocus::step(const std::vector<Candidate>& candidates, int by) {
    if (candidates.empty()) return nullptr;
    const long n = long(candidates.size());
    const Candidate* at = find(candidates);
    // The remainder is taken twice because % keeps the sign in C++: from index 0 of 3, a step of
    // -1 gives -1, then 2.
    long i;
    if (!at)
        i = by >= 0 ? 0 : n - 1;
    else if (!shown_)
        i = at - candidates.data();  // the first key only shows where the focus was
    else
        i = (((at - candidates.data()) + by) % n + n) % n;
    set(candidates[size_t(i)].target);
    return focused_.get();
}

PointerTarget* UiFocus::toward(const std::vector<Candidate>& candidates, Vec2 direction) {
    const Candidate* at = find(candidates);
    if (!at || !shown_) return step(candidates, 1);
    const float length = glm::length(direction);
    if (length <= 0) return focused_.get();
    const Vec2 dir = direction / length;
    const Candidate* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& c : candidates) {
        const Vec2 d = c.centre - at->centre;
        // The focused control itself has along 0, so this also skips it.
        const float along = glm::dot(d, dir);
        // Beside it, not ahead: a control in the same row is not "below".
        if (along <= 1) continue;
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Within 45 degrees of the way first; the rest only when nothing is.
        const float score = along + 2 * across + (across > along ? 1e6f : 0.0f);
        if (score < bestScore) {
            bestScore = score;
            best = &c;
        }
    }
    if (best) set(best->target);
    return focused_.get();
}

void UiFocus::drawRing(const UiNode& node, UiDrawList& out) {
    // All four corners are needed because a rotated control's extremes may lie at any of them; the
    // ring is the upright box around them.
    Vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
    for (const Vec2 corner : {node.rect.min, node.rect.max, Vec2{node.rect.min.x, node.rect.max.y},
                              Vec2{node.rect.max.x, node.rect.min.y}}) {
        const Vec2 p = node.toScreenPoint(corner);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const float unit = std::max(1.0f, node.canvasScale);
    auto band = [&](float gap, float width, Vec4 color) {
        const Vec2 a = lo - Vec2{gap + width}, b = hi + Vec2{gap + width};
        const Vec2 ia = lo - Vec2{gap}, ib = hi + Vec2{gap};
        auto bar = [&](Vec2 min, Vec2 max) {
            UiQuad q;
            q.min = min;
            q.max = max;
            q.color = color;
            out.add(q);
        };
        // Two bars span the full width and the other two fit between them, so the translucent
        // colour is not laid twice at the corners.
        bar(a, {b.x, ia.y});
        bar({a.x, ib.y}, b);
        bar({a.x, ia.y}, {ia.x, ib.y});
        bar({ib.x, ia.y}, {b.x, ib.y});
    };
    // The dark band covers 3 to 11 units out and the light one 5 to 9. The light one is added
    // second, leaving 2 dark units on either side.
    band(3 * unit, 8 * unit, {0.08f, 0.06f, 0.14f, 0.9f});
    band(5 * unit, 4 * unit, {1.0f, 0.86f, 0.15f, 1.0f});
}

}  // namespace engine::ui
