#pragma once
// The sound switch. `toggleOff` is on while the game is muted; its changes reach
// OnToogleChange with the opposite sense (true = sound on), which sets the master
// volume and remembers it under "Mute".
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/ui/Toggle.h"

class ToogleSound : public engine::Component {
public:
    engine::Ref<engine::ui::Toggle> toggleOff;

    template <class F>
    void fields(F& f) {
        f("toggleOff", toggleOff);
    }

    void start() override;
    void OnToogleChange(bool soundOn);
};
