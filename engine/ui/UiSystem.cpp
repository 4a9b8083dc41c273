/*
 * Flattens the active canvases into one list of nodes, parents before children and lower canvases
 * first. Read forwards, the list gives the drawing order; read backwards from its end, it finds
 * what a press hits. Each poll lays out, sends the frame's events to their owners, then takes
 * level touches away if a panel is open. A press is held in captured_ from Down to Up, so moves
 * and the release reach the control that got it. Drawing is pulled by the UiLayer provider and
 * lays out again first.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Content.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/UiLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Modal.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/TouchArea.h"
#include "engine/ui/UiDrawContext.h"

namespace engine::ui {

namespace {

// Matrices are indexed by column, so the third column holds the offset added to a point (x, y, 1).
glm::mat3 translate(Vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1);
    return m;
}

// Scales first, then turns counterclockwise: at 90 degrees with scale {2, 1}, the point (1, 0)
// goes to (0, 2).
glm::mat3 rotateScale(float degrees, Vec2 s) {
    const float a = degrees * kDeg2Rad, c = std::cos(a), sn = std::sin(a);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * s.x, sn * s.x, 0);
    m[1] = glm::vec3(-sn * s.y, c * s.y, 0);
    return m;
}

// The identity rotation, whose euler angles are exactly zero: no trigonometry needed.
bool unturned(const Quat& q) {
    // Negative zero compares equal to 0, so only the signbit tests turn it away; such a rotation
    // takes the ordinary euler path.
    return q.w == 1 && q.x == 0 && q.y == 0 && q.z == 0 && !std::signbit(q.x) && !std::signbit(q.y) && !std::signbit(q.z);
}

// The search starts at the parent, so a canvas does not count as under itself. A nested canvas is
// laid out within the outer one's tree and must not become a root as well.
bool underCanvas(const Object& o) {
    for (Object* p = o.parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return true;
    return false;
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {
    world_.system<Input>().setRouted(true);
    world_.onSceneLoaded.push_back([this](const std::string&) { closeModalsForScene(); });
    world_.system<UiLayer>().setProvider([this](UiDrawList& out) {
        // Asking again within the same frame count reuses the quads already built.
        if (builtFrame_ != world_.clock.frameCount) rebuild();
        out.quads.insert(out.quads.end(), frameList_.quads.begin(), frameList_.quads.end());
    });
}

UiSystem::~UiSystem() {
    // Both systems are looked up with a null check, as either may be gone by now. The provider
    // captures this object, so it must not stay behind in the layer.
    if (auto* input = world_.findSystem<Input>()) input->setRouted(false);
    if (auto* layer = world_.findSystem<UiLayer>()) layer->setProvider(nullptr);
}

FontLibrary& UiSystem::fonts() {
    if (!fonts_) fonts_ = std::make_unique<FontLibrary>(world_.content().root() / "fonts");
    return *fonts_;
}

void UiSystem::addCanvas(Canvas& c) {
    // Removing first keeps each canvas listed once; adding it again moves it to the end.
    removeCanvas(c);
    canvases_.push_back(Ref<Canvas>(&c));
}

void UiSystem::removeCanvas(Canvas& c) {
    // An empty reference matches too, so each call also sweeps out canvases that no longer exist.
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == &c; });
}

void UiSystem::addTouchArea(TouchArea& t) {
    // The order matters here: route asks the area added last before the others.
    removeTouchArea(t);
    touchAreas_.push_back(Ref<TouchArea>(&t));
}

void UiSystem::removeTouchArea(TouchArea& t) {
    std::erase_if(touchAreas_, [&](const Ref<TouchArea>& r) { return !r || r.get() == &t; });
}

// There is one slot, so opening a second list replaces the first.
void UiSystem::openDropdown(Dropdown& d) { openDropdown_ = Ref<Dropdown>(&d); }
void UiSystem::closeDropdown() { openDropdown_.reset(); }

// ---- layout ----

void UiSystem::layout() {
    // Indices into nodes_, modalNode_ among them, hold only until the next layout.
    nodes_.clear();
    modalNode_ = -1;
    roots_.clear();
    for (auto& c : canvases_)
        if (c && c->isActiveAndEnabled() && !underCanvas(c->object())) roots_.push_back(c.get());
    // A lower sortingOrder lies further back; on a tie, the lower enable serial does.
    std::stable_sort(roots_.begin(), roots_.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSerial() < b->enableSerial();
    });
    const Vec2 screen = world_.system<Screen>().size;
    for (Canvas* c : roots_) {
        const float s = c->scaleFactor();
        UiNode root;
        root.object = &c->object();
        root.canvas = c;
        // Canvas units are pixels divided by the scale: a 960 by 1280 screen at scale 2 gives a
        // 480 by 640 rectangle, which toScreen doubles back.
        root.rect = {{0, 0}, screen / s};
        root.toScreen = rotateScale(0, {s, s});
        root.fromScreen = glm::inverse(root.toScreen);
        root.canvasScale = s;
        root.scale = {s, s};
        RectTransform* rt;
        PointerTarget* t;
        Modal* m;
        c->object().getFirstComponents(rt, t, m);
        if (rt) rt->setLayout(root.rect, root.toScreen, root.fromScreen);
        if (t) t->setNode(root);
        // The index is taken before the push, so it is this node's own slot. Later enabled panels
        // overwrite it, here or in layoutTree, which leaves the topmost one.
        if (m && m->enabled()) modalNode_ = (long long)nodes_.size();
        nodes_.push_back(root);
        for (auto& ch : c->object().children())
            if (ch->activeInHierarchy()) layoutTree(*ch, root, *c);
    }
    // World touch areas fill the screen behind every canvas.
    for (auto& t : touchAreas_)
        if (t && !t->object().getComponentInParent<Canvas>()) {
            // These nodes go to the area only, not into nodes_, which is why route asks touch
            // areas in a separate pass.
            UiNode n;
            n.object = &t->object();
            n.rect = {{0, 0}, screen};
            t->setNode(n);
        }
}

// Adds the element before its children, which keeps nodes_ in drawing order. Children get the
// local node as their parent, not the copy in nodes_, whose storage can move as it grows.
void UiSystem::layoutTree(Object& o, const UiNode& parent, Canvas& canvas) {
    UiNode n;
    n.object = &o;
    n.canvas = &canvas;
    n.canvasScale = parent.canvasScale;
    Slider* slider;
    RectTransform* rt;
    PointerTarget* t;
    Modal* m;
    o.getFirstComponents(slider, rt, t, m);
    if (slider) slider->applyFill();
    n.rect = rt ? rt->layoutIn(parent.rect) : parent.rect;
    // The element's own scale and turn, about its pivot.
    Vec2 scale{o.localScale().x, o.localScale().y};
    // The press scale changes this layout only; the object's own localScale stays as it was.
    if (t && t->pressed() && t->interactable) scale *= t->pressedScale();
    const float turn = unturned(o.localRotation()) ? 0.0f : wrapAngle(o.localEuler().z);
    n.toScreen = parent.toScreen;
    n.fromScreen = parent.fromScreen;
    // A mirrored element has a negative scale; its sign stays in toScreen, while the size factor
    // here is kept positive.
    n.scale = parent.scale * glm::abs(scale);
    n.rotation = parent.rotation + turn;
    if (scale != Vec2{1, 1} || turn != 0) {
        const Vec2 pivot = rt ? n.rect.min + rt->pivot * n.rect.size() : n.rect.center();
        // Read from right to left: the pivot moves to the origin, the element is scaled and
        // turned, and the pivot moves back. With the pivot at x 10 and scale 2, x 15 becomes 5,
        // then 10, then 20.
        n.toScreen = parent.toScreen * translate(pivot) * rotateScale(turn, scale) * translate(-pivot);
        n.fromScreen = glm::inverse(n.toScreen);
    }
    if (rt) rt->setLayout(n.rect, n.toScreen, n.fromScreen);
    if (t) t->setNode(n);
    if (m && m->enabled()) modalNode_ = (long long)nodes_.size();
    nodes_.push_back(n);
    // Children nest in this rectangle; the element's rectangle is unscaled there.
    for (auto& ch : o.children())
        if (ch->activeInHierarchy()) layoutTree(*ch, n, canvas);
}

// ---- pointer ----

UiSystem::Route UiSystem::route(Vec2 p) {
    // A control that is not interactable still uses up the press: the route has no target, and the
    // level does not get it either.
    auto take = [](PointerTarget* t) { return Route{t->interactable ? t : nullptr, t->interactable && t->forLevel()}; };
    // An open panel hides everything drawn before it.
    const size_t lowest = modalNode_ >= 0 ? size_t(modalNode_) : 0;
    // The test runs before the decrement, so the unsigned index cannot wrap: with three nodes and
    // lowest 1, the body sees 2, then 1.
    for (size_t i = nodes_.size(); i-- > lowest;) {
        const UiNode& n = nodes_[i];
        PointerTarget* t = n.object->getComponent<PointerTarget>();
        // A disabled target is ignored, and its node is then judged by its graphics alone.
        if (t && !t->isActiveAndEnabled()) t = nullptr;
        const bool inside = n.contains(p) || (t && t->fullScreen());
        if (!inside) continue;
        if (t) return take(t);
        bool blocks = false;
        for (auto* g : n.object->getComponents<Graphic>()) blocks = blocks || (g->raycastTarget && g->isActiveAndEnabled());
        if (!blocks) continue;
        // A picture or label on a control belongs to that control.
        for (Object* up = n.object->parent(); up; up = up->parent()) {
            if (auto* owner = up->getComponent<PointerTarget>(); owner && owner->isActiveAndEnabled()) return take(owner);
            // The canvas's own object is still asked before the climb ends.
            if (up == &n.canvas->object()) break;
        }
        // A picture without an owner swallows the press.
        return {};
    }
    if (modalOpen()) return {};
    for (size_t i = touchAreas_.size(); i-- > 0;) {
        TouchArea* t = touchAreas_[i].get();
        // Unlike a control in the list, an area that is not interactable lets the press through to
        // the next one.
        if (t && t->isActiveAndEnabled() && !t->object().getComponentInParent<Canvas>() && t->interactable) return take(t);
    }
    // Bare screen: the level's.
    return {nullptr, true};
}

// Works on the nodes of the last layout and goes forwards, so among equal names the one drawn
// first wins.
bool UiSystem::clickNamed(const std::string& name) {
    // Like a finger: nothing behind an open panel can be pressed.
    for (size_t i = modalNode_ >= 0 ? size_t(modalNode_) : 0; i < nodes_.size(); ++i) {
        const UiNode& n = nodes_[i];
        if (n.object->name != name) continue;
        for (auto* t : n.object->getComponents<PointerTarget>())
            if (t->clickable() && t->isActiveAndEnabled()) {
                t->click();
                return true;
            }
    }
    return false;
}

std::vector<UiFocus::Candidate> UiSystem::focusCandidates() {
    std::vector<UiFocus::Candidate> out;
    const Vec2 screen = world_.system<Screen>().size;
    for (size_t i = modalIndex(); i < nodes_.size(); ++i) {
        const UiNode& n = nodes_[i];
        const Vec2 centre = n.toScreenPoint(n.rect.center());
        // Off the screen a finger could not reach it either.
        if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y) continue;
        for (auto* t : n.object->getComponents<PointerTarget>())
            if (t->clickable() && t->interactable && t->isActiveAndEnabled()) {
                // One candidate per object, in node order, which is the order moveFocus steps
                // through.
                out.push_back({t, centre});
                break;
            }
    }
    return out;
}

bool UiSystem::moveFocus(int step) {
    layout();
    const auto candidates = focusCandidates();
    // The focus is matched to the controls reachable now before it steps from there.
    focus_.follow(candidates, modalOpen());
    return focus_.step(candidates, step) != nullptr;
}

bool UiSystem::moveFocusToward(Vec2 direction) {
    layout();
    const auto candidates = focusCandidates();
    focus_.follow(candidates, modalOpen());
    return focus_.toward(candidates, direction) != nullptr;
}

bool UiSystem::focusNamed(const std::string& name) {
    layout();
    for (const UiFocus::Candidate& c : focusCandidates())
        if (c.target->object().name == name) {
            focus_.set(c.target);
            return true;
        }
    return false;
}

PointerTarget* UiSystem::focused() {
    layout();
    const auto candidates = focusCandidates();
    focus_.follow(candidates, modalOpen());
    return focus_.current(candidates);
}

bool UiSystem::pressFocused() {
    PointerTarget* t = focused();
    if (!t) return false;
    t->click();
    return true;
}

void UiSystem::pollInput() {
    layout();
    dispatch();
    // Panels count as of the layout above, so one opened by these events is noticed at the next
    // poll unless something lays out in between.
    yieldToModal();
}

bool UiSystem::back() {
    layout();
    if (!modalOpen()) return false;
    if (auto* m = nodes_[size_t(modalNode_)].object->getComponent<Modal>()) m->onBack.invoke();
    return true;
}

void UiSystem::closeModalsForScene() {
    for (Modal* m : world_.findComponents<Modal>())
        if (m->isActiveAndEnabled()) m->onSceneChange.invoke();
}

void UiSystem::yieldToModal() {
    if (!modalOpen()) return;
    world_.system<Input>().endLevelTouch();
    // Only a press held for the level is cancelled; a button keeps its own.
    if (PointerTarget* t = captured_.get(); t && t->forLevel()) {
        t->cancelPress();
        captured_.reset();
    }
}

void UiSystem::dispatch() {
    const auto events = world_.system<Input>().frameEvents();
    for (const PointerEvent& e : events) {
        switch (e.type) {
            case PointerEvent::Type::Down: {
                // The pointer took over: the ring goes until the next key.
                focus_.hide();
                // One press is held at a time, so a new one cancels the last.
                if (captured_) captured_->cancelPress();
                captured_.reset();
                if (Dropdown* d = openDropdown_.get()) {
                    // An open list takes the next press: a pick, or closing it.
                    const int i = d->isActiveAndEnabled() ? d->optionAt(e.position) : -1;
                    // The option was read first, and the list closes before the value is set.
                    // Nothing is captured, so this press's moves and release reach no control.
                    closeDropdown();
                    if (i >= 0) d->setValue(i);
                    break;
                }
                const Route r = route(e.position);
                if (r.level) world_.system<Input>().giveToLevel();
                if (PointerTarget* t = r.target) {
                    captured_ = Ref<PointerTarget>(t);
                    t->pointerDown(e.position);
                }
                break;
            }
            case PointerEvent::Type::Move:
                if (PointerTarget* t = captured_.get()) t->pointerDrag(e.position);
                break;
            case PointerEvent::Type::Up:
                world_.system<Input>().endLevelTouch();
                if (PointerTarget* t = captured_.get()) {
                    // Let go before pointerUp, so whatever that runs finds no press held.
                    captured_.reset();
                    const bool inside = t->fullScreen() || t->node().contains(e.position);
                    // A control disabled during the press is released as if the pointer were
                    // outside.
                    t->pointerUp(e.position, inside && t->isActiveAndEnabled());
                }
                break;
            case PointerEvent::Type::Click:
                if (!clickNamed(e.target)) Log::warning("input: no active button or toggle named \"" + e.target + "\" to click");
                break;
        }
    }
}

// ---- drawing ----

void UiSystem::buildDrawList(UiDrawList& out) {
    layout();
    for (const UiNode& n : nodes_) {
        Vec4 tint{1, 1, 1, 1};
        if (auto* t = n.object->getComponent<PointerTarget>()) {
            if (!t->interactable && t->clickable()) tint = {0.6f, 0.6f, 0.6f, 0.8f};
            else if (t->pressed()) tint = t->pressedTint();
        }
        // The tint covers this node's own graphics; a child node starts from white again.
        UiDrawContext ctx{*this, out, n, tint};
        for (auto* g : n.object->getComponents<Graphic>())
            if (g->isActiveAndEnabled()) g->draw(ctx);
    }
    // The ring comes after every node and the open list after the ring, so each lies on top.
    if (focus_.shown()) {
        const auto candidates = focusCandidates();
        focus_.follow(candidates, modalOpen());
        if (PointerTarget* f = focus_.current(candidates)) UiFocus::drawRing(f->node(), out);
    }
    if (Dropdown* d = openDropdown_.get()) {
        if (d->isActiveAndEnabled()) d->drawList(*this, out);
        else closeDropdown();
    }
}

const UiDrawList& UiSystem::drawList() {
    // Builds afresh on each call, even within one frame.
    rebuild();
    return frameList_;
}

void UiSystem::rebuild() {
    frameList_.clear();
    buildDrawList(frameList_);
    builtFrame_ = world_.clock.frameCount;
    // Uploading follows the build, so glyphs and atlases that drawing added are sent in the same
    // frame.
    uploadTextures();
}

void UiSystem::useAtlas(const std::shared_ptr<const SpriteAtlas>& atlas) {
    if (!atlas) return;
    // Holding the shared pointer keeps the atlas alive, so its address in uploadedAtlases_ cannot
    // come to mean another one.
    if (std::find(atlases_.begin(), atlases_.end(), atlas) == atlases_.end()) atlases_.push_back(atlas);
}

void UiSystem::uploadTextures() {
    UiLayer& layer = world_.system<UiLayer>();
    // The glyph texture is sent again whenever its version changes, an atlas just once.
    if (fonts_ && fonts_->version() != uploadedGlyphs_) {
        layer.setTexture(fonts_->texture());
        uploadedGlyphs_ = fonts_->version();
    }
    for (const auto& a : atlases_)
        if (std::find(uploadedAtlases_.begin(), uploadedAtlases_.end(), a.get()) == uploadedAtlases_.end()) {
            layer.setTexture(a->texture());
            uploadedAtlases_.push_back(a.get());
        }
}

}  // namespace engine::ui
