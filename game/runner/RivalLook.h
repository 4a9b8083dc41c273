#pragma once
// A rival's own look, so that the worn skin sets the player's runner apart: rivals take
// the skins in turn by their place in the scene, leaving out the one the player wears,
// and the ragdoll that stands in for a rival on its death wears the same one.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"

class RivalLook : public engine::Component {
public:
    std::vector<engine::Ref<engine::Object>> listSkins;
    std::vector<engine::Ref<engine::Object>> ragdollSkins;

    template <class F>
    void fields(F& f) {
        f("listSkins", listSkins);
        f("ragdollSkins", ragdollSkins);
    }

    void start() override;

    // The skin name shown (empty when the lists hold none but the worn skin).
    const std::string& look() const { return look_; }

    // The look of the rival at `place` among the skins named, leaving out `worn`.
    static std::string LookFor(size_t place, const std::vector<std::string>& skins, const std::string& worn);

private:
    std::string look_;
};
