#pragma once
// "Nothing to watch right now": shows itself for 3 s each time it is activated.
#include "engine/core/Component.h"

class NoticePanel : public engine::Component {
public:
    void onEnable() override;
    void onDisable() override;
    void Deactive();
};
