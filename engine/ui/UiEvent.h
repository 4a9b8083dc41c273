#pragma once
// What a control calls when it fires: the operations bound in the scene file, then
// the handlers that code added. UiEvent<> passes nothing; UiEvent<bool>, UiEvent<int>
// pass the control's value to bindings that have no "arg" of their own.
#include <functional>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/ui/UiCall.h"

namespace engine::ui {

template <class... Arg>
class UiEvent {
public:
    using Handler = std::function<void(Arg...)>;

    std::vector<UiCall> calls;

    void addListener(Handler h) { handlers_.push_back(std::move(h)); }
    void removeAllListeners() { handlers_.clear(); }
    size_t listenerCount() const { return handlers_.size(); }

    void invoke(Arg... value) const {
        Json v = nullptr;
        if constexpr (sizeof...(Arg) == 1) v = Json(value...);
        // Copies, so a handler may add or remove handlers while this runs.
        const auto scenes = calls;
        for (const auto& c : scenes) c.invoke(v);
        const auto code = handlers_;
        for (const auto& h : code) h(value...);
    }

private:
    std::vector<Handler> handlers_;
};

// Reads and writes the scene bindings; code handlers are not scene data.
Json saveUiCalls(const std::vector<UiCall>& calls, const SaveContext& sc);
void loadUiCalls(std::vector<UiCall>& calls, const Json& j, LoadContext& c);

}  // namespace engine::ui

namespace engine {

template <class... Arg>
struct FieldCodec<ui::UiEvent<Arg...>> {
    static Json save(const ui::UiEvent<Arg...>& e, const SaveContext& sc) { return ui::saveUiCalls(e.calls, sc); }
    static void load(ui::UiEvent<Arg...>& e, const Json& j, LoadContext& c) { ui::loadUiCalls(e.calls, j, c); }
};

}  // namespace engine
