#pragma once
// Draws one primitive shape with a material at its object's pose. Scene files:
//   {"type": "MeshRenderer", "shape": "box", "color": [1, 0.3, 0.2, 1]}
//   {"type": "MeshRenderer", "shape": "sphere", "material": "Skin"}          (content/materials/Skin.json)
//   {"type": "MeshRenderer", "shape": "capsule", "material": {"color": [0, 0.6, 1, 0.5], "lit": true}}
//   {"type": "MeshRenderer", "shape": "plane", "material": {"color": [0.8, 0.55, 0.3], "pattern": "wood",
//    "patternColor": [0.6, 0.38, 0.2], "patternScale": 0.25, "edgeShade": 0.8}}   (engine/render/Material.h)
//   "material" and "color" together: a copy of the named material in that colour.
// Shapes and their sizes: engine/render/MeshData.h.
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"

namespace engine {

class MeshRenderer : public Component {
public:
    PrimitiveShape shape = PrimitiveShape::Box;
    bool castShadows = true;

    ~MeshRenderer() override;
    void onEnable() override;
    void onDisable() override;

    template <class F>
    void fields(F& f) {
        f("shape", shape);
        f("material", material_);
        f("color", color_);
        f("castShadows", castShadows);
    }

    // This renderer's own material: copied from the shared one on first use, so
    // changing it changes no other renderer.
    Material& material();
    // The material as shared with others (after material() it is the own copy).
    const std::shared_ptr<Material>& sharedMaterial();
    void setSharedMaterial(std::shared_ptr<Material> m);
    // Shorthand for material().setColor("_Color", c).
    void setColor(const Vec4& c) { material().setColor(c); }

private:
    void resolve();

    std::shared_ptr<Material> material_;
    std::optional<Vec4> color_;
    bool resolved_ = false;
    bool ownsMaterial_ = false;
};

}  // namespace engine

namespace engine {

template <>
struct FieldCodec<PrimitiveShape> {
    static Json save(const PrimitiveShape& s, const SaveContext&) { return primitiveShapeName(s); }
    static void load(PrimitiveShape& s, const Json& j, LoadContext& c) {
        if (!j.is_string() || !parsePrimitiveShape(j.get<std::string>(), s))
            c.fail("a shape name: box, sphere, capsule, cylinder, cone, plane or quad");
    }
};

// A material by name (from content/materials) or inline as {"color": ..., "lit": ...}.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static Json save(const std::shared_ptr<Material>& m, const SaveContext&);
    static void load(std::shared_ptr<Material>& m, const Json& j, LoadContext& c);
};

template <>
struct FieldCodec<std::optional<Vec4>> {
    static Json save(const std::optional<Vec4>& v, const SaveContext& sc) {
        return v ? FieldCodec<Vec4>::save(*v, sc) : Json(nullptr);
    }
    static void load(std::optional<Vec4>& v, const Json& j, LoadContext& c) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        // Colours may leave out alpha.
        if (j.is_array() && j.size() == 3) {
            Vec3 rgb;
            FieldCodec<Vec3>::load(rgb, j, c);
            v = Vec4(rgb, 1);
            return;
        }
        Vec4 x;
        FieldCodec<Vec4>::load(x, j, c);
        v = x;
    }
};

}  // namespace engine
