/*
 * Keeps a chosen index, its caption and a pop-up list laid out on demand. A click opens or closes
 * the list through the UiSystem, which holds the open dropdown, so no flag is kept here. Hit
 * testing and drawing both call arrange() first, because optionRect() reads the column layout it
 * leaves behind.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Dropdown::clearOptions() {
    options.clear();
    // Back to the first index without running onValueChanged.
    value = 0;
    refreshShownValue();
}

void Dropdown::addOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    refreshShownValue();
}

void Dropdown::setValue(int v) {
    v = options.empty() ? 0 : std::clamp(v, 0, int(options.size()) - 1);
    // Compared after clamping: with 3 options and value 2, setValue(9) becomes 2 and raises no
    // event.
    if (v == value) return;
    value = v;
    refreshShownValue();
    onValueChanged.invoke(value);
}

void Dropdown::setValueWithoutNotify(int v) {
    value = options.empty() ? 0 : std::clamp(v, 0, int(options.size()) - 1);
    refreshShownValue();
}

// Also runs from lateUpdate(), so direct writes to value or options reach the caption. An index
// outside the options shows an empty caption.
void Dropdown::refreshShownValue() {
    if (!captionText) return;
    const std::string shown = value >= 0 && size_t(value) < options.size() ? options[size_t(value)] : "";
    if (captionText->text != shown) captionText->text = shown;
}

void Dropdown::show() {
    if (!options.empty()) world().system<UiSystem>().openDropdown(*this);
}

void Dropdown::hide() {
    // onDisable() comes here too, so the list is closed only when it belongs to this dropdown.
    if (auto* ui = world().findSystem<UiSystem>(); ui && ui->openDropdownList() == this) ui->closeDropdown();
}

bool Dropdown::isExpanded() const {
    auto* ui = world().findSystem<UiSystem>();
    return ui && ui->openDropdownList() == this;
}

void Dropdown::pointerUp(Vec2 p, bool inside) {
    PointerTarget::pointerUp(p, inside);
    if (inside) click();
}

void Dropdown::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    if (isExpanded()) hide();
    else show();
}

// Rows go below the box, or above it when there is more room there, in as many
// columns as the screen height needs.
UiRect Dropdown::optionRect(int i) const {
    const UiRect& box = node_.rect;
    const float w = box.size().x;
    // Options fill a column downwards before the next begins: with 4 rows per column, option 5 is
    // column 1, row 1.
    const int col = i / rowsPerColumn_, row = i % rowsPerColumn_;
    const float x = listLeft_ + float(col) * w;
    const float top = listTop_ - float(row) * itemHeight;
    return {{x, top - itemHeight}, {x + w, top}};
}

int Dropdown::optionAt(Vec2 screen) {
    arrange();
    const Vec2 p = node_.toRect(screen);
    for (int i = 0; i < int(options.size()); ++i)
        if (optionRect(i).contains(p)) return i;
    return -1;
}

void Dropdown::arrange() {
    const UiRect& box = node_.rect;
    const float canvasH = world().system<Screen>().size.y / std::max(node_.canvasScale, 1e-3f);
    const float canvasW = world().system<Screen>().size.x / std::max(node_.canvasScale, 1e-3f);
    const float below = box.min.y, above = canvasH - box.max.y;
    const bool down = below >= above;
    const float room = std::max(itemHeight, down ? below : above);
    const int n = std::max(1, int(options.size()));
    // Room 500 and itemHeight 80 give floor(6.25) = 6 rows, so 14 options need (14 + 5) / 6 = 3
    // columns.
    rowsPerColumn_ = std::max(1, std::min(n, int(std::floor(room / itemHeight))));
    columns_ = (n + rowsPerColumn_ - 1) / rowsPerColumn_;
    const float w = box.size().x;
    // Centres the columns on the box, then keeps them on the canvas. The inner max holds the upper
    // bound at 0 or more, as clamp needs; a list wider than the canvas starts at its left edge.
    listLeft_ = std::clamp(box.min.x - w * float(columns_ - 1) * 0.5f, 0.0f,
                           std::max(0.0f, canvasW - w * float(columns_)));
    // Opening upwards, the top is raised by a full column so that the lowest row rests on the box.
    listTop_ = down ? box.min.y : box.max.y + float(rowsPerColumn_) * itemHeight;
}

void Dropdown::drawList(UiSystem& ui, UiDrawList& out) {
    arrange();
    const float w = node_.rect.size().x;
    const int n = int(options.size());
    const int columns = columns_;
    UiDrawContext ctx{ui, out, node_};
    const UiRect all{{listLeft_, listTop_ - float(rowsPerColumn_) * itemHeight},
                     {listLeft_ + w * float(columns), listTop_}};
    ctx.addQuad(all, listColor, {}, {0, 0}, {1, 1}, 16);
    FontLibrary& fonts = ui.fonts();
    TextStyle style;
    style.font = fonts.font("sans");
    // Text is laid out in screen pixels and divided by canvasScale when drawn: fontSize 34 at
    // scale 1.5 is 51 pixels.
    style.pixelSize = std::max(1, int(std::lround(fontSize * node_.canvasScale)));
    style.alignment = TextAnchor::MiddleCenter;
    style.wrap = false;
    TextLayoutResult l;
    for (int i = 0; i < n; ++i) {
        const UiRect r = optionRect(i);
        if (i == value) ctx.addQuad({r.min + Vec2{6, 4}, r.max - Vec2{6, 4}}, highlightColor, {}, {0, 0}, {1, 1}, 12);
        TextLayout::layout(fonts, style, options[size_t(i)], r.size() * node_.canvasScale, l);
        for (const PlacedGlyph& g : l.glyphs)
            ctx.addQuad({r.min + g.min / node_.canvasScale, r.min + g.max / node_.canvasScale}, itemTextColor,
                        FontLibrary::kTextureName, g.uvMin, g.uvMax);
    }
}

REGISTER_COMPONENT(Dropdown) {
    t.method("SetValue", &Dropdown::setValue);
    t.method("Show", &Dropdown::show);
    t.method("Hide", &Dropdown::hide);
}

}  // namespace engine::ui
