#pragma once
// "Rate us": five stars; a rating thanks the player, is remembered for good, and four
// stars or more also open the store page. Once rated the popup never shows again.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/ui/Image.h"

class RatingPopup : public engine::Component {
public:
    std::vector<engine::Ref<engine::Object>> stars;
    engine::Ref<engine::Object> root;
    engine::Ref<engine::ui::Image> imageRateMe;
    engine::Ref<engine::ui::Image> imageThank;

    template <class F>
    void fields(F& f) {
        f("stars", stars);
        f("root", root);
        f("imageRateMe", imageRateMe);
        f("imageThank", imageThank);
    }

    void onEnable() override;
    void OnClickStar(int count);
    void HidePopup();
};
