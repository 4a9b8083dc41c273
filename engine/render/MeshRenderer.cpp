/*
 * Keeps enabled mesh renderers in the world's registry and settles which material each one draws
 * with. Loading fills the material and colour fields; the first access to the material merges them
 * once in resolve, and later calls find the work done.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/MaterialLibrary.h"

namespace engine {

REGISTER_COMPONENT(MeshRenderer) {}

// The list ignores a pointer it does not hold, so running this again after a normal disable does
// no harm.
MeshRenderer::~MeshRenderer() { MeshRenderer::onDisable(); }

void MeshRenderer::onEnable() { world().system<RenderRegistry>().meshes.add(this); }

void MeshRenderer::onDisable() {
    if (auto* r = world().findSystem<RenderRegistry>()) r->meshes.remove(this);
}

void MeshRenderer::resolve() {
    if (resolved_) return;
    resolved_ = true;
    if (color_) {
        if (material_) {
            // The copy keeps this renderer's colour out of a material that others may share.
            material_ = material_->copy();
            material_->setColor(*color_);
        } else {
            material_ = std::make_shared<Material>(*color_);
        }
        ownsMaterial_ = true;
    } else if (!material_) {
        material_ = std::make_shared<Material>();
        ownsMaterial_ = true;
    }
}

Material& MeshRenderer::material() {
    resolve();
    // Copy on first write: the scene's shared material stays as it was, and later calls return the
    // same private copy.
    if (!ownsMaterial_) {
        material_ = material_->copy();
        ownsMaterial_ = true;
    }
    return *material_;
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() {
    resolve();
    return material_;
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    // Counts as resolved, so a colour loaded from the scene is not laid over the material given
    // here.
    resolved_ = true;
    material_ = m ? std::move(m) : std::make_shared<Material>();
    ownsMaterial_ = false;
}

Json FieldCodec<std::shared_ptr<Material>>::save(const std::shared_ptr<Material>& m, const SaveContext&) {
    if (!m) return nullptr;
    if (!m->name.empty()) return m->name;
    return MaterialLibrary::toJson(*m);
}

void FieldCodec<std::shared_ptr<Material>>::load(std::shared_ptr<Material>& m, const Json& j, LoadContext& c) {
    if (j.is_null()) {
        m.reset();
    } else if (j.is_string()) {
        if (!c.world) c.fail("a material object (names need a world)");
        std::string error;
        m = c.world->system<MaterialLibrary>().find(j.get<std::string>(), &error);
        if (!m) c.fail(error);
    } else if (j.is_object()) {
        try {
            m = MaterialLibrary::fromJson(j);
        } catch (const std::exception& e) {
            c.fail(std::string("a material object (") + e.what() + ")");
        }
    } else {
        c.fail("a material name or a material object {\"color\": [r, g, b, a]}");
    }
}

}  // namespace engine
