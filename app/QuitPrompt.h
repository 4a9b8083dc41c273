#pragma once
// "Quit the game?": the question the back key (Esc) asks when no panel is open. Quit
// ends the run; Play on, or the back key again, closes it.
namespace engine {
class World;
}

namespace app {

class QuitPrompt {
public:
    static constexpr const char* kObjectName = "QuitPrompt";
    static constexpr const char* kQuitName = "QuitYes";
    static constexpr const char* kStayName = "QuitNo";

    static void open(engine::World& world);
    static bool isOpen(const engine::World& world);
};

}  // namespace app
