#pragma once
// A grabbable mission item: an in-place model that the rope swaps for a drag model,
// which may ride the rope back, reveal the next item, make a character react, or fade.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/physics/Collision.h"
#include "game/heist/HandSlap.h"
#include "game/heist/MissionItem.h"

class Item : public MissionItem {
public:
    engine::Ref<engine::Object> itemRender;
    engine::Ref<engine::Object> itemDrag;
    engine::Ref<engine::Object> censorObj;
    engine::Ref<HandSlap> handSlap;
    engine::Ref<engine::AudioSource> soundrop;
    bool isLastItem = false;
    engine::Ref<engine::Animator> charAnimator;
    float pointY = 0;
    engine::Ref<engine::Object> nextItem;

    template <class F>
    void fields(F& f) {
        MissionItem::fields(f);
        f("itemRender", itemRender);
        f("itemDrag", itemDrag);
        f("censorObj", censorObj);
        f("handSlap", handSlap);
        f("soundrop", soundrop);
        f("isLastItem", isLastItem);
        f("charAnimator", charAnimator);
        f("pointY", pointY);
        f("nextItem", nextItem);
    }

    void onEnable() override;
    void onCollisionEnter(engine::Collision& collision) override;

    void Taked(engine::Component* anchor, bool follow) override;
    void DragDone() override;
    // Fades the drag model out over 0.5 s through a copy of the game manager's
    // transparent material.
    void FadeOutObject();

    static constexpr float kFadeTime = 0.5f;
};
