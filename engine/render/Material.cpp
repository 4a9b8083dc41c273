/*
 * Looks up colours by property name and makes unnamed copies.
 */
#include "engine/render/Material.h"

namespace engine {

Vec4 Material::getColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Vec4(1) : it->second;
}

std::shared_ptr<Material> Material::copy() const {
    auto m = std::make_shared<Material>(*this);
    // A copy that kept its name would be saved as that name alone, losing its own colours.
    m->name.clear();
    return m;
}

}  // namespace engine
